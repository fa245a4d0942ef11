// particle_bench: ZCParticles::update plus ZCParticles::draw into the batch
// on the recording device, for one sprite effect holding 1,000 live
// particles and one text effect holding 50 live particles of six characters.
// The batch is handed to the device between frames, outside the timing and
// the allocation count: what is measured is the effect's own frame.
//
// Budgets: 250 us a frame for the sprites, 100 us for the text, and no heap
// allocation in either (the "allocs" counter, per frame).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <pugixml.hpp>
#include <string>

#include "engine/io/file_system.h"
#include "engine/io/repository.h"
#include "bench/common/counting_new.h"
#include "bench/common/quiet_device.h"
#include "engine/gpu/recording_device.h"
#include "engine/media/particles.h"
#include "engine/media/renderer.h"
#include "engine/platform/application.h"

namespace
{
namespace fs = std::filesystem;

// Plain memory behind the batch's buffers: the recording device's own
// buffers log every lock as text, which would be counted against the
// particles.
// A renderer on the (quiet) recording device and a repository over a resources
// folder of the bench's own holding the pop-up font.
struct Stage
{
    RecordingFactory* factory = nullptr;
    std::unique_ptr<ZCRenderer> renderer;
    std::unique_ptr<ZCResourceRepository> repository;
    std::string root;

    Stage ()
    {
        std::string pattern = (fs::temp_directory_path () / "zc_particle_bench_XXXXXX").string ();
        if (!mkdtemp (pattern.data ()))
            std::abort ();
        root = pattern;
        fs::create_directories (fs::path (root) / "Resources");
        std::string chars;
        int x = 0;
        for (char c : std::string ("0123456789+"))
        {
            chars += "<char id=\"" + std::to_string (int (c)) + "\" x=\"" + std::to_string (x) +
                     "\" y=\"0\" width=\"10\" height=\"14\" xoffset=\"0\" yoffset=\"0\" xadvance=\"11\"/>";
            x += 11;
        }
        std::ofstream (fs::path (root) / "Resources" / "pop.xml")
            << "<font><common lineHeight=\"16\" base=\"12\" scaleW=\"128\" scaleH=\"16\"/><chars>" << chars
            << "</chars></font>";
        fs::current_path (root);

        GpuFactory::setHook ([this] {
            factory = new QuietFactory (RecordingOptions ());
            return factory;
        });
        renderer = std::make_unique<ZCRenderer> ();
        static int window;
        if (renderer->init (&window, 0.1f, 0.0f) != 1)
            std::abort ();
        factory->device->setPacing (false);
        ZCFileSystem::instance ();
        repository = std::make_unique<ZCResourceRepository> ();
        g_repository = repository.get ();
        repository->load ("");
        g_frameTime = 1.0f / 60.0f;
        ZEK::ZC_APARTICLE_SYSTEM::setRandomSeed (1);
    }

    ~Stage ()
    {
        g_repository = nullptr;
        repository.reset ();
        renderer.reset ();
        GpuFactory::setHook ({});
        std::error_code error;
        fs::remove_all (root, error);
    }

    // Hands the batch to the device and forgets what the device recorded.
    void endFrame ()
    {
        renderer->flush ();
        factory->device->clearLog ();
    }
};

Stage& stage ()
{
    static Stage s;
    return s;
}

// A looping effect that keeps count particles alive for good once warmed up.
std::unique_ptr<ZCParticles> makeEffect (const std::string& type, int count, const std::string& look)
{
    const std::string description =
        "<e><system type=\"" + type + "\" loop=\"1\" count_max=\"" + std::to_string (count) +
        "\" frame_count=\"4\" row=\"2\" col=\"2\" frame_per_second=\"12\" position=\"512 384\"/>"
        "<emitter><emission><spread value=\"180\"/><per_second value=\"100000\"/></emission><particle>"
        "<life_time min=\"100000\" max=\"100000\"/><speed min=\"1\" max=\"5\"/><acceleration min=\"-1\" max=\"1\"/>"
        "<acceleration_tangential min=\"-5\" max=\"5\"/><gravitation min=\"0\" max=\"1\"/>"
        "<size start_x=\"32\" start_y=\"32\" end_x=\"8\" end_y=\"8\" random=\"0.5\"/>"
        "<spin min=\"-90\" max=\"90\"/><color start=\"FFFF8000\" end=\"00FFFFFF\" random=\"0.3\"/></particle>"
        "</emitter>" +
        look + "</e>";
    pugi::xml_document document;
    document.load_string (description.c_str ());
    std::unique_ptr<ZCParticles> effect (type == "font" ? static_cast<ZCParticles*> (new ZCParticlesFont)
                                                        : static_cast<ZCParticles*> (new ZCParticlesSprite));
    if (!effect->load (document.document_element ()))
        std::abort ();
    effect->start ();
    for (int i = 0; i < count; ++i)
    {
        effect->update ();
        effect->draw ();
        stage ().endFrame ();
    }
    if (effect->system->liveCount != count)
        std::abort ();
    return effect;
}

void runFrames (benchmark::State& state, ZCParticles& effect)
{
    long frames = 0;
    g_allocations = 0;
    for (auto _ : state)
    {
        g_counting = true;
        effect.update ();
        effect.draw ();
        g_counting = false;
        ++frames;
        state.PauseTiming ();
        stage ().endFrame ();
        state.ResumeTiming ();
    }
    state.counters["allocs"] = benchmark::Counter (double (g_allocations.load ()) / double (frames ? frames : 1));
    state.counters["live"] = double (effect.system->liveCount);
}

void BM_SpriteEffect1000 (benchmark::State& state)
{
    stage ();
    std::unique_ptr<ZCParticles> effect = makeEffect ("sprite", 1000, "<texture multyply=\"1\"/>");
    runFrames (state, *effect);
}

void BM_TextEffect50 (benchmark::State& state)
{
    stage ();
    std::unique_ptr<ZCParticles> effect = makeEffect ("font", 50, "<font xml=\"pop.xml\"/>");
    static_cast<ZCParticlesFont&> (*effect).setText ("+12345");
    runFrames (state, *effect);
}
}

BENCHMARK (BM_SpriteEffect1000)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_TextEffect50)->Unit (benchmark::kMicrosecond);

BENCHMARK_MAIN ();
