// What every verb of window_tool stands on: the engine without a display (or
// on OpenGL with --gl), the data set mounted as the game mounts it, the text
// table, the tool's own input object fed through the os event queue, and
// the frames and snapshots a script asks for.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/text_table.h"
#include "engine/shell/frame_timer.h"
#include "engine/shell/input.h"
#include "tools/common/headless/headless_engine.h"
#include "tools/common/headless/script.h"
#include "tools/common/tool_cli.h"

struct WindowToolOptions
{
    std::string dir;                  // holds Resources/
    std::vector<std::string> mounts;  // groups mounted after the data set
    std::string strings;              // the text table's resource; empty: data/<lang>'s strings.xml
    bool gl = false;                  // draw on OpenGL (snapshots) instead of the recording device
};

class WindowToolSession : public ScriptHost
{
public:
    WindowToolSession () = default;
    ~WindowToolSession ();
    WindowToolSession (const WindowToolSession&) = delete;
    WindowToolSession& operator= (const WindowToolSession&) = delete;

    // Enters dir, starts the engine and mounts: the main repository when
    // Resources/ holds files of its own; with a game.plist there, everything
    // the game mounts at start-up and its language's text table (or
    // options.strings); then each group. Returns 0, 1 (the reason on
    // stderr, also when nothing at all mounted) or 3 (no OpenGL context).
    int open (const char* tool, const WindowToolOptions& options);

    // Turns a path given on the command line or in a script absolute, as seen
    // from where the tool started (the file layer works inside Resources/).
    std::string outsidePath (const std::string& path) const override;

    // game.plist's edition; empty without a game.plist.
    const std::string& editionName () const { return edition; }

    // The text table, or null when none was loaded.
    ZCTextTable* textTable () { return tableLoaded ? &table : nullptr; }

    // An os event for the tool's input object, pumped at once.
    void pointerTo (int x, int y) override;
    void keyDown (int key, bool shift = false, wchar_t character = 0) override;
    void keyUp (int key, bool shift = false) override;

    // From now on the frames run a frame timer (g_frameTimer) over a fake
    // millisecond clock that moves by each frame's time, for what reads the
    // tick times (the slide effect).
    void useFakeClock ();
    // One frame: the input aged, g_frameTime = dt (or, on the fake clock,
    // the clock moved on to the script's time in whole milliseconds and the
    // timer ticked), update, then a drawn frame.
    void frame (float dt, const std::function<void ()>& update, const std::function<void ()>& draw) override;
    // Flushes the batch and answers the vertices handed to the device since
    // the last call.
    int batchedVertices () override;
    // With OpenGL: a frame cleared to opaque black, draw, read back into path
    // (PNG, or P6 for ".ppm"). False when it cannot be made or written.
    bool snapshot (const std::string& path, const std::function<void ()>& draw) override;
    bool hasGl () const override { return glRenderer != nullptr; }

    ZCInput input;

private:
    const char* tool = "window_tool";
    std::string startDir;
    // Declared before the engine, so that the repository gives its textures
    // back while the window's renderer still lives.
    std::unique_ptr<ZCRenderer> glRenderer;
    HeadlessEngine engine;
    ZCTextTable table;
    bool tableLoaded = false;
    std::string edition;
    uint64_t countedVertices = 0; // the renderer's flushed vertices at the last count
    std::unique_ptr<ZCFrameTimer> frameTimer; // on the fake clock, when used
    double scriptSeconds = 0.0;                // the script's time on it

    ZCRenderer* renderer () const;
    void pump ();
    void keyEvent (bool down, int key, bool shift, wchar_t character);
};

// The script a verb runs and the session it runs on, in the order they
// come and go.
struct ScriptSession
{
    std::ifstream scriptFile;
    std::istream* script = nullptr;
    WindowToolSession session;

    // The script opened on scriptPath, then, once ready (when given) answers
    // true, the session started on options: 0, or the status to end with
    // (the reason on stderr).
    int open (const char* tool, const std::string& scriptPath, const WindowToolOptions& options,
              const std::function<bool ()>& ready = nullptr);
};

// A verb's whole run: its command line read by parse into a fresh Arguments
// (the usage, status 2, when it does not fit), then run on them, with the
// readers' exceptions (damaged data) reported as tool.
template <class Arguments, class Parse, class Run>
int runParsedVerb (int argc, char** argv, const char* tool, const char* usage, Parse parse, Run run)
{
    Arguments args;
    if (!parse (argc, argv, args))
        return ZEK::toolUsage (usage);
    return ZEK::runGuarded (tool, nullptr, [&args, &run] { return run (args); });
}
