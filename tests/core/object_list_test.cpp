#include "engine/core/object_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using ZEK::ZC_BASE;
using ZEK::ZC_BASE_LIST;
using ZEK::ZC_BOT_QUEUE;

namespace
{
using Log = std::vector<std::string>;

// Logs "<label><code>" for each message ("a1" update, "a2" draw) and "~<label>"
// when deleted; answers what its action returns (0 without one). The action
// touches the probe after the list call it makes, so ASan sees an object
// deleted while its own message still runs.
class Probe : public ZC_BASE
{
public:
    Probe (std::string label, Log& log, float depth = 0.0f) : label (std::move (label)), log (log)
    {
        this->depth = depth;
    }
    ~Probe () override { log.push_back ("~" + label); }

    int message (int code, float, float, float, intptr_t extra) override
    {
        log.push_back (label + std::to_string (code));
        lastExtra = extra;
        int answer = 0;
        if (action)
            answer = action (code);
        ++calls; // after the action: the probe must still be alive here
        return answer;
    }

    std::string label;
    Log& log;
    std::function<int (int)> action;
    intptr_t lastExtra = 0;
    int calls = 0;
};

std::string joined (const Log& log)
{
    std::string text;
    for (const std::string& entry : log)
        text += (text.empty () ? "" : " ") + entry;
    return text;
}

std::string depths (const ZC_BASE_LIST& list)
{
    std::string text;
    for (size_t i = 0; i < list.size (); ++i)
        text += (text.empty () ? "" : " ") + static_cast<Probe*> (list.at (i))->label;
    return text;
}
}

TEST (ObjectList, SortsLargestDepthFirstAndDrawsItLast)
{
    Log log;
    ZC_BASE_LIST list;
    list.add (new Probe ("d1", log, 1.0f));
    list.add (new Probe ("d3", log, 3.0f));
    list.add (new Probe ("d2", log, 2.0f));
    list.update ();
    EXPECT_EQ (joined (log), "d11 d31 d21");
    EXPECT_EQ (depths (list), "d3 d2 d1");
    EXPECT_EQ (list.resortCount, 0);

    log.clear ();
    list.draw ();
    EXPECT_EQ (joined (log), "d12 d22 d32");
    EXPECT_EQ (list.drawn, 1);
    list.update ();
    EXPECT_EQ (list.drawn, 0);

    // Equal depths keep their order through a re-sort, frame after frame.
    ZC_BASE_LIST equal;
    equal.add (new Probe ("a", log, 1.0f));
    equal.add (new Probe ("b", log, 2.0f));
    equal.add (new Probe ("c", log, 2.0f));
    equal.add (new Probe ("d", log, 1.0f));
    equal.add (new Probe ("e", log, 2.0f));
    for (int frame = 0; frame < 3; ++frame)
    {
        equal.update ();
        EXPECT_EQ (depths (equal), "b c e a d");
    }

    // Many breaks in the order (a full sort rather than a few merges): still stable.
    ZC_BASE_LIST zigzag;
    std::string ones, zeros;
    for (int i = 0; i < 24; ++i)
    {
        const std::string label (1, char ('a' + i));
        zigzag.add (new Probe (label, log, float (i % 2)));
        (i % 2 != 0 ? ones : zeros) += (i < 2 ? "" : " ") + label;
    }
    zigzag.update ();
    EXPECT_EQ (depths (zigzag), ones + " " + zeros);
}

TEST (ObjectList, DeleteAnswerKeepsTheSuccessorInThePass)
{
    Log log;
    ZC_BASE_LIST list;
    Probe* a = new Probe ("a", log);
    a->action = [] (int) -> int { return ZEK::MSG_RESULT_DELETE; };
    list.add (a);
    list.add (new Probe ("b", log));
    list.add (new Probe ("c", log));
    list.update ();
    EXPECT_EQ (joined (log), "a1 ~a b1 c1");
    EXPECT_EQ (depths (list), "b c");
}

TEST (ObjectList, StopEndsThePassWithTheResortPending)
{
    Log log;
    ZC_BASE_LIST list;
    list.add (new Probe ("d1", log, 1.0f));
    Probe* stopper = new Probe ("d2", log, 2.0f);
    stopper->action = [] (int) -> int { return ZEK::MSG_RESULT_STOP; };
    list.add (stopper);
    list.add (new Probe ("d3", log, 3.0f));
    list.update ();
    EXPECT_EQ (joined (log), "d11 d21");
    EXPECT_EQ (depths (list), "d1 d2 d3");
    EXPECT_EQ (list.resortCount, 1);

    stopper->action = nullptr;
    log.clear ();
    list.update ();
    EXPECT_EQ (joined (log), "d11 d21 d31");
    EXPECT_EQ (depths (list), "d3 d2 d1");
}

TEST (ObjectList, FilterModesAndLayers)
{
    // Pass value 1 (the default) against layers 0, 1 and 2.
    struct Row
    {
        uint32_t mode;
        bool layer0, layer1, layer2;
    };
    const Row rows[] = {
        {2, true, true, false},  // layer <= value
        {3, false, true, false}, // layer == value
        {4, true, true, true},   // always
        {5, false, true, true},  // layer >= value (the default)
        {6, true, false, true},  // layer != value
        {9, true, true, true},   // unknown: always
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE ("mode " + std::to_string (row.mode));
        Log log;
        ZC_BASE_LIST list;
        list.filterMode = row.mode;
        for (uint8_t layer = 0; layer < 3; ++layer)
        {
            Probe* p = new Probe (std::to_string (layer), log);
            p->updateLayer = layer;
            p->drawLayer = layer;
            list.add (p);
        }
        list.update ();
        list.draw ();
        std::string expected;
        auto expect = [&expected] (bool on, const char* entry) {
            if (on)
                expected += (expected.empty () ? "" : " ") + std::string (entry);
        };
        expect (row.layer0, "01");
        expect (row.layer1, "11");
        expect (row.layer2, "21");
        expect (row.layer2, "22");
        expect (row.layer1, "12");
        expect (row.layer0, "02");
        EXPECT_EQ (joined (log), expected);
    }

    // Under the default mode a drawLayer of 0 is updated, never drawn, and
    // an updateLayer of 0 drawn, never updated.
    Log log;
    ZC_BASE_LIST list;
    Probe* bot = new Probe ("bot", log);
    bot->drawLayer = 0;
    Probe* picture = new Probe ("pic", log);
    picture->updateLayer = 0;
    list.add (bot);
    list.add (picture);
    list.update ();
    list.draw ();
    EXPECT_EQ (joined (log), "bot1 pic2");
}

TEST (ObjectList, BroadcastFiltersAndAnswersTheLast)
{
    Log log;
    ZC_BASE_LIST list;
    const uint32_t other = 0x12345678u;
    auto make = [&] (const char* label, const char* name, const char* lastname, uint32_t id, int answer) {
        Probe* p = new Probe (label, log);
        p->name = name;
        p->lastname = lastname;
        p->id = id;
        p->action = [answer] (int) { return answer; };
        list.add (p);
    };
    make ("m1", "bot_move", "nolastname", ZEK::ZC_NOID, 7);
    make ("s", "bot_sleep", "tail", ZEK::ZC_NOID, 8);
    make ("m2", "bot_move", "tail", other, ZEK::MSG_RESULT_DELETE);
    make ("c", "nonamed", "nolastname", other, 9);

    struct Row
    {
        const char* name;
        const char* lastname;
        uint32_t id;
        const char* reached;
        int answer;
    };
    const Row rows[] = {
        {nullptr, nullptr, 0, "m145 s45 m245 c45", 9},
        {"bot_move", nullptr, 0, "m145 m245", ZEK::MSG_RESULT_DELETE},
        {nullptr, "tail", 0, "s45 m245", ZEK::MSG_RESULT_DELETE},
        {nullptr, nullptr, other, "m245 c45", 9},
        {"bot_move", "tail", ZEK::ZC_NOID, "", 0},
        {"nobody", nullptr, 0, "", 0},
    };
    for (const Row& row : rows)
    {
        log.clear ();
        EXPECT_EQ (list.broadcast (ZEK::MSG_FINISH, 1, 2, 3, 77, row.name, row.lastname, row.id), row.answer);
        EXPECT_EQ (joined (log), row.reached);
    }
    // A broadcast deletes nothing, whatever the answers.
    EXPECT_EQ (list.size (), 4u);
    EXPECT_EQ (static_cast<Probe*> (list.at (0))->lastExtra, 77);
}

TEST (ObjectList, RemoveHandsTheObjectBackAndClearDeletes)
{
    Log log;
    ZC_BASE_LIST list;
    Probe* a = new Probe ("a", log);
    list.add (a);
    list.add (new Probe ("b", log));
    EXPECT_EQ (a->owner, &list);
    EXPECT_TRUE (list.remove (a));
    EXPECT_EQ (a->owner, nullptr);
    EXPECT_FALSE (list.remove (a));
    list.clear ();
    EXPECT_TRUE (list.empty ());
    EXPECT_EQ (joined (log), "~b");
    delete a;

    // The destructor deletes what is left.
    {
        ZC_BASE_LIST scoped;
        scoped.add (new Probe ("c", log));
    }
    EXPECT_EQ (log.back (), "~c");
}

TEST (ObjectList, BotQueueStartsTheNextBotInTheSameFrame)
{
    Log log;
    ZC_BOT_QUEUE queue;
    EXPECT_FALSE (queue.update ());
    Probe* first = new Probe ("a", log);
    int frames = 0;
    first->action = [&frames] (int) -> int { return ++frames == 2 ? ZEK::MSG_RESULT_DELETE : 0; };
    queue.add (first);
    queue.add (new Probe ("b", log));
    queue.add (new Probe ("c", log));
    EXPECT_TRUE (queue.update ());
    EXPECT_EQ (joined (log), "a1");
    log.clear ();
    EXPECT_TRUE (queue.update ());
    EXPECT_EQ (joined (log), "a1 ~a b1");
    EXPECT_EQ (queue.size (), 2u);

    // Emptied from the running bot's own update and refilled: the running bot
    // is deleted once, after its update, and the new one waits for the next frame.
    log.clear ();
    ZC_BOT_QUEUE refilled;
    Probe* front = new Probe ("x", log);
    front->action = [&refilled, &log] (int) {
        refilled.clear ();
        refilled.add (new Probe ("y", log));
        return 0;
    };
    refilled.add (front);
    refilled.add (new Probe ("z", log));
    EXPECT_TRUE (refilled.update ());
    EXPECT_EQ (joined (log), "x1 ~z ~x");
    log.clear ();
    EXPECT_TRUE (refilled.update ());
    EXPECT_EQ (joined (log), "y1");
}

// Lists changed by the callbacks of the objects they are messaging.

namespace
{
enum class PassKind
{
    Update,
    Draw,
    Broadcast,
    NestedUpdate // an update that a broadcast's object starts
};

void run (ZC_BASE_LIST& list, PassKind kind)
{
    switch (kind)
    {
    case PassKind::Update: list.update (); break;
    case PassKind::Draw: list.draw (); break;
    case PassKind::Broadcast: list.broadcast (ZEK::MSG_REFRESH, 0, 0, 0, 0, nullptr, nullptr, 0); break;
    case PassKind::NestedUpdate: list.broadcast (ZEK::MSG_REFRESH, 0, 0, 0, 0, nullptr, nullptr, 0); break;
    }
}
}

TEST (ObjectList, ClearInsideAnyPassDeletesEachObjectOnceAndMessagesNoneAgain)
{
    const PassKind kinds[] = {PassKind::Update, PassKind::Draw, PassKind::Broadcast, PassKind::NestedUpdate};
    for (PassKind kind : kinds)
    {
        SCOPED_TRACE (int (kind));
        Log log;
        ZC_BASE_LIST list;
        Probe* a = new Probe ("a", log);
        Probe* b = new Probe ("b", log);
        Probe* c = new Probe ("c", log);
        // Drawing runs from the last object to the first: b clears in every
        // kind of pass, with a on one side and c on the other.
        list.add (a);
        list.add (b);
        list.add (c);
        int nested = 0;
        b->action = [&list, &log, kind, &nested] (int code) -> int {
            if (kind == PassKind::NestedUpdate && code == ZEK::MSG_REFRESH)
            {
                list.update (); // b clears from inside this nested update
                return 0;
            }
            if (kind == PassKind::NestedUpdate && ++nested > 1)
                return 0;
            // A window shown again from its hide callback: its list is
            // cleared and refilled.
            list.clear ();
            list.add (new Probe ("n", log));
            return ZEK::MSG_RESULT_DELETE; // already cleared: deleted once
        };
        run (list, kind);

        const std::string expected[] = {
            "a1 b1 ~a ~c ~b n1",       // update: the new object is updated in the pass
            "c2 b2 ~a ~c ~b",          // draw: from the last, nothing added is drawn
            "a56 b56 ~a ~c ~b n56",    // broadcast: the new object is reached
            "a56 b56 a1 b1 ~a ~c n1 ~b n56", // nested: b dies when its outer call returns
        };
        EXPECT_EQ (joined (log), expected[int (kind)]);
        ASSERT_EQ (list.size (), 1u);
        EXPECT_EQ (static_cast<Probe*> (list.at (0))->label, "n");
    }
}

TEST (ObjectList, RemovalDuringUpdateSkipsNobody)
{
    Log log;
    ZC_BASE_LIST list;
    Probe* a = new Probe ("a", log);
    Probe* b = new Probe ("b", log);
    Probe* c = new Probe ("c", log);
    Probe* d = new Probe ("d", log);
    list.add (a);
    list.add (b);
    list.add (c);
    list.add (d);
    // b takes out the object before it and the one behind it, then adds one.
    b->action = [&] (int) {
        EXPECT_TRUE (list.remove (a));
        EXPECT_TRUE (list.remove (c));
        list.add (new Probe ("e", log));
        return 0;
    };
    // d removes itself and answers delete: it stays with its remover.
    d->action = [&] (int) -> int {
        EXPECT_TRUE (list.remove (d));
        return ZEK::MSG_RESULT_DELETE;
    };
    list.update ();
    EXPECT_EQ (joined (log), "a1 b1 d1 e1");
    EXPECT_EQ (depths (list), "b e");
    EXPECT_EQ (a->owner, nullptr);
    EXPECT_EQ (d->owner, nullptr);
    delete a;
    delete c;
    delete d;

    // The next pass sees the compacted list.
    log.clear ();
    b->action = nullptr;
    list.update ();
    EXPECT_EQ (joined (log), "b1 e1");
}

TEST (ObjectList, AnObjectDeletedFromANestedPassOutlivesItsOuterCall)
{
    Log log;
    ZC_BASE_LIST list;
    Probe* a = new Probe ("a", log);
    int depth = 0;
    a->action = [&] (int) -> int {
        if (++depth == 1)
        {
            list.update (); // the nested pass deletes a, whose outer call runs on
            log.push_back ("back");
            return 0;
        }
        return ZEK::MSG_RESULT_DELETE;
    };
    list.add (a);
    list.add (new Probe ("b", log));
    list.update ();
    EXPECT_EQ (joined (log), "a1 a1 b1 back ~a b1");
    EXPECT_EQ (depths (list), "b");
}
