// The frame pacer on a clock of the test's own: where each present returns
// and what it sleeps for, whatever the machine's speed.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/gpu/frame_pacer.h"

namespace
{
using gpu::FramePacer;
using Clock = FramePacer::Clock;
using std::chrono::microseconds;

const Clock::time_point kStart = Clock::time_point () + std::chrono::hours (1);
Clock::time_point g_now;
microseconds g_overshoot {0};    // how late a sleep wakes
std::vector<microseconds> g_slept; // the deadlines slept to, from kStart

Clock::time_point fakeNow ()
{
    return g_now;
}

void fakeSleep (Clock::time_point until)
{
    g_slept.push_back (std::chrono::duration_cast<microseconds> (until - kStart));
    if (until > g_now)
        g_now = until + g_overshoot;
}

constexpr microseconds kSlot = std::chrono::duration_cast<microseconds> (FramePacer::kSlot);
}

TEST (FramePacer, HoldsPresentsToOneASlotWithoutDriftOrBurst)
{
    const microseconds S = kSlot, ms {1000};
    const struct
    {
        std::string name;
        bool enabled;
        microseconds overshoot;
        std::vector<microseconds> work;    // the time before each present
        std::vector<microseconds> returns; // when each present returns
        size_t sleeps;
    } kCases[] = {
        {"instant presents, one a slot", true, {}, {{}, {}, {}, {}}, {{}, S, 2 * S, 3 * S}, 3},
        {"a late wake-up moves no later slot", true, 4 * ms, {{}, {}, {}, {}},
         {{}, S + 4 * ms, 2 * S + 4 * ms, 3 * S + 4 * ms}, 3},
        {"10 ms frames wait out the rest of each slot", true, {}, {{}, 10 * ms, 10 * ms}, {{}, S, 2 * S}, 2},
        {"within the slack of the slot's end, no sleep", true, {}, {{}, S - microseconds (400), {}},
         {{}, S - microseconds (400), 2 * S - microseconds (400)}, 1},
        {"a late present starts a new slot: no burst", true, {}, {{}, 40 * ms, {}, {}},
         {{}, 40 * ms, 40 * ms + S, 40 * ms + 2 * S}, 2},
        {"off: never a sleep", false, {}, {{}, {}, 5 * ms, {}}, {{}, {}, 5 * ms, 5 * ms}, 0},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE (c.name);
        g_now = kStart;
        g_overshoot = c.overshoot;
        g_slept.clear ();
        FramePacer pacer (&fakeNow, &fakeSleep);
        pacer.setEnabled (c.enabled);
        std::vector<microseconds> returns;
        for (const microseconds work : c.work)
        {
            g_now += work;
            pacer.afterPresent ();
            returns.push_back (std::chrono::duration_cast<microseconds> (g_now - kStart));
        }
        EXPECT_EQ (returns, c.returns);
        EXPECT_EQ (g_slept.size (), c.sleeps);
    }
}

// Turned off and on again, the pacer goes on from the last present rather
// than from the slots it kept before.
TEST (FramePacer, BackOnItHoldsFromTheLastPresent)
{
    g_now = kStart;
    g_overshoot = {};
    g_slept.clear ();
    FramePacer pacer (&fakeNow, &fakeSleep);
    pacer.afterPresent ();
    pacer.setEnabled (false);
    for (int i = 0; i < 10; ++i)
    {
        g_now += std::chrono::milliseconds (5);
        pacer.afterPresent ();
    }
    EXPECT_TRUE (g_slept.empty ());
    pacer.setEnabled (true);
    pacer.afterPresent ();
    ASSERT_EQ (g_slept.size (), 1u);
    EXPECT_EQ (g_slept[0], std::chrono::milliseconds (50) + kSlot) << "one slot after the last present";
}
