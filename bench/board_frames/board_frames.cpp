// One frame of a board (update and draw) with 150 cards and 30 stock cards
// flying in, on the quiet recording device (default) or on OpenGL (--gl, SDL's
// driver from the environment, e.g. SDL_VIDEODRIVER=offscreen).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include <SDL.h>

#include "bench/common/quiet_device.h"
#include "engine/media/renderer.h"
#include "game/testing/board_driver.h"

namespace
{
bool g_useGl = false;
// Set by the hook in BoardFrame when the recording device is in use. It stays null under --gl, and
// the frame loop tests it before clearing the log.
RecordingFactory* g_factory = nullptr;

std::string levelText ()
{
    std::string text = "<level numberOfCardsInStockPile='30'>";
    // Ten rows of fifteen cards: i = 149 gets id 150, x = 100 + 14 * 55 = 870, y = 100 + 9 * 50 =
    // 550, zLayer 4 and angle 2.
    for (int i = 0; i < 150; ++i)
        text += "<card id='" + std::to_string (i + 1) + "' zLayer='" + std::to_string (i % 5) + "' x='"
                + std::to_string (100 + (i % 15) * 55) + "' y='" + std::to_string (100 + (i / 15) * 50)
                + "' angle='" + std::to_string (i % 7) + "' assignedValue='-1'/>";
    return text + "</level>";
}

const char* kSettings = "<gameplay><cards_board><fly_pair time='0.5'/><fly_all time='1000' "
                        "turnover='0 2 0'/></cards_board></gameplay>";

// The library may call this several times while it settles the iteration count, so a run builds
// its own board and resets the hook and g_factory at the end.
void BoardFrame (benchmark::State& state)
{
    SDL_Window* window = nullptr;
    if (g_useGl)
    {
        SDL_Init (SDL_INIT_VIDEO);
        window = SDL_CreateWindow ("board_frames", 0, 0, 1024, 768, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window == nullptr)
        {
            state.SkipWithError ("no GL window");
            return;
        }
    }
    else
        GpuFactory::setHook ([] { return g_factory = new QuietFactory (RecordingOptions {}); });
    {
        // The enclosing block ends before the window is destroyed, so the renderer never outlives
        // it. The driver is declared after the renderer and is therefore destroyed first.
        ZCRenderer renderer;
        // Without a window the handle is a made-up non-null value, which
        // QuietFactory::createDevice ignores.
        if (renderer.init (window ? static_cast<void*> (window) : reinterpret_cast<void*> (uintptr_t (0x10)), 0.1f,
                           0.0f) != 1)
        {
            state.SkipWithError ("no renderer");
            return;
        }
        gcBoardDriver driver;
        driver.sheet.setTexture (renderer.createTexture (1300, 900));
        pugi::xml_document level;
        level.load_string (levelText ().c_str ());
        pugi::xml_document settings;
        settings.load_string (kSettings);
        const pugi::xml_node root = settings.document_element ();
        driver.start (level.document_element (), &root);
        // The stock cards fly in too, as the deck area will fly them.
        gFlyParams in;
        in.time = 1000.0f;
        for (const gcPile::Entry& entry : driver.board->deckArea.stock.cards)
        {
            gcCard* card = entry.card;
            // Starts as a copy of the card's own transform, so only the position differs between
            // the two ends of the route.
            ZS_TRANSFORM to = card->transform;
            to.setPosition (512.0f, 700.0f, 0.0f);
            in.setRoute (card->transform, to);
            card->fly (in, {}, {});
            driver.board->drawList.push_back (card);
        }
        for (auto _ : state)
        {
            if (renderer.beginFrame () == 1)
            {
                driver.frame ();
                driver.board->draw ();
                renderer.endFrame ();
            }
            // The recording device keeps every call; a frame's worth is enough.
            if (g_factory != nullptr && g_factory->device != nullptr)
                g_factory->device->clearLog ();
            else
                driver.frame ();
        }
        // Cuts the list to the length of allCards before the board is destroyed. The stock cards
        // were appended at the tail, so a cut reaches them first.
        driver.board->drawList.resize (driver.board->allCards.size ());
    }
    GpuFactory::setHook ({});
    g_factory = nullptr;
    if (window != nullptr)
    {
        SDL_DestroyWindow (window);
        SDL_Quit ();
    }
}
BENCHMARK (BoardFrame)->Unit (benchmark::kMicrosecond);
}

int main (int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp (argv[i], "--gl") == 0)
            g_useGl = true;
    int kept = 0;
    // Compacts argv in place; kept never exceeds i, so no unread argument is overwritten. With
    // "prog --gl --x", --x moves to index 1 and argc becomes 2.
    for (int i = 0; i < argc; ++i)
        if (std::strcmp (argv[i], "--gl") != 0)
            argv[kept++] = argv[i];
    argc = kept;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks ();
    benchmark::Shutdown ();
    return 0;
}
