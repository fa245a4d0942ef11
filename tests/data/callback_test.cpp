#include "engine/data/callback.h"

#include <cstring>
#include <memory>

#include <gtest/gtest.h>

namespace
{
intptr_t g_received = 0;

int record (intptr_t value)
{
    g_received = value;
    return 11;
}

// The context is a pointer to a counter that the function bumps.
int bump (intptr_t value)
{
    int* counter = reinterpret_cast<int*> (value);
    return ++*counter;
}
} // namespace

TEST (Callback, ArgumentOrContextIsPassed)
{
    std::unique_ptr<ZCCallback> cb (ZCCallback::create (&record, "named", 7));
    ASSERT_NE (cb, nullptr);
    EXPECT_EQ (cb->name, "named");

    EXPECT_EQ (ZCCallback::call (cb.get (), 5), 11);
    EXPECT_EQ (g_received, 5);
    EXPECT_EQ (ZCCallback::call (cb.get (), 0), 11);
    EXPECT_EQ (g_received, 7);
}

TEST (Callback, HeapPointerContextSurvivesTheCall)
{
    auto counter = std::make_unique<int> (41);
    std::unique_ptr<ZCCallback> cb (ZCCallback::create (&bump, nullptr, reinterpret_cast<intptr_t> (counter.get ())));
    ASSERT_NE (cb, nullptr);
    EXPECT_TRUE (cb->name.empty ());
    EXPECT_EQ (ZCCallback::call (cb.get (), 0), 42);
    EXPECT_EQ (*counter, 42);

    // Copied field by field, as holders of callback records do.
    ZCCallback copy = *cb;
    EXPECT_EQ (ZCCallback::call (&copy, 0), 43);
}

TEST (Callback, EmptySlots)
{
    EXPECT_EQ (ZCCallback::call (nullptr, 5), -108);

    // A GUI script callback: a name and no function.
    char script[] = "open shop";
    std::unique_ptr<ZCCallback> cb (ZCCallback::create (nullptr, script, 3));
    ASSERT_NE (cb, nullptr);
    std::strcpy (script, "changed!!");
    EXPECT_EQ (cb->name, "open shop");
    EXPECT_EQ (ZCCallback::call (cb.get (), 5), 0);
}
