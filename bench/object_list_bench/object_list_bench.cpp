// One update pass of an object list of 1,000 objects, as a busy window has
// them (run by hand, Release build; the budget is 50 us a pass):
//   500 bots that run for the whole benchmark (moves, colour fades and
//       swings, a third each, on their own targets), depth 3.4e38;
//   500 plain objects standing for page items, each adding the frame time to
//       a counter, at depths 0..499;
// and one plain object's depth changed before every pass, so that every pass
// ends with a re-sort (argument 1; 0 changes nothing, for comparison).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/core/callback_bots.h"
#include "engine/core/object_list.h"
#include "engine/media/mesh.h"
#include "engine/platform/application.h"

namespace
{
using ZEK::ZC_BASE;

class Item : public ZC_BASE
{
public:
    int message (int code, float, float, float, intptr_t) override
    {
        if (code == ZEK::MSG_UPDATE)
            clock += g_frameTime;
        return 0;
    }
    float clock = 0.0f;
};

struct Quad
{
    ZS_VERTEX vertices[4];
    ZEK::ZC_MESH mesh;
    Quad () { mesh.setVertices (vertices, 4); }
};

void UpdatePass (benchmark::State& state)
{
    g_frameTime = 1.0f / 60.0f;
    constexpr int kBots = 500, kItems = 500;
    std::vector<ZS_TRANSFORM> transforms (kBots);
    std::vector<Quad> quads (kBots);
    std::vector<float> values (kBots, 0.0f);
    std::vector<Item*> items;

    ZEK::ZC_BASE_LIST list;
    for (int i = 0; i < kBots; ++i)
    {
        // Long enough never to finish while the benchmark runs.
        switch (i % 3)
        {
        case 0:
            list.add (ZEK::ZC_BOT_MOVE::create (&transforms[size_t (i)], 1.0e9f, 0.0f, 100.0f, 50.0f, 0.0f, 0.0f));
            break;
        case 1: list.add (ZEK::ZC_BOT_COLOR::create (&quads[size_t (i)].mesh, 1.0e9f, 0x00FFFFFFu, 0.0f)); break;
        default: list.add (new ZEK::ZC_BOT_SWING (&values[size_t (i)], 5.0f, 0.5f, 0.0f)); break;
        }
        Item* item = new Item;
        item->depth = float (kItems - i);
        items.push_back (item);
        list.add (item);
    }
    list.update (); // first sort

    uint32_t seed = 1;
    for (auto _ : state)
    {
        if (state.range (0) != 0)
        {
            seed = seed * 1664525u + 1013904223u;
            items[seed % kItems]->depth = float (seed >> 16 & 1023);
        }
        list.update ();
    }
    benchmark::DoNotOptimize (items.front ()->clock);
    state.counters["objects"] = double (list.size ());
}
// Argument 1: one depth change a pass (the budgeted case); 0: none, no sort.
BENCHMARK (UpdatePass)->Arg (1)->Arg (0)->Unit (benchmark::kMicrosecond);
}

BENCHMARK_MAIN ();
