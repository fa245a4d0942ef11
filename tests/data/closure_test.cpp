#include <gtest/gtest.h>

#include <string>

#include "engine/data/closure.h"

namespace
{
struct Counter
{
    int total = 0;
    std::string last;
    void add (int amount, const std::string& why)
    {
        total += amount;
        last = why;
    }
    void reset () { total = 0; }
};
}

static_assert (sizeof (Closure<void (int)>) == 2 * sizeof (void*), "a closure is two words");

// The thunk reaches the member of the object the context names, with the
// handler's own arguments, and each object keeps its own state.
TEST (Closure, AMemberThunkCallsTheMemberOnTheContextsObject)
{
    Counter a, b;
    Closure<void (int, const std::string&)> add {&a, thunk<&Counter::add>};
    add.function (add.context, 3, "three");
    add.function (add.context, 4, "four");
    add.context = &b;
    add.function (add.context, 5, "five");
    EXPECT_EQ (a.total, 7);
    EXPECT_EQ (a.last, "four");
    EXPECT_EQ (b.total, 5);

    Closure<void ()> reset {&a, thunk<&Counter::reset>};
    reset.function (reset.context);
    EXPECT_EQ (a.total, 0);
    EXPECT_EQ (b.total, 5);
}
