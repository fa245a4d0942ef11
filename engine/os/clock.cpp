/*
 * Routes time queries and sleeping through atomic function pointers, so that setFakeClock can swap
 * them while other threads are calling.
 */
#include "engine/os/clock.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace os
{
namespace
{
uint32_t realMonotonicMs ()
{
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds> (steady_clock::now ().time_since_epoch ()).count ();
    // Keeps the low 32 bits, so the count wraps after 2^32 ms, about 49.7 days.
    return static_cast<uint32_t> (static_cast<uint64_t> (ms));
}

int64_t realWallSeconds ()
{
    return static_cast<int64_t> (std::time (nullptr));
}

void realSleepMs (uint32_t milliseconds)
{
    std::this_thread::sleep_for (std::chrono::milliseconds (milliseconds));
}

std::atomic<uint32_t (*)()> g_ms {realMonotonicMs};
std::atomic<int64_t (*)()> g_seconds {realWallSeconds};
std::atomic<void (*)(uint32_t)> g_sleep {realSleepMs};
}

uint32_t monotonicMs ()
{
    return g_ms.load () ();
}

int64_t wallSeconds ()
{
    return g_seconds.load () ();
}

void sleepMs (uint32_t milliseconds)
{
    g_sleep.load () (milliseconds);
}

void setFakeClock (uint32_t (*ms)(), int64_t (*seconds)(), void (*sleep)(uint32_t))
{
    // The three stores are separate: a concurrent caller may meet the new clock with the old
    // sleep.
    g_ms.store (ms ? ms : realMonotonicMs);
    g_seconds.store (seconds ? seconds : realWallSeconds);
    g_sleep.store (sleep ? sleep : realSleepMs);
}
}
