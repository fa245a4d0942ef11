// The level on screen: it reads a level file, lays out and owns its cards
// (through the deck and the deck area), flies them in, off and back, routes
// clicks and hover tests, decides when the level is won and what its result
// is, and records the special cards removed in each pass through the stock.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/notifier.h"
#include "engine/data/math.h"
#include "game/cards/action_queue.h"
#include "game/cards/deck.h"
#include "game/cards/deck_area.h"
#include "game/cards/fly_params.h"

class gcCard;
class gcCardSheet;
class gPlayer_Solitaire;

// A point off the 1024 x 768 design screen: 0 top left, 1 top right, 2
// bottom left, 3 bottom right, 400 pixels out; any other corner is drawn
// among 0, 1 and 2 on the program-wide generator.
ZS_VECTOR2f randomOffscreenCorner (int corner);

class gcBoard : public ZEK::gListener
{
public:
    gcCardSheet* sheet = nullptr;
    ZS_TRANSFORM layoutTransform;      // its position offsets every card of the level file
    std::vector<int> removedPerPass;   // special cards removed in each finished pass
    int removedBaseline = 0;           // special cards removed when the pass began
    gcDeck deck;
    gcDeckArea deckArea;
    uint8_t running = 0;               // a level is shown; nothing happens while 0
    uint8_t finished = 0;              // the level is won
    uint8_t cardsBlocked = 0;          // board cards take no click
    int levelNumber = 0;
    int stockSize = 0;
    unsigned bonusCount = 0;
    int specialCount = 0;              // "card" elements with "isSpecial"
    int passLimit = 0;
    gFlyParams flyPair;                // a removed pair off the table, a chain card back
    gFlyParams flyAll;                 // every card in and out, restored pairs home
    std::vector<gcCard*> allCards;     // file order
    std::vector<gcCard*> drawList;     // drawn, hovered, clicked, updated; sorted by compareCardDrawOrder
    std::vector<gcCard*> specialCards;
    gcActionQueue queue;
    std::vector<int> savedValues;      // the values a shuffle undo puts back
    std::list<int> stockValues;        // the level's "deck" attribute

    // The deck and the deck area register with the event bus before the board.
    explicit gcBoard (gcCardSheet* sheet);
    gcBoard (const gcBoard&) = delete;
    gcBoard& operator= (const gcBoard&) = delete;

    // The settings document named by the edition property
    // "gameplay_settings", from the repository; without it the defaults
    // stay. Then the deck area's resources.
    void loadResources ();
    void releaseResources ();
    // "cards_board" ("fly_pair", "fly_all") and "gameprocess"/"transform"
    // under the settings document's root; then the deck area's "cards_deck".
    void loadSettings (const pugi::xml_node& root);

    // Lays the level out and flies it in; answers running.
    bool start (const pugi::xml_node& level, gPlayer_Solitaire* player);
    // Refused (false) while cards fly.
    bool restart ();
    bool restartKeepingPasses ();
    bool flyOutThen (void* context, gcActionQueue::StepFunction function);

    // The deck area first, then the topmost hovered card that still takes
    // the pointer; no other card is offered the click.
    int onKeyDown (int key);
    int onKeyUp (int) { return 0; }
    // Hovers the topmost card under the pointer that takes it; every other
    // card loses its hover.
    int onMouseMove ();
    // The card a left click at x, y would reach now, as onKeyDown walks
    // them (the deck area first, then the topmost card there that takes the
    // pointer): null when nothing runs, the stock takes the click or that
    // card refuses it.
    const gcCard* clickTargetAt (float x, float y) const;
    int update ();
    void draw ();
    // Board cards and the slot cards alike.
    void setCardsBlocked (bool blocked);
    void setRunning (bool run);
    // Cards fly (may run a stored step: see gcActionQueue::pollIdle).
    bool isBusy ();
    // A card of the deck has a flight queued or running: the board's own,
    // or one to, from or between the deck area's piles.
    bool anyCardFlying () const;

    gcDeck* getDeck () { return &deck; }
    gcDeckArea* getDeckArea () { return &deckArea; }
    std::vector<int>* getRemovedPerPass () { return &removedPerPass; }
    int getSpecialCount () const { return specialCount; }
    int sumRemovedPerPass () const;
    int countRemovedSpecial () const;
    // 0 strike, 1 spare, 2 open.
    int levelResult () const;
    // The first face-up, not removed card of drawList that matches card.
    gcCard* findMatch (gcCard* card);
    void collectDrawListValues (std::vector<int>& out) const;
    // Every special card not yet removed goes in pairs (with a filler card
    // when their number is odd and one is found).
    void removeAllSpecial ();

    void checkWin ();
    void recordPass ();
    // Takes back the newest pass record (the undo of a pass change): the
    // baseline returns to where that pass began. Nothing without a record.
    void dropLastPass ();

private:
    void sortDrawList ();
    int flyOut (bool skipRemoved, void* context, gcActionQueue::StepFunction function);
    int flyIn (bool skipRemoved, void* context, gcActionQueue::StepFunction function);
    // Both: every card (but the removed ones when skipRemoved) flies between
    // its place and an offscreen corner; out leaves the board, else it lands.
    int flyAllCards (bool skipRemoved, bool out, void* context, gcActionQueue::StepFunction function);
    bool restartFlight (bool keepPasses);

    void onPairRemoved (gcCard* a, gcCard* b);
    void onPairRestored (gcCard* a, gcCard* b);
    void onChainCardRemoved (gcCard* card);
    void onChainCardRestored (gcCard* card);
    void onShuffleUsed (std::vector<int>* values);

    static void onOpened (void* board);
    static void afterRestartFlyOut (void* board);
    static void afterShuffleFlyOut (void* board);
    static void afterShuffleFlyIn (void* board);
    static void onRestoredLanding (void* board, gcCard* card);
};
