/*
 * Runs the level checking tool as a child process and judges it by its output, its exit code and
 * the files it leaves. The fixture gives a test its own folder and writes small level, settings
 * and player files there; run then builds a shell command line and collects both output streams.
 * Larger tests are tables of arguments with the text to be found or to be absent. Shell quoting
 * and wait statuses tie the code to POSIX systems.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "game/cards/player_solitaire.h"

namespace
{
// exit stays -1 unless the command ended normally, which sets it apart from real exit codes, as
// those lie in 0..255.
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

// A plain substring search, so the expected texts carry a line break where a field must end:
// "chain=1\n" does not match "chain=10001\n", while "chain=1" would.
bool has (const std::string& text, const std::string& piece)
{
    return text.find (piece) != std::string::npos;
}

class LevelcheckTest : public ::testing::Test
{
protected:
    std::filesystem::path dir;

    void SetUp () override
    {
        // The process id and the test name keep tests that run in parallel processes out of each
        // other's folder.
        dir = std::filesystem::temp_directory_path ()
              / ("levelcheck_" + std::to_string (::getpid ()) + "_"
                 + ::testing::UnitTest::GetInstance ()->current_test_info ()->name ());
        std::filesystem::create_directories (dir);
    }
    void TearDown () override { std::filesystem::remove_all (dir); }

    // The unnamed stream closes at the end of its statement, so the file is complete before its
    // path goes to the tool. A second call with the same name replaces the file.
    std::string write (const std::string& name, const std::string& text)
    {
        const std::string path = (dir / name).string ();
        std::ofstream (path) << text;
        return path;
    }

    // The gameplay saves under $XDG_DATA_HOME and copies its files under
    // $TMPDIR: both lie in the test's folder.
    std::filesystem::path saves () const { return dir / "xdg"; }
    std::filesystem::path temporary () const { return dir / "tmp"; }

    ToolRun run (const std::string& arguments)
    {
        const std::string out = (dir / "out.txt").string ();
        const std::string err = (dir / "err.txt").string ();
        // TMPDIR should name an existing folder, so it is made first; the saves folder is left to
        // the tool.
        std::filesystem::create_directories (temporary ());
        // The arguments go in unquoted so that the shell splits them; one that holds blanks brings
        // its own quotes, as 'a:level_open two words' does below.
        const std::string command = "XDG_DATA_HOME='" + saves ().string () + "' TMPDIR='" + temporary ().string ()
                                    + "' " + ZC_LEVELCHECK + " " + arguments + " >" + out + " 2>" + err;
        ToolRun r;
        const int status = std::system (command.c_str ());
        // std::system gives a wait status and not the exit code, which has to be unpacked before
        // it can be compared.
        r.exit = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
        r.out = readAll (out);
        r.err = readAll (err);
        return r;
    }

    // A run that exits 0 and prints every one of lines and none of absent.
    void expectPrinted (const std::string& arguments, const std::vector<std::string>& lines,
                        const std::vector<std::string>& absent = {})
    {
        SCOPED_TRACE (arguments);
        const ToolRun r = run (arguments);
        // A failed ASSERT leaves just this helper, so a table loop goes on with its next case.
        ASSERT_EQ (r.exit, 0) << r.err;
        for (const std::string& line : lines)
            EXPECT_TRUE (has (r.out, line)) << line << "\n" << r.out;
        for (const std::string& line : absent)
            EXPECT_FALSE (has (r.out, line)) << line << "\n" << r.out;
    }

    // Four cards; card 2 lies on card 1.
    std::string fourCards ()
    {
        // Cards 2 and 3 are the special ones and both lie free at the start, so removing them wins
        // the level. The covering is written on both sides, over at card 1 and under at card 2,
        // since the tool warns about an over link that the other card does not answer.
        return write ("four.xml",
                      "<level levelNumber='1' numberOfCardsInStockPile='4' numberOfReservePiles='2'>"
                      "<card id='1' x='100' y='100' assignedValue='-1'><over>2</over></card>"
                      "<card id='2' zLayer='1' x='120' y='100' assignedValue='-1' isSpecial='1'><under>1</under></card>"
                      "<card id='3' x='300' y='100' assignedValue='-1' isSpecial='1'/>"
                      "<card id='4' x='400' y='100' assignedValue='-1'/></level>");
    }
    // Cards 1 (a special 5) and 2 (an 18) lie free; card 4 lies on the
    // special card 3, so one pair does not win the level.
    std::string freePair ()
    {
        // 18 - 13 = 5, so the two free cards are a pair; with one special card among them it
        // scores the 20 of special_one in gameplaySettings.
        return write ("pair.xml", "<level levelNumber='1' numberOfCardsInStockPile='4' numberOfReservePiles='2'>"
                                  "<card id='1' x='100' y='100' assignedValue='5' isSpecial='1'/>"
                                  "<card id='2' x='300' y='100' assignedValue='18'/>"
                                  "<card id='3' x='500' y='100' assignedValue='7' isSpecial='1'><over>4</over></card>"
                                  "<card id='4' zLayer='1' x='520' y='110' assignedValue='9'><under>3</under></card>"
                                  "</level>");
    }
    std::string gameplaySettings ()
    {
        // The three scores differ, so a step's score tells which kind of pair was removed: 10
        // without a special card, 20 with one.
        return write ("gameplay.xml",
                      "<gameplay><cards_board><fly_pair time='0.2'/><fly_all time='0.3'/></cards_board><gameprocess>"
                      "<multipler action_to_multipler='3' time_decrease='2' time_reduction='0.2'/>"
                      "<score no_special='10' special_one='20' special_two='40'/>"
                      "<bonuses><bonus type='player_money' probability='1' value='50' text='bonus_money'/></bonuses>"
                      "</gameprocess></gameplay>");
    }
    std::string settings ()
    {
        return write ("settings.xml", "<gameplay><cards_board><fly_pair time='0.2'/><fly_all time='0.3' "
                                      "delayminmax='0 0.1'/></cards_board></gameplay>");
    }
};
}

// Compares the layout before and after one removal. An assignedValue of -1 gets a dealt value, so
// the expected texts stop at "value=" and pick up again behind it.
TEST_F (LevelcheckTest, PrintsTheLayoutAndTheStateAfterMoves)
{
    const std::string level = fourCards ();
    const std::string options = "--settings " + settings () + " ";
    const ToolRun plain = run (options + level);
    ASSERT_EQ (plain.exit, 0) << plain.err;
    EXPECT_EQ (plain.err, "");
    EXPECT_TRUE (plain.out.rfind ("level number=1 cards=4 special=2 bonus=0 stock=4 passes=2\n", 0) == 0) << plain.out;
    EXPECT_TRUE (has (plain.out, "card id=1 z=0 x=100.00 y=100.00 tx=100.00 ty=100.00 value=")) << plain.out;
    // The text runs across a line break, which pins the end of card 1's line and shows that card 2
    // comes next. Card 1 is face down because card 2 lies on it.
    EXPECT_TRUE (has (plain.out, " face=down special=0 bonus=0 removed=0\ncard id=2 z=1 x=120.00")) << plain.out;
    EXPECT_TRUE (has (plain.out, "\nstock id=10001 value=")) << plain.out;
    EXPECT_TRUE (has (plain.out, "\nstate won=0 result=2 record=- passes=1 ended=0\n")) << plain.out;
    EXPECT_EQ (run (options + level).out, plain.out) << "the same command prints the same";

    const ToolRun moved = run (options + "--moves r2:3 " + level);
    ASSERT_EQ (moved.exit, 0) << moved.err;
    // With card 2 gone, card 1 turns face up, and the removed card has risen from z=1 to z=500.
    EXPECT_TRUE (has (moved.out, " face=up special=0 bonus=0 removed=0\ncard id=2 z=500 ")) << moved.out;
    EXPECT_TRUE (has (moved.out, "card id=3 z=500 ")) << moved.out;
    for (const char* id : {"card id=2 ", "card id=3 "})
    {
        // Cuts out the line of one card, from its id to the line break, so that another card's
        // fields cannot satisfy the checks.
        const std::string line = moved.out.substr (moved.out.find (id), moved.out.find ('\n', moved.out.find (id)) - moved.out.find (id));
        EXPECT_TRUE (has (line, "removed=1")) << line;
        // Either value passes on each axis, so the test leaves open which of the four corner
        // points the card flies to.
        EXPECT_TRUE (has (line, "tx=-400.00") || has (line, "tx=1424.00")) << line;
        EXPECT_TRUE (has (line, "ty=-400.00") || has (line, "ty=1168.00")) << line;
    }
    EXPECT_TRUE (has (moved.out, "state won=1 result=0 record=2 passes=1")) << moved.out;
}

TEST_F (LevelcheckTest, PilesTakesUndosAndChainMoves)
{
    // The row of piles is centred on x=512. The first slot lies 150 + 100 = 250 right of the deck
    // and further slots follow 100 apart. Two slots span 350, so the deck is at 512 - 175 = 337
    // and the slots at 587 and 687; three span 450 and start at 287; the single chain pile lies at
    // 637.
    const std::string settings = write (
        "deck.xml", "<gameplay><cards_board><fly_pair time='0.2'/><fly_all time='0.3'/></cards_board><cards_deck>"
                    "<property pos='512 700' offset_slots='150 0' offset_between_slots='100 0'/>"
                    "<deck><fly_property time='0.2'/></deck><abyss><fly_property time='0.2'/></abyss>"
                    "<slot><fly_property time='0.2'/><params><p key='is_face' value='true'/></params></slot>"
                    "</cards_deck></gameplay>");
    // The -1 in the deck list uses up no stock card: 10001 gets 5 and 10002 gets 17.
    const std::string level = write ("stock.xml", "<level levelNumber='1' numberOfCardsInStockPile='4' "
                                                  "numberOfReservePiles='2' deck='5 -1 17'>"
                                                  "<card id='1' assignedValue='3' isSpecial='1'/>"
                                                  "<card id='2' x='50' assignedValue='-1' isSpecial='1'/></level>");
    const std::string options = "--settings " + settings + " ";
    struct Case
    {
        std::string arguments;
        std::vector<std::string> lines;
    };
    // A pile prints the card to be taken next at the end: the first take moves 10001 to slot1 and
    // 10002 to slot2. Once the stock is empty, a further take gathers the slots into the deck and
    // passes goes from 1 to 2; when no pass is left, it ends the level. In chain, 10001 lies open
    // from the start, so one take brings 10002. The moves r and c ask for no match: 3 goes with
    // 17, and 3 goes on 5.
    const Case cases[] = {
        {"", {"pile name=deck x=337.00 y=700.00 cards=10004,10003,10002,10001\n",
              "pile name=slot1 x=587.00 y=700.00 cards=-\n", "pile name=slot2 x=687.00 y=700.00 cards=-\n",
              "label text=1\n", "\nstock id=10001 value=5 face=down tx=337.00 ty=700.00\n"}},
        {"--moves t ", {"slot1 x=587.00 y=700.00 cards=10001\n", "slot2 x=687.00 y=700.00 cards=10002\n",
                        "stock id=10001 value=5 face=up tx=587.00 ty=700.00\n"}},
        {"--moves t,t,u ", {"pile name=deck x=337.00 y=700.00 cards=10003,10004\n"}},
        {"--slots 3 --moves t,t,u ", {"pile name=deck x=287.00 y=700.00 cards=10004\n", "slot1 x=537.00 y=700.00 cards=10001\n",
                                      "slot3 x=737.00 y=700.00 cards=10003\n"}},
        {"--moves t,t,t ", {"cards=10003,10001,10004,10002\n", "slot1 x=587.00 y=700.00 cards=-\n",
                            "record=0 passes=2 ended=0\n"}},
        {"--moves t,t,t,u ", {"slot1 x=587.00 y=700.00 cards=10001,10003\n", "slot2 x=687.00 y=700.00 cards=10002,10004\n",
                              "record=- passes=1 ended=0\n"}},
        {"--moves t,t,t,t,t,t ", {"record=0,0 passes=2 ended=1\n", "label text=0\n"}},
        {"--moves t,r1:10002 ", {"slot2 x=687.00 y=700.00 cards=-\n", "abyss x=", "cards=10002\n", "removed=1\n"}},
        {"--moves t,r1:10002,u ", {"slot2 x=687.00 y=700.00 cards=10002\n", "stock id=10002 value=17 face=up tx=687.00"}},
        {"--chain --moves t ", {"pile name=slot1 x=637.00 y=700.00 cards=10001,10002\n", "label text=2\n", "chain=10002\n"}},
        {"--chain --moves c1 ", {"cards=10001,1\n", "chain=1\n", "card id=1 z=0 x=0.00 y=0.00 tx=637.00 ty=700.00 "}},
        {"--chain --moves c1,u ", {"slot1 x=637.00 y=700.00 cards=10001\n", "chain=10001\n", "card id=1 z=0 x=0.00 y=0.00 tx=0.00 "}},
        {"--chain --moves t,t,t,t ", {"ended=1 chain=10004\n", "label text=0\n"}},
    };
    for (const Case& c : cases)
        expectPrinted (options + c.arguments + level, c.lines);
    // Exit code 2 stands for faulty arguments: an unknown move, a card id the level lacks and a
    // slot count that is not accepted.
    EXPECT_EQ (run (options + "--moves t,x " + level).exit, 2);
    EXPECT_EQ (run (options + "--moves c99 " + level).exit, 2);
    EXPECT_EQ (run (options + "--slots 65 " + level).exit, 2);

    // No board card and no settings: nothing flies after the start, and the
    // first take must still be undoable.
    const std::string bare = write ("bare.xml", "<level levelNumber='1' numberOfBonusCards='0' "
                                                "numberOfCardsInStockPile='2' numberOfReservePiles='1'></level>");
    // One slot means one card per take, so 10001 leaves the deck alone and the undo puts it back
    // at the end of the list. Without settings both piles lie at 0,0.
    const ToolRun undone = run ("--slots 1 --moves t,u " + bare);
    ASSERT_EQ (undone.exit, 0) << undone.err;
    EXPECT_TRUE (has (undone.out, "pile name=deck x=0.00 y=0.00 cards=10002,10001\n")) << undone.out;
    EXPECT_TRUE (has (undone.out, "pile name=slot1 x=0.00 y=0.00 cards=-\n")) << undone.out;
}

// Twelve cards without assigned values take theirs from the seeded deal. The same seed must repeat
// the output and another must change it; with few cards two seeds could deal alike by chance.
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

// Faults in the data are reported on stderr but do not stop the tool: it exits with 0 and prints
// the layout. The stock count is cut from 99999 to 1024, whereas a bonus count of 5 is printed as
// it stands although the level has two cards.
TEST_F (LevelcheckTest, WarnsAboutBrokenDataAndStillLaysItOut)
{
    const std::string level = write ("broken.xml", "<level numberOfBonusCards='5' deck='3 x' numberOfCardsInStockPile='99999'>"
                                                   "<card id='1' assignedValue='0'><under>9</under></card>"
                                                   "<card id='2'><over>1</over></card></level>");
    const ToolRun r = run (level);
    EXPECT_EQ (r.exit, 0);
    EXPECT_TRUE (has (r.err, "warning: card 1: under id 9 names no card")) << r.err;
    EXPECT_TRUE (has (r.err, "warning: card 2: no assignedValue")) << r.err;
    EXPECT_TRUE (has (r.err, "warning: card 2: over 1 but card 1 does not list it under itself")) << r.err;
    EXPECT_TRUE (has (r.err, "warning: deck: \"x\"")) << r.err;
    EXPECT_TRUE (has (r.err, "warning: numberOfBonusCards 5")) << r.err;
    EXPECT_TRUE (has (r.err, "warning: numberOfCardsInStockPile 99999 is outside 0..1024")) << r.err;
    EXPECT_TRUE (has (r.out, "bonus=5 ")) << r.out;
    EXPECT_TRUE (has (r.out, "stock=1024 ")) << r.out;
}

// The player scores a pair by clicking its cards and takes it back: the
// money, the undo and the save file follow.
TEST_F (LevelcheckTest, GameplayScoresUndoesAndSaves)
{
    const std::string player = write ("player.xml", "<player passed_tutorial='true'><plist version='1.0'><dict>"
                                                    "<key>player_money</key><integer>100</integer>"
                                                    "<key>player_undo_amount</key><integer>1</integer>"
                                                    "</dict></plist></player>");
    const ToolRun r = run ("--gameplay --settings " + gameplaySettings () + " --player " + player + " --moves k1,k2,u "
                           + freePair ());
    ASSERT_EQ (r.exit, 0) << r.err;
    EXPECT_TRUE (has (r.out, "step n=1 frames=0 score=0 actions=0 mult=1 money=100 paused=0 move=k1\n")) << r.out;
    EXPECT_TRUE (has (r.out, "\nstep n=2 frames=13 score=20 actions=1 mult=1 money=120 paused=0 move=k2\n")) << r.out;
    EXPECT_TRUE (has (r.out, "\nstep n=3 frames=18 score=0 actions=0 mult=1 money=100 paused=0 move=u\nlevel number=1 "))
        << r.out;
    EXPECT_TRUE (has (r.out, " value=5 face=up special=1 bonus=0 removed=0\n")) << "card 1 is back";
    // The 20 taken back show up in player_money_counter, and the history prints as "-" because the
    // undone pair leaves no score in it.
    EXPECT_TRUE (has (r.out, "\nplayer player_money=100 player_money_counter=20 player_undo_amount=0 "
                             "player_undo_counter=1\nhistory -\n"))
        << r.out;
    // run makes the folder itself, so it is there to be looked at; the tool has to clear away what
    // it put inside.
    EXPECT_TRUE (std::filesystem::is_empty (temporary ())) << "the temporary resources folder stays";

    // The save file holds the player as the undo left it.
    const std::string folder = (saves () / "levelcheck" / "gameplay").string ();
    // A second tool reads the save folder, so the check covers what reached the disk and not just
    // the values the run printed.
    const std::string dump = (dir / "dump.xml").string ();
    ASSERT_EQ (std::system ((std::string (ZC_PLAYERS_SAVE) + " dump '" + folder + "' >'" + dump + "'").c_str ()), 0);
    pugi::xml_document saved;
    ASSERT_TRUE (saved.load_file (dump.c_str ())) << readAll (dump);
    EXPECT_STREQ (saved.child ("players").attribute ("current").value (), "player");
    gPlayer_Solitaire stored;
    ASSERT_TRUE (stored.loadFromXml (saved.child ("players").child ("player")));
    EXPECT_EQ (stored.getProperty ("player_money"), 100);
    EXPECT_EQ (stored.getProperty ("player_undo_amount"), 0);
    EXPECT_EQ (stored.getProperty ("player_undo_counter"), 1);
}

TEST_F (LevelcheckTest, GameplayMoves)
{
    const std::string options = "--gameplay --settings " + gameplaySettings () + " ";
    const std::string level = freePair ();
    struct Case
    {
        std::string arguments;
        std::vector<std::string> lines;
        std::vector<std::string> absent;
    };
    // Step lines give the state after a move. While paused, f3 lets three frames pass and the
    // score stays. Without a player money prints as "-" and the undo is turned down: it takes 0
    // frames and the score remains 20. Without moves no step line appears. The arguments end in a
    // blank because the level's path is appended to them.
    const Case cases[] = {
        // The deck's choice, a pause that holds the cards and frames.
        {"--moves r1:2,a:level_pause,f3,a:level_resume ",
         {"step n=1 frames=13 score=20 actions=1 mult=1 money=20 paused=0 move=r1:2\n",
          "step n=2 frames=1 score=20 actions=1 mult=1 money=20 paused=1 move=a:level_pause\n",
          "step n=3 frames=3 score=20 actions=1 mult=1 money=20 paused=1 move=f3\n",
          "step n=4 frames=0 score=20 actions=1 mult=1 money=20 paused=0 move=a:level_resume\n", "\nhistory 20:-\n"},
         {}},
        // An action with blanks that does nothing.
        {"--moves 'a:level_open two words' ", {"step n=1 frames=0 score=0 actions=0 mult=1 money=0 paused=0 move=a:level_open two words\n"}, {}},
        // Without a player the level still scores; nothing pays an undo.
        {"--no-player --moves k1,k2,u ",
         {"step n=2 frames=13 score=20 actions=1 mult=1 money=- paused=0 move=k2\n",
          "step n=3 frames=0 score=20 actions=1 mult=1 money=- paused=0 move=u\n", "ended=0\nhistory 20:-\n"},
         {"\nplayer "}},
        // The stock runs out with no pass left.
        {"--moves t,t,t,t,t,t ", {"step n=6 ", "state won=0 result=2 record=0,0 passes=2 ended=1\n"}, {}},
        // The chain pile is there without a player too.
        {"--chain --no-player --moves t ", {"step n=1 frames=1 score=0 actions=1 ", "ended=0 chain=10002\n"}, {}},
        {"--slots 3 ", {"pile name=slot3 "}, {"step "}},
    };
    for (const Case& c : cases)
        expectPrinted (options + c.arguments + level, c.lines, c.absent);
}

// An undo covers again a card that the undone removal had freed and the
// player had clicked since. However the pointer lay, that card is out of
// reach from then on: every later click goes to the card under the pointer.
TEST_F (LevelcheckTest, AnUndoLeavesTheCardItCoversOutOfReach)
{
    const std::string player = write ("player.xml", "<player passed_tutorial='true'><plist version='1.0'><dict>"
                                                    "<key>player_undo_amount</key><integer>1</integer>"
                                                    "</dict></plist></player>");
    const std::string options = "--gameplay --settings " + gameplaySettings () + " --player " + player + " ";
    // Pairs: card 1 lies on card 2 and pairs with card 3; 4 and 5 pair;
    // card 6 lies free and pairs with nothing.
    const std::string pairs = write ("pairs.xml", "<level levelNumber='1' numberOfCardsInStockPile='4' numberOfReservePiles='2'>"
                                                  "<card id='2' x='100' y='300' assignedValue='5'><over>1</over></card>"
                                                  "<card id='1' zLayer='1' x='100' y='300' assignedValue='0'><under>2</under></card>"
                                                  "<card id='3' x='300' y='100' assignedValue='13'/>"
                                                  "<card id='4' x='500' y='100' assignedValue='7'/>"
                                                  "<card id='5' x='700' y='100' assignedValue='20'/>"
                                                  "<card id='6' x='900' y='100' assignedValue='9'/></level>");
    // Chain, from the stock's 5: card 1 (a 4) lies on card 2 (a 6, no
    // follower of the 4 but one of the 5); card 3 is a 6 too.
    const std::string chain = write ("chain.xml", "<level levelNumber='1' numberOfCardsInStockPile='2' "
                                                  "numberOfReservePiles='2' deck='5 9'>"
                                                  "<card id='2' x='100' y='300' assignedValue='6'><over>1</over></card>"
                                                  "<card id='1' zLayer='1' x='100' y='300' assignedValue='4'><under>2</under></card>"
                                                  "<card id='3' x='300' y='100' assignedValue='6'/></level>");
    struct Case
    {
        std::string arguments;
        std::vector<std::string> lines;
        std::vector<std::string> absent;
    };
    // Step 7 is the last of seven moves. One action and 10 points are those of cards 4 and 5
    // alone, so the undone pair has left nothing behind.
    const std::string removed45 = "step n=7 frames=13 score=10 actions=1 mult=1 money=10 paused=0 move=k5\n";
    const std::string card2Stays = "card id=2 z=0 x=100.00 y=300.00 tx=100.00 ty=300.00 value=";
    // The first case removes cards 4 and 5 without an undo, for comparison. In the others f30
    // gives the undo's flights time to end before the next click, so that click meets a board at
    // rest.
    const Case cases[] = {
        {"--moves k4,k5 " + pairs, {"step n=2 frames=13 score=10 actions=1 mult=1 money=10 paused=0 move=k5\n"}, {}},
        // The freed card clicked, then covered by the undo.
        {"--moves k1,k3,k2,u,f30,k4,k5 " + pairs, {removed45, card2Stays + "5 face=down special=0 bonus=0 removed=0\n"}, {}},
        // A card that stays free clicked before the undo.
        {"--moves k1,k3,k6,u,f30,k4,k5 " + pairs, {removed45}, {}},
        // The chain's undo covers card 2 again; the click on card 3 is card 3's.
        {"--chain --moves k1,k2,u,f30,k3 " + chain,
         {"step n=5 frames=1 score=10 ", "cards=10001,3\n", "chain=3\n", card2Stays + "6 face=down special=0 bonus=0 removed=0\n"},
         {}},
    };
    for (const Case& c : cases)
        expectPrinted (options + c.arguments, c.lines, c.absent);
}

// Code 1 means that a file cannot be read or holds something else than needed, code 2 that the
// command line is wrong. A missing settings file thus gives 1, while --gameplay without any
// settings gives 2.
TEST_F (LevelcheckTest, ExitCodes)
{
    const std::string level = fourCards ();
    struct Case
    {
        std::string arguments;
        int exit;
    };
    // The files are written while the table is built, so they exist before the first run. In
    // "--seed " + level the path takes the place of the seed, hence code 2. Card ids that the
    // level lacks, as in r2:99 and k99, count as wrong arguments too, although the level file
    // itself is fine.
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
        {"--moves k1 " + level, 2},
        {"--no-player " + level, 2},
        {"--gameplay " + level, 2},
        {"--gameplay --settings " + settings () + " --no-player --player " + level + " " + level, 2},
        {"--gameplay --settings " + settings () + " --moves k99 " + level, 2},
        {"--gameplay --settings " + settings () + " --moves f-1 " + level, 2},
        {"--gameplay --settings " + settings () + " --moves a: " + level, 2},
        {"--gameplay --settings " + (dir / "missing.xml").string () + " " + level, 1},
        {"--gameplay --settings " + settings () + " --player " + (dir / "missing.xml").string () + " " + level, 1},
        {"--gameplay --settings " + settings () + " --player " + settings () + " " + level, 1},
        {"--gameplay --settings " + settings () + " " + write ("other.xml", "<board/>"), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ (run (c.arguments).exit, c.exit) << c.arguments;
}
