/*
 * Holds one card's state, draws it and moves it. initial is the state from the level description
 * and live the current one; the quads that make up the picture all follow the card's single
 * transform. Flights move that transform and report their start and end through two callback
 * queues, while shakes run in a separate set of bots. Whether the pointer reaches a card depends
 * on its flying and removed flags and on whether the side drawn is its face.
 */
#include "game/cards/card.h"

#include <algorithm>
#include <cmath>

#include "engine/core/callback_bots.h"
#include "engine/core/notifier.h"
#include "engine/media/mesh.h"
#include "engine/media/renderer.h"
#include "game/app/services.h"
#include "game/cards/card_sheet.h"
#include "game/cards/deck.h"

namespace
{
constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;

// The front shows only while both turns stay within a quarter turn of zero: at y = 2.0 the cosine
// is about -0.42, so the back is towards the viewer.
bool frontVisible (const ZS_TRANSFORM& t)
{
    return std::cos (t.rotation.y) > 0.0f && std::cos (t.rotation.x) > 0.0f;
}

bool positiveFinite (float v)
{
    return std::isfinite (v) && v > 0.0f;
}
}

float gcCard::shakeShift = 0.0f;
float gcCard::shakeSpeed = 0.0f;
float gcCard::shakeDamping = 0.0f;

void gcCard::setShakeSettings (float shift, float speed, float damping)
{
    shakeShift = shift;
    shakeSpeed = speed;
    shakeDamping = damping;
}

gcCard::gcCard (gcCardSheet* newSheet, gcDeck* newDeck) : sheet (newSheet), deck (newDeck)
{
    ZS_TEXTURE* const plain = ZCRenderer::s_instance ? ZCRenderer::s_instance->getDefaultTexture () : nullptr;
    for (ZEK::ZC_QUAD* quad : {&faceBase, &back, &specialBackMark, &valueFace, &specialFace, &bonusMark, &highlight})
    {
        quad->init (plain, &transform);
        // Without a renderer (tools) the quad takes no texture, but it still
        // follows the card.
        quad->transform = &transform;
        quad->ownsTransform = false;
    }
    // The records and the quads keep addresses inside this object, so a card must not change its
    // place in memory.
    startRecord.context = reinterpret_cast<intptr_t> (this);
    startRecord.function = &gcCard::onFlyStart;
    endRecord.context = reinterpret_cast<intptr_t> (this);
    endRecord.function = &gcCard::onFlyEnd;
}

void gcCard::draw ()
{
    // faceUp names the side that lies on top when the card is unturned, and a half turn shows the
    // other one. So a covered, unturned card shows its back, as does an open card turned past a
    // quarter.
    if (live.faceUp != frontVisible (transform))
    {
        back.draw ();
        if (live.isSpecial)
            specialBackMark.draw ();
        return;
    }
    if (std::fabs (double (transform.rotation.y)) >= kHalfPi)
        transform.rotation.y = float (double (transform.rotation.y) + kPi);
    if (live.selected || live.hovered)
        highlight.draw (); // behind the card
    if (live.isSpecial)
        specialFace.draw ();
    else
        faceBase.draw ();
    valueFace.draw ();
    if (live.bonus)
        bonusMark.draw ();
}

int gcCard::onClick (int)
{
    // The hover flag may be older than the last move of the cards (an undo
    // covers a card without the pointer moving): it counts only while the
    // card can still be reached.
    if (!live.hovered || !takesPointer ())
        return 0;
    // Already selected: the click counts as taken without asking the deck, so the board does not
    // clear the selection.
    if (live.selected)
        return 1;
    return deck != nullptr && deck->onCardClicked (this) ? 1 : 0;
}

int gcCard::onHover ()
{
    if (!takesPointer ())
    {
        live.hovered = false;
        return 0;
    }
    live.hovered = isMouseOver ();
    return live.hovered ? 1 : 0;
}

int gcCard::update ()
{
    flights.update ();
    bots.update ();
    return 1;
}

bool gcCard::load (const pugi::xml_node& card)
{
    // Read into a local first, so a description that fails to load leaves the card as it was.
    gCardInfo info;
    const bool ok = info.load (card);
    if (ok)
        setInfo (info);
    return ok;
}

bool gcCard::setInfo (const gCardInfo& info)
{
    initial = info;
    live = initial;
    // After live is set, because the value face is chosen from live.value.
    refreshLook ();
    transform.position.x = live.position.x;
    transform.position.y = live.position.y;
    transform.rotation.z = live.angle;
    return true;
}

void gcCard::setValue (int dealt)
{
    // A value fixed by the description wins over the dealt one. Without it, a dealt value outside
    // 0 to 51, such as 52, leaves the current value in place.
    if (initial.value != kNoCardValue)
        live.value = initial.value;
    else if (dealt >= 0 && dealt <= 51)
        live.value = dealt;
    refreshValueFace ();
}

void gcCard::setJoker ()
{
    // live.value is kept beneath the joker, so removeJoker can show it again.
    live.jokered = true;
    refreshValueFace ();
}

void gcCard::removeJoker ()
{
    live.jokered = false;
    refreshValueFace ();
}

void gcCard::setBonus ()
{
    initial.bonus = true;
    live.bonus = true;
}

void gcCard::addOver (int id)
{
    live.over.push_back (id);
    live.faceUp = live.over.empty ();
    live.hovered = false; // covered: out of the pointer's reach
}

void gcCard::removeOver (int id)
{
    // An id that is not listed is ignored. With 3 and 7 on the card, removing 3 leaves it face
    // down and removing 7 turns it up.
    auto found = std::find (live.over.begin (), live.over.end (), id);
    if (found != live.over.end ())
        live.over.erase (found);
    updateFaceUp ();
}

void gcCard::updateFaceUp ()
{
    live.faceUp = live.over.empty ();
    if (live.faceUp)
    {
        // A leftover turn would make the drawn side differ from faceUp: the open card would show
        // its back and refuse the pointer.
        transform.rotation.x = 0.0f;
        transform.rotation.y = 0.0f;
    }
}

void gcCard::setFaceUp (bool up)
{
    // Does not look at live.over, so the side set here lasts only until updateFaceUp runs again,
    // for instance at a landing in gcActionQueue.
    live.faceUp = up;
    if (!up)
        live.hovered = false;
    if (up)
    {
        transform.rotation.x = 0.0f;
        transform.rotation.y = 0.0f;
    }
}

void gcCard::setPosition (const ZS_VECTOR2f& p)
{
    // initial is not touched, so homeTransform still leads to the card's own place.
    transform.position.x = p.x;
    transform.position.y = p.y;
    live.position = p;
}

void gcCard::setAngle (float radians)
{
    live.angle = radians;
    transform.rotation.z = radians;
}

void gcCard::setZLayer (int z)
{
    // Only the number changes; the owner of the draw list has to sort it again.
    live.zLayer = z;
}

void gcCard::moveBy (const ZS_TRANSFORM& t)
{
    // Home moves along: a card described at x = 100 and shifted by 20 flies home to 120.
    initial.position.x += t.position.x;
    initial.position.y += t.position.y;
    transform.position.x += t.position.x;
    transform.position.y += t.position.y;
    transform.position.z += t.position.z;
}

void gcCard::resetForRestart ()
{
    live.zLayer = initial.zLayer;
    live.removed = false;
    live.jokered = false;
    live.selected = false;
    live.hovered = false;
    // Neither the place nor the side changes here: the flight in brings the card home, and
    // updateFaceUp at its landing derives the side from the restored over list.
    live.under = initial.under;
    live.over = initial.over;
    refreshValueFace ();
}

void gcCard::markRemoved ()
{
    // Set before the event below, because the board's win check counts the special cards by this
    // flag.
    live.removed = true;
    live.jokered = false;
    live.selected = false;
    live.hovered = false;
    refreshValueFace ();
    if (gcServices::editionFlag ("chain"))
        if (ZEK::gNotifier* bus = gcServices::getNotifier ())
            bus->send (EV_CHAIN_CHECK_WIN, true);
}

ZS_TRANSFORM gcCard::homeTransform () const
{
    // Starts from the current transform, so depth and the turns about x and y stay as they are;
    // only the place and the angle come from initial.
    ZS_TRANSFORM home = transform;
    home.position.x = initial.position.x;
    home.position.y = initial.position.y;
    home.rotation.z = initial.angle;
    return home;
}

void gcCard::fly (const gFlyParams& p, gCardCallback onStart, gCardCallback onEnd)
{
    // A running shake puts its value back when it ends: ended now, it cannot
    // pull the card back from where this flight takes it.
    bots.broadcast (ZEK::MSG_FINISH, 0.0f, 0.0f, 0.0f, 0, nullptr, nullptr, 0);
    // Callbacks without a function are queued too. Each start and each end takes one entry, so
    // leaving one out would hand this flight the callback of the next. They are queued before the
    // bot gets its records, since the start may fire at once.
    startCallbacks.push_back (onStart);
    endCallbacks.push_back (onEnd);
    transform.position.x = p.from.position.x;
    transform.position.y = p.from.position.y;
    transform.rotation = p.from.rotation;
    ZS_TRANSFORM to = p.to;
    ZEK::ZC_BOT_TRANSFORM* bot = ZEK::ZC_BOT_TRANSFORM::create (&transform, &to, p.time, p.randomDelay ());
    flights.add (bot);
    bot->setFinishCallback (&endRecord);
    bot->setStartCallback (&startRecord); // fires at once when there is no delay
}

void gcCard::clearFlights ()
{
    // Emptied before the flights, so a bot that reported its end while being cleared would find
    // nothing to call. The owners of the dropped callbacks hear nothing.
    startCallbacks.clear ();
    endCallbacks.clear ();
    flights.clear ();
    live.flying = false;
}

void gcCard::shake ()
{
    bots.broadcast (ZEK::MSG_FINISH, 0.0f, 0.0f, 0.0f, 0, nullptr, nullptr, 0);
    // The period is amplitude / speed: a speed of 0 (settings absent) would
    // make it 0 / 0 and the position NaN, and a swing without damping never ends.
    if (!positiveFinite (shakeSpeed) || !positiveFinite (shakeDamping) || !std::isfinite (shakeShift))
        return;
    // The swing runs along the card's own width. With a shift of 5 and a quarter turn, x keeps
    // only a rounding remainder, far below the limit of 0.00005, so only y swings.
    ZS_VECTOR2f v (shakeShift, 0.0f);
    v.rotate (transform.rotation.z);
    // An axis the shake does not move along (up to the rounding of the
    // turn) gets no swing: its period would be 0.
    const float tiny = std::fabs (shakeShift) * 1e-5f;
    if (std::fabs (v.x) > tiny)
        bots.add (new ZEK::ZC_BOT_SWING (&transform.position.x, v.x, v.x / shakeSpeed, shakeDamping));
    if (std::fabs (v.y) > tiny)
        bots.add (new ZEK::ZC_BOT_SWING (&transform.position.y, v.y, v.y / shakeSpeed, shakeDamping));
}

bool gcCard::isMouseOver () const
{
    return ZEK::isMouseOverMesh (&faceBase);
}

bool gcCard::takesPointer () const
{
    // A covered card lies face down with an unturned transform, so its drawn
    // side differs from its live one; a turning card is flying.
    return !live.flying && !live.removed && live.faceUp == frontVisible (transform);
}

bool gcCard::isPointOver (float x, float y) const
{
    return ZEK::isPointOverMesh (&faceBase, x, y);
}

bool gcCard::reachedByClickAt (float x, float y) const
{
    // The same conditions as in onClick, but with a given point in place of the hover flag and a
    // question to the deck in place of the click, so asking selects nothing.
    if (!takesPointer () || !isPointOver (x, y))
        return false;
    return live.selected || (deck != nullptr && deck->acceptsClick (this));
}

void gcCard::refreshLook ()
{
    if (sheet == nullptr)
        return;
    sheet->setupFaceBase (faceBase);
    sheet->setupBack (back);
    sheet->setupSpecialBackMark (specialBackMark);
    refreshValueFace ();
    sheet->setupSpecialFace (specialFace);
    sheet->setupBonusMark (bonusMark);
    sheet->setupHighlight (highlight);
}

void gcCard::refreshBack ()
{
    if (sheet != nullptr)
        sheet->setupBack (back);
}

void gcCard::refreshValueFace ()
{
    if (sheet == nullptr)
        return;
    if (live.jokered)
        sheet->setupJoker (valueFace);
    else
        sheet->setupValueFace (valueFace, live.value);
}

int gcCard::onFlyStart (intptr_t context)
{
    gcCard* card = reinterpret_cast<gcCard*> (context);
    card->live.flying = true;
    if (card->startCallbacks.empty ())
        return 0;
    // Copied and taken off the queue before the call, because the callback may start another
    // flight or clear the flights, which changes the queue.
    const gCardCallback entry = card->startCallbacks.front ();
    card->startCallbacks.pop_front ();
    if (entry.function != nullptr)
        entry.function (entry.context, card);
    return 0;
}

int gcCard::onFlyEnd (intptr_t context)
{
    gcCard* card = reinterpret_cast<gcCard*> (context);
    // The ending flight is still first in the queue: another one behind it
    // keeps the card flying.
    if (card->flights.size () <= 1)
        card->live.flying = false;
    if (card->endCallbacks.empty ())
        return 0;
    // Taken off first, as in onFlyStart: a landing often starts the card's next flight.
    const gCardCallback entry = card->endCallbacks.front ();
    card->endCallbacks.pop_front ();
    if (entry.function != nullptr)
        entry.function (entry.context, card);
    return 0;
}

bool compareCardDrawOrder (const gcCard* a, const gcCard* b)
{
    // Flying cards sort last and so are drawn on top: a resting card on layer 500 still comes
    // before a flying one on layer 2. Equal cards answer false both ways, as the sort requires.
    if (a->live.flying != b->live.flying)
        return !a->live.flying;
    return a->live.zLayer < b->live.zLayer;
}
