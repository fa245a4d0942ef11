// gcPackCatalogue::load and clear as the loader thread runs them at start-up
// and the shutdown after it: every pack mounted, its description and level
// files read, its cell and level grid built, then all of it unmounted.
// Generated: 10 packs x 30 levels (40 cards, 10 special; a two-label cell
// per level). Data set: the built run folder's Pack01 alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/common/gui_stage.h"
#include "engine/io/file_system.h"
#include "game/cards/pack_catalogue.h"
#include "game/screens/level_pages.h"

namespace fs = std::filesystem;

namespace
{
constexpr int kPacks = 10;
constexpr int kLevels = 30;
constexpr int kCards = 40;
// Must divide kCards: levelFile marks a card special when its index is a multiple of kCards /
// kSpecial, here 4, so indices 0, 4, ... 36 give the ten.
constexpr int kSpecial = 10;

std::string levelFile (int level)
{
    std::string xml = "<level levelNumber=\"" + std::to_string (level + 1) + "\" numberOfCardsInStockPile=\"24\">";
    // Ten cards to a row, four rows: index 23 has column 3 and row 2, so x = 60 + 270 = 330 and y
    // = 120 + 220 = 340. Its <over> names id 34, the card in the same column one row on; the last
    // row writes 0.
    for (int card = 0; card < kCards; ++card)
        xml += "<card id=\"" + std::to_string (card + 1) + "\" zLayer=\"" + std::to_string (card % 3) + "\" x=\"" +
               std::to_string (60 + card % 10 * 90) + "\" y=\"" + std::to_string (120 + card / 10 * 110) +
               "\" angle=\"0\" assignedValue=\"-1\" isSpecial=\"" + (card % (kCards / kSpecial) == 0 ? "true" : "false") +
               "\"><over>" + std::to_string (card + 11 < kCards ? card + 11 : 0) + "</over></card>";
    return xml + "</level>";
}

std::string descriptionFile (int pack)
{
    const std::string label = R"(<WLABEL ID="%d" FONT="font.xml" FONT_TEXTURE="font.png" TEXT="%s"/>)";
    auto labelXml = [&label] (int id, const std::string& text) {
        char buffer[256];
        // snprintf cuts the label off at 255 characters, which would leave broken XML, so the
        // texts passed in have to stay short.
        std::snprintf (buffer, sizeof buffer, label.c_str (), id, text.c_str ());
        return std::string (buffer);
    };
    std::string xml = "<description><pack name=\"pack_" + std::to_string (pack) +
                      "\" score_2_win=\"200\" score_2_win_mobile=\"150\" background=\"picture.png\" size=\"280 180\""
                      " show_lvl_number=\"true\"><GUI>" +
                      labelXml (2, "pack_" + std::to_string (pack)) + labelXml (3, "") +
                      "</GUI><levels cols=\"4\" rows=\"3\" interval_x=\"16\" interval_y=\"16\" pos=\"512 400\">";
    // These file names must match the ones usePacks writes beside the description, level_0.xml to
    // level_29.xml.
    for (int level = 0; level < kLevels; ++level)
        xml += "<level file=\"level_" + std::to_string (level) + ".xml\" size=\"160 110\" spaces=\"/\"><GUI>" +
               labelXml (2, "") + labelXml (3, "") + "</GUI></level>";
    return xml + "</levels></pack></description>";
}

// Replaces the resources folder's packs by the generated ones (set 0) or by
// the run folder's Pack01 (set 1); false when that one is not built.
bool usePacks (int set)
{
    // Deletes Pack01 to Pack10 for either set. Without this, set 1 run after set 0 would still
    // find the generated Pack02 to Pack10.
    const fs::path resources = ZCFileSystem::instance ()->getResourcesDir ();
    for (int i = 1; i <= kPacks; ++i)
    {
        char folder[16];
        std::snprintf (folder, sizeof folder, "Pack%02d", i);
        fs::remove_all (resources / folder);
    }
    if (set == 1)
    {
        // With an error_code the copy reports a missing source folder as false instead of
        // throwing, and the caller can skip the run.
        std::error_code error;
        fs::copy (fs::path (ZC_RUN_DIR) / "Resources/Pack01", resources / "Pack01", fs::copy_options::recursive, error);
        return !error;
    }
    for (int i = 1; i <= kPacks; ++i)
    {
        char folder[16];
        std::snprintf (folder, sizeof folder, "Pack%02d", i);
        fs::create_directories (resources / folder);
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // the catalogue reads it.
        std::ofstream (resources / folder / "Description.xml") << descriptionFile (i);
        for (int level = 0; level < kLevels; ++level)
            std::ofstream (resources / folder / ("level_" + std::to_string (level) + ".xml")) << levelFile (level);
    }
    return true;
}

void PackCatalogueLoadAndClear (benchmark::State& state)
{
    // Static because the library calls this function again for each argument and repetition; they
    // all share one stage.
    static GuiStage stage;
    // Files are prepared before the loop, so writing them is not timed.
    if (!usePacks (int (state.range (0))))
    {
        state.SkipWithError ("the run folder has no Pack01: build the run_folder target");
        return;
    }
    size_t packs = 0;
    size_t cells = 0;
    for (auto _ : state)
    {
        gcPackCatalogue catalogue;
        catalogue.load ();
        // The counts are taken before clear, while the packs can still be reached; the generated
        // set has 10 packs of 30 levels.
        packs = catalogue.packs.size ();
        cells = 0;
        for (gcPack* pack : catalogue.packs)
            cells += pack->getLevelPages ()->getItems ().size ();
        catalogue.clear ();
    }
    state.counters["packs"] = double (packs);
    state.counters["cells"] = double (cells);
}
BENCHMARK (PackCatalogueLoadAndClear)
    ->Arg (0)
    ->Arg (1)
    ->ArgName ("dataSetPack01")
    ->Unit (benchmark::kMillisecond)
    ->Repetitions (5)
    ->ReportAggregatesOnly (true);
}

BENCHMARK_MAIN ();
