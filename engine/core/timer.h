// A one-shot timer in an object list: after its duration it calls its
// callback once and asks the list to delete it. Bots use one to count their
// start delay. Main thread only.
#pragma once

#include "engine/core/object_list.h"

class ZCTimer : public ZEK::ZC_BASE
{
public:
    using Callback = void (*) (void* context);

    void* context = nullptr;
    Callback callback = nullptr;  // may be null: the timer then only ends
    float duration = 0.0f;        // seconds
    float elapsed = 0.0f;
    bool running = true;

    ZCTimer (float duration, void* context, Callback callback);

    // MSG_UPDATE while running: elapsed += g_frameTime; once it reaches the
    // duration the callback fires and the answer is MSG_RESULT_DELETE (a
    // duration of 0 fires on the first update). MSG_FINISH: the next update
    // fires. Every other code: 0.
    int message (int code, float x, float y, float z, intptr_t extra) override;
};
