// game_driver's run: the script on the main thread inside the game's run
// loop (g_onRunStart), a frame being one pass of the framework's frame that
// ticks, input going in as os events, each followed by a frame.
#pragma once

#include <cstdint>
#include <istream>
#include <string>

struct GameDriverOptions
{
    bool realTime = false;      // keep the real clock and the GL pacing
    bool skipSplashes = false;  // a key press in each loading frame that shows a splash
    std::string startDir;       // where the driver started: script paths are read from there
    // The desktop the game is told it runs on; 0 x 0 keeps the measured one.
    int desktopWidth = 0, desktopHeight = 0;
    // The game's fixed seed (gcServices::setFixedSeed), when seeded.
    bool seeded = false;
    uint32_t seed = 0;
};

// Puts the script into g_onRunStart, fixes the game's seed when seeded and,
// unless realTime, replaces the clock the frame timers read with the virtual
// one. script must outlive the run.
void installDriver (const GameDriverOptions& options, std::istream& script);
// runScript's status: 0 after the whole script, 1 after a bad line,
// kScriptEndedEarly when the run ended with lines of it still to come.
int driverScriptStatus ();
