#include "game/cards/pack_catalogue.h"

#include <algorithm>
#include <limits>

gPackLevel* gcPack::getLevel (int index)
{
    if (index < 0 || static_cast<size_t> (index) >= levels.size ())
        return nullptr;
    return &levels[static_cast<size_t> (index)];
}

int gcPack::getMaxScore () const
{
    // Level files can state any count: add wide so that many levels cannot wrap.
    int64_t sum = 0;
    for (const gPackLevel& level : levels)
        sum += level.specialCards;
    return static_cast<int> (std::clamp<int64_t> (sum, std::numeric_limits<int32_t>::min (),
                                                  std::numeric_limits<int32_t>::max ()));
}

gcPack::gcPack (const pugi::xml_node& pack, int index, const std::string& folder) : levelPages (this)
{
    load (pack, index, folder);
}

void gcPack::load (const pugi::xml_node&, int i, const std::string& f)
{
    index = i;
    folder = f;
}

int gcPack::getScoreToWin () const
{
    return scoreToWin;
}

void gPackLevel::countSpecialCards (const char*)
{
}

gcPackCatalogue::~gcPackCatalogue ()
{
    clear ();
}

bool gcPackCatalogue::load ()
{
    return true;
}

void gcPackCatalogue::clear ()
{
    for (gcPack* pack : packs)
        delete pack;
    packs.clear ();
}

void gcPackCatalogue::setCurrentPackByIndex (int) {}
gcPack* gcPackCatalogue::getCurrentPack () const { return nullptr; }
int gcPackCatalogue::getCurrentPackIndex () const { return -1; }
gPackLevel* gcPackCatalogue::getCurrentLevel () const { return nullptr; }
gPackProgress* gcPackCatalogue::getPackProgress (const std::string&, int) const { return nullptr; }
gPackProgress* gcPackCatalogue::getCurrentPackProgress () const { return nullptr; }
gLevelInfo* gcPackCatalogue::getCurrentLevelInfo () const { return nullptr; }
int gcPackCatalogue::getMissingScore (const std::string&, int) const { return 0; }
bool gcPackCatalogue::areAllPacksWon (int) const { return true; }

gcPack* gcPackCatalogue::getPack (unsigned index) const
{
    return index < packs.size () ? packs[index] : nullptr;
}

gcPack* gcPackCatalogue::findPack (const std::string& name) const
{
    for (gcPack* pack : packs)
        if (pack && pack->name == name)
            return pack;
    return nullptr;
}
