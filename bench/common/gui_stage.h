// What the GUI benchmarks stand on: a renderer on the quiet recording
// device, a repository over a resources folder of the bench's own (a
// five-column button "button.png", a picture "picture.png", a font
// "font.xml" on "font.png") and an input object.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/quiet_device.h"
#include "engine/io/file_system.h"
#include "engine/io/repository.h"
#include "engine/media/renderer.h"
#include "engine/shell/framework_state.h"
#include "engine/shell/input.h"
#include "tests/gpu/image_fixtures.h"

// Digits and letters on a 16 x 20 grid.
inline std::string guiBenchFont ()
{
    std::string xml = R"(<font><common lineHeight="20" base="16" scaleW="256" scaleH="128"/><pages><page id="0" file="font.png"/></pages><chars>)";
    for (int c = 32; c < 127; ++c)
    {
        const int cell = c - 32;
        xml += "<char id=\"" + std::to_string (c) + "\" x=\"" + std::to_string (cell % 16 * 16) + "\" y=\"" +
               std::to_string (cell / 16 * 20) + "\" width=\"14\" height=\"18\" xoffset=\"0\" yoffset=\"1\" xadvance=\"12\"/>";
    }
    return xml + "</chars></font>";
}

// A renderer on the quiet device, a repository over a resources folder of
// the bench's own (a five-column button, a picture, a font) and an input object.
struct GuiStage
{
    RecordingFactory* factory = nullptr;
    std::unique_ptr<ZCRenderer> renderer;
    std::unique_ptr<ZCResourceRepository> repository;
    ZCInput input;

    GuiStage ()
    {
        std::string pattern = (std::filesystem::temp_directory_path () / "zc_gui_bench_XXXXXX").string ();
        if (!mkdtemp (pattern.data ()))
            std::abort ();
        const std::filesystem::path resources = std::filesystem::path (pattern) / "Resources";
        std::filesystem::create_directories (resources);
        auto write = [&] (const char* name, const fixtures::Bytes& bytes) {
            std::ofstream (resources / name, std::ios::binary).write (reinterpret_cast<const char*> (bytes.data ()),
                                                                      std::streamsize (bytes.size ()));
        };
        write ("button.png", fixtures::png (200, 40, std::vector<uint32_t> (200 * 40, 0xFF806040u)));
        write ("picture.png", fixtures::png (32, 32, std::vector<uint32_t> (32 * 32, 0xFF4080C0u)));
        write ("font.png", fixtures::png (256, 128, std::vector<uint32_t> (256 * 128, 0xFFFFFFFFu)));
        std::ofstream (resources / "font.xml") << guiBenchFont ();
        std::filesystem::current_path (pattern);

        GpuFactory::setHook ([this] {
            factory = new QuietFactory (RecordingOptions ());
            return factory;
        });
        renderer = std::make_unique<ZCRenderer> ();
        static int window;
        if (renderer->init (&window, 0.1f, 0.0f) != 1)
            std::abort ();
        GpuFactory::setHook ({});
        ZCFileSystem::instance ();
        repository = std::make_unique<ZCResourceRepository> ();
        g_repository = repository.get ();
        repository->load ("");
        g_frameTime = 1.0f / 60.0f;
    }

    ~GuiStage ()
    {
        repository->collectGarbage ();
        g_repository = nullptr;
    }
};
