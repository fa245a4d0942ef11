// The pack window: its cells' scores and states, the three ways a click on a
// cell goes, back to the main menu, the tutorial's switches, and who owns
// the grid and the packs' cell GUIs.
#include <string>
#include <vector>

#include "game/cards/pack_progress.h"
#include "game/screens/pack_window.h"
#include "tests/screens/menu_windows_fixture.h"

using namespace menuwindows;

namespace
{
// Element 0 is an unnamed label: entries that name no id must not reach it.
std::string packsXml ()
{
    // Written out in full because the gPages node stands beside the GUI node, a place that the
    // shared window () helper has no parameter for.
    return "<window _type=\"KT_WINDOW_PACK\" _name=\"packs\" _typePos=\"POS_IN_PIX\" _position=\"0 0\" _typeOpen=\"SH_NONE\" "
           "_typeClose=\"SH_NONE\"><gPages cols=\"3\" rows=\"1\" pos_x=\"512\" pos_y=\"400\" gui=\"2\"/><GUI>" +
           button (1) + label (2, "normal") + label (3, "hard") + label (0, "") + "</GUI></window>";
}

std::string text (ZEK::ZC_GUI_OBJECT* object)
{
    auto* l = dynamic_cast<ZEK::ZC_GUI_WLABEL*> (object);
    // Copies character by character, which is enough for the plain ASCII the tests compare. A
    // missing element or one of another type reads "(none)", so the test fails with a message
    // instead of crashing.
    return l ? std::string (l->getText ().begin (), l->getText ().end ()) : "(none)";
}
}

class PackWindow : public MenuWindowsFixture
{
protected:
    // Two packs (score to win 60 and 80) and the window over them.
    static gcWindow_Pack* loadPacks (MenuDesk& desk, int packs = 2)
    {
        // The packs go into the catalogue before the window is loaded, as its cells are counted
        // right after loading. The scores to win rise by 20: 60, 80, and with four packs 100 and
        // 120.
        for (int i = 0; i < packs; ++i)
            desk.addPack ("pack_0" + std::to_string (i + 1), 60 + 20 * i);
        // No plain "packs" window is loaded, since the real one loaded next takes that name.
        loadTargets (desk, false);
        return load<gcWindow_Pack> (desk, "packs.xml", packsXml ());
    }
    static gcPagesItem_Pack* cell (gcWindow_Pack* window, int index)
    {
        // The index counts through the whole grid and not within a page.
        return dynamic_cast<gcPagesItem_Pack*> (window->pages.getItem (index));
    }
};

TEST_F (PackWindow, CellsShowThePlayersScoreInTheCurrentModeAndOpenOnlyWithProgress)
{
    struct Case
    {
        int progressList; // the list holding pack_01's record with a score of 7; -1 none
        int difficulty;
        bool chain;
        const char* label;
    };
    // The label is empty just where the chain variant is on and the current mode's list has no
    // record. With {0, 1, true} the record is in list 0 but the player is in mode 1, so the cell
    // shows nothing; without the chain, {1, 0, false} shows "0/60".
    const Case cases[] = {
        {0, 0, false, "7/60"}, {0, 0, true, "7/60"}, {-1, 0, false, "0/60"}, {-1, 0, true, ""},
        {1, 0, false, "0/60"}, {1, 1, false, "7/60"}, {1, 1, true, "7/60"}, {0, 1, true, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE ("list " + std::to_string (c.progressList) + ", difficulty " + std::to_string (c.difficulty) +
                      (c.chain ? ", chain" : ""));
        MenuDesk desk;
        // Set in every round, in both directions, so that no case inherits the variant of the one
        // before.
        gcServices::setChainVariant (c.chain ? 1 : 0);
        gcWindow_Pack* packs = loadPacks (desk);
        ASSERT_NE (packs, nullptr);
        ASSERT_EQ (packs->pages.getItems ().size (), 2u);
        if (c.progressList >= 0)
        {
            // Record, score and difficulty are all in place before the window is shown, because
            // the cells are checked as they look after opening.
            desk.player ().openPack ("pack_01", c.progressList);
            desk.player ().findPackProgress ("pack_01", c.progressList)->getLevel (0)->values = {7};
        }
        desk.player ().setDifficulty (c.difficulty);
        desk.windows.show ("packs", false);
        desk.run (3);
        // A progressList of -1 equals neither difficulty, so a pack without a record counts as
        // closed in both modes.
        const bool opened = c.progressList == c.difficulty;
        EXPECT_EQ (text (cell (packs, 0)->gui->findById (3)), c.label);
        EXPECT_EQ (cell (packs, 0)->gui->root->enabled, opened);
        // The second pack never gets a record, so its cell stays disabled in every case.
        EXPECT_EQ (text (cell (packs, 1)->gui->findById (3)), c.chain ? "" : "0/80");
        EXPECT_FALSE (cell (packs, 1)->gui->root->enabled);
        EXPECT_EQ (element (packs, 2)->visible, c.difficulty == 0);
        EXPECT_EQ (element (packs, 3)->visible, c.difficulty == 1);
        // The cell answers with the size its pack's description gives, 280 x 180.
        EXPECT_EQ (cell (packs, 1)->message (ZEK::MSG_GET_WIDTH, 0, 0, 0, 0), 280);
        EXPECT_EQ (cell (packs, 1)->message (ZEK::MSG_GET_HEIGHT, 0, 0, 0, 0), 180);
    }
}

TEST_F (PackWindow, AClickOpensTheLevelsThroughTheBlackScreenOrTheLockNoticeOrNothing)
{
    struct Case
    {
        const char* what;
        bool player;
        bool progress;
        bool passed;
        const char* opens; // null: nothing
        // The pack named current after the click. A locked pack still becomes current when there
        // is a player; without one the name stays as it was.
        const char* current;
    };
    const Case cases[] = {
        {"progress", true, true, false, "levels", "pack_02"},
        {"no progress, tutorial passed", true, false, true, "pack_lock", "pack_02"},
        {"no progress, tutorial not passed", true, false, false, nullptr, "pack_02"},
        {"no player", false, false, true, nullptr, "pack_01"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        MenuDesk desk (c.player);
        gcWindow_Pack* packs = loadPacks (desk);
        ASSERT_NE (packs, nullptr);
        // Starts on the first pack, so that a click on the second shows whether the name changed.
        desk.catalogue.setCurrentPackName ("pack_01");
        if (c.progress)
            desk.player ().openPack ("pack_02", 0);
        desk.player ().passed_tutorial = c.passed ? 1 : 0;
        desk.windows.show ("window_background", false);
        desk.windows.show ("packs", false);
        desk.run (3);
        // The handler is called directly, so the case without progress reaches it although that
        // cell's GUI is disabled.
        packs->onItemClicked (cell (packs, 1));
        EXPECT_EQ (desk.catalogue.getCurrentPackName (), c.current);
        // One flag settles four windows: when the levels open, the black screen is up and both the
        // packs and the background are gone; otherwise it is the reverse.
        const bool levels = c.opens && std::string (c.opens) == "levels";
        EXPECT_FALSE (desk.isOpen ("levels")) << "not before the black screen is up";
        // The way through the black screen takes several frames, so the end state is checked after
        // five.
        desk.run (5);
        EXPECT_EQ (desk.isOpen ("window_black_screen"), levels);
        EXPECT_EQ (desk.isOpen ("levels"), levels);
        EXPECT_EQ (desk.isOpen ("packs"), !levels);
        EXPECT_EQ (desk.isOpen ("window_background"), !levels);
        EXPECT_EQ (desk.isOpen ("pack_lock"), c.opens && std::string (c.opens) == "pack_lock");
    }

    // Back: the main menu once the window has hidden.
    MenuDesk desk;
    gcWindow_Pack* packs = loadPacks (desk);
    desk.windows.show ("packs", false);
    desk.run (3);
    packs->onButton (1);
    desk.run (3);
    EXPECT_FALSE (desk.isOpen ("packs"));
    EXPECT_TRUE (desk.isOpen ("title"));
}

TEST_F (PackWindow, AnEntryNamesAnElementOnlyAsTheWindowsNameADotAndDigits)
{
    // The part after the dot must be digits to the end, so a sign or a trailing letter gives -1,
    // while leading zeros are allowed: "007" is 7. Whether the element exists is not asked here,
    // so 99 is a valid answer.
    const std::pair<const char*, int> cases[] = {
        {"packs.2", 2},    {"packs.99", 99}, {"packs.007", 7}, {"packs", -1},      {"packs.", -1},
        {"packsX", -1},    {"packsX.2", -1}, {"packs.2x", -1}, {"packs.-2", -1},   {"packs.+2", -1},
        {"pack.2", -1},    {"Packs.2", -1},  {"mode_select_pack_lock.3", -1},       {"", -1},
    };
    for (const auto& [entry, id] : cases)
        EXPECT_EQ (gcTutorialSwitches::elementId (entry, "packs"), id) << entry;
    // One window's name can begin another's. After "mode_select" comes an underscore and not a
    // dot, so the entry does not belong to that window.
    EXPECT_EQ (gcTutorialSwitches::elementId ("mode_select_pack_lock.3", "mode_select"), -1);
    EXPECT_EQ (gcTutorialSwitches::elementId ("mode_select_pack_lock.3", "mode_select_pack_lock"), 3);
}

// A step switches elements of the window off; completing it (or finishing
// the tutorial) switches them on, ending it unfinished gives each its state
// from before the step.
TEST_F (PackWindow, TutorialStepsSwitchElementsOffAndCompletedOrEndedStepsGiveThemBack)
{
    for (const char* how : {"completed", "ended", "finished"})
    {
        SCOPED_TRACE (how);
        MenuDesk desk;
        // Four packs in a grid of three by one make two pages, which gives the step a page to turn
        // back from.
        gcWindow_Pack* packs = loadPacks (desk, 4);
        ASSERT_NE (packs, nullptr);
        desk.windows.show ("packs", false);
        desk.run (3);
        ASSERT_EQ (packs->pages.getPageCount (), 2);
        packs->pages.setPage (1);
        // Disabled beforehand to tell the endings apart: an ended step must leave it disabled
        // again, a completed one must enable it.
        element (packs, 2)->setEnabled (false);
        // With a second, empty step the first can be completed while the tutorial goes on. Without
        // it, completing the first step finishes the tutorial.
        const std::string two = how == std::string ("finished") ? "" : stepXml ({});
        desk.startTutorial (stepXml ({"packs.1", "packs.2", "packs", "packsX", "packs.99", "mode_select_pack_lock.3"},
                                     {"packs.3", "packs.1"}) +
                            two);
        EXPECT_EQ (packs->pages.getCurrentPage (), 0) << "a step opening on the packs turns to the first page";
        EXPECT_FALSE (element (packs, 1)->enabled);
        EXPECT_FALSE (element (packs, 1)->visible);
        EXPECT_FALSE (element (packs, 3)->visible);
        // Element 0 is untouched although "packs" and "packsX" are in the list. Reading their
        // missing number as 0 would have disabled it.
        EXPECT_TRUE (element (packs, 0)->enabled && element (packs, 0)->visible);
        // Switched off by the test itself, so the last check shows which ending turns sliding on
        // again: finishing the tutorial does, completing or ending a step does not.
        packs->pages.setSlideEnabled (false);
        if (how == std::string ("ended"))
            desk.tutorial.cancelCurrentStep ();
        else
            desk.tutorial.completeCurrentStep ();
        const bool ended = how == std::string ("ended");
        EXPECT_TRUE (element (packs, 1)->enabled && element (packs, 1)->visible);
        // Before the step, 2 was disabled and 3 (hard mode's mark) hidden.
        EXPECT_EQ (element (packs, 2)->enabled, !ended);
        EXPECT_EQ (element (packs, 3)->visible, !ended);
        // The window's list of disabled entries is emptied by ending the step, but still filled
        // after completing it or finishing the tutorial.
        EXPECT_EQ (packs->switches.disabled.empty (), ended);
        EXPECT_EQ (packs->pages.slideEnabled, how == std::string ("finished"));
    }
}

// The window hands its grid back before its base deletes the child objects,
// and the cells give the packs' GUIs back: deleting the window leaves the
// catalogue whole (under ASan: no double free).
TEST_F (PackWindow, TheWindowAndItsCellsOwnNeitherTheGridNorThePacksGuis)
{
    MenuDesk desk;
    gcWindow_Pack* packs = loadPacks (desk);
    ASSERT_NE (packs, nullptr);
    desk.player ().openPack ("pack_01", 0);
    desk.windows.show ("packs", false);
    desk.run (3);
    // Taken before the windows are deleted. The pack belongs to the catalogue, so the pointer
    // stays valid for the checks after that.
    gcPack* pack = desk.catalogue.getPack (0);
    // While the window lives, the pack's GUI hangs below the cell's transform.
    ASSERT_EQ (pack->gui.root->transform->parent, &cell (packs, 0)->transform);
    EXPECT_TRUE (desk.windows.deleteAllWindows ());
    // A parent left set here would point into a deleted cell.
    EXPECT_EQ (pack->gui.root->transform->parent, nullptr);
    // Reading the label shows that the pack's GUI itself is still there, with the text the cell
    // wrote: a record without points, out of 60.
    EXPECT_EQ (text (pack->gui.findById (3)), "0/60");
}
