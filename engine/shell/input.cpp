#include "engine/shell/input.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/data/math.h"
#include "engine/os/events.h"
#include "engine/os/keys.h"
#include "engine/os/text.h"
#include "engine/shell/framework_state.h"
#include "engine/shell/native_window.h"

ZS_POINTi* g_mousePosition = nullptr;

namespace
{
ZCInput* g_instance = nullptr;

constexpr int kTextCapacity = 7; // 6 characters and the terminator

bool validKey (int key)
{
    return key >= 0 && key < 256;
}
}

ZCInput::ZCInput ()
{
    g_instance = this;
    g_mousePosition = &mousePosition;
}

ZCInput::~ZCInput ()
{
    if (g_instance == this)
    {
        g_instance = nullptr;
        g_mousePosition = nullptr;
    }
}

ZCInput* ZCInput::instance ()
{
    return g_instance;
}

void ZCInput::ageKeys ()
{
    lastKey = 0;
    text[0] = 0;
    for (int key = 0; key < 256; ++key)
    {
        if (key == os::keyCapsLock)
            continue;
        unsigned char& state = keyState[key];
        if (state == 255)
            state = 0;
        else if (state != 0)
            state = state >= 125 ? 2 : static_cast<unsigned char> (state + 1);
    }
}

void ZCInput::onKeyDown (int vk, wchar_t character)
{
    if (!validKey (vk))
        return;
    lastKey = vk;
    if (vk != os::keyCapsLock)
    {
        unsigned char& state = keyState[vk];
        state = state < 121 ? static_cast<unsigned char> (state + 1) : 2;
    }
    if (!isControlKey (vk))
        os::keyText (character, keyState, text, kTextCapacity);
    ZCCallback::call (g_onKeyDown, vk);
}

bool ZCInput::isKeyPressed (int key) const
{
    return validKey (key) && keyState[key] == 1;
}

bool ZCInput::isKeyReleased (int key) const
{
    return validKey (key) && keyState[key] == 255;
}

bool ZCInput::isControlKey (int vk)
{
    switch (vk)
    {
    case os::keyBackspace:
    case os::keyEnter:
    case os::keyShift:
    case os::keyControl:
    case os::keyCapsLock:
    case os::keyEscape:
    case os::keyEnd:
    case os::keyHome:
    case os::keyLeft:
    case os::keyUp:
    case os::keyRight:
    case os::keyDown:
    case os::keyInsert:
    case os::keyDelete:
        return true;
    default:
        return false;
    }
}

namespace ZEK
{
namespace
{
// One axis of the letterbox: client = logical x scale + offset, read back truncated.
int toLogical (int pixel, float offset, float scale)
{
    return truncToInt ((static_cast<float> (pixel) - offset) / scale);
}

// A pixel that reads logical, else the one that reads nearest it (the lower
// on a tie). The reading grows with the pixel, so a pixel beside the point's
// place reads it if any does; float rounding may put the place one off.
int toPixel (int logical, float offset, float scale)
{
    // Kept well inside the int range, so that the pixels tried stay in it.
    const double place = std::clamp (std::floor (double (logical) * double (scale) + double (offset)), -1e9, 1e9);
    const int first = truncToInt (place) - 1;
    int best = first;
    for (int pixel = first; pixel <= first + 3; ++pixel)
    {
        const int miss = std::abs (toLogical (pixel, offset, scale) - logical);
        if (miss == 0)
            return pixel;
        if (miss < std::abs (toLogical (best, offset, scale) - logical))
            best = pixel;
    }
    return best;
}
}

ZS_POINTi pointerToLogical (const ZCNativeWindow* window, int x, int y)
{
    // Full screen here always keeps the desktop's mode (no mode switch), so
    // both full-screen settings show the logical screen letterboxed and the
    // pointer is mapped back.
    if (!window || !window->fullscreen)
        return ZS_POINTi (x, y);
    return ZS_POINTi (toLogical (x, window->offsetX, window->scale), toLogical (y, window->offsetY, window->scale));
}

ZS_POINTi logicalToPointer (const ZCNativeWindow* window, ZS_POINTi logical)
{
    if (!window || !window->fullscreen)
        return logical;
    return ZS_POINTi (toPixel (logical.x, window->offsetX, window->scale),
                      toPixel (logical.y, window->offsetY, window->scale));
}

void pumpMessages (ZCInput* input, ZCNativeWindow* window)
{
    os::Event event;
    while (os::pollEvent (event))
    {
        switch (event.kind)
        {
        case os::EventKind::MouseMove:
            if (input)
            {
                input->previousMousePosition = input->mousePosition;
                input->mousePosition = pointerToLogical (window, event.x, event.y);
                ZCCallback::call (g_onMouseMove, 0);
            }
            break;
        case os::EventKind::KeyDown:
            if (input && validKey (event.key))
            {
                input->keyState[os::keyCapsLock] = event.shift != event.caps ? 1 : 0;
                input->onKeyDown (event.key, event.character);
            }
            break;
        case os::EventKind::ButtonDown:
            // The same counting and (empty) translation as a key.
            if (input && validKey (event.key))
                input->onKeyDown (event.key);
            break;
        case os::EventKind::KeyUp:
        case os::EventKind::ButtonUp:
            if (input && validKey (event.key))
            {
                if (event.key != os::keyCapsLock)
                    input->keyState[event.key] = 255;
                ZCCallback::call (g_onKeyUp, event.key);
            }
            break;
        case os::EventKind::Activate:
            if (window)
                window->windowProc (ZCNativeWindow::messageActivate, ZCNativeWindow::activeActive);
            break;
        case os::EventKind::Deactivate:
            if (window)
                window->windowProc (ZCNativeWindow::messageActivate, ZCNativeWindow::activeInactive);
            break;
        case os::EventKind::Close:
            if (window)
                window->windowProc (ZCNativeWindow::messageClose, 0);
            break;
        }
    }
}
}
