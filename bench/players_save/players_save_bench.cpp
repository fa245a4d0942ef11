// The save and the load of 5 players, each with 2 lists x 4 packs x 12 levels
// x 2 values, in a fresh folder on disk: the current directory, or
// $ZC_BENCH_DIR (pick a disk-backed folder, not a tmpfs). Budget: a median
// save (fsync included) of 2 ms, a median load of 0.5 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "game/cards/player_list.h"
#include "game/cards/player_solitaire.h"

namespace
{
std::string benchFolder ()
{
    const char* base = std::getenv ("ZC_BENCH_DIR");
    std::string pattern = std::string (base && *base ? base : ".") + "/players_bench_XXXXXX";
    return mkdtemp (pattern.data ()) ? pattern : std::string ();
}

void fill (ZCPlayerList& list)
{
    for (int p = 0; p < 5; ++p)
    {
        auto* player = new gPlayer_Solitaire;
        player->setName (L"Player " + std::to_wstring (p));
        player->items["hint"] = p;
        player->setProperty ("player_money", 1000 * p);
        for (int d = 0; d < 2; ++d)
            for (int k = 0; k < 4; ++k)
            {
                const std::string pack = "Pack0" + std::to_string (k + 1);
                player->openPack (pack, d);
                gPackProgress* progress = player->findPackProgress (pack, d);
                for (int level = 1; level < 12; ++level)
                    progress->openNextLevel ();
                for (gLevelInfo& level : progress->levels)
                    level.values = {7, 3};
            }
        list.addPlayer (player);
    }
}

void saveBench (benchmark::State& state)
{
    const std::string folder = benchFolder ();
    ZCPlayerList list;
    fill (list);
    list.syncOnSave = state.range (0) != 0;
    for (auto _ : state)
        if (!list.save (folder))
            state.SkipWithError ("save failed");
    std::filesystem::remove_all (folder);
}

void loadBench (benchmark::State& state)
{
    const std::string folder = benchFolder ();
    {
        ZCPlayerList list;
        fill (list);
        if (!list.save (folder))
            state.SkipWithError ("save failed");
    }
    for (auto _ : state)
    {
        ZCPlayerList list;
        if (!list.load (folder, ""))
            state.SkipWithError ("load failed");
        benchmark::DoNotOptimize (list.players.data ());
    }
    std::filesystem::remove_all (folder);
}
}

BENCHMARK (saveBench)->ArgName ("fsync")->Arg (1)->Arg (0)->Unit (benchmark::kMicrosecond)->Repetitions (5)->ReportAggregatesOnly (true);
BENCHMARK (loadBench)->Unit (benchmark::kMicrosecond)->Repetitions (5)->ReportAggregatesOnly (true);
BENCHMARK_MAIN ();
