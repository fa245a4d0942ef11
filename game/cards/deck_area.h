// Below the layout: the stock, the row of reserve slots and, off screen, the
// discard pile. It lays them out, deals from the stock onto the slots,
// changes passes, routes clicks and hover tests to the slots and follows the
// removal and undo events of the deck.
#pragma once

#include <list>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/notifier.h"
#include "engine/data/math.h"
#include "engine/ui/gui_object.h"
#include "game/cards/pile.h"

class gcCard;
class gcDeck;

class gcDeckArea : public ZEK::gListener
{
public:
    gcDeck* deck = nullptr;           // the board's deck
    uint8_t inputBlocked = 0;         // the stock takes no click
    uint8_t slotCardsBlocked = 0;     // slot cards take no click (the board's cards are blocked)
    int passLimit = 0;                // "numberOfReservePiles" of the level
    ZS_VECTOR2f offsetSlots;          // from the stock to the slot row
    ZS_VECTOR2f offsetBetweenSlots;   // from one slot to the next
    ZS_VECTOR2f pos;                  // the centre of the row
    int passCounter = 1;              // the current pass, from 1
    gcPile stock {"deck"};
    gcPile abyss {"abyss"};           // removed pair cards that came from slots
    gcPile slotTemplate {"add"};
    // Each slot at an address of its own for its whole life: card origins,
    // queue steps and landing callbacks point at slots.
    std::vector<std::unique_ptr<gcPile>> slots;
    std::vector<gcPile*> drawList;    // stock, abyss, then the slots, in drawing order
    std::list<int> stockValues;       // what is left of the level's stock values
    // Drawn on the empty stock while another pass is left, and when none is;
    // they take no input (a click there is a click on the empty stock).
    ZEK::ZC_GUI_CONTAINER guiShuffle;
    ZEK::ZC_GUI_CONTAINER guiFinish;
    std::unique_ptr<ZEK::ZC_GUI_OBJECT> stockLabel; // optional; shows getStockLabelText

    // Pass counter 1, handlers bound, registered with the services' event bus.
    explicit gcDeckArea (gcDeck* deck);
    gcDeckArea (const gcDeckArea&) = delete;
    gcDeckArea& operator= (const gcDeckArea&) = delete;

    // "cards_deck" under the gameplay settings' root: the row's layout, the
    // three piles (the slot template for the slots made later), the empty
    // stock's two GUIs (localised with the services' text table) and the
    // stock label, all moving with the stock's back sprite.
    void loadSettings (const pugi::xml_node& root);
    // The back sprites' textures (stock, discard pile, template, slots), the
    // empty stock's GUIs and the stock label.
    void loadResources ();
    void releaseResources ();

    // The stock for a level: stockSize cards made by the deck, ids 10000 + i
    // + 1, zLayer i + 1, values from the front of values (-1, or none left:
    // the dealt value stays); the first one made lies on top. Every pile
    // emptied, its queue too. Chain variant: the first deal at once.
    // The most cards a stock takes: a level's count is clamped to 0..this, so
    // a damaged file cannot make the game build cards without end.
    static constexpr int kMaxStockSize = 1024;
    void setup (int stockSize, std::list<int> values, int passLimit);
    // One stock card onto each slot in order, the dealt cards answered; an
    // empty stock sends EV_STOCK_EMPTY instead.
    std::vector<gcCard*> deal ();
    // The next pass: the slot cards fly back into the stock. False in the
    // chain variant and when no pass is left.
    bool nextPass ();
    // The first slot with cards sends them to the stock, the next one when
    // they landed; false when every slot is empty.
    bool returnSlotsStep ();
    // A level restart or leaving it: pass 1, discarded cards back into the
    // stock, slot cards flying back (chain: then a new first deal).
    void restart ();
    void afterShuffle ();
    // Undoes a pass change: the cards it brought back fly to their slots.
    void undoPass ();
    // Undoes a deal of dealtCount cards: the first dealtCount slots send
    // their top card back onto the stock.
    void takeUndone (int dealtCount);
    // The slot count follows "player_slots_amount" (chain: always 1).
    void resizeSlots ();
    // The row from the stock to the last slot centred on pos.
    void layout ();
    // Piles whose top card flies are drawn after the others.
    void updateDrawOrder ();

    // Left button over the stock (not blocked): EV_STOCK_CLICKED, which the
    // gameplay turns into a take. Otherwise the first slot's top card that
    // takes it.
    bool onKeyDown (int key);
    // What a left click at x, y would reach now, as onKeyDown walks it:
    // true when the deck area takes it, with card the slot's top card that
    // does, or null for the stock.
    bool clickTargetAt (float x, float y, const gcCard*& card) const;
    void onMouseMove ();
    void update ();
    void draw ();
    void setInputBlocked (bool blocked) { inputBlocked = blocked ? 1 : 0; }
    void setSlotCardsBlocked (bool blocked) { slotCardsBlocked = blocked ? 1 : 0; }
    int getPassCounter () const { return passCounter; }
    // The top card of the first slot that has one, or null.
    gcCard* firstSlotTop () const;
    // The top card of every slot that has one, in slot order.
    void slotTops (std::vector<gcCard*>& out) const;
    // The stock label's text: chain, the stock's cards; pairs, the passes left.
    const std::string& getStockLabelText () const { return stockLabelText; }
    int slotCount () const { return int (slots.size ()); }
    gcPile* getSlot (int i) { return slots.at (size_t (i)).get (); }

private:
    std::string stockLabelText = "0";

    bool isChain () const;
    void updateLabel ();
    // The slot is about to go: its arrivals stop and every card that came
    // from it counts as come from the stock.
    void forgetSlot (gcPile* slot);

    void onPairRemoved (gcCard* a, gcCard* b);
    void onPairRestored (gcCard* a, gcCard* b);
    void onChainCardRemoved (gcCard* card);
    void onChainCardRestored (gcCard* card);

    static void onSlotsReturned (void* area);
    static void handlePropertyChanged (void* area, const char* name, const ZEK::gPlist* properties);
};
