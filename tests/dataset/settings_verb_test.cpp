/*
 * Runs the settings verb of dataset_tool and checks the start-up choices it reports, the file it
 * saves and the way it fails. DataHome points XDG_DATA_HOME at an empty temporary folder, so it
 * must be made before the first run and outlive the last one. The first test makes two runs in one
 * such folder, because the second has to find what the first saved. The second test damages one
 * file in a data set copy per case and then tries bad command lines.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/dataset/dataset_fixture.h"

namespace
{
namespace fs = std::filesystem;

// A fresh application-data folder for the tool runs of one test.
class DataHome
{
public:
    DataHome ()
    {
        // mkdtemp needs the six X at the end and overwrites them in place, hence a string of its
        // own instead of a literal.
        std::string pattern = (fs::temp_directory_path () / "zc_settings_XXXXXX").string ();
        if (mkdtemp (pattern.data ()))
            folder = pattern;
        // The old value is copied before setenv, which may invalidate the pointer getenv returned.
        // hadOld tells a variable that was unset from one that was set but empty, so the
        // destructor can restore either.
        const char* old = std::getenv ("XDG_DATA_HOME");
        hadOld = old != nullptr;
        if (old)
            previous = old;
        setenv ("XDG_DATA_HOME", folder.c_str (), 1);
    }
    ~DataHome ()
    {
        if (hadOld)
            setenv ("XDG_DATA_HOME", previous.c_str (), 1);
        else
            unsetenv ("XDG_DATA_HOME");
        // The error_code form does not throw on a file system error, which in a destructor would
        // end the whole test program.
        std::error_code error;
        fs::remove_all (folder, error);
    }
    // Stays empty when the folder could not be made; the tests check this before they run the
    // tool.
    std::string folder;

private:
    std::string previous;
    bool hadOld = false;
};

// The prefix is taken as it stands, with no TAB added: a caller that needs the whole word matched
// puts the TAB in itself, as with "mounted\t".
std::vector<std::string> withPrefix (const std::vector<std::string>& all, const std::string& prefix)
{
    std::vector<std::string> out;
    for (const std::string& line : all)
        if (line.rfind (prefix, 0) == 0)
            out.push_back (line);
    return out;
}
}

TEST (DatasetSettingsVerb, FirstAndSecondRunOnAWideDesktop)
{
    // Shared by both runs of this test; a new one for the second run would make it a first run
    // again.
    DataHome home;
    ASSERT_FALSE (home.folder.empty ());
    const ToolRun first = runTool (ZC_DATASET_TOOL, {"settings", ZC_RUN_DIR, "--desktop", "1280", "720"});
    ASSERT_EQ (first.status, 0) << first.err;
    const std::vector<std::string> out = lines (first.out);
    ASSERT_FALSE (out.empty ());
    EXPECT_EQ (out[0], "settings\tlang=en\tedition=classic\tchain=0\tfirst_run=1\tfullscreen=1\tplayer_hash=");
    EXPECT_EQ (withPrefix (out, "folder"),
               std::vector<std::string> {"folder\tpath=" + home.folder + "/Tamsel/CardSolitaire/"});
    EXPECT_FALSE (withPrefix (out, "mounted\t").empty ());
    EXPECT_EQ (withPrefix (out, "language"), std::vector<std::string> {"language\tfolder=data/en"});
    EXPECT_FALSE (withPrefix (out, "face\tid=0\t").empty ());
    // 1280 by 720 is wider than 4:3 (1.78 against 1.33), so the bars go left and right, not above
    // and below.
    EXPECT_EQ (withPrefix (out, "display"),
               std::vector<std::string> {"display\twidth=1280\theight=720\tleft_right=1\ttop_bottom=0"});
    const std::vector<std::string> bars = withPrefix (out, "bar");
    // Stops the test before the indexing below if there are fewer bars.
    ASSERT_EQ (bars.size (), 4u);
    // One bar starts at x=1024 and the other is placed by its HS_UR spot at x=0, on either side of
    // the 1024 by 768 picture.
    EXPECT_EQ (bars[0], "bar\tsprite=tile\thot_spot=HS_UL\tx=1024\ty=0\twidth=510\theight=768");
    EXPECT_EQ (bars[1], "bar\tsprite=tile\thot_spot=HS_UR\tx=0\ty=0\twidth=510\theight=768");
    // Compared only up to "width=", so the size of the line sprite is left open.
    EXPECT_EQ (bars[2].rfind ("bar\tsprite=line\thot_spot=HS_UL\tx=1024\ty=0\twidth=", 0), 0u) << bars[2];
    // This saved file is what turns first_run from 1 to 0 in the second run.
    EXPECT_TRUE (fs::exists (home.folder + "/Tamsel/CardSolitaire/game.plist"));

    // The choice was saved: a 4:3 desktop keeps it and draws no bars.
    const ToolRun second = runTool (ZC_DATASET_TOOL, {"settings", ZC_RUN_DIR, "--desktop", "1024", "768"});
    ASSERT_EQ (second.status, 0) << second.err;
    const std::vector<std::string> again = lines (second.out);
    ASSERT_FALSE (again.empty ());
    EXPECT_EQ (again[0], "settings\tlang=en\tedition=classic\tchain=0\tfirst_run=0\tfullscreen=1\tplayer_hash=");
    EXPECT_TRUE (withPrefix (again, "bar").empty ());
}

TEST (DatasetSettingsVerb, FailuresAndUsage)
{
    DataHome home;
    struct Case
    {
        const char* file;    // in the copy; null: the copy stays whole
        const char* content; // null: the file is removed
        int status;
        const char* named;   // on stderr
    };
    // In turn: an edition that does not exist, a file that is no list, a good edition with an
    // unknown language, and a missing resource. The last ends with 255 instead of 1, so each row
    // carries its own status.
    const Case cases[] = {
        {"game.plist",
         "<plist version=\"1.0\"><dict><key>edition</key><string>nosuch</string><key>lang</key><string>en</string>"
         "</dict></plist>",
         1, "Error: EDITION with name \"nosuch\" not found"},
        {"game.plist", "not a list", 1, "init (\"game.plist\") answered false"},
        {"game.plist",
         "<plist version=\"1.0\"><dict><key>edition</key><string>classic</string><key>lang</key><string>xx</string>"
         "</dict></plist>",
         1, "loadResourceList"},
        {"data/share/main/other/ears.xml", nullptr, 255, "ears.xml"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.named);
        DatasetCopy copy;
        ASSERT_FALSE (copy.dir ().empty ());
        ASSERT_TRUE (c.content ? copy.write (c.file, c.content) : copy.remove (c.file)) << c.file;
        const ToolRun run = runTool (ZC_DATASET_TOOL, {"settings", copy.dir ()});
        EXPECT_EQ (run.status, c.status) << run.err;
        EXPECT_EQ (run.out, "");
        EXPECT_NE (run.err.find (c.named), std::string::npos) << run.err;
    }
    // No directory, one number for the desktop, a width of zero, a stray word and an unknown
    // option. The temporary list lives until the loop ends, so the references into it stay valid.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>> {
             {"settings"}, {"settings", ZC_RUN_DIR, "--desktop", "1280"}, {"settings", ZC_RUN_DIR, "--desktop", "0", "1"},
             {"settings", ZC_RUN_DIR, "extra"}, {"settings", ZC_RUN_DIR, "--nope"}})
        EXPECT_EQ (runTool (ZC_DATASET_TOOL, args).status, 2) << args.back ();
}
