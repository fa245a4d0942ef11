// The menus from outside: the game driver in the build's run folder walks a
// saved player who has passed the tutorial from the title through the game
// mode, the packs and the levels into the first level, and pictures it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/common/command_run.h"
#include "tests/tools/gl/png_picture.h"

namespace
{
namespace fs = std::filesystem;

class MenuWalk : public ::testing::Test
{
protected:
    fs::path root, home, saves;

    void SetUp () override
    {
        std::string pattern = (fs::temp_directory_path () / "zc_menu_walk_XXXXXX").string ();
        ASSERT_NE (mkdtemp (pattern.data ()), nullptr);
        root = pattern;
        home = root / "home";
        saves = home / "Tamsel" / "CardSolitaire";
        fs::create_directories (saves);
    }
    void TearDown () override { fs::remove_all (root); }

    ZS_COMMAND_RUN shell (const std::string& command)
    {
        return runCommand ("cd '" ZC_RUN_DIR "' && XDG_DATA_HOME='" + home.string () + "' " + command);
    }
    ZS_COMMAND_RUN drive (const std::string& script)
    {
        const fs::path file = root / "script.txt";
        std::ofstream (file) << script;
        return shell ("'" ZC_GAME_DRIVER "' --skip-splashes - < '" + file.string () + "'");
    }

    // The first start makes the default player; its save, as XML, with the
    // tutorial passed, is written back with players_save.
    void savePlayerPastTheTutorial ()
    {
        ASSERT_EQ (drive ("ready\nquit\n").status, 0);
        const ZS_COMMAND_RUN dump = shell ("'" ZC_PLAYERS_SAVE "' dump '" + saves.string () + "'");
        ASSERT_EQ (dump.status, 0);
        std::string xml;
        for (const std::string& line : dump.lines)
            xml += line + "\n";
        const std::string from = "passed_tutorial=\"false\"";
        const size_t at = xml.find (from);
        ASSERT_NE (at, std::string::npos) << xml;
        xml.replace (at, from.size (), "passed_tutorial=\"true\"");
        std::ofstream (root / "player.xml") << xml;
        ASSERT_EQ (shell ("'" ZC_PLAYERS_SAVE "' build '" + (root / "player.xml").string () + "' '" + saves.string () +
                          "'")
                       .status,
                   0);
    }

    static bool has (const ZS_COMMAND_RUN& run, const std::string& line)
    {
        for (const std::string& l : run.lines)
            if (l == line)
                return true;
        return false;
    }
    static std::string lineOf (const ZS_COMMAND_RUN& run, const std::string& head)
    {
        for (const std::string& l : run.lines)
            if (l.rfind (head, 0) == 0)
                return l;
        return std::string ();
    }
    // The VISIBLE field of the tree's node line that begins with head
    // ("node NAME ITEM ID "), "?" without one.
    static std::string drawn (const ZS_COMMAND_RUN& run, const std::string& head)
    {
        std::istringstream fields (lineOf (run, head));
        std::string field = "?";
        for (int i = 0; i < 8 && fields >> field; ++i)
            ;
        return field;
    }
};
}

TEST_F (MenuWalk, FromTheTitleThroughModePacksAndLevelsIntoTheFirstLevel)
{
    savePlayerPastTheTutorial ();
    const fs::path picture = root / "level.png";
    const ZS_COMMAND_RUN run =
        drive ("ready\nuntil-open title\npress title 1\nuntil-open mode_select\npress mode_select 2\n"
               "until-open packs\ntree packs\npress packs 0 0.0\nuntil-open levels\ntree levels\npress levels 0 0.0\n"
               "frames 90\nlevel\nsnapshot " +
               picture.string () + "\n");
    ASSERT_EQ (run.status, 0);
    for (const char* window : {"title", "mode_select", "packs", "levels"})
        EXPECT_TRUE (has (run, std::string ("opened ") + window)) << window;
    // The first pack is open, the second not yet; level 1 alone is open.
    EXPECT_EQ (lineOf (run, "item packs 0.0 "), "item packs 0.0 pack 1 200 400");
    EXPECT_EQ (lineOf (run, "item packs 0.1 ").substr (0, 24), "item packs 0.1 pack 0 51");
    EXPECT_EQ (lineOf (run, "item levels 0.0 ").substr (0, 24), "item levels 0.0 level 1 ");
    EXPECT_EQ (lineOf (run, "item levels 0.1 ").substr (0, 24), "item levels 0.1 level 0 ");
    EXPECT_EQ (lineOf (run, "item levels 1.0 ").substr (0, 24), "item levels 1.0 score 1 ");
    // A cell not open yet shows its lock (a level cell its locked picture
    // for its open one); an open cell shows neither.
    EXPECT_EQ (drawn (run, "node packs 0.0 4 IMAGE "), "0");
    EXPECT_EQ (drawn (run, "node packs 0.1 4 IMAGE "), "1");
    for (const auto& [cell, open] : {std::pair {"0.0", true}, {"0.1", false}})
    {
        const std::string head = std::string ("node levels ") + cell + " ";
        EXPECT_EQ (drawn (run, head + "1 IMAGE "), open ? "1" : "0") << cell << ": the open picture";
        EXPECT_EQ (drawn (run, head + "4 IMAGE "), open ? "0" : "1") << cell << ": the locked picture";
        EXPECT_EQ (drawn (run, head + "5 IMAGE "), open ? "0" : "1") << cell << ": the lock";
    }
    // Loaded, level index 0 of pack_01.
    const std::string level = lineOf (run, "level ");
    EXPECT_EQ (level.substr (0, 8), "level 1 ") << level;
    EXPECT_NE (level.find (" pack_01 "), std::string::npos) << level;
    const pngtest::Picture shot = pngtest::load (picture);
    ASSERT_EQ (shot.width, 1024);
    // The pack's green felt between the cards.
    const uint32_t felt = shot.at (512, 320);
    EXPECT_GT ((felt >> 8) & 0xFF, (felt >> 16) & 0xFF) << std::hex << felt;
}

TEST_F (MenuWalk, AJokerBoughtInTheShopFromTheTitleIsSaved)
{
    savePlayerPastTheTutorial ();
    const ZS_COMMAND_RUN run = drive ("ready\nuntil-open title\npress title 7\nuntil-open shop\npress shop 1 0.0\n"
                                      "frames 30\nplayer\ntrophies\nquit\n");
    ASSERT_EQ (run.status, 0);
    EXPECT_TRUE (has (run, "opened shop"));
    EXPECT_TRUE (has (run, "action buy player_joker_amount"));
    // The first tier's price of 30 out of the 100 a new player has.
    const std::string player = lineOf (run, "player ");
    EXPECT_NE (player.find (" player_joker_amount=4 "), std::string::npos) << player;
    EXPECT_NE (player.find (" player_money=70 "), std::string::npos) << player;
    EXPECT_TRUE (has (run, "trophy trophy_joker_01 0")) << "bought, not played";
    const ZS_COMMAND_RUN dump = shell ("'" ZC_PLAYERS_SAVE "' dump '" + saves.string () + "'");
    std::string xml;
    for (const std::string& line : dump.lines)
        xml += line;
    EXPECT_NE (xml.find ("<key>player_money</key>\t\t\t\t<integer>70</integer>"), std::string::npos) << xml;
}

TEST_F (MenuWalk, OptionsFromThePauseLieOverItAndTakeANewCardBack)
{
    savePlayerPastTheTutorial ();
    const ZS_COMMAND_RUN run =
        drive ("ready\nuntil-open title\npress title 1\nuntil-open mode_select\npress mode_select 2\n"
               "until-open packs\npress packs 0 0.0\nuntil-open levels\npress levels 0 0.0\nidle\n"
               "press HUD_buttons 1\nuntil-open gameplay_pause\npress gameplay_pause 3\nuntil-open options\n"
               "tree options\npress options 0 1.1\npress options 3\nuntil-closed options\nplayer\nquit\n");
    ASSERT_EQ (run.status, 0);
    // The backs' list is the window's second grid, one cell a back, its box taking input.
    EXPECT_EQ (lineOf (run, "item options 1.1 ").substr (0, 24), "item options 1.1 item 1 ");
    const std::string player = lineOf (run, "player ");
    EXPECT_NE (player.find (" player_back_id=1 "), std::string::npos) << player;
}
