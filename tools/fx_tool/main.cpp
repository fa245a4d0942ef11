// fx_tool: loads a particle effects description the way the game does and
// lists its effects or simulates one of them frame by frame, drawing on the
// recording graphics device (no display; textures are not restored, so the
// particles draw with the default texture).
//
//   fx_tool list FX.xml [--mount GROUP]...
//       NAME TYPE                       one line per effect held, library order
//   fx_tool simulate FX.xml NAME [--mount GROUP]... [--frames N] [--dt S]
//                    [--seed U] [--text T]
//       frame K live L running R draws D vertices V
//       p I <34 numbers>                one line per live particle, array order
//
// Run from the folder that holds Resources/: the resources folder and every
// GROUP are mounted before FX.xml (a file path) is read. Options may stand
// anywhere after the command; each takes the next argument as it stands.
// simulate seeds the particle generator with U (default 1), gives a text
// effect the text T (UTF-8), starts NAME and runs N frames (default 60) of S
// seconds (default 0.015625): update and draw of every effect in one
// renderer frame. D and V are the draw calls and vertices the device got in
// that frame; R is 1 while the effect runs. A p line holds the particle's
// fields in record order, vectors as x y, colours as r g b a, "%.9g" each.
//
// Exit status: 0 success; 2 bad arguments, a file that does not parse, or a
// NAME the library does not hold.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/io/file_system.h"
#include "engine/io/repository.h"
#include "engine/gpu/recording_device.h"
#include "engine/media/particle_library.h"
#include "engine/media/renderer.h"
#include "engine/platform/application.h"
#include "tools/common/tool_cli.h"

namespace
{
const char* const kUsage =
    "usage: fx_tool list FX.xml [--mount GROUP]...\n"
    "       fx_tool simulate FX.xml NAME [--mount GROUP]... [--frames N] [--dt S] [--seed U] [--text T]\n";

struct Options
{
    bool simulate = false;
    std::string file;
    std::string name;
    std::vector<std::string> groups;
    long frames = 60;
    float dt = 0.015625f;
    uint32_t seed = 1;
    std::string text;
};

bool parseCount (const char* text, long& out)
{
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol (text, &end, 10);
    if (errno || end == text || *end || v < 0 || v > 100000000L)
        return false;
    out = v;
    return true;
}

bool parseSeconds (const char* text, float& out)
{
    char* end = nullptr;
    errno = 0;
    const float v = std::strtof (text, &end);
    if (errno || end == text || *end || !std::isfinite (v))
        return false;
    out = v;
    return true;
}

bool parse (int argc, char** argv, Options& options)
{
    if (argc < 2)
        return false;
    const std::string command = argv[1];
    if (command != "list" && command != "simulate")
        return false;
    options.simulate = command == "simulate";
    std::vector<std::string> positional;
    for (int i = 2; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg.size () > 2 && arg.compare (0, 2, "--") == 0)
        {
            if (i + 1 >= argc)
                return false;
            const char* value = argv[++i];
            if (arg == "--mount")
                options.groups.push_back (value);
            else if (!options.simulate)
                return false;
            else if (arg == "--frames")
            {
                if (!parseCount (value, options.frames))
                    return false;
            }
            else if (arg == "--dt")
            {
                if (!parseSeconds (value, options.dt))
                    return false;
            }
            else if (arg == "--seed")
            {
                if (!ZEK::readSeed (value, options.seed))
                    return false;
            }
            else if (arg == "--text")
                options.text = value;
            else
                return false;
        }
        else
            positional.push_back (arg);
    }
    if (positional.size () != (options.simulate ? 2u : 1u))
        return false;
    options.file = positional[0];
    if (options.simulate)
        options.name = positional[1];
    return true;
}

void put (std::string& line, double v)
{
    char number[40];
    std::snprintf (number, sizeof number, " %.9g", v);
    line += number;
}

void put (std::string& line, const ZS_VECTOR2f& v)
{
    put (line, v.x);
    put (line, v.y);
}

void put (std::string& line, const ZEK::ZS_COLORf& c)
{
    put (line, c.r);
    put (line, c.g);
    put (line, c.b);
    put (line, c.a);
}

void printParticle (int index, const ZEK::ZS_PARTICLE& p)
{
    std::string line = "p " + std::to_string (index);
    put (line, p.life);
    put (line, p.age);
    put (line, p.position);
    put (line, p.velocity);
    put (line, p.radial);
    put (line, p.tangential);
    put (line, p.gravity);
    put (line, p.size);
    put (line, p.startSize);
    put (line, p.endSize);
    put (line, p.angle);
    put (line, p.spin);
    put (line, p.color);
    put (line, p.startColor);
    put (line, p.endColor);
    put (line, p.frameCount);
    put (line, p.frame);
    put (line, p.frameDuration);
    put (line, p.frameTime);
    std::puts (line.c_str ());
}

int simulate (const Options& options, ZCParticleLibrary& library, ZCRenderer& renderer, RecordingDevice& device)
{
    ZCParticles* const effect = library.find (options.name);
    if (!effect)
    {
        std::fprintf (stderr, "fx_tool: %s: no effect named %s\n", options.file.c_str (), options.name.c_str ());
        return ZEK::kToolUsage;
    }
    ZEK::ZC_APARTICLE_SYSTEM::setRandomSeed (options.seed);
    if (auto* text = dynamic_cast<ZCParticlesFont*> (effect))
        text->setText (options.text);
    effect->start ();
    for (long frame = 1; frame <= options.frames; ++frame)
    {
        g_frameTime = options.dt;
        device.clearLog ();
        const bool open = renderer.beginFrame () == 1;
        library.updateAll ();
        library.drawAll ();
        if (open)
            renderer.endFrame ();
        else
            renderer.flush ();
        size_t vertices = 0;
        for (const RecordedDraw& draw : device.draws)
            vertices += draw.stride ? draw.vertexBytes.size () / draw.stride : 0;
        const ZEK::ZC_APARTICLE_SYSTEM& system = *effect->system;
        std::printf ("frame %ld live %d running %d draws %zu vertices %zu\n", frame, system.liveCount,
                     system.state == 1 ? 1 : 0, device.draws.size (), vertices);
        for (int i = 0; i < system.liveCount; ++i)
            printParticle (i, system.particles[size_t (i)]);
    }
    return ZEK::kToolSuccess;
}
}

int main (int argc, char** argv)
{
    Options options;
    if (!parse (argc, argv, options))
        return ZEK::toolUsage (kUsage);

    // Read before the file system changes into the resources folder.
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_file (options.file.c_str ());
    if (!parsed || document.document_element ().empty ())
    {
        std::fprintf (stderr, "fx_tool: %s: %s\n", options.file.c_str (),
                      parsed ? "no document element" : parsed.description ());
        return ZEK::kToolUsage;
    }

    // Effects take the renderer's default texture when made: the renderer comes first.
    RecordingFactory* factory = nullptr;
    GpuFactory::setHook ([&factory] {
        factory = new RecordingFactory (RecordingOptions ());
        return factory;
    });
    int status = ZEK::kToolFailure;
    {
        ZCRenderer renderer;
        g_renderer = &renderer;
        static int anyWindow;
        if (renderer.init (&anyWindow, 0.1f, 0.0f) != 1 || !factory || !factory->device)
        {
            std::fputs ("fx_tool: the recording device does not start\n", stderr);
            g_renderer = nullptr;
            GpuFactory::setHook ({});
            return ZEK::kToolFailure;
        }
        factory->device->setPacing (false);

        ZCFileSystem::instance ();
        ZCResourceRepository repository;
        g_repository = &repository;
        if (repository.load ("") != 1)
            std::fputs ("fx_tool: no resources folder mounted\n", stderr);
        for (const std::string& group : options.groups)
            if (repository.load (group.c_str ()) != 1)
                std::fprintf (stderr, "fx_tool: cannot mount group: %s\n", group.c_str ());

        {
            ZCParticleLibrary library;
            library.load (document.document_element ());
            if (options.simulate)
                status = simulate (options, library, renderer, *factory->device);
            else
            {
                for (const auto& entry : library.effects)
                    std::printf ("%s %s\n", entry.first.c_str (), entry.second->getType ().c_str ());
                status = ZEK::kToolSuccess;
            }
        }
        std::fflush (stdout);
        repository.collectGarbage ();
        g_repository = nullptr;
        g_renderer = nullptr;
    }
    GpuFactory::setHook ({});
    return status;
}
