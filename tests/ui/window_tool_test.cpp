#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/common/temp_folder.h"
#include "tests/ui/window_tool_support.h"

using windowtool::inOrder;

TEST (WindowTool, TheExampleClicksHoversAndPrintsItsWidgets)
{
    const windowtool::Run r = windowtool::run ("gui " + windowtool::kExample + "'" + windowtool::kScript + "'");
    ASSERT_EQ (r.status, 0);
    EXPECT_TRUE (inOrder (r.lines, {"object 0 3 1 512.0 310.0", "object 1 30 13 512.0 310.0", "level 1 30 40 50"}));
    // The first button: entered, pressed, clicked; hovered after the click.
    EXPECT_TRUE (inOrder (r.lines, {"callback enter 3", "event 3 3", "callback press 3", "event 3 7",
                                    "callback click 3", "event 3 8", "element 3 1 1 1.00 1"}));
    // The second: pressed, then let go outside it: left, never clicked.
    EXPECT_TRUE (inOrder (r.lines, {"callback press 4", "event 4 7", "callback leave 4", "event 4 4",
                                    "element 4 1 1 1.00 0"}));
    for (const std::string& line : r.lines)
        EXPECT_NE (line, "callback click 4");
    // The disabled one stays in its state; the box ends checked.
    EXPECT_TRUE (inOrder (r.lines, {"element 5 1 1 1.00 4", "callback click 7", "element 7 2 1 1.00 3 1"}));
    // Labels print their text; "100%" is text, never a format: ten glyphs.
    EXPECT_TRUE (inOrder (r.lines, {"element 8 13 1 1.00 \"Sound 100%\"", "drawn 8 40", "no snapshot"}));
}

TEST (WindowTool, BadLinesDataAndUsageHaveTheirStatus)
{
    const testsupport::TemporaryFolder folder;
    const std::string script = folder / "script.txt";
    struct Case
    {
        const char* scriptText;
        std::string args;
        int status;
    };
    const Case cases[] = {
        {"frames 1\nbogus 3\n", "gui " + windowtool::kExample, 1},
        {"frames x\n", "gui " + windowtool::kExample, 1},
        {"text 999 hello\n", "gui " + windowtool::kExample, 1},
        {"frames 1\n", "gui run 'no/such description.xml' ", 1},
        {"frames 1\n", "gui " + windowtool::kExample + "--mount no/such/group ", 1},
        {"frames 1\n", "gui run ", 2},
        {"frames 1\n", "paint run x ", 2},
    };
    for (const Case& c : cases)
    {
        std::ofstream (script) << c.scriptText;
        EXPECT_EQ (windowtool::run (c.args + "'" + script + "'").status, c.status) << c.args << " / " << c.scriptText;
    }
}

TEST (WindowTool, AWindowsHooksAndLifecycleComeInTheirOrder)
{
    const testsupport::TemporaryFolder folder;
    const std::string script = folder / "script.txt";
    std::ofstream (script) << "load\nshow\nframes 30\nwindow\nhide\nframes 30\nwindow\n";
    const windowtool::Run r =
        windowtool::run ("window run 'data/share/windows window_background.xml' '" + script + "'");
    ASSERT_EQ (r.status, 0);
    EXPECT_TRUE (inOrder (r.lines, {"hook onLoad", "config window_background 1 1 0 0.300 0.300 0.000 0.000 0 0",
                                    "placement 512.0 384.0 512.0 384.0 512.0 384.0", "hook onResourcesLoaded",
                                    "hook onShowBegin", "lifecycle 0", "hook onShowStarted", "lifecycle 1",
                                    "hook onShown", "lifecycle 2", "window 1 0 0 1 512.0 384.0 1.00",
                                    "hook onHideBegin", "lifecycle 3", "hook onHideStarted", "lifecycle 4",
                                    "hook onHidden", "lifecycle 5", "dropped", "hook onResourcesUnloaded"}));
}

TEST (WindowTool, ThePanelsExampleDragsSelectsAndTypes)
{
    const windowtool::Run r = windowtool::run ("window run --file '" ZC_SOURCE_DIR "/tools/window_tool/panels.xml' '"
                                               ZC_SOURCE_DIR "/tools/window_tool/panels.txt'");
    ASSERT_EQ (r.status, 0);
    EXPECT_TRUE (inOrder (r.lines, {"object 0 1 7 220.0 220.0", "callback press 1", "event 1 9", "callback click 1",
                                    "onclick 1",
                                    // grabbed at its position and let go 80 right and 110 down
                                    "element 1 7 1 1.00 -212.0 -54.0 0",
                                    // Chiara by the click, Dmitri by the arrow key
                                    "element 3 14 1 1.00 3 5 \"Dmitri\"", "element 4 4 1 1.00 1 12 \"Hello panels\"",
                                    "element 2 15 1 1.00 300 120", "drawn background 4", "drawn 2 36"}));
}

// A page number prints its page, its count and its buttons' states; without
// a grid it has no pages, so next clicks without moving and previous stays
// disabled. A missing button prints -1.
TEST (WindowTool, APageNumberPrintsItsPageAndButtons)
{
    const testsupport::TemporaryFolder folder;
    const std::string gui = folder / "gui.xml";
    const std::string script = folder / "script.txt";
    auto button = [] (int id, const char* texture, int x) {
        return "<B ID=\"" + std::to_string (id) + "\" TEXTURE=\"data/share/image/gui " + texture + "\"><TRANSFORM>" +
               std::to_string (x) + " 0 0 0 0 0 0 0 0 1 1 1</TRANSFORM></B>";
    };
    std::ofstream (gui) << "<WINDOW><GUI>"
                        << "<PAGE_NUMBER ID=\"20\" FILE=\"data/share/image/gui page_dots.png\"><POSITION>512 700</POSITION>"
                        << "<BUTTONS>" << button (21, "arrow_prev.png", -60) << button (22, "arrow_next.png", 60)
                        << "</BUTTONS></PAGE_NUMBER>"
                        << "<PAGE_NUMBER ID=\"30\" FILE=\"data/share/image/gui page_dots.png\"><POSITION>512 300</POSITION>"
                        << "<BUTTONS>" << button (31, "arrow_prev.png", -60) << "</BUTTONS></PAGE_NUMBER>"
                        << "</GUI></WINDOW>";
    std::ofstream (script) << "frames 1\nelement 20\nclick 572 700\nframes 1\nelement 20\nclick 452 700\nelement 20\n"
                              "element 30\n";
    const windowtool::Run r = windowtool::run ("gui run --file '" + gui + "' '" + script + "'");
    ASSERT_EQ (r.status, 0);
    EXPECT_TRUE (inOrder (r.lines, {"element 20 0 1 1.00 0 0 4 0", "element 20 0 1 1.00 0 0 4 1",
                                    "element 20 0 1 1.00 0 0 4 0", "element 30 0 1 1.00 0 0 4 -1"}));
}

// The value widgets' element lines on the data set's pictures: a simple
// slider's value and thumb x, a 13-column slider's value, a bar's percent,
// fill size and texture range.
TEST (WindowTool, ValueWidgetsPrintTheirValues)
{
    const testsupport::TemporaryFolder folder;
    const std::string description = folder / "description.xml";
    const std::string script = folder / "script.txt";
    std::ofstream (description) << R"(<WINDOW><GUI>
  <SIMPLESLIDER ID="1" PROGRESS="data/share/image/gui slider_track.png" RUNNER="data/share/image/gui slider_thumb.png">
    <POSITION>512 150</POSITION>
  </SIMPLESLIDER>
  <SLIDER13 ID="2" TEXTURE="data/share/image/gui slider13.png" START="312 300" END="712 300" VALUE="40"/>
  <PROGRESS_BAR ID="4" TEXTURE="data/share/image/gui progress_bar.png"><POSITION>512 560</POSITION></PROGRESS_BAR>
</GUI></WINDOW>)";
    // The track is 240 wide on 512, the thumb 24: its centre runs 404..620.
    // The plus button sits half a cell inside END.
    std::ofstream (script) << "frames 1\nelement\nmove 404 150\ndown 1\nmove 482 150\nup 1\n"
                              "move 696 300\nframes 1\ndown 1\nframes 1\nup 1\nframes 1\nelement\n";
    const windowtool::Run r = windowtool::run ("gui run --file '" + description + "' '" + script + "'");
    ASSERT_EQ (r.status, 0);
    EXPECT_TRUE (inOrder (r.lines, {"element 1 0 1 1.00 0.0000 404.0", "element 2 11 1 1.00 40.0000",
                                    "element 4 5 1 1.00 0.0 0.0 24.0 0.500 0.500", "event 1 7", "event 1 9",
                                    "event 1 8", "event 2 10", "element 1 0 1 1.00 0.3611 482.0",
                                    "element 2 11 1 1.00 45.0000"}));
}

// --pack: the catalogue as the game loads it; Pack01's level grid stands in
// for the layout (twelve cells on one page, under the screen's origin) and
// its localised cell is the GUI. A click on the fifth cell reaches it.
TEST (WindowTool, APacksLevelGridAndCellStandInForTheLayoutAndGui)
{
    const testsupport::TemporaryFolder folder;
    const std::string script = folder / "script.txt";
    std::ofstream (script) << "frames 2\nstate\nclick 248 400\nframes 1\nelement\n";
    const windowtool::Run r = windowtool::run ("pages run - '" + script + "' --pack Pack01");
    ASSERT_EQ (r.status, 0);
    EXPECT_TRUE (inOrder (r.lines, {"object 0 2 13 512.0 70.0", "pages 1 12", "item 0 -264.0 -126.0",
                                    "item 11 264.0 126.0", "state 0 512.0 400.0", "clicked 4",
                                    "element 2 13 1 1.00 \"The Green Table\""}));

    // The pack replaces both LAYOUT (given as "-") and --gui; a pack the
    // catalogue lacks is a failure.
    EXPECT_EQ (windowtool::run ("pages run x '" + script + "' --pack Pack01").status, 2);
    EXPECT_EQ (windowtool::run ("pages run - '" + script + "' --pack Pack01 --gui x.xml").status, 2);
    EXPECT_EQ (windowtool::run ("pages run - '" + script + "' --pack Pack09").status, 1);
}

TEST (WindowTool, TheManagerShowsTheExitDialogOverTheBackground)
{
    const testsupport::TemporaryFolder folder;
    const std::string script = folder / "script.txt";
    std::ofstream (script) << "show window_background\nshow title_exit\nframes 40\nopen\nelement title_exit 2\n";
    const windowtool::Run r = windowtool::run ("manager run 'data/share/windows scenes.xml' '" + script + "'");
    ASSERT_EQ (r.status, 0);
    EXPECT_TRUE (inOrder (r.lines, {"loaded window_background", "loaded title_exit", "loaded player_enter_name",
                                    "script open.window_background", "script open.title_exit",
                                    "open title_exit window_background",
                                    "element 2 13 1 1.00 \"Do you really want to quit?\""}));
}

TEST (WindowTool, ADialogAnswersOnceAndCloses)
{
    struct Case
    {
        const char* what;
        std::string script;
        std::vector<std::string> want;
        const char* once;
    };
    // Yes at (400, 454), No at (624, 454), the close button at (716, 280).
    const Case cases[] = {
        {"confirm: yes", "confirm title_exit\nframes 40\nclick 400 454\nframes 40\nopen\n",
         {"choice title_exit yes", "script close.title_exit", "open window_background"}, "choice title_exit"},
        {"result: no", "confirm-result title_exit\nframes 40\nclick 624 454\nframes 40\nopen\n",
         {"result title_exit -1", "script close.title_exit", "open window_background"}, "result title_exit"},
        {"result: cancel", "confirm-result title_exit\nframes 40\nclick 716 280\nframes 40\nopen\n",
         {"sound btnclick", "result title_exit 0", "open window_background"}, "result title_exit"},
        // OK stays disabled (state 4) until a name the validator takes is typed.
        {"edit box", "editbox player_enter_name max 15 reject Bob\nframes 40\ntype Bob\nframes 1\n"
                     "element player_enter_name 3\ntype x\nframes 1\nelement player_enter_name 3\n"
                     "move 400 464\nframes 1\nclick 400 464\nframes 40\nopen\n",
         {"element 3 1 1 1.00 4", "element 3 1 1 1.00 0", "editbox player_enter_name ok Bobx",
          "open window_background"},
         "editbox player_enter_name"},
    };
    const testsupport::TemporaryFolder folder;
    const std::string script = folder / "script.txt";
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::ofstream (script) << "show window_background\nframes 1\n" << c.script;
        const windowtool::Run r = windowtool::run ("manager run 'data/share/windows scenes.xml' '" + script + "'");
        ASSERT_EQ (r.status, 0);
        EXPECT_TRUE (inOrder (r.lines, c.want));
        int answers = 0;
        for (const std::string& line : r.lines)
            answers += line.rfind (c.once, 0) == 0;
        EXPECT_EQ (answers, 1);
    }
}

// A line whose words do not fit its verb ends the script with the verb's
// usage; a verb no table holds is unknown.
TEST (WindowTool, TheManagerRefusesALineThatDoesNotFitWithItsUsage)
{
    const struct
    {
        const char* line;
        const char* message; // on stderr, after "script line 2: "
    } cases[] = {
        {"show window_background later", "show: a window name, then \"now\" or nothing"},
        {"hide", "hide: a window name, then \"now\" or nothing"},
        {"hideall now again", "hideall: \"now\" or nothing"},
        {"confirm title_exit again", "confirm: a window name"},
        {"editbox", "editbox: a window name"},
        {"editbox player_enter_name max", "editbox: \"max\" wants a value"},
        {"open now", "open: no arguments"},
        {"element window_background 1 2", "element: a window name and an element id or nothing"},
        {"frames 2 0.5 3", "frames: a time step in seconds"},
        {"move 10", "move: two coordinates"},
        {"draw now", "draw: no arguments"},
        {"bogus 1", "unknown line \"bogus\""},
    };
    const testsupport::TemporaryFolder folder;
    const std::string script = folder / "script.txt";
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.line);
        std::ofstream (script) << "frames 1\n" << c.line << "\nopen\n";
        const windowtool::Run r =
            windowtool::run ("manager run 'data/share/windows scenes.xml' '" + script + "' 2>&1");
        EXPECT_EQ (r.status, 1);
        const std::string want = std::string ("window_tool manager: script line 2: ") + c.message;
        bool said = false, ranOn = false;
        for (const std::string& line : r.lines)
        {
            said = said || line == want;
            ranOn = ranOn || line.rfind ("open", 0) == 0;
        }
        EXPECT_TRUE (said) << want;
        EXPECT_FALSE (ranOn);
    }
}

TEST (WindowTool, AListNamingAMissingDescriptionEndsTheManagerWith255)
{
    namespace fs = std::filesystem;
    const testsupport::TemporaryFolder folder;
    const fs::path dir = folder.path ();
    fs::create_directories (dir / "Resources");
    std::ofstream (dir / "Resources" / "list.xml") << "<list><window file=\"no_such_window.xml\"/></list>";
    std::ofstream (dir / "script.txt") << "frames 1\n";
    const windowtool::Run r =
        windowtool::run ("manager '" + dir.string () + "' list.xml '" + (dir / "script.txt").string () + "' 2>&1");
    EXPECT_EQ (r.status, 255);
    bool named = false;
    for (const std::string& line : r.lines)
        named = named || line.find ("no_such_window.xml") != std::string::npos;
    EXPECT_TRUE (named);
}

// A Resources folder without files of its own, holding one group: the
// groups named with --mount are what there is to mount, and only when
// nothing at all mounts is the folder blamed.
TEST (WindowTool, AResourcesFolderOfGroupsOnlyMountsTheGroupsNamed)
{
    namespace fs = std::filesystem;
    const testsupport::TemporaryFolder folder;
    const fs::path dir = folder.path ();
    const fs::path demo = dir / "Resources" / "demo";
    fs::create_directories (demo);
    const fs::path share = fs::path (ZC_RUN_DIR) / "Resources" / "data" / "share";
    for (const fs::path& file :
         {share / "font" / "font_small.xml", share / "font" / "font_small.png", share / "image" / "gui" / "btn_wide.png"})
        fs::copy_file (file, demo / file.filename (), fs::copy_options::overwrite_existing);
    std::ofstream (demo / "gui.xml") << R"(<WINDOW><GUI>
  <IMAGE ID="1" TEXTURE="demo btn_wide.png"><POSITION>512 300</POSITION></IMAGE>
  <WLABEL ID="2" FONT="demo font_small.xml" FONT_TEXTURE="demo font_small.png" TEXT="Demo" HOT_SPOT="4">
    <POSITION>512 400</POSITION>
  </WLABEL>
</GUI></WINDOW>)";
    std::ofstream (dir / "script.txt") << "frames 1\nelement\ndraw\n";
    const std::string command = "gui '" + dir.string () + "' --file '" + (demo / "gui.xml").string () + "' '" +
                                (dir / "script.txt").string () + "' ";
    struct Case
    {
        const char* mounts;
        int status;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        // The picture's size and the label's four glyphs: both read from the group.
        {"--mount demo", 0,
         {"object 0 1 9 512.0 300.0", "object 0 2 13 512.0 400.0", "element 1 9 1 1.00 1200 64",
          "element 2 13 1 1.00 \"Demo\"", "drawn 1 4", "drawn 2 16"}},
        {"", 1, {"window_tool gui: Resources: nothing to mount"}},
        {"--mount no_such_group", 1, {"window_tool gui: Resources: nothing to mount"}},
        // Something mounted: the group that did not is named.
        {"--mount no_such_group --mount demo", 1, {"window_tool gui: no_such_group: the group does not mount"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.mounts);
        const windowtool::Run r = windowtool::run (command + c.mounts + " 2>&1");
        EXPECT_EQ (r.status, c.status);
        EXPECT_TRUE (inOrder (r.lines, c.want));
    }
}
