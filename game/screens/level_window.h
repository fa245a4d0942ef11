// The levels of the current pack: the pack's own level grid, borrowed while
// the window is open, and a score sheet of the pack's results per level.
#pragma once

#include <string>

#include <pugixml.hpp>

#include "engine/ui/pages.h"
#include "engine/ui/window.h"

class gPackProgress;
class gPages_Level;

// One level's line of the score sheet: label 1 the level number, label 2
// the rolls, label 3 the score.
class gLevel_Score_Item : public ZCPagesItem
{
public:
    // A cell's labels in levels_score.xml.
    enum Control { kNumber = 1, kRolls = 2, kScore = 3 };

    // The base's load (no text table); "level" (1-based, 0 when absent) and
    // "spaces" (the separator of the rolls).
    gLevel_Score_Item (const pugi::xml_node& node, int index);
    ~gLevel_Score_Item () override = default;

    // Nothing without a GUI. The rolls with every separating '/' shown as a
    // blank, so that a spare's mark stands apart; the score is the sum of
    // the values ("-" without a record), or in a bowling edition the pack
    // score up to this level (0 without rolls).
    void refresh (gPackProgress* progress);
    // The pages' own refresh (without a progress) does nothing here.
    using ZCPagesItem::refresh;

    int levelNumber = 0;
    std::wstring separator;
};

class KT_WINDOW_LEVEL : public ZCWindow, public ZIPagesDelegate
{
public:
    // The controls in levels.xml.
    enum Control { kBack = 1, kTitle = 2, kTotal = 4 };

    KT_WINDOW_LEVEL () = default;
    // The score sheet is a member: it leaves the child objects first.
    ~KT_WINDOW_LEVEL () override;

    // "gPagesScore": the score sheet from the layout its "file" names,
    // under the window's transform.
    void onLoad (const pugi::xml_node& root) override;
    // With a current pack: its grid borrowed and activated, the score sheet
    // refreshed, the pack's background, title (label 2) and total (label 4).
    void onShowBegin () override;
    void onShown () override;
    // The borrowed grid gives its resources back and goes back to its pack.
    void onHidden () override;
    // 1: back to the packs through the black screen.
    void onButton (int controlId) override;

    ZCPagesItem* createItem (const pugi::xml_node& node, int index) override;

    gPages_Level* levelPages = nullptr;  // borrowed from the current pack
    ZCPages scorePages;

private:
    static void backToPacks (void* self);
};
