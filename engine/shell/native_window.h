// The one window of the program: windowed or full screen, its title, the
// pointer, message boxes, the desktop size, and the window procedure that
// turns activation and close requests into the framework's callbacks.
#pragma once

#include <cstdint>

#include "engine/data/math.h"

class ZCNativeWindow
{
public:
    // Messages of windowProc.
    static constexpr unsigned messageActivate = 1;   // wParam: 0 inactive, 1 active, 2 click-active
    static constexpr unsigned messageSetFocus = 2;
    static constexpr unsigned messageKillFocus = 3;
    static constexpr unsigned messageClose = 4;
    static constexpr uintptr_t activeInactive = 0;
    static constexpr uintptr_t activeActive = 1;
    static constexpr uintptr_t activeClick = 2;

    void* handle = nullptr;           // the os window; null when it could not be made
    int width = 1024, height = 768;   // the client size
    bool fullscreen = false;
    bool hasCaption = true;           // windowed: title bar and frame
    bool resizable = false;           // windowed: the frame can be dragged
    bool minimizeBox = true;          // kept for the windowed style; the desktop decides the buttons
    bool maximizeBox = false;         // likewise
    bool cursorVisible = true;
    // Full screen letterbox: client = logical x scale + offset.
    float scale = 1.0f;
    float offsetX = 0.0f, offsetY = 0.0f;
    bool useDesktopResolution = false;
    // The primary display's size, read once by the constructor (0 x 0 when
    // no display could be opened).
    int desktopWidth = 0, desktopHeight = 0;

    ZCNativeWindow ();
    // The os window is left to the process's end.
    ~ZCNativeWindow () = default;

    // Makes the window with a UTF-8 title, applies the current mode and shows
    // it. Always true; handle stays null when the window cannot be made.
    bool create (const char* titleUtf8);
    void* getHandle () const { return handle; }

    // Stores the four values and puts the window in that mode: full screen
    // covers the desktop at its own resolution; windowed centres the outer
    // window on the desktop and releases any pointer grab.
    void setMode (int width, int height, bool fullscreen, bool useDesktopResolution);
    // Windowed only: frame and title bar by hasCaption, sizing by resizable.
    void applyWindowedStyle ();
    // Full screen only: the letterbox mapping of width x height into the desktop.
    void updateScale ();

    // A modal OK box owned by the window; returns 1 (OK).
    int showMessage (const char* caption, const char* text);
    void setTitle (const char* utf8);
    void showCursor (bool visible);

    // The desktop size read by the constructor.
    void storeScreenSize (ZS_POINTi& out) const;
    ZS_POINTi getScreenSize () const;

    // The window procedure: activation with wParam 1 or 2 and messageSetFocus
    // call g_onActivate; activation with 0 and messageKillFocus call
    // g_onDeactivate; any other activation wParam (a minimised window) calls
    // nothing; messageClose calls g_onClose and leaves the window open.
    // Returns 0.
    int windowProc (unsigned message, uintptr_t wParam);
};
