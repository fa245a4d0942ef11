/*
 * Plays a board without the rest of the game: the driver installs its own notifier, player and
 * action handler in the global services and answers the board's events with commands. Queued
 * events are delivered by the flush in start and in frame, and the handlers then execute a pair
 * removal, a chain removal or a take from the stock. start has to come before the first frame, as
 * it loads the resources and the level. Since the services are global, only one driver can be in
 * place at a time.
 */
#include "game/testing/board_driver.h"

#include <cstring>

#include "engine/shell/framework_state.h"
#include "game/app/game.h"
#include "game/app/services.h"
#include "game/cards/card.h"
#include "game/cards/game_commands.h"

gcBoardDriver::gcBoardDriver (bool chain, bool withPlayer)
{
    // The services are set first, so they are in place by the time the board is constructed.
    gcServices::setNotifier (&notifier);
    gcServices::setChainVariant (chain ? 1 : 0);
    gcServices::setCurrentPlayer (withPlayer ? &player : nullptr);
    board = std::make_unique<gcBoard> (&sheet);
    events.listen (EV_PAIR_CHOSEN, this, &gcBoardDriver::onPairChosen);
    events.listen (EV_CHAIN_MATCHED, this, &gcBoardDriver::onChainMatched);
    events.listen (EV_STOCK_EMPTY, this, &gcBoardDriver::onStockEmpty);
    events.listen (EV_STOCK_CLICKED, this, &gcBoardDriver::onStockClicked);
    events.listen (EV_LEVEL_STARTED, this, &gcBoardDriver::onLevelStarted);
    notifier.addListener (&events);
    gcGame::setActionHandler (this, &gcBoardDriver::onAction);
}

gcBoardDriver::~gcBoardDriver ()
{
    // The handler goes first, so that no action reaches a driver half taken down. The commands go
    // before the board because they hold pointers into it, and the services are cleared because
    // they point to members about to die.
    gcGame::setActionHandler (nullptr, nullptr);
    commands.clear ();
    board.reset ();
    gcServices::setCurrentPlayer (nullptr);
    gcServices::setNotifier (nullptr);
}

bool gcBoardDriver::start (const pugi::xml_node& level, const pugi::xml_node* settingsRoot)
{
    board->loadResources ();
    if (settingsRoot != nullptr)
        board->loadSettings (*settingsRoot);
    if (gPlayer_Solitaire* current = gcServices::getCurrentPlayer ())
        notifier.send<const char*, const ZEK::gPlist*> (EV_PROPERTY_CHANGED, false, "player_slots_amount",
                                                        &current->properties);
    else
        board->deckArea.resizeSlots (); // the chain pile needs no player
    const bool started = board->start (level, gcServices::getCurrentPlayer ());
    // The game's frame delivers what the start queued (the level start, which
    // clears the undo stack) before any input; with nothing in flight no
    // frame would run, and the first move's command would be cleared with it.
    notifier.flush ();
    return started;
}

void gcBoardDriver::frame ()
{
    // A fixed step instead of measured time, so the same moves take the same number of frames on
    // any machine.
    g_frameTime = kFrameTime;
    board->update ();
    notifier.flush ();
}

bool anyCardFlies (const gcDeck& deck)
{
    for (const gcCard* card : deck.cards)
        if (card->hasFlights ())
            return true;
    return false;
}

bool gcBoardDriver::anyFlight () const
{
    return anyCardFlies (board->deck);
}

int gcBoardDriver::settle (int maxFrames)
{
    int frames = 0;
    while (anyFlight ())
    {
        // Tested before the frame, so at most maxFrames frames run. With 0, a board at rest gives
        // 0 and one with a flying card gives -1.
        if (frames >= maxFrames)
            return -1;
        frame ();
        ++frames;
    }
    return frames;
}

bool gcBoardDriver::execute (ZICommandBase* command)
{
    return commands.execute (command);
}

bool gcBoardDriver::undo ()
{
    // Refused while the board is busy; a caller can run settle first to let the cards land.
    if (board->isBusy ())
        return false;
    return commands.undo ();
}

bool gcBoardDriver::take ()
{
    return execute (new ktCommand_TakeFromAddDeck (&board->deckArea, board.get ()));
}

void gcBoardDriver::setPlayerProperty (const char* key, int value)
{
    // Stored first, so the list sent along already holds the new value.
    player.setProperty (key, value);
    notifier.send<const char*, const ZEK::gPlist*> (EV_PROPERTY_CHANGED, false, key, &player.properties);
}

bool gcBoardDriver::onAction (void* context, const char* action)
{
    if (std::strcmp (action, "level_take_from_add_deck") != 0)
        return false;
    return static_cast<gcBoardDriver*> (context)->take ();
}

void gcBoardDriver::onStockClicked (void* context)
{
    static_cast<gcBoardDriver*> (context)->take ();
}

void gcBoardDriver::onPairChosen (void* context, gcCard* a, gcCard* b)
{
    gcBoardDriver* driver = static_cast<gcBoardDriver*> (context);
    driver->execute (new ktCommand_RemovePair (&driver->board->deck, a, b));
}

void gcBoardDriver::onChainMatched (void* context, gcCard* card)
{
    gcBoardDriver* driver = static_cast<gcBoardDriver*> (context);
    driver->execute (new ktCommand_RemoveChain (&driver->board->deck, card));
}

void gcBoardDriver::onStockEmpty (void* context)
{
    gcBoardDriver* driver = static_cast<gcBoardDriver*> (context);
    // The run ends only when the deck area refuses another pass.
    if (!driver->board->deckArea.nextPass ())
        driver->ended = true;
}

void gcBoardDriver::onLevelStarted (void* context)
{
    gcBoardDriver* driver = static_cast<gcBoardDriver*> (context);
    // Commands from an earlier level must not be undone in this one; lowering ended lets one
    // driver play several levels.
    driver->commands.clear ();
    driver->ended = false;
}
