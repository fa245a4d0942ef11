// Folders for the files a test writes. Each is made with mkdtemp under the
// temporary folder ($TMPDIR, which every test binary's main points at a folder
// of the process's own), so no two tests, and no two runs of the suite, ever
// share a file.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

namespace testsupport
{
// A fresh, empty folder under the temporary folder whose name starts with
// prefix (absolute, no trailing '/'); empty when none could be made.
inline std::string makeTemporaryFolder (const std::string& prefix)
{
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path (error);
    if (error)
        return std::string ();
    std::string pattern = (base / (prefix + "_XXXXXX")).string ();
    return mkdtemp (pattern.data ()) ? pattern : std::string ();
}

// The running test's name, usable in a file name ("Suite.Name" with '/' of
// parameterised tests replaced); "test" outside a test.
inline std::string currentTestName ()
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance ()->current_test_info ();
    std::string name = test ? std::string (test->test_suite_name ()) + "." + test->name () : std::string ("test");
    for (char& c : name)
        if (c == '/')
            c = '_';
    return name;
}

// A folder of the test's own, removed with everything in it when the object
// goes. Without a prefix it is named after the running test.
class TemporaryFolder
{
public:
    explicit TemporaryFolder (const std::string& prefix = currentTestName ()) : folder (makeTemporaryFolder (prefix))
    {
        if (folder.empty ())
            ADD_FAILURE () << "no temporary folder for " << prefix;
    }
    ~TemporaryFolder ()
    {
        std::error_code error;
        if (!folder.empty ())
            std::filesystem::remove_all (folder, error);
    }
    TemporaryFolder (const TemporaryFolder&) = delete;
    TemporaryFolder& operator= (const TemporaryFolder&) = delete;

    // The folder itself (no trailing '/').
    const std::string& path () const { return folder; }
    // A file or folder in it.
    std::string operator/ (const std::string& name) const { return folder + "/" + name; }

private:
    std::string folder;
};
} // namespace testsupport
