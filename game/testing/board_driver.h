// Plays the gameplay controller's part around one board, for tests and the
// level tools: a fresh event bus and player in the services record, the
// board's resources, the slot count broadcast, the level start, the undo
// stack with the commands the deck's events and the stock's action ask for,
// the pass changes, then frames of 1/60 s. Needs no display and no sound.
#pragma once

#include <memory>

#include <pugixml.hpp>

#include "engine/core/command_stack.h"
#include "engine/core/notifier.h"
#include "game/cards/board.h"
#include "game/cards/card_sheet.h"
#include "game/cards/player_solitaire.h"

// Some card of the deck has a flight queued or running.
bool anyCardFlies (const gcDeck& deck);

class gcBoardDriver
{
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    ZEK::gNotifier notifier;        // the bus has no removal: one per driver
    gPlayer_Solitaire player;
    gcCardSheet sheet;
    std::unique_ptr<gcBoard> board;
    ZCCommandStack commands;        // cleared at every EV_LEVEL_STARTED
    bool ended = false;             // a pass change was refused: the level is over

    // The services get this driver's bus, the variant (chain: 1) and, with
    // withPlayer, its player as the current one; then the board is made and
    // the driver listens, after the board, and takes the game's actions.
    explicit gcBoardDriver (bool chain = false, bool withPlayer = true);
    // The board goes first, then the services forget the bus, the player
    // and the action handler.
    ~gcBoardDriver ();
    gcBoardDriver (const gcBoardDriver&) = delete;
    gcBoardDriver& operator= (const gcBoardDriver&) = delete;

    // gcBoard::loadResources, then (when given) the settings document's
    // root, the "player_slots_amount" broadcast, gcBoard::start and a flush
    // of the bus (the level-start events are delivered before any move).
    bool start (const pugi::xml_node& level, const pugi::xml_node* settingsRoot = nullptr);
    // One frame: g_frameTime 1/60 s, gcBoard::update, the bus flushed.
    void frame ();
    // Frames until no card of the deck has a flight left: the frames run,
    // or -1 when flights remain after maxFrames.
    int settle (int maxFrames = 6000);
    // Some card of the deck has a flight queued or running.
    bool anyFlight () const;

    // Runs the command through the stack (which owns it from here).
    bool execute (ZICommandBase* command);
    // Undoes the newest command; refused (false) while the board is busy.
    bool undo ();
    // A new take from the stock: the "level_take_from_add_deck" action and
    // a click on the stock.
    bool take ();
    // Sets a counter of the player and broadcasts the change.
    void setPlayerProperty (const char* key, int value);

private:
    ZEK::gListener events;

    static bool onAction (void* driver, const char* action);
    static void onPairChosen (void* driver, gcCard* a, gcCard* b);
    static void onChainMatched (void* driver, gcCard* card);
    static void onStockEmpty (void* driver);
    static void onStockClicked (void* driver);
    static void onLevelStarted (void* driver);
};
