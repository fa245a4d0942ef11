// The player's moves that the undo booster can take back, each run through
// the gameplay's ZCCommandStack and keeping what its undo needs. Pointers are
// not owned: the cards belong to the deck, deck and deck area to the board.
// Counters are the current player's; a booster without a player is refused.
#pragma once

#include <vector>

#include "engine/core/command_stack.h"

class gcBoard;
class gcCard;
class gcDeck;
class gcDeckArea;

// A joker on a card: it matches anything.
class ktCommand_JokerUse : public ZICommandBase
{
public:
    gcCard* card;

    explicit ktCommand_JokerUse (gcCard* card);
    // False for a null card, a jokered one, no player or no joker left.
    // Otherwise one joker paid, "joker_use" played, EV_JOKER_USED queued.
    bool execute () override;
    // The joker comes back only while the card still carries it (a shuffle
    // or a restart may have paid it back already).
    void undo () override;
    bool canUndo () override { return true; }
};

// The removal of a matched pair.
class ktCommand_RemovePair : public ZICommandBase
{
public:
    gcDeck* deck;
    gcCard* first;
    gcCard* second;
    bool firstJokered = false;  // the removal clears it; the undo puts it back
    bool secondJokered = false;

    ktCommand_RemovePair (gcDeck* deck, gcCard* first, gcCard* second);
    // The deck's answer.
    bool execute () override;
    // The pair flies back, each card with the joker it had.
    void undo () override;
    bool canUndo () override { return true; }
};

// A card removed onto the chain (named like the pair removal).
class ktCommand_RemoveChain : public ZICommandBase
{
public:
    gcDeck* deck;
    gcCard* card;
    bool jokered = false;

    ktCommand_RemoveChain (gcDeck* deck, gcCard* card);
    bool execute () override;
    void undo () override;
    bool canUndo () override { return true; }
};

// A shuffle of the values on the table.
class ktCommand_ShuffleUse : public ZICommandBase
{
public:
    gcBoard* board;
    std::vector<int> savedValues; // the values before the shuffle

    explicit ktCommand_ShuffleUse (gcBoard* board);
    // False for no player, no shuffle left, or cards still flying (the board
    // would ignore the shuffle). Otherwise one shuffle paid, the values
    // saved (chain: the table in drawing order; pairs: every deck card),
    // EV_SHUFFLE_USED sent, "reshuffle_use" played.
    bool execute () override;
    // The shuffle back to the player; the board gives the values back.
    void undo () override;
    bool canUndo () override { return true; }
};

// A take from the stock: a deal, or on an empty stock a pass change.
class ktCommand_TakeFromAddDeck : public ZICommandBase
{
public:
    std::vector<gcCard*> dealtCards;
    gcDeckArea* deckArea;
    gcBoard* board;            // holds the pass record a pass change adds
    int passBefore = 0;        // the pass counter before the take

    ktCommand_TakeFromAddDeck (gcDeckArea* deckArea, gcBoard* board);
    // Always true.
    bool execute () override;
    // A deal: the slots it filled give their top card back, EV_TAKE_UNDONE
    // is sent. An empty take: when it changed the pass, the change is taken
    // back with its pass record; otherwise nothing.
    void undo () override;
    bool canUndo () override { return true; }
};
