// A paged item grid's frame on the recording device: 60 items in 4 x 3
// pages (five pages), each item's GUI an image and two labels; update and
// draw of every page, and of the current page only.
#include <benchmark/benchmark.h>

#include <string>

#include <pugixml.hpp>

#include "bench/common/gui_stage.h"
#include "engine/ui/pages.h"

namespace
{
std::string sixtyItems ()
{
    std::string xml = R"(<pages cols="4" rows="3" interval_x="10" interval_y="10" pos="512 384" slide_rect="0 0 1024 768">)";
    for (int i = 0; i < 60; ++i)
        xml += R"(<item size="200 150"><GUI><IMAGE ID="1" TEXTURE="picture.png"/>)"
               R"(<WLABEL ID="2" FONT="font.xml" FONT_TEXTURE="font.png" TEXT="Level )" + std::to_string (i + 1) +
               R"("><POSITION>0 40</POSITION></WLABEL><WLABEL ID="3" FONT="font.xml" FONT_TEXTURE="font.png" TEXT=")" +
               std::to_string (i * 1234 % 9999) + R"( pts"><POSITION>0 -40</POSITION></WLABEL></GUI></item>)";
    return xml + "</pages>";
}

void PagesUpdateAndDraw (benchmark::State& state)
{
    GuiStage stage;
    pugi::xml_document layout;
    layout.load_string (sixtyItems ().c_str ());
    ZCPages pages;
    pages.setCurrentPageOnly (state.range (0) != 0);
    pages.load (layout.document_element (), nullptr);
    pages.activate ();
    for (auto _ : state)
    {
        pages.update ();
        pages.draw ();
        stage.renderer->flush ();
        state.PauseTiming ();
        stage.factory->device->clearLog ();
        state.ResumeTiming ();
    }
    state.counters["pages"] = pages.getPageCount ();
    pages.deactivate ();
}
BENCHMARK (PagesUpdateAndDraw)->Arg (0)->Arg (1)->ArgName ("currentPageOnly")->Unit (benchmark::kMicrosecond);
}

BENCHMARK_MAIN ();
