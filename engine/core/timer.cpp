/*
 * Adds up frame time until a duration is reached, then calls a callback and answers that the timer
 * can be deleted.
 */
#include "engine/core/timer.h"

#include "engine/shell/framework_state.h"

ZCTimer::ZCTimer (float duration, void* context, Callback callback)
    : context (context), callback (callback), duration (duration)
{
}

int ZCTimer::message (int code, float, float, float, intptr_t)
{
    if (code == ZEK::MSG_FINISH)
    {
        elapsed = duration;
        return 0;
    }
    if (code != ZEK::MSG_UPDATE || !running)
        return 0;
    elapsed += g_frameTime;
    if (elapsed < duration)
        return 0;
    // Cleared before the callback, so an update it sends back here does nothing.
    running = false;
    elapsed = 0.0f;
    if (callback != nullptr)
        callback (context);
    return ZEK::MSG_RESULT_DELETE;
}
