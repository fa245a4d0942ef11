// The GUI's per-frame work on the recording device: the passes over a tree of
// 300 restored elements, and labels whose texts change every frame. Heap
// allocations are counted by a replaced operator new.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "bench/common/counting_new.h"
#include "bench/common/gui_stage.h"
#include "engine/shell/input.h"
#include "engine/ui/gui_loader.h"
#include "engine/ui/gui_object.h"
#include "engine/ui/label.h"

namespace
{
const char* const kLabel = R"(<WLABEL ID="%d" FONT="font.xml" FONT_TEXTURE="font.png" TEXT="label"><POSITION>%d %d</POSITION></WLABEL>)";

std::string element (const char* format, int id, int x, int y, const std::string& context = "")
{
    char head[256];
    std::snprintf (head, sizeof head, format, id, x, y);
    std::string out = head;
    if (!context.empty ())
    {
        const size_t close = out.rfind ("</");
        out.insert (close, "<CONTEXT>" + context + "</CONTEXT>");
    }
    return out;
}

// 300 elements: 50 buttons at the top, each holding a button, a label and
// an image, the inner button a button and a label of its own (two CONTEXT
// levels): 150 buttons, 100 labels, 50 images.
std::string threeHundredElements ()
{
    const char* button = R"(<BUTTON5 ID="%d" TEXTURE="button.png"><POSITION>%d %d</POSITION></BUTTON5>)";
    const char* image = R"(<IMAGE ID="%d" TEXTURE="picture.png"><POSITION>%d %d</POSITION></IMAGE>)";
    std::string gui = "<GUI>";
    for (int i = 0; i < 50; ++i)
    {
        const int id = 1000 + i * 10;
        const std::string inner = element (button, id + 4, 0, 20) + element (kLabel, id + 5, 0, 0);
        const std::string context =
            element (button, id + 1, 10, 10, inner) + element (kLabel, id + 2, 0, -10) + element (image, id + 3, 30, 0);
        gui += element (button, id, 60 + i % 10 * 90, 60 + i / 10 * 120, context);
    }
    return gui + "</GUI>";
}

void MouseMoveAndUpdate300Elements (benchmark::State& state)
{
    GuiStage stage;
    pugi::xml_document document;
    document.load_string (threeHundredElements ().c_str ());
    ZEK::ZC_GUI_CONTAINER container;
    ZEK::loadGui (&container, document.document_element (), nullptr);
    container.restoreResources ();
    int step = 0;
    for (auto _ : state)
    {
        // The pointer sweeps the grid, entering and leaving buttons.
        stage.input.mousePosition = ZS_POINTi (step * 37 % 1000, step * 53 % 700);
        ++step;
        benchmark::DoNotOptimize (container.onMouseMove ());
        container.update ();
    }
    container.releaseResources ();
}
BENCHMARK (MouseMoveAndUpdate300Elements)->Unit (benchmark::kMicrosecond);

void TwentyLabelsNewTextsDrawn (benchmark::State& state)
{
    GuiStage stage;
    std::string gui = "<GUI>";
    for (int i = 0; i < 20; ++i)
        gui += element (kLabel, i + 1, 100 + i % 4 * 200, 100 + i / 4 * 100);
    pugi::xml_document document;
    document.load_string ((gui + "</GUI>").c_str ());
    ZEK::ZC_GUI_CONTAINER container;
    ZEK::loadGui (&container, document.document_element (), nullptr);
    container.restoreResources ();
    std::vector<ZEK::ZC_GUI_WLABEL*> labels;
    for (ZEK::ZC_GUI_OBJECT* child : container.root->children)
        labels.push_back (static_cast<ZEK::ZC_GUI_WLABEL*> (child));
    // Texts made beforehand: what is measured is the labels', not the formatting.
    std::vector<std::wstring> texts;
    for (int i = 0; i < 97; ++i)
        texts.push_back (std::to_wstring (10000000 + i * 7919));

    long long frames = 0;
    long long afterFirst = 0;
    for (auto _ : state)
    {
        g_allocations = 0;
        g_counting = true;
        for (size_t i = 0; i < labels.size (); ++i)
            labels[i]->setText (texts[(size_t (frames) * 20 + i) % texts.size ()]);
        container.draw ();
        g_counting = false;
        if (frames++ > 0)
            afterFirst += g_allocations.load ();
        // The recording device logs its state changes as texts, which
        // allocates: the flush is timed but not counted, and its log dropped.
        stage.renderer->flush ();
        state.PauseTiming ();
        stage.factory->device->clearLog ();
        state.ResumeTiming ();
    }
    state.counters["allocs_after_first_frame"] = double (afterFirst);
    container.releaseResources ();
}
BENCHMARK (TwentyLabelsNewTextsDrawn)->Unit (benchmark::kMicrosecond);
}

BENCHMARK_MAIN ();
