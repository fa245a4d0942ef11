// A pack's level grid: one cell per level of the pack description's
// "levels" element, showing the level's number and (later) its score.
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

    gcPack* pack;                       // the owner
    ZCPagesItem* clickedItem = nullptr; // the last clicked cell
};
