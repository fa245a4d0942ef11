/*
 * Tests ZCThread's exit codes, running count, stop requests and release. The bodies are held and
 * let go through atomics shared with the test, so the running state can be checked before a thread
 * is allowed to end. Waits are polled with a generous limit instead of relying on fixed timing.
 * Each thread started is given up through either kill or unregister, and the pointer is not used
 * afterwards.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "engine/shell/thread.h"
#include "tests/common/time_limit.h"

namespace
{
// Lets a body run until the test opens the gate.
struct Gate
{
    std::atomic<bool> open {false};
    std::atomic<bool> done {false}; // the body no longer touches the gate
    // result and ending need no atomics: the test writes them before it starts the thread, and the
    // body only reads them.
    int result = 0;
    enum { Return, ThrowException, ThrowOther } ending = Return;
};

int waitAtGate (void* argument)
{
    Gate& gate = *static_cast<Gate*> (argument);
    while (!gate.open.load ())
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    // Both values are copied before done is set, because from then on the test may destroy the
    // gate.
    const auto ending = gate.ending;
    const int result = gate.result;
    gate.done = true;
    if (ending == Gate::ThrowException)
        throw std::runtime_error ("broken body");
    if (ending == Gate::ThrowOther)
        throw 42;
    return result;
}

int returnAtOnce (void*)
{
    return 0;
}

// The limit only catches a thread that never gets there.
bool waitUntil (const std::function<bool ()>& condition)
{
    return zctest::waitFor (condition, std::chrono::seconds (30));
}

struct StopProbe
{
    std::atomic<ZCThread*> self {nullptr};
    std::atomic<bool> sawStop {false};
    std::atomic<bool> selfKillRefused {false};
};

// A well-behaved long body: runs until asked to stop.
int runUntilStopped (void* argument)
{
    StopProbe& probe = *static_cast<StopProbe*> (argument);
    // The pointer is known only after start has returned in the test, so the body waits for it to
    // be handed over.
    while (!probe.self.load ())
        std::this_thread::yield ();
    probe.selfKillRefused = !probe.self.load ()->kill ();
    while (!ZCThread::currentStopRequested ())
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    probe.sawStop = true;
    return 5;
}
}

TEST (Thread, ExitCodeIsStillActiveThenTheResult)
{
    struct Case
    {
        int result;
        decltype (Gate::ending) ending;
        // The result is seen as unsigned: -112 becomes 2^32 - 112 = 0xFFFFFF90. A body that throws
        // ends with that same code.
        uint32_t exitCode;
    } cases[] = {
        {0, Gate::Return, 0u},
        {7, Gate::Return, 7u},
        {-112, Gate::Return, 0xFFFFFF90u},
        {0, Gate::ThrowException, 0xFFFFFF90u},
        {0, Gate::ThrowOther, 0xFFFFFF90u},
    };
    for (const Case& c : cases)
    {
        Gate gate;
        gate.result = c.result;
        gate.ending = c.ending;
        // Compared relative to this value, so the case does not depend on how many threads are
        // already running.
        const int before = ZCThread::runningCount ();
        ZCThread* thread = ZCThread::start (waitAtGate, &gate);
        ASSERT_NE (thread, nullptr);
        EXPECT_EQ (thread->getExitCode (), 259u);
        EXPECT_EQ (ZCThread::runningCount (), before + 1);
        // Capturing starts before the gate opens, or the message about the exception could be
        // written too early to be caught.
        testing::internal::CaptureStderr ();
        gate.open = true;
        EXPECT_TRUE (waitUntil ([&] { return thread->getExitCode () != 259u; }));
        EXPECT_EQ (thread->getExitCode (), c.exitCode) << c.result << "/" << c.ending;
        // Waited for separately, since the count may drop slightly after the exit code becomes
        // visible.
        EXPECT_TRUE (waitUntil ([&] { return ZCThread::runningCount () == before; }));
        const std::string stderrText = testing::internal::GetCapturedStderr ();
        if (c.ending == Gate::ThrowException)
        {
            EXPECT_NE (stderrText.find ("broken body"), std::string::npos);
        }
        thread->unregister ();
    }
}

TEST (Thread, KillAsksTheBodyToStopAndWaits)
{
    StopProbe probe;
    ZCThread* thread = ZCThread::start (runUntilStopped, &probe);
    // Copied now because thread must not be read after kill, yet the id is compared with the next
    // thread's below.
    const uint32_t id = thread->threadId;
    EXPECT_NE (id, 0u);
    EXPECT_FALSE (thread->stopRequested ());
    probe.self = thread;
    // A thread cannot kill itself; it goes on until asked to stop.
    EXPECT_TRUE (waitUntil ([&] { return probe.selfKillRefused.load (); }));
    EXPECT_EQ (ZCThread::runningCount (), 1);
    EXPECT_TRUE (thread->kill ());
    // Checked without waiting: kill returns only once the body has ended.
    EXPECT_TRUE (probe.sawStop);
    EXPECT_EQ (ZCThread::runningCount (), 0);

    // Only threads started here have a stop request to read.
    EXPECT_FALSE (ZCThread::currentStopRequested ());
    bool plain = true;
    std::thread ([&] { plain = ZCThread::currentStopRequested (); }).join ();
    EXPECT_FALSE (plain);
    ZCThread* next = ZCThread::start (returnAtOnce, nullptr);
    EXPECT_GT (next->threadId, id);
    EXPECT_TRUE (waitUntil ([&] { return next->getExitCode () == 0u; }));
    next->unregister ();
}

TEST (Thread, UnregisterLetsARunningThreadFinishAlone)
{
    auto gate = std::make_unique<Gate> ();
    gate->result = 3;
    ZCThread* thread = ZCThread::start (waitAtGate, gate.get ());
    EXPECT_EQ (ZCThread::runningCount (), 1);
    thread->unregister ();
    // The count drops at once, although the body is still waiting at the closed gate.
    EXPECT_EQ (ZCThread::runningCount (), 0);
    // The body still runs, and ends safely after its record is gone.
    gate->open = true;
    EXPECT_TRUE (waitUntil ([&] { return gate->done.load (); }));
    // done is set before the body returns, so this leaves the thread time to run its last steps
    // after the record was released.
    std::this_thread::sleep_for (std::chrono::milliseconds (20));
}
