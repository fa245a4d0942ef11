#include "engine/gpu/frame_pacer.h"

#include <thread>

namespace gpu
{
void FramePacer::afterPresent ()
{
    const Clock::time_point now = Clock::now ();
    if (!enabled || !hasPrevious)
    {
        previous = now;
        hasPrevious = true;
        return;
    }
    const Clock::time_point deadline = previous + kSlot;
    if (deadline - now > kSlack)
    {
        std::this_thread::sleep_until (deadline);
        previous = deadline;
    }
    else
    {
        previous = now;
    }
}
}
