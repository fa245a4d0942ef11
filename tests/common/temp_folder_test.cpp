// What every test binary's main promises about temporary files, run by a
// CTest script that points $TMPDIR at an empty folder (OUTER_TMPDIR names it
// too) and fails when anything is left there afterwards.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/common/temp_folder.h"

namespace
{
namespace fs = std::filesystem;

// The process folder main made: $TMPDIR as the tests see it.
fs::path processFolder ()
{
    return fs::temp_directory_path ();
}

bool inside (const fs::path& inner, const fs::path& outer)
{
    const fs::path relative = fs::weakly_canonical (inner).lexically_relative (fs::weakly_canonical (outer));
    return !relative.empty () && *relative.begin () != ".." && relative != ".";
}
}

TEST (TestProcessFolder, TemporaryAndApplicationDataFoldersLieInsideAFolderOfTheProcesssOwn)
{
    const char* outer = std::getenv ("OUTER_TMPDIR");
    ASSERT_NE (outer, nullptr) << "run through the CTest script";
    EXPECT_TRUE (inside (processFolder (), outer)) << processFolder ();
    const char* home = std::getenv ("XDG_DATA_HOME");
    ASSERT_NE (home, nullptr);
    EXPECT_TRUE (inside (home, processFolder ())) << home;
    EXPECT_TRUE (fs::is_directory (home));
    const testsupport::TemporaryFolder folder;
    EXPECT_TRUE (inside (folder.path (), processFolder ())) << folder.path ();
}

// Left on purpose: the process folder takes it along at the end.
TEST (TestProcessFolder, AFileATestForgetsIsLeftForTheEnd)
{
    std::ofstream (processFolder () / "forgotten.txt") << "left behind";
    EXPECT_TRUE (fs::exists (processFolder () / "forgotten.txt"));
}

// The child starts the binary again and ends with _Exit: it never cleans up.
TEST (TestProcessFolder, ADeathTestsChildWritesWithoutCleaningUp)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (
        {
            std::ofstream (fs::temp_directory_path () / "child.txt") << "left by the child";
            std::_Exit (0);
        },
        testing::ExitedWithCode (0), "");
}

// Runs after the one above (tests of a file run in their order): the
// child's folder went when that test ended, not at the end of the process.
TEST (TestProcessFolder, TheChildsFolderWentWithItsTest)
{
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator (processFolder ()))
        EXPECT_NE (entry.path ().filename ().string (), "child.txt") << entry.path ();
}
