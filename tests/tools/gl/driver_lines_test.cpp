// game_driver's level and checking lines on a copy of the run folder's data
// set with two small levels of its own: expectations that fail end the
// script naming their line, a move found or not, a level played to its end,
// saves that reach the disk, and seeded runs that repeat.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/command_run.h"
#include "tests/tools/gl/png_picture.h"

namespace
{
namespace fs = std::filesystem;

// Two cards side by side, nothing over them, no stock: values a and b.
std::string twoCardLevel (int a, int b)
{
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<level levelNumber=\"1\" numberOfBonusCards=\"0\" numberOfCardsInStockPile=\"0\" "
           "numberOfReservePiles=\"1\">\n"
        << "  <card id=\"1\" zLayer=\"0\" x=\"300\" y=\"300\" angle=\"0\" assignedValue=\"" << a
        << "\" isSpecial=\"true\"/>\n"
        << "  <card id=\"2\" zLayer=\"0\" x=\"600\" y=\"300\" angle=\"0\" assignedValue=\"" << b
        << "\" isSpecial=\"true\"/>\n"
        << "</level>\n";
    return out.str ();
}

class DriverLinesTest : public ::testing::Test
{
protected:
    static fs::path root;

    // One copy of the data set for every case: the levels are written into it.
    static void SetUpTestSuite ()
    {
        std::string pattern = (fs::temp_directory_path () / "zc_driver_lines_XXXXXX").string ();
        ASSERT_NE (mkdtemp (pattern.data ()), nullptr);
        root = pattern;
        fs::create_directories (root / "run");
        fs::copy (fs::path (ZC_RUN_DIR) / "Resources", root / "run" / "Resources", fs::copy_options::recursive);
        // The twos of spades and clubs match; the two and the three of spades do not.
        std::ofstream (root / "run" / "Resources" / "Pack01" / "one_pair.xml") << twoCardLevel (0, 13);
        std::ofstream (root / "run" / "Resources" / "Pack01" / "no_pair.xml") << twoCardLevel (0, 1);
    }
    static void TearDownTestSuite () { fs::remove_all (root); }

    void SetUp () override
    {
        home = root / ("home_" + std::to_string (++runs));
        fs::create_directories (home);
    }

    fs::path home;
    static int runs;

    ZS_COMMAND_RUN shell (const std::string& command)
    {
        return runCommand ("cd '" + (root / "run").string () + "' && XDG_DATA_HOME='" + home.string () + "' " +
                           command);
    }
    ZS_COMMAND_RUN drive (const std::string& script, const std::string& args)
    {
        const fs::path file = home / "script.txt";
        std::ofstream (file) << script;
        return shell ("'" ZC_GAME_DRIVER "' --skip-splashes - " + args + " < '" + file.string () + "'");
    }

    static std::string lineOf (const ZS_COMMAND_RUN& run, const std::string& head)
    {
        for (const std::string& line : run.lines)
            if (line.rfind (head, 0) == 0)
                return line;
        return std::string ();
    }
    static std::string joined (const ZS_COMMAND_RUN& run)
    {
        std::string all;
        for (const std::string& line : run.lines)
            all += line + "\n";
        return all;
    }
};

fs::path DriverLinesTest::root;
int DriverLinesTest::runs = 0;
}

TEST_F (DriverLinesTest, ScriptsAndWhatTheyPrint)
{
    const std::string noPair = "-- -level Pack01/no_pair.xml";
    const struct
    {
        std::string script, args;
        int status;
        std::vector<std::string> lines; // each the head of a line that must be printed
        std::string never;              // the head of a line that must not be
    } kCases[] = {
        // Passing checks go on; the first failing one ends the script.
        {"ready\nexpect open title\nexpect player player_no_such_counter 0\nexpect open nothing\nsync after\n",
         "",
         1,
         {"failed expect open nothing: got title "},
         "sync after"},
        {"ready\nexpect player player_no_such_counter 7\n", "", 1,
         {"failed expect player player_no_such_counter 7: got 0"}, ""},
        {"ready\nuntil-open title_top\nexpect label title_top 1 not the greeting\n", "", 1,
         {"failed expect label title_top 1 not the greeting: got \""}, ""},
        {"ready\nexpect label no_such_window 1 x\n", "", 1, {"failed expect label no_such_window 1 x: got no window"},
         ""},
        {"ready\nexpect pixel 1 1 000000 0\n", "", 1, {"failed expect pixel 1 1 000000 0: got no snapshot"}, ""},
        {"expect pixel 1 1 00000g 0\n", "", 1, {}, "failed"},
        // Two free cards that do not match: no move, nothing clicked.
        {"ready\nidle\npair\nstock\nprops\n", noPair, 0, {"pair none", "stock ", "props paused=0 busy=0 "}, "pair 1"},
    };
    for (const auto& c : kCases)
    {
        const ZS_COMMAND_RUN run = drive (c.script, c.args);
        EXPECT_EQ (run.status, c.status) << c.script << joined (run);
        for (const std::string& head : c.lines)
            EXPECT_NE (lineOf (run, head), "") << head << "\n" << c.script << joined (run);
        if (!c.never.empty ())
        {
            EXPECT_EQ (lineOf (run, c.never), "") << c.script << joined (run);
        }
    }
}

// Both cards of the no-pair level lie face up and free where the board put them.
TEST_F (DriverLinesTest, CardsAtTheirPlacesAndFree)
{
    const ZS_COMMAND_RUN run = drive ("ready\nidle\ncards\n", "-- -level Pack01/no_pair.xml");
    ASSERT_EQ (run.status, 0) << joined (run);
    std::vector<std::string> cards;
    for (const std::string& line : run.lines)
        if (line.rfind ("card ", 0) == 0)
            cards.push_back (line.substr (line.find (' ', line.find (' ', 5) + 1) + 1));
    ASSERT_EQ (cards.size (), 2u) << joined (run);
    // X Y UP FREE PLACE JOKER after the id and the value.
    for (const std::string& rest : cards)
        EXPECT_NE (rest.find (" 1 1 board 0"), std::string::npos) << rest;
    EXPECT_NE (cards[0], cards[1]) << "two places";
}

// A one-pair level played by clicks: won with both cards removed.
TEST_F (DriverLinesTest, AutoplayWinsTheOnePairLevel)
{
    const ZS_COMMAND_RUN run = drive ("ready\nautoplay 1\n", "-- -level Pack01/one_pair.xml");
    ASSERT_EQ (run.status, 0) << joined (run);
    const std::string played = lineOf (run, "played ");
    EXPECT_NE (played.find (" result=won removed=2 frames="), std::string::npos) << played;
}

// The failing pixel check answers the snapshot's own colour there.
TEST_F (DriverLinesTest, APixelOfTheLastSnapshot)
{
    const fs::path picture = home / "menu.png";
    const ZS_COMMAND_RUN run =
        drive ("ready\nuntil-open title\nsnapshot " + picture.string () + "\nexpect pixel 512 700 000001 0\n", "");
    ASSERT_EQ (run.status, 1) << joined (run);
    const pngtest::Picture shot = pngtest::load (picture);
    ASSERT_GT (shot.width, 512);
    char want[64];
    std::snprintf (want, sizeof want, "failed expect pixel 512 700 000001 0: got %06X", unsigned (shot.at (512, 700)));
    EXPECT_EQ (lineOf (run, "failed "), want);
    // The same colour within the tolerance passes.
    const unsigned near = shot.at (512, 700) ^ 0x010101u;
    std::snprintf (want, sizeof want, "%06X", near);
    EXPECT_EQ (drive ("ready\nuntil-open title\nsnapshot " + picture.string () + "\nexpect pixel 512 700 " + want +
                          " 1\n",
                      "")
                   .status,
               0);
}

// Two runs of one script with one seed print the same lines after `ready`
// (whose frames and times are the loader's and the machine's), each from a
// first start; another seed deals otherwise. The level comes from the
// command line, so it is dealt on the loader's thread while loading frames
// run; its moves remove bonus cards, whose bonuses show in the player line.
TEST_F (DriverLinesTest, ASeededRunRepeatsAndTheSeedDecidesTheDeal)
{
    const std::string script = "ready\nlevel\ncards\npair\npair\ntake 1\nframes 60\npair\npair\ntake 1\nframes 60\n"
                               "pair\npair\nprops\nplayer\ncards\nquit\n";
    auto seeded = [this, &script] (const std::string& seed) {
        home = root / ("home_" + std::to_string (++runs));
        fs::create_directories (home);
        ZS_COMMAND_RUN run = drive (script, "--seed " + seed + " -- -level Pack01/level_01.xml");
        EXPECT_EQ (run.status, 0) << joined (run);
        EXPECT_FALSE (run.lines.empty ());
        if (!run.lines.empty () && run.lines[0].rfind ("ready ", 0) == 0)
            run.lines.erase (run.lines.begin ());
        return run;
    };
    const ZS_COMMAND_RUN first = seeded ("7");
    ASSERT_NE (lineOf (first, "level 1 "), "") << joined (first);
    ASSERT_NE (lineOf (first, "pair "), "") << joined (first);
    ASSERT_NE (lineOf (first, "player "), "") << joined (first);
    EXPECT_EQ (joined (seeded ("7")), joined (first));

    auto deal = [] (const ZS_COMMAND_RUN& run) {
        std::vector<std::string> cards;
        for (const std::string& line : run.lines)
            if (line.rfind ("card ", 0) == 0)
                cards.push_back (line);
        return cards;
    };
    const ZS_COMMAND_RUN other = seeded ("8");
    EXPECT_FALSE (deal (first).empty ());
    EXPECT_NE (deal (other), deal (first));
}

// Each save of the storm reaches players.save.
TEST_F (DriverLinesTest, SavestormRaisesTheCounterOnDisk)
{
    auto counter = [this] {
        const ZS_COMMAND_RUN dump =
            shell ("'" ZC_PLAYERS_SAVE "' dump '" + (home / "Tamsel" / "CardSolitaire").string () + "'");
        const std::string xml = joined (dump);
        const std::string key = "<key>player_undo_counter</key>";
        const size_t at = xml.find (key);
        if (at == std::string::npos)
            return 0;
        const size_t value = xml.find ("<integer>", at);
        return value == std::string::npos ? -1 : std::atoi (xml.c_str () + value + 9);
    };
    ASSERT_EQ (drive ("ready\nquit\n", "").status, 0);
    const int before = counter ();
    ASSERT_GE (before, 0);
    // exit-now: nothing saved on the way out, so the disk holds the storm's saves alone.
    const ZS_COMMAND_RUN run = drive ("ready\nsavestorm 3\nexit-now\n", "");
    ASSERT_EQ (run.status, 0) << joined (run);
    EXPECT_NE (lineOf (run, "storm"), "");
    EXPECT_NE (lineOf (run, "stormed 3"), "");
    EXPECT_EQ (counter (), before + 3);
}

namespace
{
// The options lists' cells by address ("G.I") with their box's state, from
// tree's lines; a cell not enabled, or its box not at the cell's id, reads
// "?" so that the comparison shows it.
std::vector<std::pair<std::string, std::string>> optionCells (const std::vector<std::string>& lines, size_t from,
                                                              size_t to)
{
    std::vector<std::pair<std::string, std::string>> cells;
    for (size_t i = from; i < to && i < lines.size (); ++i)
    {
        std::istringstream in (lines[i]);
        std::string head, window, address, kind, enabled, id, tag, x, y, visible, state;
        in >> head >> window >> address;
        if (window != "options" || address == "-")
            continue;
        if (head == "item" && in >> kind >> enabled)
            cells.emplace_back (address, enabled == "1" ? "" : "?");
        else if (head == "node" && in >> id >> tag >> x >> y >> visible >> state && !cells.empty () &&
                 cells.back ().first == address && cells.back ().second.empty ())
        {
            const bool own = tag == "CHECKBOX" && visible == "1" && address.substr (address.find ('.') + 1) == id;
            cells.back ().second = own ? state : "?";
        }
    }
    return cells;
}

// The faces' two cells and the backs' six, with the chosen face and back ticked.
std::vector<std::pair<std::string, std::string>> ticked (int face, int back)
{
    std::vector<std::pair<std::string, std::string>> cells;
    for (int i = 0; i < 2; ++i)
        cells.emplace_back ("0." + std::to_string (i), i == face ? "1" : "0");
    for (int i = 0; i < 6; ++i)
        cells.emplace_back ("1." + std::to_string (i), i == back ? "1" : "0");
    return cells;
}

// The index after the first line that is text, or the line count.
size_t after (const ZS_COMMAND_RUN& run, const std::string& text)
{
    for (size_t i = 0; i < run.lines.size (); ++i)
        if (run.lines[i] == text)
            return i + 1;
    return run.lines.size ();
}
}

// The faces and backs lists show their boxes, the chosen ones ticked, and a
// press on a box's id changes the choice: at once, and for the next start
// once OK saved it.
TEST_F (DriverLinesTest, OptionsListsShowAndTakeTheChoice)
{
    const std::string open = "ready\nshow options\nuntil-open options\n";
    const ZS_COMMAND_RUN first = drive (open + "tree options\npress options 3 1.3\npress options 1 0.1\n"
                                               "sync pressed\ntree options\nplayer\npress options 3\n"
                                               "until-closed options\nquit\n",
                                        "");
    ASSERT_EQ (first.status, 0) << joined (first);
    const size_t pressed = after (first, "sync pressed");
    EXPECT_EQ (optionCells (first.lines, 0, pressed), ticked (0, 0)) << joined (first);
    EXPECT_EQ (optionCells (first.lines, pressed, first.lines.size ()), ticked (1, 3)) << joined (first);
    EXPECT_NE (lineOf (first, "press options 3 1.3 "), "") << joined (first);
    const std::string player = lineOf (first, "player ");
    EXPECT_NE (player.find (" player_back_id=3 "), std::string::npos) << player;
    EXPECT_NE (player.find (" player_faces_id=1 "), std::string::npos) << player;

    const ZS_COMMAND_RUN second = drive (open + "tree options\nquit\n", "");
    ASSERT_EQ (second.status, 0) << joined (second);
    EXPECT_EQ (optionCells (second.lines, 0, second.lines.size ()), ticked (1, 3)) << joined (second);
}

// A desktop smaller than the screen turns full screen on at the start after
// a windowed one, and the logical screen is letterboxed into it, shrunk. The
// input lines still reach what a player pressing there would, on the
// window's own elements and on a list's box.
TEST_F (DriverLinesTest, LetterboxedScreenPressedWhereAPlayerWould)
{
    const struct
    {
        const char* desktop;
        std::string toOptions; // from the title at rest
    } kCases[] = {
        {"1024 600", "press title 2\n"},
        {"1024 600", "move 377 440\nframes 2\nclick 377 440\n"},
        {"1000 700", "press title 2\n"},
    };
    for (const auto& c : kCases)
    {
        home = root / ("home_" + std::to_string (++runs));
        fs::create_directories (home);
        // The first start, on a desktop the screen fits: windowed.
        ASSERT_EQ (drive ("ready\nuntil-open title\nquit\n", "--desktop 1024 768").status, 0);
        const ZS_COMMAND_RUN run =
            drive ("ready\nuntil-open title\n" + c.toOptions +
                       "until-open options 120\nexpect open options\npress options 2 1.2\n"
                       "expect player player_back_id 2\npress options 4\nuntil-closed options\nquit\n",
                   std::string ("--desktop ") + c.desktop);
        EXPECT_EQ (run.status, 0) << c.desktop << "\n" << c.toOptions << joined (run);
    }
}

// A name in any script, typed key by key through the name dialog: the new
// player chosen, greeted by the title bar, and greeted again at the next
// start from the saved profiles.
TEST_F (DriverLinesTest, ATypedNameIsSavedAndGreetedAtTheNextStart)
{
    const std::string greet = "ready\nuntil-open title\ntree title_top\nplayer\n";
    for (const std::string name : {"J\xc3\xa9r\xc3\xb4me", "\xc5\x81ukasz", "\xd0\x9c\xd0\xb0\xd1\x80\xd0\xb8\xd1\x8f"})
    {
        SCOPED_TRACE (name);
        home = root / ("home_" + std::to_string (++runs));
        fs::create_directories (home);
        const ZS_COMMAND_RUN first =
            drive ("ready\nuntil-open title\npress title 6\nuntil-open player_list\npress player_list 5\n"
                   "until-open player_enter_name\ntype " + name + "\npress player_enter_name 3\n"
                   "until-closed player_enter_name\npress player_list 8\n" + greet + "quit\n",
                   "");
        const ZS_COMMAND_RUN second = drive (greet + "quit\n", "");
        for (const ZS_COMMAND_RUN* run : {&first, &second})
        {
            ASSERT_EQ (run->status, 0) << joined (*run);
            EXPECT_EQ (lineOf (*run, "greeting "), "greeting title_top \"Hello, " + name + "!\"") << joined (*run);
            EXPECT_NE (lineOf (*run, "player " + name + " "), "") << joined (*run);
        }
    }
}
