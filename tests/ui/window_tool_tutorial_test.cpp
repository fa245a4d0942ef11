// window_tool tutorial on the built data set: the shipped steps through their
// triggers, the skip question, the tutorial's operations and refused lines.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/common/temp_folder.h"
#include "tests/ui/window_tool_support.h"

using windowtool::inOrder;

namespace
{
// Writes the script to a file in a folder of its own and runs the tool on it. The options go in
// unquoted after the script path, so a caller quotes its own values and can add a shell
// redirection.
windowtool::Run runTutorial (const std::string& scriptText, const std::string& options = "")
{
    // The folder has to live until the run has returned, because the tool reads the script from
    // it.
    const testsupport::TemporaryFolder folder;
    const std::string script = folder / "script.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the tool opens it.
    std::ofstream (script) << scriptText;
    return windowtool::run ("tutorial run '" + script + "' " + options);
}

// Compares whole lines, so a longer line that merely contains the wanted text does not count. The
// tests use it to show that a line came once or not at all.
int count (const std::vector<std::string>& lines, const std::string& wanted)
{
    int n = 0;
    for (const std::string& line : lines)
        n += line == wanted;
    return n;
}

// Step 0's skip control, then the question's yes (3) and no (4).
const char kSkip[] = "start 0\nframes 1\nclick 984 64\nstate\nframes 40\n";
// Both answers rely on kSkip having run first in the same script, since the question has to be
// open when they click.
const char kYes[] = "click 400 454\nframes 40\n";
const char kNo[] = "click 624 454\nframes 40\n";
}

// Walks steps 0 to 5 in one run. The state after EV_LEVEL_OPENED still shows step 2, because the
// event is only queued there; the flush that follows delivers it and completes the step.
TEST (WindowToolTutorial, TheShippedStepsFollowTheirTriggersToTheEnd)
{
    // The queued events reach the tutorial at the next flush or frame; one
    // trigger completes a step and opens the next.
    const windowtool::Run r = runTutorial ("state\nstart 0\nfire click.mode_select.2\nfire open.packs\n"
                                           "fire open.levels\nlevel 0 0\nsend EV_LEVEL_OPENED\nstate\nflush\n"
                                           "send EV_CARDS_DEALT\nframes 1\nsend EV_PAIR_REMOVED\nstate\n"
                                           "send EV_CHAIN_CARD_REMOVED\nstate\nstart 0\n");
    // Without a good exit status the output proves nothing, so the test stops here.
    ASSERT_EQ (r.status, 0);
    EXPECT_TRUE (inOrder (r.lines, {"loaded tutorial_skip", "tutorial current=-1 previous=-1 paused=0 passed=0",
                                    "step started 0", "step completed 0", "step started 1", "step completed 1",
                                    "step started 2", "tutorial current=2 previous=1 paused=0 passed=0",
                                    "step completed 2", "step started 3", "step completed 3", "step started 4",
                                    "step completed 4", "step started 5",
                                    "tutorial current=5 previous=4 paused=0 passed=0", "step completed 5",
                                    "tutorial finished", "tutorial current=-1 previous=5 paused=0 passed=1"}));
    // Passed: the last start begins nothing.
    EXPECT_EQ (count (r.lines, "step started 0"), 1);
    // Counted over the whole output, so a second finish would fail the test wherever it was
    // printed.
    EXPECT_EQ (count (r.lines, "tutorial finished"), 1);
}

// Runs the same opening twice and changes only the answer. Yes completes step 0 and passes the
// whole tutorial; no leaves step 0 open and the tutorial not passed.
TEST (WindowToolTutorial, TheSkipQuestionPausesUntilItIsAnswered)
{
    // The state line inside kSkip, taken between the click and the answer: step 0 is still current
    // but paused.
    const std::string paused = "tutorial current=0 previous=-1 paused=1 passed=0";
    {
        SCOPED_TRACE ("yes");
        const windowtool::Run r = runTutorial (std::string (kSkip) + kYes + "state\n");
        ASSERT_EQ (r.status, 0);
        EXPECT_TRUE (inOrder (r.lines, {"step started 0", "script open.tutorial_skip", paused, "step completed 0",
                                        "tutorial finished", "script close.tutorial_skip",
                                        "tutorial current=-1 previous=0 paused=0 passed=1"}));
        EXPECT_EQ (count (r.lines, "tutorial finished"), 1);
    }
    {
        SCOPED_TRACE ("no");
        const windowtool::Run r = runTutorial (std::string (kSkip) + kNo + "state\n");
        ASSERT_EQ (r.status, 0);
        EXPECT_TRUE (inOrder (r.lines, {"script open.tutorial_skip", paused, "script click.tutorial_skip.4",
                                        "script close.tutorial_skip",
                                        "tutorial current=0 previous=-1 paused=0 passed=0"}));
        // The ordered lines above only say what has to appear; that the tutorial did not finish
        // needs its own check.
        EXPECT_EQ (count (r.lines, "tutorial finished"), 0);
    }
}

// Each case is a separate run, so nothing carries over from one to the next. "step ended" marks a
// step left without completing it, and such a step does not become the previous one: after "step
// ended 1" the state still says previous=0.
TEST (WindowToolTutorial, TheOperationsAndThePlayerShowInTheState)
{
    struct Case
    {
        // Names the case in a failure message.
        const char* what;
        const char* script;
        std::vector<std::string> want;
    };
    // In the state line current=-1 means that no step is open, and passed is 0 or 1, or "-" when
    // there is no player. In "restart" the fourth trigger opens step 3; the restart ends it and
    // opens step 1, and previous goes back to 0 although step 2 was completed.
    const Case cases[] = {
        {"passed", "passed 1\nstart 0\nstate\n", {"tutorial current=-1 previous=-1 paused=0 passed=1"}},
        {"no player", "player none\nstart 0\nstate\n", {"tutorial current=-1 previous=-1 paused=0 passed=-"}},
        // A new player ends the current step and starts over.
        {"new player", "start 2\nplayer bob\nstate\n",
         {"step started 2", "step ended 2", "tutorial current=-1 previous=-1 paused=0 passed=0"}},
        // Back to step 1, the latest restart point before step 3.
        {"restart", "start 0\nfire click.mode_select.2\nfire open.packs\nfire open.levels\n"
                    "fire open.pack.0.level.0\nrestart\nstate\n",
         {"step started 3", "step ended 3", "step started 1", "tutorial current=1 previous=0 paused=0 passed=0"}},
        // A pack taken: the packs close before the levels open, and the
        // levels still complete the packs' step.
        {"pack taken", "start 0\nfire click.mode_select.2\nfire open.packs\nfire close.packs\nfire open.levels\nstate\n",
         {"step started 1", "step completed 1", "step started 2", "tutorial current=2 previous=1 paused=0 passed=0"}},
        // Back from the packs ends their step; the next visit opens it again.
        {"packs left", "start 0\nfire click.mode_select.2\nfire open.packs\nfire click.packs.1\nfire close.packs\n"
                       "state\nfire open.packs\nstate\n",
         {"step started 1", "step ended 1", "tutorial current=-1 previous=0 paused=0 passed=0", "step started 1",
          "tutorial current=1 previous=0 paused=0 passed=0"}},
        // A cancelled step opens again on its trigger.
        {"cancel", "start 0\ncancel\nstate\nfire open.mode_select\nstate\n",
         {"step ended 0", "tutorial current=-1 previous=-1 paused=0 passed=0", "step started 0",
          "tutorial current=0 previous=-1 paused=0 passed=0"}},
        // Paused, the overlay takes no click: no question.
        {"pause", "start 0\npause\nframes 1\nclick 984 64\nframes 1\nstate\nresume\nstate\nopen\n",
         {"tutorial current=0 previous=-1 paused=1 passed=0", "tutorial current=0 previous=-1 paused=0 passed=0",
          "open"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        const windowtool::Run r = runTutorial (c.script);
        // A failed ASSERT leaves the whole test, so the cases after a bad status are not run.
        ASSERT_EQ (r.status, 0);
        EXPECT_TRUE (inOrder (r.lines, c.want));
    }
}

// Checks the exit status and the message together: 1 for a bad script line or scenario file, 2
// with the usage text for a bad option.
TEST (WindowToolTutorial, BadLinesAndArgumentsAreRefused)
{
    struct Case
    {
        const char* script;
        // A std::string, so that script + options joins the two for the trace; two plain character
        // pointers could not be added.
        std::string options;
        int status;
        const char* message; // on stderr
    };
    const Case cases[] = {
        {"state\nsend EV_NO_SUCH\n", "", 1, "script line 2: send: one of EV_BOARD_CLICKED"},
        {"level 9 0\n", "", 1, "script line 1: level: no pack 9"},
        {"start x\n", "", 1, "script line 1: start: a step index"},
        {"passed 2\n", "", 1, "script line 1: passed: 0 or 1"},
        {"player none\npassed 1\n", "", 1, "script line 2: passed: there is no player"},
        {"fire\n", "", 1, "script line 1: fire: a trigger text"},
        {"state now\n", "", 1, "script line 1: state: no arguments"},
        {"show\n", "", 1, "script line 1: show: a window name"},
        {"state\n", "--scenario 'no/such tutorial.xml'", 1, "no/such tutorial.xml: missing or not XML"},
        {"state\n", "--mount data", 2, "usage: window_tool tutorial"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.script + c.options);
        // The messages go to stderr, so it is merged into the output whose lines are searched
        // below.
        const windowtool::Run r = runTutorial (c.script, c.options + " 2>&1");
        EXPECT_EQ (r.status, c.status);
        bool named = false;
        // A part of a line is enough, since a message can have more text before or after the part
        // given in the table.
        for (const std::string& line : r.lines)
            named = named || line.find (c.message) != std::string::npos;
        EXPECT_TRUE (named) << c.message;
    }
}
