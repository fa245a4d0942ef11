// game_driver end to end in the build's run folder: the loading screen with
// its splashes, the switch, the main menu or a level from the command line,
// pictures of both read back, the window waits and exit-now, and the exit
// statuses.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/command_run.h"
#include "tests/tools/gl/png_picture.h"

namespace
{
namespace fs = std::filesystem;

using DriverRun = ZS_COMMAND_RUN;

class GameDriverTest : public ::testing::Test
{
protected:
    fs::path dir;

    void SetUp () override
    {
        std::string pattern = (fs::temp_directory_path () / "zc_game_driver_XXXXXX").string ();
        ASSERT_NE (mkdtemp (pattern.data ()), nullptr);
        dir = pattern;
    }
    void TearDown () override { fs::remove_all (dir); }

    // The driver in the run folder with script on its standard input.
    DriverRun run (const std::string& script, const std::string& args = "-")
    {
        const fs::path scriptFile = dir / "script.txt";
        {
            std::FILE* out = std::fopen (scriptFile.c_str (), "w");
            if (!out)
                return {};
            std::fputs (script.c_str (), out);
            std::fclose (out);
        }
        return runCommand ("cd '" ZC_RUN_DIR "' && '" ZC_GAME_DRIVER "' " + args + " < '" + scriptFile.string () + "'");
    }

    static std::vector<std::string> words (const std::string& line)
    {
        std::istringstream in (line);
        std::vector<std::string> w;
        for (std::string word; in >> word;)
            w.push_back (word);
        return w;
    }

    // The first line that begins with head, or empty.
    static std::string lineOf (const DriverRun& r, const std::string& head)
    {
        for (const std::string& line : r.lines)
            if (line.rfind (head, 0) == 0)
                return line;
        return std::string ();
    }
};

using pngtest::Picture;
using pngtest::load;

TEST_F (GameDriverTest, TheSplashThenTheMenuUnderTheTitle)
{
    const std::string splash = (dir / "splash.png").string (), menu = (dir / "menu.png").string ();
    const DriverRun r = run ("state\ntitle\nframes 30\nsnapshot " + splash +
                             "\nready\nstate\ntitle\nopen\nframes 30\nsnapshot " + menu + "\n");
    ASSERT_EQ (r.status, 0);

    // Loading, both splashes still to come, no title yet.
    const std::vector<std::string> loading = words (lineOf (r, "state 0 "));
    ASSERT_EQ (loading.size (), 6u);
    EXPECT_EQ (loading[3], "0");
    EXPECT_EQ (loading[4], "2");
    EXPECT_EQ (r.lines.at (1), "title ");

    const std::vector<std::string> ready = words (lineOf (r, "ready "));
    ASSERT_EQ (ready.size (), 4u) << "no ready line";
    // Two splashes of 2 s each hold the switch for about 240 frames (30 of
    // them before the line); well over half of that shows they did.
    EXPECT_GE (std::stoi (ready[1]), 150);
    // The longest loading frame lies within the whole wait.
    EXPECT_LE (std::stoi (ready[3]), std::stoi (ready[2]));
    EXPECT_NE (lineOf (r, "state 1"), "");
    EXPECT_EQ (lineOf (r, "title C"), "title Card Solitaire");
    EXPECT_EQ (lineOf (r, "open"), "open title title_logo title_top window_background");

    // The first splash (a picture smaller than the screen) over the black
    // backdrop; then the menu, which is not that picture.
    const Picture first = load (splash), second = load (menu);
    ASSERT_GT (first.width, 0);
    ASSERT_EQ (second.width, first.width);
    EXPECT_EQ (first.at (2, 2), 0x000000u);
    EXPECT_NE (first.at (first.width / 2, first.height / 2), 0x000000u);
    EXPECT_NE (second.at (first.width / 2, first.height / 2), first.at (first.width / 2, first.height / 2));
}

TEST_F (GameDriverTest, SkippedSplashesAndALevelFromTheCommandLine)
{
    const DriverRun r =
        run ("frames 5\nstate\nready\nopen\nlevel\n", "--skip-splashes - -- -level Pack01/level_01.xml");
    ASSERT_EQ (r.status, 0);
    // The loader thread may or may not have ended within those five frames:
    // either it still runs with both splashes dismissed, or the game already
    // runs. The two splashes of 2 s would otherwise hold the switch for some
    // 240 frames of the virtual clock, so "state 1" proves the skip as well.
    const std::string line = r.lines.at (0);
    if (line != "state 1")
    {
        const std::vector<std::string> state = words (line);
        ASSERT_EQ (state.size (), 6u) << line;
        EXPECT_EQ (state[1], "0") << line;
        EXPECT_EQ (state[3], "2") << "a press in each splash frame dismisses both: " << line;
    }
    // The level at once, no main menu's windows.
    EXPECT_EQ (lineOf (r, "open"), "open");
    const std::vector<std::string> level = words (lineOf (r, "level "));
    ASSERT_GE (level.size (), 2u);
    EXPECT_EQ (level[1], "1") << "the level is loaded";
}

// A window line before ready waits for the switch; a dialog opened, pressed
// and closed; exit-now ends the run at once with 0.
TEST_F (GameDriverTest, WindowWaitsFromTheStartAndExitNow)
{
    const DriverRun r = run ("until-closed title_exit\nstate\nconfirm title_exit\nuntil-open title_exit\n"
                             "tree title_exit\npress title_exit 4\nuntil-closed title_exit\nsync done\nexit-now\n"
                             "state\n",
                             "--skip-splashes -");
    ASSERT_EQ (r.status, 0);
    const std::vector<std::string> want = {"closed title_exit", "state 1", "opened title_exit", "choice title_exit no",
                                           "closed title_exit", "sync done"};
    std::vector<std::string> got;
    for (const std::string& line : r.lines)
        if (line.rfind ("node ", 0) != 0 && line.rfind ("press ", 0) != 0 && line.rfind ("script ", 0) != 0 &&
            line.rfind ("action ", 0) != 0)
            got.push_back (line);
    EXPECT_EQ (got, want);
    EXPECT_NE (lineOf (r, "node title_exit - 4 BUTTON5 "), "");
}

// The desktop given decides the options' fullscreen box: gone below 1024 x 768.
TEST_F (GameDriverTest, TheDesktopGivenReachesTheOptions)
{
    for (const auto& [size, visible] : {std::pair {"1024 600", "0"}, std::pair {"1280 1024", "1"}})
    {
        const DriverRun r = run ("ready\nshow options\nuntil-open options\ntree options\nquit\n",
                                 std::string ("--skip-splashes --desktop ") + size + " -");
        ASSERT_EQ (r.status, 0) << size;
        const std::vector<std::string> box = words (lineOf (r, "node options - 7 "));
        ASSERT_GE (box.size (), 8u) << size;
        EXPECT_EQ (box[7], visible) << size;
    }
}

TEST_F (GameDriverTest, BadLinesAndUsage)
{
    const struct
    {
        std::string script, args;
        int status;
    } kCases[] = {
        {"frames x\n", "-", 1},
        {"nonsense\n", "--skip-splashes -", 1},
        {"ready 1 2\n", "-", 1},
        {"savestorm x\n", "--skip-splashes -", 1},
        {"savestorm 1 2\n", "--skip-splashes -", 1},
        // Lines the run never reached (it ended first) fail it; a comment, a
        // blank line or a wait after its end does not.
        {"quit\nstate\n", "--skip-splashes -", 1},
        {"quit\n\n# done\nframes 60\nquit\n", "--skip-splashes -", 0},
        // type takes UTF-8, and only what a key press types.
        {"type J\xe9r\n", "-", 1},
        {"type a\tb\n", "-", 1},
        {"", "", 2},
        {"", "--bogus -", 2},
        {"", "- extra", 2},
        {"", "--desktop 1024 -", 2},
        {"", "--desktop 0 768 -", 2},
        {"", "--seed", 2},
        {"", "- --seed", 2},
        {"", "--seed x -", 2},
        {"", "--seed '' -", 2},
        {"", "--seed +7 -", 2},
        {"", "--seed -1 -", 2},
        {"", "--seed 7x -", 2},
        {"", "--seed 4294967296 -", 2},
        {"state\n", "--seed 4294967295 -", 0},
        {"", "/no/such/script", 2},
    };
    for (const auto& c : kCases)
        EXPECT_EQ (run (c.script, c.args).status, c.status) << c.args << ": " << c.script;
}
}
