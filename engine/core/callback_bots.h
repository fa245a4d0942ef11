// The bots that count their own delay and fire a named callback when they
// end: they move a whole transform or a position, fade a mesh's vertex
// colour, wait and then write a flag, or shake a float. Windows, cards, the
// slide effect and HUD elements create them and add them to an object list,
// which deletes them when they answer MSG_RESULT_DELETE. They sort first in
// their list, are never drawn, and carry names a broadcast can filter on.
//
// Each of them, once finished (by itself or by MSG_FINISH), answers
// MSG_RESULT_DELETE at its next update and does nothing else, whatever delay
// was left. Targets are borrowed and must outlive the bot. Main thread only.
#pragma once

#include <cstdint>

#include "engine/core/object_list.h"
#include "engine/data/callback.h"
#include "engine/data/math.h"

namespace ZEK
{
class ZC_MESH;

// Takes a transform to the world transform another node had at creation:
// position, scale, rotation and anchor, each interpolated; the target's
// parent is left alone. Named "bot_transform".
class ZC_BOT_TRANSFORM : public ZC_BASE
{
public:
    static ZC_BOT_TRANSFORM* create (ZS_TRANSFORM* target, ZS_TRANSFORM* to, float duration, float delay);

    // Copies the record (null: none); when no delay is left it is called at once.
    void setStartCallback (const ZCCallback* record);
    void setFinishCallback (const ZCCallback* record);

    // MSG_UPDATE: while the delay runs it is counted down; when it runs out
    // the start is taken from the target and the start callback fires. Then
    // each update interpolates by elapsed / duration until elapsed exceeds the
    // duration (a duration of 0 or less at the first), which finishes.
    // MSG_FINISH: finishes now. MSG_SET_FINISH_CALLBACK: extra is a
    // const ZCCallback*, copied. All answer 0 but a last update.
    int message (int code, float x, float y, float z, intptr_t extra) override;

    ZS_TRANSFORM* target = nullptr; // dropped when finished
    ZS_TRANSFORM startNode;
    ZS_TRANSFORM endNode;
    float delay = 0.0f;
    float elapsed = 0.0f;
    float duration = 0.0f;
    ZCCallback startCallback;
    ZCCallback finishCallback;

private:
    ZC_BOT_TRANSFORM ();
    // Target at the end, target dropped, finish callback; once, and only with a target.
    void finish ();
    bool finished = false;
};

// Takes a transform's position to a point in a straight line. Named "bot_move".
class ZC_BOT_MOVE : public ZC_BASE
{
public:
    // A duration of 0 lasts 1 second; speed is ignored (every caller passes 0).
    static ZC_BOT_MOVE* create (ZS_TRANSFORM* target, float duration, float speed, float x, float y, float z,
                                float delay);

    // MSG_UPDATE: while the delay runs it is counted down, and the start is
    // taken from the target when it runs out. Then, while elapsed <= duration:
    // position := lerp3 (start, end, elapsed / duration), elapsed += frame
    // time (the first step puts the target at start); after that, finishes.
    // MSG_FINISH: finishes now. MSG_SET_FINISH_CALLBACK as for the transform bot.
    int message (int code, float x, float y, float z, intptr_t extra) override;

    ZS_TRANSFORM* target = nullptr; // dropped when finished
    ZS_VECTOR3f start;
    ZS_VECTOR3f end;
    float delay = 0.0f;
    float elapsed = 0.0f;
    float duration = 1.0f;
    float invDuration = 1.0f;
    ZCCallback finishCallback;

private:
    ZC_BOT_MOVE ();
    // Position at the end (with a target), target dropped, finish callback; once.
    void finish ();
    bool finished = false;
};

// Fades every vertex of a mesh from the colour of its first vertex (taken
// when the delay runs out) to a colour. The mesh's vertex pointer and count
// are read at each write. Named "bot_color".
class ZC_BOT_COLOR : public ZC_BASE
{
public:
    static ZC_BOT_COLOR* create (ZC_MESH* target, float duration, uint32_t endArgb, float delay);

    // MSG_UPDATE: while the delay runs it is counted down, the start colour
    // captured when it runs out. Then, while time remains, every channel is
    // start + delta x elapsed / duration (truncated); when none remains,
    // finishes. MSG_FINISH: finishes now. MSG_SET_FINISH_CALLBACK as above.
    int message (int code, float x, float y, float z, intptr_t extra) override;

    ZC_MESH* target = nullptr;
    ZS_COLORb endColor;
    int32_t deltaRed = 0, deltaGreen = 0, deltaBlue = 0, deltaAlpha = 0; // end channel - start channel
    ZS_COLORb startColor;
    float elapsed = 0.0f;
    float duration = 0.0f;
    float remaining = 0.0f;
    float delay = 0.0f;
    ZCCallback finishCallback;

private:
    ZC_BOT_COLOR ();
    void capture ();
    void paint (uint32_t argb);
    // Every vertex at the end colour, finish callback; once.
    void finish ();
    bool finished = false;
};

// Waits, then writes a value (to a target that may be null) and fires a
// callback. Named "bot_sleep".
class ZC_BOT_SLEEP : public ZC_BASE
{
public:
    // callback may be null (none).
    static ZC_BOT_SLEEP* create (uint32_t* target, const ZCCallback* callback, float time, uint32_t value);

    // MSG_UPDATE: the time is counted down; when it reaches 0 or less, fires.
    // MSG_FINISH: fires now. MSG_SET_FINISH_CALLBACK replaces the callback.
    int message (int code, float x, float y, float z, intptr_t extra) override;

    uint32_t* target = nullptr;
    uint32_t value = 0;
    float remaining = 0.0f;
    ZCCallback callback;

private:
    ZC_BOT_SLEEP ();
    // Value written, callback called; once.
    void fire ();
    bool finished = false;
};

// A damped shake of one float about the value it had at creation: each frame
// adds cos (elapsed / period) x strength x frame time, and strength (starting
// at amplitude / period, 0 for a period of 0) falls by damping x frame time.
// When strength is gone the value is put back. Named "bot_swing".
class ZC_BOT_SWING : public ZC_BASE
{
public:
    ZC_BOT_SWING (float* value, float amplitude, float period, float damping);

    // MSG_UPDATE: one step, or the value put back and MSG_RESULT_DELETE once
    // the strength is 0 or less. MSG_FINISH: the value put back now.
    int message (int code, float x, float y, float z, intptr_t extra) override;

    float rest = 0.0f;
    float* target = nullptr;
    float amplitude = 0.0f;
    float period = 0.0f;
    float damping = 0.0f;
    float elapsed = 0.0f;
    float strength = 0.0f;

private:
    bool finished = false;
};
}
