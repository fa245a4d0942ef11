// One pile of the deck area (the stock, a reserve slot, the discard pile):
// its settings as a property map, the flight of cards leaving it, the queue
// of flights arriving at it, the sprite under it and its cards, each with
// the pile it came from.
#pragma once

#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "engine/data/math.h"
#include "engine/data/property_map.h"
#include "engine/media/sprite.h"
#include "game/cards/action_queue.h"
#include "game/cards/fly_params.h"

class gcCard;

class gcPile : public ZCPropertyMap
{
public:
    // A card of the pile and the pile it came from (null: put or flown in
    // from the board).
    struct Entry
    {
        gcCard* card = nullptr;
        gcPile* origin = nullptr;
    };

    gFlyParams flyParams;       // the flight of cards leaving this pile
    gcActionQueue queue;        // the flights arriving at this pile
    ZEK::G_SPRITE backSprite;   // drawn under the pile; no texture name, nothing drawn
    std::vector<Entry> cards;   // bottom first; cards not owned

    // "position", "shift_one", "shift_first" (0, 0), "max_draw_cards" 1,
    // "back_sprite" "", "debug_name" name, "is_face" false.
    explicit gcPile (const char* name);
    // Properties, flight parameters, queue, sprite and cards.
    gcPile (const gcPile& other);
    gcPile& operator= (const gcPile&) = delete;

    // "fly_property" into flyParams, "params" into the properties, then the
    // back sprite named by "back_sprite" (its texture is not acquired here).
    bool load (const pugi::xml_node& pileNode);

    int count () const { return int (cards.size ()); }
    gcCard* top () const { return cards.empty () ? nullptr : cards.back ().card; }
    // Holds card.
    bool contains (const gcCard* card) const;
    // The list emptied; the cards stay with the deck.
    void clear () { cards.clear (); }
    void popBack ();
    // The first entry with card removed; false when there is none.
    bool erase (const gcCard* card);
    void dropOriginless ();
    // Every entry that came from `from` now came from `to`.
    void replaceOrigin (const gcPile* from, gcPile* to);

    // "position" + "shift_first" + "shift_one" x min(i, "max_draw_cards").
    ZS_VECTOR2f positionAt (int i);
    bool isFace () { return get ("is_face").asBool (); }
    int maxDrawCards () { return get ("max_draw_cards").asInt (); }
    ZS_VECTOR2f getPosition () { return get ("position").asPoint (); }

    // Placed at once at the next place, angle 0; no origin.
    void putCard (gcCard* card);
    // Flown from where it is to the next place by this pile's flight with
    // the given half-turns; no origin.
    void flyIn (gcCard* card, const ZS_VECTOR3f& turns);
    // The card's flight to dest's next place by this pile's flight; appended
    // to dest with this pile as origin. The caller added a step to dest's queue.
    void flyCardTo (gcCard* card, gcPile& dest);
    // The top card flies to dest; null when empty.
    gcCard* takeTopTo (gcPile& dest);
    // The card flies back to its origin. False when it is not here; a card
    // without origin stays.
    bool sendBack (gcCard* card);
    // Every card with an origin flies back to it, from the top down (so each
    // origin gets its cards back in their old order); originless cards stay.
    void returnToOrigins ();
    // Into dest's list without flight or move, face by dest's "is_face".
    bool moveCardTo (gcCard* card, gcPile& dest);
    // From the top down, every card placed at once on dest, face by dest's
    // "is_face", origin this pile. True.
    bool dealTo (gcPile& dest);
    // Every card flies to dest, the top one first, the next `step` seconds
    // later and so on; the step (context, function) runs when all landed.
    void moveAllTo (gcPile& dest, float step, void* context, gcActionQueue::StepFunction function);
    // The landing callback of this pile's queue: face by "is_face".
    static void onLanded (void* pile, gcCard* card);

    // "position" := p, the back sprite there, every card at its place.
    void setPosition (const ZS_VECTOR2f& p);
    // The top card's test; empty, the pointer over the back sprite.
    bool isMouseOver ();
    // The same test for the point x, y.
    bool isPointOver (float x, float y) const;
    // Only the top card is offered the click: a card lower down is covered.
    bool clickAny (int key);
    // Only the top card is hover-tested; the others lose "hovered".
    bool hoverTopDown ();
    // Face up: the top "max_draw_cards" cards, lowest first; else every card.
    void draw ();
    void drawBack ();
    void update ();
    void loadSprite ();
    void releaseSprite ();
    // The top card is flying.
    bool topFlying () const;
    // Drops every queued landing and the step, and forgets the cards in
    // flight (their flights are the caller's business).
    void resetQueue ();
    // Cards flying here stop: their flights are dropped and the queue
    // forgets them.
    void cancelArrivals ();
};
