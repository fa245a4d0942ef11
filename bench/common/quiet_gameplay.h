// A real gameplay on the quiet recording device for the benchmarks: the
// renderer, a gameplay driver with the card sheet's texture on it, and a
// player who has passed the tutorial (so that no tutorial runs). The
// repository and the edition's properties are set up before it is made.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/common/quiet_device.h"
#include "engine/media/renderer.h"
#include "game/cards/card_sheet.h"
#include "game/cards/player_solitaire.h"
#include "game/testing/gameplay_driver.h"

struct QuietGameplay
{
    ZCRenderer renderer;
    std::unique_ptr<gcGameplayDriver> driver;
    bool ready = false; // the renderer started and the driver has its player

    // savesPlayers: the driver's (the gameplay's saves write the player list).
    QuietGameplay (bool savesPlayers, int money)
    {
        GpuFactory::setHook ([] { return static_cast<GpuFactory*> (new QuietFactory (RecordingOptions {})); });
        if (renderer.init (reinterpret_cast<void*> (uintptr_t (0x10)), 0.1f, 0.0f) != 1)
            return;
        driver = std::make_unique<gcGameplayDriver> (false, savesPlayers);
        driver->game->getCardSheet ()->setTexture (renderer.createTexture (1040, 672));
        auto player = std::make_unique<gPlayer_Solitaire> ();
        player->passed_tutorial = 1;
        player->setProperty ("player_money", money);
        driver->setPlayer (std::move (player));
        ready = true;
    }
    ~QuietGameplay ()
    {
        driver.reset ();
        GpuFactory::setHook ({});
    }
    QuietGameplay (const QuietGameplay&) = delete;
    QuietGameplay& operator= (const QuietGameplay&) = delete;

    bool start (const char* level) { return driver->start (level) && driver->settle () >= 0; }
};

// The median of the samples; 0 for none.
inline double medianOf (std::vector<double> samples)
{
    if (samples.empty ())
        return 0.0;
    std::sort (samples.begin (), samples.end ());
    return samples[samples.size () / 2];
}
