// The one window and the display, behind an opaque handle. Only this layer
// knows the windowing system; everything above holds the window as a void*.
#pragma once

#include <string>

namespace os
{
// Starts the video system once. Closing the window then gives one close
// event and SIGINT/SIGTERM give one close event each (the process is not
// ended). False, with the reason on stderr, when it cannot start; a later call
// tries again. The thread of the first successful call is the main thread.
bool startVideo ();
bool videoStarted ();
// True on the thread that started the video system.
bool isMainThread ();
// True when the video system runs and the caller is on another thread: the
// calls the windowing system allows only on its own thread then do nothing
// (debug builds name call on stderr).
bool offMainThread (const char* call);
// The name of the running video driver ("x11", "wayland", "offscreen", ...);
// empty before startVideo.
const char* videoDriver ();

// The primary display's size in pixels; false (and 0 x 0) when unknown.
bool desktopSize (int& width, int& height);

// Creates the window, hidden, with a client area of width x height at the
// display's origin and a UTF-8 title. With openGL, the framebuffer of
// requestGlFramebuffer (gl_window.h) is asked for and the window is made for
// an OpenGL context when the driver can (see windowHasOpenGL). Null on failure,
// with the reason on stderr. The window created last is "the window" of
// message boxes. The window stays until the process ends.
void* createWindow (const char* titleUtf8, int width, int height, bool openGL);
// True when the window was made for an OpenGL context.
bool windowHasOpenGL (void* window);
// The last window createWindow made, or null.
void* currentWindow ();

// Frame thickness around the client area in pixels; all 0 when the driver
// has no frames or does not know them yet.
struct BorderSizes
{
    int left = 0, top = 0, right = 0, bottom = 0;
};
BorderSizes borderSizes (void* window);

// What the window is now. x, y is the client area's top-left corner on the
// desktop; width, height its size.
struct WindowState
{
    int x = 0, y = 0, width = 0, height = 0;
    bool visible = false, fullscreen = false, bordered = false, resizable = false, grabbed = false;
};
WindowState windowState (void* window);

// With a frame and title bar or without.
void setBordered (void* window, bool bordered);
void setResizable (void* window, bool resizable);
// Full screen covers the whole desktop at the desktop's own resolution (no
// display mode change); false returns to the windowed size and place.
void setFullscreen (void* window, bool fullscreen);
// Client area size and the position of its top-left corner.
void setClientSize (void* window, int width, int height);
void setClientPosition (void* window, int x, int y);
void showWindow (void* window);
void setTitle (void* window, const char* titleUtf8);
// The window's title, UTF-8; empty for a null window.
std::string getTitle (void* window);
// Releases any confinement of the pointer to the window.
void releaseGrab (void* window);
// Shows or hides the pointer while it is over the program's windows.
void showCursor (bool visible);
}
