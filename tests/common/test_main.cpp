// Every test binary's entry point. It lives in an object file of the test
// itself, so the framework's own main in the engine library is never pulled in.
//
// The process works under a temporary folder of its own: $TMPDIR points at it
// for the tests and for every program they start, the application-data folder
// ($XDG_DATA_HOME) lies in it, and it goes, with whatever was left in it, when
// the tests end. So two runs at once never share a file, and a test that fails
// half-way leaves nothing behind.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "tests/common/temp_folder.h"

namespace
{
// A death test's child (the binary started again, for the threadsafe style)
// ends with _Exit or a crash and never cleans up: its folder lies in the
// parent's, which removes it as soon as the test that started it ends.
constexpr char kChildPrefix[] = "death_test_child";

class ChildFolderSweep : public testing::EmptyTestEventListener
{
public:
    explicit ChildFolderSweep (std::string root) : root (std::move (root)) {}

    void OnTestEnd (const testing::TestInfo&) override
    {
        std::error_code error;
        for (std::filesystem::directory_iterator entry (root, error), end; !error && entry != end; entry.increment (error))
            if (entry->path ().filename ().string ().rfind (kChildPrefix, 0) == 0)
            {
                std::error_code ignored;
                std::filesystem::remove_all (entry->path (), ignored);
            }
    }

private:
    std::string root;
};
}

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    const bool child = !GTEST_FLAG_GET (internal_run_death_test).empty ();
    const std::string root = testsupport::makeTemporaryFolder (child ? kChildPrefix : "zc_tests");
    if (root.empty ())
    {
        std::perror ("no temporary folder for the tests");
        return 1;
    }
    setenv ("TMPDIR", root.c_str (), 1);
    setenv ("TEST_TMPDIR", root.c_str (), 1); // GoogleTest's own TempDir ()
    const std::string home = root + "/home";
    std::error_code error;
    if (!std::filesystem::create_directory (home, error))
    {
        std::fprintf (stderr, "no application-data folder for the tests: %s\n", error.message ().c_str ());
        return 1;
    }
    setenv ("XDG_DATA_HOME", home.c_str (), 1);
    if (!child)
        testing::UnitTest::GetInstance ()->listeners ().Append (new ChildFolderSweep (root));
    const int result = RUN_ALL_TESTS ();
    std::filesystem::remove_all (root, error);
    return result;
}
