#include "tools/game_driver/driver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/loader.h"
#include "engine/data/callback.h"
#include "engine/media/renderer.h"
#include "engine/os/clock.h"
#include "engine/os/events.h"
#include "engine/os/keys.h"
#include "engine/os/video.h"
#include "engine/platform/application.h"
#include "engine/shell/framework_state.h"
#include "engine/shell/input.h"
#include "engine/shell/native_window.h"
#include "game/app/game.h"
#include "game/app/game_callbacks.h"
#include "game/app/loading_screen.h"
#include "game/app/services.h"
#include "game/cards/player_solitaire.h"
#include "tools/common/headless/frame_image.h"
#include "tools/common/headless/game_lines.h"
#include "tools/common/headless/script.h"

namespace
{
constexpr const char* kTool = "game_driver";
constexpr float kFrameTime = 1.0f / 60.0f;
// The real seconds `ready` and the lines that wait for the switch allow: a
// limit for a hang, so generous for a start-up under the sanitizers on a
// busy machine.
constexpr int kReadySeconds = 300;
// The frames `quit` allows the run to end in.
constexpr int kQuitFrames = 600;

uint32_t g_virtualMs = 0;

using Clock = std::chrono::steady_clock;

// The game's state as the loading screen shows it; false once the game runs.
struct LoadingState
{
    int progress = 0;
    int splash = 0;
    int count = 0;
    bool done = false;
};

bool loadingState (LoadingState& state)
{
    if (g_gameState != 0)
        return false;
    if (gcLoadingScreen* screen = g_loadingScreen)
    {
        state.progress = screen->progress;
        state.splash = screen->splashIndex;
        state.count = int (screen->splashes.size ());
        state.done = screen->isDone ();
    }
    return true;
}

class DriverHost : public ScriptHost
{
public:
    DriverHost (const GameDriverOptions& options) : options (options) {}

    GameDriverOptions options;
    bool stopped = false;    // the run has ended: no more frames
    ZCCallback* gameFrame = nullptr;
    ZCCallback snapshotFrame;
    // The snapshot the next frame takes, and whether it was written.
    std::string pendingSnapshot;
    bool snapshotWritten = false;
    uint64_t countedVertices = 0;
    double virtualSeconds = 0.0;
    // The last frame's game callback: its microseconds (-1 before the
    // first) and the draw calls of its flushes.
    long long gameUs = -1;
    uint64_t gameDraws = 0;
    // The picture the last snapshot read back, 0xAARRGGBB, top row first.
    std::vector<uint32_t> lastPicture;
    int pictureWidth = 0, pictureHeight = 0;

    long long gameFrameMicros () const override { return gameUs; }

    // x, y are logical: the move comes from the window pixel the game's pump
    // reads back as that point, so a letterboxed full screen is pressed
    // where a player would press it.
    void pointerTo (int x, int y) override
    {
        const ZS_POINTi pixel = ZEK::logicalToPointer (g_window, ZS_POINTi (x, y));
        os::Event event;
        event.kind = os::EventKind::MouseMove;
        event.x = pixel.x;
        event.y = pixel.y;
        inject (event);
    }
    void keyDown (int key, bool shift, wchar_t character) override { keyEvent (true, key, shift, character); }
    void keyUp (int key, bool shift) override { keyEvent (false, key, shift, 0); }

    // The game's own frame runs; update and draw are the target's, which
    // here is that frame.
    void frame (float dt, const std::function<void ()>&, const std::function<void ()>&) override { oneFrame (dt); }

    int batchedVertices () override
    {
        if (!g_renderer)
            return 0;
        const uint64_t total = g_renderer->getFlushedVertexCount ();
        const int count = int (total - countedVertices);
        countedVertices = total;
        return count;
    }

    bool hasGl () const override { return g_renderer && g_renderer->getDevice (); }

    bool snapshot (const std::string& path, const std::function<void ()>&) override
    {
        pendingSnapshot = path;
        snapshotWritten = false;
        oneFrame (kFrameTime);
        pendingSnapshot.clear ();
        return snapshotWritten;
    }

    std::string outsidePath (const std::string& path) const override
    {
        if (path.empty () || path[0] == '/' || options.startDir.empty ())
            return path;
        return options.startDir + "/" + path;
    }

    // One pass of the framework's frame that ticks: on the virtual clock
    // every pass ticks; on the real one the tick limiter may hold a pass.
    void oneFrame (float dt)
    {
        if (stopped)
            return;
        if (options.skipSplashes)
        {
            LoadingState state;
            if (loadingState (state) && state.splash < state.count)
            {
                os::Event press;
                press.kind = os::EventKind::KeyDown;
                press.key = os::keySpace;
                os::injectEvent (press);
                press.kind = os::EventKind::KeyUp;
                os::injectEvent (press);
            }
        }
        if (!options.realTime)
        {
            // The clock counts whole milliseconds. Rounded as a running sum
            // the steps come out 16 or 17 by the frame's place in the run,
            // which in a seeded run would carry the number of loading frames
            // (and of frames a window took to settle meanwhile) into every
            // timer; there each frame's own step is rounded instead.
            if (options.seeded)
                g_virtualMs += uint32_t (std::llround (double (dt) * 1000.0));
            else
            {
                virtualSeconds += double (dt);
                g_virtualMs = uint32_t (std::llround (virtualSeconds * 1000.0));
            }
        }
        for (;;)
        {
            if (ZCCallback::call (g_onOneFrame, 0) != 1)
            {
                stopped = true;
                return;
            }
            if (g_app->ticked ())
                return;
        }
    }

    // Frames until the switch: their count, -1 when seconds of real time
    // were not enough or the run ended first. gapMs: the longest real time
    // one of those frames took.
    int untilSwitch (int seconds, long long* gapMs = nullptr)
    {
        const Clock::time_point end = Clock::now () + std::chrono::seconds (seconds);
        for (int frames = 0;; ++frames)
        {
            if (g_gameState == 1)
                return frames;
            if (stopped || Clock::now () >= end)
                return -1;
            const Clock::time_point start = Clock::now ();
            oneFrame (kFrameTime);
            const long long ms =
                std::chrono::duration_cast<std::chrono::milliseconds> (Clock::now () - start).count ();
            if (gapMs && ms > *gapMs)
                *gapMs = ms;
        }
    }

    // A close request, then frames until the run ends: false when it does not.
    bool quit ()
    {
        if (stopped)
            return true;
        os::Event close;
        close.kind = os::EventKind::Close;
        os::injectEvent (close);
        for (int i = 0; i < kQuitFrames && !stopped; ++i)
            oneFrame (kFrameTime);
        return stopped;
    }

private:
    void inject (const os::Event& event)
    {
        os::injectEvent (event);
        oneFrame (kFrameTime);
    }

    void keyEvent (bool down, int key, bool shift, wchar_t character)
    {
        const int x = g_input ? g_input->mousePosition.x : 0;
        const int y = g_input ? g_input->mousePosition.y : 0;
        inject (scriptKeyEvent (down, key, shift, character, x, y));
    }
};

// The driver's own lines, and the game's once the game runs.
class DriverLines : public ScriptTarget
{
public:
    DriverLines (DriverHost& host, GameLines& game) : host (host), game (game) {}

    ZEK::ZC_GUI_CONTAINER& container () override { return game.container (); }
    // The host's frame is the game's own: nothing to add to it.
    void update () override {}
    void draw () override {}
    void drawCounted () override {}
    void keyDown (int) override {}
    void keyUp (int) override {}
    void mouseMove () override {}

    bool ownLine (const ScriptLine& line, bool& ok, std::string& error) override
    {
        // The lines that run before the game has started.
        static const ScriptVerb<DriverLines> kLoading[] = {
            {"state", "no arguments", 0, 0, &DriverLines::stateLine},
            {"ready", "a number of seconds or nothing", 0, 1, &DriverLines::readyLine},
            {"title", "no arguments", 0, 0, &DriverLines::titleLine},
            {"quit", "no arguments", 0, 0, &DriverLines::quitLine},
            {"perf", "a number of frames", 1, 1, &DriverLines::perfLine},
        };
        static const ScriptVerb<DriverLines> kExpectations[] = {
            {"pixel", "pixel X Y RRGGBB TOL", 4, 4, &DriverLines::expectPixel},
        };
        if (runVerb (*this, kLoading, line, ok, error) ||
            (line.verb == "expect" && runVerb (*this, kExpectations, line, ok, error, 1)))
            return true;
        // Time, input, drawing and snapshots run in any state.
        static const char* const kAnyState[] = {"frames", "move", "click", "down", "up", "type", "draw", "snapshot"};
        for (const char* any : kAnyState)
            if (line.verb == any)
                return false;
        // The rest reach windows, players or the catalogue, which the loader
        // holds until the switch.
        if (g_gameState != 1)
        {
            if (host.untilSwitch (kReadySeconds) < 0)
            {
                ok = line.refuse (error, host.stopped ? "the run ended before the game started"
                                                      : "the game did not start within " +
                                                            std::to_string (kReadySeconds) + " s");
                return true;
            }
        }
        watch ();
        static const ScriptVerb<DriverLines> kRunning[] = {
            {"savestorm", "a number of saves", 1, 1, &DriverLines::savestormLine},
        };
        return runVerb (*this, kRunning, line, ok, error) || game.ownLine (line, ok, error);
    }

    // The actions and the managers' scripts printed from the switch on.
    void watch ()
    {
        if (watching || g_gameState != 1)
            return;
        if (gcGame* object = gcServices::getGame ())
        {
            watchGame (*object);
            watching = true;
        }
    }

    ~DriverLines () override
    {
        if (watching)
            unwatchGame ();
    }

private:
    DriverHost& host;
    GameLines& game;
    bool watching = false;

    bool stateLine (const ScriptLine&, std::string&)
    {
        LoadingState state;
        if (loadingState (state))
            std::printf ("state 0 %d %d %d %d\n", state.progress, state.splash, state.count, state.done ? 1 : 0);
        else
            std::printf ("state 1\n");
        return true;
    }

    // ready [SECONDS]
    bool readyLine (const ScriptLine& line, std::string&)
    {
        int most = kReadySeconds;
        if ((line.words.size () == 1 && !wholeNumber (line.words[0], most)) || most < 0)
            return false;
        const Clock::time_point start = Clock::now ();
        long long gap = 0;
        const int frames = host.untilSwitch (most, &gap);
        const long long ms = std::chrono::duration_cast<std::chrono::milliseconds> (Clock::now () - start).count ();
        if (frames >= 0)
            std::printf ("ready %d %lld %lld\n", frames, ms, gap);
        else if (!host.stopped)
            std::printf ("timeout ready\n");
        return true;
    }

    bool titleLine (const ScriptLine&, std::string&)
    {
        std::printf ("title %s\n", g_window ? os::getTitle (g_window->getHandle ()).c_str () : "");
        return true;
    }

    bool quitLine (const ScriptLine& line, std::string& error)
    {
        return host.quit () || line.refuse (error, "the run did not end");
    }

    // perf FRAMES
    bool perfLine (const ScriptLine& line, std::string&)
    {
        int count = 0;
        if (!wholeNumber (line.words[0], count) || count <= 0)
            return false;
        perf (count);
        return true;
    }

    // savestorm SAVES
    bool savestormLine (const ScriptLine& line, std::string& error)
    {
        int count = 0;
        if (!wholeNumber (line.words[0], count) || count < 0)
            return false;
        gPlayer_Solitaire* player = gcServices::getCurrentPlayer ();
        if (!player)
            return line.refuse (error, "no current player");
        // Out at once: a kill may follow the word.
        std::printf ("storm\n");
        std::fflush (stdout);
        for (int i = 0; i < count; ++i)
        {
            player->addProperty ("player_undo_counter", 1);
            gcGame::savePlayers ();
        }
        std::printf ("stormed %d\n", count);
        return true;
    }

    // count frames, then the game callback's times and draw calls.
    void perf (int count)
    {
        std::vector<long long> times;
        std::vector<uint64_t> draws;
        for (int i = 0; i < count && !host.stopped; ++i)
        {
            host.oneFrame (kFrameTime);
            times.push_back (std::max (host.gameUs, 0LL));
            draws.push_back (host.gameDraws);
        }
        if (times.empty ())
            times.push_back (0), draws.push_back (0);
        std::sort (times.begin (), times.end ());
        std::sort (draws.begin (), draws.end ());
        const size_t n = times.size ();
        // The 99th percentile: the smallest time at least 99 % of the frames keep to.
        const size_t p99 = std::min (n - 1, (n * 99 + 99) / 100 - 1);
        std::printf ("perf frames=%d median_us=%lld p99_us=%lld max_us=%lld draws=%llu\n", int (n), times[n / 2],
                     times[p99], times.back (), static_cast<unsigned long long> (draws[n / 2]));
    }

    // expect pixel X Y RRGGBB TOL against the last snapshot.
    bool expectPixel (const ScriptLine& line, std::string& error)
    {
        const std::vector<std::string>& words = line.words;
        int x = 0, y = 0, tolerance = 0;
        unsigned want = 0;
        char* end = nullptr;
        const bool colour = words[3].size () == 6 &&
                            (want = unsigned (std::strtoul (words[3].c_str (), &end, 16)), *end == 0) &&
                            words[3].find_first_not_of ("0123456789abcdefABCDEF") == std::string::npos;
        if (!colour || !wholeNumber (words[1], x) || !wholeNumber (words[2], y) || !wholeNumber (words[4], tolerance) ||
            tolerance < 0)
            return false;
        if (host.lastPicture.empty ())
            return failExpectation (line, "no snapshot", error);
        if (x < 0 || y < 0 || x >= host.pictureWidth || y >= host.pictureHeight)
            return failExpectation (line, "outside the " + std::to_string (host.pictureWidth) + "x" +
                                              std::to_string (host.pictureHeight) + " picture",
                                    error);
        const uint32_t got = host.lastPicture[size_t (y) * size_t (host.pictureWidth) + size_t (x)] & 0xFFFFFFu;
        bool near = true;
        for (int shift : {16, 8, 0})
            near = near && std::abs (int ((got >> shift) & 0xFF) - int ((want >> shift) & 0xFF)) <= tolerance;
        if (near)
            return true;
        char text[8];
        std::snprintf (text, sizeof text, "%06X", unsigned (got));
        return failExpectation (line, text, error);
    }
};

std::unique_ptr<DriverHost> g_host;
std::istream* g_script = nullptr;
int g_status = 0;
ZCCallback g_runStart;

// The frame slot around the game's: the snapshot is read back after
// gameOnFrame and a batch flush, before the frame is presented.
int snapshotFrame (intptr_t)
{
    // The game's frame is timed with the flush of what it drew, and no more.
    const uint64_t drawsBefore = g_renderer ? g_renderer->getFlushedDrawCount () : 0;
    const Clock::time_point start = Clock::now ();
    const int result = ZCCallback::call (g_host->gameFrame, 0);
    if (g_renderer)
        g_renderer->flush ();
    g_host->gameUs = std::chrono::duration_cast<std::chrono::microseconds> (Clock::now () - start).count ();
    g_host->gameDraws = g_renderer ? g_renderer->getFlushedDrawCount () - drawsBefore : 0;
    if (!g_host->pendingSnapshot.empty () && g_renderer && g_renderer->getDevice ())
    {
        int width = 0, height = 0;
        g_renderer->getDevice ()->frameSize (width, height);
        std::vector<uint32_t> pixels (size_t (width > 0 ? width : 0) * size_t (height > 0 ? height : 0));
        const std::string path = g_host->outsidePath (g_host->pendingSnapshot);
        const bool read = width > 0 && height > 0 && g_renderer->getDevice ()->captureFrame (pixels.data (), width, height);
        g_host->snapshotWritten = read && writeFrameImage (path, pixels, width, height);
        if (read)
        {
            g_host->lastPicture = std::move (pixels);
            g_host->pictureWidth = width;
            g_host->pictureHeight = height;
        }
        g_host->pendingSnapshot.clear ();
    }
    return result;
}

int runStart (intptr_t)
{
    DriverHost& host = *g_host;
    if (host.options.desktopWidth > 0 && host.options.desktopHeight > 0)
    {
        const ZS_POINTi desktop (host.options.desktopWidth, host.options.desktopHeight);
        if (g_window)
        {
            g_window->desktopWidth = desktop.x;
            g_window->desktopHeight = desktop.y;
        }
        g_app->screenSize = desktop;
    }
    if (!host.options.realTime)
    {
        // Every pass ticks and draws on the virtual clock: the limiters'
        // slots would otherwise round against the whole milliseconds.
        g_app->tickRateLimit = 0;
        g_app->drawRateLimit = 0;
        if (g_renderer && g_renderer->getDevice ())
            g_renderer->getDevice ()->setPacing (false);
    }
    host.gameFrame = g_onFrame;
    host.snapshotFrame.function = &snapshotFrame;
    g_onFrame = &host.snapshotFrame;

    gcGame* game = gcServices::getGame ();
    if (!game || !gcServices::getWindowManager ())
    {
        std::fprintf (stderr, "%s: the services made no game object\n", kTool);
        g_status = 1;
    }
    else
    {
        GameLines gameLines (*game, host);
        DriverLines lines (host, gameLines);
        g_status = runScript (kTool, host, lines, *g_script, false, [&host] { return host.stopped; });
        if (!host.quit ())
        {
            std::fprintf (stderr, "%s: the run did not end after a close request\n", kTool);
            g_app->running = false;
        }
    }
    if (!host.stopped)
        g_app->running = false;
    g_onFrame = host.gameFrame;
    return 1;
}
}

void installDriver (const GameDriverOptions& options, std::istream& script)
{
    g_host = std::make_unique<DriverHost> (options);
    g_script = &script;
    // The script owns the pointer and the keys. On a display shared with
    // other windows the real pointer's events (another window mapped or
    // closed under it) would move the game's pointer between a script's
    // move and its press, and that press would land elsewhere or nowhere.
    os::setSystemInputIgnored (true);
    g_runStart.function = &runStart;
    g_onRunStart = &g_runStart;
    if (options.seeded)
        gcServices::setFixedSeed (options.seed);
    if (!options.realTime)
    {
        g_virtualMs = 0;
        os::setFakeClock ([] { return g_virtualMs; }, nullptr, nullptr);
    }
}

int driverScriptStatus ()
{
    return g_status;
}
