/*
 * Brings up video, a window and a renderer in that order, each step needing the one before, and
 * gives up with null and one stderr line at the first that fails.
 */
#include "tools/common/headless/gl_renderer.h"

#include <cstdio>

#include "engine/os/gl_window.h"
#include "engine/os/video.h"

std::unique_ptr<ZCRenderer> startRenderer (const char* name)
{
    void* window = nullptr;
    if (os::startVideo ())
    {
        os::requestGlFramebuffer ();
        window = os::createWindow (name, kFrameWidth, kFrameHeight, true);
    }
    // The window is still null when video did not start, so this one test covers both failures.
    if (!window || !os::windowHasOpenGL (window))
    {
        std::fprintf (stderr, "%s: no OpenGL window\n", name);
        return nullptr;
    }
    // An unmapped window's pixels are undefined on X11.
    os::showWindow (window);
    auto renderer = std::make_unique<ZCRenderer> ();
    if (renderer->init (window, 0.1f, 0.0f) != 1)
    {
        std::fprintf (stderr, "%s: no OpenGL context\n", name);
        return nullptr;
    }
    renderer->getDevice ()->setPacing (false);
    int w = 0, h = 0;
    renderer->getDevice ()->frameSize (w, h);
    // A drawable scaled to 2048x1536, say, is refused here, so callers can rely on the fixed frame
    // size.
    if (w != kFrameWidth || h != kFrameHeight)
    {
        std::fprintf (stderr, "%s: no frame of %dx%d (drawable %dx%d)\n", name, kFrameWidth, kFrameHeight, w, h);
        return nullptr;
    }
    renderer->setClearColor (0xFF000000u);
    return renderer;
}
