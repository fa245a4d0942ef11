/*
 * Wraps SDL's video system and windows behind void* handles. startVideo comes first, though
 * createWindow calls it itself, and the thread it succeeds on becomes the main thread that
 * isMainThread and offMainThread compare against. Most window functions simply pass their request
 * to SDL and do nothing on a null handle, while the queries then return defaults.
 */
#include "engine/os/video.h"

#include "engine/os/gl_window.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <thread>

namespace os
{
namespace
{
// Read from any thread (message boxes); written once, on the main thread.
std::atomic<bool> g_started {false};
std::thread::id g_mainThread;
// Changes only when createWindow succeeds; a failed attempt leaves the earlier window in place.
SDL_Window* g_window = nullptr;

SDL_Window* sdl (void* window)
{
    return static_cast<SDL_Window*> (window);
}

void reportSdlError (const char* what)
{
    std::fprintf (stderr, "%s: %s\n", what, SDL_GetError ());
}
}

bool startVideo ()
{
    // Later calls succeed without a second SDL_Init, and they do not change which thread is the
    // main one.
    if (g_started)
        return true;
    // The close button must only ask to close; without this SDL would also
    // queue a quit when the last window closes, giving two requests.
    SDL_SetHint (SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_Init (SDL_INIT_VIDEO) != 0)
    {
        reportSdlError ("video start failed");
        return false;
    }
    // Keys are translated by the engine itself; an input method would only
    // hold keys back.
    SDL_StopTextInput ();
    // The id is stored before g_started is set, so a thread that sees the flag true also sees a
    // complete id.
    g_mainThread = std::this_thread::get_id ();
    g_started = true;
    return true;
}

bool videoStarted ()
{
    return g_started;
}

bool isMainThread ()
{
    return g_started && std::this_thread::get_id () == g_mainThread;
}

bool offMainThread (const char* call)
{
    // Before video starts this is false on every thread, and so is isMainThread; neither is simply
    // the opposite of the other.
    if (!g_started || std::this_thread::get_id () == g_mainThread)
        return false;
#ifndef NDEBUG
    std::fprintf (stderr, "%s off the main thread: not done\n", call);
#else
    (void) call;
#endif
    return true;
}

const char* videoDriver ()
{
    const char* name = g_started ? SDL_GetCurrentVideoDriver () : nullptr;
    return name ? name : "";
}

bool desktopSize (int& width, int& height)
{
    // Cleared first so that a failed query leaves 0 x 0 and not the caller's old values.
    width = height = 0;
    SDL_DisplayMode mode;
    if (!g_started || SDL_GetDesktopDisplayMode (0, &mode) != 0)
        return false;
    width = mode.w;
    height = mode.h;
    return true;
}

void* createWindow (const char* titleUtf8, int width, int height, bool openGL)
{
    if (!startVideo ())
        return nullptr;
    const char* title = titleUtf8 ? titleUtf8 : "";
    const Uint32 flags = SDL_WINDOW_HIDDEN;
    SDL_Window* window = nullptr;
    if (openGL)
    {
        // The framebuffer's format is fixed when the window is made.
        requestGlFramebuffer ();
        window = SDL_CreateWindow (title, 0, 0, width, height, flags | SDL_WINDOW_OPENGL);
        // A driver without OpenGL still gets a window; the device that wants
        // GL then finds windowHasOpenGL false.
        if (!window)
            reportSdlError ("OpenGL window not available");
    }
    // Reached with a null window either because OpenGL was not wanted or because the attempt above
    // failed; both take the plain flags.
    if (!window)
        window = SDL_CreateWindow (title, 0, 0, width, height, flags);
    if (!window)
    {
        reportSdlError ("window creation failed");
        return nullptr;
    }
    g_window = window;
    return window;
}

bool windowHasOpenGL (void* window)
{
    // Asks SDL for the window's actual flags, so a window that fell back to the plain kind answers
    // false.
    return window && (SDL_GetWindowFlags (sdl (window)) & SDL_WINDOW_OPENGL) != 0;
}

void* currentWindow ()
{
    return g_window;
}

BorderSizes borderSizes (void* window)
{
    BorderSizes sizes;
    // SDL takes the sides as top, left, bottom, right, which is not the order of the struct's
    // fields. A failed query resets all four to 0.
    if (window && SDL_GetWindowBordersSize (sdl (window), &sizes.top, &sizes.left, &sizes.bottom, &sizes.right) != 0)
        sizes = BorderSizes ();
    return sizes;
}

WindowState windowState (void* window)
{
    WindowState state;
    if (!window)
        return state;
    SDL_GetWindowPosition (sdl (window), &state.x, &state.y);
    SDL_GetWindowSize (sdl (window), &state.width, &state.height);
    const Uint32 flags = SDL_GetWindowFlags (sdl (window));
    state.visible = (flags & SDL_WINDOW_SHOWN) != 0;
    // SDL's desktop full-screen flag contains this bit, so the mode chosen by setFullscreen is
    // recognised here too.
    state.fullscreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
    // SDL flags the absence of a border, hence the reversed test.
    state.bordered = (flags & SDL_WINDOW_BORDERLESS) == 0;
    state.resizable = (flags & SDL_WINDOW_RESIZABLE) != 0;
    state.grabbed = SDL_GetWindowGrab (sdl (window)) == SDL_TRUE;
    return state;
}

void setBordered (void* window, bool bordered)
{
    if (window)
        SDL_SetWindowBordered (sdl (window), bordered ? SDL_TRUE : SDL_FALSE);
}

void setResizable (void* window, bool resizable)
{
    if (window)
        SDL_SetWindowResizable (sdl (window), resizable ? SDL_TRUE : SDL_FALSE);
}

void setFullscreen (void* window, bool fullscreen)
{
    if (window && SDL_SetWindowFullscreen (sdl (window), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        reportSdlError ("full-screen switch failed");
}

void setClientSize (void* window, int width, int height)
{
    // Sizes of zero or less are ignored, and the window keeps the size it has.
    if (window && width > 0 && height > 0)
        SDL_SetWindowSize (sdl (window), width, height);
}

void setClientPosition (void* window, int x, int y)
{
    if (window)
        SDL_SetWindowPosition (sdl (window), x, y);
}

void showWindow (void* window)
{
    if (window)
        SDL_ShowWindow (sdl (window));
}

void setTitle (void* window, const char* titleUtf8)
{
    if (window)
        SDL_SetWindowTitle (sdl (window), titleUtf8 ? titleUtf8 : "");
}

std::string getTitle (void* window)
{
    // The title is copied into the string, so the caller's copy does not depend on SDL's storage.
    return window ? std::string (SDL_GetWindowTitle (sdl (window))) : std::string ();
}

void releaseGrab (void* window)
{
    if (window)
        SDL_SetWindowGrab (sdl (window), SDL_FALSE);
}

void showCursor (bool visible)
{
    if (g_started)
        SDL_ShowCursor (visible ? SDL_ENABLE : SDL_DISABLE);
}
}
