#include "engine/shell/input.h"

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

void ZCInput::onKeyDown (int vk)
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
        os::keyText (vk, keyState, text, kTextCapacity);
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
                int x = event.x, y = event.y;
                // Full screen here always keeps the desktop's mode (no mode
                // switch), so both full-screen settings show the logical
                // screen letterboxed and the pointer is mapped back.
                if (window && window->fullscreen)
                {
                    x = ZEK::truncToInt ((static_cast<float> (event.x) - window->offsetX) / window->scale);
                    y = ZEK::truncToInt ((static_cast<float> (event.y) - window->offsetY) / window->scale);
                }
                input->previousMousePosition = input->mousePosition;
                input->mousePosition = ZS_POINTi (x, y);
                ZCCallback::call (g_onMouseMove, 0);
            }
            break;
        case os::EventKind::KeyDown:
            if (input && validKey (event.key))
            {
                input->keyState[os::keyCapsLock] = event.shift != event.caps ? 1 : 0;
                input->onKeyDown (event.key);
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
