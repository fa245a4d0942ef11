#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/os/events.h"
#include "engine/shell/input.h"
#include "engine/shell/native_window.h"
#include "shell_support.h"

using namespace shell_test;
using testing::ElementsAre;
using Kind = os::EventKind;

namespace
{
class Input : public CallbackLog
{
protected:
    void pump (std::initializer_list<os::Event> events)
    {
        for (const os::Event& event : events)
            os::injectEvent (event);
        ZEK::pumpMessages (&input, &window);
    }
    ZCInput input;
    ZCNativeWindow window; // never created: the pump only reads its mode
};
}

TEST_F (Input, HeldKeyCountsTwoTo125AndReleaseLastsOneTick)
{
    pump ({makeEvent (Kind::KeyDown, 'A')});
    std::vector<int> seen {input.keyState['A']};
    for (int tick = 1; tick < 200; ++tick)
    {
        input.ageKeys ();
        seen.push_back (input.keyState['A']);
    }
    std::vector<int> expected;
    for (int state = 1; state <= 125; ++state)
        expected.push_back (state);
    for (int state = 2; expected.size () < 200; ++state)
        expected.push_back (state);
    EXPECT_EQ (seen, expected);

    pump ({makeEvent (Kind::KeyUp, 'A')});
    EXPECT_EQ (input.keyState['A'], 255);
    input.ageKeys ();
    EXPECT_EQ (input.keyState['A'], 0);
    input.ageKeys ();
    EXPECT_EQ (input.keyState['A'], 0);
}

TEST_F (Input, PressAndReleaseInOneTickReadsReleased)
{
    pump ({makeEvent (Kind::KeyDown, 'Q'), makeEvent (Kind::KeyUp, 'Q')});
    EXPECT_FALSE (input.isKeyPressed ('Q'));
    EXPECT_TRUE (input.isKeyReleased ('Q'));
    EXPECT_THAT (g_log, ElementsAre ("down 81", "up 81"));

    // Repeats of a held key keep counting; ageing clears the tick's key and text.
    pump ({makeEvent (Kind::KeyDown, 'W'), makeEvent (Kind::KeyDown, 'W')});
    EXPECT_EQ (input.keyState['W'], 2);
    EXPECT_EQ (input.lastKey, 'W');
    input.ageKeys ();
    EXPECT_EQ (input.lastKey, 0);
    EXPECT_EQ (input.text[0], 0);

    // Codes outside the table are ignored, never indexed.
    input.onKeyDown (300);
    EXPECT_FALSE (input.isKeyPressed (-1));
    EXPECT_FALSE (input.isKeyReleased (256));
}

TEST_F (Input, ButtonsCountLikeKeysAndReportInOrder)
{
    pump ({makeEvent (Kind::ButtonDown, 1), makeEvent (Kind::ButtonDown, 2), makeEvent (Kind::ButtonDown, 4),
           makeEvent (Kind::ButtonUp, 2)});
    EXPECT_THAT (g_log, ElementsAre ("down 1", "down 2", "down 4", "up 2"));
    EXPECT_TRUE (input.isKeyPressed (1));
    EXPECT_TRUE (input.isKeyReleased (2));
    EXPECT_TRUE (input.isKeyPressed (4));
    EXPECT_EQ (input.lastKey, 4);
    EXPECT_EQ (input.text[0], 0);
}

namespace
{
// Key presses as the system reports them, through the os layer and the pump.
class LayoutKeys : public Input
{
protected:
    // Down and up of a key that gives code at place with the modifiers mod.
    void press (SDL_Keycode code, SDL_Scancode place, Uint16 mod)
    {
        for (Uint32 type : {Uint32 (SDL_KEYDOWN), Uint32 (SDL_KEYUP)})
        {
            SDL_Event event {};
            event.type = type;
            event.key.keysym.sym = code;
            event.key.keysym.scancode = place;
            event.key.keysym.mod = mod;
            SDL_PushEvent (&event);
        }
        ZEK::pumpMessages (&input, &window);
    }
    TestWindow video; // the system's events need a video driver
};
}

// A key types the character the active layout gives it without shift (SDL's
// key code), in upper case exactly when one of shift and caps lock is on.
TEST_F (LayoutKeys, AKeyTypesTheLayoutsUnshiftedCharacterCasedByShiftXorCaps)
{
    constexpr Uint16 none = KMOD_NONE, shift = KMOD_LSHIFT, caps = KMOD_CAPS;
    struct Case
    {
        const char* what;
        SDL_Keycode code;
        SDL_Scancode place;
        Uint16 mod;
        int vk; // 0: no event
        std::wstring text;
    } cases[] = {
        {"a", SDLK_a, SDL_SCANCODE_A, none, 'A', L"a"},
        {"a, shift", SDLK_a, SDL_SCANCODE_A, shift, 'A', L"A"},
        {"a, caps lock", SDLK_a, SDL_SCANCODE_A, caps, 'A', L"A"},
        {"a, shift and caps lock", SDLK_a, SDL_SCANCODE_A, shift | caps, 'A', L"a"},
        {"an AZERTY a where US has q", SDLK_a, SDL_SCANCODE_Q, none, 'A', L"a"},
        {"French \u00e9 on the 2 key", 0xE9, SDL_SCANCODE_2, none, '2', L"\u00e9"},
        {"\u00e9, caps lock", 0xE9, SDL_SCANCODE_2, caps, '2', L"\u00c9"},
        {"French & on the 1 key", '&', SDL_SCANCODE_1, none, '1', L"&"},
        {"German \u00df, shift: no upper case of its own", 0xDF, SDL_SCANCODE_MINUS, shift, 189, L"\u00df"},
        {"Polish \u0142, shift", 0x142, SDL_SCANCODE_APOSTROPHE, shift, 222, L"\u0141"},
        {"Russian \u0436", 0x436, SDL_SCANCODE_SEMICOLON, none, 186, L"\u0436"},
        {"\u0436, caps lock", 0x436, SDL_SCANCODE_SEMICOLON, caps, 186, L"\u0416"},
        {"the ISO key's <", '<', SDL_SCANCODE_NONUSBACKSLASH, none, 226, L"<"},
        {"a letter at no US key's place", 0xFC, SDL_SCANCODE_UNKNOWN, shift, 231, L"\u00dc"},
        {"a digit, shift: no shifted symbol", SDLK_1, SDL_SCANCODE_1, shift, '1', L"1"},
        {"keypad 7, shift", SDLK_KP_7, SDL_SCANCODE_KP_7, shift, 103, L"7"},
        {"space", SDLK_SPACE, SDL_SCANCODE_SPACE, shift, 32, L" "},
        {"a dead circumflex (a combining mark)", 0x302, SDL_SCANCODE_LEFTBRACKET, none, 0, L""},
        {"a dead key with no character", SDLK_SCANCODE_MASK, SDL_SCANCODE_RIGHTBRACKET, none, 0, L""},
        {"F1", SDLK_F1, SDL_SCANCODE_F1, shift, 112, L""},
        {"Tab", SDLK_TAB, SDL_SCANCODE_TAB, none, 9, L""},
        {"Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, none, 27, L""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        g_log.clear ();
        input.ageKeys ();
        press (c.code, c.place, c.mod);
        const std::vector<std::string> events =
            c.vk ? std::vector<std::string> {"down " + std::to_string (c.vk), "up " + std::to_string (c.vk)}
                 : std::vector<std::string> {};
        EXPECT_EQ (g_log, events);
        EXPECT_EQ (std::wstring (input.text), c.text);
        if (c.vk)
        {
            EXPECT_EQ (input.keyState[20], ((c.mod & shift) != 0) != ((c.mod & caps) != 0) ? 1 : 0);
        }
    }

    // The text is the key-down's: the callback reads it, and a key without
    // text after a letter in the same tick leaves no stale letter behind.
    static std::wstring seen;
    ZCCallback* logging = g_onKeyDown;
    g_onKeyDown = ZCCallback::create ([] (intptr_t) { seen += ZCInput::instance ()->text; return 0; }, nullptr, 0);
    input.ageKeys ();
    press (0x436, SDL_SCANCODE_SEMICOLON, none);
    press (SDLK_F1, SDL_SCANCODE_F1, none);
    press (SDLK_b, SDL_SCANCODE_B, caps);
    EXPECT_EQ (seen, L"\u0436B");
    press (SDLK_F1, SDL_SCANCODE_F1, none);
    EXPECT_EQ (std::wstring (input.text), L"");
    delete g_onKeyDown;
    g_onKeyDown = logging;
}

TEST_F (Input, MouseMovesTrackPreviousAndMapThroughTheLetterbox)
{
    pump ({makeEvent (Kind::MouseMove, 0, 10, 20), makeEvent (Kind::MouseMove, 0, 30, 40)});
    EXPECT_EQ (input.previousMousePosition.x, 10);
    EXPECT_EQ (input.previousMousePosition.y, 20);
    EXPECT_EQ (input.mousePosition.x, 30);
    EXPECT_EQ (input.mousePosition.y, 40);
    EXPECT_THAT (g_log, ElementsAre ("move", "move"));

    window.desktopWidth = 1920;
    window.desktopHeight = 1080;
    window.setMode (1024, 768, true, true);
    struct Case
    {
        int clientX, clientY, x, y;
    } cases[] = {{240, 0, 0, 0}, {1680, 1080, 1024, 768}, {960, 540, 512, 384}};
    for (const Case& c : cases)
    {
        pump ({makeEvent (Kind::MouseMove, 0, c.clientX, c.clientY)});
        EXPECT_EQ (input.mousePosition.x, c.x) << c.clientX << "," << c.clientY;
        EXPECT_EQ (input.mousePosition.y, c.y) << c.clientX << "," << c.clientY;
    }

    // Full screen never switches the display mode here, so without the
    // desktop resolution the screen is letterboxed and mapped just the same.
    window.setMode (1024, 768, true, false);
    pump ({makeEvent (Kind::MouseMove, 0, 240, 0)});
    EXPECT_EQ (input.mousePosition.x, 0);
    EXPECT_EQ (input.mousePosition.y, 0);

    // Windowed, client coordinates are the logical ones.
    window.setMode (1024, 768, false, false);
    pump ({makeEvent (Kind::MouseMove, 0, 240, 10)});
    EXPECT_EQ (input.mousePosition.x, 240);
    EXPECT_EQ (input.mousePosition.y, 10);
}

// A move from the pixel logicalToPointer gives reads back the logical point
// whenever some pixel of the desktop reads it; where a shrinking letterbox
// leaves a point no pixel, one that reads a neighbour.
TEST_F (Input, LogicalToPointerIsThePumpsInverse)
{
    constexpr int kWidth = 1024, kHeight = 768;
    const struct
    {
        int width, height;
        bool fullscreen;
    } kDesktops[] = {
        {1024, 768, true}, {1024, 600, true}, {1920, 1080, true}, {1280, 1024, true},
        {1366, 768, true}, {800, 600, true},  {1920, 1080, false},
    };
    // What the pump reads at a client pixel, on the axis asked.
    auto read = [this] (bool xAxis, int pixel) {
        pump ({makeEvent (Kind::MouseMove, 0, xAxis ? pixel : 0, xAxis ? 0 : pixel)});
        return xAxis ? input.mousePosition.x : input.mousePosition.y;
    };
    for (const auto& d : kDesktops)
    {
        window.desktopWidth = d.width;
        window.desktopHeight = d.height;
        window.setMode (kWidth, kHeight, d.fullscreen, true);
        for (const bool xAxis : {true, false})
        {
            const int logical = xAxis ? kWidth : kHeight, client = xAxis ? d.width : d.height;
            std::vector<bool> reached (size_t (logical), false);
            for (int pixel = 0; pixel < client; ++pixel)
                if (const int at = read (xAxis, pixel); at >= 0 && at < logical)
                    reached[size_t (at)] = true;
            int misses = 0;
            for (int point = 0; point < logical; ++point)
            {
                const ZS_POINTi pixel = ZEK::logicalToPointer (&window, xAxis ? ZS_POINTi (point, 0)
                                                                              : ZS_POINTi (0, point));
                const int got = read (xAxis, xAxis ? pixel.x : pixel.y);
                const bool fine = reached[size_t (point)] ? got == point : std::abs (got - point) == 1;
                if (!fine && ++misses <= 3)
                    ADD_FAILURE () << d.width << "x" << d.height << (xAxis ? " x " : " y ") << point << " read "
                                   << got;
            }
            EXPECT_EQ (misses, 0) << d.width << "x" << d.height << (xAxis ? " x" : " y");
        }
    }
    // No window: the pixel is the point.
    const ZS_POINTi alone = ZEK::logicalToPointer (nullptr, ZS_POINTi (377, 440));
    EXPECT_EQ (alone.x, 377);
    EXPECT_EQ (alone.y, 440);
}

TEST_F (Input, WindowEventsGoThroughTheWindowProcedure)
{
    pump ({makeEvent (Kind::Activate), makeEvent (Kind::Deactivate), makeEvent (Kind::Close)});
    EXPECT_THAT (g_log, ElementsAre ("activate", "deactivate", "close"));

    // Without input or window objects the events are dropped, not crashed on.
    os::injectEvent (makeEvent (Kind::KeyDown, 'A'));
    os::injectEvent (makeEvent (Kind::Close));
    ZEK::pumpMessages (nullptr, nullptr);
    EXPECT_EQ (g_log.size (), 3u);
}

TEST_F (Input, InstanceAndMousePositionFollowTheLiveObject)
{
    EXPECT_EQ (ZCInput::instance (), &input);
    EXPECT_EQ (g_mousePosition, &input.mousePosition);
    {
        ZCInput second;
        EXPECT_EQ (ZCInput::instance (), &second);
    }
    EXPECT_EQ (ZCInput::instance (), nullptr);
    EXPECT_EQ (g_mousePosition, nullptr);
}

// The real path: the system's events, under the headless video driver.
TEST_F (Input, SystemEventsReachThePump)
{
    TestWindow shown;
    ASSERT_NE (shown.window.handle, nullptr);
    drain ();

    SDL_Event click {};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_RIGHT;
    click.button.clicks = 2;
    SDL_PushEvent (&click);
    SDL_Event key {};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_a;
    key.key.keysym.mod = KMOD_LSHIFT;
    SDL_PushEvent (&key);
    key.type = SDL_KEYUP;
    SDL_PushEvent (&key);
    SDL_Event focus {};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent (&focus);
    ZEK::pumpMessages (&input, &shown.window);
    EXPECT_THAT (g_log, ElementsAre ("down 2", "down 65", "up 65", "activate"));
    EXPECT_EQ (std::wstring (input.text), L"A");

    // SIGTERM asks to close once, like the close button.
    g_log.clear ();
    std::raise (SIGTERM);
    ZEK::pumpMessages (&input, &shown.window);
    std::raise (SIGTERM);
    ZEK::pumpMessages (&input, &shown.window);
    EXPECT_THAT (g_log, ElementsAre ("close", "close"));
}
