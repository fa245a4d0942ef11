// A player's progress in one level pack: one record per opened level with the
// level's result values, and the pack score, a plain sum or ten-pin bowling
// scoring (each level a frame, each value a roll) when the edition's property
// "bowling" is true. The binary form is part of the players' save file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ZCBinaryFile;
namespace pugi
{
class xml_node;
}

// One opened level of a pack.
class gLevelInfo
{
public:
    gLevelInfo () = default;
    gLevelInfo (const gLevelInfo&) = default;
    gLevelInfo (gLevelInfo&&) = default;
    gLevelInfo& operator= (const gLevelInfo&) = default;
    gLevelInfo& operator= (gLevelInfo&&) = default;
    virtual ~gLevelInfo () = default;

    // 0 when index is out of range.
    int getValue (unsigned index) const;

    // u8 is_open, u32 value count, the values as i32; the values are appended.
    // A count of 0 or less (read as signed) reads none. False on a short read.
    bool readFromStream (ZCBinaryFile& file);
    void writeToStream (ZCBinaryFile& file) const;
    // Attribute "is_open" (absent: the flag stays), one "progress" child per
    // value with attribute "val". False for an empty node.
    bool loadFromXml (pugi::xml_node node);
    void saveToXml (pugi::xml_node node) const;

    uint8_t is_open = 0;          // the level may be played
    std::vector<int32_t> values;  // result values; in bowling mode the frame's rolls
};

class gPackProgress
{
public:
    // Null for a negative index or one past the end.
    gLevelInfo* getLevel (int index);
    bool hasOpenLevel () const;
    // Appends an open level without values.
    void openNextLevel ();
    // Restarts the pack: one open level and nothing else.
    void reset ();
    // The score of levels 0..lastLevel (all of them when lastLevel is negative
    // or past the last), plain or bowling as the edition says at this call.
    // Summed wide and clamped to the i32 range.
    int getScore (int lastLevel) const;
    int getTotalScore () const { return getScore (-1); }

    // String name, i32 last_level, u32 level count, the level records. A count
    // of 0 or less (read as signed) reads none. False on a short read.
    bool readFromStream (ZCBinaryFile& file);
    void writeToStream (ZCBinaryFile& file) const;
    // Attributes "name" and "last_level" (0 when absent); every child element
    // is a level, appended. False for an empty node or a level that fails.
    bool loadFromXml (pugi::xml_node node);
    void saveToXml (pugi::xml_node node) const;

    std::string name;              // the pack's name: the key of the record
    int32_t last_level = -1;       // the last won level (kept in the hard list only)
    std::vector<gLevelInfo> levels; // index i is the pack's level i
};
