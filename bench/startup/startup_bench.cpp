// One start of the whole game, timed: the framework's frame slot is wrapped
// around the game's, so each gameOnFrame call is measured where it runs.
// Prints the time from gameMain's call to the switch, the longest frame
// while loading and the mean gameOnFrame time of the first 120 game frames
// after it, then closes the run.
//
//   startup_bench [DIR]   (DIR holds Resources/; default: the current folder)
//
// Offscreen with null sound: SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include "engine/data/callback.h"
#include "engine/data/property_map.h"
#include "engine/platform/application.h"
#include "engine/shell/framework_state.h"
#include "engine/shell/thread.h"
#include "game/app/game_callbacks.h"

namespace
{
constexpr int kGameFrames = 120;
constexpr int kNormalRun = 100500;

using Clock = std::chrono::steady_clock;

Clock::time_point g_start;
ZCCallback* g_gameFrame = nullptr;
ZCCallback g_timedFrame;
ZCCallback g_runStart;
ZCCallback* g_gameRunEnd = nullptr;
ZCCallback g_runEnd;

double g_switchMs = -1.0;
double g_longestLoadingMs = 0.0;
double g_gameFramesMs = 0.0;
int g_gameFramesTimed = 0;

double msSince (Clock::time_point from)
{
    return std::chrono::duration<double, std::milli> (Clock::now () - from).count ();
}

int timedFrame (intptr_t)
{
    const int stateBefore = g_gameState;
    const Clock::time_point before = Clock::now ();
    const int result = ZCCallback::call (g_gameFrame, 0);
    const double ms = msSince (before);
    if (stateBefore == 0)
    {
        // The switch's own frame is a loading frame: it begins in state 0.
        if (ms > g_longestLoadingMs)
            g_longestLoadingMs = ms;
        if (g_gameState == 1)
            g_switchMs = msSince (g_start);
    }
    else if (g_gameFramesTimed < kGameFrames)
    {
        g_gameFramesMs += ms;
        if (++g_gameFramesTimed == kGameFrames)
            g_app->running = false;
    }
    return result;
}

// The game's own slots are back before its run end frees them.
int runEnd (intptr_t)
{
    g_onFrame = g_gameFrame;
    g_onRunEnd = g_gameRunEnd;
    return ZCCallback::call (g_gameRunEnd, 0);
}

int runStart (intptr_t)
{
    g_gameFrame = g_onFrame;
    g_timedFrame.function = &timedFrame;
    g_onFrame = &g_timedFrame;
    g_gameRunEnd = g_onRunEnd;
    g_runEnd.function = &runEnd;
    g_onRunEnd = &g_runEnd;
    return 1;
}

int finish (int code)
{
    // A loader still running would abort the process in its destructor.
    std::fflush (stdout);
    if (ZCThread::runningCount () > 0)
        std::_Exit (code);
    return code;
}
}

int main (int argc, char** argv)
{
    if (argc > 2 || (argc == 2 && chdir (argv[1]) != 0))
    {
        std::fprintf (stderr, "usage: startup_bench [DIR]\n");
        return 2;
    }
    g_commandLine = new ZCPropertyMap;
    g_runStart.function = &runStart;
    g_onRunStart = &g_runStart;

    g_start = Clock::now ();
    const int result = gameMain (0);
    if (result != kNormalRun || g_switchMs < 0.0 || g_gameFramesTimed < kGameFrames)
    {
        std::fprintf (stderr, "startup_bench: the run ended with %d after %d game frames\n", result,
                      g_gameFramesTimed);
        return finish (1);
    }
    std::printf ("switch_ms %.1f\nlongest_loading_frame_ms %.2f\nmean_game_frame_ms %.3f\n", g_switchMs,
                 g_longestLoadingMs, g_gameFramesMs / kGameFrames);
    return finish (0);
}
