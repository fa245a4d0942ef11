/*
 * Runs the engine for a tool from a script instead of a player. Opening enters the data folder,
 * picks the renderer, mounts the resources and loads the text table, and the other calls build on
 * that. Pointer and key calls inject an os event and pump it at once into the session's input
 * object, which the next frame ages before it updates and draws. The engine's globals for input,
 * renderer and frame timer point at objects the session owns, so the destructor takes them back.
 */
#include "tools/window_tool/session.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/media/renderer.h"
#include "engine/os/clock.h"
#include "engine/os/events.h"
#include "engine/os/keys.h"
#include "engine/shell/framework_state.h"
#include "tools/common/headless/frame_image.h"
#include "tools/common/headless/game_resources.h"
#include "tools/common/headless/gl_renderer.h"
#include "tools/common/headless/xml_resource.h"

namespace
{
// Kept apart from the 1 of fail, so that a caller can tell a machine without OpenGL from bad data.
constexpr int kNoContext = 3;

int fail (const char* tool, const std::string& what)
{
    std::fprintf (stderr, "%s: %s\n", tool, what.c_str ());
    return 1;
}
}

namespace
{
// At namespace scope so that the clock lambda in useFakeClock can read it without capturing the
// session.
uint32_t g_fakeMs = 0;
}

WindowToolSession::~WindowToolSession ()
{
    // This body runs before the members are destroyed, so no global is left pointing at a deleted
    // timer or input object. The clock is taken out only if this session put it in.
    if (frameTimer)
    {
        g_frameTimer = nullptr;
        os::setFakeClock (nullptr, nullptr, nullptr);
    }
    g_input = nullptr;
    // Without --gl the owned pointer is null, so a renderer that belongs to the engine is not
    // touched here.
    if (g_renderer == glRenderer.get ())
        g_renderer = nullptr;
}

ZCRenderer* WindowToolSession::renderer () const
{
    // With --gl the engine's own renderer was reset in open, so at most one of the two exists
    // afterwards.
    return glRenderer ? glRenderer.get () : engine.renderer.get ();
}

std::string WindowToolSession::outsidePath (const std::string& path) const
{
    const std::filesystem::path p (path);
    if (p.is_absolute () || startDir.empty ())
        return path;
    // With a start folder of /work, "out/../a.png" becomes "/work/a.png". The work is done on the
    // text alone, so the file need not exist yet.
    return (std::filesystem::path (startDir) / p).lexically_normal ().string ();
}

int WindowToolSession::open (const char* toolName, const WindowToolOptions& options)
{
    tool = toolName;
    std::error_code ec;
    // Taken before engine.open, which changes the working folder. On failure it stays empty, and
    // outsidePath then returns paths unchanged.
    startDir = std::filesystem::current_path (ec).string ();
    std::string why;
    if (!engine.open (options.dir, why))
        return fail (tool, options.dir + ": " + why);
    g_input = &input;

    if (options.gl)
    {
        // Pictures restored later go to the window's device.
        engine.renderer.reset ();
        // Cleared before the new renderer is tried, so that a failed start leaves null here and
        // not a deleted object.
        g_renderer = nullptr;
        glRenderer = startRenderer (tool);
        if (!glRenderer)
            return kNoContext;
        g_renderer = glRenderer.get ();
    }

    StartupSettings settings;
    if (!mountToolResources (options.mounts, settings, why))
        return fail (tool, why);
    edition = settings.edition;
    // A named table wins, then strings.xml when the settings hold a language; with neither, no
    // table is loaded and textTable answers null.
    std::string textTableName = options.strings;
    // A game.plist was there: the language's table unless another is named.
    if (textTableName.empty () && !settings.lang.empty ())
        textTableName = "strings.xml";
    if (!textTableName.empty ())
    {
        XmlResource strings (textTableName);
        if (!strings.document)
            return fail (tool, textTableName + ": missing or not XML");
        table.load (*strings.document, 0, 0);
        tableLoaded = true;
    }
    return 0;
}

void WindowToolSession::pump ()
{
    ZEK::pumpMessages (&input, nullptr);
}

void WindowToolSession::pointerTo (int x, int y)
{
    os::Event event;
    event.kind = os::EventKind::MouseMove;
    event.x = x;
    event.y = y;
    os::injectEvent (event);
    pump ();
}

void WindowToolSession::keyEvent (bool down, int key, bool shift, wchar_t character)
{
    // A key event carries the pointer's last position, so a script moves the pointer first when
    // the place matters.
    os::injectEvent (scriptKeyEvent (down, key, shift, character, input.mousePosition.x, input.mousePosition.y));
    pump ();
}

void WindowToolSession::keyDown (int key, bool shift, wchar_t character)
{
    keyEvent (true, key, shift, character);
}

void WindowToolSession::keyUp (int key, bool shift)
{
    keyEvent (false, key, shift, 0);
}

void WindowToolSession::useFakeClock ()
{
    // The clock is zeroed and installed before the timer is made, so the timer never sees real
    // time.
    g_fakeMs = 0;
    os::setFakeClock ([] { return g_fakeMs; }, nullptr, nullptr);
    frameTimer = std::make_unique<ZCFrameTimer> ();
    frameTimer->output = &g_frameTime;
    g_frameTimer = frameTimer.get ();
    scriptSeconds = 0.0;
}

void WindowToolSession::frame (float dt, const std::function<void ()>& update, const std::function<void ()>& draw)
{
    input.ageKeys ();
    if (frameTimer)
    {
        scriptSeconds += double (dt);
        // The running total is rounded, not each step: three frames of 1/60 s give 17, 33 and 50
        // ms, where rounding each step would drift to 51.
        g_fakeMs = uint32_t (std::llround (scriptSeconds * 1000.0));
        frameTimer->tick ();
    }
    else
        g_frameTime = dt;
    update ();
    ZCRenderer* r = renderer ();
    // The update has already run at this point, so a renderer that cannot begin a frame costs only
    // the drawing.
    if (r && r->beginFrame () == 1)
    {
        draw ();
        r->endFrame ();
    }
}

int WindowToolSession::batchedVertices ()
{
    ZCRenderer* r = renderer ();
    if (!r)
        return 0;
    // Counted at the flushes: an element's state changes flush the batch
    // part-way through its drawing.
    r->flush ();
    const uint64_t total = r->getFlushedVertexCount ();
    // With 180 vertices counted before and a total of 240 now, the answer is 60.
    const int count = int (total - countedVertices);
    countedVertices = total;
    return count;
}

bool WindowToolSession::snapshot (const std::string& path, const std::function<void ()>& draw)
{
    if (!glRenderer)
        return false;
    std::vector<uint32_t> pixels (size_t (kFrameWidth) * kFrameHeight);
    glRenderer->setClearColor (0xFF000000u);
    if (glRenderer->beginFrame () != 1)
        return false;
    draw ();
    // Vertices still in the batch would be absent from the picture, so they are flushed before the
    // read-back.
    glRenderer->flush ();
    const bool captured = glRenderer->getDevice ()->captureFrame (pixels.data (), kFrameWidth, kFrameHeight);
    glRenderer->endFrame ();
    // The frame has been ended whether or not the capture worked; a failed capture writes no file.
    return captured && writeFrameImage (path, pixels, kFrameWidth, kFrameHeight);
}

int ScriptSession::open (const char* tool, const std::string& scriptPath, const WindowToolOptions& options,
                         const std::function<bool ()>& ready)
{
    // The script is opened first because session.open changes the working folder, which would
    // break a relative script path. The ready check is skipped when the script does not open.
    if (!openScript (tool, scriptPath, scriptFile, script) || (ready && !ready ()))
        return ZEK::kToolFailure;
    return session.open (tool, options);
}
