// Keyboard and mouse state as the widgets read it, and the message pump that
// fills it once per tick.
#pragma once

#include "engine/data/math.h"

class ZCNativeWindow;

class ZCInput
{
public:
    // Per virtual-key code: 0 up; 1 went down since the last tick; 2 to 125
    // held (counting ticks, then round again from 2); 255 went up since the
    // last tick. Buttons are keys 1 (left), 2 (right) and 4 (middle). Byte 20
    // is no key state: it is 1 while exactly one of shift and caps lock is on.
    unsigned char keyState[256] = {};
    // What the last key press typed: up to 6 characters, zero-terminated.
    wchar_t text[8] = {};
    // The last key pressed in this tick; 0 after ageing.
    int lastKey = 0;
    // The pointer in logical screen pixels, and where it was before the last move.
    ZS_POINTi mousePosition;
    ZS_POINTi previousMousePosition;

    // The newest input object becomes the instance (and g_mousePosition's target).
    ZCInput ();
    ~ZCInput ();
    ZCInput (const ZCInput&) = delete;
    ZCInput& operator= (const ZCInput&) = delete;

    // The live object, or null.
    static ZCInput* instance ();

    // Once per tick, before the pump: clears lastKey and text; released keys
    // become up, other pressed keys count on.
    void ageKeys ();
    // A key (or button) went down: counts its state; unless it is a control
    // key, text becomes what it types: character, the one the keyboard
    // layout gives the key without shift (0 for keys and buttons that type
    // nothing), in upper case while byte 20 is 1 (os::keyText); then calls
    // g_onKeyDown with vk.
    void onKeyDown (int vk, wchar_t character = 0);
    // keyState[key] is 1 / 255; false for codes outside 0-255.
    bool isKeyPressed (int key) const;
    bool isKeyReleased (int key) const;
    // Backspace, Enter, Shift, Ctrl, Caps Lock, Escape, End, Home, the arrows,
    // Insert and Delete: keys that edit or move instead of typing.
    static bool isControlKey (int vk);
};

// The live input object's mousePosition; null when there is none.
extern ZS_POINTi* g_mousePosition;

namespace ZEK
{
// Handles every waiting event in order: keys and buttons update input and
// call g_onKeyDown / g_onKeyUp, moves update the position (mapped through the
// window's letterbox in full screen with the desktop resolution) and call
// g_onMouseMove; activation and close go to window->windowProc. Either
// pointer may be null; its events are then dropped.
void pumpMessages (ZCInput* input, ZCNativeWindow* window);

// The logical point a pointer at client pixel x, y stands for, as the pump
// maps a move: through the letterbox, truncated, in full screen; else the
// pixel itself (also for a null window).
ZS_POINTi pointerToLogical (const ZCNativeWindow* window, int x, int y);
// Its inverse: a client pixel the pump maps back to exactly the logical
// point. A letterbox that shrinks the screen leaves some logical points no
// pixel of their own; those get a pixel that maps next to them.
ZS_POINTi logicalToPointer (const ZCNativeWindow* window, ZS_POINTi logical);
}
