// Holds presents to at most 60 a second where the display does not wait for
// its retrace (headless, virtual displays, faster screens): after a present
// that came less than one slot (minus a little slack) after the previous one,
// the thread sleeps out the rest of the slot. Late presents start a new slot
// from now, so a slow stretch is never followed by a burst.
#pragma once

#include <chrono>

namespace gpu
{
class FramePacer
{
public:
    using Clock = std::chrono::steady_clock;

    static constexpr Clock::duration kSlot = std::chrono::microseconds (16667);
    // A present this close to its slot's end does not sleep (a waiting 60 Hz
    // display lands here).
    static constexpr Clock::duration kSlack = std::chrono::microseconds (500);

    // The clock the pacer reads and the sleep it holds a present with;
    // tests hand in a clock of their own.
    using NowFunction = Clock::time_point (*) ();
    using SleepFunction = void (*) (Clock::time_point until);

    FramePacer () = default;
    FramePacer (NowFunction now, SleepFunction sleepUntil) : now (now), sleepUntil (sleepUntil) {}

    void setEnabled (bool on) { enabled = on; }
    bool isEnabled () const { return enabled; }

    // Called right after each present.
    void afterPresent ();

private:
    static void realSleep (Clock::time_point until);

    NowFunction now = &Clock::now;
    SleepFunction sleepUntil = &realSleep;
    bool enabled = true;
    bool hasPrevious = false;
    Clock::time_point previous;
};
}
