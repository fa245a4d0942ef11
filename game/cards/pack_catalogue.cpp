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

gcPackCatalogue::~gcPackCatalogue ()
{
    for (gcPack* pack : packs)
        delete pack;
}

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
