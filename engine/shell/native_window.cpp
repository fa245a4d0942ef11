/*
 * Keeps the window's mode and turns it into calls on the os layer. create makes the os window and
 * hands over to setMode, which stores the wanted mode, applies it when a window exists and then
 * has updateScale work out the letterbox that the input pump uses to map the pointer. In the other
 * direction, windowProc passes activation, focus and close messages to the callback slots.
 */
#include "engine/shell/native_window.h"

#include <algorithm>

#include "engine/os/message_box.h"
#include "engine/os/video.h"
#include "engine/shell/framework_state.h"

ZCNativeWindow::ZCNativeWindow ()
{
    if (os::startVideo ())
        os::desktopSize (desktopWidth, desktopHeight);
}

bool ZCNativeWindow::create (const char* titleUtf8)
{
    // The window is made for OpenGL whenever the driver allows, so that the
    // graphics device can draw into it later.
    handle = os::createWindow (titleUtf8, width, height, true);
    // With a null handle setMode can still be called later; it then stores the values and updates
    // the letterbox without touching a window.
    if (!handle)
        return true;
    applyWindowedStyle ();
    setMode (width, height, fullscreen, useDesktopResolution);
    return true;
}

void ZCNativeWindow::setMode (int width, int height, bool fullscreen, bool useDesktopResolution)
{
    this->width = width;
    this->height = height;
    this->fullscreen = fullscreen;
    this->useDesktopResolution = useDesktopResolution;

    if (handle)
    {
        if (fullscreen)
        {
            // The size is what the window returns to when it leaves full screen.
            os::setClientSize (handle, width, height);
            os::setFullscreen (handle, true);
            os::showWindow (handle);
        }
        else
        {
            // Full screen is left first, so that the border, size and position below apply to a
            // windowed window.
            os::setFullscreen (handle, false);
            applyWindowedStyle ();
            os::setClientSize (handle, width, height);
            // Shown first: only a mapped window knows its frame sizes.
            os::showWindow (handle);
            const os::BorderSizes border = os::borderSizes (handle);
            const int outerWidth = width + border.left + border.right;
            const int outerHeight = height + border.top + border.bottom;
            // Centres the outer frame, not the client area. On a 1920 x 1080 desktop, a 1024 x 768
            // client with borders of 2 left, right and bottom and 30 on top is 1028 x 800 outside,
            // so the frame goes to 446, 140 and the client to 448, 170.
            const int left = desktopWidth / 2 - outerWidth / 2;
            const int top = desktopHeight / 2 - outerHeight / 2;
            os::setClientPosition (handle, left + border.left, top + border.top);
            os::releaseGrab (handle);
        }
    }
    updateScale ();
}

void ZCNativeWindow::applyWindowedStyle ()
{
    if (fullscreen || !handle)
        return;
    os::setBordered (handle, hasCaption);
    os::setResizable (handle, hasCaption && resizable);
}

void ZCNativeWindow::updateScale ()
{
    // Windowed mode keeps the old scale and offsets; the pointer mapping tests fullscreen before
    // it reads them.
    if (!fullscreen)
        return;
    if (width == desktopWidth && height == desktopHeight)
    {
        scale = 1.0f;
        offsetX = offsetY = 0.0f;
        os::releaseGrab (handle);
        return;
    }
    const float w = static_cast<float> (width);
    const float h = static_cast<float> (height);
    const float dw = static_cast<float> (desktopWidth);
    const float dh = static_cast<float> (desktopHeight);
    // The smaller ratio makes both sides fit: 1024 x 768 on 1920 x 1080 gives min (1.875, 1.40625)
    // = 1.40625, so the picture is 1440 wide with offsetX 240 and offsetY 0.
    const float s = (w > 0.0f && h > 0.0f) ? std::min (dw / w, dh / h) : 0.0f;
    // An empty logical screen or an unknown desktop has no letterbox; the
    // pump would otherwise divide by zero.
    if (!(s > 0.0f))
    {
        scale = 1.0f;
        offsetX = offsetY = 0.0f;
        return;
    }
    scale = s;
    offsetX = (dw - w * s) * 0.5f;
    offsetY = (dh - h * s) * 0.5f;
}

int ZCNativeWindow::showMessage (const char* caption, const char* text)
{
    os::showMessage (caption, text, true);
    return 1;
}

void ZCNativeWindow::setTitle (const char* utf8)
{
    if (os::offMainThread ("ZCNativeWindow::setTitle"))
        return;
    os::setTitle (handle, utf8);
}

void ZCNativeWindow::showCursor (bool visible)
{
    if (os::offMainThread ("ZCNativeWindow::showCursor"))
        return;
    cursorVisible = visible;
    if (handle)
        os::showCursor (visible);
}

void ZCNativeWindow::storeScreenSize (ZS_POINTi& out) const
{
    out = getScreenSize ();
}

ZS_POINTi ZCNativeWindow::getScreenSize () const
{
    return ZS_POINTi (desktopWidth, desktopHeight);
}

int ZCNativeWindow::windowProc (unsigned message, uintptr_t wParam)
{
    switch (message)
    {
    case messageActivate:
        if (wParam == activeActive || wParam == activeClick)
            callDirect (g_onActivate);
        else if (wParam == activeInactive)
            callDirect (g_onDeactivate);
        break;
    case messageSetFocus:
        callDirect (g_onActivate);
        break;
    case messageKillFocus:
        callDirect (g_onDeactivate);
        break;
    case messageClose:
        callDirect (g_onClose);
        break;
    default:
        break;
    }
    return 0;
}
