// ZCFont::print of 80 characters on two lines, with kerning, into the
// renderer's batch on the recording device. Budget: 10 us a call and no heap
// allocation by the font. Allocations are counted by a replaced operator new
// (allocs_per_print); the recording device logs each buffer lock as a text,
// so BatchOnlySameQuads hands the batch the same quads without a font: what
// it counts and takes is the device's and the batch's share.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/media/font.h"
#include "bench/common/counting_new.h"
#include "bench/common/quiet_device.h"
#include "engine/media/renderer.h"

namespace
{
// Printable ASCII on a 16 x 6 grid of 16 x 20 cells, advances 7 to 12, and a
// kerning pair for every upper-case letter after every other one.
std::string benchFont ()
{
    std::string xml = R"(<font><info face="Bench"/><common lineHeight="20" base="16" scaleW="256" scaleH="128"/><chars>)";
    for (int c = 32; c < 127; ++c)
    {
        const int cell = c - 32;
        xml += "<char id=\"" + std::to_string (c) + "\" x=\"" + std::to_string (cell % 16 * 16) + "\" y=\"" +
               std::to_string (cell / 16 * 20) + "\" width=\"14\" height=\"18\" xoffset=\"" + std::to_string (c % 3 - 1) +
               "\" yoffset=\"1\" xadvance=\"" + std::to_string (7 + c % 6) + "\"/>";
    }
    xml += "</chars><kernings>";
    for (int first = 'A'; first <= 'Z'; ++first)
        for (int second = 'A'; second <= 'Z'; ++second)
            if (first != second)
                xml += "<kerning first=\"" + std::to_string (first) + "\" second=\"" + std::to_string (second) +
                       "\" amount=\"" + std::to_string ((first + second) % 3 - 1) + "\"/>";
    return xml + "</kernings></font>";
}

// 40 + line feed + 39 characters: 80 in all.
const wchar_t* const kText = L"THE QUICK BROWN FOX JUMPS OVER LAZY DOGS\nAVAST WAVE: TYPE 0123456789 yes, no ok.";

// Runs call once a timed iteration with allocations counted, drawing the
// batch (where the device records, which allocates) outside the timed and
// counted part before it fills at 320 vertices a call; the number of calls.
template <typename Call>
long long timeBatchedCalls (benchmark::State& state, ZCRenderer& renderer, Call call)
{
    const int perFlush = ZCRenderer::kVertexCapacity / 320 - 1;
    g_allocations = 0;
    long long calls = 0;
    int sinceFlush = 0;
    for (auto _ : state)
    {
        g_counting = true;
        call ();
        g_counting = false;
        ++calls;
        if (++sinceFlush == perFlush)
        {
            state.PauseTiming ();
            renderer.flush ();
            static_cast<RecordingDevice*> (renderer.getDevice ())->clearLog ();
            sinceFlush = 0;
            state.ResumeTiming ();
        }
    }
    return calls;
}

void PrintEightyCharacters (benchmark::State& state)
{
    GpuFactory::setHook ([] { return new QuietFactory (RecordingOptions ()); });
    ZCRenderer renderer;
    static int window;
    if (renderer.init (&window, 0.1f, 0.0f) != 1)
    {
        state.SkipWithError ("no recording renderer");
        return;
    }
    pugi::xml_document document;
    document.load_string (benchFont ().c_str ());
    ZCFont font;
    font.load (&document, renderer.getDefaultTexture (), 600);
    font.setColor (0xFFEEDDCCu);

    const long long prints =
        timeBatchedCalls (state, renderer, [&font] { font.print (512.0f, 384.0f, L"%s", kText); });
    state.counters["allocs_per_print"] = prints ? double (g_allocations.load ()) / double (prints) : 0.0;
    GpuFactory::setHook ({});
}
BENCHMARK (PrintEightyCharacters)->Unit (benchmark::kMicrosecond);

// What the batch and the recording device alone take for the same 79 quads:
// the part of the figure above that is not the font's.
void BatchOnlySameQuads (benchmark::State& state)
{
    GpuFactory::setHook ([] { return new QuietFactory (RecordingOptions ()); });
    ZCRenderer renderer;
    static int window;
    if (renderer.init (&window, 0.1f, 0.0f) != 1)
    {
        state.SkipWithError ("no recording renderer");
        return;
    }
    std::vector<ZS_VERTEX> vertices (79 * 4);
    std::vector<unsigned short> indices (79 * 6);
    for (size_t i = 0; i < indices.size (); ++i)
        indices[i] = static_cast<unsigned short> (i / 6 * 4 + (i % 6 < 3 ? i % 6 : (i % 6 == 3 ? 0 : i % 6 - 2)));
    const ZS_RENDER_STATE word (0x2432u);
    ZS_TRANSFORM transform;
    const long long calls = timeBatchedCalls (state, renderer, [&] {
        transform.setPosition (512.0f, 384.0f, 0.0f);
        renderer.setModelTransform (&transform);
        renderer.addPrimitives (vertices.data (), renderer.getDefaultTexture (), &word, int (vertices.size ()),
                                indices.data (), int (indices.size ()));
    });
    state.counters["allocs_per_call"] = calls ? double (g_allocations.load ()) / double (calls) : 0.0;
    GpuFactory::setHook ({});
}
BENCHMARK (BatchOnlySameQuads)->Unit (benchmark::kMicrosecond);
}

BENCHMARK_MAIN ();
