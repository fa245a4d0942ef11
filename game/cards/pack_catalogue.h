// The level-pack catalogue as far as the players' progress needs it: the packs
// by name and the levels of each with their special-card counts. Loading the
// packs from the resources folder, their cells and level pages, and the
// current pack and level come with the catalogue itself; until then the
// callers (and tests) fill `packs` directly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One level of a pack.
struct gPackLevel
{
    std::string file;          // the level file, relative to the pack's folder
    int32_t specialCards = 0;  // special cards in the level: its maximum score
};

class gcPack
{
public:
    const std::string& getName () const { return name; }
    int getLevelCount () const { return static_cast<int> (levels.size ()); }
    // Null when index is negative or past the end.
    gPackLevel* getLevel (int index);
    // The sum of specialCards over the levels, clamped to the i32 range.
    int getMaxScore () const;

    std::vector<gPackLevel> levels;
    std::string name;
};

class gcPackCatalogue
{
public:
    gcPackCatalogue () = default;
    ~gcPackCatalogue ();
    gcPackCatalogue (const gcPackCatalogue&) = delete;
    gcPackCatalogue& operator= (const gcPackCatalogue&) = delete;

    // Null past the end.
    gcPack* getPack (unsigned index) const;
    // The first pack whose name equals name exactly, or null.
    gcPack* findPack (const std::string& name) const;

    std::vector<gcPack*> packs; // owned, in folder order
};
