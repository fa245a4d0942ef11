/*
 * Deals values to a level's cards, decides which clicks and matches count, and updates links and
 * flags when cards leave or return. A click passes the allowed-id filter, then the variant's rule,
 * which moves the selection or announces a match on the event bus; the removal itself is done by
 * removePair or removeChain. Removing a card takes it out of the "over" lists of the cards below,
 * and EV_CARD_RESTORED puts it back, both by walking the card's own "under" list. The selection
 * and chain pointers refer to cards the deck owns, so clear drops them together with the cards.
 */
#include "game/cards/deck.h"

#include <algorithm>
#include <cstdlib>
#include <random>

#include "engine/core/notifier.h"
#include "game/app/services.h"
#include "game/cards/card.h"
#include "game/cards/card_sheet.h"
#include "game/cards/player_solitaire.h"

namespace
{
// A uniform random bit generator over the C library's rand (0..RAND_MAX),
// which the game never seeds: the same deals repeat from every start.
struct RandBits
{
    using result_type = unsigned int;
    // std::shuffle scales its draws by min and max, so the two must span exactly what rand can
    // return.
    static constexpr result_type min () { return 0; }
    static constexpr result_type max () { return RAND_MAX; }
    result_type operator() () { return result_type (std::rand ()); }
};

// Can be null, so callers test the result before using it.
ZEK::gNotifier* bus ()
{
    return gcServices::getNotifier ();
}

int rankDistance (const gcCard* a, const gcCard* b, int m)
{
    // The remainder drops the suit: with m = 13, values 3 and 29 differ by 26 and give 0, the same
    // rank. Neighbouring ranks give 1 or 12, depending on which value is larger and on the suits.
    return std::abs (a->live.value - b->live.value) % m;
}
}

int gcDeck::rankCounter = 13;

gcDeck::gcDeck (gcCardSheet* newSheet, int newVariant) : variant (newVariant), sheet (newSheet)
{
    listen (EV_CARD_RESTORED, this, thunk<&gcDeck::onCardRestored>);
    listen (EV_TAKE_STARTED, this, thunk<&gcDeck::clearSelection>);
    if (bus () != nullptr)
        bus ()->addListener (this);
}

gcDeck::~gcDeck ()
{
    for (gcCard* card : cards)
        delete card;
}

void gcDeck::onCardFacesChanged ()
{
    for (gcCard* card : cards)
        card->refreshLook ();
}

void gcDeck::onCardBackChanged ()
{
    for (gcCard* card : cards)
        card->refreshBack ();
}

gcCard* gcDeck::createCard ()
{
    gcCard* card = new gcCard (sheet, this);
    // Each new card uses up one pool value. A description set later without an assigned value
    // leaves this one in place, because gCardInfo's assignment keeps it.
    card->setValue (nextValue ());
    cards.push_back (card);
    return card;
}

void gcDeck::clear ()
{
    for (gcCard* card : cards)
        delete card;
    cards.clear ();
    // With the pool empty, the next deal refills it and, in the pairs variant, resets rankCounter.
    std::deque<int> ().swap (valuePool);
    selection = nullptr;
    second = nullptr;
    chainCard = nullptr;
    allowedIds.clear ();
}

void gcDeck::restart ()
{
    // A restart returns the jokers still lying on cards; resetForRestart
    // clears the flag, so they are paid back here, once, before it.
    for (gcCard* card : cards)
        returnJoker (card);
    for (gcCard* card : cards)
        card->resetForRestart ();
    shuffleValues (nullptr);
}

void gcDeck::collectValues (std::vector<int>& out, const std::vector<gcCard*>* list) const
{
    const std::vector<gcCard*>& from = list ? *list : cards;
    out.clear ();
    out.reserve (from.size ());
    for (const gcCard* card : from)
        out.push_back (card->live.value);
}

void gcDeck::shuffleValues (const std::vector<gcCard*>* list)
{
    const std::vector<gcCard*>& from = list ? *list : cards;
    std::vector<int> values;
    collectValues (values, &from);
    RandBits bits;
    std::shuffle (values.begin (), values.end (), bits);
    applyValues (values, &from);
}

void gcDeck::applyValues (const std::vector<int>& values, const std::vector<gcCard*>* list)
{
    const std::vector<gcCard*>& to = list ? *list : cards;
    if (values.size () != to.size () || values.empty ())
        return;
    for (size_t i = 0; i < to.size (); ++i)
    {
        returnJoker (to[i]);
        to[i]->setValue (values[i]);
    }
}

void gcDeck::returnJoker (gcCard* card)
{
    if (!card->live.jokered)
        return;
    // Without a player (a level started from the command line) nobody is
    // paid, but the joker still leaves the card.
    if (gPlayer_Solitaire* player = gcServices::getCurrentPlayer ())
    {
        player->addProperty ("player_joker_amount", 1);
        player->subtractProperty ("player_joker_counter", 1);
    }
    card->removeJoker ();
}

bool gcDeck::fillPool ()
{
    // True only when a refill took place; nextValue relies on that to restart rankCounter in step
    // with a full pool.
    if (!valuePool.empty ())
        return false;
    for (int v = 0; v < 52; ++v)
        valuePool.push_back (v);
    return true;
}

int gcDeck::nextValue ()
{
    if (isChain ())
    {
        fillPool ();
        const int v = valuePool.front ();
        valuePool.pop_front ();
        return v;
    }
    if (fillPool ())
        rankCounter = 13;
    // Deals the four suits of one rank in a row, so that pairs come out together. From a full
    // pool, s = 52 lowers the counter to 12 and takes index 0, value 0; then s = 51, 50 and 49
    // take indexes 12, 24 and 36, which hold 13, 26 and 39. At s = 48 the counter drops to 11 and
    // the next rank starts with value 1.
    const int s = int (valuePool.size ());
    int index = 0;
    if (s % 4 == 0)
        rankCounter -= 1;
    else
        index = (4 - s % 4) * rankCounter;
    // The counter is shared by every deck: another deck's deal can leave it
    // out of step with this pool, so the index is kept inside it.
    index = std::clamp (index, 0, s - 1);
    const int v = valuePool[size_t (index)];
    valuePool.erase (valuePool.begin () + index);
    return v;
}

bool gcDeck::match (gcCard* a, gcCard* b) const
{
    return isChain () ? matchChain (a, b) : matchPairs (a, b);
}

bool gcDeck::matchPairs (gcCard* a, gcCard* b) const
{
    if (a == nullptr || b == nullptr || a == b)
        return false;
    if (a->live.jokered || b->live.jokered)
        return true;
    return rankDistance (a, b, sheet ? sheet->getColumns () : 13) == 0;
}

bool gcDeck::matchChain (gcCard* a, gcCard* b) const
{
    if (a == nullptr || b == nullptr || a == b)
        return false;
    if (a->live.jokered || b->live.jokered)
        return true;
    const int m = sheet ? sheet->getColumns () : 13;
    const int d = rankDistance (a, b, m);
    // The second test covers the wrap and crossed suits: 0 and 12 (two and ace) give 12, and so do
    // 1 and 13 (three and two).
    return d == 1 || d == m - 1;
}

bool gcDeck::onCardClicked (gcCard* card)
{
    return isChain () ? onChainClick (card) : onPairsClick (card);
}

bool gcDeck::isAllowed (const gcCard* card) const
{
    return allowedIds.empty ()
           || std::find (allowedIds.begin (), allowedIds.end (), card->live.id) != allowedIds.end ();
}

bool gcDeck::acceptsClick (const gcCard* card) const
{
    if (card == nullptr || !isAllowed (card))
        return false;
    // Does not test for a match, so a chain click accepted here can still be refused by
    // onChainClick.
    return !isChain () || (chainCard != nullptr && card != chainCard);
}

bool gcDeck::onPairsClick (gcCard* card)
{
    if (card == nullptr || !isAllowed (card))
        return false;
    if (selection != nullptr && selection != card)
    {
        second = card;
        card->live.selected = true;
        // On a mismatch the newly clicked card replaces the old selection instead of leaving
        // nothing selected.
        if (!matchPairs (selection, second))
        {
            selection->live.selected = false;
            selection = card;
            second = nullptr;
            if (bus ())
                bus ()->send<gcCard*> (EV_CARD_SELECTED, false, card);
            return true;
        }
        if (bus ())
            bus ()->send<gcCard*, gcCard*> (EV_PAIR_CHOSEN, false, selection, second);
        selection = nullptr;
        second = nullptr;
        return true;
    }
    // Here selection is null or this very card. A card already marked selected stays so, and no
    // event is sent again.
    if (card->live.selected)
    {
        selection = card;
        return true;
    }
    // Sent before the flag and selection are set, unlike the mismatch case above, which sends
    // afterwards.
    if (bus ())
        bus ()->send<gcCard*> (EV_CARD_SELECTED, false, card);
    card->live.selected = true;
    selection = card;
    return true;
}

bool gcDeck::onChainClick (gcCard* card)
{
    if (card == nullptr || chainCard == nullptr || !isAllowed (card))
        return false;
    // Decided before the click event goes out, so a listener that changes the chain card cannot
    // alter the answer. The click event is sent for mismatches too.
    const bool m = matchChain (chainCard, card);
    if (bus ())
        bus ()->send<gcCard*> (EV_CHAIN_CARD_CLICKED, false, card);
    if (!m)
        return false;
    if (bus ())
        bus ()->send<gcCard*> (EV_CHAIN_MATCHED, false, card);
    return true;
}

gcCard* gcDeck::findCard (int id) const
{
    for (gcCard* card : cards)
        if (card->live.id == id)
            return card;
    return nullptr;
}

void gcDeck::unlinkRemoved (gcCard* card)
{
    // The card's own "under" list stays intact, since onCardRestored needs it to rebuild the
    // links. For a card 7 lying on 3 and 4, both lose 7 from "over".
    const std::vector<int32_t> under = card->live.under;
    for (int32_t id : under)
        if (gcCard* below = findCard (id)) // an id no card has is skipped
            below->removeOver (card->live.id);
}

void gcDeck::onCardRestored (gcCard* card)
{
    if (card == nullptr)
        return;
    const std::vector<int32_t> under = card->live.under;
    for (int32_t id : under)
        if (gcCard* below = findCard (id))
            below->addOver (card->live.id);
}

bool gcDeck::removePair (gcCard* a, gcCard* b)
{
    if (a == nullptr || b == nullptr || a == b)
        return false;
    allowedIds.clear ();
    unlinkRemoved (a);
    unlinkRemoved (b);
    // Pushed and popped at the same end, so a removal nested inside the event leaves the outer
    // pair in place.
    removedFirsts.push_back (a);
    removedSeconds.push_back (b);
    if (bus ())
        bus ()->send<gcCard*, gcCard*> (EV_PAIR_REMOVED, false, a, b);
    // Marked only after the event call, while the cards below were unlinked before it.
    a->markRemoved ();
    b->markRemoved ();
    removedFirsts.pop_back ();
    removedSeconds.pop_back ();
    return true;
}

bool gcDeck::restorePair (gcCard* a, gcCard* b)
{
    if (a == nullptr || b == nullptr || a == b)
        return false;
    if (selection != nullptr)
    {
        selection->live.selected = false;
        selection = nullptr;
    }
    // Only the flags change here; the cards below are covered again when EV_CARD_RESTORED arrives
    // for each card.
    a->live.removed = false;
    b->live.removed = false;
    if (bus ())
        bus ()->send<gcCard*, gcCard*> (EV_PAIR_RESTORED, false, a, b);
    return true;
}

bool gcDeck::removeChain (gcCard* card)
{
    if (card == nullptr || chainCard == nullptr)
        return false;
    allowedIds.clear ();
    unlinkRemoved (card);
    removedChain.push_back (card);
    if (bus ())
        bus ()->send<gcCard*> (EV_CHAIN_CARD_REMOVED, false, card);
    // Replaced after the event call, so until then chainCard is still the previous top of the
    // pile.
    chainCard = card;
    card->markRemoved ();
    removedChain.pop_back ();
    return true;
}

void gcDeck::restoreChain (gcCard* card)
{
    if (card == nullptr)
        return;
    // chainCard is left alone; setChainCard is the way to put the earlier one back.
    card->live.removed = false;
    if (bus ())
        bus ()->send<gcCard*> (EV_CHAIN_CARD_RESTORED, false, card);
}

gcCard* gcDeck::allowCard (int id)
{
    // The id is stored even when no card has it, and a list holding only such an id blocks every
    // click. The next removal empties the list.
    allowedIds.push_back (id);
    return findCard (id);
}

void gcDeck::clearAllowed ()
{
    allowedIds.clear ();
}

void gcDeck::clearSelection ()
{
    if (selection != nullptr)
    {
        selection->live.selected = false;
        selection = nullptr;
    }
}
