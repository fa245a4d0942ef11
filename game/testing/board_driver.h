// Plays the gameplay controller's part around one board, for tests and the
// level tools: a fresh event bus and player in the services record, the
// board's resources, the slot count broadcast, the level start, then frames
// of 1/60 s. Needs no display and no sound.
#pragma once

#include <memory>

#include <pugixml.hpp>

#include "engine/core/notifier.h"
#include "game/cards/board.h"
#include "game/cards/card_sheet.h"
#include "game/cards/player_solitaire.h"

class gcBoardDriver
{
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    ZEK::gNotifier notifier;        // the bus has no removal: one per driver
    gPlayer_Solitaire player;
    gcCardSheet sheet;
    std::unique_ptr<gcBoard> board;

    // The services get this driver's bus, the variant (chain: 1) and, with
    // withPlayer, its player as the current one; then the board is made.
    explicit gcBoardDriver (bool chain = false, bool withPlayer = true);
    // The board goes first, then the services forget the bus and the player.
    ~gcBoardDriver ();
    gcBoardDriver (const gcBoardDriver&) = delete;
    gcBoardDriver& operator= (const gcBoardDriver&) = delete;

    // gcBoard::loadResources, then (when given) the settings document's
    // root, the "player_slots_amount" broadcast and gcBoard::start.
    bool start (const pugi::xml_node& level, const pugi::xml_node* settingsRoot = nullptr);
    // One frame: g_frameTime 1/60 s, gcBoard::update, the bus flushed.
    void frame ();
    // Frames until no card of the deck has a flight left: the frames run,
    // or -1 when flights remain after maxFrames.
    int settle (int maxFrames = 6000);
    // Some card of the deck has a flight queued or running.
    bool anyFlight () const;
};
