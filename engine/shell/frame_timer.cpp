/*
 * Measures the time between successive tick calls on the millisecond clock, caps it, and passes it
 * to the caller, the output target and the running total.
 */
#include "engine/shell/frame_timer.h"

#include "engine/os/clock.h"

ZCFrameTimer::ZCFrameTimer ()
{
    startMs = lastTickMs = previousTickMs = os::monotonicMs ();
}

float ZCFrameTimer::tick ()
{
    const uint32_t now = os::monotonicMs ();
    // Unsigned subtraction survives a clock wrap: from 0xFFFFFFF0 to 0x10 gives 32 ms.
    deltaMs = now - previousTickMs;
    lastTickMs = previousTickMs = now;

    deltaSeconds = static_cast<float> (deltaMs) / 1000.0f;
    if (maxDeltaSeconds != 0.0f && deltaSeconds > maxDeltaSeconds)
        deltaSeconds = maxDeltaSeconds;

    if (output)
        *output = deltaSeconds;
    totalSeconds += deltaSeconds;
    return deltaSeconds;
}

double ZCFrameTimer::getLastTickTime () const
{
    return static_cast<double> (lastTickMs) / 1000.0;
}
