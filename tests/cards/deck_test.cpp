/*
 * Exercises a deck without a board: dealing, matching, clicks, removal, restore, shuffles and the
 * return of jokers. A test opens a ServicesScope, builds a gcDeck with variant 0 for pairs or 1
 * for chain, fills it through addCard and calls the deck directly. Where the order of events
 * matters, an EventLog turns them into strings such as "chosen 2 3", and its hook looks at the
 * cards during delivery. No frames run here, so a landing that the deck waits for is sent by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/cards/card.h"
#include "game/cards/card_sheet.h"
#include "game/cards/deck.h"
#include "tests/cards/cards_fixture.h"

namespace
{
// A card of the deck with a level id, an assigned value (or -1) and links.
gcCard* addCard (gcDeck& deck, int id, int value = -1, std::vector<int32_t> under = {}, std::vector<int32_t> over = {})
{
    gcCard* card = deck.createCard ();
    gCardInfo info;
    info.id = id;
    info.value = value;
    info.under = std::move (under);
    info.over = std::move (over);
    // A card with nothing on top starts face up; one with over {1, 2} starts face down.
    info.faceUp = info.over.empty ();
    card->setInfo (info);
    return card;
}

// Takes a copy, so the caller keeps the dealing order; equal sorted copies mean the same values,
// duplicates included.
std::vector<int> sorted (std::vector<int> v)
{
    std::sort (v.begin (), v.end ());
    return v;
}
}

// The rank is the value modulo 13. Variant 0 deals the four cards of a rank together, 0, 13, 26,
// 39 and then 1, 14, 27, 40; variant 1 counts up from 0.
TEST (Deck, DealsInRankOrderForPairsAndInValueOrderForChain)
{
    ServicesScope services;
    gcCardSheet sheet;
    struct Case
    {
        int variant;
        std::vector<int> first;
    };
    for (const Case& c : {Case {0, {0, 13, 26, 39, 1, 14, 27, 40}}, Case {1, {0, 1, 2, 3, 4, 5, 6, 7}}})
    {
        SCOPED_TRACE (c.variant);
        gcDeck deck (&sheet, c.variant);
        deck.clear ();
        std::vector<int> dealt;
        for (int i = 0; i < 52; ++i)
            dealt.push_back (deck.nextValue ());
        EXPECT_EQ (std::vector<int> (dealt.begin (), dealt.begin () + 8), c.first);
        std::vector<int> all (52);
        for (int i = 0; i < 52; ++i)
            all[size_t (i)] = i;
        EXPECT_EQ (sorted (dealt), all) << "every value once";
        EXPECT_EQ (deck.nextValue (), 0) << "the 53rd";
    }
}

// Pairs need equal ranks: 3 and 42 both leave 3 modulo 13. Chain needs neighbours on a ring of
// ranks: 25 leaves 12, the ace, which sits next to 0, the 2. Both rules are asked in both
// directions, so they must be symmetric.
TEST (Deck, MatchRulesOfBothVariants)
{
    ServicesScope services;
    gcCardSheet sheet;
    gcDeck deck (&sheet, 0);
    struct Case
    {
        const char* name;
        int a, b; // values; -1: null card
        bool sameCard, joker;
        bool pairs, chain;
    };
    const Case cases[] = {
        {"null", 0, -1, false, false, false, false},
        {"self", 5, 5, true, false, false, false},
        {"joker", 0, 7, false, true, true, true},
        {"2 of spades, ace of clubs", 0, 25, false, false, false, true},
        {"2 of spades, 3 of hearts", 0, 27, false, false, false, true},
        {"2 and 4 of spades", 0, 2, false, false, false, false},
        {"5 of spades, 5 of diamonds", 3, 42, false, false, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        gcCard* a = addCard (deck, 1, c.a);
        // The self case has to pass the same pointer twice, because a second card of equal value
        // would be a legal pair.
        gcCard* b = c.sameCard ? a : c.b < 0 ? nullptr : addCard (deck, 2, c.b);
        if (c.joker)
            a->setJoker ();
        EXPECT_EQ (deck.matchPairs (a, b), c.pairs);
        EXPECT_EQ (deck.matchChain (a, b), c.chain);
        EXPECT_EQ (deck.matchPairs (b, a), c.pairs);
        EXPECT_EQ (deck.matchChain (b, a), c.chain);
        deck.clear ();
    }
}

// A first click selects, a click on a card that does not match moves the selection, and a matching
// click reports both cards as chosen. Cards b and c match since 18 - 13 = 5.
TEST (Deck, PairsClicksSelectAndChoose)
{
    ServicesScope services;
    gcCardSheet sheet;
    gcDeck deck (&sheet, 0);
    EventLog log;
    gcCard* a = addCard (deck, 1, 0);
    gcCard* b = addCard (deck, 2, 5);
    gcCard* c = addCard (deck, 3, 18); // 7 of clubs, the rank of b
    EXPECT_FALSE (deck.onCardClicked (nullptr));
    EXPECT_TRUE (deck.onCardClicked (a));
    EXPECT_TRUE (deck.onCardClicked (b));
    EXPECT_FALSE (a->live.selected);
    EXPECT_TRUE (b->live.selected);
    EXPECT_EQ (deck.selection, b);
    EXPECT_TRUE (deck.onCardClicked (c));
    EXPECT_EQ (log.events, (std::vector<std::string> {"selected 1", "selected 2", "chosen 2 3"}));
    // Choosing just reports the pair: the deck forgets its selection, but both cards stay flagged
    // until they are removed.
    EXPECT_EQ (deck.selection, nullptr);
    EXPECT_TRUE (b->live.selected && c->live.selected) << "the removal clears them";
}

// A refused click on far is still reported as chain_clicked; chain_matched follows for a neighbour
// of the chain card. Without a chain card the click leaves no event at all.
TEST (Deck, ChainClicksNeedAChainCardAndANeighbour)
{
    ServicesScope services (true);
    gcCardSheet sheet;
    gcDeck deck (&sheet, 1);
    EventLog log;
    gcCard* top = addCard (deck, 1, 0);
    gcCard* far = addCard (deck, 2, 2);
    // 25 is rank 12, which the ring puts beside rank 0 of top; far is two steps away.
    gcCard* near = addCard (deck, 3, 25);
    EXPECT_FALSE (deck.onCardClicked (near)) << "no chain card yet";
    deck.setChainCard (top);
    EXPECT_FALSE (deck.onCardClicked (far));
    EXPECT_TRUE (deck.onCardClicked (near));
    EXPECT_EQ (log.events, (std::vector<std::string> {"chain_clicked 2", "chain_clicked 3", "chain_matched 3"}));
}

TEST (Deck, AllowedIdsLimitClicksUntilARemoval)
{
    ServicesScope services;
    gcCardSheet sheet;
    gcDeck deck (&sheet, 0);
    gcCard* seven = addCard (deck, 7, 1);
    gcCard* eight = addCard (deck, 8, 2);
    EXPECT_EQ (deck.allowCard (7), seven);
    EXPECT_EQ (deck.allowCard (99), nullptr);
    EXPECT_FALSE (deck.onCardClicked (eight));
    EXPECT_TRUE (deck.onCardClicked (seven));
    // The list is emptied here even though values 1 and 2 are no pair.
    deck.removePair (seven, eight);
    EXPECT_TRUE (deck.allowedIds.empty ());
}

// At removal the card below is uncovered before pair_removed goes out, while the removed card
// still counts as live and selected; its flags change after the event. At restore the cards are
// live again at once, yet the card below stays open until EV_CARD_RESTORED reports a landing.
TEST (Deck, RemovalAndRestoreRelinkAroundTheirEvents)
{
    ServicesScope services;
    gcCardSheet sheet;
    gcDeck deck (&sheet, 0);
    EventLog log;
    gcCard* below = addCard (deck, 3, 9, {}, {1, 2});
    gcCard* a = addCard (deck, 1, 4, {3, 99}); // 99 names no card: skipped
    gcCard* b = addCard (deck, 2, 17, {3});
    a->live.selected = true;
    std::vector<std::string> seen;
    log.hook = [&] (const std::string& name, gcCard* x, gcCard*) {
        seen.push_back (name + (below->live.faceUp ? " below up" : " below down")
                        + (x->live.removed ? " removed" : " live") + (x->live.selected ? " selected" : ""));
    };
    EXPECT_FALSE (below->live.faceUp);
    EXPECT_TRUE (deck.removePair (a, b));
    EXPECT_TRUE (a->live.removed && b->live.removed);
    EXPECT_FALSE (a->live.selected);
    EXPECT_TRUE (deck.removedFirsts.empty () && deck.removedSeconds.empty ());

    EXPECT_TRUE (deck.restorePair (a, b));
    EXPECT_TRUE (below->live.faceUp) << "relinked only when the restored cards land";
    // Stands in for the end of a flight. Just a has landed, so over becomes {1} and not {1, 2},
    // which is enough to turn the card face down.
    services.bus.send<gcCard*> (EV_CARD_RESTORED, false, a);
    EXPECT_FALSE (below->live.faceUp);
    EXPECT_EQ (below->live.over, (std::vector<int32_t> {1}));
    EXPECT_EQ (seen, (std::vector<std::string> {"pair_removed below up live selected", "pair_restored below up live",
                                                "restored below down live"}));
    EXPECT_FALSE (deck.removePair (a, a));
    EXPECT_FALSE (deck.restorePair (nullptr, b));
}

// chain_removed is sent while getChainCard still gives top, so a listener can see what the card
// was laid on; the removed card takes over afterwards.
TEST (Deck, ChainRemovalSendsWithTheOldChainCard)
{
    ServicesScope services (true);
    gcCardSheet sheet;
    gcDeck deck (&sheet, 1);
    EventLog log;
    gcCard* top = addCard (deck, 1, 0);
    gcCard* card = addCard (deck, 2, 1, {77});
    gcCard* chainAtEvent = nullptr;
    log.hook = [&] (const std::string& name, gcCard*, gcCard*) {
        if (name == "chain_removed")
            chainAtEvent = deck.getChainCard ();
    };
    deck.removeChain (card);
    EXPECT_TRUE (log.events.empty ()) << "no chain card: nothing";
    deck.setChainCard (top);
    deck.removeChain (card);
    EXPECT_EQ (chainAtEvent, top);
    EXPECT_EQ (deck.getChainCard (), card);
    EXPECT_TRUE (card->live.removed);
    services.bus.flush ();
    EXPECT_EQ (log.events, (std::vector<std::string> {"chain_removed 2", "chain_check_win"}));
}

// A shuffle permutes values among the cards that were given none; an assigned value stays on its
// card. In these calls nullptr stands for the whole deck and a vector for just its cards.
TEST (Deck, ShuffleKeepsTheValuesAndAssignedOnes)
{
    ServicesScope services;
    gcCardSheet sheet;
    gcDeck deck (&sheet, 0);
    for (int i = 0; i < 6; ++i)
        addCard (deck, i + 1, 10 + i);
    std::vector<int> before;
    deck.collectValues (before, nullptr);
    deck.shuffleValues (nullptr);
    std::vector<int> after;
    deck.collectValues (after, nullptr);
    EXPECT_EQ (after, before) << "every card assigned: nothing changes";

    deck.clear ();
    std::vector<gcCard*> free;
    for (int i = 0; i < 12; ++i)
        free.push_back (addCard (deck, i + 1));
    gcCard* fixed = addCard (deck, 50, 44);
    deck.collectValues (before, &free);
    bool moved = false;
    // A random permutation may happen to leave the order as it was, so the rounds share one moved
    // flag and a change in any of them is enough.
    for (int round = 0; round < 3; ++round)
    {
        deck.shuffleValues (&free);
        deck.collectValues (after, &free);
        EXPECT_EQ (sorted (after), sorted (before)) << "a shuffle permutes the values";
        moved = moved || after != before;
        deck.shuffleValues (nullptr);
        EXPECT_EQ (fixed->live.value, 44);
        deck.collectValues (before, &free);
    }
    EXPECT_TRUE (moved);

    deck.collectValues (before, nullptr);
    deck.applyValues ({1, 2, 3}, nullptr);
    deck.collectValues (after, nullptr);
    EXPECT_EQ (after, before) << "a count mismatch is ignored";
    std::vector<gcCard*> none;
    deck.applyValues ({}, &none);
}

TEST (Deck, JokersGoBackOnceOnShuffleAndRestart)
{
    for (bool restart : {false, true})
    {
        SCOPED_TRACE (restart ? "restart" : "shuffle");
        ServicesScope services;
        // Stands for one joker spent: the payback turns amount 0 and counter 1 into 1 and 0.
        services.player.setProperty ("player_joker_counter", 1);
        gcCardSheet sheet;
        gcDeck deck (&sheet, 0);
        gcCard* a = addCard (deck, 1);
        addCard (deck, 2);
        a->setJoker ();
        if (restart)
            deck.restart ();
        else
            deck.shuffleValues (nullptr);
        EXPECT_FALSE (a->live.jokered);
        EXPECT_EQ (services.player.properties.getInt ("player_joker_amount"), 1);
        EXPECT_EQ (services.player.properties.getInt ("player_joker_counter"), 0);
        deck.shuffleValues (nullptr);
        EXPECT_EQ (services.player.properties.getInt ("player_joker_amount"), 1) << "paid once";
    }
}

TEST (Deck, WithoutAPlayerTheJokerLeavesUnpaid)
{
    // The second argument leaves the game without a player; the player object of the scope still
    // exists, so its untouched amount can be read below.
    ServicesScope services (false, false);
    gcCardSheet sheet;
    gcDeck deck (&sheet, 0);
    gcCard* a = addCard (deck, 1);
    addCard (deck, 2);
    a->setJoker ();
    deck.restart ();
    EXPECT_FALSE (a->live.jokered);
    EXPECT_EQ (services.player.properties.getInt ("player_joker_amount"), 0);
}
