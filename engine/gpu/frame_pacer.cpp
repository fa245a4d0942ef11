/*
 * Compares each present with the slot begun by the previous one and sleeps only when it is clearly
 * early.
 */
#include "engine/gpu/frame_pacer.h"

#include <thread>

namespace gpu
{
void FramePacer::realSleep (Clock::time_point until)
{
    std::this_thread::sleep_until (until);
}

void FramePacer::afterPresent ()
{
    const Clock::time_point at = now ();
    if (!enabled || !hasPrevious)
    {
        previous = at;
        hasPrevious = true;
        return;
    }
    const Clock::time_point deadline = previous + kSlot;
    if (deadline - at > kSlack)
    {
        sleepUntil (deadline);
        // Counting from the deadline, not the wake-up time, keeps oversleeping from accumulating.
        previous = deadline;
    }
    else
    {
        previous = at;
    }
}
}
