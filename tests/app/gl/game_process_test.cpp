// The game's executable run as a user runs it, on a copy of the built data
// set and with an application-data folder of its own: its exit status at
// SIGTERM, at a failed start and at a missing description, and what it
// leaves in the application-data folder.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/common/time_limit.h"

namespace
{
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Only a game that hangs runs into it: a loaded machine or a sanitizer
// build starts slowly, and the waits end as soon as the game gets there.
const auto kTimeout = zctest::timeLimit (std::chrono::seconds (180));

std::string readFile (const fs::path& path)
{
    std::ifstream in (path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf ();
    return text.str ();
}

void writeFile (const fs::path& path, const std::string& text)
{
    std::ofstream (path, std::ios::binary) << text;
}

// A run folder (a copy of Resources) and an application-data folder, both
// removed at the end.
class GameProcess : public ::testing::Test
{
protected:
    fs::path root, run, home, saves;
    pid_t pid = -1;
    int watch = -1;
    int savesSeen = 0; // players.save put in place so far

    void SetUp () override
    {
        std::string pattern = (fs::temp_directory_path () / "zc_game_XXXXXX").string ();
        ASSERT_NE (mkdtemp (pattern.data ()), nullptr);
        root = pattern;
        run = root / "run";
        home = root / "home";
        fs::create_directories (run);
        fs::copy (fs::path (ZC_RUN_DIR) / "Resources", run / "Resources", fs::copy_options::recursive);
        // The edition's company and product name the folder.
        saves = home / "Tamsel" / "CardSolitaire";
        fs::create_directories (saves);
        watch = inotify_init1 (IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE (watch, 0);
        // A save is written aside and renamed into place: one event each.
        ASSERT_GE (inotify_add_watch (watch, saves.c_str (), IN_MOVED_TO), 0);
    }
    void TearDown () override
    {
        if (pid > 0)
        {
            kill (pid, SIGKILL);
            waitpid (pid, nullptr, 0);
        }
        if (watch >= 0)
            close (watch);
        std::error_code error;
        fs::remove_all (root, error);
    }

    fs::path resource (const char* name) const { return run / "Resources" / name; }
    std::string errors () const { return readFile (root / "stderr.txt"); }

    void start (const std::vector<std::string>& args = {})
    {
        pid = fork ();
        ASSERT_GE (pid, 0);
        if (pid == 0)
        {
            if (chdir (run.c_str ()) != 0)
                _exit (127);
            setenv ("XDG_DATA_HOME", home.c_str (), 1);
            if (!std::getenv ("SDL_VIDEODRIVER"))
                setenv ("SDL_VIDEODRIVER", "offscreen", 1);
            const int err = open ((root / "stderr.txt").c_str (), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int out = open ("/dev/null", O_WRONLY);
            dup2 (err, 2);
            dup2 (out, 1);
            std::vector<char*> argv {const_cast<char*> (ZC_GAME)};
            for (const std::string& arg : args)
                argv.push_back (const_cast<char*> (arg.c_str ()));
            argv.push_back (nullptr);
            execv (ZC_GAME, argv.data ());
            _exit (127);
        }
    }

    // Reads the rename events that are there; true when players.save was one.
    void readSaves ()
    {
        alignas (inotify_event) char buffer[4096];
        for (ssize_t n; (n = read (watch, buffer, sizeof buffer)) > 0;)
            for (char* at = buffer; at < buffer + n;)
            {
                const auto* event = reinterpret_cast<const inotify_event*> (at);
                if (event->len && std::strcmp (event->name, "players.save") == 0)
                    ++savesSeen;
                at += sizeof (inotify_event) + event->len;
            }
    }

    // Waits until players.save has been put in place count times in all
    // while the game runs; false when the game ended first or time ran out.
    bool waitForSaves (int count)
    {
        const auto end = Clock::now () + kTimeout;
        while (Clock::now () < end)
        {
            readSaves ();
            if (savesSeen >= count)
                return true;
            if (waitpid (pid, nullptr, WNOHANG) != 0)
            {
                pid = -1;
                return false;
            }
            pollfd ready {watch, POLLIN, 0};
            poll (&ready, 1, 100);
        }
        return false;
    }

    // The exit status; -1 for a signal or after the timeout.
    int waitForExit ()
    {
        const auto end = Clock::now () + kTimeout;
        int raw = 0;
        while (Clock::now () < end)
        {
            const pid_t done = waitpid (pid, &raw, WNOHANG);
            if (done == pid)
            {
                pid = -1;
                readSaves ();
                return WIFEXITED (raw) ? WEXITSTATUS (raw) : -1;
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
        }
        return -1;
    }

    // A first run to the game and out: the save files of a known player.
    void runToTheGameAndStop ()
    {
        start ();
        // The loader selects the first player (one save), the switch selects
        // it again on the main thread (a second): the game runs.
        ASSERT_TRUE (waitForSaves (2)) << errors ();
        kill (pid, SIGTERM);
        EXPECT_EQ (waitForExit (), 148) << errors ();
    }
};

TEST_F (GameProcess, SigtermInTheGameEndsWith148AfterSavingBothFiles)
{
    runToTheGameAndStop ();
    // The teardown saved the players once more.
    EXPECT_EQ (savesSeen, 3);
    EXPECT_TRUE (fs::is_regular_file (saves / "players.save"));
    EXPECT_TRUE (fs::is_regular_file (saves / "game.plist"));
}

TEST_F (GameProcess, SigtermWhileLoadingEndsWith148AndSavesNothing)
{
    runToTheGameAndStop ();
    const std::string players = readFile (saves / "players.save");
    const std::string settings = readFile (saves / "game.plist");
    ASSERT_FALSE (players.empty ());

    // Splashes that stay for good: the loading screen is still up when the
    // signal comes, whenever it comes.
    const fs::path screen = resource ("data/share/main/other/screen_loading.xml");
    std::string description = readFile (screen);
    bool held = false;
    for (const char* time : {"time_per_splash=\"2.0\"", "time_per_splash=\"2\""})
        if (const size_t at = description.find (time); at != std::string::npos)
        {
            description.replace (at, std::strlen (time), "time_per_splash=\"100000\"");
            held = true;
        }
    if (!held)
        GTEST_SKIP () << "the data set's loading screen shows no splashes to hold it up";
    writeFile (screen, description);

    savesSeen = 0;
    start ();
    // The loader's own player selection.
    ASSERT_TRUE (waitForSaves (1)) << errors ();
    kill (pid, SIGTERM);
    EXPECT_EQ (waitForExit (), 148) << errors ();
    EXPECT_EQ (savesSeen, 1);
    EXPECT_EQ (readFile (saves / "players.save"), players);
    EXPECT_EQ (readFile (saves / "game.plist"), settings);
}

TEST_F (GameProcess, FailedStartsEndWith108OrWith255)
{
    struct Case
    {
        const char* name;
        void (*change) (const fs::path& resources);
        int status;
        const char* error;
    };
    const Case cases[] = {
        {"unknown edition",
         [] (const fs::path& resources) {
             std::string settings = readFile (resources / "game.plist");
             const std::string from = "<string>classic</string>";
             settings.replace (settings.find (from), from.size (), "<string>x</string>");
             writeFile (resources / "game.plist", settings);
         },
         108, "EDITION with name \"x\" not found"},
        {"missing language folder", [] (const fs::path& resources) { fs::remove_all (resources / "data/en"); }, 108,
         nullptr},
        {"missing resource list",
         [] (const fs::path& resources) { fs::remove (resources / "data/share/main/other/resource_list.xml"); }, 108,
         nullptr},
        {"missing loading screen",
         [] (const fs::path& resources) { fs::remove (resources / "data/share/main/other/screen_loading.xml"); }, 255,
         "screen_loading.xml"},
    };
    const fs::path pristine = root / "pristine";
    fs::copy (run / "Resources", pristine, fs::copy_options::recursive);
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        fs::remove_all (run / "Resources");
        fs::copy (pristine, run / "Resources", fs::copy_options::recursive);
        fs::remove_all (saves);
        fs::create_directories (saves);
        c.change (run / "Resources");
        start ();
        EXPECT_EQ (waitForExit (), c.status) << errors ();
        if (c.error)
        {
            EXPECT_NE (errors ().find (c.error), std::string::npos) << errors ();
        }
        if (c.status == 108)
        {
            EXPECT_FALSE (fs::exists (saves / "players.save"));
        }
    }
}
}

namespace
{
// A level from the command line, or a path naming none: the game gets past
// the switch, runs on and ends with 148 at SIGTERM after its teardown.
TEST_F (GameProcess, LevelFromTheCommandLineRunsOnEvenWhenItNamesNoLevel)
{
    for (const char* level : {"Pack01/level_01.xml", "no/such/level.xml"})
    {
        SCOPED_TRACE (level);
        savesSeen = 0;
        start ({"-level", level});
        ASSERT_TRUE (waitForSaves (2)) << errors ();
        EXPECT_EQ (waitpid (pid, nullptr, WNOHANG), 0);
        kill (pid, SIGTERM);
        EXPECT_EQ (waitForExit (), 148) << errors ();
        EXPECT_EQ (savesSeen, 3);
    }
}
}
