// The input and window events the message pump drains, already in the
// engine's terms: virtual-key codes, mouse buttons 1/2/4, client coordinates.
#pragma once

namespace os
{
enum class EventKind
{
    KeyDown,     // also every auto-repeat of a held key
    KeyUp,
    MouseMove,
    ButtonDown,  // key is 1 (left), 2 (right) or 4 (middle); a double click is a plain down
    ButtonUp,
    Activate,    // the window got the keyboard focus
    Deactivate,  // the window lost it
    Close,       // the close button, or SIGINT/SIGTERM
};

struct Event
{
    EventKind kind = EventKind::KeyDown;
    int key = 0;         // virtual-key code (see keys.h), or the button's 1/2/4
    int x = 0, y = 0;    // pointer position in client coordinates
    bool shift = false;  // a shift key was held
    bool caps = false;   // caps lock was on
    // KeyDown: the character the active keyboard layout gives this key
    // without shift (a lower-case letter, a digit, the layout's own é or
    // ж); 0 when it gives none (function keys, dead keys).
    wchar_t character = 0;
};

// Takes the next event: first the injected ones, then the system's. Events
// the engine has no use for (wheel, other buttons, keys outside the key table
// that type no character, Alt and F10, keys pressed while Alt is held) are
// skipped. False when none is waiting.
bool pollEvent (Event& event);

// Queues an event ahead of the system's (tests).
void injectEvent (const Event& event);

// On: the system's keyboard, pointer and focus events are drained and
// dropped, so only injected input reaches the engine; its close requests
// still come through. A scripted run owns the pointer: on a display that it
// shares with other windows, the real pointer's moves (another window
// mapped under it, say) would otherwise land between a script's move and
// its press. Off by default.
void setSystemInputIgnored (bool ignored);
}
