// What one in-level frame costs the game object, on the quiet recording
// device: the game started on the built data set as the game starts it, its
// profiles in a temporary application-data folder, Pack01's first level
// shown with its HUD and its cards landed. Timed is the game's update and
// drawing (budget: a median of 1 ms); it prints the median ("median_ms").
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/quiet_device.h"
#include "bench/common/quiet_gameplay.h"
#include "engine/media/renderer.h"
#include "engine/platform/application.h"
#include "engine/shell/framework_state.h"
#include "game/app/game.h"
#include "game/app/gameplay.h"
#include "game/app/services.h"
#include "game/cards/board.h"
#include "game/cards/player_solitaire.h"
#include "tools/common/headless/game_files.h"
#include "tools/common/headless/game_resources.h"
#include "tools/common/headless/headless_engine.h"

namespace fs = std::filesystem;

namespace
{
constexpr float kFrameTime = 1.0f / 60.0f;

QuietFactory* g_factory = nullptr; // the renderer's, which owns it

// The vertices the quiet device has drawn so far.
long drawnVertices ()
{
    const auto* device = g_factory ? dynamic_cast<const QuietDevice*> (g_factory->device) : nullptr;
    return device ? device->drawnVertices : 0;
}

// The game on its level, made once for the process: the file layer
// changes into the data set's folder only the first time.
struct Stage
{
    fs::path appData;
    // The quiet renderer outlives the engine: the repository gives its
    // textures back to it.
    // Made after the engine's own is gone: the renderer made last is the
    // one that draws.
    std::unique_ptr<ZCRenderer> renderer;
    HeadlessEngine engine;
    gcGame* game = nullptr;
    bool started = false; // the services' init ran
    std::string error;    // empty: the level is on screen

    Stage ()
    {
        appData = fs::temp_directory_path () / ("game_bench_" + std::to_string (::getpid ()));
        fs::create_directories (appData);
        setenv ("XDG_DATA_HOME", appData.c_str (), 1);
        StartupSettings settings;
        if (!engine.open (ZC_RUN_DIR, error) || !mountStartupResources (settings, error))
            return;
        engine.renderer.reset ();
        GpuFactory::setHook ([] { return static_cast<GpuFactory*> (g_factory = new QuietFactory (RecordingOptions {})); });
        renderer = std::make_unique<ZCRenderer> ();
        const int initialised = renderer->init (reinterpret_cast<void*> (uintptr_t (0x10)), 0.1f, 0.0f);
        GpuFactory::setHook ({});
        g_renderer = renderer.get ();
        g_app = ZCApplication::instance ();
        g_app->screenSize = ZS_POINTi (gcServices::designWidth, gcServices::designHeight);
        started = initialised == 1 && gcServices::init (dataset::kSettings);
        game = gcServices::getGame ();
        if (!started || !gcServices::loadResourceList (dataset::kResourceList) || !game || !game->init ())
        {
            error = "the game does not start";
            return;
        }
        game->loadMenuResources ();
        game->loadGameplayResources ();
        gcServices::getWindowManager ()->refreshAll ();
        // No tutorial step over the level.
        if (gPlayer_Solitaire* player = gcServices::getCurrentPlayer ())
            player->passed_tutorial = 1;
        if (!game->startLevel (0, "pack_01"))
        {
            error = "Pack01's first level does not start";
            return;
        }
        for (int i = 0; i < 600 && game->getGameplay ()->getBoard ()->isBusy (); ++i)
            frame ();
        for (int i = 0; i < 60; ++i)
            frame ();
    }

    ~Stage ()
    {
        if (started)
        {
            if (game)
            {
                game->releaseGameplay ();
                game->releaseResources ();
            }
            gcServices::unmountResources ();
            gcServices::shutdown ();
        }
        g_app = nullptr;
        std::error_code ignored;
        fs::remove_all (appData, ignored);
    }

    void frame ()
    {
        g_frameTime = kFrameTime;
        game->update ();
        if (renderer->beginFrame () == 1)
        {
            game->draw ();
            renderer->endFrame ();
        }
    }
};

Stage* g_stage = nullptr;

void InLevelFrame (benchmark::State& state)
{
    if (!g_stage->error.empty ())
    {
        state.SkipWithError (g_stage->error.c_str ());
        return;
    }
    std::vector<double> samples;
    const long before = drawnVertices ();
    for (auto _ : state)
    {
        const auto begin = std::chrono::steady_clock::now ();
        g_stage->frame ();
        samples.push_back (std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now () - begin).count ());
    }
    const double median = medianOf (samples);
    state.counters["median_ms"] = median;
    state.counters["vertices"] =
        samples.empty () ? 0.0 : double (drawnVertices () - before) / double (samples.size ());
    std::printf ("median_ms %.4f\n", median);
}
BENCHMARK (InLevelFrame)->Unit (benchmark::kMicrosecond);
}

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    int status = 0;
    {
        Stage stage;
        g_stage = &stage;
        benchmark::RunSpecifiedBenchmarks ();
        status = stage.error.empty () ? 0 : 1;
        g_stage = nullptr;
    }
    benchmark::Shutdown ();
    return status;
}
