// game_driver: the real game, headless and scripted.
//
//   game_driver [--real-time] [--skip-splashes] [--desktop W H] [--seed N] SCRIPT
//               [-- -KEY VALUE ...]
//
// Run from the folder that holds Resources/. SCRIPT is a file or "-" (standard
// input); the pairs after "--" are the game's command line. The script knows
// the lines of `window_tool game` (among them cards, stock, props, pair,
// autoplay N and expect open|label|player: tools/common/headless/game_lines.h)
// and its own:
//   state, title, snapshot FILE, quit
//   ready [MAX]      frames until the game runs: "ready FRAMES MS GAP", GAP
//                    the longest real time of one loading frame in ms
//   perf N           N frames: "perf frames=N median_us=M p99_us=P max_us=X
//                    draws=D", the times of the game's frame callback (update
//                    and drawing with their flushes; no present, no pacing),
//                    D the median draw calls of a frame
//   savestorm N      "storm" (flushed at once), then N times the player's
//                    "player_undo_counter" + 1 and a save of the players,
//                    then "stormed N"
//   expect pixel X Y RRGGBB TOL   a pixel of the last snapshot, each channel
//                    within TOL; failed, "failed LINE: got RRGGBB" and status 1
// --desktop makes the game see a desktop of W x H pixels (both above 0) from
// its first frame. --seed N (0..4294967295) seeds the game's generators when
// the game begins to run and at each level start, so that the deals, the
// bonus cards and the bonuses follow from N and the script alone (each
// frame's clock step is then rounded to whole ms on its own): two runs of one
// script with one seed from the same saves print the same lines, except the
// real times (the MS and GAP of `ready`, the `perf` lines, the max_us of
// autoplay's `played`) and the frame count of `ready` (the loader is a real
// thread). Without --seed the game draws as it always does. Exit status: 0
// after a normal run, 1 after a bad line, a failed expectation or a normal
// end with script lines still to come, 2 for a usage error, else the game's
// own.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <istream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/data/property_map.h"
#include "engine/platform/application.h"
#include "engine/shell/framework_state.h"
#include "engine/shell/thread.h"
#include "game/app/game_callbacks.h"
#include "tools/common/headless/script.h"
#include "tools/common/tool_cli.h"
#include "tools/game_driver/driver.h"

namespace
{
constexpr const char* kTool = "game_driver";
constexpr int kNormalRun = 100500;

const char kUsage[] =
    "usage: game_driver [--real-time] [--skip-splashes] [--desktop W H] [--seed N] SCRIPT [-- -KEY VALUE ...]\n"
    "  --seed N (0..4294967295): runs of one script print the same lines, but for the real times\n"
    "  (ready's MS and GAP, perf, played's max_us) and ready's frame count\n";

// A whole decimal number above 0.
bool readSize (const char* text, int& out)
{
    char* end = nullptr;
    const long value = std::strtol (text, &end, 10);
    if (end == text || *end != 0 || value <= 0 || value > 100000)
        return false;
    out = int (value);
    return true;
}

std::string currentDir ()
{
    std::vector<char> buffer (4096);
    return getcwd (buffer.data (), buffer.size ()) ? std::string (buffer.data ()) : std::string ();
}
}

int main (int argc, char** argv)
{
    GameDriverOptions options;
    std::string scriptPath;
    int i = 1;
    for (; i < argc; ++i)
    {
        const char* argument = argv[i];
        if (std::strcmp (argument, "--") == 0)
        {
            ++i;
            break;
        }
        if (std::strcmp (argument, "--real-time") == 0)
            options.realTime = true;
        else if (std::strcmp (argument, "--skip-splashes") == 0)
            options.skipSplashes = true;
        else if (std::strcmp (argument, "--desktop") == 0)
        {
            if (i + 2 >= argc || !readSize (argv[i + 1], options.desktopWidth) ||
                !readSize (argv[i + 2], options.desktopHeight))
                return ZEK::toolUsage (kUsage);
            i += 2;
        }
        else if (std::strcmp (argument, "--seed") == 0)
        {
            if (i + 1 >= argc || !ZEK::readSeed (argv[i + 1], options.seed))
                return ZEK::toolUsage (kUsage);
            options.seeded = true;
            ++i;
        }
        else if (argument[0] == '-' && argument[1] == '-')
            return ZEK::toolUsage (kUsage);
        else if (scriptPath.empty ())
            scriptPath = argument;
        else
            return ZEK::toolUsage (kUsage);
    }
    if (scriptPath.empty ())
        return ZEK::toolUsage (kUsage);
    options.startDir = currentDir ();

    std::ifstream scriptFile;
    std::istream* script = nullptr;
    if (!openScript (kTool, scriptPath, scriptFile, script))
        return ZEK::kToolUsage;

    // The game's command line: the pairs after "--" (argv[0] is skipped).
    g_commandLine = new ZCPropertyMap;
    std::vector<char*> pairs {argv[0]};
    for (; i < argc; ++i)
        pairs.push_back (argv[i]);
    ZCApplication::parseCommandLine (int (pairs.size ()), pairs.data (), *g_commandLine);

    installDriver (options, *script);
    const int result = gameMain (0);
    // A bad line fails the run whatever the game did; a run that ended
    // before its script did shows the game's own status when that tells of
    // a failure (a damaged data set, say), else fails as the script's.
    const int scriptStatus = driverScriptStatus ();
    const int status = scriptStatus == 1         ? ZEK::kToolFailure
                       : result != kNormalRun    ? result
                       : scriptStatus != 0       ? ZEK::kToolFailure
                                                 : ZEK::kToolSuccess;

    // As the framework's entry point ends: a thread still running (the
    // loader after a close while loading, the sound thread) would abort the
    // process in its destructor at exit.
    if (ZCThread::runningCount () > 0)
    {
        std::fflush (stdout);
        std::fflush (stderr);
        std::_Exit (status);
    }
    return status;
}
