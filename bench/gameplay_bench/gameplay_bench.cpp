// What a scored removal costs the gameplay, on the quiet recording device,
// its saves going to a temporary folder:
//   PairRemoval  one pair removed through the gameplay: the deck's choice,
//                the command, the removal events, the scoring and the save
//                of the players (budget: a median of 3 ms);
//   InstantWin   a removal whose bonus wins the level, and the frame that
//                follows: the removal of ten special cards in pairs, each
//                scored and saved (budget: 16 ms).
// Each prints its median ("median_ms"); the flights between removals are
// not timed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/quiet_gameplay.h"
#include "game/app/services.h"
#include "game/cards/card.h"
#include "game/testing/temporary_resources.h"

namespace
{
constexpr int kPairs = 60;

const char kSettings[] = "<gameplay><cards_board><fly_pair time='0.2'/><fly_all time='0.2'/></cards_board>"
                         "<gameprocess><multipler action_to_multipler='3' time_decrease='2' time_reduction='0.2'/>"
                         "<score no_special='10' special_one='20' special_two='40'/>"
                         "<bonuses><bonus type='instant_win' probability='1' value='0' text='bonus_instant_win'/>"
                         "</bonuses></gameprocess></gameplay>";

// Ten special cards in a row, and free pairs above them (ids 11 on, each
// pair's cards next to each other), bonus cards among the pairs.
std::string levelText (int pairs, int bonusCards)
{
    std::string text = "<level levelNumber='1' numberOfCardsInStockPile='10' numberOfReservePiles='2' "
                       "numberOfBonusCards='" + std::to_string (bonusCards) + "'>";
    for (int i = 0; i < 10; ++i)
        text += "<card id='" + std::to_string (i + 1) + "' x='" + std::to_string (60 + i * 90)
                + "' y='600' assignedValue='" + std::to_string (i) + "' isSpecial='1'/>";
    for (int i = 0; i < 2 * pairs; ++i)
        text += "<card id='" + std::to_string (11 + i) + "' x='" + std::to_string (40 + (i % 20) * 48) + "' y='"
                + std::to_string (60 + (i / 20) * 80) + "' assignedValue='" + std::to_string ((i / 2) % 13 + 13 * (i % 2))
                + "'/>";
    return text + "</level>";
}

std::unique_ptr<gcTemporaryResources> g_resources;

// The gameplay on the quiet device, saving its players; its player has
// passed the tutorial, so that an instant win is not drawn again.
struct Stage : QuietGameplay
{
    Stage () : QuietGameplay (true, 100) {}
};

using Clock = std::chrono::steady_clock;

void PairRemoval (benchmark::State& state)
{
    Stage stage;
    if (!stage.ready || !stage.start ("pairs.xml"))
    {
        state.SkipWithError ("the gameplay does not start");
        return;
    }
    std::vector<double> samples;
    int next = 0;
    for (auto _ : state)
    {
        if (next == kPairs)
        {
            if (!stage.start ("pairs.xml"))
            {
                state.SkipWithError ("the gameplay does not start again");
                return;
            }
            next = 0;
        }
        gcDeck& deck = stage.driver->board ().deck;
        gcCard* a = deck.findCard (11 + 2 * next);
        gcCard* b = deck.findCard (12 + 2 * next);
        ++next;
        const Clock::time_point begin = Clock::now ();
        stage.driver->notifier.send<gcCard*, gcCard*> (EV_PAIR_CHOSEN, false, a, b);
        const double seconds = std::chrono::duration<double> (Clock::now () - begin).count ();
        state.SetIterationTime (seconds);
        samples.push_back (seconds * 1000.0);
        if (!a->live.removed || stage.driver->settle () < 0)
        {
            state.SkipWithError ("the pair was not removed");
            return;
        }
    }
    if (!std::filesystem::exists (gcServices::getUserDataFolder () + "players.save"))
        state.SkipWithError ("the players were not saved");
    state.counters["median_ms"] = medianOf (samples);
}

void InstantWin (benchmark::State& state)
{
    Stage stage;
    if (!stage.ready)
    {
        state.SkipWithError ("no renderer");
        return;
    }
    std::vector<double> samples;
    for (auto _ : state)
    {
        if (!stage.start ("win.xml"))
        {
            state.SkipWithError ("the gameplay does not start");
            return;
        }
        gcDeck& deck = stage.driver->board ().deck;
        gcCard* a = deck.findCard (11);
        gcCard* b = deck.findCard (12);
        const Clock::time_point begin = Clock::now ();
        stage.driver->notifier.send<gcCard*, gcCard*> (EV_PAIR_CHOSEN, false, a, b);
        stage.driver->frame ();
        const double seconds = std::chrono::duration<double> (Clock::now () - begin).count ();
        state.SetIterationTime (seconds);
        samples.push_back (seconds * 1000.0);
        if (stage.driver->board ().countRemovedSpecial () != 10 || stage.driver->settle () < 0)
        {
            state.SkipWithError ("the bonus did not win the level");
            return;
        }
    }
    state.counters["median_ms"] = medianOf (samples);
}

BENCHMARK (PairRemoval)->UseManualTime ()->Unit (benchmark::kMillisecond)->Iterations (200);
BENCHMARK (InstantWin)->UseManualTime ()->Unit (benchmark::kMillisecond)->Iterations (50);
}

int main (int argc, char** argv)
{
    g_resources = std::make_unique<gcTemporaryResources> ("gameplay_bench_");
    std::string error;
    // The saves go to the temporary folder: the file layer reads this once.
    const std::string saves = g_resources->folder () + "/saves";
    if (g_resources->folder ().empty () || setenv ("XDG_DATA_HOME", saves.c_str (), 1) != 0
        || !g_resources->add ("pairs.xml", levelText (kPairs, 0)) || !g_resources->add ("win.xml", levelText (1, 1))
        || !g_resources->add ("gameplay_settings.xml", kSettings) || !g_resources->enter (error))
    {
        std::fprintf (stderr, "gameplay_bench: the temporary folder: %s\n", error.c_str ());
        return 1;
    }
    ZEK::gPlist& edition = *gcServices::getEditionProperties ();
    edition.setString ("company", "bench");
    edition.setString ("product", "gameplay");
    edition.setString ("gameplay_settings", "gameplay_settings.xml");
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks ();
    benchmark::Shutdown ();
    g_resources.reset ();
    return 0;
}
