// Helpers of the platform shell tests: a log of the framework callbacks the
// shell calls, and a window made under the headless video driver.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/application.h"
#include "engine/os/events.h"
#include "engine/os/video.h"
#include "engine/shell/native_window.h"

namespace shell_test
{
// Every shell callback appends one line: "down 65", "up 1", "move",
// "activate", "deactivate", "close".
inline std::vector<std::string> g_log;

inline int logDown (intptr_t vk) { g_log.push_back ("down " + std::to_string (vk)); return 0; }
inline int logUp (intptr_t vk) { g_log.push_back ("up " + std::to_string (vk)); return 0; }
inline int logMove (intptr_t) { g_log.push_back ("move"); return 0; }
inline int logActivate (intptr_t) { g_log.push_back ("activate"); return 0; }
inline int logDeactivate (intptr_t) { g_log.push_back ("deactivate"); return 0; }
inline int logClose (intptr_t) { g_log.push_back ("close"); return 0; }

// Fills the six shell slots with the loggers and empties the os queues.
class CallbackLog : public testing::Test
{
protected:
    void SetUp () override
    {
        g_log.clear ();
        slots = {&g_onKeyDown, &g_onKeyUp, &g_onMouseMove, &g_onActivate, &g_onDeactivate, &g_onClose};
        const ZCCallback::Function functions[] = {logDown, logUp, logMove, logActivate, logDeactivate, logClose};
        for (size_t i = 0; i < slots.size (); ++i)
        {
            saved.push_back (*slots[i]);
            *slots[i] = ZCCallback::create (functions[i], nullptr, 0);
        }
        drain ();
    }
    void TearDown () override
    {
        drain ();
        for (size_t i = 0; i < slots.size (); ++i)
        {
            delete *slots[i];
            *slots[i] = saved[i];
        }
    }
    static void drain ()
    {
        os::Event event;
        while (os::pollEvent (event))
        {
        }
    }
    std::vector<ZCCallback**> slots;
    std::vector<ZCCallback*> saved;
};

// A shown window under the test's video driver. As in the game, the os
// window lives until the process ends (closing it would unload the GL driver,
// whose allocations the leak checker could then no longer attribute), so the
// tests of one process share it, each with a fresh window object.
struct TestWindow
{
    ZCNativeWindow window;
    TestWindow ()
    {
        static void* shared = nullptr;
        if (!shared)
        {
            window.create ("test");
            shared = window.handle;
            return;
        }
        window.handle = shared;
        window.setMode (window.width, window.height, false, false);
    }
};

inline os::Event makeEvent (os::EventKind kind, int key = 0, int x = 0, int y = 0, bool shift = false,
                            bool caps = false)
{
    os::Event event;
    event.kind = kind;
    event.key = key;
    event.x = x;
    event.y = y;
    event.shift = shift;
    event.caps = caps;
    return event;
}
}
