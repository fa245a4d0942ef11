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

TEST_F (Input, KeysTypeTheirUsCharacterCasedByShiftXorCaps)
{
    struct Case
    {
        int vk;
        bool shift, caps;
        std::wstring text;
    } cases[] = {
        {'A', false, false, L"a"},  {'A', true, false, L"A"},   {'A', false, true, L"A"},
        {'A', true, true, L"a"},    {'1', true, false, L"1"},   {9, false, false, L"\t"},
        {32, true, false, L" "},    {186, true, false, L";"},   {222, false, false, L"'"},
        {96, false, false, L"0"},   {111, false, false, L"/"},  {27, false, false, L""},
        {13, false, false, L""},    {112, false, false, L""},   {16, true, false, L""},
    };
    for (const Case& c : cases)
    {
        input.ageKeys ();
        pump ({makeEvent (Kind::KeyDown, c.vk, 0, 0, c.shift, c.caps)});
        EXPECT_EQ (std::wstring (input.text), c.text) << "vk " << c.vk << " shift " << c.shift << " caps " << c.caps;
        EXPECT_EQ (input.keyState[20], c.shift != c.caps ? 1 : 0) << "vk " << c.vk;
        pump ({makeEvent (Kind::KeyUp, c.vk)});
    }

    // A key without text after a letter in the same tick leaves no stale
    // letter behind for a reader of the second press.
    input.ageKeys ();
    pump ({makeEvent (Kind::KeyDown, 'B'), makeEvent (Kind::KeyDown, 112)});
    EXPECT_EQ (std::wstring (input.text), L"");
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
