// font_tool end to end: a layout as it reaches the device, and the missing
// characters of a text, with the exit statuses.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/media/font_fixture.h"

namespace
{
namespace fs = std::filesystem;

// The tool of this build: named by the build, else beside the test's own build folder.
#ifdef ZC_FONT_TOOL
const std::string kFontTool = ZC_FONT_TOOL;
#else
const std::string kFontTool =
    (fs::read_symlink ("/proc/self/exe").parent_path () / ".." / ".." / "tools" / "font_tool" / "font_tool")
        .lexically_normal ()
        .string ();
#endif

std::string shellQuoted (const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string ("'\\''") : std::string (1, c);
    return out + "'";
}

class ToolRun
{
public:
    ToolRun ()
    {
        std::string pattern = (fs::temp_directory_path () / "zc_font_tool_XXXXXX").string ();
        if (mkdtemp (pattern.data ()))
            root = pattern;
    }
    ~ToolRun ()
    {
        std::error_code error;
        if (!root.empty ())
            fs::remove_all (root, error);
    }

    void write (const std::string& name, const std::string& text) { std::ofstream (root + "/" + name) << text; }

    // The tool's exit status; its standard output goes to out.
    int run (const std::string& arguments)
    {
        const std::string command = "cd " + shellQuoted (root) + " && " + shellQuoted (kFontTool) + " " + arguments + " > out 2> err";
        const int status = std::system (command.c_str ());
        std::ifstream in (root + "/out");
        std::stringstream text;
        text << in.rdbuf ();
        out = text.str ();
        return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    }

    std::string root;
    std::string out;
};

// Line height 20; A, B, C with advances 10, 12, 8 and no offsets.
const std::string kFont = fonttest::bmfont ({{65, 0, 0, 9, 18, 0, 0, 10}, {66, 16, 0, 11, 18, 0, 0, 12}, {67, 32, 0, 7, 18, 0, 0, 8}},
                                            {}, R"(lineHeight="20" scaleW="64" scaleH="32")");
}

TEST_F (Fonts, ToolLayoutPrintsQuadsAsDrawn)
{
    if (!fs::exists (kFontTool))
        GTEST_SKIP () << "font_tool is not built";
    ToolRun tool;
    ASSERT_FALSE (tool.root.empty ());
    tool.write ("font.xml", kFont);
    ASSERT_EQ (tool.run ("layout --hotspot 4 --at 100 50 font.xml \"$(printf 'AB\\nC')\""), 0);
    EXPECT_EQ (tool.out, "width 22\nlineheight 20\nquads 3\n"
                         "q 89.0000 30.0000 98.0000 48.0000 0.0000 0.0000 0.1406 0.5625\n"
                         "q 99.0000 30.0000 110.0000 48.0000 0.2500 0.0000 0.4219 0.5625\n"
                         "q 96.0000 50.0000 103.0000 68.0000 0.5000 0.0000 0.6094 0.5625\n");

    // TEXT is the last argument even when it looks like an option or a
    // format; options take negative numbers.
    ASSERT_EQ (tool.run ("layout --at -5 -3 --hotspot 0 font.xml --%s"), 0);
    EXPECT_EQ (tool.out, "width 0\nlineheight 20\nquads 0\n");
    ASSERT_EQ (tool.run ("layout --max 2 --hotspot 0 font.xml ABC"), 0);
    EXPECT_EQ (tool.out, "width 30\nlineheight 20\nquads 0\n") << "too long for the font's buffer";

    EXPECT_EQ (tool.run ("layout font.xml"), 2);
    EXPECT_EQ (tool.run ("layout --at 1 font.xml A"), 2);
    EXPECT_EQ (tool.run ("layout nothing.xml A"), 2);
    tool.write ("page0.xml", R"(<font><common lineHeight="20" scaleW="64"/><chars/></font>)");
    EXPECT_EQ (tool.run ("layout page0.xml A"), 3);
}

TEST_F (Fonts, ToolMissingListsCodePointsWithoutGlyph)
{
    if (!fs::exists (kFontTool))
        GTEST_SKIP () << "font_tool is not built";
    ToolRun tool;
    ASSERT_FALSE (tool.root.empty ());
    tool.write ("font.xml", kFont);
    tool.write ("text.txt", "CAB\xF0\x9F\x98\x80\t\xE4\xB8\xAD" "B\r\nz\xC3\xA9z\n");
    EXPECT_EQ (tool.run ("missing font.xml text.txt"), 1);
    EXPECT_EQ (tool.out, "U+007A\nU+00E9\nU+4E2D\nU+1F600\n");

    tool.write ("covered.txt", "ABC\r\n\tCBA\n");
    EXPECT_EQ (tool.run ("missing font.xml covered.txt"), 0);
    EXPECT_EQ (tool.out, "");

    EXPECT_EQ (tool.run ("missing font.xml nothing.txt"), 2);
    tool.write ("broken.xml", "<font><common");
    EXPECT_EQ (tool.run ("missing broken.xml covered.txt"), 2);
    EXPECT_EQ (tool.run ("missing font.xml"), 2);
}

TEST_F (Fonts, ToolFindsEveryGlyphOfNamesInTheDataSetsNameFonts)
{
    if (!fs::exists (kFontTool))
        GTEST_SKIP () << "font_tool is not built";
    // The fonts that draw a player's name: the name entry and the players
    // list (font_simple), the greeting (font_big) and the confirmation that
    // names the player (font_med).
    const char* const fonts[] = {"font_simple", "font_big", "font_med"};
    // One name per script a player may type: Latin-1, Latin Extended-A, Cyrillic, Greek.
    const char* const names[] = {"Zoë", "Jérôme", "Łukasz", "Мария", "Ελένη"};
    ToolRun tool;
    ASSERT_FALSE (tool.root.empty ());
    for (const char* font : fonts)
        for (const char* name : names)
        {
            SCOPED_TRACE (std::string (font) + " " + name);
            tool.write ("name.txt", name);
            const fs::path description = fs::path (ZC_DATASET_FONTS) / (std::string (font) + ".xml");
            EXPECT_EQ (tool.run ("missing " + shellQuoted (description.string ()) + " name.txt"), 0);
            EXPECT_EQ (tool.out, "") << "the characters without a glyph";
        }
}
