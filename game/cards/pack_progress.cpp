/*
 * Keeps the score records of opened levels, moves them to and from the save stream and XML, and
 * answers the player's questions about packs. A level holds raw values, a pack holds levels in
 * order, and the player holds an easy and a hard list of packs searched by name. Totals are worked
 * out from the values at each call, so no cached score can go stale. Loading appends to what an
 * object already holds, so the loaders expect a fresh one. Binary reading must take the fields in
 * exactly the order in which the writer puts them.
 */
#include "game/cards/pack_progress.h"

#include <algorithm>
#include <limits>

#include <pugixml.hpp>

#include "engine/data/binary_file.h"
#include "game/app/services.h"
#include "game/cards/pack_catalogue.h"
#include "game/cards/player_solitaire.h"

namespace
{
// The sum is 64 bits wide because two values of 2,000,000,000 already give 4,000,000,000, more
// than an i32 holds.
int64_t sumOf (const gLevelInfo& level)
{
    int64_t sum = 0;
    for (int32_t value : level.values)
        sum += value;
    return sum;
}

// Scores come from the save file and can hold any i32: a sum of them is kept
// in 64 bits and only the result is brought back into range.
int clampToInt (int64_t value)
{
    return static_cast<int> (std::clamp<int64_t> (value, std::numeric_limits<int32_t>::min (),
                                                  std::numeric_limits<int32_t>::max ()));
}

// Frames 0..last by ten-pin rules; bonus rolls come from the records after a
// frame, also from those after last. A frame that is closed or scores 0 adds
// nothing of its own but still lends its rolls to the frame before it.
int64_t bowlingScore (const std::vector<gLevelInfo>& levels, size_t last)
{
    // The caller guarantees last < count, since the loop indexes levels without a check; getScore
    // returns early for an empty list and limits last. Example: frames [10], [3, 4] give 10 + 3 +
    // 4 = 17 for the strike and 7 for the open frame, 24 in all. With last = 0 the result is 17,
    // because the bonus still looks at the second record.
    const size_t count = levels.size ();
    int64_t total = 0;
    for (size_t i = 0; i <= last; ++i)
    {
        const gLevelInfo& frame = levels[i];
        const int64_t pins = sumOf (frame);
        if (!frame.is_open || pins == 0)
            continue;
        total += pins;
        // Only a frame of exactly 10 earns a bonus, and only when a record follows it. A frame
        // such as [10, 10, 10] sums to 30 and counts as it stands.
        if (i + 1 >= count || pins != 10)
            continue;
        const gLevelInfo& next = levels[i + 1];
        if (frame.values.size () == 2) // a spare
            total += next.getValue (0);
        else if (frame.values.size () == 1) // a strike
        {
            if (next.values.size () >= 2)
                total += int64_t (next.values[0]) + next.values[1];
            else
            {
                // The next record has fewer than two rolls, so the second bonus roll comes from
                // the record after it. Three strikes in a row give the first one 10 + 10 + 10 =
                // 30.
                total += sumOf (next);
                if (i + 2 < count)
                    total += levels[i + 2].getValue (0);
            }
        }
    }
    return total;
}
}

// --- gLevelInfo ---

int gLevelInfo::getValue (unsigned index) const
{
    return index < values.size () ? values[index] : 0;
}

// A value is kept only if its own read succeeded, so after a short read the vector holds just the
// complete values.
bool gLevelInfo::readFromStream (ZCBinaryFile& file)
{
    file.read8 (&is_open);
    int32_t count = 0;
    file.read32 (&count);
    // One value at a time: the count is not trusted, the end of the file stops it.
    for (int32_t i = 0; i < count && !file.failed (); ++i)
    {
        int32_t value = 0;
        file.read32 (&value);
        if (!file.failed ())
            values.push_back (value);
    }
    return !file.failed ();
}

void gLevelInfo::writeToStream (ZCBinaryFile& file) const
{
    file.write8 (&is_open);
    uint32_t count = static_cast<uint32_t> (values.size ());
    file.write32 (&count);
    for (int32_t value : values)
        file.write32 (&value);
}

bool gLevelInfo::loadFromXml (pugi::xml_node node)
{
    if (!node)
        return false;
    if (pugi::xml_attribute open = node.attribute ("is_open"))
        is_open = open.as_bool () ? 1 : 0;
    // The walk steps over every kind of sibling node, so the type test keeps text or comments
    // between the elements from adding a value of 0.
    for (pugi::xml_node value = node.child ("progress"); value; value = value.next_sibling ())
        if (value.type () == pugi::node_element)
            values.push_back (value.attribute ("val").as_int ());
    return true;
}

void gLevelInfo::saveToXml (pugi::xml_node node) const
{
    node.append_attribute ("is_open") = is_open ? "true" : "false";
    for (int32_t value : values)
        node.append_child ("progress").append_attribute ("val") = value;
}

// --- gPackProgress ---

gLevelInfo* gPackProgress::getLevel (int index)
{
    if (index < 0 || static_cast<size_t> (index) >= levels.size ())
        return nullptr;
    return &levels[static_cast<size_t> (index)];
}

bool gPackProgress::hasOpenLevel () const
{
    return std::any_of (levels.begin (), levels.end (), [] (const gLevelInfo& level) { return level.is_open != 0; });
}

// The new record's index is the old level count, which is what ties index i to the pack's level i.
void gPackProgress::openNextLevel ()
{
    gLevelInfo level;
    level.is_open = 1;
    levels.push_back (std::move (level));
}

// The name and last_level keep their values, so the record is still found under the same pack.
void gPackProgress::reset ()
{
    levels.clear ();
    openNextLevel ();
}

int gPackProgress::getScore (int lastLevel) const
{
    const size_t count = levels.size ();
    if (count == 0)
        return 0;
    // With 5 levels, lastLevel 2 scores levels 0..2, while -1 or 9 scores 0..4. The sign is tested
    // before the cast because a negative int would turn into a huge size_t.
    size_t last = count - 1;
    if (lastLevel >= 0 && static_cast<size_t> (lastLevel) < last)
        last = static_cast<size_t> (lastLevel);
    // Read at every call: the edition decides, and it may change between games.
    if (gcServices::editionFlag ("bowling"))
        return clampToInt (bowlingScore (levels, last));
    int64_t total = 0;
    for (size_t i = 0; i <= last; ++i)
        total += sumOf (levels[i]);
    return clampToInt (total);
}

bool gPackProgress::readFromStream (ZCBinaryFile& file)
{
    file.readString (name);
    file.read32 (&last_level);
    int32_t count = 0;
    file.read32 (&count);
    for (int32_t i = 0; i < count && !file.failed (); ++i)
    {
        // Each level is read into a local first, so a record cut short is dropped and the complete
        // ones before it stay.
        gLevelInfo level;
        if (!level.readFromStream (file))
            break;
        levels.push_back (std::move (level));
    }
    return !file.failed ();
}

void gPackProgress::writeToStream (ZCBinaryFile& file) const
{
    file.writeString (name);
    file.write32 (&last_level);
    uint32_t count = static_cast<uint32_t> (levels.size ());
    file.write32 (&count);
    for (const gLevelInfo& level : levels)
        level.writeToStream (file);
}

bool gPackProgress::loadFromXml (pugi::xml_node node)
{
    if (!node)
        return false;
    name = node.attribute ("name").as_string ();
    last_level = node.attribute ("last_level").as_int ();
    for (pugi::xml_node child = node.first_child (); child; child = child.next_sibling ())
    {
        if (child.type () != pugi::node_element)
            continue;
        gLevelInfo level;
        if (!level.loadFromXml (child))
            return false;
        levels.push_back (std::move (level));
    }
    return true;
}

void gPackProgress::saveToXml (pugi::xml_node node) const
{
    node.append_attribute ("name") = name.c_str ();
    node.append_attribute ("last_level") = last_level;
    for (const gLevelInfo& level : levels)
        level.saveToXml (node.append_child ("level"));
}

// --- the player's pack operations ---

std::vector<gPackProgress>& gPlayer_Solitaire::getPackList (int d)
{
    if (d == 0)
        return packs_easy;
    if (d == 1)
        return packs_hard;
    return *currentList;
}

// The pointer goes into the vector: a later openPack on the same list may reallocate it and leave
// the pointer dangling.
gPackProgress* gPlayer_Solitaire::findPackProgress (const std::string& pack, int d)
{
    for (gPackProgress& progress : getPackList (d))
        if (progress.name == pack)
            return &progress;
    return nullptr;
}

gLevelInfo* gPlayer_Solitaire::getLevelInfo (const std::string& pack, int level, int d)
{
    gPackProgress* progress = findPackProgress (pack, d);
    return progress ? progress->getLevel (level) : nullptr;
}

// An existing record is left as it is, which keeps names unique in the list and makes repeated
// calls harmless. A new pack starts with its first level open.
void gPlayer_Solitaire::openPack (const std::string& pack, int d)
{
    if (findPackProgress (pack, d))
        return;
    gPackProgress progress;
    progress.name = pack;
    progress.openNextLevel ();
    getPackList (d).push_back (std::move (progress));
}

void gPlayer_Solitaire::openNextLevel (const std::string& pack, int d)
{
    if (gPackProgress* progress = findPackProgress (pack, d))
        progress->openNextLevel ();
}

// The 1 selects the hard list whatever list is current; a pack without a record there is ignored.
void gPlayer_Solitaire::setLastLevel (const std::string& pack, int level)
{
    if (gPackProgress* progress = findPackProgress (pack, 1))
        progress->last_level = level;
}

// Looks at the second record of the easy list by position, not by name, so the order of the
// records matters.
bool gPlayer_Solitaire::isHardModeUnlocked () const
{
    return packs_easy.size () >= 2 && packs_easy[1].hasOpenLevel ();
}

int gPlayer_Solitaire::countPacksWithScore (int minScore, int d)
{
    int count = 0;
    for (const gPackProgress& progress : getPackList (d))
        if (progress.getTotalScore () >= minScore)
            ++count;
    return count;
}

int gPlayer_Solitaire::countPerfectPacks (int d)
{
    const gcPackCatalogue* catalogue = gcServices::getPackCatalogue ();
    if (!catalogue)
        return 0;
    int count = 0;
    for (const gPackProgress& progress : getPackList (d))
    {
        // A record whose name the catalogue does not know is not counted, as there is no maximum
        // to compare with.
        const gcPack* pack = catalogue->findPack (progress.name);
        if (pack && progress.getTotalScore () == pack->getMaxScore ())
            ++count;
    }
    return count;
}

namespace
{
// Each pack total is already clamped, but several together can still leave the i32 range, hence
// the wide sum and a second clamp.
int totalOf (const std::vector<gPackProgress>& list)
{
    int64_t total = 0;
    for (const gPackProgress& progress : list)
        total += progress.getTotalScore ();
    return clampToInt (total);
}
}

int gPlayer_Solitaire::getTotalScoreEasy () const
{
    return totalOf (packs_easy);
}

int gPlayer_Solitaire::getTotalScoreHard () const
{
    return totalOf (packs_hard);
}
