// The level-pack catalogue: the packs Pack01, Pack02, ... of the resources
// folder (each a folder or a zip archive mounted like one), their levels with
// the special-card counts, their cells and level grids, the current pack and
// level, and the questions that join the catalogue with the current player's
// progress. Loaded once on the loader thread (mounts, XML, GUI objects: no
// renderer call), read on the main thread, cleared at shutdown.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/data/math.h"
#include "engine/ui/gui_object.h"
#include "engine/ui/pages.h"

class gcPack;
class gPackProgress;
class gLevelInfo;
class gPages_Level;

// A pack's level grid: the pages, owned, and the same object as the grid's
// own type. Made where the grid's cells are defined, with the level list's
// screens, so that the card core holds the grid without knowing them.
struct gLevelGrid
{
    std::unique_ptr<ZCPages> pages;
    gPages_Level* levels = nullptr;
};
gLevelGrid makeLevelGrid (gcPack* owner);

// One level of a pack.
struct gPackLevel
{
    std::string file;          // the level file, relative to the pack's folder
    int32_t specialCards = 0;  // special cards in the level: its maximum score

    // Nothing for an empty file; otherwise the document folder + " " + file
    // is read (a missing one ends the process, naming it) and its root's
    // "card" children whose "isSpecial" is true are counted.
    void countSpecialCards (const char* folder);
};

class gcPack
{
public:
    // Builds the cell and the level grid (the grid under the cell's root),
    // index -1, then load (pack, index, folder).
    gcPack (const pugi::xml_node& pack, int index, const std::string& folder);
    ~gcPack () = default;
    gcPack (const gcPack&) = delete;
    gcPack& operator= (const gcPack&) = delete;

    // index and folder stored; the attributes of the "pack" element (absent:
    // empty, 0, false), "GUI" into the cell (localised with the services'
    // text table when there is one), one level per element child of
    // "levels" with its special cards counted, then "levels" to the grid.
    void load (const pugi::xml_node& pack, int index, const std::string& folder);

    const std::string& getName () const { return name; }
    const std::string& getFolder () const { return folder; }
    int getIndex () const { return index; }
    const std::string& getBackground () const { return background; }
    const ZS_VECTOR2f& getSize () const { return size; }
    bool getShowLevelNumber () const { return showLevelNumber; }
    gPages_Level* getLevelPages () { return levelGrid.levels; }
    int getLevelCount () const { return static_cast<int> (levels.size ()); }
    // Null when index is negative or past the end.
    gPackLevel* getLevel (int index);
    // The sum of specialCards over the levels, clamped to the i32 range.
    int getMaxScore () const;
    // scoreToWinMobile in an edition with a non-empty text "inapp", else scoreToWin.
    int getScoreToWin () const;

    ZEK::ZC_GUI_CONTAINER gui;  // the pack's cell
    gLevelGrid levelGrid;       // hangs under gui's root
    std::vector<gPackLevel> levels;
    std::string name;
    std::string folder;         // "Pack" and the two-digit number
    std::string background;     // texture resource of the level background
    bool showLevelNumber = false;
    ZS_VECTOR2f size;           // the cell in the pack list
    int32_t index = -1;         // folder number - 1
    int32_t scoreToWin = 0;
    int32_t scoreToWinMobile = 0;
};

class gcPackCatalogue
{
public:
    gcPackCatalogue () = default;
    // clear ().
    ~gcPackCatalogue ();
    gcPackCatalogue (const gcPackCatalogue&) = delete;
    gcPackCatalogue& operator= (const gcPackCatalogue&) = delete;

    // Pack01, Pack02, ... up to the first number with no file or folder of
    // that name in the resources folder: each is mounted, its description
    // "<folder> Description.xml" read (a missing one ends the process,
    // naming it), its "resource_list" values mounted and remembered, and a
    // pack made from its "pack" element. True.
    bool load ();
    // Garbage collection, every remembered folder and pack folder unmounted,
    // the packs deleted, the current pack name emptied. Safe to repeat.
    void clear ();

    // Null past the end.
    gcPack* getPack (unsigned index) const;
    // The first pack whose name equals name exactly, or null.
    gcPack* findPack (const std::string& name) const;

    void setCurrentPackName (const std::string& value) { currentPackName = value; }
    // The name of pack i when 0 <= i < the number of packs; else unchanged.
    void setCurrentPackByIndex (int i);
    void setCurrentLevelIndex (int value) { currentLevelIndex = value; }
    const std::string& getCurrentPackName () const { return currentPackName; }
    // Null while the current name is empty (no pack chosen), else findPack.
    gcPack* getCurrentPack () const;
    // The current pack's index, -1 without one.
    int getCurrentPackIndex () const;
    int getCurrentLevelIndex () const { return currentLevelIndex; }
    // The current pack's level of the current index, or null.
    gPackLevel* getCurrentLevel () const;

    // The current player's progress for that pack in list difficulty (0
    // easy, 1 hard, other values the player's current list), or null.
    gPackProgress* getPackProgress (const std::string& name, int difficulty) const;
    // The same for the current pack in the current list; null without one.
    gPackProgress* getCurrentPackProgress () const;
    // The current progress's record of the current level, or null.
    gLevelInfo* getCurrentLevelInfo () const;
    // Score to win - the progress total (computed wide, clamped to i32); 0
    // without the pack or the progress, or once the total reaches it.
    int getMissingScore (const std::string& name, int difficulty) const;
    // Every pack has progress in that list with a total of at least its score
    // to win (true for no packs).
    bool areAllPacksWon (int difficulty) const;

    std::vector<gcPack*> packs;              // owned, in folder order
    std::vector<std::string> resourceFolders; // every "resource_list" value mounted
    std::string currentPackName;             // empty: no current pack
    int32_t currentLevelIndex = -1;
};
