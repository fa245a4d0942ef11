/*
 * Keeps an ordered list of cards and moves them between piles, either at once or by flight. A
 * flight uses the flyParams of the pile whose method starts it and the queue of the pile it goes
 * to, where a step with the landing callback has to be added before the card. The card joins the
 * destination's list when the flight starts, not when it lands, so count and top already include
 * cards in the air. Each move between piles records the pile just left as the card's origin, which
 * is what sending back relies on.
 */
#include "game/cards/pile.h"

#include <algorithm>

#include "engine/media/mesh.h"
#include "engine/shell/input.h"
#include "game/cards/card.h"

gcPile::gcPile (const char* name)
{
    setPoint ("position", ZS_VECTOR2f (0.0f, 0.0f));
    setPoint ("shift_one", ZS_VECTOR2f (0.0f, 0.0f));
    setPoint ("shift_first", ZS_VECTOR2f (0.0f, 0.0f));
    setUInt ("max_draw_cards", 1);
    setString ("back_sprite", "");
    setString ("debug_name", name);
    setBool ("is_face", false);
}

// The card and origin pointers are copied as they are: both piles then list the same cards, and an
// origin that names a particular pile still names it until replaceOrigin changes it.
gcPile::gcPile (const gcPile& other)
    : ZCPropertyMap (other), flyParams (other.flyParams), queue (other.queue), backSprite (other.backSprite),
      cards (other.cards)
{
}

bool gcPile::load (const pugi::xml_node& pileNode)
{
    flyParams.load (pileNode.child ("fly_property"));
    loadFromXml (pileNode.child ("params"));
    // Must follow the reading of "params", because the texture name is taken from the property.
    backSprite.setTextureName (get ("back_sprite").asString ());
    return true;
}

bool gcPile::contains (const gcCard* card) const
{
    return std::any_of (cards.begin (), cards.end (), [card] (const Entry& e) { return e.card == card; });
}

void gcPile::popBack ()
{
    if (!cards.empty ())
        cards.pop_back ();
}

bool gcPile::erase (const gcCard* card)
{
    auto found = std::find_if (cards.begin (), cards.end (), [card] (const Entry& e) { return e.card == card; });
    if (found == cards.end ())
        return false;
    cards.erase (found);
    return true;
}

void gcPile::dropOriginless ()
{
    std::erase_if (cards, [] (const Entry& e) { return e.origin == nullptr; });
}

void gcPile::replaceOrigin (const gcPile* from, gcPile* to)
{
    for (Entry& e : cards)
        if (e.origin == from)
            e.origin = to;
}

// With position x 100, shift_first x 5, shift_one x 2 and max_draw_cards 3, cards 0, 1 and 2 lie
// at 105, 107 and 109, and every card from 3 on at 111.
ZS_VECTOR2f gcPile::positionAt (int i)
{
    const ZS_VECTOR2f base = get ("position").asPoint ();
    const ZS_VECTOR2f first = get ("shift_first").asPoint ();
    const ZS_VECTOR2f one = get ("shift_one").asPoint ();
    const float n = float (std::min (i, maxDrawCards ()));
    return ZS_VECTOR2f (base.x + first.x + one.x * n, base.y + first.y + one.y * n);
}

void gcPile::putCard (gcCard* card)
{
    // The place is computed before the append, while count () is still the new card's index.
    card->setPosition (positionAt (count ()));
    card->setAngle (0.0f);
    cards.push_back (Entry {card, nullptr});
}

void gcPile::flyIn (gcCard* card, const ZS_VECTOR3f& turns)
{
    queue.addStep (nullptr, nullptr, this, &gcPile::onLanded);
    // The target starts as a copy of the card's transform, so only the position and the z rotation
    // differ at the end of the flight.
    ZS_TRANSFORM to = card->transform;
    to.setPosition (positionAt (count ()));
    to.rotation.z = 0.0f;
    flyParams.setRoute (card->transform, to, turns);
    queue.addCard (card, flyParams);
    cards.push_back (Entry {card, nullptr});
}

// Does not take the card out of this pile's own list. Callers do that, before the call or, as in
// moveAllTo, after it; otherwise the card would be listed in both piles.
void gcPile::flyCardTo (gcCard* card, gcPile& dest)
{
    ZS_TRANSFORM to = card->transform;
    to.setPosition (dest.positionAt (dest.count ()));
    to.rotation.z = 0.0f;
    flyParams.setRoute (card->transform, to);
    dest.queue.addCard (card, flyParams);
    dest.cards.push_back (Entry {card, this});
}

gcCard* gcPile::takeTopTo (gcPile& dest)
{
    gcCard* card = top ();
    if (card == nullptr)
        return nullptr;
    dest.queue.addStep (nullptr, nullptr, &dest, &gcPile::onLanded);
    cards.pop_back ();
    flyCardTo (card, dest);
    return card;
}

bool gcPile::sendBack (gcCard* card)
{
    auto found = std::find_if (cards.begin (), cards.end (), [card] (const Entry& e) { return e.card == card; });
    if (found == cards.end ())
        return false;
    // Read before the erase, which invalidates the iterator. After the flight back, the entry in
    // the origin pile names this pile as its own origin.
    gcPile* origin = found->origin;
    if (origin == nullptr)
        return true; // nowhere to go back to: it stays here
    cards.erase (found);
    origin->queue.addStep (nullptr, nullptr, origin, &gcPile::onLanded);
    flyCardTo (card, *origin);
    return true;
}

void gcPile::returnToOrigins ()
{
    // sendBack erases from cards, so the walk needs a copy. Example: a stock ending in A, B gives
    // B, then A, making [B, A] here; from the top down A returns first, then B, and the stock ends
    // in A, B again.
    const std::vector<Entry> before = cards;
    for (auto e = before.rbegin (); e != before.rend (); ++e)
        if (e->origin != nullptr)
            sendBack (e->card);
}

bool gcPile::moveCardTo (gcCard* card, gcPile& dest)
{
    if (!erase (card))
        return false;
    dest.cards.push_back (Entry {card, this});
    card->setFaceUp (dest.isFace ());
    return true;
}

// Reverses the order: [A, B, C] arrives as [C, B, A]. dest must be another pile, because on this
// one the pop would remove the entry just pushed and the loop would not end.
bool gcPile::dealTo (gcPile& dest)
{
    const bool face = dest.isFace ();
    while (!cards.empty ())
    {
        gcCard* card = cards.back ().card;
        card->setPosition (dest.positionAt (dest.count ()));
        dest.cards.push_back (Entry {card, this});
        card->setFaceUp (face);
        cards.pop_back ();
    }
    return true;
}

void gcPile::moveAllTo (gcPile& dest, float step, void* context, gcActionQueue::StepFunction function)
{
    dest.queue.clearInFlight ();
    dest.queue.addStep (context, function, &dest, &gcPile::onLanded);
    // The delay range is borrowed for the stagger and put back afterwards, so later single flights
    // keep their configured delay. With step 0.1 the cards leave after 0, 0.1 and 0.2 seconds;
    // equal minimum and maximum fix each delay.
    const ZS_VECTOR2f saved = flyParams.getDelayMinMax ();
    float d = 0.0f;
    const std::vector<Entry> moving = cards;
    for (auto e = moving.rbegin (); e != moving.rend (); ++e)
    {
        flyParams.setDelayMinMax (ZS_VECTOR2f (d, d));
        flyCardTo (e->card, dest);
        d += step;
    }
    flyParams.setDelayMinMax (saved);
    cards.clear ();
}

// The void pointer must have been made from a gcPile pointer, as the addStep calls here do, or the
// cast back would be wrong.
void gcPile::onLanded (void* pile, gcCard* card)
{
    card->setFaceUp (static_cast<gcPile*> (pile)->isFace ());
}

void gcPile::setPosition (const ZS_VECTOR2f& p)
{
    // Stored first, because positionAt reads the property when the cards are placed below.
    setPoint ("position", p);
    if (backSprite.transform != nullptr)
        backSprite.transform->setPosition (p.x, p.y, 0.0f);
    for (int i = 0; i < count (); ++i)
        cards[size_t (i)].card->setPosition (positionAt (i));
}

bool gcPile::isMouseOver ()
{
    return g_mousePosition != nullptr && isPointOver (float (g_mousePosition->x), float (g_mousePosition->y));
}

bool gcPile::isPointOver (float x, float y) const
{
    // While there is a top card only its mesh counts, and the back sprite is not consulted.
    if (gcCard* card = top ())
        return ZEK::isPointOverMesh (&card->faceBase, x, y);
    if (backSprite.transform == nullptr)
        return false;
    const float w = backSprite.getWidth ();
    const float h = backSprite.getHeight ();
    // The sprite is centred on its position and the edges count as inside: 80 wide at x 100 covers
    // 60 to 140.
    const float left = backSprite.transform->position.x - w / 2.0f;
    const float topEdge = backSprite.transform->position.y - h / 2.0f;
    return left <= x && x <= left + w && topEdge <= y && y <= topEdge + h;
}

bool gcPile::clickAny (int key)
{
    gcCard* card = top ();
    return card != nullptr && card->onClick (key) != 0;
}

bool gcPile::hoverTopDown ()
{
    gcCard* card = top ();
    if (card == nullptr)
        return false;
    // Clears the flag on covered cards, which are not hover-tested and would otherwise keep an old
    // "hovered".
    for (Entry& e : cards)
        if (e.card != card)
            e.card->live.hovered = false;
    return card->onHover () != 0;
}

void gcPile::draw ()
{
    size_t first = 0;
    if (isFace ())
    {
        // With 10 cards and a limit of 3, drawing starts at index 7. The lower bound of 0 keeps a
        // negative limit from becoming a huge size_t.
        const size_t shown = size_t (std::max (0, std::min (count (), maxDrawCards ())));
        first = cards.size () - shown;
    }
    for (size_t i = first; i < cards.size (); ++i)
        cards[i].card->draw ();
}

void gcPile::drawBack ()
{
    if (!backSprite.textureName.empty ())
        backSprite.draw ();
}

void gcPile::update ()
{
    // A landing may move cards between piles: walk a copy.
    const std::vector<Entry> now = cards;
    for (const Entry& e : now)
        e.card->update ();
}

void gcPile::loadSprite ()
{
    backSprite.restoreTexture ();
}

void gcPile::releaseSprite ()
{
    backSprite.releaseTexture ();
}

bool gcPile::topFlying () const
{
    const gcCard* card = top ();
    return card != nullptr && card->live.flying;
}

void gcPile::resetQueue ()
{
    queue.reset ();
    queue.clearInFlight ();
}

// The entries in cards stay, so the stopped cards still belong to this pile. The in-flight list is
// copied so that the walk does not depend on changes to the queue while flights are dropped.
void gcPile::cancelArrivals ()
{
    const std::vector<gcCard*> arriving = queue.inFlight;
    for (gcCard* card : arriving)
        card->clearFlights ();
    resetQueue ();
}
