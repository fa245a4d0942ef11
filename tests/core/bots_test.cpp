/*
 * Steps the engine's bots by hand, one MSG_UPDATE per frame, and checks what they write to their
 * targets, how often they call back and which update answers MSG_RESULT_DELETE. Each test first
 * fixes the global frame time, so the expected values follow from arithmetic: a 1 s run at 0.25 s
 * per frame moves in quarters. Most bots are updated directly and owned by the test; those put
 * into a ZC_BASE_LIST are updated through the list, which drops a bot once it has asked to be
 * deleted. MSG_FINISH cuts a bot short, and the update after it must end the bot.
 */
#include "engine/core/bots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/callback_bots.h"
#include "engine/core/timer.h"
#include "engine/media/animation.h"
#include "engine/media/mesh.h"
#include "engine/platform/application.h"

using ZEK::MSG_FINISH;
using ZEK::MSG_RESULT_DELETE;
using ZEK::MSG_UPDATE;
using ZEK::ZC_BASE;
using ZEK::ZC_BASE_LIST;

namespace
{
// Bots read the frame time; every test sets its own.
struct FrameTime
{
    // The frame time is a global that bots read during an update, so this object must live as long
    // as the updates of its test run.
    explicit FrameTime (float seconds) { g_frameTime = seconds; }
    // Goes back to 0, not to the value found at construction, so two of these must not be nested.
    ~FrameTime () { g_frameTime = 0.0f; }
};

int update (ZC_BASE& bot)
{
    return bot.message (MSG_UPDATE, 0, 0, 0, 0);
}

// A finished bot answers 0 here. The request to be deleted comes from the next update, so a caller
// has to run one more.
int finish (ZC_BASE& bot)
{
    return bot.message (MSG_FINISH, 0, 0, 0, 0);
}

// Named callback records and plain finish callbacks that count their calls.
int countRecord (intptr_t counter)
{
    // The record's context is an integer, so the counter's address travels as intptr_t and is
    // turned back here. countPlain gets the same address as a void pointer.
    ++*reinterpret_cast<int*> (counter);
    return 0;
}

// The record holds the address of counter, not its value: the int must outlive any bot that may
// still call back through the record.
ZCCallback counting (int& counter)
{
    ZCCallback record;
    record.context = reinterpret_cast<intptr_t> (&counter);
    record.name = "counter";
    record.function = &countRecord;
    return record;
}

void countPlain (void* counter)
{
    ++*static_cast<int*> (counter);
}

std::string number (float v)
{
    // %g writes at most six significant digits, so the longest float, such as -1.17549e-38, fits
    // well within 32 characters. Quarter steps print exactly, for example 2.5.
    char text[32];
    std::snprintf (text, sizeof text, "%g", double (v));
    return text;
}

// Runs update after update and writes what probe reports after each, "|"
// marking the update that answered MSG_RESULT_DELETE (the last one run).
std::string trace (ZC_BASE& bot, int updates, const std::function<std::string ()>& probe)
{
    std::string text;
    for (int i = 0; i < updates; ++i)
    {
        const int answer = update (bot);
        // The probe runs after the update, so the first word already shows the effect of update 1,
        // not the state before it.
        text += (text.empty () ? "" : " ") + probe ();
        // Stops here because a bot that asked to be deleted must not be updated again. A result
        // without "|" means that the bot was still alive after the given number of updates.
        if (answer == MSG_RESULT_DELETE)
            return text + "|";
    }
    return text;
}

// A mesh together with the four vertices it works on. The mesh is given the address of the array
// beside it, so a test can read in vertices what a bot wrote through the mesh.
struct Mesh4
{
    ZS_VERTEX vertices[4];
    ZEK::ZC_MESH mesh;
    explicit Mesh4 (uint32_t color)
    {
        for (ZS_VERTEX& v : vertices)
            v.color = color;
        mesh.setVertices (vertices, 4);
    }
};

std::string hex (uint32_t v)
{
    char text[16];
    // Padding to eight digits keeps the alpha byte in front even when it is small: 0x00FFFFFF
    // becomes 00FFFFFF.
    std::snprintf (text, sizeof text, "%08X", v);
    return text;
}
}

// At 0.25 s per frame a 0.5 s timer has half its time left after update 1. Update 2 uses it up,
// calls back and asks for deletion in one go.
TEST (Bots, TimerFiresOnceWhenItsTimeIsUp)
{
    FrameTime frame (0.25f);
    int fired = 0;
    ZCTimer timer (0.5f, &fired, &countPlain);
    EXPECT_EQ (update (timer), 0);
    EXPECT_EQ (update (timer), MSG_RESULT_DELETE);
    EXPECT_EQ (fired, 1);

    // Without any time to wait the first update already fires, which brings the count to 2.
    ZCTimer instant (0.0f, &fired, &countPlain);
    EXPECT_EQ (update (instant), MSG_RESULT_DELETE);
    // With 100 s to go only MSG_FINISH can end this timer here. The finish and the update after it
    // must together call back once, taking the count from 2 to 3.
    ZCTimer cut (100.0f, &fired, &countPlain);
    EXPECT_EQ (finish (cut), 0);
    EXPECT_EQ (update (cut), MSG_RESULT_DELETE);
    EXPECT_EQ (fired, 3);
}

TEST (Bots, MoveWaitsForItsDelayAndMovesXAndYFromTheNextFrame)
{
    FrameTime frame (0.25f);
    struct Row
    {
        float delay;
        const char* xs; // after each update
    };
    // The way from 0 to 4 takes 1 s, so each 0.25 s frame adds 1. A delay of 0.5 s uses up updates
    // 1 and 2 and the first move is update 3. The update that reaches 4 also asks for deletion.
    const Row rows[] = {
        {0.0f, "0 1 2 3 4|"},     // the timer fires in update 1, the first move is update 2
        {0.5f, "0 0 1 2 3 4|"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE (row.delay);
        ZS_TRANSFORM target;
        // The z of 7 differs from the 0 and 3 of the two end points, so the check below shows that
        // this bot leaves z alone.
        target.setPosition (9.0f, 9.0f, 7.0f);
        const ZS_VECTOR3f from, to ("4 8 3");
        int finished = 0;
        ZCBot_Move bot (&target, &from, &to, 1.0f, row.delay);
        bot.setFinishCallback (&finished, &countPlain);
        EXPECT_EQ (target.position.x, 0.0f); // set at once
        EXPECT_EQ (trace (bot, 10, [&] { return number (target.position.x); }), row.xs);
        EXPECT_EQ (target.position.y, 8.0f);
        EXPECT_EQ (target.position.z, 7.0f);
        EXPECT_EQ (finished, 1);
    }
}

// Unlike ZCBot_Move, this bot takes its start from the target, writes z as well and lives for one
// more update after reaching the end, hence the repeated 4 in each row.
TEST (Bots, MoveBotRunsFromStartToEndAndEndsOnTheUpdateAfter)
{
    FrameTime frame (0.25f);
    struct Row
    {
        float duration, delay;
        float moveAt;     // where the target is put just before the delay runs out (-1: never)
        const char* xs;
    };
    // In the third row the way left is from 2 to 4, so a frame adds 0.5. Updates 1 and 2 spend the
    // delay, update 3 still shows the start, update 7 arrives and update 8 ends.
    const Row rows[] = {
        {1.0f, 0.0f, -1.0f, "0 1 2 3 4 4|"},
        {0.0f, 0.0f, -1.0f, "0 1 2 3 4 4|"},   // a duration of 0 lasts 1 s
        {1.0f, 0.5f, 2.0f, "2 2 2 2.5 3 3.5 4 4|"}, // the start is taken when the delay ends
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE (row.duration);
        ZS_TRANSFORM target;
        int finished = 0;
        const ZCCallback record = counting (finished);
        std::unique_ptr<ZEK::ZC_BOT_MOVE> bot (
            ZEK::ZC_BOT_MOVE::create (&target, row.duration, 0.0f, 4.0f, 8.0f, 1.0f, row.delay));
        bot->message (ZEK::MSG_SET_FINISH_CALLBACK, 0, 0, 0, reinterpret_cast<intptr_t> (&record));
        EXPECT_EQ (bot->name, "bot_move");
        EXPECT_EQ (bot->drawLayer, 0);
        // The bound lies just under the largest float, about 3.4e38, so the depth must be
        // practically at the top of the range.
        EXPECT_GT (bot->depth, 3.3e38f);
        // The target is moved after the bot was made. A start remembered from creation would be 0
        // and give steps of 1 instead of 0.5.
        if (row.moveAt >= 0.0f)
            target.position.x = row.moveAt;
        EXPECT_EQ (trace (*bot, 12, [&] { return number (target.position.x); }), row.xs);
        EXPECT_EQ (target.position.y, 8.0f);
        EXPECT_EQ (target.position.z, 1.0f);
        EXPECT_EQ (finished, 1);
    }
}

TEST (Bots, ColorBotFadesEveryVertexOfTheMeshItPointsAt)
{
    FrameTime frame (0.25f);
    Mesh4 quad (0xFF000000u);
    int finished = 0;
    const ZCCallback record = counting (finished);
    std::unique_ptr<ZEK::ZC_BOT_COLOR> bot (ZEK::ZC_BOT_COLOR::create (&quad.mesh, 1.0f, 0xFFFFFFFFu, 0.0f));
    bot->message (ZEK::MSG_SET_FINISH_CALLBACK, 0, 0, 0, reinterpret_cast<intptr_t> (&record));
    // Update 1 writes the start colour. After that a channel is cut to a whole number, not
    // rounded: 255 * 0.25 = 63.75 gives 3F and 255 * 0.5 = 127.5 gives 7F.
    EXPECT_EQ (trace (*bot, 3, [&] { return hex (quad.vertices[3].color); }), "FF000000 FF3F3F3F FF7F7F7F");

    // The vertex pointer and count are read at each write.
    Mesh4 other (0u);
    // Swaps in another array with a count of 2 in the middle of the fade. The next step, 255 *
    // 0.75 = 191.25 or BF, must land there, and vertex 2 must stay 0 because it lies beyond the
    // count.
    quad.mesh.setVertices (other.vertices, 2);
    EXPECT_EQ (update (*bot), 0);
    EXPECT_EQ (hex (other.vertices[1].color), "FFBFBFBF");
    EXPECT_EQ (other.vertices[2].color, 0u);
    // This bot asks for deletion in the same update that writes the end colour, without a further
    // one.
    EXPECT_EQ (update (*bot), MSG_RESULT_DELETE);
    EXPECT_EQ (hex (other.vertices[0].color), "FFFFFFFF");
    EXPECT_EQ (finished, 1);

    // After a delay the start colour is the one the mesh has then.
    Mesh4 late (0xFFFFFFFFu);
    std::unique_ptr<ZEK::ZC_BOT_COLOR> fade (ZEK::ZC_BOT_COLOR::create (&late.mesh, 1.0f, 0x00FFFFFFu, 0.25f));
    late.mesh.setColor (0x80FFFFFFu);
    // Alpha runs from 0x80 = 128 to 0, so a quarter of the way leaves 96 = 0x60. Had the start
    // been taken at creation, the fade would begin at FF.
    EXPECT_EQ (trace (*fade, 3, [&] { return hex (late.vertices[0].color); }), "80FFFFFF 80FFFFFF 60FFFFFF");
}

// The goal hangs below a parent at x 100, and the bot must aim at the composed world values rather
// than the goal's own. With 0.5 s frames and a 1 s duration, update 1 is halfway, update 2 arrives
// and update 3 ends the bot.
TEST (Bots, TransformBotBlendsTowardsTheWorldTransformAndFinishesOnRequest)
{
    FrameTime frame (0.5f);
    ZS_TRANSFORM parent;
    parent.setPosition (100.0f, 0.0f, 0.0f);
    ZS_TRANSFORM goal;
    goal.setPosition (10.0f, 20.0f, 0.0f);
    goal.setScale (3.0f, 3.0f, 1.0f);
    goal.setRotationZ (1.0f);
    goal.setAnchor (4.0f, 2.0f, 0.0f);
    goal.parent = &parent;
    ZS_TRANSFORM world;
    goal.compose (world);

    ZS_TRANSFORM holder;
    ZS_TRANSFORM target;
    // The target has a parent of its own, so that the finish below can be checked for leaving that
    // link as it was.
    target.parent = &holder;
    int started = 0, finished = 0;
    const ZCCallback startRecord = counting (started), finishRecord = counting (finished);
    std::unique_ptr<ZEK::ZC_BOT_TRANSFORM> bot (ZEK::ZC_BOT_TRANSFORM::create (&target, &goal, 1.0f, 0.0f));
    bot->setStartCallback (&startRecord); // no delay: called at once
    bot->setFinishCallback (&finishRecord);
    EXPECT_EQ (started, 1);
    EXPECT_EQ (update (*bot), 0);
    // The target starts at position 0 and scale 1, so halfway is world / 2 for the position but (1
    // + world) / 2 for the scale.
    EXPECT_FLOAT_EQ (target.position.x, world.position.x / 2);
    EXPECT_FLOAT_EQ (target.scale.x, (1.0f + world.scale.x) / 2);
    EXPECT_FLOAT_EQ (target.rotation.z, 0.5f);
    EXPECT_FLOAT_EQ (target.anchor.x, 2.0f);
    EXPECT_EQ (update (*bot), 0);
    // Compared exactly, unlike the halfway values: the end must be hit without a rounding error.
    EXPECT_EQ (target.position.x, world.position.x);
    EXPECT_EQ (update (*bot), MSG_RESULT_DELETE);
    EXPECT_EQ (finished, 1);

    // MSG_FINISH: at the end at once, one callback, the parent untouched, and
    // the next update deletes the bot.
    ZS_TRANSFORM second;
    second.parent = &holder;
    std::unique_ptr<ZEK::ZC_BOT_TRANSFORM> cut (ZEK::ZC_BOT_TRANSFORM::create (&second, &goal, 1.0f, 0.0f));
    cut->setFinishCallback (&finishRecord);
    EXPECT_EQ (update (*cut), 0);
    EXPECT_EQ (finish (*cut), 0);
    EXPECT_EQ (second.position.x, world.position.x);
    EXPECT_EQ (second.rotation.z, world.rotation.z);
    EXPECT_EQ (second.anchor.y, world.anchor.y);
    EXPECT_EQ (second.parent, &holder);
    EXPECT_EQ (finished, 2);
    // The finish has already called back, so this update may only ask for deletion. The count
    // stays at 2.
    EXPECT_EQ (update (*cut), MSG_RESULT_DELETE);
    EXPECT_EQ (finished, 2);

    // With a delay the start callback fires when the delay runs out.
    std::unique_ptr<ZEK::ZC_BOT_TRANSFORM> later (ZEK::ZC_BOT_TRANSFORM::create (&second, &goal, 1.0f, 1.0f));
    later->setStartCallback (&startRecord);
    EXPECT_EQ (started, 1);
    // Two frames of 0.5 s use up the delay of 1 s, so the start callback belongs to the second
    // update and not to setStartCallback, as it did without a delay.
    update (*later);
    EXPECT_EQ (started, 1);
    update (*later);
    EXPECT_EQ (started, 2);
}

TEST (Bots, SwingShakesAValueAndPutsItBack)
{
    FrameTime frame (0.25f);
    float value = 5.0f;
    ZEK::ZC_BOT_SWING still (&value, 2.0f, 0.0f, 1.0f); // period 0: no strength
    // The bot noted 5 when it was made. Changing the value afterwards shows that the end restores
    // the noted value, not the one found at the update.
    value = 6.0f;
    EXPECT_EQ (update (still), MSG_RESULT_DELETE);
    EXPECT_EQ (value, 5.0f);

    ZEK::ZC_BOT_SWING fading (&value, 1.0f, 1.0f, 2.0f); // strength 1, gone after 0.5 s
    EXPECT_EQ (update (fading), 0);
    EXPECT_FLOAT_EQ (value, 5.0f + std::cos (0.25f) * 0.25f);
    // The strength reaches 0 at 0.5 s, which is this update, yet the bot still answers 0. The
    // third update puts back exactly 5 and ends it.
    EXPECT_EQ (update (fading), 0);
    EXPECT_EQ (update (fading), MSG_RESULT_DELETE);
    EXPECT_EQ (value, 5.0f);
}

// A leg of 0.5 s takes two frames of 0.25 s, so x changes by 5 per frame. The loop does not end by
// itself, which is why the test finishes it after a fixed number of frames.
TEST (Bots, MoveLoopGoesBackAndForthAndCallsBackOncePerLeg)
{
    FrameTime frame (0.25f);
    struct Row
    {
        float step;
        const char* xs;
        int legs;
    };
    // Without a step, legs end at frames 3, 5 and 7. With one of 0.5 s they end at frames 3 and 6,
    // and the end value shows twice: the frame that ends a leg already counts towards the wait, so
    // one more frame uses it up.
    const Row rows[] = {
        {0.0f, "0 5 10 5 0 5 10", 3},
        {0.5f, "0 5 10 10 5 0 0 5", 2}, // each further leg waits 0.5 s
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE (row.step);
        ZS_TRANSFORM target;
        target.setPosition (3.0f, 3.0f, 0.0f);
        const ZS_VECTOR3f begin, end ("10 0 0");
        int legs = 0;
        ZCBot_MoveLoop* loop = new ZCBot_MoveLoop (&target, &begin, &end, 0.5f, 0.0f, row.step);
        loop->setFinishCallback (&legs, &countPlain);
        ZC_BASE_LIST list;
        list.add (loop);
        std::string xs;
        const std::string expected = row.xs;
        // One frame for each word of the expected text: six blanks in "0 5 10 5 0 5 10" mean seven
        // frames.
        const long frames = std::count (expected.begin (), expected.end (), ' ') + 1;
        for (long i = 0; i < frames; ++i)
        {
            list.update ();
            xs += (xs.empty () ? "" : " ") + number (target.position.x);
        }
        EXPECT_EQ (xs, row.xs);
        // Counted before MSG_FINISH goes out, so the number covers only legs that ran to their
        // end.
        EXPECT_EQ (legs, row.legs);
        list.broadcast (MSG_FINISH, 0, 0, 0, 0, nullptr, nullptr, 0);
        list.update ();
        EXPECT_TRUE (list.empty ());
    }
}

// The callback sends MSG_FINISH to the very loop that is in the middle of its update. That must
// neither start another leg nor call back again, and the list must be empty after the same update.
TEST (Bots, MoveLoopFinishedFromItsOwnLegCallbackEnds)
{
    FrameTime frame (0.25f);
    ZS_TRANSFORM target;
    const ZS_VECTOR3f begin, end ("10 0 0");
    struct Context
    {
        ZCBot_MoveLoop* loop;
        int legs;
    } context {nullptr, 0};
    // Set only now because the callback needs the loop's address. After the list has dropped the
    // loop this pointer must not be used again, so the last checks read only legs and the target.
    context.loop = new ZCBot_MoveLoop (&target, &begin, &end, 0.5f, 0.0f, 0.0f);
    // The leg that calls back is still running when its list is cleared.
    context.loop->setFinishCallback (&context, [] (void* c) {
        Context* self = static_cast<Context*> (c);
        ++self->legs;
        self->loop->message (MSG_FINISH, 0, 0, 0, 0);
    });
    ZC_BASE_LIST list;
    list.add (context.loop);
    list.update ();
    list.update ();
    EXPECT_EQ (list.size (), 1u);
    list.update (); // the first leg ends; its callback finishes the loop, whose tick then ends it
    EXPECT_TRUE (list.empty ());
    EXPECT_EQ (context.legs, 1);
    EXPECT_EQ (target.position.x, 10.0f);
}

TEST (Bots, AnimationBotPlaysUntilTheAnimationStops)
{
    FrameTime frame (2.0f);
    ZEK::G_ANIMATION animation;
    animation.frameCount = 2;
    animation.loop = false;
    ZCBot_Animation bot (&animation, 0.0f);
    EXPECT_EQ (trace (bot, 5, [&] { return std::to_string (int (animation.playing)); }), "1 1 0|");

    // Without an animation there is nothing that could stop, so the bot keeps answering 0 for all
    // five updates.
    ZCBot_Animation empty (nullptr, 0.0f);
    EXPECT_EQ (trace (empty, 5, [] { return std::string ("-"); }), "- - - - -");
}

TEST (Bots, LerpTickHandsEachStepToItsSetter)
{
    FrameTime frame (0.25f);
    struct Seen
    {
        std::string values;
        int calls = 0;
    } seen;
    const float from = 0.0f, to = 1.0f;
    int finished = 0;
    ZCBot_LerpTick<float> bot (
        1.0f, &from, &to, &seen,
        [] (void* c, const float* v) {
            Seen* s = static_cast<Seen*> (c);
            s->values += (s->values.empty () ? "" : " ") + number (*v);
            return 0;
        },
        0.0f);
    bot.setFinishCallback (&finished, &countPlain);
    // Five updates but only four values: the first update is spent on the delay, even one of 0,
    // and does not reach the setter. The fifth hands over 1, calls back and ends.
    EXPECT_EQ (trace (bot, 10, [] { return std::string ("."); }), ". . . . .|");
    EXPECT_EQ (seen.values, "0.25 0.5 0.75 1");
    EXPECT_EQ (finished, 1);

    // Colours blend per channel.
    const ZEK::ZS_COLORf black (0xFF000000u), white (0xFFFFFFFFu);
    ZEK::ZS_COLORf last;
    ZCBot_LerpTick<ZEK::ZS_COLORf> fade (
        1.0f, &black, &white, &last,
        [] (void* c, const ZEK::ZS_COLORf* v) {
            *static_cast<ZEK::ZS_COLORf*> (c) = *v;
            return 0;
        },
        0.0f);
    // The first of these updates only ends the delay, so three of them make 0.5 s of fading. Alpha
    // is full at both ends and must stay 1.
    update (fade);
    update (fade);
    update (fade);
    EXPECT_FLOAT_EQ (last.r, 0.5f);
    EXPECT_FLOAT_EQ (last.b, 0.5f);
    EXPECT_FLOAT_EQ (last.a, 1.0f);
}

TEST (Bots, LerpTickFinishedEarlySetsTheEndOnceAndEndsAtTheNextUpdate)
{
    FrameTime frame (0.25f);
    for (float delay : {0.0f, 1.0f})
    {
        SCOPED_TRACE (delay);
        const float from = 0.0f, to = 1.0f;
        struct Seen
        {
            // A value outside the range 0 to 1 shows whether the setter was reached at all.
            float value = -1.0f;
            int calls = 0;
        } seen;
        int finished = 0;
        ZCBot_LerpTick<float> bot (
            10.0f, &from, &to, &seen,
            [] (void* c, const float* v) {
                Seen* s = static_cast<Seen*> (c);
                s->value = *v;
                ++s->calls;
                return 0;
            },
            delay);
        bot.setFinishCallback (&finished, &countPlain);
        update (bot);
        update (bot);
        // With a delay of 0 the setter has run once by now; with 1 s the two updates used only
        // half the delay and it has not run. Counting from here makes the checks hold for both.
        const int before = seen.calls;
        EXPECT_EQ (finish (bot), 0);
        // A second finish must change nothing: the end value and the callback have already been
        // delivered.
        EXPECT_EQ (finish (bot), 0);
        EXPECT_EQ (seen.value, 1.0f);
        EXPECT_EQ (seen.calls, before + 1);
        EXPECT_EQ (finished, 1);
        EXPECT_EQ (update (bot), MSG_RESULT_DELETE);
        EXPECT_EQ (seen.calls, before + 1);
        EXPECT_EQ (finished, 1);
    }
}

TEST (Bots, NoNaNFromAZeroDurationInAZeroFrame)
{
    // No time elapsed over no duration would be 0 / 0, which is NaN in floating point. The bots
    // must treat a zero duration as arrived instead of dividing.
    FrameTime frame (0.0f); // two ticks in one millisecond
    ZS_TRANSFORM target;
    const ZS_VECTOR3f from ("1 2 0"), to ("4 8 0");
    ZCBot_Move move (&target, &from, &to, 0.0f, 0.0f);
    EXPECT_EQ (trace (move, 5, [&] { return number (target.position.x) + "," + number (target.position.y); }),
               "1,2 4,8|");

    ZS_TRANSFORM goal;
    goal.setPosition (10.0f, 20.0f, 30.0f);
    goal.setScale (2.0f, 2.0f, 2.0f);
    int finished = 0;
    const ZCCallback record = counting (finished);
    std::unique_ptr<ZEK::ZC_BOT_TRANSFORM> transform (ZEK::ZC_BOT_TRANSFORM::create (&target, &goal, 0.0f, 0.0f));
    transform->setFinishCallback (&record);
    EXPECT_EQ (update (*transform), MSG_RESULT_DELETE); // finishes at its first running update
    EXPECT_EQ (finished, 1);
    // Every component is looked at, because a NaN blend factor would spread to whatever it is
    // multiplied with, even where start and end are equal.
    const float values[] = {target.position.x, target.position.y, target.position.z, target.scale.x,
                            target.scale.y,    target.scale.z,    target.rotation.x, target.rotation.y,
                            target.rotation.z, target.anchor.x,   target.anchor.y,   target.anchor.z};
    for (float v : values)
        EXPECT_FALSE (std::isnan (v));
    EXPECT_EQ (target.position.z, 30.0f);
    EXPECT_EQ (target.scale.y, 2.0f);

    // The move bot, whose 0 means one second, stands still in a zero frame.
    std::unique_ptr<ZEK::ZC_BOT_MOVE> still (ZEK::ZC_BOT_MOVE::create (&target, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (update (*still), 0);
    // The 10 was left by the transform bot above. The move bot aims at 0, but with no time passing
    // it stays at its start.
    EXPECT_EQ (target.position.x, 10.0f);
}

TEST (Bots, FinishedBotsEndAtTheNextUpdateTouchingNothing)
{
    FrameTime frame (0.25f);
    // Each kind of bot, made with a delay, on a target that the test then
    // scribbles on: after MSG_FINISH (sent twice) the next update must delete
    // the bot without calling back or writing again.
    struct Targets
    {
        ZS_TRANSFORM transform;
        ZS_TRANSFORM goal;
        Mesh4 quad {0xFF000000u};
        uint32_t flag = 0;
        int calls = 0;
        // Filled in by the test once the object exists, since it must hold the address of this
        // object's own calls.
        ZCCallback record;
        void scribble ()
        {
            transform.setPosition (-5.0f, -5.0f, -5.0f);
            quad.mesh.setColor (0x12345678u);
            flag = 99;
        }
        // The values differ from what the bots below write, so a single late write to any of the
        // three shows.
        bool scribbled () const
        {
            return transform.position.x == -5.0f && quad.vertices[0].color == 0x12345678u && flag == 99;
        }
    };
    using Make = std::function<ZC_BASE* (Targets&, float delay)>;
    const std::pair<const char*, Make> kinds[] = {
        {"move",
         [] (Targets& t, float delay) {
             ZC_BASE* bot = ZEK::ZC_BOT_MOVE::create (&t.transform, 1.0f, 0.0f, 3.0f, 3.0f, 0.0f, delay);
             bot->message (ZEK::MSG_SET_FINISH_CALLBACK, 0, 0, 0, reinterpret_cast<intptr_t> (&t.record));
             return bot;
         }},
        {"transform",
         [] (Targets& t, float delay) {
             t.goal.setPosition (3.0f, 3.0f, 0.0f);
             ZEK::ZC_BOT_TRANSFORM* bot = ZEK::ZC_BOT_TRANSFORM::create (&t.transform, &t.goal, 1.0f, delay);
             bot->setFinishCallback (&t.record);
             return static_cast<ZC_BASE*> (bot);
         }},
        {"color",
         [] (Targets& t, float delay) {
             ZC_BASE* bot = ZEK::ZC_BOT_COLOR::create (&t.quad.mesh, 1.0f, 0xFFFFFFFFu, delay);
             bot->message (ZEK::MSG_SET_FINISH_CALLBACK, 0, 0, 0, reinterpret_cast<intptr_t> (&t.record));
             return bot;
         }},
        {"sleep",
         [] (Targets& t, float delay) {
             // A sleep bot takes one time only, so the delay is added to it. When it ends it
             // writes 7 to the flag.
             return static_cast<ZC_BASE*> (ZEK::ZC_BOT_SLEEP::create (&t.flag, &t.record, 1.0f + delay, 7));
         }},
        {"swing",
         [] (Targets& t, float) {
             // Takes no delay and no callback, so its call count stays 0. That is why the test
             // asks for at most one call, not exactly one.
             return static_cast<ZC_BASE*> (new ZEK::ZC_BOT_SWING (&t.transform.position.x, 1.0f, 1.0f, 0.0f));
         }},
        {"move loop",
         [] (Targets& t, float delay) {
             const ZS_VECTOR3f begin, end ("3 3 0");
             ZCBot_MoveLoop* bot = new ZCBot_MoveLoop (&t.transform, &begin, &end, 1.0f, delay, 0.0f);
             bot->setFinishCallback (&t.calls, &countPlain);
             return static_cast<ZC_BASE*> (bot);
         }},
    };
    for (const auto& [label, make] : kinds)
        for (float delay : {0.0f, 1.0f})
        {
            SCOPED_TRACE (std::string (label) + " delay " + number (delay));
            // Declared before the list, so the list and any bot left in it are destroyed first,
            // while the targets still exist.
            Targets t;
            t.record = counting (t.calls);
            ZC_BASE_LIST list;
            list.add (make (t, delay));
            // One update brings the bots to different states before the finish: with a delay of 1
            // s they are still waiting, with 0 the delay is already over.
            list.update ();
            list.broadcast (MSG_FINISH, 0, 0, 0, 0, nullptr, nullptr, 0);
            list.broadcast (MSG_FINISH, 0, 0, 0, 0, nullptr, nullptr, 0);
            EXPECT_LE (t.calls, 1);
            const int calls = t.calls;
            // The flag must have been written by the finish itself. The scribble then sets it to
            // 99, and a second write in the last update would bring back the 7.
            if (std::string (label) == "sleep")
            {
                EXPECT_EQ (t.flag, 7u);
            }
            t.scribble ();
            list.update ();
            EXPECT_TRUE (list.empty ());
            EXPECT_TRUE (t.scribbled ());
            EXPECT_EQ (t.calls, calls);
        }
}
