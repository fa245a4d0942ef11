// Runs the real gameplay controller for the level tools and the benchmarks:
// the services it reads, each handed to the services record by its setter (a
// fresh bus, a player list, an empty level-pack catalogue and trophy list, a
// particle library, a tutorial manager, an empty main window manager and a
// game object that owns the gameplay); frames of 1/60 s; and the moves of a
// move list, played as the player's pointer and the deck's events play them.
// Needs no display and no sound. The repository (g_repository) and the
// edition's properties must be set up before the driver is made: the
// gameplay reads its settings when it is made.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/notifier.h"
#include "engine/media/particle_library.h"
#include "engine/services/trophies.h"
#include "engine/shell/input.h"
#include "engine/ui/window_manager.h"
#include "game/app/game.h"
#include "game/app/gameplay.h"
#include "game/app/tutorial.h"
#include "game/cards/pack_catalogue.h"
#include "game/cards/player_list.h"
#include "game/cards/player_solitaire.h"

// One move of a move list.
struct gGameplayMove
{
    // kA click card A; t take from the stock; u undo; a:TEXT the action
    // TEXT; fN N frames; rA:B the pair A, B chosen; cA card A onto the chain.
    char kind = 't';
    int first = 0;
    int second = 0;
    std::string text;    // the action of a:TEXT
    std::string written; // the move as the list wrote it
};

// A whole decimal number in lo..hi, nothing around it; false for anything else.
bool parseWholeNumber (const std::string& text, long long lo, long long hi, long long& out);

// The most frames one fN move runs.
inline constexpr int kMaxMoveFrames = 1000000;

// Comma-separated moves (a:TEXT takes everything to the next comma, blanks
// too, and needs some text); false for a piece that is none of them.
bool parseGameplayMoves (const std::string& list, std::vector<gGameplayMove>& out);

class gcGameplayDriver
{
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;
    static constexpr int kMaxSettleFrames = 6000;
    // What play answers instead of a frame count.
    static constexpr int kFlightsLeft = -1; // cards still flew after kMaxSettleFrames
    static constexpr int kNoCard = -2;      // the move names no card

    // Declared in the order the services need them; the game (and with it
    // the gameplay) goes first.
    ZEK::gNotifier notifier;         // the bus has no removal: one per driver
    ZCPlayerList players;            // owns the player
    gcPackCatalogue catalogue;
    ZCTrophyList trophies;
    ZCParticleLibrary particles;
    ZCTutorialManager tutorial;
    std::unique_ptr<ZCWindowManager> windows;
    ZCInput input;                   // the pointer the cards' hover test reads
    std::unique_ptr<gcGame> game;
    gcGameplay* gameplay = nullptr;  // the game's
    bool ended = false;              // the stock ran out with no pass left

    // The services get the bus, the variant (chain: 1), the catalogue, the
    // trophies, the effects, the tutorial, the window manager and the game
    // with its gameplay; the player list only with savesPlayers, so that
    // the gameplay's saves write it (without it they write nothing).
    gcGameplayDriver (bool chain, bool savesPlayers);
    // The game goes first, then the services forget everything.
    ~gcGameplayDriver ();
    gcGameplayDriver (const gcGameplayDriver&) = delete;
    gcGameplayDriver& operator= (const gcGameplayDriver&) = delete;

    // The player, named "player", joins the list as its current one and
    // becomes the services' current player; null for none.
    void setPlayer (std::unique_ptr<gPlayer_Solitaire> player);
    gPlayer_Solitaire* getPlayer () const;
    gcBoard& board () { return gameplay->board; }

    // The gameplay's resources, gcGameplay::startLevel of the level resource
    // and a flush of the bus (the level-start events are delivered before
    // any move). False when the gameplay could not start it.
    bool start (const std::string& levelResource);
    // One frame: g_frameTime 1/60 s, gcGameplay::update, the effects moved
    // on, the bus flushed.
    void frame ();
    // Some card of the deck has a flight queued or running.
    bool anyFlight () const;
    // Frames until no card flies: the frames run, or kFlightsLeft.
    int settle (int maxFrames = kMaxSettleFrames);
    // Plays the move, then (but after fN) runs frames until no card flies,
    // only one while the gameplay is paused: the frames run, kFlightsLeft
    // or kNoCard.
    int play (const gGameplayMove& move);

private:
    ZEK::gListener events;

    void click (gcCard* card);
    static void onStockEmpty (void* driver);
    static void onLevelStarted (void* driver);
};
