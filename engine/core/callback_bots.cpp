/*
 * Moves, fades, waits and shakes that advance only through message: MSG_UPDATE steps the bot's own
 * clock by g_frameTime, and MSG_FINISH jumps to the end state. A start state is read in the
 * factory when there is no delay, otherwise in the update that uses up the delay, so it reflects
 * the target as it is then. The bots with a callback share one ending path for both codes, which
 * sets finished before it fires; a callback that sends MSG_FINISH back finds nothing left to do.
 */
#include "engine/core/callback_bots.h"

#include <algorithm>
#include <cmath>

#include "engine/media/mesh.h"
#include "engine/shell/framework_state.h"

namespace ZEK
{
namespace
{
// First in their list, never drawn, reachable by name.
void setUpBot (ZC_BASE& bot, const char* name)
{
    bot.name = name;
    bot.depth = 3.4e38f;
    bot.drawLayer = 0;
}

void copyRecord (ZCCallback& into, const ZCCallback* record)
{
    if (record != nullptr)
        into = *record;
    else
        into = ZCCallback ();
}

void fire (ZCCallback& record)
{
    ZCCallback::call (&record, 0);
}

// The result is a signed int so that two channels can be subtracted: from 200 to 50 gives -150,
// where uint32_t would wrap.
int channel (uint32_t argb, int shift)
{
    return int ((argb >> shift) & 0xFFu);
}
}

// ZC_BOT_TRANSFORM

ZC_BOT_TRANSFORM::ZC_BOT_TRANSFORM ()
{
    setUpBot (*this, "bot_transform");
}

ZC_BOT_TRANSFORM* ZC_BOT_TRANSFORM::create (ZS_TRANSFORM* target, ZS_TRANSFORM* to, float duration, float delay)
{
    ZC_BOT_TRANSFORM* bot = new ZC_BOT_TRANSFORM;
    bot->target = target;
    bot->duration = duration;
    bot->delay = delay;
    // The end is a snapshot, so later changes to the node do not reach the bot. Without a node,
    // the bot leads back to the state the target has now.
    if (to != nullptr)
        to->compose (bot->endNode);
    else if (target != nullptr)
        bot->endNode = *target;
    if (delay <= 0.0f && target != nullptr)
        bot->startNode = *target;
    return bot;
}

void ZC_BOT_TRANSFORM::setStartCallback (const ZCCallback* record)
{
    copyRecord (startCallback, record);
    // With no delay, the branch of message that fires this callback never runs, so it is fired
    // here.
    if (delay <= 0.0f)
        fire (startCallback);
}

void ZC_BOT_TRANSFORM::setFinishCallback (const ZCCallback* record)
{
    copyRecord (finishCallback, record);
}

int ZC_BOT_TRANSFORM::message (int code, float, float, float, intptr_t extra)
{
    switch (code)
    {
    case MSG_UPDATE:
    {
        if (finished)
            return MSG_RESULT_DELETE;
        if (delay > 0.0f)
        {
            // Time beyond the delay is dropped: with 0.05 s left and a frame of 0.1 s, delay
            // becomes -0.05 and elapsed still starts from 0 in the next update.
            delay -= g_frameTime;
            if (delay <= 0.0f)
            {
                if (target != nullptr)
                    startNode = *target;
                // Fired after the start was read, so a callback that moves the target does not
                // shift the start.
                fire (startCallback);
            }
            return 0;
        }
        // Time is added before the blend, so the first running update already moves the target:
        // with a duration of 1 and frames of 0.25, t is 0.25, 0.5, 0.75 and 1, and the fifth
        // update finishes.
        elapsed += g_frameTime;
        // A duration of 0 or less ends at the first running update: 0 / 0
        // would write NaN into all twelve values.
        if (elapsed > duration || duration <= 0.0f)
        {
            finish ();
            return MSG_RESULT_DELETE;
        }
        if (target == nullptr)
            return 0;
        const float t = elapsed / duration;
        auto blend = [t] (ZS_VECTOR3f& out, const ZS_VECTOR3f& a, const ZS_VECTOR3f& b) {
            out.x = lerp (a.x, b.x, t);
            out.y = lerp (a.y, b.y, t);
            out.z = lerp (a.z, b.z, t);
        };
        blend (target->position, startNode.position, endNode.position);
        blend (target->scale, startNode.scale, endNode.scale);
        blend (target->rotation, startNode.rotation, endNode.rotation);
        blend (target->anchor, startNode.anchor, endNode.anchor);
        return 0;
    }
    case MSG_FINISH:
        finish ();
        return 0;
    case MSG_SET_FINISH_CALLBACK:
        // A zero extra keeps the present callback, whereas setFinishCallback (nullptr) clears it.
        if (extra != 0)
            copyRecord (finishCallback, reinterpret_cast<const ZCCallback*> (extra));
        return 0;
    default:
        return 0;
    }
}

void ZC_BOT_TRANSFORM::finish ()
{
    if (finished || target == nullptr)
        return;
    finished = true;
    target->anchor = endNode.anchor;
    target->position = endNode.position;
    target->rotation = endNode.rotation;
    target->scale = endNode.scale;
    // Dropped before the callback, so that the bot no longer holds the transform if the callback
    // disposes of it.
    target = nullptr;
    elapsed = duration + 1.0f;
    fire (finishCallback);
}

// ZC_BOT_MOVE

ZC_BOT_MOVE::ZC_BOT_MOVE ()
{
    setUpBot (*this, "bot_move");
}

ZC_BOT_MOVE* ZC_BOT_MOVE::create (ZS_TRANSFORM* target, float duration, float, float x, float y, float z,
                                  float delay)
{
    ZC_BOT_MOVE* bot = new ZC_BOT_MOVE;
    bot->target = target;
    bot->end.set (x, y, z);
    // Keeps the inverse below finite. A negative duration passes through and ends the move at the
    // first running update, since elapsed starts at 0 and is already greater.
    bot->duration = duration == 0.0f ? 1.0f : duration;
    bot->invDuration = 1.0f / bot->duration;
    bot->delay = delay;
    if (delay <= 0.0f && target != nullptr)
        bot->start = target->position;
    return bot;
}

int ZC_BOT_MOVE::message (int code, float, float, float, intptr_t extra)
{
    switch (code)
    {
    case MSG_UPDATE:
        if (finished)
            return MSG_RESULT_DELETE;
        if (delay > 0.0f)
        {
            delay -= g_frameTime;
            if (delay <= 0.0f && target != nullptr)
                start = target->position;
            return 0;
        }
        if (elapsed <= duration)
        {
            // Uses elapsed before this frame is added, unlike the transform bot: with a duration
            // of 1 and frames of 0.25 the factors are 0, 0.25, 0.5, 0.75 and 1, and the sixth
            // update finishes.
            if (target != nullptr)
                target->position = lerp3 (start, end, elapsed * invDuration);
            elapsed += g_frameTime;
            return 0;
        }
        finish ();
        return MSG_RESULT_DELETE;
    case MSG_FINISH:
        finish ();
        return 0;
    case MSG_SET_FINISH_CALLBACK:
        if (extra != 0)
            copyRecord (finishCallback, reinterpret_cast<const ZCCallback*> (extra));
        return 0;
    default:
        return 0;
    }
}

void ZC_BOT_MOVE::finish ()
{
    if (finished)
        return;
    finished = true;
    elapsed = duration + 1.0f;
    if (target != nullptr)
    {
        target->position = end;
        target = nullptr;
    }
    fire (finishCallback);
}

// ZC_BOT_COLOR

ZC_BOT_COLOR::ZC_BOT_COLOR ()
{
    setUpBot (*this, "bot_color");
}

ZC_BOT_COLOR* ZC_BOT_COLOR::create (ZC_MESH* target, float duration, uint32_t endArgb, float delay)
{
    ZC_BOT_COLOR* bot = new ZC_BOT_COLOR;
    bot->target = target;
    bot->endColor = ZS_COLORb (endArgb);
    bot->duration = duration;
    bot->remaining = duration;
    bot->delay = delay;
    if (delay <= 0.0f)
        bot->capture ();
    return bot;
}

// Needs endColor set first, as the deltas are taken against it. A mesh without vertices leaves
// startColor as it was.
void ZC_BOT_COLOR::capture ()
{
    if (target != nullptr && target->vertices != nullptr && target->vertexCount > 0)
        startColor = ZS_COLORb (target->vertices[0].color);
    const uint32_t from = startColor.argb, to = endColor.argb;
    deltaAlpha = channel (to, 24) - channel (from, 24);
    deltaRed = channel (to, 16) - channel (from, 16);
    deltaGreen = channel (to, 8) - channel (from, 8);
    deltaBlue = channel (to, 0) - channel (from, 0);
}

void ZC_BOT_COLOR::paint (uint32_t argb)
{
    if (target == nullptr || target->vertices == nullptr)
        return;
    for (int i = 0; i < target->vertexCount; ++i)
        target->vertices[i].color = argb;
}

int ZC_BOT_COLOR::message (int code, float, float, float, intptr_t extra)
{
    switch (code)
    {
    case MSG_UPDATE:
    {
        if (finished)
            return MSG_RESULT_DELETE;
        if (delay > 0.0f)
        {
            delay -= g_frameTime;
            if (delay <= 0.0f)
                capture ();
            return 0;
        }
        if (remaining <= 0.0f)
        {
            finish ();
            return MSG_RESULT_DELETE;
        }
        // remaining > 0 implies a positive duration.
        const float share = elapsed / duration;
        // A channel going from 64 to 192 has delta 128, so at share 0.25 it is 64 + 32 = 96. The
        // clamp keeps a value outside 0 to 255 from spilling into the bits of neighbouring
        // channels.
        auto mix = [this, share] (int shift, int32_t delta) {
            const float value = float (channel (startColor.argb, shift)) + float (delta) * share;
            return uint32_t (std::clamp (truncToInt (value), 0, 255)) << shift;
        };
        paint (mix (24, deltaAlpha) | mix (16, deltaRed) | mix (8, deltaGreen) | mix (0, deltaBlue));
        elapsed += g_frameTime;
        remaining -= g_frameTime;
        return 0;
    }
    case MSG_FINISH:
        finish ();
        return 0;
    case MSG_SET_FINISH_CALLBACK:
        if (extra != 0)
            copyRecord (finishCallback, reinterpret_cast<const ZCCallback*> (extra));
        return 0;
    default:
        return 0;
    }
}

void ZC_BOT_COLOR::finish ()
{
    if (finished)
        return;
    finished = true;
    remaining = 0.0f;
    paint (endColor.argb);
    fire (finishCallback);
}

// ZC_BOT_SLEEP

ZC_BOT_SLEEP::ZC_BOT_SLEEP ()
{
    setUpBot (*this, "bot_sleep");
}

ZC_BOT_SLEEP* ZC_BOT_SLEEP::create (uint32_t* target, const ZCCallback* callback, float time, uint32_t value)
{
    ZC_BOT_SLEEP* bot = new ZC_BOT_SLEEP;
    bot->target = target;
    bot->value = value;
    bot->remaining = time;
    copyRecord (bot->callback, callback);
    return bot;
}

int ZC_BOT_SLEEP::message (int code, float, float, float, intptr_t extra)
{
    switch (code)
    {
    case MSG_UPDATE:
        if (finished)
            return MSG_RESULT_DELETE;
        // With 0.1 s and frames of 0.04 s, remaining goes 0.06, 0.02, -0.02 and the third update
        // fires; a time of 0 fires at the first.
        remaining -= g_frameTime;
        if (remaining > 0.0f)
            return 0;
        fire ();
        return MSG_RESULT_DELETE;
    case MSG_FINISH:
        fire ();
        return 0;
    case MSG_SET_FINISH_CALLBACK:
        if (extra != 0)
            copyRecord (callback, reinterpret_cast<const ZCCallback*> (extra));
        return 0;
    default:
        return 0;
    }
}

void ZC_BOT_SLEEP::fire ()
{
    if (finished)
        return;
    finished = true;
    remaining = 0.0f;
    // Written before the callback, which can then already read the new value.
    if (target != nullptr)
        *target = value;
    ZEK::fire (callback);
}

// ZC_BOT_SWING

ZC_BOT_SWING::ZC_BOT_SWING (float* value, float amplitude, float period, float damping)
    : target (value), amplitude (amplitude), period (period), damping (damping)
{
    setUpBot (*this, "bot_swing");
    if (value != nullptr)
        rest = *value;
    // A period of 0 gives strength 0, so the first update ends the bot before message divides by
    // period.
    strength = period != 0.0f ? amplitude / period : 0.0f;
}

int ZC_BOT_SWING::message (int code, float, float, float, intptr_t)
{
    switch (code)
    {
    case MSG_UPDATE:
        if (finished)
            return MSG_RESULT_DELETE;
        if (strength <= 0.0f)
        {
            if (target != nullptr)
                *target = rest;
            return MSG_RESULT_DELETE;
        }
        elapsed += g_frameTime;
        // Without damping these steps add up to about amplitude x sin (elapsed / period), because
        // strength starts at amplitude / period; one full swing lasts about 6.28 periods. They go
        // on top of the current value, so any offset they leave stays until rest is written back.
        if (target != nullptr)
            *target += std::cos (elapsed / period) * strength * g_frameTime;
        // With amplitude 10, period 0.5 and damping 40, strength falls from 20 to 0 in about 0.5
        // s. A damping of 0 keeps it constant, and the shake then lasts until MSG_FINISH.
        strength -= damping * g_frameTime;
        return 0;
    case MSG_FINISH:
        if (!finished)
        {
            finished = true;
            strength = 0.0f;
            if (target != nullptr)
                *target = rest;
        }
        return 0;
    default:
        return 0;
    }
}
}
