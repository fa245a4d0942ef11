// A tick clock on the os millisecond clock: the seconds between two ticks,
// their running total, and an optional place to write each delta.
#pragma once

#include <cstdint>

class ZCFrameTimer
{
public:
    float* output = nullptr;       // written with each delta when set
    uint32_t startMs = 0;          // the clock at construction
    uint32_t lastTickMs = 0;       // the clock at the last tick
    uint32_t previousTickMs = 0;   // the clock the next delta is measured from
    float totalSeconds = 0.0f;     // sum of every delta
    float deltaSeconds = 0.0f;     // the last delta
    float maxDeltaSeconds = 0.0f;  // a cap on the delta; 0: none
    uint32_t deltaMs = 0;          // the last delta in milliseconds

    // All three clock values start at now.
    ZCFrameTimer ();

    // Seconds since the previous tick (capped by maxDeltaSeconds); the clock
    // may wrap around between ticks.
    float tick ();
    // lastTickMs in seconds.
    double getLastTickTime () const;
};
