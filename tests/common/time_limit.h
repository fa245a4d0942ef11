// Real-time limits in tests catch a hang, never a slow machine: each limit is
// generous, and ZC_TIME_SCALE (set by CTest; larger in the sanitizer tree)
// stretches it further where every run is known to be slower. A test waits
// for a condition up to its limit rather than sleeping a fixed time, so a
// long limit costs nothing on an idle machine.
#pragma once

#include <chrono>
#include <cstdlib>
#include <thread>

namespace zctest
{
// ZC_TIME_SCALE when it is a number of at least 1, else 1.
inline double timeScale ()
{
    const char* text = std::getenv ("ZC_TIME_SCALE");
    if (!text)
        return 1.0;
    char* end = nullptr;
    const double value = std::strtod (text, &end);
    return end != text && *end == 0 && value >= 1.0 ? value : 1.0;
}

// base, stretched by the scale.
inline std::chrono::milliseconds timeLimit (std::chrono::milliseconds base)
{
    return std::chrono::milliseconds (static_cast<long long> (double (base.count ()) * timeScale ()));
}

// Whole seconds of a scaled limit (for a tool's own limit on its command line).
inline long long limitSeconds (std::chrono::seconds base)
{
    return std::chrono::duration_cast<std::chrono::seconds> (timeLimit (base)).count ();
}

// Asks condition every poll until it holds or the scaled limit has passed;
// its last answer.
template <class Condition>
bool waitFor (Condition condition, std::chrono::milliseconds limit,
              std::chrono::milliseconds poll = std::chrono::milliseconds (1))
{
    const auto end = std::chrono::steady_clock::now () + timeLimit (limit);
    while (!condition ())
    {
        if (std::chrono::steady_clock::now () >= end)
            return condition ();
        std::this_thread::sleep_for (poll);
    }
    return true;
}
}
