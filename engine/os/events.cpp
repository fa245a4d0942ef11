#include "engine/os/events.h"

#include "engine/os/keys.h"
#include "engine/os/text.h"
#include "engine/os/video.h"

#include <SDL.h>

#include <atomic>
#include <deque>
#include <mutex>

namespace os
{
namespace
{
std::mutex g_injectedLock;
std::deque<Event> g_injected;

// Keys whose down was delivered, so that their up is delivered too even when
// Alt went down in between (otherwise the key would stay held for ever).
bool g_delivered[256] = {};
std::atomic<bool> g_systemInputIgnored {false};

// The one table from the system's key codes to the engine's. Keys are mapped
// by the code the keyboard layout gives (an AZERTY layout's A key is keyA
// wherever it lies). Alt and F10 are missing on purpose: they belong to the
// system.
int tableKey (SDL_Keycode code)
{
    if (code >= SDLK_a && code <= SDLK_z)
        return keyA + (code - SDLK_a);
    if (code >= SDLK_0 && code <= SDLK_9)
        return key0 + (code - SDLK_0);
    if (code >= SDLK_KP_1 && code <= SDLK_KP_9)
        return keyPad0 + 1 + (code - SDLK_KP_1);
    if (code >= SDLK_F1 && code <= SDLK_F12 && code != SDLK_F10)
        return keyF1 + (code - SDLK_F1);
    switch (code)
    {
    case SDLK_BACKSPACE: return keyBackspace;
    case SDLK_TAB: return keyTab;
    case SDLK_RETURN: return keyEnter;
    case SDLK_KP_ENTER: return keyEnter;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return keyShift;
    case SDLK_LCTRL: case SDLK_RCTRL: return keyControl;
    case SDLK_PAUSE: return keyPause;
    case SDLK_CAPSLOCK: return keyCapsLock;
    case SDLK_ESCAPE: return keyEscape;
    case SDLK_SPACE: return keySpace;
    case SDLK_PAGEUP: return keyPageUp;
    case SDLK_PAGEDOWN: return keyPageDown;
    case SDLK_END: return keyEnd;
    case SDLK_HOME: return keyHome;
    case SDLK_LEFT: return keyLeft;
    case SDLK_UP: return keyUp;
    case SDLK_RIGHT: return keyRight;
    case SDLK_DOWN: return keyDown;
    case SDLK_INSERT: return keyInsert;
    case SDLK_DELETE: return keyDelete;
    case SDLK_KP_0: return keyPad0;
    case SDLK_KP_MULTIPLY: return keyPadMultiply;
    case SDLK_KP_PLUS: return keyPadAdd;
    case SDLK_KP_COMMA: return keyPadSeparator;
    case SDLK_KP_MINUS: return keyPadSubtract;
    case SDLK_KP_PERIOD: return keyPadDecimal;
    case SDLK_KP_DIVIDE: return keyPadDivide;
    case SDLK_NUMLOCKCLEAR: return keyNumLock;
    case SDLK_SCROLLLOCK: return keyScrollLock;
    case SDLK_SEMICOLON: return keySemicolon;
    case SDLK_EQUALS: return keyEquals;
    case SDLK_COMMA: return keyComma;
    case SDLK_MINUS: return keyMinus;
    case SDLK_PERIOD: return keyPeriod;
    case SDLK_SLASH: return keySlash;
    case SDLK_BACKQUOTE: return keyBackquote;
    case SDLK_LEFTBRACKET: return keyLeftBracket;
    case SDLK_BACKSLASH: return keyBackslash;
    case SDLK_RIGHTBRACKET: return keyRightBracket;
    case SDLK_QUOTE: return keyQuote;
    default: return 0;
    }
}

// The US key at a key's place: the code of a key whose layout gives a
// character the table has no key for (é, ß, ж), as a US keyboard numbers
// that place. A place with no such key gives keyPacket.
int placeKey (SDL_Scancode place)
{
    if (place >= SDL_SCANCODE_A && place <= SDL_SCANCODE_Z)
        return keyA + (place - SDL_SCANCODE_A);
    if (place >= SDL_SCANCODE_1 && place <= SDL_SCANCODE_9)
        return key0 + 1 + (place - SDL_SCANCODE_1);
    switch (place)
    {
    case SDL_SCANCODE_0: return key0;
    case SDL_SCANCODE_MINUS: return keyMinus;
    case SDL_SCANCODE_EQUALS: return keyEquals;
    case SDL_SCANCODE_LEFTBRACKET: return keyLeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET: return keyRightBracket;
    case SDL_SCANCODE_BACKSLASH: return keyBackslash;
    case SDL_SCANCODE_NONUSHASH: return keyBackslash;
    case SDL_SCANCODE_SEMICOLON: return keySemicolon;
    case SDL_SCANCODE_APOSTROPHE: return keyQuote;
    case SDL_SCANCODE_GRAVE: return keyBackquote;
    case SDL_SCANCODE_COMMA: return keyComma;
    case SDL_SCANCODE_PERIOD: return keyPeriod;
    case SDL_SCANCODE_SLASH: return keySlash;
    case SDL_SCANCODE_NONUSBACKSLASH: return keyOem102;
    default: return keyPacket;
    }
}

// What the active layout gives the key without shift. SDL's code of a key
// that types is that character, taken from the layout at its unshifted
// level whatever modifiers are down. The keypad's codes are no characters:
// it types its own, on every layout. Other keys whose code holds none type
// nothing: function keys, and dead keys, whose code is a combining mark or
// none. SDL's text input is not consulted: it carries shifted and composed
// text, which typing here leaves out.
wchar_t layoutCharacter (SDL_Keycode code, int vk)
{
    if ((code & SDLK_SCANCODE_MASK) == 0 && isPrintable (wchar_t (code)))
        return wchar_t (code);
    if (vk >= keyPad0 && vk <= keyPadDivide)
        return usCharacter (vk);
    return 0;
}

// The key of a system key: the table's, else, for a key that types a
// character, its place's; 0 for a key to skip.
int virtualKey (const SDL_Keysym& key)
{
    const int vk = tableKey (key.sym);
    if (vk != 0)
        return vk;
    return layoutCharacter (key.sym, 0) != 0 ? placeKey (key.scancode) : 0;
}

int buttonKey (Uint8 button)
{
    switch (button)
    {
    case SDL_BUTTON_LEFT: return keyLeftButton;
    case SDL_BUTTON_RIGHT: return keyRightButton;
    case SDL_BUTTON_MIDDLE: return keyMiddleButton;
    default: return 0;
    }
}

void setModifiers (Event& event, Uint16 mod)
{
    event.shift = (mod & KMOD_SHIFT) != 0;
    event.caps = (mod & KMOD_CAPS) != 0;
}

// Turns one system event into ours; false for the ones we skip.
bool translate (const SDL_Event& in, Event& out)
{
    out = Event ();
    switch (in.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        const int vk = virtualKey (in.key.keysym);
        if (vk == 0)
            return false;
        const bool altHeld = (in.key.keysym.mod & KMOD_ALT) != 0;
        if (in.type == SDL_KEYDOWN)
        {
            if (altHeld)
                return false;
            g_delivered[vk] = true;
            out.kind = EventKind::KeyDown;
            out.character = layoutCharacter (in.key.keysym.sym, vk);
        }
        else
        {
            if (altHeld && !g_delivered[vk])
                return false;
            g_delivered[vk] = false;
            out.kind = EventKind::KeyUp;
        }
        out.key = vk;
        SDL_GetMouseState (&out.x, &out.y);
        setModifiers (out, in.key.keysym.mod);
        return true;
    }
    case SDL_MOUSEMOTION:
        out.kind = EventKind::MouseMove;
        out.x = in.motion.x;
        out.y = in.motion.y;
        setModifiers (out, SDL_GetModState ());
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        out.key = buttonKey (in.button.button);
        if (out.key == 0)
            return false;
        out.kind = in.type == SDL_MOUSEBUTTONDOWN ? EventKind::ButtonDown : EventKind::ButtonUp;
        out.x = in.button.x;
        out.y = in.button.y;
        setModifiers (out, SDL_GetModState ());
        return true;
    case SDL_WINDOWEVENT:
        switch (in.window.event)
        {
        case SDL_WINDOWEVENT_FOCUS_GAINED: out.kind = EventKind::Activate; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: out.kind = EventKind::Deactivate; break;
        case SDL_WINDOWEVENT_CLOSE: out.kind = EventKind::Close; break;
        default: return false;
        }
        break;
    case SDL_QUIT:
        // SIGINT and SIGTERM arrive here; they ask to close like the button.
        out.kind = EventKind::Close;
        break;
    default:
        return false;
    }
    SDL_GetMouseState (&out.x, &out.y);
    setModifiers (out, SDL_GetModState ());
    return true;
}
}

bool pollEvent (Event& event)
{
    {
        std::lock_guard<std::mutex> lock (g_injectedLock);
        if (!g_injected.empty ())
        {
            event = g_injected.front ();
            g_injected.pop_front ();
            return true;
        }
    }
    if (!videoStarted ())
        return false;
    SDL_Event in;
    for (;;)
    {
        if (!SDL_PollEvent (&in))
        {
            // SDL ends each poll cycle at a marker of its own; events queued
            // behind the marker are still waiting.
            if (!SDL_HasEvents (SDL_FIRSTEVENT, SDL_LASTEVENT))
                return false;
            continue;
        }
        if (translate (in, event) && !(g_systemInputIgnored && event.kind != EventKind::Close))
            return true;
    }
}

void setSystemInputIgnored (bool ignored)
{
    g_systemInputIgnored = ignored;
}

void injectEvent (const Event& event)
{
    std::lock_guard<std::mutex> lock (g_injectedLock);
    g_injected.push_back (event);
}
}
