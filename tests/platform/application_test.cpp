/*
 * Runs the application's frame loop pass by pass and checks when it ticks, draws, sleeps or stops,
 * then checks init, shutdown and the answer to a missing XML document. In the loop tests time
 * comes from a fake clock that moves only when a test adds to it or the loop sleeps, and drawing
 * goes to a recording device. Ticks and frames are counted through the global callbacks. Cases
 * that need a fresh process, or that end it, run in a child through EXPECT_EXIT and report by exit
 * code.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/gpu/recording_device.h"
#include "engine/media/renderer.h"
#include "engine/media/sound_device.h"
#include "engine/platform/application.h"
#include "engine/os/clock.h"
#include "engine/os/events.h"
#include "engine/os/message_box.h"
#include "engine/shell/input.h"
#include "engine/shell/native_window.h"
#include "engine/shell/thread.h"

namespace
{
uint32_t g_fakeNow = 0;
// The length of each sleep the loop asked for, in order, in milliseconds.
std::vector<uint32_t> g_sleeps;

uint32_t fakeMs () { return g_fakeNow; }
int64_t fakeSeconds () { return 1700000000; }
// Moves the clock on at once, so the limiter sees time pass as after a real wait.
void fakeSleep (uint32_t ms)
{
    g_sleeps.push_back (ms);
    g_fakeNow += ms;
}

// These count callback runs, not passes: a pass that is too early, or a frame on a lost device,
// leaves them as they are.
int g_tickCalls = 0;
int g_frameCalls = 0;
int countTick (intptr_t) { return ++g_tickCalls; }
int countFrame (intptr_t) { return ++g_frameCalls; }

// The framework object is a process-wide singleton: each test puts it back
// into a known state on the fake clock.
class FrameLoop : public testing::Test
{
protected:
    void SetUp () override
    {
        // The clock is in place and set to 1000 before the timers are made, so a later g_fakeNow
        // += 5 reads as 5 ms gone by.
        os::setFakeClock (fakeMs, fakeSeconds, fakeSleep);
        g_fakeNow = 1000;
        g_sleeps.clear ();
        g_tickCalls = g_frameCalls = 0;
        app = ZCApplication::instance ();
        app->tickTimer = ZCFrameTimer ();
        // The rate limits are not reset here, so a test has to set the ones it depends on.
        app->tickTimeAccumulator = app->drawTimeAccumulator = 0.0f;
        app->tickCount = app->drawCount = 0;
        app->measuredTickRate = app->measuredDrawRate = 0;
        app->running = true;
        g_frameTimer = new ZCFrameTimer;
        g_frameTimer->output = &g_frameTime;
        g_onTick = ZCCallback::create (countTick, nullptr, 0);
        g_onFrame = ZCCallback::create (countFrame, nullptr, 0);
        // The renderer's init gets its factory from this hook, so the hook is set first. The
        // pointer is kept for device (), which can be used only after that.
        GpuFactory::setHook ([this] {
            factory = new RecordingFactory (RecordingOptions ());
            return factory;
        });
        g_renderer = new ZCRenderer;
        ASSERT_EQ (g_renderer->init (reinterpret_cast<void*> (uintptr_t (0x10)), 0.1f, 0.0f), 1);
    }
    void TearDown () override
    {
        delete g_renderer;
        g_renderer = nullptr;
        // The hook captures this fixture, so it must not outlive it.
        GpuFactory::setHook ({});
        delete g_frameTimer;
        g_frameTimer = nullptr;
        delete g_onTick;
        delete g_onFrame;
        g_onTick = g_onFrame = nullptr;
        app->running = false;
        os::setFakeClock (nullptr, nullptr, nullptr);
    }
    RecordingDevice& device () { return *factory->device; }
    ZCApplication* app = nullptr;
    RecordingFactory* factory = nullptr;
};
}

TEST_F (FrameLoop, EarlyPassSleepsAndNeitherTicksNorDraws)
{
    app->tickRateLimit = 60;
    app->drawRateLimit = 60;
    g_fakeNow += 5; // 5 ms into a 16.67 ms slot
    const float before = app->drawTimeAccumulator;
    // A slot is 1000 / 60 = 16.67 ms, of which 16.67 - 5 = 11.67 ms remain. The pass sleeps and
    // still returns 1, because an early pass is not an error.
    EXPECT_EQ (ZCApplication::runOneFrame (0), 1);
    EXPECT_FALSE (app->ticked ());
    ASSERT_EQ (g_sleeps.size (), 1u);
    EXPECT_EQ (g_sleeps[0], 11u); // 11.67 ms truncated
    EXPECT_EQ (g_tickCalls, 0);
    // The skipped pass did not draw, so it did not count the old frame time again.
    EXPECT_EQ (app->drawTimeAccumulator, before);
}

TEST_F (FrameLoop, UnlimitedTicksAndDrawsEveryPass)
{
    // A limit of 0 means none: a pass only 3 ms after the last one still ticks and draws.
    app->tickRateLimit = 0;
    app->drawRateLimit = 0;
    for (int i = 0; i < 5; ++i)
    {
        g_fakeNow += 3;
        EXPECT_EQ (ZCApplication::runOneFrame (0), 1);
        EXPECT_TRUE (app->ticked ());
    }
    EXPECT_EQ (g_tickCalls, 5);
    EXPECT_EQ (g_frameCalls, 5);
    EXPECT_TRUE (g_sleeps.empty ());
    // The time of the last pass alone, 3 / 1000 s, not the sum of the five.
    EXPECT_FLOAT_EQ (g_frameTime, 0.003f);
}

TEST_F (FrameLoop, ALostDeviceGivesNoFrameAndNoCount)
{
    app->tickRateLimit = 0;
    app->drawRateLimit = 0;
    // Only the frame depends on the device, so the tick below still runs.
    device ().level = GpuCooperativeLevel::Lost;
    g_fakeNow += 16;
    ZCApplication::runOneFrame (0);
    EXPECT_EQ (g_tickCalls, 1);
    EXPECT_EQ (g_frameCalls, 0);
    EXPECT_EQ (app->drawCount, 0);
    // The accumulator keeps growing until a frame succeeds.
    EXPECT_FLOAT_EQ (app->drawTimeAccumulator, 0.016f);
}

namespace
{
int stopRunning (intptr_t)
{
    ZCApplication::instance ()->running = false;
    return 1;
}
}

TEST_F (FrameLoop, ClearingRunningInATickOrAKeyCallbackStopsTheDraw)
{
    app->tickRateLimit = 0;
    app->drawRateLimit = 0;
    // The callback made in SetUp is kept and put back below, so that TearDown deletes it.
    ZCCallback* counting = g_onTick;
    g_onTick = ZCCallback::create (stopRunning, nullptr, 0);
    g_fakeNow += 16;
    // A pass returns -109 when it finds running cleared, here after the tick and before the draw.
    EXPECT_EQ (ZCApplication::runOneFrame (0), -109);
    EXPECT_EQ (g_frameCalls, 0);
    delete g_onTick;
    g_onTick = counting;

    // A key callback runs inside the tick's message pump.
    ZCInput input;
    g_input = &input;
    g_onKeyDown = ZCCallback::create (stopRunning, nullptr, 0);
    // Still false from the first half; left so, the pass would return -109 without ever pumping
    // the key.
    app->running = true;
    os::Event key {};
    key.kind = os::EventKind::KeyDown;
    key.key = 'A';
    os::injectEvent (key);
    g_fakeNow += 16;
    // g_onTick is the counting callback again, so here it is the key callback that cleared
    // running.
    EXPECT_EQ (ZCApplication::runOneFrame (0), -109);
    EXPECT_EQ (g_frameCalls, 0);
    delete g_onKeyDown;
    g_onKeyDown = nullptr;
    // input is a local, so the global must not point at it once the test ends.
    g_input = nullptr;
}

TEST_F (FrameLoop, SlowStartTicksAtOnceAndEndsTheFirstSecond)
{
    app->tickRateLimit = 60;
    g_fakeNow += 1500; // start-up took 1.5 s after the framework object was made
    // After 1.5 s the slot is long over, so the first call ticks. The accumulator has passed one
    // second too, so this tick closes the second: the rate reads 1, and the count and the
    // accumulator return to 0 without carrying over the extra 0.5 s.
    app->tick ();
    EXPECT_TRUE (app->ticked ());
    EXPECT_EQ (app->measuredTickRate, 1);
    EXPECT_EQ (app->tickCount, 0);
    EXPECT_EQ (app->tickTimeAccumulator, 0.0f);
}

TEST_F (FrameLoop, SixtyTicksInASecondOfPasses)
{
    app->tickRateLimit = 60;
    int ticks = 0;
    // A pass every millisecond (plus what the limiter sleeps) for one second
    // of clock time: the limiter lets 60 through.
    const uint32_t end = g_fakeNow + 1000;
    while (g_fakeNow < end)
    {
        g_fakeNow += 1;
        app->tick ();
        ticks += app->ticked () ? 1 : 0;
    }
    // One second holds 60 slots of 16.67 ms. The clock moves in whole milliseconds, so the last
    // tick may fall past the end, and 59 is accepted.
    EXPECT_GE (ticks, 59);
    EXPECT_LE (ticks, 60);
}

TEST_F (FrameLoop, DrawWithoutARendererGivesNoFrame)
{
    app->drawRateLimit = 0;
    // Put back at the end for TearDown to delete. The checks between are EXPECT, because a failed
    // ASSERT would return with the global still null.
    ZCRenderer* saved = g_renderer;
    g_renderer = nullptr;
    g_frameTime = 0.016f;
    app->draw ();
    EXPECT_EQ (g_frameCalls, 0);
    EXPECT_EQ (app->drawCount, 0);
    g_renderer = saved;
}

TEST_F (FrameLoop, RunOneFrameWhenNotRunning)
{
    app->running = false;
    // The flag is looked at before the tick, so no callback runs.
    EXPECT_EQ (ZCApplication::runOneFrame (0), -109);
    EXPECT_EQ (g_tickCalls, 0);
}

namespace
{
int g_initCalls = 0;
int countInit (intptr_t)
{
    ++g_initCalls;
    return 7;
}
}

// The framework object and SDL live once per process, so init runs in a child.
TEST (ApplicationInit, FailedRendererIsAFailedStart)
{
    // The exit code carries the verdict because counters changed in the child do not reach this
    // process. init has to give -1 before it gets to g_onInit.
    EXPECT_EXIT (
        {
            setenv ("SDL_VIDEODRIVER", "nosuchdriver", 1);
            g_onInit = ZCCallback::create (countInit, nullptr, 0);
            const int result = ZCApplication::instance ()->init ("");
            ZCApplication::instance ()->shutdown ();
            std::_Exit (result == -1 && g_initCalls == 0 ? 0 : 1);
        },
        testing::ExitedWithCode (0), "");
}

namespace
{
std::vector<std::string> g_messages;
void recordMessage (const char* caption, const char* text, bool)
{
    // The joined form is why the expected message below begins with its caption and a colon.
    g_messages.push_back (std::string (caption) + ": " + text);
}
}

// Without a sound device init warns and goes on; without g_onInit it gives
// -108. Shutdown stops the sound thread before the device closes and nulls
// every global.
TEST (ApplicationInit, NoSoundDeviceWarnsAndGoesOn)
{
    // The whole message list is compared, so a second message would fail too. madeAll is read
    // before shutdown nulls the globals, and the sound thread is started by hand so that shutdown
    // has one to stop.
    EXPECT_EXIT (
        {
            setenv ("ALSOFT_DRIVERS", "nosuchdriver", 1);
            os::setMessageSink (recordMessage);
            GpuFactory::setHook ([] { return static_cast<GpuFactory*> (new RecordingFactory (RecordingOptions ())); });
            ZCApplication* app = ZCApplication::instance ();
            const int result = app->init ("");
            const bool warned =
                g_messages == std::vector<std::string> {
                                  "Warning: No sound device has been detected. The game will continue without audio."};
            const bool madeAll = g_input && g_window && g_renderer && g_frameTimer && g_soundDevice && g_repository &&
                                 g_onOneFrame && g_onResourceRelease;
            app->soundThread = ZCThread::start (&ZCApplication::soundThreadMain, nullptr);
            app->shutdown ();
            const bool stopped = ZCThread::runningCount () == 0 && !g_soundDevice && !g_input && !g_window;
            std::_Exit (result == -108 && warned && madeAll && stopped ? 0 : 1);
        },
        testing::ExitedWithCode (0), "");
}

// The second call finds the globals already null and has to return 1 all the same.
TEST (ApplicationShutdown, NullsTheGlobalsAndIsSafeTwice)
{
    ZCApplication* app = ZCApplication::instance ();
    EXPECT_EQ (app->shutdown (), 1);
    EXPECT_EQ (app->shutdown (), 1);
    EXPECT_EQ (g_input, nullptr);
    EXPECT_EQ (g_window, nullptr);
    EXPECT_EQ (g_renderer, nullptr);
    EXPECT_EQ (g_frameTimer, nullptr);
    EXPECT_EQ (g_soundDevice, nullptr);
    EXPECT_EQ (g_repository, nullptr);
    EXPECT_EQ (g_commandLine, nullptr);
    EXPECT_EQ (g_onOneFrame, nullptr);
    EXPECT_EQ (g_onResourceRelease, nullptr);
}

// Returning is the whole test: a document taken as missing would end the process before SUCCEED.
TEST (CheckXmlLoaded, ReturnsForALoadedDocument)
{
    // Any non-null pointer counts as loaded; it is never read.
    const auto* document = reinterpret_cast<const pugi::xml_document*> (&g_app);
    ZEK::checkXmlLoaded (document, "a.xml");
    SUCCEED ();
}

TEST (CheckXmlLoaded, MissingDocumentEndsTheProcessWithItsText)
{
    const std::string expected = "a.xml: Ошибка загрузки \"a.xml\".\n"
                                 "Файл не найден или ошибка синтаксиса. Например: не закрыт какой-либо узел";
    // EXPECT_EXIT matches what the child writes to standard error; HasSubstr lets other output
    // stand around the message.
    EXPECT_EXIT (ZEK::checkXmlLoaded (nullptr, "a.xml"), testing::ExitedWithCode (255),
                 testing::HasSubstr (expected));
}
