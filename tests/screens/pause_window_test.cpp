// The pause window's buttons and confirmations, and the commands both the
// pause window and the finish panel send when they have hidden.
#include <string>
#include <vector>

#include "tests/screens/level_windows_fixture.h"

using namespace levelwindows;
using Texts = std::vector<std::string>;

namespace
{
// Each name does double duty as window name and, with ".xml" added, as file name. confirmOf picks
// by index, so the order has to stay restart, levels, menu.
const char* const kConfirms[] = {"gameplay_restart_confirm", "gameplay_levels_confirm", "gameplay_menu_confirm"};

// The confirmation a pause button asks; null for the others.
const char* confirmOf (int id)
{
    switch (id)
    {
    case 2: return kConfirms[0];
    case 4: return kConfirms[1];
    case 5: return kConfirms[2];
    default: return nullptr;
    }
}
}

// Fills a desk that the test owns and finds whichever confirmation is up on it. The tests share
// one rhythm: show, run the desk, press, run again, then take the commands, so that what a press
// sets off has had its turn before anything is checked.
class PauseWindow : public LevelWindowsFixture
{
protected:
    // The pause window, the options window and, unless told, the three confirmations.
    KT_WINDOW_PAUSE* loadPause (Desk& desk, bool confirms = true)
    {
        // With confirms false the loop loads nothing, which leaves the pause window without its
        // questions. Failures are reported with EXPECT because gtest's ASSERT macros cannot be
        // used in a function that returns a value; the callers assert the returned pointer
        // instead.
        for (const char* name : kConfirms)
            if (confirms)
            {
                EXPECT_NE (load<ZCWindow_Confirm> (desk, std::string (name) + ".xml", confirmXml (name)), nullptr);
            }
        EXPECT_NE (load (desk, "options.xml", window ("G_WINDOW_SIMPLE", "options", "")), nullptr);
        return load<KT_WINDOW_PAUSE> (desk, "pause.xml", pauseXml ());
    }

    static ZCWindow_Confirm* openConfirm (Desk& desk)
    {
        // The cast passes over a window that is open under one of these names but is of another
        // type. Null means that no question is waiting.
        for (const char* name : kConfirms)
            if (auto* confirm = dynamic_cast<ZCWindow_Confirm*> (desk.windows.findOpenWindow (name)))
                return confirm;
        return nullptr;
    }
};

// Each window shown, clicked (0: no click), a confirmation answered yes; a
// window that the click left open is hidden from outside. The commands it
// sent from its show on, in order.
TEST_F (PauseWindow, BothWindowsSendTheLastClicksCommandOnceHidden)
{
    // Two windows, six clicks and two command lines give 24 cases, each on a desk of its own so
    // that no click or command carries over to the next.
    for (const bool finish : {true, false})
        for (int id = 0; id <= 5; ++id)
            for (const bool oneLevel : {false, true})
            {
                SCOPED_TRACE (std::string (finish ? "finish panel" : "pause") + ", click " + std::to_string (id) +
                              (oneLevel ? ", with \"level\"" : ""));
                CommandLine commandLine (oneLevel);
                Desk desk;
                ZCWindow* shown = finish ? static_cast<ZCWindow*> (load<KT_FINISH_PANEL> (desk, "finish.xml", finishXml ()))
                                         : loadPause (desk);
                ASSERT_NE (shown, nullptr);
                const std::string name = shown->getName ();
                desk.windows.show (name, false);
                desk.run (3);
                // Showing alone sends this much, so it is also the whole list for a pause window
                // whose click sends nothing.
                Texts expected = {finish ? "level_block_input" : "level_pause"};
                bool hides = false;
                if (finish)
                {
                    expected.push_back ("level_unblock_input");
                    // Restart hides the panel with or without "level", while 1 and 3 hide it only
                    // without. Click 3 without "level" thus expects block, unblock, resume and
                    // close levels, in that order; with it, only the first two.
                    hides = id == 2 || ((id == 1 || id == 3) && !oneLevel);
                    if (id == 2)
                        expected.push_back ("level_restart");
                    else if (id == 1 && hides)
                        expected.push_back ("level_next_level");
                    else if (id == 3 && hides)
                        expected.insert (expected.end (), {"level_resume", "level_close_levels"});
                }
                else
                {
                    // Resume needs no confirmation and hides either way. The three leaving buttons
                    // hide only after the yes below, and not at all with "level".
                    const bool leaves = id == 2 || id == 4 || id == 5;
                    hides = id == 1 || (leaves && !oneLevel);
                    // Indexed by the click's id. The nulls at 0 and 3 must never reach push_back,
                    // which would build a std::string from a null pointer; hides is false for both
                    // ids.
                    const char* const commands[] = {nullptr, "level_resume", "level_restart", nullptr,
                                                    "level_close_levels", "level_close_main_menu"};
                    if (hides)
                        expected.push_back (commands[id]);
                }

                if (id != 0)
                    shown->onButton (id);
                // Looked for straight after the click, with no run between. When no question is
                // open the step is skipped, so one path serves both windows and all clicks.
                if (ZCWindow_Confirm* confirm = openConfirm (desk))
                    confirm->onButton (3);
                desk.run (3);
                EXPECT_EQ (!desk.isOpen (name.c_str ()), hides) << "hidden by the click";
                // Also called when the click has already hidden the window. The expected list does
                // not grow for it, so a second hide must not send the command again.
                desk.windows.hide (name, false);
                desk.run (3);
                EXPECT_FALSE (desk.isOpen (name.c_str ()));
                EXPECT_EQ (desk.commands.take (), expected);
            }
}

TEST_F (PauseWindow, AConfirmationsYesHidesAndRunsTheCommandNoAndCancelStay)
{
    for (const int id : {2, 4, 5})
        for (const int answer : {3, 4, 5})
        {
            SCOPED_TRACE ("click " + std::to_string (id) + ", answer " + std::to_string (answer));
            Desk desk;
            KT_WINDOW_PAUSE* pause = loadPause (desk);
            ASSERT_NE (pause, nullptr);
            desk.windows.show ("gameplay_pause", false);
            desk.run (3);
            // Taking empties the record, so the last check of the case sees only what the answer
            // caused.
            EXPECT_EQ (desk.commands.take (), Texts {"level_pause"});
            pause->onButton (id);
            desk.run (3);
            ZCWindow_Confirm* confirm = openConfirm (desk);
            ASSERT_NE (confirm, nullptr);
            EXPECT_EQ (confirm->getName (), confirmOf (id));
            EXPECT_TRUE (desk.isOpen ("gameplay_pause")) << "until answered";
            confirm->onButton (answer);
            desk.run (3);
            EXPECT_EQ (desk.isOpen ("gameplay_pause"), answer != 3);
            // Only whether something was sent matters here; which command belongs to which button
            // is checked in the test above.
            EXPECT_EQ (desk.commands.take ().empty (), answer != 3);
        }
}

TEST_F (PauseWindow, AConfirmationThatCannotBeShownHidesAtOnce)
{
    Desk desk;
    KT_WINDOW_PAUSE* pause = loadPause (desk, false);
    ASSERT_NE (pause, nullptr);
    // A window of a confirmation's name that is no confirm window.
    ASSERT_NE (load (desk, "menu.xml", window ("G_WINDOW_SIMPLE", "gameplay_menu_confirm", "")), nullptr);
    // Buttons 2 and 4 find no window under their confirmation's name, and button 5 finds one of
    // the wrong type. All three must act as if the answer had been yes. The window is reused, so
    // each round also starts from the hidden state the last one left.
    for (const int id : {2, 4, 5})
    {
        SCOPED_TRACE (id);
        desk.windows.show ("gameplay_pause", false);
        desk.run (3);
        // Drops the showing's own "level_pause", leaving the button's command alone in the record.
        desk.commands.take ();
        pause->onButton (id);
        desk.run (3);
        EXPECT_FALSE (desk.isOpen ("gameplay_pause"));
        const char* const command = id == 2 ? "level_restart" : id == 4 ? "level_close_levels" : "level_close_main_menu";
        EXPECT_EQ (desk.commands.take (), Texts {command});
    }
}

TEST_F (PauseWindow, NoThenResumeSendsResumeAndOptionsOpenOverThePause)
{
    Desk desk;
    KT_WINDOW_PAUSE* pause = loadPause (desk);
    ASSERT_NE (pause, nullptr);
    desk.windows.show ("gameplay_pause", false);
    desk.run (3);
    pause->onButton (2);
    desk.run (3);
    ASSERT_NE (openConfirm (desk), nullptr);
    // Button 4 is the no. The restart asked for before it must be forgotten, which the list at the
    // end shows by holding no "level_restart".
    openConfirm (desk)->onButton (4);
    desk.run (3);
    pause->onButton (3);
    desk.run (3);
    EXPECT_TRUE (desk.isOpen ("options"));
    EXPECT_TRUE (desk.isOpen ("gameplay_pause"));
    pause->onButton (1);
    desk.run (3);
    EXPECT_FALSE (desk.isOpen ("gameplay_pause"));
    // The commands are taken once for the whole test, so opening the options must have added
    // nothing either. The parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ (desk.commands.take (), (Texts {"level_pause", "level_resume"}));
}

// A hide from outside (the gameplay's resume, a hide of all windows) after
// a new showing runs no command of the showing before.
TEST_F (PauseWindow, ANewShowingForgetsTheLastShowingsClick)
{
    Desk desk;
    KT_WINDOW_PAUSE* pause = loadPause (desk);
    auto* panel = load<KT_FINISH_PANEL> (desk, "finish.xml", finishXml ());
    ASSERT_NE (pause, nullptr);
    ASSERT_NE (panel, nullptr);

    desk.windows.show ("gameplay_pause", false);
    desk.run (3);
    pause->onButton (2);
    openConfirm (desk)->onButton (3);
    desk.run (3);
    desk.windows.show ("gameplay_finish", false);
    desk.run (3);
    panel->onButton (1);
    desk.run (3);
    // Both windows have now run a command of their own, which leaves each with a click that a
    // later hide could repeat.
    EXPECT_EQ (desk.commands.take (), (Texts {"level_pause", "level_restart", "level_block_input",
                                              "level_unblock_input", "level_next_level"}));

    desk.windows.show ("gameplay_pause", false);
    desk.windows.show ("gameplay_finish", false);
    desk.run (3);
    // Showing resets the click to 0, so the hide below finds no command to run and the record
    // holds only what the two showings send.
    EXPECT_EQ (pause->clickedId, 0);
    EXPECT_EQ (panel->clickedId, 0);
    desk.windows.hideAll (false);
    desk.run (3);
    EXPECT_EQ (desk.commands.take (), (Texts {"level_pause", "level_block_input", "level_unblock_input"}));
}
