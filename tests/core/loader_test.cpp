/*
 * Runs ZC_LOADER with small thread functions that return, block, throw or wait for a stop, and
 * checks progress, exit code and done state from the test thread. The function's result becomes
 * the exit code, which reads as still active while the thread runs. Destroying a loader stops and
 * joins its thread, so the count of running threads must be 0 afterwards.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/core/loader.h"
#include "engine/data/variant.h"
#include "engine/shell/thread.h"
#include "tests/common/time_limit.h"

namespace
{
class Loader : public ZEK::ZC_LOADER
{
public:
    using ZC_LOADER::ZC_LOADER;
    void draw () override {}
    void update () override {}
};

// Waits until the loader's thread has ended; false when it never does.
bool waitForEnd (const Loader& loader)
{
    return zctest::waitFor ([&] { return loader.getExitCode () != ZCThread::stillActive; }, std::chrono::seconds (30));
}

// Written by the test and read by the loader's thread, hence atomic.
std::atomic<bool> g_release {false};

int failsCleanly (ZEK::ZC_LOADER* loader)
{
    loader->setProgress (100);
    return -112;
}

int waitsForRelease (ZEK::ZC_LOADER* loader)
{
    loader->setProgress (10);
    while (!g_release)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    loader->setProgress (100);
    return 1;
}

int throwsPlistError (ZEK::ZC_LOADER* loader)
{
    loader->setProgress (10);
    throw std::runtime_error ("Plist: the root is not a dictionary");
}

// The entry holds text, so asking for an integer throws and the return is not completed.
int throwsBadCast (ZEK::ZC_LOADER* loader)
{
    loader->setProgress (10);
    ZEK::gPlist plist;
    plist.setString ("count", "three");
    return plist.getInt ("count");
}

// Runs until the thread is asked to stop, then still writes to its loader.
int runsUntilStopped (ZEK::ZC_LOADER* loader)
{
    while (!ZCThread::currentStopRequested ())
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    loader->setProgress (100);
    return 0;
}
}

TEST (Loader, NotStartedIsNotDone)
{
    Loader loader (&failsCleanly);
    EXPECT_FALSE (loader.isDone ());
    EXPECT_EQ (loader.getExitCode (), 0u);
    EXPECT_EQ (loader.progress, 0);
}

TEST (Loader, ReportsTheFunctionsResultAsExitCode)
{
    Loader loader (&failsCleanly);
    loader.start ();
    ASSERT_TRUE (waitForEnd (loader));
    EXPECT_TRUE (loader.isDone ());
    // -112 read as an unsigned 32-bit number: 2^32 - 112 = 0xFFFFFF90.
    EXPECT_EQ (loader.getExitCode (), 0xFFFFFF90u);
}

TEST (Loader, RunningThreadShowsStillActive)
{
    g_release = false;
    auto loader = std::make_unique<Loader> (&waitsForRelease);
    loader->start ();
    // The pause only gives the thread time to get going. It cannot end before g_release is set, so
    // a slow machine does not upset the checks.
    std::this_thread::sleep_for (std::chrono::milliseconds (20));
    EXPECT_EQ (loader->getExitCode (), 259u);
    EXPECT_FALSE (loader->isDone ());
    EXPECT_EQ (ZCThread::runningCount (), 1);

    // Must come before the loader is destroyed: this thread function ignores stop requests, and
    // the destructor would wait for it forever.
    g_release = true;
    ASSERT_TRUE (waitForEnd (*loader));
    EXPECT_EQ (loader->getExitCode (), 1u);
    EXPECT_TRUE (loader->isDone ());
    loader.reset ();
    EXPECT_EQ (ZCThread::runningCount (), 0);
}

TEST (Loader, EscapingExceptionEndsTheLoadAsFailed)
{
    struct Case
    {
        ZEK::ZC_LOADER::ThreadFunction function;
        const char* text;
    };
    for (const Case& c : {Case {&throwsPlistError, "Plist: the root is not a dictionary"},
                          Case {&throwsBadCast, "bad cast"}})
    {
        testing::internal::CaptureStderr ();
        {
            // The inner block destroys the loader before the captured text is read.
            Loader loader (c.function);
            loader.start ();
            ASSERT_TRUE (waitForEnd (loader)) << c.text;
            // The functions got only as far as 10, so the loader itself must have set 100 after
            // the exception.
            EXPECT_EQ (loader.progress, 100) << c.text;
            EXPECT_TRUE (loader.isDone ()) << c.text;
            EXPECT_EQ (loader.getExitCode (), static_cast<uint32_t> (-112)) << c.text;
        }
        const std::string written = testing::internal::GetCapturedStderr ();
        EXPECT_NE (written.find (c.text), std::string::npos) << written;
    }
    EXPECT_EQ (ZCThread::runningCount (), 0);
}

TEST (Loader, DeletingWaitsForTheThread)
{
    auto loader = std::make_unique<Loader> (&runsUntilStopped);
    loader->start ();
    // No wait beforehand: the destructor has to request the stop and then wait, because the
    // function still writes its progress after seeing the request.
    loader.reset ();
    EXPECT_EQ (ZCThread::runningCount (), 0);
}
