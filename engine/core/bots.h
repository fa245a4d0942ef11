// Bots that wait for a start delay, then hand every frame to a virtual tick
// until it answers MSG_RESULT_DELETE: a linear move, an endless back-and-forth
// move, a frame animation and the interpolation of a value through a setter.
// Windows build them from their descriptions. A bot lives in an object list,
// which deletes it when it is done; its targets are borrowed and must outlive
// it. Main thread only.
#pragma once

#include "engine/core/object_list.h"
#include "engine/data/math.h"

class ZCPropertyMap;

namespace ZEK
{
class G_ANIMATION;
}

class ZCBot : public ZEK::ZC_BASE
{
public:
    using Callback = void (*) (void* context);

    explicit ZCBot (float delay);
    // Deletes the children.
    ~ZCBot () override;

    // MSG_UPDATE: while waiting, the children (the delay timer first) are
    // updated and the answer is 0; the timer's end starts the bot. Running:
    // the children are updated, then the answer is tick (g_frameTime), so the
    // first tick comes in the frame after the delay ran out. A waiting bot
    // whose delay timer was taken away (finishNow) runs at once, without
    // start. MSG_FINISH: finishNow, 0. Every other code: 0.
    int message (int code, float x, float y, float z, intptr_t extra) override;
    // Once, when the delay has run out. Empty here.
    virtual void start ();
    // One running frame of dt seconds; MSG_RESULT_DELETE when done.
    virtual int tick (float dt) = 0;
    // Jump to the end state.
    virtual void finishNow () = 0;

    // Called by the subclasses that end by themselves, as they end.
    void setFinishCallback (void* context, Callback fn);

protected:
    // The finish callback, when there is one.
    void callFinish ();

    void* finishContext = nullptr;
    Callback finishFunction = nullptr;
    ZEK::ZC_BASE_LIST children; // the delay timer and sub-bots, owned
    bool running = false;       // false while the delay runs
    float delay = 0.0f;

private:
    static void onDelayEnd (void* bot);
};

// Moves the x and y of a transform linearly (z untouched).
class ZCBot_Move : public ZCBot
{
public:
    // The target's x and y are set to from at once. Null vectors read as 0.
    ZCBot_Move (ZS_TRANSFORM* target, const ZS_VECTOR3f* from, const ZS_VECTOR3f* to, float duration,
                float delay);
    // From a window's bot description: "position_begin", "position_end"
    // ("x y z"; fewer than three numbers read as (0, 0, 0)), "time" and
    // "delay". An absent key reads as 0 or empty text.
    static ZCBot_Move* fromProperties (const ZCPropertyMap& description, ZS_TRANSFORM* target);

    // x, y := from + (to - from) t with t = elapsed / duration (1 for a
    // duration of 0 or less); once elapsed reaches the duration: the finish
    // callback and MSG_RESULT_DELETE.
    int tick (float dt) override;
    // elapsed := duration: the next tick ends the bot.
    void finishNow () override;

    ZS_VECTOR3f from;
    ZS_VECTOR3f to;
    float duration = 0.0f;
    float elapsed = 0.0f;
    ZS_TRANSFORM* target = nullptr;
};

// Moves a transform from begin to end, then back and forth without end,
// waiting delay_step before each further leg. Each leg is a ZCBot_Move child;
// the finish callback is called as each leg ends.
class ZCBot_MoveLoop : public ZCBot
{
public:
    ZCBot_MoveLoop (ZS_TRANSFORM* target, const ZS_VECTOR3f* begin, const ZS_VECTOR3f* end, float time,
                    float delay, float delay_step);
    // As ZCBot_Move's builder, with "delay_step" besides.
    static ZCBot_MoveLoop* fromProperties (const ZCPropertyMap& description, ZS_TRANSFORM* target);

    // The first leg: the target jumps to begin and moves to end.
    void start () override;
    // MSG_RESULT_DELETE once no leg is left, else 0.
    int tick (float dt) override;
    // Deletes all children: the next update ends the bot.
    void finishNow () override;

    ZS_VECTOR3f begin;
    ZS_VECTOR3f end;
    float time = 0.0f;        // one leg's duration
    float delay_step = 0.0f;  // the wait before each leg after the first
    const ZS_VECTOR3f* destination = nullptr; // &begin or &end: where the running leg goes
    ZS_TRANSFORM* target = nullptr;

private:
    static void onLegEnd (void* loop);
};

// Plays a frame animation from its first frame and ends when it stops.
class ZCBot_Animation : public ZCBot
{
public:
    ZCBot_Animation (ZEK::G_ANIMATION* animation, float delay);
    // "delay" of a window's bot description (0 when absent).
    static ZCBot_Animation* fromProperties (const ZCPropertyMap& description, ZEK::G_ANIMATION* animation);

    void start () override;
    // Without an animation 0 (never ends); else one step of the animation,
    // and MSG_RESULT_DELETE once it no longer plays.
    int tick (float dt) override;
    void finishNow () override;

    ZEK::G_ANIMATION* animation = nullptr; // not owned
};

// Interpolates a value from one end to the other over a duration and hands
// each step to a setter; T is float or ZEK::ZS_COLORf (per channel).
template <typename T>
class ZCBot_LerpTick : public ZCBot
{
public:
    using Setter = int (*) (void* context, const T* value);

    // Null values read as T ().
    ZCBot_LerpTick (float duration, const T* from, const T* to, void* context, Setter setter, float delay);

    // elapsed += dt; once it reaches the duration: finishNow and
    // MSG_RESULT_DELETE; else the setter gets the value at elapsed / duration.
    // After finishNow: MSG_RESULT_DELETE at once, nothing called.
    int tick (float dt) override;
    // Once: the setter gets to, then the finish callback; the delay timer is
    // dropped so that the next update ends the bot.
    void finishNow () override;

    T from {};
    T to {};
    T current {};
    float duration = 0.0f;
    float elapsed = 0.0f;
    void* setterContext = nullptr;
    Setter setter = nullptr;

private:
    bool finished = false;
};

extern template class ZCBot_LerpTick<float>;
extern template class ZCBot_LerpTick<ZEK::ZS_COLORf>;
