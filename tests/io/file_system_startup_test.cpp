// The file system is a singleton that changes the current directory, so each
// case runs in a child process that starts the test binary afresh (gtest's
// "threadsafe" death-test style re-executes it) and reports through its exit
// status; a failed check prints its reason on stderr.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/data/callback.h"
#include "engine/io/file_system.h"
#include "engine/platform/application.h"
#include "engine/shell/error_text.h"
#include "tests/io/io_test_support.h"

namespace fs = std::filesystem;

namespace
{
int g_errorCalls = 0;

// Stands in as g_onError, so a case can tell how often the start reported something. The argument
// is ignored.
int countError (intptr_t)
{
    ++g_errorCalls;
    return 0;
}

// Ends the child: 0 when every check held.
[[noreturn]] void finish (bool ok, const std::string& reason)
{
    if (!ok)
        std::fprintf (stderr, "check failed: %s\n", reason.c_str ());
    // _exit skips static destructors and exit handlers, and flushes no stdio buffers, so the
    // reason is pushed out first.
    std::fflush (stderr);
    _exit (ok ? 0 : 1);
}

// The working directory has to change before instance () is first called, because the base folder
// is taken from where the process stands then. One g_onError call is expected here although
// Resources is made successfully.
[[noreturn]] void startInEmptyFolder ()
{
    std::string dir = iotest::makeTempDir ();
    fs::current_path (dir);
    g_onError = ZCCallback::create (countError, "", 0);
    ZCFileSystem* files = ZCFileSystem::instance ();
    bool ok = files->getBaseDir () == dir + "/" && files->getResourcesDir () == dir + "/Resources/"
              && fs::is_directory (dir + "/Resources") && fs::current_path () == dir + "/Resources"
              && files->getCurrentDir () == dir + "/Resources" && g_errorCalls == 1;
    // Built before the folder is removed: the process stands inside it, and fs::current_path ()
    // throws once the current directory is gone.
    std::string reason = std::string ("base ") + files->getBaseDir () + ", current " + fs::current_path ().string ()
                         + ", g_onError calls " + std::to_string (g_errorCalls);
    fs::remove_all (dir);
    finish (ok, reason);
}

// A regular file already holds the name Resources, so the directory cannot be made. The start must
// then leave the current directory where it was and set the error text.
[[noreturn]] void startBesideAFileNamedResources ()
{
    std::string dir = iotest::makeTempDir ();
    fs::current_path (dir);
    iotest::writeFile (dir + "/Resources", "not a folder");
    g_onError = ZCCallback::create (countError, "", 0);
    ZCFileSystem* files = ZCFileSystem::instance ();
    std::string text = ZEK::getErrorText ();
    bool ok = text == "Cant create \"Resources\"directory" && g_errorCalls == 1
              && files->getCurrentDir () == dir;
    ZCResource record;
    record.name = "Resources";
    ok = ok && files->loadResource (record) == -1; // every load fails
    fs::remove_all (dir);
    finish (ok, "text \"" + text + "\", g_onError calls " + std::to_string (g_errorCalls));
}

// A null dataHome or home means the variable is unset, which differs from an empty string. The
// environment is prepared before the first instance () call, and a null expected means that no
// folder may be found.
[[noreturn]] void appDataDir (const char* dataHome, const char* home, const char* expected)
{
    std::string dir = iotest::makeTempDir ();
    fs::current_path (dir);
    if (dataHome)
        setenv ("XDG_DATA_HOME", dataHome, 1);
    else
        unsetenv ("XDG_DATA_HOME");
    if (home)
        setenv ("HOME", home, 1);
    else
        unsetenv ("HOME");
    const char* found = ZCFileSystem::instance ()->getAppDataDir ();
    setenv ("XDG_DATA_HOME", "/changed", 1); // worked out once
    const char* again = ZCFileSystem::instance ()->getAppDataDir ();
    // again == found compares pointers, so the second call must hand back the very same string. In
    // the null case the changed variable must not turn a remembered failure into a result.
    bool ok = expected ? found && std::string (found) == expected && again == found : !found && !again;
    fs::remove_all (dir);
    finish (ok, std::string ("got ") + (found ? found : "null"));
}
}

TEST (FileSystemStartup, MakesResourcesAndChangesIntoIt)
{
    // gtest restores its flags after each test, so each test here sets the style again.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (startInEmptyFolder (), testing::ExitedWithCode (0), "");
}

TEST (FileSystemStartup, ReportsAResourcesFolderItCannotMake)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (startBesideAFileNamedResources (), testing::ExitedWithCode (0), "");
}

TEST (FileSystemStartup, AppDataDirFollowsXdgThenHome)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    struct Case
    {
        const char* dataHome;
        const char* home;
        const char* expected;
    };
    // An empty or relative XDG_DATA_HOME counts as unset and falls back to HOME plus
    // "/.local/share". With HOME empty or unset as well, the answer is null.
    const Case cases[] = {
        {"/data/home", "/home/u", "/data/home"},
        {"", "/home/u", "/home/u/.local/share"},
        {"relative/data", "/home/u", "/home/u/.local/share"},
        {nullptr, "/home/u", "/home/u/.local/share"},
        {nullptr, nullptr, nullptr},
        {"", "", nullptr},
    };
    // Each case gets its own child process, so each one meets a file system that has not yet
    // worked out its folder.
    for (const Case& c : cases)
        EXPECT_EXIT (appDataDir (c.dataHome, c.home, c.expected), testing::ExitedWithCode (0), "")
            << "XDG_DATA_HOME " << (c.dataHome ? c.dataHome : "unset") << ", HOME " << (c.home ? c.home : "unset");
}
