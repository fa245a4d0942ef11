#include <gtest/gtest.h>

#include <fstream>
#include <string>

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
    const std::string script = testing::TempDir () + "window_tool_bad.txt";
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
