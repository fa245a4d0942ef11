// A pack's level grid: one cell per level of the pack description's
// "levels" element, showing the level's number and score; a click starts the
// level the player may play.
#pragma once

#include <string>

#include <pugixml.hpp>

#include "engine/ui/pages.h"

class gcPack;

// One level's cell; its id is the level's index (0-based).
class gLevel_Item : public ZCPagesItem
{
public:
    // The base's load (no text table); text label 2 shows the level number
    // (index + 1), label 3 an empty text; a missing label is skipped.
    gLevel_Item (const pugi::xml_node& node, int index, bool showNumber);
    ~gLevel_Item () override = default;

    // The base's resources, then the refresh.
    void activate () override;
    // From the current player's progress in the current pack and list: the
    // cell is open when the level has a record (every cell without progress,
    // except in hard mode, which then closes them all); hard mode also
    // closes every cell but the first and the one after the last played
    // (none when nothing was played yet). Label 3 the score text, label 2
    // the number unless the pack hides the numbers of closed cells; the
    // GUI enabled exactly when open.
    void refresh () override;

    bool showNumber = false;
    std::wstring separator;   // the node's "spaces"
    std::wstring scoreText;
    std::wstring numberText;  // index + 1 in decimal
};

class gPages_Level : public ZCPages
{
public:
    explicit gPages_Level (gcPack* owner) : pack (owner) {}
    ~gPages_Level () override = default;

    // A gLevel_Item showing the level number as the pack says.
    ZCPagesItem* createItem (const pugi::xml_node& node, int index) override;
    // Starts the clicked level when the player has its record; in hard mode
    // only the first or the one after the last played, and the first, once
    // the second has a record, only after "levels_confirm_from_begin" (yes
    // restarts the pack's progress).
    void onItemClicked (ZCPagesItem* item) override;

    gcPack* pack;                       // the owner
    ZCPagesItem* clickedItem = nullptr; // the last clicked cell
};
