// players_save end to end: a generated document built into a save file, dumped
// and built again, compared field by field with the players it came from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sys/wait.h>

#include "game/cards/player_list.h"
#include "tests/cards/player_fixture.h"

using namespace players;

namespace
{
// A status of -1 means the shell could not be started or did not exit normally. No test expects
// it, so such a run cannot pass for an answer of the tool. A program the shell cannot find shows
// as its usual 127.
struct ToolRun
{
    int status = -1;
    std::string out;
};

// The tool with args (already quoted), stdout captured, stderr to err.
ToolRun runTool (const std::string& args, const std::string& err)
{
    ToolRun run;
    const std::string command = std::string ("'") + ZC_PLAYERS_SAVE + "' " + args + " 2>'" + err + "'";
    FILE* pipe = ::popen (command.c_str (), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    size_t n;
    // Reads to the end before pclose: closing the pipe early could end a tool that is still
    // writing with SIGPIPE and change its status.
    while ((n = std::fread (buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append (buffer, n);
    int status = ::pclose (pipe);
    run.status = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    return run;
}

// Single quotes keep spaces and special characters in a path from the shell. The path itself must
// not contain a single quote.
std::string quote (const std::string& path)
{
    return "'" + path + "'";
}

// Checks a dumped document against the players in order, with "" as current meaning that no player
// is marked. The ASSERTs leave this helper only, and the calling test goes on.
void expectDocument (const std::string& text, const std::vector<Player>& expected, const char* current)
{
    pugi::xml_document doc;
    ASSERT_TRUE (doc.load_string (text.c_str ())) << text;
    pugi::xml_node root = doc.document_element ();
    EXPECT_STREQ (root.name (), "players");
    EXPECT_STREQ (root.attribute ("current").as_string (), current);
    // as_string () gives "" for an absent attribute too, so the line above cannot tell absent from
    // empty. This one demands that the attribute exists exactly when a name is expected.
    EXPECT_EQ (bool (root.attribute ("current")), current[0] != 0);
    size_t i = 0;
    for (pugi::xml_node node = root.child ("player"); node; node = node.next_sibling ("player"), ++i)
    {
        // Stops at a surplus player before expected is read past its end; the count after the loop
        // catches missing ones.
        ASSERT_LT (i, expected.size ());
        gPlayer_Solitaire player;
        player.properties.dict.clear ();
        ASSERT_TRUE (player.loadFromXml (node));
        expectPlayer (&player, expected[i]);
    }
    EXPECT_EQ (i, expected.size ());
}
}

TEST (PlayersSaveTool, BuildDumpBuildAgain)
{
    TempFolder dir;
    // Differs from Anna in name and money only, which brings a non-ASCII name and a negative
    // counter through the whole chain.
    Player zoe = anna ();
    zoe.name = "Zo\xC3\xAB";
    zoe.counters["player_money"] = -3;
    // Document order with the second Anna dropped: four players go in and three come out.
    const std::vector<Player> expected {bo (), anna (), zoe};

    // The generated document: three players, one duplicate, Anna current.
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child ("players");
    root.append_attribute ("current") = "Anna";
    for (const Player& p : {bo (), anna (), anna (), zoe})
    {
        std::unique_ptr<gPlayer_Solitaire> player (make (p));
        player->saveToXml (root.append_child ("player"));
    }
    ASSERT_TRUE (doc.save_file (dir.file ("profiles.xml").c_str ()));

    ToolRun built = runTool ("build " + quote (dir.file ("profiles.xml")) + " " + quote (dir.file ("out")), dir.file ("err"));
    EXPECT_EQ (built.status, 0);
    EXPECT_NE (readBytes (dir.file ("err")).find ("warning"), std::string::npos); // the duplicate
    ZCPlayerList list;
    ASSERT_TRUE (list.load (dir.file ("out"), ""));
    ASSERT_EQ (list.getCount (), 3);
    EXPECT_EQ (list.current, list.findPlayer (L"Anna"));
    for (size_t i = 0; i < expected.size (); ++i)
        expectPlayer (list.players[i], expected[i]);

    ToolRun dumped = runTool ("dump " + quote (dir.file ("out")), dir.file ("err"));
    ASSERT_EQ (dumped.status, 0);
    expectDocument (dumped.out, expected, "Anna");

    writeBytes (dir.file ("dumped.xml"), dumped.out);
    ASSERT_EQ (runTool ("build " + quote (dir.file ("dumped.xml")) + " " + quote (dir.file ("again")), dir.file ("err")).status, 0);
    // Byte equality shows that the dump loses nothing the save holds and that building gives the
    // same file for the same players.
    EXPECT_EQ (readBytes (dir.file ("again/players.save")), readBytes (dir.file ("out/players.save")));

    // Scores: one line per record, easy before hard.
    ToolRun plain = runTool ("scores " + quote (dir.file ("out")), dir.file ("err"));
    EXPECT_EQ (plain.status, 0);
    // The columns are name, difficulty (0 easy, 1 hard), pack and score, separated by tabs.
    // Players follow list order, and Zoë's scores equal Anna's because she was copied from her.
    EXPECT_EQ (plain.out, "Bo\t0\tPack01\t0\nBo\t0\tPack02\t15\nBo\t1\tPack02\t1\n"
                          "Anna\t0\tPack01\t9\nAnna\t1\tPack01\t10\n"
                          "Zo\xC3\xAB\t0\tPack01\t9\nZo\xC3\xAB\t1\tPack01\t10\n");
    ToolRun bowling = runTool ("scores " + quote (dir.file ("out")) + " --bowling", dir.file ("err"));
    EXPECT_EQ (bowling.status, 0);
    // Only Bo's easy Pack02 differs from the plain run, with 20 in place of 15. The flag changes
    // the score and leaves rows and order as they were.
    EXPECT_EQ (bowling.out, "Bo\t0\tPack01\t0\nBo\t0\tPack02\t20\nBo\t1\tPack02\t1\n"
                            "Anna\t0\tPack01\t9\nAnna\t1\tPack01\t10\n"
                            "Zo\xC3\xAB\t0\tPack01\t9\nZo\xC3\xAB\t1\tPack01\t10\n");
}

TEST (PlayersSaveTool, FailuresAndUsage)
{
    TempFolder dir;
    struct Case
    {
        const char* what;
        std::string args;
        int status;
    };
    std::filesystem::create_directories (dir.file ("cut"));
    writeBytes (dir.file ("cut/players.save"), golden ().bytes.substr (0, 30));
    std::filesystem::create_directories (dir.file ("garbage"));
    writeBytes (dir.file ("garbage/players.save"), std::string ("\x01\xFF\xFF\xFF\xFF", 5) + std::string (64, '\xEE'));
    // Three ways to fail in turn: elements left open, so parsing fails; a good document with
    // another root; and the right root whose current names no player in it.
    writeBytes (dir.file ("bad.xml"), "<players><player name='x'>");
    writeBytes (dir.file ("wrong.xml"), "<profiles/>");
    writeBytes (dir.file ("nocurrent.xml"), "<players current='Nobody'><player name='A'/></players>");
    // Status 1 stands for input that cannot be used, 2 for a wrong command line. The usage rows
    // that name a folder use one that exists, so the refusal cannot be blamed on the path.
    const Case cases[] = {
        {"dump of a missing file", "dump " + quote (dir.file ("none")), 1},
        {"dump of a cut file", "dump " + quote (dir.file ("cut")), 1},
        {"dump of garbage", "dump " + quote (dir.file ("garbage")), 1},
        {"scores of a cut file", "scores " + quote (dir.file ("cut")) + " --bowling", 1},
        {"build of broken XML", "build " + quote (dir.file ("bad.xml")) + " " + quote (dir.file ("o1")), 1},
        {"build of another root", "build " + quote (dir.file ("wrong.xml")) + " " + quote (dir.file ("o2")), 1},
        {"build with an unknown current", "build " + quote (dir.file ("nocurrent.xml")) + " " + quote (dir.file ("o3")), 1},
        {"no command", "", 2},
        {"unknown command", "list " + quote (dir.path), 2},
        {"dump without folder", "dump", 2},
        {"scores with another flag", "scores " + quote (dir.path) + " --fast", 2},
    };
    for (const Case& c : cases)
    {
        ToolRun run = runTool (c.args, dir.file ("err"));
        EXPECT_EQ (run.status, c.status) << c.what;
        // Nothing may reach stdout on failure, so a caller who redirects it never takes half a
        // document for a whole one.
        EXPECT_TRUE (run.out.empty ()) << c.what;
        const std::string err = readBytes (dir.file ("err"));
        EXPECT_FALSE (err.empty ()) << c.what;
        // Bad input is reported in exactly one line. For usage errors it is enough that stderr is
        // not empty.
        if (c.status == 1)
        {
            EXPECT_EQ (std::count (err.begin (), err.end (), '\n'), 1) << c.what << ": " << err;
        }
    }
    // Dump and scores both met this file and failed; neither may have rewritten it.
    EXPECT_EQ (readBytes (dir.file ("cut/players.save")), golden ().bytes.substr (0, 30));
}
