// The finish panel and the level score window: what the panel shows when it
// opens, the words and formats both fill in, and the level score's own
// show-hide cycle with its input lock, sound and effect.
#include <string>
#include <vector>

#include "tests/screens/level_windows_fixture.h"

using namespace levelwindows;
using gameplaytest::labelText;
using gameplaytest::loadTexts;
using Texts = std::vector<std::string>;

// Empty subclass: TEST_F takes its suite name from the class, so the finish panel and the level
// score each get a suite of their own on the one shared fixture.
class FinishPanel : public LevelWindowsFixture
{
};

class LevelScore : public LevelWindowsFixture
{
};

TEST_F (FinishPanel, AtShowTheLastLevelOfAPackWithScoreMissingShowsItAndDisablesNext)
{
    // The four loops give sixteen combinations. Just one of them is expected to show the missing
    // points: last level, 120 missing, a pack and a player. The other seven with a pack leave the
    // label hidden and button 1 enabled.
    for (const bool last : {false, true})
        for (const int missing : {0, 120})
            for (const bool pack : {false, true})
                for (const bool player : {false, true})
                {
                    SCOPED_TRACE (std::string (last ? "last level" : "not last") + ", missing " +
                                  std::to_string (missing) + (pack ? ", pack" : ", no pack") +
                                  (player ? ", player" : ", no player"));
                    // A desk for each combination, so that no label, button or logged command is
                    // carried over from the one before.
                    Desk desk (player);
                    auto* panel = load<KT_FINISH_PANEL> (desk, "finish.xml", finishXml ());
                    ASSERT_NE (panel, nullptr);
                    // The second argument is the zero-based index of the current level, so 2 is
                    // the last of three levels and 1 is the one before it.
                    if (pack)
                        desk.currentPack (3, last ? 2 : 1, missing);
                    // A state that only an untouched panel keeps.
                    auto* missingLabel = dynamic_cast<ZEK::ZC_GUI_WLABEL*> (element (panel, 8));
                    ASSERT_NE (missingLabel, nullptr);
                    // The label is hidden and button 1 disabled ahead of the show. Without a pack
                    // both must stay so, with the raw "%d" still in the label, which proves that
                    // the panel left them alone. With a pack the same preset has to be undone: the
                    // button must come back enabled unless the points are shown.
                    missingLabel->setVisible (false);
                    ZEK::disableGuiButton (panel->getGui (), 1);

                    desk.windows.show ("gameplay_finish", false);
                    // The input lock is expected in all sixteen cases, with or without a pack, and
                    // as the single command of the show.
                    EXPECT_EQ (desk.commands.take (), Texts {"level_block_input"});
                    if (!pack)
                    {
                        EXPECT_EQ (labelText (panel, 8), "%d more points open the next pack");
                        EXPECT_FALSE (missingLabel->visible);
                        EXPECT_FALSE (element (panel, 1)->enabled);
                        continue;
                    }
                    // Label and button always end up opposite: points still missing at the end of
                    // the pack means there is no next level to go to, so button 1 is off exactly
                    // when the label is up.
                    const bool shows = last && missing == 120 && player;
                    EXPECT_EQ (missingLabel->visible, shows);
                    EXPECT_EQ (element (panel, 1)->enabled, !shows);
                    // The text is compared just where the label is visible; what a hidden label
                    // holds is left open.
                    if (shows)
                    {
                        EXPECT_EQ (labelText (panel, 8), "120 more points open the next pack");
                    }
                }
}

TEST_F (FinishPanel, LabelsKeepTheirFirstTextAsTheFormat)
{
    Desk desk;
    auto* panel = load<KT_FINISH_PANEL> (desk, "finish.xml", finishXml ());
    ASSERT_NE (panel, nullptr);
    // Index 2 is shown as "Level 3": the panel counts from one, the catalogue from zero.
    desk.currentPack (5, 2, 0);
    panel->setTexts (L"3/10", L"7/10");
    EXPECT_EQ (labelText (panel, 5), "Level 3");
    EXPECT_EQ (labelText (panel, 6), "Best: 3/10");
    EXPECT_EQ (labelText (panel, 7), "This time: 7/10");
    desk.catalogue.setCurrentLevelIndex (3);
    // The second call is the real check. Had the panel formatted the label's present text, "Level
    // 3" would have no "%d" left and could not become "Level 4". An empty string is a valid value
    // and leaves just the words before it.
    panel->setTexts (L"1/10", L"");
    EXPECT_EQ (labelText (panel, 5), "Level 4");
    EXPECT_EQ (labelText (panel, 6), "Best: 1/10");
    EXPECT_EQ (labelText (panel, 7), "This time: ");
    EXPECT_EQ (panel->levelFormat, L"Level %d");

    // 256 wide characters at most, the rest cut.
    panel->setTexts (L"", std::wstring (400, L'x'));
    // The 256 characters include the terminator, so 255 are visible. "This time: " takes 11 of
    // them and 244 of the 400 x's remain.
    EXPECT_EQ (labelText (panel, 7), "This time: " + std::string (255 - 11, 'x'));

    // Formats that do not take what is given are shown as written.
    ZCTextTable& t = desk.texts;
    // The table is replaced before the second panel loads, because a panel takes its formats from
    // the first texts of its labels. The three formats fail in different ways: a string where a
    // number is given, a number where a string is given, and two strings where one is given.
    t.clear ();
    loadTexts (t, {{"finish_level", "Level %s"}, {"finish_best", "Best: %d"}, {"finish_now", "Now: %s %s"}});
    auto* other = load<KT_FINISH_PANEL> (desk, "finish2.xml", finishXml ());
    ASSERT_NE (other, nullptr);
    other->setTexts (L"3/10", L"7/10");
    EXPECT_EQ (labelText (other, 5), "Level %s");
    EXPECT_EQ (labelText (other, 6), "Best: %d");
    EXPECT_EQ (labelText (other, 7), "Now: %s %s");
}

TEST_F (FinishPanel, BothWindowsShowTheWordOfTheKindAndTheScoreWindowTheKindsSound)
{
    struct Case
    {
        int kind, count;
        std::string word;
        std::string sound; // the level score's after the call; it started as "s_bonus"
    };
    // The count reaches the text for kind 2 alone; kinds 0 and 1 have fixed words and ignore the
    // 4. The last two rows lie above and below the known kinds: the word becomes empty, but the
    // sound is not touched.
    const Case cases[] = {
        {0, 4, "Strike!", "s_strike"}, // the first "word_strike" of the settings
        {1, 4, "Spare!", "s_spare"},
        {2, 7, "7 special cards", "s_other"},
        {7, 7, "", "s_bonus"},
        {-1, 7, "", "s_bonus"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.kind);
        Desk desk;
        auto* panel = load<KT_FINISH_PANEL> (desk, "finish.xml", finishXml ());
        auto* score = load<KT_WINDOW_LEVEL_SCORE> (desk, "score.xml", scoreXml ());
        ASSERT_NE (panel, nullptr);
        ASSERT_NE (score, nullptr);
        // Gives the score window a known text and sound first. For kinds 7 and -1 this shows that
        // the label is really emptied, from "Bonus!" to "", while "s_bonus" survives.
        score->setBonusText (L"Bonus!");
        EXPECT_EQ (labelText (score, 1), "Bonus!");
        EXPECT_EQ (score->soundName, "s_bonus");
        panel->setBowlingWord (c.kind, c.count);
        score->setBowlingWord (c.kind, c.count);
        EXPECT_EQ (labelText (panel, 4), c.word);
        EXPECT_EQ (labelText (score, 1), c.word);
        EXPECT_EQ (score->soundName, c.sound);
    }

    // The other word's buffer holds its format's length + 5 characters.
    struct Other
    {
        const char* format;
        int count;
        const char* shown;
    };
    // The terminator counts too. "x%d" has 3 characters, so the buffer holds 8 and 7 are seen:
    // "x123456". "%d special cards" has 16, so 20 of 21 are seen and the text ends after "special
    // ". The lowest int is written as a subtraction because 2147483648 does not fit an int
    // literal.
    const Other others[] = {
        {"x%d", 123456789, "x123456"},
        {"%d special cards", -2147483647 - 1, "-2147483648 special "},
        {"%s cards", 7, "%s cards"},
        {"cards", 7, "cards"},
    };
    for (const Other& o : others)
    {
        SCOPED_TRACE (o.format);
        Desk desk;
        desk.texts.clear ();
        loadTexts (desk.texts, {{"word_other", o.format}});
        auto* panel = load<KT_FINISH_PANEL> (desk, "finish.xml", finishXml ());
        ASSERT_NE (panel, nullptr);
        // Kind 2 is the one that reads "word_other" and puts the count into it.
        panel->setBowlingWord (2, o.count);
        EXPECT_EQ (labelText (panel, 4), o.shown);
    }
}

namespace
{
// A lifecycle step of the window written into the command log, so that the
// commands and the steps come in one order; "started" tells whether the
// effect runs by then.
struct Mark
{
    Desk* desk;
    std::string text;

    // Static, with the mark passed as a void pointer, because the lifecycle callbacks are plain
    // functions with one argument.
    static void note (void* self)
    {
        Mark& m = *static_cast<Mark*> (self);
        // Works on a copy: the suffix belongs to the logged line, while the mark's own text must
        // stay "started" for the comparison to hold on a later call.
        std::string text = m.text;
        if (text == "started")
        {
            ZCParticles* effect = m.desk->particles.find ("level_score");
            // The null check comes first, so an effect that is not found reads as idle. The
            // conditional binds looser than the && and its result as a whole is appended.
            text += effect && effect->system->state == 1 ? " (effect running)" : " (effect idle)";
        }
        m.desk->commands.texts.push_back (text);
    }
};
}

TEST_F (LevelScore, ShowBlocksStartPlaysShownHidesHiddenUnblocks)
{
    // The effect "level_score" exists in the library in both rounds; what changes is the name the
    // window asks for. With an unknown name the window must go through the same steps, without an
    // effect.
    for (const std::string particles : {"level_score", "no_such_effect"})
    {
        SCOPED_TRACE (particles);
        const bool known = particles == "level_score";
        Desk desk;
        auto* score = load<KT_WINDOW_LEVEL_SCORE> (desk, "score.xml", scoreXml (particles));
        ASSERT_NE (score, nullptr);
        ZCParticles* effect = desk.particles.find ("level_score");
        ASSERT_NE (effect, nullptr);
        ZS_TRANSFORM* const windowTransform = &score->windowTransform->transform;
        EXPECT_EQ (effect->getTransform ()->parent == windowTransform, known) << "moves with the window";

        // The callbacks get the addresses of these marks, so the marks have to outlive desk.run ()
        // below, where they fire.
        Mark started {&desk, "started"}, shown {&desk, "shown"}, hideBegin {&desk, "hide begin"},
            hidden {&desk, "hidden"};
        score->setLifecycleCallback (ZCWindow::LC_SHOW_STARTED, &started, &Mark::note);
        score->setLifecycleCallback (ZCWindow::LC_SHOWN, &shown, &Mark::note);
        score->setLifecycleCallback (ZCWindow::LC_HIDE_BEGIN, &hideBegin, &Mark::note);
        score->setLifecycleCallback (ZCWindow::LC_HIDDEN, &hidden, &Mark::note);
        score->setBowlingWord (2, 7);
        EXPECT_EQ (score->soundName, "s_other");

        desk.windows.enqueue ("gameplay_score", false);
        desk.run ();
        // The input is locked before the effect is reported and unlocked before "hidden", so an
        // owner acting on the hidden step finds the unlock already sent. The two rounds differ in
        // the second entry alone.
        const Texts expected = {"level_block_input",
                                known ? "started (effect running)" : "started (effect idle)",
                                "hide begin",
                                "shown",
                                "level_unblock_input",
                                "hidden"};
        EXPECT_EQ (desk.commands.take (), expected)
            << "the hide starts inside the shown step, before the owner hears of it";
        EXPECT_FALSE (desk.isOpen ("gameplay_score"));
        EXPECT_TRUE (desk.windows.queue.empty ());

        // The window goes, the effect stays with the library: it hangs under
        // nothing any more.
        desk.windows.deleteAllWindows ();
        EXPECT_EQ (effect->getTransform ()->parent, nullptr);
    }
}

TEST_F (LevelScore, TheHiddenCallbackRunsOnceForTwoShowings)
{
    Desk desk;
    auto* score = load<KT_WINDOW_LEVEL_SCORE> (desk, "score.xml", scoreXml ());
    ASSERT_NE (score, nullptr);
    int calls = 0;
    auto count = [] (void* n) { ++*static_cast<int*> (n); };
    score->setLifecycleCallback (ZCWindow::LC_HIDDEN, &calls, count);
    desk.windows.enqueue ("gameplay_score", false);
    desk.run ();
    EXPECT_EQ (calls, 1) << "the window's own call, and not the base's after it";
    desk.windows.enqueue ("gameplay_score", false);
    desk.run ();
    // The callback is used up by its first call. The second showing runs its whole cycle without
    // one, so the count stays at 1 until an owner registers again.
    EXPECT_EQ (calls, 1);
    EXPECT_EQ (score->takeLifecycleCallback (ZCWindow::LC_HIDDEN).second, nullptr);
}

// The gameplay's own windows: a bonus text still up when the level ends
// queues the score window a second time; only one finish panel follows.
TEST_F (LevelScore, ABonusTextThenTheLevelsEndGiveOneFinishPanel)
{
    gameplaytest::World& w = make ();
    int panels = 0;
    // Counts panel openings through the script that the windows send on opening, which also
    // catches a panel that opens and closes between two checks.
    w.windows.setScriptCallback (&panels, [] (void* n, std::string script) {
        if (script == "open.gameplay_finish")
            ++*static_cast<int*> (n);
    });
    // Adapter from the plain callback, a function and a void pointer, to the member function that
    // opens the panel.
    struct Step
    {
        gcGameplay* gameplay;
        static void showPanel (void* self) { static_cast<Step*> (self)->gameplay->showFinishPanel (); }
    } step {w.gameplay};
    w.gameplay->showBonusText (L"Bonus!", nullptr, nullptr);
    ASSERT_TRUE (w.isOpen ("gameplay_score"));
    // Called while the bonus text is still open, so the one window stands in the queue for two
    // showings. The callback given here must fire for one of them and not again for the other.
    w.gameplay->showLevelScore (&step, &Step::showPanel);
    EXPECT_EQ (w.windows.queue.size (), 2u) << "queued twice";
    for (int i = 0; i < 60; ++i)
        w.frame ();
    EXPECT_FALSE (w.isOpen ("gameplay_score"));
    EXPECT_EQ (panels, 1);
    EXPECT_TRUE (w.isOpen ("gameplay_finish"));
    EXPECT_EQ (w.windows.queue.size (), 1u) << "no second panel waits behind the first";
    // Hiding the panel gives a waiting second one its chance to open; ten more frames without it
    // confirm that there is none.
    w.windows.hide ("gameplay_finish", false);
    for (int i = 0; i < 10; ++i)
        w.frame ();
    EXPECT_EQ (panels, 1);
    EXPECT_FALSE (w.isOpen ("gameplay_finish"));
}
