// A group of card flights with a completion step: the board and every pile
// start their flights through one, and learn from it when all have landed.
#pragma once

#include <deque>
#include <vector>

#include "game/cards/card.h"

class gcActionQueue
{
public:
    using StepFunction = void (*) (void* context);
    using CardFunction = void (*) (void* context, gcCard* card);

    void* stepContext = nullptr;   // the current group's completion step
    StepFunction stepFunction = nullptr;
    std::deque<gCardCallback> landingCallbacks; // the front one hears every landing of its group
    std::vector<gcCard*> inFlight; // requested and not landed

    // The step replaces any pending one; {cardContext, cardFunction} is
    // appended to the landing callbacks.
    void addStep (void* context, StepFunction function, void* cardContext, CardFunction cardFunction);
    // The card flies by params and lands through onCardLanded.
    void addCard (gcCard* card, const gFlyParams& params);
    // Side from the card's links, the card out of inFlight, the front landing
    // callback; at the last landing the step (which stays stored) and the
    // front landing callback is dropped.
    void onCardLanded (gcCard* card);
    // False while cards fly; else runs the stored step, drops the front
    // landing callback and answers true.
    bool pollIdle ();
    void reset ();
    void clearInFlight () { inFlight.clear (); }
};
