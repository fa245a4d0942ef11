/*
 * Runs delayed actions over time: moving a transform once or back and forth, playing an animation,
 * or passing an interpolated value to a setter. Each bot begins with a timer among its children.
 * MSG_UPDATE runs that timer until it ends and calls start, and from the next update on hands the
 * frame time to tick, which returns MSG_RESULT_DELETE when the bot is done. MSG_FINISH goes to
 * finishNow, which the kinds of bot answer differently. Targets are used through plain pointers,
 * so they have to outlive the bots that work on them.
 */
#include "engine/core/bots.h"

#include "engine/core/timer.h"
#include "engine/data/property_map.h"
#include "engine/media/animation.h"
#include "engine/shell/framework_state.h"

ZCBot::ZCBot (float delay) : delay (delay)
{
    children.add (new ZCTimer (delay, this, &ZCBot::onDelayEnd));
}

ZCBot::~ZCBot () = default;

// The update in which the delay runs out returns without a tick, so the first tick comes one
// update later. A wait cut short by finishNow goes straight on to the tick, and start is not
// called.
int ZCBot::message (int code, float, float, float, intptr_t)
{
    switch (code)
    {
    case ZEK::MSG_UPDATE:
        if (!running)
        {
            children.update ();
            // Only the timer's end or its removal by finishNow leaves a
            // waiting bot without children; the latter runs at once.
            if (running || !children.empty ())
                return 0;
            running = true;
        }
        children.update ();
        return tick (g_frameTime);
    case ZEK::MSG_FINISH:
        finishNow ();
        return 0;
    default:
        return 0;
    }
}

void ZCBot::start ()
{
}

void ZCBot::setFinishCallback (void* context, Callback fn)
{
    finishContext = context;
    finishFunction = fn;
}

void ZCBot::callFinish ()
{
    if (finishFunction != nullptr)
        finishFunction (finishContext);
}

void ZCBot::onDelayEnd (void* bot)
{
    ZCBot* self = static_cast<ZCBot*> (bot);
    self->running = true;
    self->start ();
}

ZCBot_Move::ZCBot_Move (ZS_TRANSFORM* target, const ZS_VECTOR3f* from, const ZS_VECTOR3f* to, float duration,
                        float delay)
    : ZCBot (delay), duration (duration), target (target)
{
    if (from != nullptr)
        this->from = *from;
    if (to != nullptr)
        this->to = *to;
    // Puts the target at the start position at once, before any delay has passed. z is left alone
    // here and in tick.
    if (target != nullptr)
    {
        target->position.x = this->from.x;
        target->position.y = this->from.y;
    }
}

ZCBot_Move* ZCBot_Move::fromProperties (const ZCPropertyMap& description, ZS_TRANSFORM* target)
{
    const ZS_VECTOR3f from (description.lookup ("position_begin").asString ());
    const ZS_VECTOR3f to (description.lookup ("position_end").asString ());
    return new ZCBot_Move (target, &from, &to, description.lookup ("time").asFloat (),
                           description.lookup ("delay").asFloat ());
}

int ZCBot_Move::tick (float dt)
{
    elapsed += dt;
    // A duration of 0 (a description without a time) is over at once; 0 / 0
    // would leave NaN in the target.
    const float t = duration > 0.0f ? elapsed / duration : 1.0f;
    if (target != nullptr)
    {
        if (t <= 0.0f)
        {
            target->position.x = from.x;
            target->position.y = from.y;
        }
        else if (t >= 1.0f)
        {
            target->position.x = to.x;
            target->position.y = to.y;
        }
        else
        {
            // With from.x = 100, to.x = 300 and 0.5 s of 2 s gone, t = 0.25 and x = 150.
            target->position.x = from.x + (to.x - from.x) * t;
            target->position.y = from.y + (to.y - from.y) * t;
        }
    }
    if (elapsed < duration)
        return 0;
    callFinish ();
    return ZEK::MSG_RESULT_DELETE;
}

void ZCBot_Move::finishNow ()
{
    // This just moves the clock to the end; the next tick sets the end position and calls the
    // finish callback.
    elapsed = duration;
}

ZCBot_MoveLoop::ZCBot_MoveLoop (ZS_TRANSFORM* target, const ZS_VECTOR3f* begin, const ZS_VECTOR3f* end,
                                float time, float delay, float delay_step)
    : ZCBot (delay), time (time), delay_step (delay_step), target (target)
{
    if (begin != nullptr)
        this->begin = *begin;
    if (end != nullptr)
        this->end = *end;
}

ZCBot_MoveLoop* ZCBot_MoveLoop::fromProperties (const ZCPropertyMap& description, ZS_TRANSFORM* target)
{
    const ZS_VECTOR3f begin (description.lookup ("position_begin").asString ());
    const ZS_VECTOR3f end (description.lookup ("position_end").asString ());
    return new ZCBot_MoveLoop (target, &begin, &end, description.lookup ("time").asFloat (),
                               description.lookup ("delay").asFloat (), description.lookup ("delay_step").asFloat ());
}

void ZCBot_MoveLoop::start ()
{
    ZCBot_Move* leg = new ZCBot_Move (target, &begin, &end, time, 0.0f);
    leg->setFinishCallback (this, &ZCBot_MoveLoop::onLegEnd);
    children.add (leg);
    destination = &end;
}

// Called from the tick of the leg that has just ended, inside children.update(), so children grows
// while it is being updated. The new leg joins the list before the old one has returned its delete
// result, so the loop's own tick does not find the list empty. The finish callback comes once a
// leg.
void ZCBot_MoveLoop::onLegEnd (void* loop)
{
    ZCBot_MoveLoop* self = static_cast<ZCBot_MoveLoop*> (loop);
    self->destination = self->destination == &self->end ? &self->begin : &self->end;
    ZS_VECTOR3f from;
    if (self->target != nullptr)
        from = self->target->position;
    ZCBot_Move* leg = new ZCBot_Move (self->target, &from, self->destination, self->time, self->delay_step);
    leg->setFinishCallback (self, &ZCBot_MoveLoop::onLegEnd);
    self->children.add (leg);
    self->callFinish ();
}

int ZCBot_MoveLoop::tick (float)
{
    return children.empty () ? ZEK::MSG_RESULT_DELETE : 0;
}

void ZCBot_MoveLoop::finishNow ()
{
    // The empty list makes tick end the bot at the next update. The target stays where it is and
    // the finish callback is not called.
    children.clear ();
}

ZCBot_Animation::ZCBot_Animation (ZEK::G_ANIMATION* animation, float delay) : ZCBot (delay), animation (animation)
{
}

ZCBot_Animation* ZCBot_Animation::fromProperties (const ZCPropertyMap& description, ZEK::G_ANIMATION* animation)
{
    return new ZCBot_Animation (animation, description.lookup ("delay").asFloat ());
}

void ZCBot_Animation::start ()
{
    if (animation != nullptr)
        animation->play (0.0f);
}

int ZCBot_Animation::tick (float)
{
    if (animation == nullptr)
        return 0;
    animation->update ();
    return animation->playing ? 0 : ZEK::MSG_RESULT_DELETE;
}

void ZCBot_Animation::finishNow ()
{
}

template <typename T>
ZCBot_LerpTick<T>::ZCBot_LerpTick (float duration, const T* from, const T* to, void* context, Setter setter,
                                   float delay)
    : ZCBot (delay), duration (duration), setterContext (context), setter (setter)
{
    if (from != nullptr)
        this->from = *from;
    if (to != nullptr)
        this->to = *to;
}

template <typename T>
int ZCBot_LerpTick<T>::tick (float dt)
{
    if (finished)
        return ZEK::MSG_RESULT_DELETE;
    elapsed += dt;
    if (elapsed >= duration)
    {
        finishNow ();
        return ZEK::MSG_RESULT_DELETE;
    }
    // A duration of 0 has already ended above, so it does not reach this division.
    const float t = elapsed / duration;
    if (t <= 0.0f)
        current = from;
    else if (t >= 1.0f)
        current = to;
    else
        current = from + (to - from) * t;
    if (setter != nullptr)
        setter (setterContext, &current);
    return 0;
}

template <typename T>
void ZCBot_LerpTick<T>::finishNow ()
{
    if (finished)
        return;
    // Set before the calls below, so that a setter or callback which asks for the finish again is
    // stopped by the guard and the callback runs once.
    finished = true;
    // Still waiting: without its timer the bot runs, and ends, at the next update.
    if (!running)
        children.clear ();
    if (setter != nullptr)
        setter (setterContext, &to);
    callFinish ();
}

// The template bodies are in this file, so other files can link against just the types listed
// here; another type needs its own line.
template class ZCBot_LerpTick<float>;
template class ZCBot_LerpTick<ZEK::ZS_COLORf>;
