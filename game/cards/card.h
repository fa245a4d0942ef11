// A card on the board: its description as loaded and as play changed it, its
// node transform, the seven quads it is drawn with, its queued flights from
// place to place and the hint shake.
#pragma once

#include <deque>

#include <pugixml.hpp>

#include "engine/core/object_list.h"
#include "engine/data/callback.h"
#include "engine/data/math.h"
#include "engine/media/quad.h"
#include "game/cards/card_info.h"
#include "game/cards/fly_params.h"

class gcCardSheet;
class gcDeck;
class gcCard;

// A flight callback: function (context, card); a null function is dropped
// without a call.
struct gCardCallback
{
    void* context = nullptr;
    void (*function) (void* context, gcCard* card) = nullptr;
};

class gcCard
{
public:
    gCardInfo initial;            // as loaded; value = the level's assigned one or -1
    gCardInfo live;               // as play changed it; every rule reads this one
    ZS_TRANSFORM transform;       // rotation z: angle in the plane; x and y: flip angles of flights
    gcCardSheet* sheet = nullptr; // not owned
    gcDeck* deck = nullptr;       // the owner
    ZEK::ZC_BASE_LIST bots;       // the shake animators
    ZEK::ZC_BOT_QUEUE flights;    // the queued flight animators, run one after another
    std::deque<gCardCallback> startCallbacks; // one per requested flight, in request order
    std::deque<gCardCallback> endCallbacks;
    ZEK::ZC_QUAD faceBase;
    ZEK::ZC_QUAD back;
    ZEK::ZC_QUAD specialBackMark;
    ZEK::ZC_QUAD valueFace;
    ZEK::ZC_QUAD specialFace;
    ZEK::ZC_QUAD bonusMark;
    ZEK::ZC_QUAD highlight;
    ZCCallback startRecord;       // handed to every flight animator
    ZCCallback endRecord;

    // The hint shake's settings ("shake_card"), shared by every card; 0 at
    // program start. The gameplay sets them when it reads its settings.
    static float shakeShift;
    static float shakeSpeed;
    static float shakeDamping;
    static void setShakeSettings (float shift, float speed, float damping);

    gcCard (gcCardSheet* sheet, gcDeck* deck);
    virtual ~gcCard () = default;
    gcCard (const gcCard&) = delete;
    gcCard& operator= (const gcCard&) = delete;

    // Draws the back (and the special mark) or the face, by side and flip angles.
    virtual void draw ();
    // The key is not looked at. 1 when the hovered card still takes the
    // pointer and is selected already or the deck's click rule takes it.
    virtual int onClick (int key);
    // Not taking the pointer (takesPointer): hovered cleared, 0; else
    // hovered := the pointer is over it, answered.
    virtual int onHover ();
    // The first flight of the queue, then the shake; 1.
    virtual int update ();

    // A reset description read from the element, then setInfo.
    bool load (const pugi::xml_node& card);
    // initial := info, live := initial (by the assignment rule), look and
    // transform from it. True.
    bool setInfo (const gCardInfo& info);
    // live value := the level's assigned value when there is one, else dealt
    // (a dealt value outside 0..51 keeps the current one).
    void setValue (int dealt);
    void setJoker ();
    void removeJoker ();
    void setBonus ();
    void addOver (int id);
    void removeOver (int id);
    void updateFaceUp ();
    void setFaceUp (bool up);
    void setPosition (const ZS_VECTOR2f& p);
    void setAngle (float radians);
    void setZLayer (int z);
    // initial position and the transform move by t's position; the live position stays.
    void moveBy (const ZS_TRANSFORM& t);
    // Links and flags back to the level's start; side, value, place stay.
    void resetForRestart ();
    // Removed; jokered, selected and hovered cleared; in the chain variant a
    // win check is queued.
    void markRemoved ();
    // The transform at the card's place in the layout.
    ZS_TRANSFORM homeTransform () const;

    // Ends a running shake, jumps to p's start at once and queues a flight to
    // p's end after p's random delay; the callbacks run as it starts and ends.
    void fly (const gFlyParams& p, gCardCallback onStart, gCardCallback onEnd);
    // Drops every queued flight and callback without calling anything.
    void clearFlights ();
    // A damped shake along the card's own x axis.
    void shake ();
    bool isMouseOver () const;
    bool isPointOver (float x, float y) const;
    // Resting, not removed and drawn on its live side: covered, flying and
    // turning cards never take a hover or a click.
    bool takesPointer () const;
    // A left click at x, y now would reach the card's rule: the hover test
    // there (takesPointer, x, y over it) and the card
    // selected already or accepted by the deck (gcDeck::acceptsClick).
    bool reachedByClickAt (float x, float y) const;
    // All seven quads from the sheet; the value face shows the joker while jokered.
    void refreshLook ();
    void refreshBack ();

    gCardInfo* getInfo () { return &live; }
    gCardInfo* getInitialInfo () { return &initial; }
    ZS_TRANSFORM* getTransform () { return &transform; }
    // A flight is queued or running.
    bool hasFlights () const { return !flights.empty (); }

private:
    // The value face: the joker frame while jokered, else the live value.
    void refreshValueFace ();
    static int onFlyStart (intptr_t card);
    static int onFlyEnd (intptr_t card);
};

// The drawing order: resting cards before flying ones, then by live zLayer.
bool compareCardDrawOrder (const gcCard* a, const gcCard* b);
