#include "engine/data/random.h"

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/os/clock.h"

namespace
{
int64_t g_fakeSeconds = 0;

int64_t fakeSeconds ()
{
    return g_fakeSeconds;
}

// The state after n draws from seed.
uint32_t stateAfter (uint32_t seed, int n)
{
    uint32_t s = seed;
    for (int i = 0; i < n; ++i)
        s = s * 1664525u + 1013904223u;
    return s;
}
} // namespace

TEST (Random, GoldenSequenceFromSeedZero)
{
    ZCRandom r (0);
    const uint32_t expected[] = {1013904223u, 1196435762u, 1372387049u, 720982836u, 1649599747u};
    for (uint32_t value : expected)
        EXPECT_EQ (r.next (), value);

    r.setSeed (0);
    EXPECT_EQ (r.nextInRange (5, 5), 5u); // no draw
    EXPECT_EQ (r.nextInRange (10, 20), 10u + 1013904223u % 10u);
    EXPECT_EQ (r.next (), 1196435762u);

    // With lo > hi the unsigned difference wraps rather than dividing by zero.
    r.setSeed (0);
    EXPECT_EQ (r.nextInRange (10, 4), 10u + 1013904223u % (4u - 10u));
}

TEST (Random, NextFloatReachesBothEnds)
{
    struct Case
    {
        uint32_t advancedState;
        float expected;
    };
    const Case cases[] = {
        {0xFFFF0000u, 1.0f}, {0xFFFFFFFFu, 1.0f}, {0x00000000u, 0.0f}, {0x0000FFFFu, 0.0f}};
    for (const Case& c : cases)
    {
        // Find the seed whose next state is the wanted one: a * s + c is
        // invertible mod 2^32 (1664525's inverse, by Newton's iteration).
        uint32_t inverse = 1664525u;
        for (int i = 0; i < 5; ++i)
            inverse *= 2u - 1664525u * inverse;
        const uint32_t seed = (c.advancedState - 1013904223u) * inverse;
        ASSERT_EQ (stateAfter (seed, 1), c.advancedState);

        ZCRandom r (seed);
        EXPECT_EQ (r.nextFloat (0.0f, 1.0f), c.expected);
        r.setSeed (seed);
        EXPECT_EQ (r.nextFloat (2.0f, 5.0f), c.expected == 1.0f ? 5.0f : 2.0f);
    }

    ZCRandom r (12345);
    for (int i = 0; i < 1000; ++i)
    {
        const float f = r.nextFloat (-3.0f, 3.0f);
        ASSERT_GE (f, -3.0f);
        ASSERT_LE (f, 3.0f);
    }
}

TEST (Random, SharedInstanceLosesNoDrawAcrossThreads)
{
    ZCRandom* shared = ZCRandom::instance ();
    EXPECT_EQ (shared, ZCRandom::instance ());

    constexpr int kPerThread = 20000;
    shared->setSeed (99);
    std::vector<uint32_t> drawn[2];
    std::thread workers[2];
    for (int t = 0; t < 2; ++t)
        workers[t] = std::thread ([shared, &out = drawn[t]] {
            for (int i = 0; i < kPerThread; ++i)
                out.push_back (shared->next ());
        });
    for (std::thread& w : workers)
        w.join ();

    // Every state of the single-thread sequence was handed out exactly once.
    std::vector<uint32_t> all (drawn[0]);
    all.insert (all.end (), drawn[1].begin (), drawn[1].end ());
    std::vector<uint32_t> expected;
    uint32_t state = 99;
    for (int i = 0; i < 2 * kPerThread; ++i)
    {
        state = stateAfter (state, 1);
        expected.push_back (state & 0x7FFFFFFFu);
    }
    std::sort (all.begin (), all.end ());
    std::sort (expected.begin (), expected.end ());
    EXPECT_EQ (all, expected);

    // The next draw continues the sequence.
    EXPECT_EQ (shared->next (), stateAfter (state, 1) & 0x7FFFFFFFu);
    shared->setSeed (0);
}

TEST (WeightedTypeTable, LoadReadsChildrenInOrder)
{
    pugi::xml_document doc;
    ASSERT_TRUE (doc.load_string ("<types>"
                                  "<t type='bomb' probability='0.25'/>"
                                  "text between"
                                  "<t type='star'/>"
                                  "<t probability='0.5'/>"
                                  "</types>"));
    ZCWeightedTypeTable table;
    table.entries.push_back ({"stale", 1.0f});
    EXPECT_TRUE (table.load (doc.child ("types")));
    ASSERT_EQ (table.entries.size (), 3u);
    EXPECT_EQ (table.entries[0].type, "bomb");
    EXPECT_EQ (table.entries[0].probability, 0.25f);
    EXPECT_EQ (table.entries[1].type, "star");
    EXPECT_EQ (table.entries[1].probability, 0.0f);
    EXPECT_EQ (table.entries[2].type, "");
    EXPECT_EQ (table.entries[2].probability, 0.5f);

    EXPECT_TRUE (table.load (pugi::xml_node ()));
    EXPECT_TRUE (table.entries.empty ());
}

TEST (WeightedTypeTable, PickFollowsTheClockSeededDraw)
{
    ZCWeightedTypeTable table;
    table.entries = {{"first", 0.2f}, {"second", 0.3f}};

    // For each outcome, a second of the clock whose draw lands in its band.
    struct Band
    {
        float lo, hi;
        const char* expected;
    };
    const Band bands[] = {{0.0f, 0.2f, "first"}, {0.2f, 0.5f, "second"}, {0.5f, 1.01f, ""}};
    for (const Band& band : bands)
    {
        int64_t second = 1700000000;
        float r = -1.0f;
        for (;; ++second)
        {
            r = ZCRandom (static_cast<uint32_t> (second) * 1000u).nextFloat (0.0f, 1.0f);
            if (r >= band.lo && r < band.hi)
                break;
        }
        g_fakeSeconds = second;
        os::setFakeClock (nullptr, &fakeSeconds, nullptr);
        EXPECT_EQ (table.pick (), band.expected) << "draw " << r;
        EXPECT_EQ (table.pick (), band.expected); // the same second draws alike
        os::setFakeClock (nullptr, nullptr, nullptr);
    }

    // Sums that no draw in [0, 1] can reach, or that every draw stays below.
    table.entries = {{"never", 0.0f}, {"never either", 0.0f}};
    EXPECT_EQ (table.pick (), "");
    table.entries = {{"zero", 0.0f}, {"always", 1.5f}, {"later", 1.0f}};
    EXPECT_EQ (table.pick (), "always");
    table.entries.clear ();
    EXPECT_EQ (table.pick (), "");
}

// Not reseeded from the clock, the table draws on from the seed its owner
// gave: the picks follow that seed's sequence whatever second it is.
TEST (WeightedTypeTable, PickWithoutTheClockDrawsOnFromItsSeed)
{
    ZCWeightedTypeTable table;
    table.entries = {{"low", 0.5f}, {"high", 0.5f}};
    table.seedFromClock = false;
    std::vector<std::string> picks[2];
    for (int run = 0; run < 2; ++run)
    {
        g_fakeSeconds = 1700000000 + run * 7;
        os::setFakeClock (nullptr, &fakeSeconds, nullptr);
        table.random.setSeed (42);
        for (int i = 0; i < 16; ++i)
            picks[run].push_back (table.pick ());
        os::setFakeClock (nullptr, nullptr, nullptr);
    }
    EXPECT_EQ (picks[0], picks[1]);
    ZCRandom expected (42);
    for (const std::string& pick : picks[0])
        EXPECT_EQ (pick, expected.nextFloat (0.0f, 1.0f) < 0.5f ? "low" : "high");
}
