/*
 * Moves cards between the stock, the reserve slots and the discard pile, and keeps the label, the
 * drawing order and the deck's chain card in step with them. Events reach it through handlers
 * bound in the constructor, while clicks, updates and drawing come as direct calls. Cards go back
 * to the stock one slot at a time, each landing calling back to start the next slot. Two variants
 * share the code: the chain plays on the first slot and redeals by itself after a restart, the
 * other deals when asked and counts passes. Slots are created and destroyed in resizeSlots alone,
 * which must first cut what still points at them.
 */
#include "game/cards/deck_area.h"

#include <algorithm>
#include <cstring>

#include "engine/os/keys.h"
#include "engine/ui/gui_loader.h"
#include "engine/ui/label.h"
#include "game/app/services.h"
#include "game/cards/board.h"
#include "game/cards/card.h"
#include "game/cards/deck.h"
#include "game/cards/player_solitaire.h"

namespace
{
// Far more reserve slots than a row on screen can hold: a damaged profile
// asking for millions must not exhaust memory.
constexpr int kMaxSlots = 64;

ZEK::gNotifier* bus ()
{
    return gcServices::getNotifier ();
}
}

gcDeckArea::gcDeckArea (gcDeck* newDeck) : deck (newDeck)
{
    listen (EV_PAIR_REMOVED, this, thunk<&gcDeckArea::onPairRemoved>);
    listen (EV_PAIR_RESTORED, this, thunk<&gcDeckArea::onPairRestored>);
    listen (EV_CHAIN_CARD_REMOVED, this, thunk<&gcDeckArea::onChainCardRemoved>);
    listen (EV_CHAIN_CARD_RESTORED, this, thunk<&gcDeckArea::onChainCardRestored>);
    listen (EV_PROPERTY_CHANGED, this, &gcDeckArea::handlePropertyChanged);
    // EV_TAKE_UNDONE is not bound: the take command calls takeUndone with
    // the number of cards its deal moved, then sends the event for others.
    if (bus () != nullptr)
        bus ()->addListener (this);
    // No slots exist yet: they join both lists in resizeSlots.
    drawList = {&stock, &abyss};
    updateLabel ();
}

bool gcDeckArea::isChain () const
{
    return deck != nullptr && deck->isChain ();
}

void gcDeckArea::loadSettings (const pugi::xml_node& root)
{
    const pugi::xml_node node = root.child ("cards_deck");
    if (!node)
        return;
    // A missing child is a null node whose attributes test false, so absent settings keep their
    // present values.
    const pugi::xml_node property = node.child ("property");
    if (pugi::xml_attribute a = property.attribute ("pos"))
        pos.parse (a.value ());
    if (pugi::xml_attribute a = property.attribute ("offset_slots"))
        offsetSlots.parse (a.value ());
    if (pugi::xml_attribute a = property.attribute ("offset_between_slots"))
        offsetBetweenSlots.parse (a.value ());
    if (pugi::xml_node pile = node.child ("deck"))
        stock.load (pile);
    if (pugi::xml_node pile = node.child ("slot"))
        slotTemplate.load (pile);
    if (pugi::xml_node pile = node.child ("abyss"))
        abyss.load (pile);
    // The GUIs hang under the stock's sprite, so they move with the stock.
    ZS_TRANSFORM* stockTransform = stock.backSprite.transform;
    const struct
    {
        ZEK::ZC_GUI_CONTAINER& gui;
        const char* name;
    } containers[] = {{guiFinish, "GUI_Finish"}, {guiShuffle, "GUI_Shuffle"}};
    for (const auto& c : containers)
    {
        ZEK::loadGui (&c.gui, node.child (c.name), nullptr);
        ZEK::localizeGui (c.gui.root, gcServices::getTextTable ());
        // The check guards front() on an empty root. Just the first child is hung under the stock;
        // any siblings keep the parent the loader gave them.
        if (!c.gui.root->children.empty ())
            c.gui.root->children.front ()->transform->parent = stockTransform;
    }
    stockLabel.reset (ZEK::createGuiObject (node.child ("WLABEL")));
    if (stockLabel)
        stockLabel->transform->parent = stockTransform;
    // The row depends on pos and both offsets, which may just have changed.
    layout ();
    updateLabel ();
}

void gcDeckArea::loadResources ()
{
    stock.loadSprite ();
    abyss.loadSprite ();
    slotTemplate.loadSprite ();
    for (auto& slot : slots)
        slot->loadSprite ();
    guiShuffle.restoreResources ();
    guiFinish.restoreResources ();
    if (stockLabel)
        stockLabel->restoreResourcesRecursive ();
}

void gcDeckArea::releaseResources ()
{
    if (stockLabel)
        stockLabel->releaseResourcesRecursive ();
    guiFinish.releaseResources ();
    guiShuffle.releaseResources ();
    for (auto& slot : slots)
        slot->releaseSprite ();
    slotTemplate.releaseSprite ();
    abyss.releaseSprite ();
    stock.releaseSprite ();
}

// Outside the chain the number is the passes still to come: limit 3 on pass 1 gives 2, on pass 3
// gives 0. The clamp covers a limit of 0, where 0 - 1 would show -1. The text is kept even when
// there is no label widget.
void gcDeckArea::updateLabel ()
{
    const int n = isChain () ? stock.count () : std::max (0, passLimit - passCounter);
    stockLabelText = std::to_string (n);
    if (auto* label = dynamic_cast<ZEK::ZC_GUI_WLABEL*> (stockLabel.get ()))
        label->setText (stockLabelText);
}

void gcDeckArea::setup (int stockSize, std::list<int> values, int newPassLimit)
{
    passLimit = newPassLimit;
    stockValues = std::move (values);
    // The deck has just deleted every card: no list may keep one, and no
    // queue may wait for one to land.
    for (gcPile* pile : {&stock, &abyss})
    {
        pile->clear ();
        pile->resetQueue ();
    }
    for (auto& slot : slots)
    {
        slot->clear ();
        slot->resetQueue ();
    }
    std::vector<gcCard*> made;
    // Clamped before the loop, so a negative count makes an empty stock and the pointers in made
    // stay bounded.
    stockSize = std::clamp (stockSize, 0, kMaxStockSize);
    for (int i = 0; i < stockSize; ++i)
    {
        int value = -1;
        // With size 3 and values 5, 7 the cards are 10001 with 5, 10002 with 7 and 10003 with -1.
        // Surplus values stay in stockValues until the next setup.
        if (!stockValues.empty ())
        {
            value = stockValues.front ();
            stockValues.pop_front ();
        }
        gcCard* card = deck->createCard ();
        gCardInfo info;
        info.id = 10000 + i + 1;
        info.zLayer = i + 1;
        info.value = value;
        card->setInfo (info);
        made.push_back (card);
    }
    // Put in reverse, so that 10001 goes on last and the values come off the stock in the level's
    // order.
    for (auto card = made.rbegin (); card != made.rend (); ++card)
        stock.putCard (*card);
    passCounter = 1;
    updateLabel ();
    inputBlocked = 0;
    // Last, because the deal needs the filled stock and itself refreshes the label set above.
    if (isChain ())
        deal ();
}

// An empty result means that nothing was moved. The take command relies on this to tell a deal
// from an empty take when it is undone.
std::vector<gcCard*> gcDeckArea::deal ()
{
    std::vector<gcCard*> dealt;
    if (stock.count () == 0)
    {
        if (bus ())
            bus ()->send (EV_STOCK_EMPTY, false);
        return dealt;
    }
    if (bus ())
        bus ()->send (EV_TAKE_STARTED, false);
    for (auto& slot : slots)
    {
        // The stock may run out on the way: two cards for three slots fill slots 0 and 1 and leave
        // slot 2 as it was. The filled slots are thus the first ones, which is what lets
        // takeUndone work from a count alone.
        gcCard* card = stock.takeTopTo (*slot);
        if (card == nullptr)
            break;
        // Set for each card in turn, so the last one dealt remains the chain card; the chain
        // variant has one slot and so one card.
        deck->setChainCard (card);
        dealt.push_back (card);
    }
    if (bus ())
        bus ()->send (EV_CARDS_DEALT, true);
    updateDrawOrder ();
    updateLabel ();
    return dealt;
}

// With a limit of 3 the counter goes 1, 2, 3 and the third call is refused. The pass advances even
// when all slots are empty, since the answer of returnSlotsStep is not used.
bool gcDeckArea::nextPass ()
{
    if (isChain () || passCounter >= passLimit)
        return false;
    ++passCounter;
    updateLabel ();
    returnSlotsStep ();
    return true;
}

bool gcDeckArea::returnSlotsStep ()
{
    for (auto& slot : slots)
        if (slot->count () > 0)
        {
            // Only one slot is emptied per call. The landing callback gets this area as its
            // context and calls back in here for the next slot, so the area has to outlive the
            // flight.
            slot->moveAllTo (stock, 0.05f, this, &gcDeckArea::onSlotsReturned);
            updateDrawOrder ();
            updateLabel ();
            return true;
        }
    updateDrawOrder ();
    updateLabel ();
    return false;
}

void gcDeckArea::onSlotsReturned (void* context)
{
    gcDeckArea* area = static_cast<gcDeckArea*> (context);
    // The step answers false once the slots are empty. nextPass and afterShuffle keep the chain
    // variant out, so in this class the deal here completes a restart.
    if (!area->returnSlotsStep () && area->isChain ())
        area->deal ();
}

void gcDeckArea::restart ()
{
    passCounter = 1;
    updateLabel ();
    if (isChain () && !slots.empty ())
    {
        slots.front ()->dropOriginless ();
        // The old chain card may be a board card again: none until the deal.
        deck->setChainCard (nullptr);
    }
    abyss.dealTo (stock);
    // With nothing on the chain pile no landing would start the deal.
    if (!returnSlotsStep () && isChain ())
        deal ();
}

// The chain pile stays on the table through a shuffle. Otherwise the slot cards return to the
// stock without costing a pass.
void gcDeckArea::afterShuffle ()
{
    if (!isChain ())
        returnSlotsStep ();
}

// There is no lower bound on the counter here: the caller must know that a pass change took place,
// as the take command does by comparing counters.
void gcDeckArea::undoPass ()
{
    stock.returnToOrigins ();
    --passCounter;
    updateLabel ();
    updateDrawOrder ();
}

void gcDeckArea::takeUndone (int dealtCount)
{
    // The negative case is removed before the cast, where -1 would become a huge size. A count of
    // 5 with 3 slots gives 3, which also covers slots removed since the deal.
    const size_t n = std::min (slots.size (), size_t (std::max (0, dealtCount)));
    for (size_t i = 0; i < n; ++i)
        slots[i]->takeTopTo (stock);
    // Read after the card has left, so the deck gets the card that lay beneath it, or null when
    // there is none.
    if (isChain ())
        deck->setChainCard (slots.empty () ? nullptr : slots.front ()->top ());
    updateDrawOrder ();
    updateLabel ();
}

// Must run while the slot still exists, because its address is what the origins are searched for.
void gcDeckArea::forgetSlot (gcPile* slot)
{
    slot->cancelArrivals ();
    // The remaining slots are included because a card lying there can also name this slot as its
    // origin.
    std::vector<gcPile*> others = {&stock, &abyss};
    for (auto& s : slots)
        if (s.get () != slot)
            others.push_back (s.get ());
    for (gcPile* pile : others)
        pile->replaceOrigin (slot, &stock);
    // A selected card leaving view could still be paired with a board card.
    if (deck != nullptr && deck->selection != nullptr && slot->contains (deck->selection))
        deck->clearSelection ();
}

void gcDeckArea::resizeSlots ()
{
    int wanted = 1;
    if (!isChain ())
    {
        gPlayer_Solitaire* player = gcServices::getCurrentPlayer ();
        if (player == nullptr)
            return;
        // The property may hold any number: -2 gives no slots, 500 gives 64. Without a player the
        // function has already left the present slots alone.
        wanted = std::clamp (player->getProperty ("player_slots_amount"), 0, kMaxSlots);
    }
    if (int (slots.size ()) == wanted)
        return;
    // The list holds plain pointers into slots, so it is emptied before a slot can be destroyed
    // and rebuilt afterwards.
    drawList.clear ();
    while (int (slots.size ()) < wanted)
        slots.push_back (std::make_unique<gcPile> (slotTemplate));
    while (int (slots.size ()) > wanted)
    {
        // Slots go from the back, so the remaining ones keep their index as well as their address.
        forgetSlot (slots.back ().get ());
        slots.pop_back ();
    }
    drawList = {&stock, &abyss};
    for (auto& slot : slots)
        drawList.push_back (slot.get ());
    layout ();
    updateDrawOrder ();
}

// Each slot lies one step after the previous, the first both offsets away from the stock. With
// pos.x 400, offsetSlots.x 50, offsetBetweenSlots.x 100 and three slots, the row is 350 wide:
// stock at 225, slots at 375, 475 and 575, with 400 midway between the ends.
void gcDeckArea::layout ()
{
    const float n = float (slots.size ());
    const ZS_VECTOR2f start (pos.x - (offsetBetweenSlots.x * n + offsetSlots.x) / 2.0f,
                             pos.y - (offsetBetweenSlots.y * n + offsetSlots.y) / 2.0f);
    stock.setPosition (start);
    ZS_VECTOR2f p (start.x + offsetSlots.x, start.y + offsetSlots.y);
    for (auto& slot : slots)
    {
        p = ZS_VECTOR2f (p.x + offsetBetweenSlots.x, p.y + offsetBetweenSlots.y);
        slot->setPosition (p);
    }
}

void gcDeckArea::updateDrawOrder ()
{
    if (drawList.size () < 2)
        return;
    size_t end = drawList.size ();
    size_t i = 0;
    while (i < end)
    {
        // The pile swapped in from the back has not been tested yet, so i stays put. If only the
        // abyss flies, stock, abyss, A, B becomes stock, B, A, abyss: the resting piles may change
        // places among themselves.
        if (drawList[i]->topFlying ())
            std::swap (drawList[i], drawList[--end]);
        else
            ++i;
    }
}

// The stock is asked before the slots, and a blocked stock lets the click go on to them. True
// means the click is used up. clickTargetAt repeats this walk, so a change of order or blocking
// belongs in both.
bool gcDeckArea::onKeyDown (int key)
{
    if (key != os::keyLeftButton)
        return false;
    if (inputBlocked == 0 && stock.isMouseOver ())
    {
        if (bus ())
            bus ()->send (EV_STOCK_CLICKED, false);
        return true;
    }
    if (slotCardsBlocked != 0)
        return false;
    for (auto& slot : slots)
        if (slot->clickAny (os::keyLeftButton))
            return true;
    return false;
}

bool gcDeckArea::clickTargetAt (float x, float y, const gcCard*& card) const
{
    // Cleared first, so that a hit on the stock and a miss both leave null; the return value tells
    // them apart.
    card = nullptr;
    if (inputBlocked == 0 && stock.isPointOver (x, y))
        return true;
    if (slotCardsBlocked != 0)
        return false;
    for (const auto& slot : slots)
        if (const gcCard* top = slot->top (); top != nullptr && top->reachedByClickAt (x, y))
        {
            card = top;
            return true;
        }
    return false;
}

void gcDeckArea::onMouseMove ()
{
    for (auto& slot : slots)
        if (slot->hoverTopDown ())
            break;
}

void gcDeckArea::update ()
{
    // Landings move cards between piles (each pile walks a copy of its
    // list); the piles themselves stay where they are.
    for (size_t i = 0; i < slots.size (); ++i)
        slots[i]->update ();
    stock.update ();
    abyss.update ();
}

void gcDeckArea::draw ()
{
    // All backs come before any card, so a card flying from one pile to another is not covered by
    // a back. The empty stock's GUI and the label lie between the two.
    stock.drawBack ();
    for (auto& slot : slots)
        slot->drawBack ();
    if (stock.count () == 0)
    {
        if (passCounter != passLimit)
            guiShuffle.draw ();
        else
            guiFinish.draw ();
    }
    if (stockLabel)
        stockLabel->drawRecursive ();
    for (gcPile* pile : drawList)
        pile->draw ();
}

gcCard* gcDeckArea::firstSlotTop () const
{
    for (const auto& slot : slots)
        if (gcCard* card = slot->top ())
            return card;
    return nullptr;
}

// Empty slots leave no gap, so a position in out is not a slot index: with slot 0 empty, out[0] is
// the top of slot 1.
void gcDeckArea::slotTops (std::vector<gcCard*>& out) const
{
    out.clear ();
    for (const auto& slot : slots)
        if (gcCard* card = slot->top ())
            out.push_back (card);
}

void gcDeckArea::onPairRemoved (gcCard* a, gcCard* b)
{
    // Placed before the moves, since the discard pile is where they lead.
    abyss.setPosition (randomOffscreenCorner (-1));
    for (gcCard* card : {a, b})
        for (auto& slot : slots)
            if (slot->moveCardTo (card, abyss))
                break;
}

void gcDeckArea::onPairRestored (gcCard* a, gcCard* b)
{
    abyss.sendBack (a);
    abyss.sendBack (b);
    updateDrawOrder ();
}

void gcDeckArea::onChainCardRemoved (gcCard* card)
{
    // Three full turns about z on the way to the chain pile.
    ZS_VECTOR3f turns;
    // Counted in half-turns, as in gFlyParams: 6 x pi is three times 2 pi.
    turns.set (0.0f, 0.0f, 6.0f);
    if (!slots.empty ())
        slots.front ()->flyIn (card, turns);
}

void gcDeckArea::onChainCardRestored (gcCard* card)
{
    if (slots.empty ())
        return;
    gcPile& chain = *slots.front ();
    chain.erase (card);
    // The board drops the card's flights and flies it home: a flight to the
    // chain pile that was still on its way will never land here.
    auto flying = std::find (chain.queue.inFlight.begin (), chain.queue.inFlight.end (), card);
    if (flying != chain.queue.inFlight.end ())
    {
        chain.queue.inFlight.erase (flying);
        // When this was the last awaited flight, no landing is left to report the queue as idle,
        // so it is polled by hand.
        if (chain.queue.inFlight.empty ())
            chain.queue.pollIdle ();
    }
    // After the erase, or the restored card itself could still be found on top.
    deck->setChainCard (chain.top ());
}

void gcDeckArea::handlePropertyChanged (void* area, const char* name, const ZEK::gPlist*)
{
    // Called for any changed property, so others are filtered out by name; strcmp must not be
    // given null.
    if (name != nullptr && std::strcmp (name, "player_slots_amount") == 0)
        static_cast<gcDeckArea*> (area)->resizeSlots ();
}
