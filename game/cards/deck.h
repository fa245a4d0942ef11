// Every card of the current level and the rules of the two variants: the
// values dealt, the shuffle, when two cards match, what a click on a free
// card does, and how a removal or its undo relinks the cards under it.
#pragma once

#include <deque>
#include <vector>

#include "game/app/options_listener.h"

class gcCard;
class gcCardSheet;

class gcDeck : public gOptionsListener
{
public:
    // The variant numbers the services and the tools give.
    enum Variant : int
    {
        VARIANT_PAIRS = 0,
        VARIANT_CHAIN = 1,
    };

    int variant = VARIANT_PAIRS;
    gcCardSheet* sheet = nullptr;       // not owned, handed to every card
    std::deque<int> valuePool;          // values not yet dealt
    std::vector<gcCard*> cards;         // owned; board cards, then stock cards
    std::vector<int> allowedIds;        // not empty: only these ids take clicks
    gcCard* selection = nullptr;        // pairs: the first card of a pair being formed
    gcCard* second = nullptr;           // pairs: the card clicked while a selection exists
    std::deque<gcCard*> removedFirsts;  // the pair while its removal event is delivered
    std::deque<gcCard*> removedSeconds;
    gcCard* chainCard = nullptr;        // chain: the card on top of the chain pile
    std::deque<gcCard*> removedChain;   // a chain card while its removal event is delivered

    // The pairs rule's rank counter, shared by every deck; 13 at every refill.
    static int rankCounter;

    // Binds its events and registers with the services' event bus.
    gcDeck (gcCardSheet* sheet, int variant);
    ~gcDeck () override;
    gcDeck (const gcDeck&) = delete;
    gcDeck& operator= (const gcDeck&) = delete;

    bool isChain () const { return variant == VARIANT_CHAIN; }

    void onCardFacesChanged () override; // every card's look from the sheet
    void onCardBackChanged () override;  // every card's back

    // A new card with the next dealt value, appended to cards.
    gcCard* createCard ();
    // Deletes every card; the pool, selection and allowed ids emptied.
    void clear ();
    // Jokers still on cards go back to the player, links and flags reset,
    // values reshuffled.
    void restart ();
    // The live values of list (all cards when null), in order.
    void collectValues (std::vector<int>& out, const std::vector<gcCard*>* list) const;
    // The live values of list (all cards when null) permuted by a shuffle
    // over std::rand, then applied.
    void shuffleValues (const std::vector<gcCard*>* list);
    // Only when the counts agree and are not 0: each card's joker goes back
    // to the current player, then the card takes values[i] (an assigned value stays).
    void applyValues (const std::vector<int>& values, const std::vector<gcCard*>* list);
    // 0..51 in rank order, restarting with a full pool.
    int nextValue ();
    bool fillPool ();

    bool match (gcCard* a, gcCard* b) const;
    bool matchPairs (gcCard* a, gcCard* b) const;   // equal ranks
    bool matchChain (gcCard* a, gcCard* b) const;   // neighbouring ranks, ace next to two
    // The click rule of the variant; called by gcCard::onClick.
    bool onCardClicked (gcCard* card);
    bool onPairsClick (gcCard* card);
    bool onChainClick (gcCard* card);
    // The click rule reaches card (allowed, and in the chain variant a
    // chain card to lay it on, the chain card itself excepted): a pairs
    // click then takes it; a chain click takes it when it matches.
    bool acceptsClick (const gcCard* card) const;

    // The state changes behind the removal and undo commands.
    bool removePair (gcCard* a, gcCard* b);
    bool restorePair (gcCard* a, gcCard* b);
    // False (nothing changes) for a null card or without a chain card.
    bool removeChain (gcCard* card);
    void restoreChain (gcCard* card);

    // Appends id to allowedIds; the card of that live id, or null.
    gcCard* allowCard (int id);
    void clearAllowed ();
    void setChainCard (gcCard* card) { chainCard = card; }
    gcCard* getChainCard () const { return chainCard; }
    void clearSelection ();
    std::vector<gcCard*>& getCards () { return cards; }

    // The first card whose live id is id, or null.
    gcCard* findCard (int id) const;
    // EV_CARD_RESTORED: the cards under a landed restored card are covered again.
    void onCardRestored (gcCard* card);

private:
    // The cards under a removed card lose it from their "over" lists.
    void unlinkRemoved (gcCard* card);
    bool isAllowed (const gcCard* card) const;
    // A joker on the card goes back to the current player (when there is one)
    // and leaves the card.
    static void returnJoker (gcCard* card);
};
