#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
struct ToolRun
{
    int exit = -1;
    std::string out;
    std::string err;
};

std::string readAll (const std::string& path)
{
    std::ifstream in (path);
    return std::string ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char> ());
}

class LevelcheckTest : public ::testing::Test
{
protected:
    std::filesystem::path dir;

    void SetUp () override
    {
        dir = std::filesystem::temp_directory_path ()
              / ("levelcheck_" + std::to_string (::getpid ()) + "_"
                 + ::testing::UnitTest::GetInstance ()->current_test_info ()->name ());
        std::filesystem::create_directories (dir);
    }
    void TearDown () override { std::filesystem::remove_all (dir); }

    std::string write (const std::string& name, const std::string& text)
    {
        const std::string path = (dir / name).string ();
        std::ofstream (path) << text;
        return path;
    }

    ToolRun run (const std::string& arguments)
    {
        const std::string out = (dir / "out.txt").string ();
        const std::string err = (dir / "err.txt").string ();
        const std::string command = std::string (ZC_LEVELCHECK) + " " + arguments + " >" + out + " 2>" + err;
        ToolRun r;
        const int status = std::system (command.c_str ());
        r.exit = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
        r.out = readAll (out);
        r.err = readAll (err);
        return r;
    }

    // Four cards; card 2 lies on card 1.
    std::string fourCards ()
    {
        return write ("four.xml",
                      "<level levelNumber='1' numberOfCardsInStockPile='4' numberOfReservePiles='2'>"
                      "<card id='1' x='100' y='100' assignedValue='-1'><over>2</over></card>"
                      "<card id='2' zLayer='1' x='120' y='100' assignedValue='-1' isSpecial='1'><under>1</under></card>"
                      "<card id='3' x='300' y='100' assignedValue='-1' isSpecial='1'/>"
                      "<card id='4' x='400' y='100' assignedValue='-1'/></level>");
    }
    std::string settings ()
    {
        return write ("settings.xml", "<gameplay><cards_board><fly_pair time='0.2'/><fly_all time='0.3' "
                                      "delayminmax='0 0.1'/></cards_board></gameplay>");
    }
};

bool has (const std::string& text, const std::string& piece)
{
    return text.find (piece) != std::string::npos;
}
}

TEST_F (LevelcheckTest, PrintsTheLayoutAndTheStateAfterMoves)
{
    const std::string level = fourCards ();
    const std::string options = "--settings " + settings () + " ";
    const ToolRun plain = run (options + level);
    ASSERT_EQ (plain.exit, 0) << plain.err;
    EXPECT_EQ (plain.err, "");
    EXPECT_TRUE (plain.out.rfind ("level number=1 cards=4 special=2 bonus=0 stock=4 passes=2\n", 0) == 0) << plain.out;
    EXPECT_TRUE (has (plain.out, "card id=1 z=0 x=100.00 y=100.00 tx=100.00 ty=100.00 value=")) << plain.out;
    EXPECT_TRUE (has (plain.out, " face=down special=0 bonus=0 removed=0\ncard id=2 z=1 x=120.00")) << plain.out;
    EXPECT_TRUE (has (plain.out, "\nstock id=10001 value=")) << plain.out;
    EXPECT_TRUE (has (plain.out, "\nstate won=0 result=2 record=- passes=1\n")) << plain.out;
    EXPECT_EQ (run (options + level).out, plain.out) << "the same command prints the same";

    const ToolRun moved = run (options + "--moves r2:3 " + level);
    ASSERT_EQ (moved.exit, 0) << moved.err;
    EXPECT_TRUE (has (moved.out, " face=up special=0 bonus=0 removed=0\ncard id=2 z=500 ")) << moved.out;
    EXPECT_TRUE (has (moved.out, "card id=3 z=500 ")) << moved.out;
    for (const char* id : {"card id=2 ", "card id=3 "})
    {
        const std::string line = moved.out.substr (moved.out.find (id), moved.out.find ('\n', moved.out.find (id)) - moved.out.find (id));
        EXPECT_TRUE (has (line, "removed=1")) << line;
        EXPECT_TRUE (has (line, "tx=-400.00") || has (line, "tx=1424.00")) << line;
        EXPECT_TRUE (has (line, "ty=-400.00") || has (line, "ty=1168.00")) << line;
    }
    EXPECT_TRUE (has (moved.out, "state won=1 result=0 record=2 passes=1")) << moved.out;
}

TEST_F (LevelcheckTest, SeedsChangeTheDeal)
{
    std::string cards;
    for (int i = 1; i <= 12; ++i)
        cards += "<card id='" + std::to_string (i) + "' assignedValue='-1'/>";
    const std::string level = write ("twelve.xml", "<level>" + cards + "</level>");
    const ToolRun one = run ("--seed 1 " + level);
    const ToolRun two = run ("--seed 2 " + level);
    ASSERT_EQ (one.exit, 0);
    ASSERT_EQ (two.exit, 0);
    EXPECT_NE (one.out, two.out);
    EXPECT_EQ (run ("--seed 1 " + level).out, one.out);
}

TEST_F (LevelcheckTest, WarnsAboutBrokenDataAndStillLaysItOut)
{
    const std::string level = write ("broken.xml", "<level numberOfBonusCards='5' deck='3 x'>"
                                                   "<card id='1' assignedValue='0'><under>9</under></card>"
                                                   "<card id='2'><over>1</over></card></level>");
    const ToolRun r = run (level);
    EXPECT_EQ (r.exit, 0);
    EXPECT_TRUE (has (r.err, "warning: card 1: under id 9 names no card")) << r.err;
    EXPECT_TRUE (has (r.err, "warning: card 2: no assignedValue")) << r.err;
    EXPECT_TRUE (has (r.err, "warning: card 2: over 1 but card 1 does not list it under itself")) << r.err;
    EXPECT_TRUE (has (r.err, "warning: deck: \"x\"")) << r.err;
    EXPECT_TRUE (has (r.err, "warning: numberOfBonusCards 5")) << r.err;
    EXPECT_TRUE (has (r.out, "bonus=5 ")) << r.out;
}

TEST_F (LevelcheckTest, ExitCodes)
{
    const std::string level = fourCards ();
    struct Case
    {
        std::string arguments;
        int exit;
    };
    const Case cases[] = {
        {write ("other.xml", "<board/>"), 1},
        {write ("broken.xml", "<level><card"), 1},
        {(dir / "missing.xml").string (), 1},
        {"--settings " + (dir / "missing.xml").string () + " " + level, 1},
        {"--bogus " + level, 2},
        {"--moves x2:3 " + level, 2},
        {"--moves r2:3,r4 " + level, 2},
        {"--moves r2:99 " + level, 2},
        {"--seed " + level, 2},
        {"", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ (run (c.arguments).exit, c.exit) << c.arguments;
}
