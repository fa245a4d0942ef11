// Time and sleeping, replaceable as a whole or in part by tests.
#pragma once

#include <cstdint>

namespace os
{
// Milliseconds of a steady clock; wraps around (compare by unsigned subtraction).
uint32_t monotonicMs ();
// Seconds since 1970.
int64_t wallSeconds ();
// Suspends the calling thread.
void sleepMs (uint32_t milliseconds);

// Replaces the three functions above; a null pointer restores that real one.
void setFakeClock (uint32_t (*ms)(), int64_t (*seconds)(), void (*sleep)(uint32_t));
}
