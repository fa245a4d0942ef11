// A frame timer over a fake millisecond clock, installed as g_frameTimer
// while the object lives: each frame adds its milliseconds, ticks the timer
// and so sets g_frameTime, as the framework's loop does.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/os/clock.h"
#include "engine/shell/frame_timer.h"
#include "engine/shell/framework_state.h"

class FrameClock
{
public:
    FrameClock ()
    {
        s_ms = 500000;
        os::setFakeClock ([] { return s_ms; }, nullptr, nullptr);
        timer = std::make_unique<ZCFrameTimer> ();
        timer->output = &g_frameTime;
        g_frameTimer = timer.get ();
        g_frameTime = 0.0f;
    }
    ~FrameClock ()
    {
        g_frameTimer = nullptr;
        g_frameTime = 0.0f;
        os::setFakeClock (nullptr, nullptr, nullptr);
    }
    FrameClock (const FrameClock&) = delete;
    FrameClock& operator= (const FrameClock&) = delete;

    // The clock moves on by ms and the timer ticks.
    void advance (uint32_t ms)
    {
        s_ms += ms;
        timer->tick ();
    }

private:
    static inline uint32_t s_ms = 0;
    std::unique_ptr<ZCFrameTimer> timer;
};
