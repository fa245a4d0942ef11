/*
 * Checks the os layer with real SDL events, environment variables, temporary folders and a child
 * program. The event tests push SDL events, drain them through os::pollEvent and compare what
 * comes out, on a fixture that starts from an empty queue. The clock test swaps in fake time
 * functions that read globals, and the opener test puts a script first on PATH that writes down
 * its arguments. Environment, current directory, clock and input flag belong to the whole process,
 * so destructors, TearDown or closing statements put them back for later tests.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/os/clock.h"
#include "engine/os/events.h"
#include "engine/os/folders.h"
#include "engine/os/open.h"
#include "engine/os/video.h"
#include "engine/shell/frame_timer.h"
#include "engine/shell/services.h"
#include "shell_support.h"
#include "tests/common/time_limit.h"

namespace fs = std::filesystem;
using testing::ElementsAre;

namespace
{
// Sets or unsets an environment variable for one scope.
class EnvOverride
{
public:
    EnvOverride (const char* name, const char* value) : name (name)
    {
        // The old value is copied before anything is changed, because setenv and unsetenv may
        // invalidate the pointer getenv returned.
        const char* old = getenv (name);
        // An unset variable and one set to an empty string are different states; this flag lets
        // the destructor restore the right one.
        hadOld = old != nullptr;
        if (hadOld)
            oldValue = old;
        // Null unsets the variable, while "" sets it to an empty value; the folder test relies on
        // both.
        if (value)
            setenv (name, value, 1);
        else
            unsetenv (name);
    }
    // Overrides of one variable may nest: the inner one is destroyed first and restores the outer
    // one's value, then the outer one restores the original.
    ~EnvOverride ()
    {
        if (hadOld)
            setenv (name.c_str (), oldValue.c_str (), 1);
        else
            unsetenv (name.c_str ());
    }

private:
    std::string name, oldValue;
    bool hadOld = false;
};

// A fresh folder, removed with everything in it.
struct TempFolder
{
    fs::path path;
    TempFolder ()
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer and not a
        // constant string.
        std::string pattern = (fs::temp_directory_path () / "os_test_XXXXXX").string ();
        path = mkdtemp (pattern.data ());
    }
    ~TempFolder ()
    {
        // The error_code overload reports failure without throwing, since an exception leaving a
        // destructor would end the process. Symbolic links are removed themselves, not followed.
        std::error_code error;
        fs::remove_all (path, error);
    }
};

// A file that cannot be opened yields an empty string, so a missing file shows up as a failed
// comparison.
std::string readFile (const fs::path& path)
{
    std::ifstream in (path);
    std::stringstream text;
    text << in.rdbuf ();
    return text.str ();
}

// The events os makes of pushed system events, as "kind key" lines.
std::vector<std::string> polled ()
{
    // Indexed by the numeric value of os::EventKind, so the order must match that enum, and a kind
    // beyond these eight would read past the end.
    static const char* const names[] = {"down",     "up",         "move",      "button down",
                                        "button up", "activate", "deactivate", "close"};
    std::vector<std::string> lines;
    os::Event event;
    // Runs until pollEvent reports nothing left, so a call also empties the queue; SetUp uses it
    // just for that.
    while (os::pollEvent (event))
        lines.push_back (std::string (names[static_cast<int> (event.kind)]) + " " + std::to_string (event.key));
    return lines;
}

// The scancode stays zero, so a key can only be recognised by its sym.
void pushKey (Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0)
{
    SDL_Event event {};
    event.type = type;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    event.key.repeat = repeat;
    SDL_PushEvent (&event);
}

// The position is fixed and does not appear in the lines polled makes; a click count of 2 marks
// the second press of a double click.
void pushButton (Uint32 type, Uint8 button, Uint8 clicks = 1)
{
    SDL_Event event {};
    event.type = type;
    event.button.button = button;
    event.button.clicks = clicks;
    event.button.x = 5;
    event.button.y = 6;
    SDL_PushEvent (&event);
}

class OsEvents : public testing::Test
{
protected:
    void SetUp () override
    {
        ASSERT_NE (window.window.handle, nullptr);
        // Creating or resizing the window may itself queue events such as a focus change, which
        // would otherwise appear in the first comparison.
        polled ();
    }
    // TearDown also runs after a failed assertion, so a test that stops while input is ignored
    // cannot make the next one lose its events.
    void TearDown () override { os::setSystemInputIgnored (false); }
    shell_test::TestWindow window;
};
}

TEST_F (OsEvents, KeyTableMapsTheSystemKeys)
{
    struct Case
    {
        SDL_Keycode sym;
        int vk; // 0: no event
    } cases[] = {
        {SDLK_BACKSPACE, 8}, {SDLK_TAB, 9},      {SDLK_RETURN, 13},      {SDLK_KP_ENTER, 13},  {SDLK_LSHIFT, 16},
        {SDLK_RSHIFT, 16},   {SDLK_RCTRL, 17},   {SDLK_PAUSE, 19},       {SDLK_CAPSLOCK, 20},  {SDLK_ESCAPE, 27},
        {SDLK_SPACE, 32},    {SDLK_PAGEUP, 33},  {SDLK_HOME, 36},        {SDLK_DOWN, 40},      {SDLK_INSERT, 45},
        {SDLK_DELETE, 46},   {SDLK_0, 48},       {SDLK_9, 57},           {SDLK_a, 65},         {SDLK_z, 90},
        {SDLK_KP_0, 96},     {SDLK_KP_1, 97},    {SDLK_KP_9, 105},       {SDLK_KP_MULTIPLY, 106},
        {SDLK_KP_PLUS, 107}, {SDLK_KP_MINUS, 109}, {SDLK_KP_PERIOD, 110}, {SDLK_KP_DIVIDE, 111},
        {SDLK_F1, 112},      {SDLK_F9, 120},     {SDLK_F11, 122},        {SDLK_F12, 123},      {SDLK_NUMLOCKCLEAR, 144},
        {SDLK_SCROLLLOCK, 145}, {SDLK_SEMICOLON, 186}, {SDLK_EQUALS, 187}, {SDLK_COMMA, 188}, {SDLK_MINUS, 189},
        {SDLK_PERIOD, 190},  {SDLK_SLASH, 191},  {SDLK_BACKQUOTE, 192},  {SDLK_LEFTBRACKET, 219},
        {SDLK_BACKSLASH, 220}, {SDLK_RIGHTBRACKET, 221}, {SDLK_QUOTE, 222},
        {SDLK_LALT, 0},      {SDLK_RALT, 0},     {SDLK_F10, 0},          {SDLK_F13, 0},        {SDLK_LGUI, 0},
        {SDLK_MENU, 0},      {0x302 /* a dead key */, 0},
        {0xFC /* a layout's own letter, at no US key's place */, 231},
    };
    for (const Case& c : cases)
    {
        pushKey (SDL_KEYDOWN, c.sym);
        pushKey (SDL_KEYUP, c.sym);
        // A mapped key must give both edges and an unmapped one neither. SDLK_a, which is 97 in
        // SDL, gives "down 65" and "up 65"; SDLK_F10 gives an empty list.
        const std::vector<std::string> expected =
            c.vk ? std::vector<std::string> {"down " + std::to_string (c.vk), "up " + std::to_string (c.vk)}
                 : std::vector<std::string> {};
        EXPECT_EQ (polled (), expected) << "key " << c.sym;
    }
}

TEST_F (OsEvents, AltKeysAreTheSystemsButRepeatsAndModifiersComeThrough)
{
    // Neither edge is reported when Alt is held throughout. The next case sends the same kind of
    // release after a reported press and expects it, so the release depends on the earlier press
    // and not on the modifier alone.
    pushKey (SDL_KEYDOWN, SDLK_x, KMOD_LALT);
    pushKey (SDL_KEYUP, SDLK_x, KMOD_LALT);
    EXPECT_TRUE (polled ().empty ());

    // A key pressed before Alt still comes up, so it never stays held.
    pushKey (SDL_KEYDOWN, SDLK_x);
    pushKey (SDL_KEYUP, SDLK_x, KMOD_RALT);
    EXPECT_THAT (polled (), ElementsAre ("down 88", "up 88"));

    // Each repeat gives a down of its own, but the single release gives one up.
    pushKey (SDL_KEYDOWN, SDLK_x, KMOD_NONE, 1);
    pushKey (SDL_KEYDOWN, SDLK_x, KMOD_NONE, 1);
    pushKey (SDL_KEYUP, SDLK_x);
    EXPECT_THAT (polled (), ElementsAre ("down 88", "down 88", "up 88"));

    // Read one at a time, because the lines from polled do not show the modifier flags.
    pushKey (SDL_KEYDOWN, SDLK_b, KMOD_RSHIFT | KMOD_CAPS);
    os::Event event;
    ASSERT_TRUE (os::pollEvent (event));
    EXPECT_TRUE (event.shift);
    EXPECT_TRUE (event.caps);
    // The same event object still holds true in both flags from the previous poll, so this also
    // proves that pollEvent overwrites them. Ctrl, unlike Alt, does not hold the key back.
    pushKey (SDL_KEYDOWN, SDLK_b, KMOD_LCTRL);
    ASSERT_TRUE (os::pollEvent (event));
    EXPECT_FALSE (event.shift);
    EXPECT_FALSE (event.caps);
}

TEST_F (OsEvents, MouseAndWindowEvents)
{
    pushButton (SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    pushButton (SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2); // a double click
    pushButton (SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    pushButton (SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
    pushButton (SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE);
    pushButton (SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1);
    SDL_Event wheel {};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    SDL_PushEvent (&wheel);
    SDL_Event window {};
    window.type = SDL_WINDOWEVENT;
    // SDL_PushEvent copies the event, so one object can be changed and pushed again.
    for (Uint8 kind : {SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_CLOSE,
                       SDL_WINDOWEVENT_MINIMIZED})
    {
        window.window.event = kind;
        SDL_PushEvent (&window);
    }
    SDL_Event quit {};
    quit.type = SDL_QUIT;
    SDL_PushEvent (&quit);
    // Twelve events give nine lines: the X1 button, the wheel and the minimise are dropped. Right
    // becomes 2 and middle 4, where SDL numbers them 3 and 2. The double click is just another
    // press, and the window close and the quit each give a close.
    EXPECT_THAT (polled (), ElementsAre ("button down 1", "button down 1", "button up 1", "button down 2",
                                         "button down 4", "activate 0", "deactivate 0", "close 0", "close 0"));

    SDL_Event motion {};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 17;
    motion.motion.y = 23;
    SDL_PushEvent (&motion);
    // Polled directly, since a "move 0" line would not show the coordinates.
    os::Event event;
    ASSERT_TRUE (os::pollEvent (event));
    EXPECT_EQ (event.kind, os::EventKind::MouseMove);
    EXPECT_EQ (event.x, 17);
    EXPECT_EQ (event.y, 23);

    // Injected events come before the system's.
    pushKey (SDL_KEYDOWN, SDLK_a);
    os::injectEvent (shell_test::makeEvent (os::EventKind::Close));
    EXPECT_THAT (polled (), ElementsAre ("close 0", "down 65"));
}

TEST (OsFolders, UserDataFolderFollowsXdgThenHome)
{
    struct Case
    {
        const char* xdg;
        const char* home;
        // An absolute XDG path wins even without HOME. A relative or empty one is passed over for
        // HOME plus "/.local/share", and with no absolute HOME either the result is empty.
        const char* expected;
    } cases[] = {
        {"/data/xdg", "/home/u", "/data/xdg"},
        {nullptr, "/home/u", "/home/u/.local/share"},
        {"relative/xdg", "/home/u", "/home/u/.local/share"},
        {"", "/home/u", "/home/u/.local/share"},
        {nullptr, nullptr, ""},
        {nullptr, "relative", ""},
        {"/data/xdg", nullptr, "/data/xdg"},
    };
    for (const Case& c : cases)
    {
        EnvOverride xdg ("XDG_DATA_HOME", c.xdg);
        EnvOverride home ("HOME", c.home);
        EXPECT_EQ (os::userDataFolder (), c.expected) << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
    }
}

TEST (OsFolders, CreateListAndKinds)
{
    TempFolder temp;
    const fs::path root = temp.path;
    EXPECT_TRUE (os::createFolders ((root / "b/deep/er").c_str ()));
    EXPECT_TRUE (os::createFolders ((root / "b/deep").c_str ())); // already there
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // folder is listed.
    std::ofstream (root / "a.txt") << "x";
    std::ofstream (root / "C") << "x";
    fs::create_symlink (root / "b", root / "link");
    fs::create_symlink (root / "missing", root / "dangling");
    // a.txt is a plain file, so no folder can be made below it.
    EXPECT_FALSE (os::createFolders ((root / "a.txt/sub").c_str ()));

    std::vector<std::string> names;
    for (const os::FolderEntry& entry : os::listFolder (root.c_str ()))
        names.push_back (entry.name + (entry.folder ? "/" : ""));
    // The order is case-sensitive, with "C" (67) before "a" (97), and not the order of creation. A
    // link to a folder counts as a folder, and the dangling link is left out.
    EXPECT_THAT (names, ElementsAre ("C", "a.txt", "b/", "link/"));
    EXPECT_TRUE (os::listFolder ((root / "none").c_str ()).empty ());

    EXPECT_EQ (os::pathKind ((root / "a.txt").c_str ()), os::PathKind::File);
    EXPECT_EQ (os::pathKind ((root / "link").c_str ()), os::PathKind::Folder);
    EXPECT_EQ (os::pathKind ((root / "dangling").c_str ()), os::PathKind::None);
    EXPECT_EQ (os::pathKind ((root / "none").c_str ()), os::PathKind::None);

    const std::string before = os::currentDirectory ();
    ASSERT_TRUE (os::setCurrentDirectory ((root / "b").c_str ()));
    // canonical resolves any symbolic link in the temporary path, which the reported directory
    // would not contain.
    EXPECT_EQ (os::currentDirectory (), fs::canonical (root / "b").string ());
    EXPECT_FALSE (os::setCurrentDirectory ((root / "none").c_str ()));
    ASSERT_TRUE (os::setCurrentDirectory (before.c_str ()));

    // Needs a file called platform_tests beside the running program, so renaming the test binary
    // breaks this check.
    EXPECT_EQ (os::pathKind ((os::programFolder () + "/platform_tests").c_str ()), os::PathKind::File);
}

namespace
{
// The fake functions take no context, so the test steers and observes them through these globals.
uint32_t g_now = 0;
int64_t g_seconds = 0;
std::vector<uint32_t> g_slept;
uint32_t fakeMs () { return g_now; }
int64_t fakeSeconds () { return g_seconds; }
void fakeSleep (uint32_t ms) { g_slept.push_back (ms); }
}

TEST (OsClock, FrameTimerMeasuresAcrossTheWrap)
{
    // This is 256 ms before the 32-bit counter wraps. It must be installed before the timer is
    // constructed, because the constructor takes startMs from the clock.
    g_now = 0xFFFFFF00u;
    os::setFakeClock (fakeMs, nullptr, nullptr);
    ZCFrameTimer timer;
    EXPECT_EQ (timer.startMs, 0xFFFFFF00u);
    float output = -1.0f;
    timer.output = &output;

    g_now = 0x100u; // 512 ms later, past the wrap
    EXPECT_FLOAT_EQ (timer.tick (), 0.512f);
    EXPECT_EQ (timer.deltaMs, 512u);
    EXPECT_FLOAT_EQ (output, 0.512f);
    // This is the clock reading at the last tick, 0x100 or 256 ms, not the time since the start.
    EXPECT_DOUBLE_EQ (timer.getLastTickTime (), 0.256);

    // The limit applies to the returned seconds and the total, while deltaMs keeps the raw 1000.
    // The total is therefore 0.512 + 0.1 = 0.612.
    timer.maxDeltaSeconds = 0.1f;
    g_now += 1000;
    EXPECT_FLOAT_EQ (timer.tick (), 0.1f);
    EXPECT_EQ (timer.deltaMs, 1000u);
    EXPECT_FLOAT_EQ (timer.totalSeconds, 0.612f);
    EXPECT_EQ (timer.startMs, 0xFFFFFF00u);

    // Null restores each real function on its own.
    g_seconds = 1234;
    g_slept.clear ();
    os::setFakeClock (nullptr, fakeSeconds, fakeSleep);
    EXPECT_EQ (ZEK::getTimeSeconds (), 1234);
    ZEK::sleepMs (25);
    EXPECT_THAT (g_slept, ElementsAre (25u));
    // The millisecond clock is already the real one here, so this reading can be compared with the
    // one after the real sleep.
    const uint32_t a = os::monotonicMs ();
    os::setFakeClock (nullptr, nullptr, nullptr);
    os::sleepMs (20);
    EXPECT_GE (os::monotonicMs () - a, 20u);
    // The fake returned 1234, so a value this large shows that the real clock is back.
    EXPECT_GT (ZEK::getTimeSeconds (), 1600000000);
    EXPECT_EQ (ZEK::getSystemLocaleName (), "no locale");
}

TEST (OsOpen, TargetReachesTheOpenerAsOneArgument)
{
    TempFolder temp;
    const fs::path script = temp.path / "xdg-open";
    const fs::path out = temp.path / "argv";
    // The script writes the argument count, then each argument on its own line. It writes to a
    // side file and renames it at the end, so the waiting test never reads a half-written result.
    std::ofstream (script) << "#!/bin/sh\n"
                              "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '"
                           << out.string () << ".tmp'\nmv '" << out.string () << ".tmp' '" << out.string () << "'\n";
    fs::permissions (script, fs::perms::owner_all);
    const char* path = getenv ("PATH");
    // The script's folder comes first so that its xdg-open is the one found; the rest of PATH
    // stays so that the script can still find mv.
    EnvOverride pathOverride ("PATH", (temp.path.string () + ":" + (path ? path : "/usr/bin:/bin")).c_str ());

    struct Case
    {
        const char* target;
        // Equal to the target except for "-x", which gets "./" in front so that the opener cannot
        // take it for an option.
        const char* arrives;
    } cases[] = {
        {"my file; rm -rf $(id) `id` \"x\"", "my file; rm -rf $(id) `id` \"x\""},
        {"https://example.org/a?b=1&c=2", "https://example.org/a?b=1&c=2"},
        {"-x", "./-x"},
    };
    for (const Case& c : cases)
    {
        // The previous case's file would end the wait at once and be compared with the wrong
        // target.
        fs::remove (out);
        ASSERT_TRUE (ZEK::openUrl (c.target)) << c.target;
        zctest::waitFor ([&] { return fs::exists (out); }, std::chrono::seconds (30));
        EXPECT_EQ (readFile (out), std::string ("1\n") + c.arrives + "\n");
    }

    EXPECT_FALSE (ZEK::openUrl (nullptr));
    // PATH now holds just the temporary folder, and the script is deleted from it next, so no
    // opener can be found.
    EnvOverride noOpener ("PATH", temp.path.string ().c_str ());
    fs::remove (script);
    testing::internal::CaptureStderr ();
    EXPECT_FALSE (os::openTarget ("x"));
    testing::internal::GetCapturedStderr ();
}

// A scripted run owns the input: the system's pointer, buttons, keys and
// focus changes are dropped, and only its close request still comes through.
// Without that, a real pointer's move between a script's move and its press
// (another window mapped under the pointer on a shared display) sent the
// press elsewhere.
TEST_F (OsEvents, SystemInputIgnoredLeavesTheInjectedAndTheCloseRequests)
{
    auto systemMove = [] (int x, int y) {
        SDL_Event motion {};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.x = x;
        motion.motion.y = y;
        SDL_PushEvent (&motion);
    };
    // Five system events, pushed identically with the input ignored and not ignored, so that the
    // flag alone explains the difference.
    auto pushEverything = [&] {
        systemMove (640, 512);
        pushButton (SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
        pushKey (SDL_KEYDOWN, SDLK_a);
        SDL_Event focus {};
        focus.type = SDL_WINDOWEVENT;
        focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        SDL_PushEvent (&focus);
        SDL_Event quit {};
        quit.type = SDL_QUIT;
        SDL_PushEvent (&quit);
    };
    // The position differs from the system move's 640, 512, so the check can tell which of the two
    // moves arrived.
    os::Event scripted = shell_test::makeEvent (os::EventKind::MouseMove);
    scripted.x = 377;
    scripted.y = 365;

    os::setSystemInputIgnored (true);
    os::injectEvent (scripted);
    pushEverything ();
    os::Event event;
    ASSERT_TRUE (os::pollEvent (event));
    EXPECT_EQ (event.kind, os::EventKind::MouseMove);
    EXPECT_EQ (event.x, 377);
    EXPECT_EQ (event.y, 365);
    EXPECT_THAT (polled (), ElementsAre ("close 0"));

    os::setSystemInputIgnored (false);
    pushEverything ();
    // Exactly one set of five arrives, so the events ignored earlier were discarded and not merely
    // held back.
    EXPECT_THAT (polled (), ElementsAre ("move 0", "button down 1", "down 65", "deactivate 0", "close 0"));
}
