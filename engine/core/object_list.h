// Objects driven by numbered messages (bots, timers, page items, effects,
// card animations), the list that owns, orders, updates and draws them, and
// the queue that runs its objects one after another. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace ZEK
{
class ZC_BASE_LIST;

// The message codes; an object answers 0 to a code it does not handle.
enum MESSAGE_ID : int
{
    MSG_UPDATE = 1,               // advance one frame by g_frameTime
    MSG_DRAW = 2,                 // draw yourself; bots ignore it
    MSG_SET_POSITION = 12,        // place the object at (x, y)
    MSG_GET_WIDTH = 23,           // answer the width in pixels
    MSG_GET_HEIGHT = 24,          // answer the height in pixels
    MSG_SET_HOT_SPOT = 25,        // extra = hot-spot code
    MSG_SET_PARENT = 32,          // extra = ZS_TRANSFORM* parent of the object's transform
    MSG_SET_FINISH_CALLBACK = 38, // extra = const ZCCallback*, copied as the finish callback
    MSG_FINISH = 45,              // jump to the end state now
    MSG_MOUSE_DOWN = 47,          // extra = key code (1 left, 2 right, 4 middle)
    MSG_MOUSE_UP = 48,            // extra = key code; MSG_RESULT_STOP: the object took the click
    MSG_MOUSE_MOVE = 49,          // the mouse moved (position from the input state)
    MSG_ACTIVATE = 50,            // the owning window is activated (restore resources)
    MSG_DEACTIVATE = 51,          // the owning window is deactivated (release resources)
    MSG_REFRESH = 56              // re-read your state
};

// The answers with a meaning; every other answer is ordinary.
enum MESSAGE_RESULT : int
{
    MSG_RESULT_DELETE = -113, // finished: the list that updated the object deletes it
    MSG_RESULT_STOP = -109    // consumed: the pass stops
};

// The default id: the bytes "noid" as one 32-bit word (in memory order).
inline constexpr uint32_t ZC_NOID =
    uint32_t ('n') | uint32_t ('o') << 8 | uint32_t ('i') << 16 | uint32_t ('d') << 24;

class ZC_BASE
{
public:
    // What a pass reads of every object comes first, beside the vtable
    // pointer, so that a pass touches one cache line of each object it skips.
    float depth = 0.0f;             // larger depths come first in a list and are drawn last, on top
    uint8_t updateLayer = 1;        // compared with a list's updateValue
    uint8_t drawLayer = 1;          // compared with a list's drawValue; bots set 0
    uint32_t id = ZC_NOID;
    ZC_BASE_LIST* owner = nullptr;  // the list holding the object; cleared by remove
    std::string name = "nonamed";
    std::string lastname = "nolastname";

    ZC_BASE () = default;
    ZC_BASE (const ZC_BASE&) = delete;
    ZC_BASE& operator= (const ZC_BASE&) = delete;
    virtual ~ZC_BASE () = default;

    // code is a MESSAGE_ID; extra carries a number or a pointer.
    virtual int message (int code, float x, float y, float z, intptr_t extra) = 0;
};

// Owns its objects from add until it deletes them (MSG_RESULT_DELETE during
// update, clear, or its own destruction) or remove hands one back.
//
// Messages may change the list they come from: an object can add, remove or
// clear while a pass (update, draw, broadcast, nested or not) is messaging
// it. Such changes take effect at once for the passes running: a removed or
// cleared object is never messaged again, an added one is visited by update
// and broadcast passes that have not yet reached the end. An object whose
// message call is still running is deleted only after the call returns.
// The list itself must outlive its passes.
class ZC_BASE_LIST
{
public:
    ZC_BASE* current = nullptr;   // the object being updated or drawn; null outside a pass
    uint8_t resortCount = 0;      // out-of-order pairs met by the updates since the last sort (at most 255)
    ZC_BASE* previous = nullptr;  // the object updated before current; null outside a pass
    uint8_t updateValue = 1;
    uint32_t filterMode = 5;      // 2 <=, 3 ==, 4 always, 5 >=, 6 !=, else always: layer against value
    uint8_t drawValue = 1;
    uint8_t drawn = 0;            // set by a draw pass, cleared by an update pass
    uint8_t paused = 0;           // an update of a paused list does nothing

    ZC_BASE_LIST () = default;
    ZC_BASE_LIST (const ZC_BASE_LIST&) = delete;
    ZC_BASE_LIST& operator= (const ZC_BASE_LIST&) = delete;
    // Deletes what the list still holds.
    ~ZC_BASE_LIST ();

    // Appends object (null is ignored); the list owns it. The depth order is
    // restored by the next update.
    void add (ZC_BASE* object);
    // Takes the first occurrence out without deleting it and clears its
    // owner; false when absent.
    bool remove (ZC_BASE* object);
    // Deletes every object.
    void clear ();

    // MSG_UPDATE to each object whose updateLayer passes the filter, in order.
    // MSG_RESULT_DELETE: the answering object is deleted and the pass goes on
    // with the next; MSG_RESULT_STOP ends the pass. Then, when depths were
    // met out of order, the list is sorted, larger depth first (equal depths
    // keep their order); an update nested in another pass of the list leaves
    // the sort to a later one.
    void update ();
    // MSG_DRAW from the last object to the first, to each whose drawLayer
    // passes the filter; MSG_RESULT_STOP ends the pass.
    void draw ();
    // The message to each object in order, skipping those whose name or
    // lastname differs from a given (non-null) one or whose id differs from a
    // given (non-zero) one. Deletes nothing, never stops; the last answer, 0
    // when no object got the message.
    int broadcast (int code, float x, float y, float z, intptr_t extra, const char* name, const char* lastname,
                   uint32_t id);

    // a.depth > b.depth; false when either is null.
    static bool depthGreater (const ZC_BASE* a, const ZC_BASE* b);

    // The objects held, in order.
    size_t size () const;
    bool empty () const;
    // The i-th object held (0 first); null past the end.
    ZC_BASE* at (size_t i) const;

private:
    class Pass;

    bool passes (uint8_t layer, uint8_t value) const;
    // Sends the message to objects[i], keeping the object alive through the
    // call. With honourDelete, an answer of MSG_RESULT_DELETE deletes it.
    // gone: the object is no longer in slot i afterwards.
    int deliver (size_t i, int code, float x, float y, float z, intptr_t extra, bool honourDelete,
                 bool& gone);
    // Takes the object out of its slot (emptied during a pass, erased outside).
    void takeOut (size_t slot);
    // Deletes object now, or when its last running message call returns.
    void dispose (ZC_BASE* object);
    // Deletes object if it waits for its calls to return and none is left.
    void settle (ZC_BASE* object);
    bool isBusy (const ZC_BASE* object) const;
    void compact ();
    // Orders the (compacted) objects by depth, larger first, equal depths
    // keeping their order.
    void resort ();

    std::vector<ZC_BASE*> objects;   // null slots only while a pass runs
    std::vector<std::pair<float, ZC_BASE*>> sortKeys; // the re-sort's scratch, kept between passes
    int passDepth = 0;               // passes running, nested ones counted
    size_t holes = 0;                // slots emptied during the passes running
    std::vector<ZC_BASE*> busy;      // objects whose message call is running, innermost last
    std::vector<ZC_BASE*> doomed;    // taken out to be deleted once their calls return
};

// Runs its objects one after another: only the first is updated, and when it
// finishes the next starts in the same frame.
class ZC_BOT_QUEUE
{
public:
    ZC_BOT_QUEUE () = default;
    ZC_BOT_QUEUE (const ZC_BOT_QUEUE&) = delete;
    ZC_BOT_QUEUE& operator= (const ZC_BOT_QUEUE&) = delete;
    ~ZC_BOT_QUEUE ();

    // Appends object (null is ignored); the queue owns it.
    void add (ZC_BASE* object);
    // Deletes every object (the running one once its update returns).
    void clear ();
    // MSG_UPDATE to the first object; while it answers MSG_RESULT_DELETE it
    // is deleted and the next one is updated at once. False when empty.
    bool update ();

    size_t size () const { return objects.size (); }
    bool empty () const { return objects.empty (); }

private:
    std::deque<ZC_BASE*> objects;
    ZC_BASE* running = nullptr;   // the object whose update is running
    bool runningCleared = false;  // clear took the running object out
};
}
