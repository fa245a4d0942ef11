// window_tool game on a copy of the built data set whose player has passed
// the tutorial, each test with an application-data folder of its own: a
// level played to its end, the finish panel's and the pause window's
// commands, a level played from its file, the window waits, tree, player,
// sync and exit-now lines, seeded runs that repeat, and the tool's refusals.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/temp_folder.h"
#include "tests/ui/window_tool_support.h"

using windowtool::inOrder;

namespace fs = std::filesystem;

namespace
{
class WindowToolGame : public ::testing::Test
{
protected:
    fs::path root;    // the test's own folder
    fs::path game;    // holds Resources/
    fs::path appData; // XDG_DATA_HOME

    void SetUp () override
    {
        root = testsupport::makeTemporaryFolder ("window_tool_game");
        ASSERT_FALSE (root.empty ());
        game = root / "game";
        appData = root / "data";
        fs::create_directories (game);
        fs::create_directories (appData);
        fs::copy (fs::path (ZC_RUN_DIR) / "Resources", game / "Resources", fs::copy_options::recursive);
        // A new user who has been through the tutorial: no tutorial step
        // takes the input.
        const fs::path player = game / "Resources/data/share/main/other/player.xml";
        std::stringstream text;
        text << std::ifstream (player).rdbuf ();
        std::string xml = text.str ();
        const std::string from = "passed_tutorial=\"false\"";
        const size_t at = xml.find (from);
        ASSERT_NE (at, std::string::npos);
        xml.replace (at, from.size (), "passed_tutorial=\"true\"");
        std::ofstream (player) << xml;
        setenv ("XDG_DATA_HOME", appData.c_str (), 1);
    }

    void TearDown () override { fs::remove_all (root); }

    windowtool::Run play (const std::string& scriptText, const std::string& options = "")
    {
        const fs::path script = root / "script.txt";
        std::ofstream (script) << scriptText;
        return windowtool::run ("game '" + game.string () + "' '" + script.string () + "' " + options);
    }

    // The saved profiles as players_save prints them.
    std::string savedPlayers () const
    {
        const std::string command =
            "'" ZC_PLAYERS_SAVE "' dump '" + (appData / "Tamsel/CardSolitaire").string () + "'";
        FILE* pipe = popen (command.c_str (), "r");
        std::string out;
        if (!pipe)
            return out;
        char buffer[4096];
        for (size_t n; (n = std::fread (buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append (buffer, n);
        pclose (pipe);
        return out;
    }
};

int count (const std::vector<std::string>& lines, const std::string& wanted)
{
    return static_cast<int> (std::count (lines.begin (), lines.end (), wanted));
}

bool startsWith (const std::string& line, const std::string& head)
{
    return line.compare (0, head.size (), head) == 0;
}

// The last line that begins with head; empty for none.
std::string last (const std::vector<std::string>& lines, const std::string& head)
{
    for (auto it = lines.rbegin (); it != lines.rend (); ++it)
        if (startsWith (*it, head))
            return *it;
    return {};
}

const char kFinishFirstLevel[] = "start 0 pack_01\nidle\ntake 200\n";
}

TEST_F (WindowToolGame, ALevelPlayedToItsEndOpensTheNextLevel)
{
    const windowtool::Run r =
        play (std::string (kFinishFirstLevel) + "element gameplay_finish 5\npress gameplay_finish 1\nidle\nlevel\n");
    ASSERT_EQ (r.status, 0);
    EXPECT_TRUE (inOrder (r.lines, {"ready", "start 1", "script open.gameplay_finish"}));
    const std::string took = last (r.lines, "took ");
    ASSERT_FALSE (took.empty ());
    EXPECT_NE (took, "took 200"); // the level ended before the takes did
    EXPECT_NE (last (r.lines, "element 5 ").find ("\"Level 1\""), std::string::npos) << last (r.lines, "element 5 ");
    EXPECT_TRUE (inOrder (r.lines, {"script click.gameplay_finish.1", "press gameplay_finish 1 512 439",
                                    "action level_unblock_input", "action level_next_level",
                                    "script close.gameplay_finish"}));
    EXPECT_TRUE (startsWith (last (r.lines, "level "), "level 1 0 1 pack_01 ")) << last (r.lines, "level ");

    // The profile written for the new user: the first two levels of the pack open.
    const std::string saved = savedPlayers ();
    EXPECT_NE (saved.find ("<player name=\"player\""), std::string::npos) << saved;
    const size_t easy = saved.find ("<packs_easy>");
    ASSERT_NE (easy, std::string::npos) << saved;
    const std::string pack = saved.substr (easy, saved.find ("</packs_easy>") - easy);
    size_t open = 0;
    for (size_t at = pack.find ("is_open=\"true\""); at != std::string::npos; at = pack.find ("is_open=\"true\"", at + 1))
        ++open;
    EXPECT_EQ (open, 2u) << pack;
}

TEST_F (WindowToolGame, PauseRestartDeclinedThenResumeOnlyResumes)
{
    const windowtool::Run r = play ("start 0 pack_01\nidle\npress HUD_buttons 1\nidle\npress gameplay_pause 2\nidle\n"
                                    "press gameplay_restart_confirm 4\nidle\nopen\npress gameplay_pause 1\nidle\n"
                                    "open\nlevel\n");
    ASSERT_EQ (r.status, 0);
    EXPECT_TRUE (inOrder (r.lines, {"action level_pause", "script open.gameplay_pause",
                                    "script open.gameplay_restart_confirm", "script close.gameplay_restart_confirm",
                                    "open gameplay_pause", "action level_resume", "script close.gameplay_pause",
                                    "open"}));
    EXPECT_EQ (count (r.lines, "action level_restart"), 0);
    EXPECT_EQ (count (r.lines, "action level_resume"), 1);
    EXPECT_TRUE (startsWith (last (r.lines, "level "), "level 1 0 0 pack_01 ")) << last (r.lines, "level ");
}

// The options open over the pause menu and take the clicks, and so do the
// help and the credits they lead to; each way back ends on the pause menu.
TEST_F (WindowToolGame, OptionsFromThePauseMenuAndTheirDetoursTakeTheClicks)
{
    const windowtool::Run r =
        play ("start 0 pack_01\nidle\npress HUD_buttons 1\nuntil-open gameplay_pause\npress gameplay_pause 3\n"
              "until-open options\npress options 5\nuntil-open help\npress help 2\nuntil-open options\n"
              "press options 6\nuntil-open credits\npress credits 1\nuntil-open options\npress options 4\n"
              "until-closed options\nidle\nopen\n");
    ASSERT_EQ (r.status, 0);
    EXPECT_TRUE (inOrder (r.lines, {"opened options", "opened help", "opened options", "opened credits",
                                    "opened options", "closed options"}));
    EXPECT_EQ (count (r.lines, "timeout options") + count (r.lines, "timeout help") +
                   count (r.lines, "timeout credits"),
               0);
    EXPECT_EQ (last (r.lines, "open "), "open gameplay_pause");
}

// The finish panel's close resumes a level that never paused; the next
// level's pause still pauses.
TEST_F (WindowToolGame, AfterAFinishedLevelIsClosedTheNextPauseCounts)
{
    const windowtool::Run r = play (std::string (kFinishFirstLevel) +
                                    "press gameplay_finish 3\nidle\nlevel\nstart 0 pack_01\nidle\n"
                                    "press HUD_buttons 1\nidle\nlevel\n");
    ASSERT_EQ (r.status, 0);
    EXPECT_TRUE (inOrder (r.lines, {"script open.gameplay_finish", "action level_resume", "action level_close_levels",
                                    "script close.gameplay_finish", "start 1", "action level_pause"}));
    // Closed and not paused; then running and paused once.
    const auto closed = std::find_if (r.lines.begin (), r.lines.end (),
                                      [] (const std::string& l) { return startsWith (l, "level "); });
    ASSERT_NE (closed, r.lines.end ());
    EXPECT_TRUE (startsWith (*closed, "level 0 0 0 pack_01 ")) << *closed;
    EXPECT_TRUE (startsWith (last (r.lines, "level "), "level 1 1 0 pack_01 ")) << last (r.lines, "level ");
}

// One level file played directly: the finish panel's next and close stay
// inert, its restart plays the level again from a full stock.
TEST_F (WindowToolGame, ALevelFromItsFileCanOnlyBeRestarted)
{
    const windowtool::Run r = play ("idle\nlevel\ntake 200\npress gameplay_finish 1\nidle 30\npress gameplay_finish 3\n"
                                    "idle 30\nopen\ntake 2\nlevel\npress gameplay_finish 2\nidle\nopen\nlevel\n"
                                    "take 1\nlevel\n",
                                    "--level Pack01/level_03.xml");
    ASSERT_EQ (r.status, 0);
    ASSERT_GE (r.lines.size (), 1u);
    EXPECT_TRUE (inOrder (r.lines, {"ready", "level 1 0 -1 - 18", "script open.gameplay_finish",
                                    "script click.gameplay_finish.1", "script click.gameplay_finish.3",
                                    "open gameplay_finish", "took 0", "script click.gameplay_finish.2",
                                    "action level_restart", "script close.gameplay_finish", "open",
                                    "level 1 0 -1 - 18", "took 1", "level 1 0 -1 - 16"}));
    EXPECT_EQ (count (r.lines, "action level_next_level"), 0);
    EXPECT_EQ (count (r.lines, "action level_close_levels"), 0);
}

// Two runs of one script with one seed, each from a first start, print the
// same lines: the deal, the moves, the bonuses their bonus cards drew (in the
// player's counters); another seed deals otherwise.
TEST_F (WindowToolGame, ASeededRunRepeatsAndTheSeedDecidesTheDeal)
{
    const std::string script = "start 0 pack_01\nidle\ncards\npair\npair\ntake 1\nidle\npair\npair\ntake 1\nidle\n"
                               "pair\npair\nprops\nplayer\ncards\n";
    int runs = 0;
    auto seeded = [&] (const std::string& seed) {
        const fs::path home = root / ("data_" + std::to_string (++runs));
        fs::create_directories (home);
        setenv ("XDG_DATA_HOME", home.c_str (), 1);
        const windowtool::Run r = play (script, "--seed " + seed);
        EXPECT_EQ (r.status, 0);
        return r.lines;
    };
    const std::vector<std::string> first = seeded ("7");
    ASSERT_TRUE (inOrder (first, {"ready", "start 1"}));
    ASSERT_FALSE (last (first, "pair ").empty ());
    ASSERT_FALSE (last (first, "player ").empty ());
    EXPECT_EQ (seeded ("7"), first);

    auto deal = [] (const std::vector<std::string>& lines) {
        std::vector<std::string> cards;
        for (const std::string& line : lines)
            if (startsWith (line, "card "))
                cards.push_back (line);
        return cards;
    };
    EXPECT_FALSE (deal (first).empty ());
    EXPECT_NE (deal (seeded ("8")), deal (first));
}

// The pause opened at rest (its fade done), its tree, closed by resume, a
// wait that runs out; then the player, and an exit that ends the script.
TEST_F (WindowToolGame, WindowWaitsTreePlayerAndExitNow)
{
    const windowtool::Run r = play ("start 0 pack_01\nidle\npress HUD_buttons 1\nuntil-open gameplay_pause\n"
                                    "element gameplay_pause 10\ntree gameplay_pause\npress gameplay_pause 1\n"
                                    "until-closed gameplay_pause\nuntil-open gameplay_pause 3\ntree nowhere\n"
                                    "press gameplay_pause 1 0.0\nplayer\ntrophies\nsync one  two\nexit-now\nlevel\n");
    ASSERT_EQ (r.status, 0);
    EXPECT_TRUE (inOrder (r.lines, {"opened gameplay_pause", "element 10 9 1 1.00 480 280", "action level_resume",
                                    "closed gameplay_pause", "timeout gameplay_pause", "none nowhere",
                                    "none gameplay_pause 1 0.0", "sync one  two"}));
    // The tree's button 1 where press clicks it, its label's text below it.
    const std::string pressed = last (r.lines, "press gameplay_pause 1 ");
    ASSERT_FALSE (pressed.empty ());
    const std::string at = pressed.substr (std::string ("press gameplay_pause 1 ").size ());
    EXPECT_TRUE (inOrder (r.lines, {"node gameplay_pause - 10 IMAGE 512 384 1 - data/share/image/gui dialog_panel.png",
                                    "node gameplay_pause - 1 BUTTON5 " + at + " 1 0",
                                    "node gameplay_pause - 11 WLABEL " + at + " 1 - \"Resume\""}));
    EXPECT_EQ (last (r.lines, "item "), "");
    EXPECT_EQ (last (r.lines, "player "),
               "player player sound=0.800 music=0.800 cursor=1 tutorial=1 difficulty=0 player_back_id=0 "
               "player_faces_id=0 player_joker_amount=3 player_joker_counter=0 player_money=100 "
               "player_money_counter=0 player_shuffle_amount=3 player_shuffle_counter=0 player_slots_amount=2 "
               "player_strike_counter=0 player_strike_counter_max=0 player_undo_amount=5 player_undo_bought=0 "
               "player_undo_counter=0");
    EXPECT_TRUE (inOrder (r.lines, {"trophy trophy_reshuffle_01 0", "trophy trophy_slots 0",
                                    "trophy trophy_packs_max_hardmode_03 0", "sync one  two"}));
    EXPECT_EQ (r.lines.back (), "sync one  two") << "nothing runs after exit-now";
}

TEST_F (WindowToolGame, RefusalsAndFailedStartsEndWithTheirStatus)
{
    struct Case
    {
        const char* script;
        std::string options;
        int status;
    };
    for (const Case& c : {Case {"level\n", "--level", 2}, Case {"level\n", "--mount data", 2},
                          Case {"level\n", "--seed", 2}, Case {"level\n", "--seed x", 2},
                          Case {"level\n", "--seed -1", 2}, Case {"level\n", "--seed 4294967296", 2},
                          Case {"start 0\n", "", 1}, Case {"idle x\n", "", 1}, Case {"take -1\n", "", 1},
                          Case {"press HUD_buttons\n", "", 1}, Case {"level 1\n", "", 1},
                          Case {"element nowhere 1\n", "", 1}, Case {"level\n", "--level Pack01/none.xml", 1},
                          Case {"until-open\n", "", 1}, Case {"until-closed title_exit -1\n", "", 1},
                          Case {"tree\n", "", 1}, Case {"press title_exit 3 1\n", "", 1},
                          Case {"press title_exit 3 1.x\n", "", 1}, Case {"player 1\n", "", 1}, Case {"trophies 1\n", "", 1},
                          Case {"sync\n", "", 1}, Case {"exit-now 1\n", "", 1},
                          Case {"press nowhere 3\nstart 0 no_pack\nlevel\n", "", 0}})
    {
        SCOPED_TRACE (std::string (c.script) + " " + c.options);
        const windowtool::Run r = play (c.script, c.options);
        EXPECT_EQ (r.status, c.status);
        if (c.status == 0)
        {
            EXPECT_TRUE (inOrder (r.lines, {"ready", "none nowhere 3", "start 0", "level 0 0 -1 - 0"}));
        }
    }
}
