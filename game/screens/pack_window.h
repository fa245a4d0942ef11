// The packs of the catalogue as a paged grid ("packs"): each cell shows the
// pack's own cell GUI with the player's score in it and leads to the level
// window when the player has opened the pack, else to its lock notice.
#pragma once

#include <string>

#include <pugixml.hpp>

#include "engine/core/notifier.h"
#include "engine/ui/pages.h"
#include "game/screens/paged_window.h"
#include "game/screens/tutorial_switches.h"

class gcPack;

// One pack's cell; its id is the pack's index. Its GUI is the pack's cell
// GUI, hung under the cell's transform and borrowed, never deleted here.
class gcPagesItem_Pack : public ZCPagesItem
{
public:
    enum Control { kScore = 3 };

    explicit gcPagesItem_Pack (gcPack* pack);
    // Gives the pack's GUI back (detached from the cell's transform) before
    // the base would delete it.
    ~gcPagesItem_Pack () override;

    // The width and height are the pack's "size"; the rest as the base.
    int message (int code, float x, float y, float z, intptr_t extra) override;
    // With a current player: label 3 shows "total/score to win" of the
    // player's progress in the current difficulty ("0/..." without one;
    // empty in the chain variant); the GUI is enabled exactly when the
    // player has progress for the pack.
    void refresh () override;

    std::wstring title;     // the pack's localised name
    std::wstring scoreText;
    gcPack* pack;
};

class gcWindow_Pack : public gcPagedWindow, public ZEK::gListener
{
public:
    enum Control { kBack = 1, kNormalMark = 2, kHardMark = 3 };

    // No arrows of its own (the page-number element has them); joins the
    // services' bus for the tutorial's steps.
    gcWindow_Pack ();

    // "gPages": the grid, then one cell per pack of the catalogue; "gui"
    // names the page-number element.
    void onLoad (const pugi::xml_node& root) override;
    void onGuiLoaded (const pugi::xml_node& guiNode) override;
    // The page-number element shows the page: no dots.
    void onSettings (const pugi::xml_node&) override {}
    // With a current player: element 2 shown in normal mode, 3 in hard
    // mode, the cells refreshed, sliding only once the tutorial is passed.
    void onShowBegin () override;
    void onShown () override;
    void onHideBegin () override;
    // The main menu after back (1).
    void onHidden () override;
    void onButton (int controlId) override;

    // Null: the packs are the cells.
    ZCPagesItem* createItem (const pugi::xml_node& node, int index) override;
    // Without a current player nothing. The pack becomes current; with the
    // player's progress for it the level window follows through the black
    // screen, else, once the tutorial is passed, the notice "pack_lock".
    void onItemClicked (ZCPagesItem* item) override;

    static ZCWindow* create ();
    static void registerType (const std::string& typeName);

    bool backToMenu = false;
    int pageNumberId = 0;
    gcTutorialSwitches switches;

private:
    void addPacks ();
    static void openLevels (void* self);
    void onStepStarted (ZCTutorialStep* step);
    void onStepCompleted (ZCTutorialStep* step);
    void onStepEnded (ZCTutorialStep* step);
    void onTutorialFinished ();
};
