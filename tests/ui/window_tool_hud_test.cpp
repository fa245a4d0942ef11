// window_tool hud on a game folder of the test's own: the built data set
// linked file by file, with the test's HUD descriptions and lists beside it
// and an edition list that names them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/common/temp_folder.h"
#include "tests/ui/window_tool_support.h"

using windowtool::inOrder;

namespace
{
namespace fs = std::filesystem;

// One relative path serves twice: below the source tree's "resources" it names the list that is
// read, below the test folder's "Resources" the link that is replaced. From there each test goes
// the same way: HudFolder prepares the data, run hands a script to the tool, and the printed lines
// are compared with inOrder, count or mentions. The tool is a separate process, so files on disk,
// its output and its exit status are all the tests share with it.
const char kEditions[] = "data/share/main/other/editions.plist";

// Every folder made again under to, every file a link to its original.
void linkTree (const fs::path& from, const fs::path& to)
{
    fs::create_directories (to);
    for (const fs::directory_entry& entry : fs::directory_iterator (from))
    {
        const fs::path target = to / entry.path ().filename ();
        // is_directory follows links, so a folder reached through a link is walked as well and
        // made as a real folder. Real folders matter because write can then swap a single file
        // without touching the built data.
        if (entry.is_directory ())
            linkTree (entry.path (), target);
        else
            fs::create_symlink (entry.path (), target);
    }
}

std::string readFile (const fs::path& path)
{
    // A file that does not open gives an empty string, not an error; for the edition list it shows
    // up later, when insertAfterSection finds no key.
    std::ifstream in (path, std::ios::binary);
    return std::string (std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char> ());
}

// Both attribute strings have to stay above kBase, which is built from them: globals of one source
// file are initialised in the order they are defined.
const std::string kFont = R"(FONT="data/share/font font_small.xml" FONT_TEXTURE="data/share/font font_small.png")";
const std::string kButton = R"(TEXTURE="data/share/image/gui btn_small.png")";

// The parts are pasted in unescaped, so gui and settings must be well-formed XML already and name
// must hold no quote. settings brings its own <settings> element and lands beside <GUI>, not
// inside it.
std::string window (const std::string& type, const std::string& name, const std::string& gui,
                    const std::string& settings = "")
{
    return R"(<window _type=")" + type + R"(" _name=")" + name +
           R"(" _typePos="POS_IN_PIX" _position="0 0" _typeOpen="SH_NONE" _typeClose="SH_NONE"><GUI>)" + gui +
           "</GUI>" + settings + "</window>";
}

// The order of files matters to the tests: windows are reported as loaded in this order, while
// "open" names the later one first. {"t_bowl.xml", "t_base.xml"} gives "open HUD_t HUD_bowl".
std::string list (const std::vector<std::string>& files)
{
    std::string xml = "<hud>";
    for (const std::string& file : files)
        xml += "<window file=\"" + file + "\"/>";
    return xml + "</hud>";
}

// A HUD base window over the player's boosters and money, the store and the
// level's name: the joker button on while there are jokers, the buy button
// and its price while there are none.
const std::string kBase = window (
    "KT_HUD_BASE", "HUD_t",
    "<BUTTON5 ID=\"1\" " + kButton + "><POSITION>70 690</POSITION></BUTTON5>" + "<WLABEL ID=\"2\" " + kFont +
        " TEXT=\"-\"><POSITION>40 10</POSITION></WLABEL>" + "<BUTTON5 ID=\"3\" " + kButton +
        "><POSITION>950 690</POSITION></BUTTON5>" + "<WLABEL ID=\"4\" " + kFont +
        " TEXT=\"\"><POSITION>950 650</POSITION></WLABEL>" + "<WLABEL ID=\"5\" " + kFont +
        " TEXT=\"\"><POSITION>500 10</POSITION></WLABEL>" + "<BUTTON5 ID=\"6\" " + kButton +
        "><POSITION>140 690</POSITION></BUTTON5>",
    "<settings><elements>"
    R"(<e id="1"><r key="enable" value="player_joker_amount"/><r key="action" value="level_use_joker"/></e>)"
    R"(<e id="2"><r key="link" value="player_money"/></e>)"
    R"(<e id="3"><r key="hide" value="player_joker_amount"/><r key="action" value="buy player_joker_amount"/></e>)"
    R"(<e id="4"><r key="link" value="store.player_joker_amount.price"/><r key="hide" value="player_joker_amount"/></e>)"
    R"(<e id="5"><r key="link" value="name_level"/></e>)"
    R"(<e id="6"><r key="enable" value="actions"/></e>)"
    R"(<e id="9"><r key="show" value="player_money"/></e>)"
    "</elements></settings>");

// The game folder of one test, removed with it.
class HudFolder
{
public:
    fs::path root;

    // Every "<key>gameplay_windows</key>" and the string after it go.
    static void dropGameplayWindows (std::string& text)
    {
        const std::string key = "<key>gameplay_windows</key>";
        // After an erase the search goes on from the same position, where the text behind the
        // removed pair now begins, so neighbouring pairs are found too.
        for (size_t at = text.find (key); at != std::string::npos; at = text.find (key, at))
        {
            const size_t end = text.find ("</string>", at);
            // Without this stop, npos would go into the length computed below. ASSERT_ macros
            // return from the function they stand in and need it to be void, hence a helper rather
            // than code in the constructor; the constructor itself runs on after a failure.
            ASSERT_NE (end, std::string::npos);
            text.erase (at, end + std::strlen ("</string>") - at);
        }
    }
    // insert goes right after the "<dict>" that opens the edition's section.
    static void insertAfterSection (std::string& text, const char* edition, const std::string& insert)
    {
        const size_t key = text.find (std::string ("<key>") + edition + "</key>");
        ASSERT_NE (key, std::string::npos);
        // Searching from the key, not from the start of the text, skips the <dict> tags that come
        // before this edition.
        const size_t dict = text.find ("<dict>", key);
        ASSERT_NE (dict, std::string::npos);
        text.insert (dict + std::strlen ("<dict>"), insert);
    }

    HudFolder ()
    {
        // The folder's path ends up inside single quotes in a shell command, and the tool is
        // started from another working folder, so it has to be absolute and free of single quotes.
        root = testsupport::makeTemporaryFolder ("window_tool_hud");
        linkTree (fs::path (ZC_RUN_DIR) / "Resources", root / "Resources");
        // Each edition names a list of the test's own: the source's list
        // (the built one is a binary list) with its lists replaced.
        std::string editions = readFile (fs::path (ZC_SOURCE_DIR) / "resources" / kEditions);
        // Dropping comes before inserting; the other way round the new entries would be removed
        // along with the old ones.
        dropGameplayWindows (editions);
        for (const char* edition : {"bowling", "chain", "classic"})
            insertAfterSection (editions, edition,
                                std::string ("<key>gameplay_windows</key><string>t_list_") + edition + ".xml</string>");
        write (kEditions, editions);
        write ("t_base.xml", kBase);
        write ("t_confirm.xml", window ("G_WINDOW_CONFIRM", "HUD_confirm", ""));
        write ("t_bowl.xml", window ("KT_HUD_BASE", "HUD_bowl", ""));
        // The three lists differ so that the loaded windows tell which one was taken: HUD_confirm
        // comes only from classic, HUD_bowl only from bowling, and chain has HUD_t alone.
        write ("t_list_classic.xml", list ({"t_base.xml", "t_confirm.xml"}));
        write ("t_list_chain.xml", list ({"t_base.xml"}));
        write ("t_list_bowling.xml", list ({"t_bowl.xml", "t_base.xml"}));
    }
    // remove_all deletes links without following them, so the built data set stays. The error_code
    // overload keeps a failed removal from throwing out of a destructor.
    ~HudFolder ()
    {
        std::error_code error;
        fs::remove_all (root, error);
    }
    // A copy would share root, and the first of the two destroyed would delete the folder under
    // the other.
    HudFolder (const HudFolder&) = delete;
    HudFolder& operator= (const HudFolder&) = delete;

    // A file of Resources/ in place of its link.
    void write (const std::string& relative, const std::string& text) const
    {
        const fs::path path = root / "Resources" / relative;
        // The link has to go first: opening it for writing would follow it and overwrite the
        // original in the built data set. For a name that does not exist yet remove does nothing,
        // so new files are written the same way, as long as their folder exists.
        fs::remove (path);
        std::ofstream (path, std::ios::binary) << text;
    }

    // options goes to the shell unquoted, so it can carry several words or a redirection such as
    // "2>&1". Each call overwrites the script of the one before.
    windowtool::Run run (const std::string& scriptText, const std::string& options = "") const
    {
        const fs::path script = root / "script.txt";
        // The temporary stream is closed at the end of this statement, so the script is complete
        // on disk before the tool starts.
        std::ofstream (script) << scriptText;
        return windowtool::run ("hud '" + root.string () + "' '" + script.string () + "' " + options);
    }
};

// Looks for text anywhere within a line, for messages that carry a prefix; count below compares
// whole lines.
bool mentions (const std::vector<std::string>& lines, const std::string& text)
{
    for (const std::string& line : lines)
        if (line.find (text) != std::string::npos)
            return true;
    return false;
}

int count (const std::vector<std::string>& lines, const std::string& wanted)
{
    int n = 0;
    for (const std::string& line : lines)
        n += line == wanted;
    return n;
}
}

TEST (WindowToolHud, TheEditionsListLoadsAndTheRulesFollowThePlayer)
{
    const HudFolder folder;
    const windowtool::Run r =
        folder.run ("showall\nopen\nplayer player_joker_amount 0\nrules HUD_t\nplayer player_money 42\n"
                    "player player_joker_amount 2\nrules HUD_t\n");
    ASSERT_EQ (r.status, 0);
    // After the window's name a rule line gives the element's id, whether it is shown, whether it
    // is enabled, and its text. Id 9 has rules in kBase but no element, hence the "-". Label 2
    // still reads its own "-" in the first round because player_money is set only after it. As
    // inOrder moves past each match, the second group has to come from the second "rules" line.
    EXPECT_TRUE (inOrder (r.lines, {"loaded HUD_t", "loaded HUD_confirm", "script open.HUD_t", "script open.HUD_confirm",
                                    "open HUD_confirm HUD_t",
                                    // No jokers: the joker button off, the buy button and its price shown.
                                    "rule HUD_t 1 1 0 \"\"", "rule HUD_t 2 1 1 \"-\"", "rule HUD_t 3 1 1 \"\"",
                                    "rule HUD_t 4 1 1 \"30\"", "rule HUD_t 5 1 1 \"\"", "rule HUD_t 6 1 1 \"\"",
                                    "rule HUD_t 9 -",
                                    // Jokers again, and money.
                                    "rule HUD_t 1 1 1 \"\"", "rule HUD_t 2 1 1 \"42\"", "rule HUD_t 3 0 1 \"\"",
                                    "rule HUD_t 4 0 1 \"30\""}));
}

TEST (WindowToolHud, AnotherEditionOrListIsNamedOnTheCommandLine)
{
    const HudFolder folder;
    // want gives the lines expected in order, absent a whole line that must not occur. The last
    // case names both an edition and a list, and the list wins: HUD_bowl, from bowling's own list,
    // is not loaded.
    const struct
    {
        const char* options;
        std::vector<std::string> want;
        const char* absent;
    } cases[] = {
        {"--edition bowling", {"loaded HUD_bowl", "loaded HUD_t", "open HUD_t HUD_bowl"}, "loaded HUD_confirm"},
        {"--edition chain", {"loaded HUD_t", "open HUD_t"}, "loaded HUD_bowl"},
        {"--list t_list_chain.xml", {"loaded HUD_t", "open HUD_t"}, "loaded HUD_confirm"},
        {"--edition bowling --list t_list_classic.xml", {"loaded HUD_t", "loaded HUD_confirm"}, "loaded HUD_bowl"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.options);
        const windowtool::Run r = folder.run ("showall\nopen\n", c.options);
        ASSERT_EQ (r.status, 0);
        EXPECT_TRUE (inOrder (r.lines, c.want));
        EXPECT_EQ (count (r.lines, c.absent), 0);
    }
}

// Without a gameplay the level's properties still reach links, but a level
// piece of "enable" reads 0; the card and stock lines are taken.
TEST (WindowToolHud, TheLevelsPropertiesAndTheGameEventsReachTheWindows)
{
    const HudFolder folder;
    // The event lines after "levelstarted" have no expected output of their own; the exit status
    // shows they were accepted, and the closing "fx" line that the script ran to its end.
    const windowtool::Run r =
        folder.run ("showall\nlevel name_level text Уровень 1 из 3\nlevel actions int 4\nrules HUD_t\n"
                    "level name_level float 2.5\nrules HUD_t\nlevel name_level int -7\nrules HUD_t\n"
                    "levelstarted\nframes 1\npair 1 0\npairback 0 1\nchain 1\nchainback 0\ntake\ntakeback\n"
                    "stockempty\nlevelwon\nframes 2\nfx streak_win\n");
    ASSERT_EQ (r.status, 0);
    // Element 6 is expected disabled although "actions" was set to 4, while the first test, which
    // sets no level property, expects it enabled. Element 5 shows the text with its spaces, then
    // 2.5 without padding zeros, then -7.
    EXPECT_TRUE (inOrder (r.lines, {"rule HUD_t 5 1 1 \"Уровень 1 из 3\"", "rule HUD_t 6 1 0 \"\"",
                                    "rule HUD_t 5 1 1 \"2.5\"", "rule HUD_t 5 1 1 \"-7\"", "fx streak_win 0"}));
}

TEST (WindowToolHud, BadLinesAndArgumentsAreRefused)
{
    const HudFolder folder;
    // The list itself is found and read; the window file it names is what does not exist.
    folder.write ("t_broken_list.xml", list ({"t_no_such_window.xml"}));
    const struct
    {
        const char* script;
        std::string options;
        int status;
        const char* message; // on stderr
    } cases[] = {
        {"rules HUD_nosuch\n", "", 1, "script line 1: rules: no window \"HUD_nosuch\""},
        {"open\nrules HUD_confirm\n", "", 1, "script line 2: rules: \"HUD_confirm\" is no HUD window"},
        {"hudstate HUD_t\n", "", 1, "script line 1: hudstate: \"HUD_t\" is no counter"},
        {"player player_money x\n", "", 1, "script line 1: player: a counter's name and a whole number"},
        {"level actions bool 1\n", "", 1, "script line 1: level: a key, int, float or text, and a value"},
        {"level actions int 1.5\n", "", 1, "script line 1: level: \"1.5\" is no whole number"},
        {"level ratio float 1 2\n", "", 1, "script line 1: level: one float value"},
        {"pair 1\n", "", 1, "script line 1: pair: 0 or 1 for each of two cards"},
        {"chainback 2\n", "", 1, "script line 1: chainback: 0 or 1 for the card"},
        {"take now\n", "", 1, "script line 1: take: no arguments"},
        {"fx no_such_effect\n", "", 1, "script line 1: fx: no effect \"no_such_effect\""},
        {"show\n", "", 1, "script line 1: show: a window name"},
        {"open\n", "--edition no_such_edition", 1, "no edition \"no_such_edition\""},
        {"open\n", "--list t_broken_list.xml", 255, "t_no_such_window.xml"},
        {"open\n", "--mount data", 2, "usage: window_tool hud"},
        {"open\n", "--list", 2, "usage: window_tool hud"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.script + c.options);
        // run captures only stdout, so stderr is joined to it here to make the messages visible to
        // mentions.
        const windowtool::Run r = folder.run (c.script, c.options + " 2>&1");
        EXPECT_EQ (r.status, c.status);
        EXPECT_TRUE (mentions (r.lines, c.message)) << c.message;
    }
}

// The HUD's own window classes, their state after the events of a level.
TEST (WindowToolHud, TheHudClassesShowTheirState)
{
    const HudFolder folder;
    const std::string image = R"(TEXTURE="data/share/image/gui page_dots.png")";
    folder.write ("t_bowling.xml",
                  window ("KT_HUD_LEVEL_PROGRESS_BOWLING", "HUD_pins",
                          "<IMAGE ID=\"1\" " + image + R"(><ANIMATION grid="11 1" frames="11" loop="false"/></IMAGE>)" +
                              "<IMAGE ID=\"2\" " + image + "/>",
                          R"(<settings score_shift="40 0"><font_score fntName="font_small"/></settings>)"));
    // The script's "pair 1 1" and "pair 1 0" hold three 1s, which matches the 3 expected for
    // HUD_specials.
    folder.write ("t_progress.xml",
                  window ("KT_HUD_LEVEL_PROGRESS", "HUD_specials",
                          "<IMAGE ID=\"1\" " + image + R"(><ANIMATION grid="6 1" frames="6" loop="false"/></IMAGE>)" +
                              "<IMAGE ID=\"2\" " + image + "/>",
                          R"(<settings><font_score fntName="font_small"/></settings>)"));
    // max_point is 10 and the script sends ten pairs after the second "levelstarted", so the bar
    // is just filled. With a fill_time of 0 it can read 100.0 though no "frames" line comes
    // between the pairs and "hudstate".
    folder.write ("t_streak.xml",
                  window ("HUD_LEVEL_PROGRESS_BONUS", "HUD_bar",
                          "<WLABEL ID=\"0\" " + kFont + " TEXT=\"\"/><WLABEL ID=\"1\" " + kFont +
                              R"( TEXT=""/><PROGRESS_BAR ID="2" TEXTURE="data/share/image/gui progress_bar.png"/>)" +
                              "<IMAGE ID=\"3\" " + image + R"( VISIBLE="0"><ANIMATION grid="4 1" frames="4"/></IMAGE>)",
                          R"(<settings><s key="max_point" value="10"/><s key="save_point" value="2"/>)"
                          R"(<s key="fill_time" value="0"/><s key="bonus" value="50"/>)"
                          R"(<s key="particle_win" value="streak_win"/></settings>)"));
    // The effect's text is the change in money put through effect_text: from 5 to 8 is 3, shown as
    // "+3". No "frames" line follows the change, so the 0.5 effect time has not run out when the
    // state is printed.
    const std::string counterSettings =
        R"(<settings><properties><p key="effect_link" value="player_money"/><p key="effect_time" value="0.5"/>)"
        R"(<p key="effect_text" value="+%d"/></properties></settings>)";
    folder.write ("t_counter.xml",
                  window ("HUD_COUNTER", "HUD_plus", "<WLABEL ID=\"4\" " + kFont + R"( TEXT="" VISIBLE="0"/>)",
                          counterSettings));
    folder.write ("t_multiplier.xml",
                  window ("HUD_MULTIPLER", "HUD_times",
                          "<IMAGE ID=\"1\" " + image + R"(><ANIMATION grid="10 1" frames="10" loop="false"/></IMAGE>)" +
                              "<WLABEL ID=\"4\" " + kFont + R"( TEXT="" VISIBLE="0"/>)",
                          R"(<settings><properties><p key="effect_link" value="multipler_value"/>)"
                          R"(<p key="effect_text" value="x%d"/></properties></settings>)"));
    folder.write ("t_classes.xml",
                  list ({"t_bowling.xml", "t_progress.xml", "t_streak.xml", "t_counter.xml", "t_multiplier.xml"}));
    // These ten pairs have to match max_point in t_streak.xml; fewer would leave the bar short of
    // its bonus.
    std::string pairs;
    for (int i = 0; i < 10; ++i)
        pairs += "pair 0 0\n";
    const windowtool::Run r =
        folder.run ("showall\nlevelstarted\nframes 1\npair 1 1\nstockempty\npair 1 0\nhudstate HUD_pins\n"
                    "hudstate HUD_specials\nlevelstarted\nframes 1\nfx streak_win\n" +
                        pairs +
                        "hudstate HUD_bar\nfx streak_win\nplayer player_money 5\nplayer player_money 8\nhudstate HUD_plus\n"
                        "level multipler_percent float 0.5\nhudstate HUD_times\n",
                    "--list t_classes.xml");
    ASSERT_EQ (r.status, 0);
    // "fx streak_win" is asked before and after the ten pairs: 0, then 1, so the effect named by
    // particle_win was started in between. For HUD_times, a multipler_percent of 0.5 over ten
    // frames fits the expected 5, and its text is empty because the script never sets
    // multipler_value.
    EXPECT_TRUE (inOrder (r.lines, {"bowling HUD_pins 3 2 1", "progress HUD_specials 3", "fx streak_win 0",
                                    "streak-bonus 50", "bonus HUD_bar 10 10 1 - 100.0 0 1 \"10\"", "fx streak_win 1",
                                    "counter HUD_plus 8 1 1 \"+3\"", "multiplier HUD_times 5 0 0 0 \"\""}))
        << testing::PrintToString (r.lines);
    // inOrder allows other lines in between and would miss a repeated bonus, so the count is
    // checked on its own.
    EXPECT_EQ (count (r.lines, "streak-bonus 50"), 1);
}
