// The game-mode window: its buttons by mode lock and player, where its hide
// leads, its score labels' formats and the tutorial's switches.
#include <string>

#include "game/screens/game_mode_window.h"
#include "tests/screens/menu_windows_fixture.h"

using namespace menuwindows;

namespace
{
// Buttons 1 to 3 and the score labels 4 and 5. The two parameters are the labels' first texts,
// which the window goes on to use as formats.
std::string modeXml (const std::string& normal = "Score: %d", const std::string& hard = "Hard: %d")
{
    return window ("KT_WINDOW_GAME_MODE", "mode_select", button (1) + button (2) + button (3) + label (4, normal) + label (5, hard));
}

std::string labelOf (ZCWindow* window, int id)
{
    auto* l = dynamic_cast<ZEK::ZC_GUI_WLABEL*> (element (window, id));
    // Copies character by character from wide to narrow, which is right for the plain ASCII texts
    // used here. "(none)" keeps a missing label, or an element of another type, apart from an
    // empty text.
    return l ? std::string (l->getText ().begin (), l->getText ().end ()) : "(none)";
}
}

class GameModeWindow : public MenuWindowsFixture
{
};

TEST_F (GameModeWindow, ButtonsSetTheDifficultyOrShowTheLockAndTheHideLeadsOn)
{
    struct Case
    {
        int button;
        bool unlocked;
        bool player;
        int before, after;   // the difficulty
        const char* leadsTo; // the window open after the click; null: mode_select stays
        bool notice;
    };
    // Button 1 leads to the title and leaves the difficulty alone, player or not. Button 2 sets 0
    // and button 3 sets 1 before going on to the packs; without a player neither does anything.
    // Button 3 on a locked mode keeps the window open and raises the notice.
    const Case cases[] = {
        {1, true, true, 1, 1, "title", false},    {1, false, false, 0, 0, "title", false},
        {2, false, true, 1, 0, "packs", false},   {2, true, false, 1, 1, nullptr, false},
        {3, true, true, 0, 1, "packs", false},    {3, false, true, 0, 0, nullptr, true},
        {3, true, false, 0, 0, nullptr, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE ("button " + std::to_string (c.button) + (c.unlocked ? ", unlocked" : ", locked") +
                      (c.player ? ", player" : ", no player"));
        MenuDesk desk (c.player);
        loadTargets (desk, true);
        ASSERT_NE (load (desk, "mode.xml", modeXml ()), nullptr);
        // Unlocked means here that both packs have been opened at difficulty 0.
        if (c.unlocked)
        {
            desk.player ().openPack ("pack_01", 0);
            desk.player ().openPack ("pack_02", 0);
        }
        // Where a click should change the difficulty, the start value is the opposite one: button
        // 2 goes from 1 to 0 and button 3 from 0 to 1. Otherwise a click without effect would
        // pass.
        desk.player ().setDifficulty (c.before);
        desk.windows.show ("mode_select", false);
        desk.run (3);
        ZCWindow* mode = desk.windows.findOpenWindow ("mode_select");
        ASSERT_NE (mode, nullptr);
        mode->onButton (c.button);
        desk.run (3);
        EXPECT_EQ (desk.player ().getDifficulty (), c.after);
        EXPECT_EQ (desk.isOpen ("mode_select"), c.leadsTo == nullptr);
        // Both targets are looked at, so opening the wrong one, or both, fails as well. The null
        // test comes first because a std::string must not be built from a null pointer.
        for (const char* name : {"title", "packs"})
            EXPECT_EQ (desk.isOpen (name), c.leadsTo && std::string (c.leadsTo) == name) << name;
        EXPECT_EQ (desk.isOpen ("mode_select_pack_lock"), c.notice);
        if (c.notice)
        {
            // A click that no confirmation answers (its button 6) hides it too.
            desk.click (0, 0);
            desk.run (3);
            EXPECT_FALSE (desk.isOpen ("mode_select_pack_lock"));
            EXPECT_TRUE (desk.isOpen ("mode_select"));
        }
    }
}

TEST_F (GameModeWindow, ScoreLabelsKeepTheirFirstTextsAsFormatsAndShowOthersAsTheyStand)
{
    struct Case
    {
        const char* normal;
        const char* hard;
        const char* first[2];
        const char* second[2];
    };
    // "%d" and "%i" both take the score. "%s", two numbers in one text, a plain text and a lone
    // percent sign do not fit a single number, so those labels read the same in both rounds.
    const Case cases[] = {
        {"Score: %d", "Hard %i", {"Score: 7", "Hard 0"}, {"Score: 12", "Hard 3"}},
        {"Score: %s", "%d of %d", {"Score: %s", "%d of %d"}, {"Score: %s", "%d of %d"}},
        {"No score", "100%", {"No score", "100%"}, {"No score", "100%"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (std::string (c.normal) + " / " + c.hard);
        MenuDesk desk;
        loadTargets (desk, true);
        ZCWindow* mode = load (desk, "mode.xml", modeXml (c.normal, c.hard));
        ASSERT_NE (mode, nullptr);
        // There is progress at difficulty 0 alone in the first round, which is why the hard label
        // starts at 0.
        desk.player ().openPack ("pack_01", 0);
        desk.player ().findPackProgress ("pack_01", 0)->getLevel (0)->values = {7};
        // Inside the braces the two arrays decay to pointers to their first element, so
        // expected[0] is the text for label 4 and expected[1] the one for label 5.
        for (const auto& expected : {c.first, c.second})
        {
            desk.windows.show ("mode_select", false);
            desk.run (3);
            EXPECT_EQ (labelOf (mode, 4), expected[0]);
            EXPECT_EQ (labelOf (mode, 5), expected[1]);
            // Leaves through button 1 so that the window is shown anew, then the scores become 12
            // and 3. The second round would fail if "Score: 7" had replaced the format.
            mode->onButton (1);
            desk.run (3);
            desk.player ().findPackProgress ("pack_01", 0)->getLevel (0)->values = {12};
            desk.player ().openPack ("pack_01", 1);
            desk.player ().findPackProgress ("pack_01", 1)->getLevel (0)->values = {3};
        }
    }

    // Without a player the labels keep their texts and no tutorial starts.
    MenuDesk desk (false);
    loadTargets (desk, true);
    ZCWindow* mode = load (desk, "mode.xml", modeXml ());
    desk.startTutorial (stepXml ({}));
    desk.windows.show ("mode_select", false);
    desk.run (3);
    EXPECT_EQ (labelOf (mode, 4), "Score: %d");
    EXPECT_EQ (desk.tutorial.getCurrentStep (), nullptr);
}

// Step entries of this window switch its buttons off; a completed step gives
// them back, and so does a step that ends unfinished, to their state before.
TEST_F (GameModeWindow, TutorialStepsSwitchItsButtonsOffUntilTheyCompleteOrEnd)
{
    for (const bool complete : {true, false})
    {
        SCOPED_TRACE (complete ? "completed" : "ended");
        MenuDesk desk;
        loadTargets (desk, true);
        ZCWindow* mode = load (desk, "mode.xml", modeXml ());
        ASSERT_NE (mode, nullptr);
        // Button 3 is off before the step begins, and this is what tells the two endings apart:
        // completing the step switches it on, cancelling puts it back to off. Button 1 was on
        // before and comes back on either way.
        element (mode, 3)->setEnabled (false);
        // Two entries name buttons of this window. The third names button 2 of another window and
        // the last names no button at all; neither may switch off button 2 here.
        desk.startTutorial (stepXml ({"mode_select.1", "mode_select.3", "mode_select_pack_lock.2", "mode_select"}));
        ASSERT_NE (desk.tutorial.getCurrentStep (), nullptr);
        EXPECT_FALSE (element (mode, 1)->enabled);
        EXPECT_TRUE (element (mode, 2)->enabled);
        if (complete)
            desk.tutorial.completeCurrentStep ();
        else
            desk.tutorial.cancelCurrentStep ();
        EXPECT_TRUE (element (mode, 1)->enabled);
        EXPECT_EQ (element (mode, 3)->enabled, complete);
    }
}
