/*
 * Carries out the player's moves and takes them back. Each execute checks its conditions, notes
 * the state that the move is about to destroy and then acts through the card, deck, board or deck
 * area; undo uses those notes to reverse it. An undo is meant to follow a successful execute of
 * the same object, and some rely on the pointers checked there.
 */
#include "game/cards/game_commands.h"

#include "engine/core/notifier.h"
#include "game/app/services.h"
#include "game/cards/board.h"
#include "game/cards/card.h"
#include "game/cards/deck.h"
#include "game/cards/deck_area.h"
#include "game/cards/player_solitaire.h"

namespace
{
ZEK::gNotifier* bus ()
{
    return gcServices::getNotifier ();
}
}

ktCommand_JokerUse::ktCommand_JokerUse (gcCard* newCard) : ZICommandBase ("joker_use"), card (newCard) {}

bool ktCommand_JokerUse::execute ()
{
    gPlayer_Solitaire* player = gcServices::getCurrentPlayer ();
    // All conditions are tested before anything changes, so a refusal costs the player nothing.
    if (card == nullptr || player == nullptr || card->live.jokered || player->getProperty ("player_joker_amount") < 1)
        return false;
    card->setJoker ();
    player->subtractProperty ("player_joker_amount", 1);
    player->addProperty ("player_joker_counter", 1);
    gcServices::playSound ("joker_use");
    if (bus ())
        bus ()->send (EV_JOKER_USED, true);
    return true;
}

void ktCommand_JokerUse::undo ()
{
    // Without this check a joker already paid back elsewhere would be credited a second time.
    if (card == nullptr || !card->live.jokered)
        return;
    card->removeJoker ();
    if (gPlayer_Solitaire* player = gcServices::getCurrentPlayer ())
    {
        player->addProperty ("player_joker_amount", 1);
        player->subtractProperty ("player_joker_counter", 1);
    }
}

ktCommand_RemovePair::ktCommand_RemovePair (gcDeck* newDeck, gcCard* a, gcCard* b)
    : ZICommandBase ("remove_pair"), deck (newDeck), first (a), second (b)
{
}

bool ktCommand_RemovePair::execute ()
{
    if (deck == nullptr)
        return false;
    // Noted before the call, because the removal clears the jokers.
    firstJokered = first != nullptr && first->live.jokered;
    secondJokered = second != nullptr && second->live.jokered;
    return deck->removePair (first, second);
}

void ktCommand_RemovePair::undo ()
{
    // The cards come back first and then get their jokers again. The player's counters are not
    // touched: the joker was paid for by its own command.
    deck->restorePair (first, second);
    if (firstJokered)
        first->setJoker ();
    if (secondJokered)
        second->setJoker ();
}

ktCommand_RemoveChain::ktCommand_RemoveChain (gcDeck* newDeck, gcCard* newCard)
    : ZICommandBase ("remove_pair"), deck (newDeck), card (newCard)
{
}

bool ktCommand_RemoveChain::execute ()
{
    if (deck == nullptr)
        return false;
    jokered = card != nullptr && card->live.jokered;
    return deck->removeChain (card);
}

void ktCommand_RemoveChain::undo ()
{
    deck->restoreChain (card);
    if (jokered)
        card->setJoker ();
}

ktCommand_ShuffleUse::ktCommand_ShuffleUse (gcBoard* newBoard) : ZICommandBase ("shuffle_use"), board (newBoard) {}

bool ktCommand_ShuffleUse::execute ()
{
    gPlayer_Solitaire* player = gcServices::getCurrentPlayer ();
    if (board == nullptr || player == nullptr || player->getProperty ("player_shuffle_amount") <= 0)
        return false;
    // Checked before the payment, so a shuffle is not spent while the board is busy.
    if (board->isBusy ())
        return false;
    player->subtractProperty ("player_shuffle_amount", 1);
    player->addProperty ("player_shuffle_counter", 1);
    // Saved before the event goes out, since its receivers change the values.
    if (board->deck.isChain ())
        board->collectDrawListValues (savedValues);
    else
        board->deck.collectValues (savedValues, nullptr);
    // The type is spelled out because a bare nullptr would deduce another one. Null asks for a new
    // shuffle; the undo sends the same event with the saved values to put back.
    if (bus ())
        bus ()->send<std::vector<int>*> (EV_SHUFFLE_USED, false, nullptr);
    gcServices::playSound ("reshuffle_use");
    return true;
}

void ktCommand_ShuffleUse::undo ()
{
    if (gPlayer_Solitaire* player = gcServices::getCurrentPlayer ())
    {
        player->addProperty ("player_shuffle_amount", 1);
        player->subtractProperty ("player_shuffle_counter", 1);
    }
    if (bus ())
        bus ()->send<std::vector<int>*> (EV_SHUFFLE_USED, false, &savedValues);
}

ktCommand_TakeFromAddDeck::ktCommand_TakeFromAddDeck (gcDeckArea* area, gcBoard* newBoard)
    : ZICommandBase ("take_from_add_deck"), deckArea (area), board (newBoard)
{
}

bool ktCommand_TakeFromAddDeck::execute ()
{
    if (deckArea == nullptr)
        return false;
    // Read before the deal, because an empty stock sends an event whose receivers may change the
    // pass.
    passBefore = deckArea->getPassCounter ();
    dealtCards = deckArea->deal ();
    return true;
}

void ktCommand_TakeFromAddDeck::undo ()
{
    if (dealtCards.empty ())
    {
        // No pass left, or the chain variant: the empty take changed nothing.
        if (deckArea->getPassCounter () <= passBefore)
            return;
        deckArea->undoPass ();
        if (board != nullptr)
            board->dropLastPass ();
        return;
    }
    // The number dealt is enough, as a deal fills the slots from the first one on.
    deckArea->takeUndone (int (dealtCards.size ()));
    if (bus ())
        bus ()->send (EV_TAKE_UNDONE, false);
}
