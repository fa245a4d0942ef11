// The application framework: the process entry, the one framework object with
// its settings, the platform objects it creates and deletes, and the
// rate-limited frame loop. The callback table through which the game is driven
// and the platform objects' pointers are declared one floor down, in
// engine/shell/framework_state.h, for the layers in between to read.
#pragma once

#include <cstdint>
#include <string>

#include "engine/data/callback.h"
#include "engine/data/math.h"
#include "engine/shell/frame_timer.h"
#include "engine/shell/framework_state.h"

class ZCPropertyMap;
class ZCThread;

// Plain settings, the first part of the framework object.
struct ZCApplicationSettings
{
    bool fullscreen = false;
    bool useDesktopResolution = false; // full screen keeps the desktop size, letterboxed
    bool running = false;              // cleared by anyone to end the run
    std::string title = "Tamsel Game";
    std::string name = "Tamsel";
    ZS_POINTi screenSize;                 // the desktop, filled by init
    ZS_POINTi windowSize {1024, 768};     // the logical screen and client size
    int measuredDrawRate = 0;             // frames drawn in the last accounting second
    int drawRateLimit = 60;               // 0: no limit
    int measuredTickRate = 0;             // ticks in the last accounting second
    int tickRateLimit = 0;                // 0: no limit
};

class ZCApplication : public ZCApplicationSettings
{
public:
    float drawTimeAccumulator = 0.0f;
    float tickTimeAccumulator = 0.0f;
    ZCFrameTimer tickTimer;               // the tick limiter's own clock, started at construction
    int drawCount = 0;
    int tickCount = 0;
    ZCThread* soundThread = nullptr;

    // The one framework object, made on first call.
    static ZCApplication* instance ();

    // Creates the platform objects and returns g_onInit's result; -1 when the
    // renderer cannot start (g_onInit is then not called), -108 without g_onInit.
    int init (const char* title);
    // The frame loop; returns when running is cleared.
    void run ();
    // One pass of the tick limiter and, when it lets the pass through, one tick.
    // Returns 0. ticked() tells whether the last call ticked.
    int tick ();
    bool ticked () const { return lastPassTicked; }
    // One pass of the draw limiter and, when due, one frame.
    void draw ();
    // The tick's limiter: false (after sleeping out the slot) when early.
    bool limitTickRate ();
    // Stops the sound thread and deletes the platform objects; always 1.
    int shutdown ();
    void setDisplayMode (int width, int height, bool fullscreen, bool useDesktopResolution);

    // Callback bodies the framework installs in its own slots.
    static int defaultClose (intptr_t context);      // ends the process with -100500
    static int runOneFrame (intptr_t context);       // -109 when not running, else 1
    static int releaseResource (intptr_t handle);    // releases the entry holding handle; 0
    static int soundThreadMain (void* argument);     // updates sounds every 10 ms until stopped

    // Stores the argument pairs (-key value, -flag) into map; argv[0] included,
    // which is ignored unless it begins with "-".
    static void parseCommandLine (int argc, char** argv, ZCPropertyMap& map);

private:
    ZCApplication () = default;
    bool lastPassTicked = false;
};

// Registers the game's main function before main runs (a static object in the
// program's own sources, so static linking keeps it).
class ZCMainRegistrar
{
public:
    using MainFunction = int (*)(intptr_t);
    ZCMainRegistrar (MainFunction gameMain, const char* text1 = "", const char* text2 = "");
    std::string text1, text2; // stored, never read
};

// The framework object; null outside init..shutdown. The platform objects,
// the frame time and the callback table are in framework_state.h.
extern ZCApplication* g_app;
