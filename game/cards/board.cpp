/*
 * Runs a solitaire level as a series of card flights. start builds the cards from the level's XML,
 * deals their values and flies them in; after that clicks go to the deck area or the topmost
 * hovered card, while removals, undos and shuffles arrive as bus events. The flights started here
 * share one queue, whose step carries on when the last card has landed, so a restart or a shuffle
 * is split between a method and the static functions that continue it. Removed special cards are
 * counted per pass, and those counts decide the win and the result.
 */
#include "game/cards/board.h"

#include <algorithm>
#include <numeric>

#include "engine/data/random.h"
#include "engine/data/strings.h"
#include "engine/io/repository.h"
#include "engine/shell/framework_state.h"
#include "game/app/services.h"
#include "game/cards/card.h"

namespace
{
constexpr float kDesignWidth = 1024.0f;
constexpr float kDesignHeight = 768.0f;
constexpr float kOffscreen = 400.0f;
constexpr int kRemovedLayer = 500; // removed pairs fly over everything

ZEK::gNotifier* bus ()
{
    return gcServices::getNotifier ();
}

// The "deck" attribute: decimal values split at blanks; a piece that is not
// a card value (-1..51) leaves its stock card the dealt value.
std::list<int> parseStockValues (const char* text)
{
    std::list<int> values;
    if (text == nullptr || *text == '\0')
        return values;
    for (const std::string& piece : ZEK::splitString (text, ' ', true))
    {
        // A piece that is no card value still takes its place in the list: "5 60 12" gives 5,
        // kNoCardValue, 12, so the 12 stays third.
        const int v = ZEK::stringToInt (piece);
        values.push_back (isCardValue (v) ? v : kNoCardValue);
    }
    return values;
}
}

ZS_VECTOR2f randomOffscreenCorner (int corner)
{
    if (corner < 0 || corner > 3)
        corner = int (ZCRandom::instance ()->nextInRange (0, 3));
    switch (corner)
    {
    case 0:
        return ZS_VECTOR2f (-kOffscreen, -kOffscreen);
    case 1:
        return ZS_VECTOR2f (kDesignWidth + kOffscreen, -kOffscreen);
    case 2:
        return ZS_VECTOR2f (-kOffscreen, kDesignHeight + kOffscreen);
    default:
        return ZS_VECTOR2f (kDesignWidth + kOffscreen, kDesignHeight + kOffscreen);
    }
}

// The deck is declared before the deck area, so it is already built when the deck area takes its
// address. The handlers are set before addListener, so the board is on the bus only once it can
// answer.
gcBoard::gcBoard (gcCardSheet* newSheet)
    : sheet (newSheet), deck (newSheet, gcServices::getChainVariant ()), deckArea (&deck)
{
    listen (EV_PAIR_REMOVED, this, thunk<&gcBoard::onPairRemoved>);
    listen (EV_PAIR_RESTORED, this, thunk<&gcBoard::onPairRestored>);
    listen (EV_CHAIN_CARD_REMOVED, this, thunk<&gcBoard::onChainCardRemoved>);
    listen (EV_CHAIN_CARD_RESTORED, this, thunk<&gcBoard::onChainCardRestored>);
    listen (EV_CHAIN_CHECK_WIN, this, thunk<&gcBoard::checkWin>);
    listen (EV_STOCK_EMPTY, this, thunk<&gcBoard::recordPass>);
    listen (EV_SHUFFLE_USED, this, thunk<&gcBoard::onShuffleUsed>);
    if (bus ())
        bus ()->addListener (this);
}

void gcBoard::loadResources ()
{
    const std::string name = gcServices::editionText ("gameplay_settings");
    // Without the document the defaults stay (no flight time, no offset);
    // telling the player is the gameplay's job.
    if (!name.empty () && g_repository != nullptr)
        if (pugi::xml_document* settings = g_repository->acquireXml (name.c_str ()))
        {
            // The nodes belong to the document, so everything is read out of them before the
            // release.
            loadSettings (settings->document_element ());
            g_repository->release (settings);
        }
    deckArea.loadResources ();
}

void gcBoard::releaseResources ()
{
    deckArea.releaseResources ();
}

void gcBoard::loadSettings (const pugi::xml_node& root)
{
    const pugi::xml_node board = root.child ("cards_board");
    if (pugi::xml_node node = board.child ("fly_pair"))
        flyPair.load (node);
    if (pugi::xml_node node = board.child ("fly_all"))
        flyAll.load (node);
    if (pugi::xml_node node = root.child ("gameprocess").child ("transform"))
        layoutTransform.parse (node.text ().get ());
    deckArea.loadSettings (root);
}

void gcBoard::sortDrawList ()
{
    // Stable: cards of equal layer keep their file order.
    std::stable_sort (drawList.begin (), drawList.end (), compareCardDrawOrder);
}

bool gcBoard::start (const pugi::xml_node& level, gPlayer_Solitaire*)
{
    // The three lists hold plain pointers to the deck's cards, so they are emptied together with
    // it; a stale entry would be drawn or clicked later.
    deck.clear ();
    allCards.clear ();
    drawList.clear ();
    specialCards.clear ();

    levelNumber = level.attribute ("levelNumber").as_int (0);
    bonusCount = level.attribute ("numberOfBonusCards").as_uint (0);
    stockSize = std::clamp (level.attribute ("numberOfCardsInStockPile").as_int (0), 0, gcDeckArea::kMaxStockSize);
    passLimit = level.attribute ("numberOfReservePiles").as_int (0);
    specialCount = 0;
    stockValues = parseStockValues (level.attribute ("deck").value ());

    for (pugi::xml_node element = level.child ("card"); element; element = element.next_sibling ("card"))
    {
        gcCard* card = deck.createCard ();
        card->load (element);
        if (card->live.isSpecial)
        {
            ++specialCount;
            specialCards.push_back (card);
        }
        // After load, which overwrites the card's place. moveBy shifts the home position as well,
        // so the flight in ends at the shifted place.
        card->moveBy (layoutTransform);
        allCards.push_back (card);
        drawList.push_back (card);
    }

    // Bonus cards among the non-special ones; when the level asks for more
    // than it has, the draw stops once every card was tried.
    std::vector<size_t> candidates (allCards.size ());
    std::iota (candidates.begin (), candidates.end (), size_t (0));
    unsigned chosen = 0;
    while (chosen < bonusCount && !candidates.empty ())
    {
        // The upper bound is exclusive, so pick is a valid index. The drawn entry is erased
        // whether or not the card was special: no card is tried twice, and the list shrinks on
        // each turn until the loop ends.
        const uint32_t pick = ZCRandom::instance ()->nextInRange (0, uint32_t (candidates.size ()));
        gcCard* card = allCards[candidates[pick]];
        candidates.erase (candidates.begin () + std::ptrdiff_t (pick));
        if (!card->live.isSpecial)
        {
            card->setBonus ();
            ++chosen;
        }
    }

    sortDrawList ();
    deckArea.setup (stockSize, stockValues, passLimit);
    removedPerPass.clear ();
    deck.shuffleValues (nullptr);
    if (running != 1)
    {
        queue.reset ();
        running = 1;
    }
    flyIn (false, this, &gcBoard::onOpened);
    finished = 0;
    removedBaseline = 0;
    if (bus ())
        bus ()->send (EV_LEVEL_STARTED, true);
    return running != 0;
}

int gcBoard::flyOut (bool skipRemoved, void* context, gcActionQueue::StepFunction function)
{
    return flyAllCards (skipRemoved, true, context, function);
}

int gcBoard::flyIn (bool skipRemoved, void* context, gcActionQueue::StepFunction function)
{
    return flyAllCards (skipRemoved, false, context, function);
}

int gcBoard::flyAllCards (bool skipRemoved, bool out, void* context, gcActionQueue::StepFunction function)
{
    // The step is stored before the first card is added, so it is in place however early a card
    // lands.
    queue.addStep (context, function, nullptr, nullptr);
    deck.clearSelection ();
    int i = 0;
    // A copy, so a callback that reorders drawList cannot upset the walk.
    const std::vector<gcCard*> cards = drawList;
    for (gcCard* card : cards)
    {
        if (skipRemoved && card->live.removed)
            continue;
        ZS_TRANSFORM corner = card->transform;
        // i counts only the cards that fly: the first four take corners 0 to 3 and the fifth takes
        // corner 0 again. Only the position is replaced, so the card keeps its rotation at the
        // corner.
        corner.setPosition (randomOffscreenCorner (i % 4));
        if (out)
            flyAll.setRoute (card->transform, corner);
        else
            flyAll.setRoute (corner, card->homeTransform ());
        queue.addCard (card, flyAll);
        ++i;
    }
    // With no card to fly nothing will ever land, so pollIdle runs the step here, before this call
    // returns.
    if (queue.pollIdle ())
        return 1;
    return gcServices::playSound ("card_fly");
}

void gcBoard::onOpened (void* context)
{
    gcBoard* board = static_cast<gcBoard*> (context);
    if (bus ())
    {
        bus ()->send (EV_LEVEL_OPENED, true);
        bus ()->send (EV_CARDS_LANDED, true);
    }
    // A step stays stored after it has run, and each idle poll would run it again and announce the
    // opening anew. The empty step replaces it.
    board->queue.addStep (nullptr, nullptr, nullptr, nullptr);
}

bool gcBoard::restartFlight (bool keepPasses)
{
    if (!queue.pollIdle ())
        return false;
    // Removed cards are already off the table and are skipped. Their state is reset only in
    // afterRestartFlyOut, when the others are out of sight too.
    flyOut (true, this, &gcBoard::afterRestartFlyOut);
    finished = 0;
    removedBaseline = 0;
    if (!keepPasses)
        removedPerPass.clear ();
    return true;
}

bool gcBoard::restart ()
{
    return restartFlight (false);
}

bool gcBoard::restartKeepingPasses ()
{
    return restartFlight (true);
}

void gcBoard::afterRestartFlyOut (void* context)
{
    gcBoard* board = static_cast<gcBoard*> (context);
    board->deck.restart ();
    board->deckArea.restart ();
    // drawList may have lost chain cards to onChainCardRemoved; allCards still has them. It is in
    // file order, hence the sort before the cards fly in.
    board->drawList = board->allCards;
    board->sortDrawList ();
    if (bus ())
        bus ()->send (EV_LEVEL_STARTED, true);
    board->flyIn (false, board, &gcBoard::onOpened);
}

bool gcBoard::flyOutThen (void* context, gcActionQueue::StepFunction function)
{
    if (!queue.pollIdle ())
        return false;
    // If no card is left to fly, function runs inside this call, before the deck area restarts;
    // otherwise it runs at the last landing.
    flyOut (true, context, function);
    deckArea.restart ();
    return true;
}

int gcBoard::onKeyDown (int key)
{
    if (!running)
        return 0;
    // An early return here, as for a card that takes the click below, skips clearSelection, so the
    // selection made by that click survives.
    if (deckArea.onKeyDown (key))
        return -109;
    if (!cardsBlocked)
    {
        // Only the topmost card the pointer is on answers the click: one
        // drawn beneath it is out of the player's reach. A click can remove
        // cards and so re-sort the list: walk a copy.
        const std::vector<gcCard*> cards = drawList;
        for (auto it = cards.rbegin (); it != cards.rend (); ++it)
            if ((*it)->live.hovered && (*it)->takesPointer ())
            {
                if ((*it)->onClick (key) != 0)
                    return -109;
                // The topmost card refused, so the click counts as a miss: the selection is
                // cleared and EV_BOARD_CLICKED goes out.
                break;
            }
    }
    deck.clearSelection ();
    if (bus ())
        bus ()->send (EV_BOARD_CLICKED, false);
    return 1;
}

const gcCard* gcBoard::clickTargetAt (float x, float y) const
{
    if (!running)
        return nullptr;
    const gcCard* card = nullptr;
    // The deck area can take the click and still leave card null; the cards on the board are then
    // not asked.
    if (deckArea.clickTargetAt (x, y, card))
        return card;
    if (!cardsBlocked)
        for (auto it = drawList.rbegin (); it != drawList.rend (); ++it)
            if ((*it)->takesPointer () && (*it)->isPointOver (x, y))
                return (*it)->reachedByClickAt (x, y) ? *it : nullptr;
    return nullptr;
}

int gcBoard::onMouseMove ()
{
    if (!running)
        return 0;
    deckArea.onMouseMove ();
    // One card at most is hovered: the topmost under the pointer that takes it.
    bool taken = false;
    // The walk goes on after a card has taken the pointer, because the cards beneath it may still
    // carry a hover from an earlier move.
    for (auto it = drawList.rbegin (); it != drawList.rend (); ++it)
    {
        if (taken)
            (*it)->live.hovered = false;
        else
            taken = (*it)->onHover () != 0;
    }
    return 0;
}

int gcBoard::update ()
{
    if (!running)
        return 0;
    deckArea.update ();
    // Landings re-sort the list and start new flights: walk a copy.
    const std::vector<gcCard*> cards = drawList;
    for (gcCard* card : cards)
        card->update ();
    return 0;
}

void gcBoard::draw ()
{
    if (!running)
        return;
    for (gcCard* card : drawList)
        card->draw ();
    deckArea.draw ();
}

void gcBoard::setCardsBlocked (bool blocked)
{
    cardsBlocked = blocked ? 1 : 0;
    deckArea.setSlotCardsBlocked (blocked);
}

void gcBoard::setRunning (bool run)
{
    const uint8_t value = run ? 1 : 0;
    // Setting the same value again must not reach the reset, which would drop the step that flying
    // cards are waiting for.
    if (value == running)
        return;
    running = value;
    queue.reset ();
}

bool gcBoard::isBusy ()
{
    return !queue.pollIdle ();
}

bool gcBoard::anyCardFlying () const
{
    return std::any_of (deck.cards.begin (), deck.cards.end (), [] (const gcCard* card) { return card->hasFlights (); });
}

int gcBoard::sumRemovedPerPass () const
{
    return std::accumulate (removedPerPass.begin (), removedPerPass.end (), 0);
}

int gcBoard::countRemovedSpecial () const
{
    int n = 0;
    for (const gcCard* card : specialCards)
        if (card->live.removed)
            ++n;
    return n;
}

int gcBoard::levelResult () const
{
    int t = sumRemovedPerPass ();
    if (gcServices::editionFlag ("bowling") && levelNumber == 10)
    {
        // In level 10 a running total that reaches 10 before the last record starts again from 0.
        // Records of 10 and 4 leave t at 4; records of 3 and 7 reach 10 only at the last one, so t
        // stays 10.
        const size_t n = removedPerPass.size ();
        t = 0;
        for (size_t i = 0; i < n; ++i)
        {
            t += removedPerPass[i];
            if (t >= 10 && i + 1 != n)
                t = 0;
        }
        // Three records give an open result whatever they add up to.
        if (n == 3)
            return 2;
    }
    // t = 0 first: a level without special cards would divide by zero.
    if (t == 0 || specialCount == 0 || t % specialCount != 0)
        return 2;
    // Here t is a whole multiple of specialCount. With 10 special cards, a total of 10 is a strike
    // if the pass counter is 1 and a spare otherwise, while a total of 7 has already been answered
    // as open.
    return deckArea.getPassCounter () == 1 ? 0 : 1;
}

gcCard* gcBoard::findMatch (gcCard* card)
{
    for (gcCard* other : drawList)
        if (other->live.faceUp && !other->live.removed && deck.match (card, other))
            return other;
    return nullptr;
}

void gcBoard::collectDrawListValues (std::vector<int>& out) const
{
    out.clear ();
    for (const gcCard* card : drawList)
        out.push_back (card->live.value);
}

void gcBoard::removeAllSpecial ()
{
    deck.clearSelection ();
    // The cards are gathered first, so that the removals below cannot change what is being
    // collected.
    std::vector<gcCard*> collection;
    for (gcCard* card : specialCards)
        if (!card->live.removed)
            collection.push_back (card);
    if (collection.size () % 2 == 1)
        for (gcCard* card : allCards)
            if (!card->live.removed && !card->live.isSpecial && !card->live.bonus)
            {
                collection.push_back (card);
                break;
            }
    // With five special cards left, a filler makes three pairs. If no filler was found, two pairs
    // go and the fifth card stays, since i + 1 must be a valid index.
    for (size_t i = 0; i + 1 < collection.size (); i += 2)
        deck.removePair (collection[i], collection[i + 1]);
}

void gcBoard::checkWin ()
{
    // A level without special cards is won at its first check.
    if (specialCards.empty ())
    {
        if (specialCount > 0 || finished)
            return;
    }
    else if (countRemovedSpecial () < specialCount || finished)
        return;
    // Set before the pass is recorded and the event sent. checkWin can run again as the queue's
    // stored step, and this flag keeps a second run from adding another record.
    finished = 1;
    recordPass ();
    if (bus ())
        bus ()->send (EV_LEVEL_WON, true);
}

void gcBoard::recordPass ()
{
    const int r = countRemovedSpecial ();
    // Only the difference is stored: with 4 special cards removed in the first pass and 10 by the
    // end of the second, the records are 4 and 6.
    removedPerPass.push_back (r - removedBaseline);
    removedBaseline = r;
}

void gcBoard::dropLastPass ()
{
    if (removedPerPass.empty ())
        return;
    // Undoes recordPass exactly: with records 4 and 6 and a baseline of 10, the baseline goes back
    // to 4 and the 6 is dropped.
    removedBaseline -= removedPerPass.back ();
    removedPerPass.pop_back ();
}

void gcBoard::onPairRemoved (gcCard* a, gcCard* b)
{
    a->setZLayer (kRemovedLayer);
    b->setZLayer (kRemovedLayer);
    sortDrawList ();
    // The win is checked when the cards have left the table, not at the click. If a second pair
    // goes while the first still flies, all four cards form one group and the check runs once, at
    // the last landing.
    queue.addStep (this, thunk<&gcBoard::checkWin>, nullptr, nullptr);
    for (gcCard* card : {a, b})
    {
        ZS_TRANSFORM corner = card->transform;
        corner.setPosition (randomOffscreenCorner (-1));
        flyPair.setRoute (card->transform, corner);
        queue.addCard (card, flyPair);
    }
}

void gcBoard::onPairRestored (gcCard* a, gcCard* b)
{
    // The empty step replaces a pending win check. The landing callback runs for each card, since
    // each has its own layer to return to.
    queue.addStep (nullptr, nullptr, this, &gcBoard::onRestoredLanding);
    for (gcCard* card : {a, b})
    {
        if (std::find (allCards.begin (), allCards.end (), card) == allCards.end ())
            continue; // a reserve slot's card: the deck area sends it back
        // fly adds to the card's flights, so one that is still pending is dropped first; the way
        // home is then the only one.
        card->clearFlights ();
        flyAll.setRoute (card->transform, card->homeTransform ());
        queue.addCard (card, flyAll);
    }
}

void gcBoard::onChainCardRemoved (gcCard* card)
{
    // Only drawList loses the card. allCards keeps it, so that a restart can bring it back.
    auto found = std::find (drawList.begin (), drawList.end (), card);
    if (found != drawList.end ())
        drawList.erase (found);
}

void gcBoard::onChainCardRestored (gcCard* card)
{
    queue.addStep (nullptr, nullptr, this, &gcBoard::onRestoredLanding);
    drawList.push_back (card);
    card->clearFlights ();
    flyPair.setReturnRoute (card->transform, card->homeTransform ());
    queue.addCard (card, flyPair);
    // Sorted after the flight has been requested: without a delay the card already counts as
    // flying and belongs at the end of the list.
    sortDrawList ();
}

void gcBoard::onRestoredLanding (void* context, gcCard* card)
{
    gcBoard* board = static_cast<gcBoard*> (context);
    // The removal put the card on layer 500; back home it lies on its own
    // layer again, or it would cover the cards that lie on it.
    card->setZLayer (card->initial.zLayer);
    // onFlyEnd clears the flying flag before it calls this, unless another flight is waiting, so
    // the card is now sorted by its restored layer.
    board->sortDrawList ();
    if (bus ())
        bus ()->send<gcCard*> (EV_CARD_RESTORED, false, card);
}

void gcBoard::onShuffleUsed (std::vector<int>* values)
{
    if (!queue.pollIdle ())
        return;
    // The values are copied because they are needed only after the cards have flown out, when the
    // sender's vector may be gone. An empty savedValues asks for a fresh shuffle.
    if (values != nullptr)
        savedValues = *values;
    else
        savedValues.clear ();
    flyOut (true, this, &gcBoard::afterShuffleFlyOut);
}

void gcBoard::afterShuffleFlyOut (void* context)
{
    gcBoard* board = static_cast<gcBoard*> (context);
    // In the chain game drawList no longer holds the removed cards; otherwise the list covers the
    // cards of the whole deck. The values change while the board's cards are offscreen, so the
    // player does not see them switch.
    const std::vector<gcCard*> list = board->deck.isChain () ? board->drawList : board->deck.getCards ();
    if (board->savedValues.empty ())
        board->deck.shuffleValues (&list);
    else
        board->deck.applyValues (board->savedValues, &list);
    board->deckArea.afterShuffle ();
    // Removed cards are skipped, unlike in a restart: a shuffle does not bring them back.
    board->flyIn (true, board, &gcBoard::afterShuffleFlyIn);
}

void gcBoard::afterShuffleFlyIn (void* context)
{
    gcBoard* board = static_cast<gcBoard*> (context);
    if (bus ())
        bus ()->send (EV_CARDS_LANDED, true);
    // Replaces this step for the same reason as in onOpened: an idle poll would send
    // EV_CARDS_LANDED again.
    board->queue.addStep (nullptr, nullptr, nullptr, nullptr);
}

