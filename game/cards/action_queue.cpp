/*
 * Tracks the cards in the air and runs a stored step once the last of them has landed. addStep
 * comes before addCard, so that the first landing already finds its callback; landings report back
 * through onCardLanded. When nothing is flying, pollIdle runs the same step instead.
 */
#include "game/cards/action_queue.h"

#include <algorithm>

#include "engine/data/closure.h"

void gcActionQueue::addStep (void* context, StepFunction function, void* cardContext, CardFunction cardFunction)
{
    stepContext = context;
    stepFunction = function;
    landingCallbacks.push_back (gCardCallback {cardContext, cardFunction});
}

void gcActionQueue::addCard (gcCard* card, const gFlyParams& params)
{
    card->fly (params, gCardCallback {}, gCardCallback {this, thunk<&gcActionQueue::onCardLanded>});
    inFlight.push_back (card);
}

void gcActionQueue::onCardLanded (gcCard* card)
{
    card->updateFaceUp ();
    auto found = std::find (inFlight.begin (), inFlight.end (), card);
    if (found != inFlight.end ())
        inFlight.erase (found);
    if (!landingCallbacks.empty ())
    {
        const gCardCallback front = landingCallbacks.front (); // the callback may add steps
        if (front.function != nullptr)
            front.function (front.context, card);
    }
    if (!inFlight.empty ())
        return;
    if (stepFunction != nullptr)
        stepFunction (stepContext);
    // The step may have called addStep, which appends at the back, so the front entry is still the
    // finished group's.
    if (!landingCallbacks.empty ())
        landingCallbacks.pop_front ();
}

bool gcActionQueue::pollIdle ()
{
    if (!inFlight.empty ())
        return false;
    if (stepFunction != nullptr)
        stepFunction (stepContext);
    if (!landingCallbacks.empty ())
        landingCallbacks.pop_front ();
    return true;
}

void gcActionQueue::reset ()
{
    // inFlight is left alone: cards still in the air land later, but the dropped step no longer
    // follows them.
    landingCallbacks.clear ();
    stepContext = nullptr;
    stepFunction = nullptr;
}
