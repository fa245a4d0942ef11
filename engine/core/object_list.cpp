#include "engine/core/object_list.h"

#include <algorithm>

namespace ZEK
{
// Counts a running pass; the outermost one compacts the slots emptied while
// it ran, so that indices stay valid for every pass in between.
class ZC_BASE_LIST::Pass
{
public:
    explicit Pass (ZC_BASE_LIST& list) : list (list) { ++list.passDepth; }
    ~Pass ()
    {
        if (--list.passDepth > 0)
            return;
        if (list.holes > 0)
            list.compact ();
        list.current = nullptr;
        list.previous = nullptr;
    }
    Pass (const Pass&) = delete;
    Pass& operator= (const Pass&) = delete;

private:
    ZC_BASE_LIST& list;
};

ZC_BASE_LIST::~ZC_BASE_LIST ()
{
    clear ();
}

void ZC_BASE_LIST::add (ZC_BASE* object)
{
    if (object == nullptr)
        return;
    objects.push_back (object);
    object->owner = this;
}

bool ZC_BASE_LIST::remove (ZC_BASE* object)
{
    if (object == nullptr)
        return false;
    auto found = std::find (objects.begin (), objects.end (), object);
    if (found == objects.end ())
        return false;
    takeOut (size_t (found - objects.begin ()));
    object->owner = nullptr;
    return true;
}

void ZC_BASE_LIST::clear ()
{
    // The objects leave the list before any is deleted, so that a destructor
    // that reaches back into the list finds it already empty.
    std::vector<ZC_BASE*> taken;
    if (passDepth > 0)
    {
        taken.resize (objects.size (), nullptr);
        for (size_t i = 0; i < objects.size (); ++i)
            if (objects[i] != nullptr)
            {
                std::swap (taken[i], objects[i]);
                ++holes;
            }
    }
    else
        taken.swap (objects);
    current = nullptr;
    previous = nullptr;
    for (ZC_BASE* object : taken)
        if (object != nullptr)
            dispose (object);
}

inline int ZC_BASE_LIST::deliver (size_t i, int code, float x, float y, float z, intptr_t extra,
                                  bool honourDelete, bool& gone)
{
    ZC_BASE* object = objects[i];
    busy.push_back (object);
    int result = 0;
    try
    {
        result = object->message (code, x, y, z, extra);
    }
    catch (...)
    {
        busy.pop_back ();
        settle (object);
        throw;
    }
    busy.pop_back ();
    // Slots are only emptied during a pass, never moved, so the object is
    // still in the list exactly when slot i still holds it.
    gone = objects[i] != object;
    if (honourDelete && result == MSG_RESULT_DELETE)
    {
        // By identity: a removed object belongs to its remover, a cleared
        // one is already on its way out.
        if (!gone)
        {
            takeOut (i);
            dispose (object);
        }
        gone = true;
    }
    if (!doomed.empty ())
        settle (object);
    return result;
}

void ZC_BASE_LIST::update ()
{
    if (objects.empty () || paused != 0)
        return;
    drawn = 0;
    Pass pass (*this);
    // The pass keeps its own notion of the last object visited: a nested
    // pass changes the fields, and an object taken out by its own call must
    // not be compared with the next.
    ZC_BASE* last = nullptr;
    for (size_t i = 0; i < objects.size (); ++i)
    {
        ZC_BASE* object = objects[i];
        if (object == nullptr)
            continue;
        previous = last != nullptr ? last : object;
        current = object;
        // Saturates: a wrapped count would skip the sort it asks for.
        if (object->depth > previous->depth && resortCount < 255)
            ++resortCount;
        last = object;
        if (!passes (object->updateLayer, updateValue))
            continue;
        bool gone = false;
        const int result = deliver (i, MSG_UPDATE, 0.0f, 0.0f, 0.0f, 0, true, gone);
        if (gone)
            last = nullptr;
        if (result == MSG_RESULT_STOP)
            return; // the re-sort stays pending for a later pass
    }
    // Only the outermost pass reorders: the slots of the passes below it
    // must not move.
    if (resortCount >= 1 && passDepth == 1)
    {
        if (holes > 0)
            compact ();
        resort ();
        resortCount = 0;
    }
}

void ZC_BASE_LIST::resort ()
{
    // Sorted on a copy of the depths: the comparisons then read one
    // contiguous array instead of every object again and again.
    sortKeys.clear ();
    for (ZC_BASE* object : objects)
        sortKeys.emplace_back (object->depth, object);
    auto greater = [] (const std::pair<float, ZC_BASE*>& a, const std::pair<float, ZC_BASE*>& b) {
        return a.first > b.first;
    };
    const auto first = sortKeys.begin ();
    const size_t count = sortKeys.size ();
    // A pass mostly breaks the order in one or two places (an object moved
    // in depth, one added at the end): merging each of the few ordered runs
    // into the ordered part before it is linear per run, where a full sort is
    // n log n. Both are stable, so they give the same order.
    constexpr size_t kMergedRuns = 8;
    size_t breaks = 0;
    for (size_t i = 1; i < count && breaks <= kMergedRuns; ++i)
        if (greater (sortKeys[i], sortKeys[i - 1]))
            ++breaks;
    if (breaks > kMergedRuns)
        std::stable_sort (first, sortKeys.end (), greater);
    else
        for (size_t i = 1; i < count;)
        {
            if (!greater (sortKeys[i], sortKeys[i - 1]))
            {
                ++i;
                continue;
            }
            size_t end = i + 1;
            while (end < count && !greater (sortKeys[end], sortKeys[end - 1]))
                ++end;
            // The run's first key is its largest: the ordered part down to
            // it stays where it is.
            const auto run = first + std::ptrdiff_t (i);
            const auto from = std::upper_bound (first, run, *run, greater);
            std::inplace_merge (from, run, first + std::ptrdiff_t (end), greater);
            i = end;
        }
    for (size_t i = 0; i < count; ++i)
        objects[i] = sortKeys[i].second;
}

void ZC_BASE_LIST::draw ()
{
    if (objects.empty ())
        return;
    drawn = 1;
    Pass pass (*this);
    for (size_t i = objects.size (); i-- > 0;)
    {
        ZC_BASE* object = objects[i];
        if (object == nullptr || !passes (object->drawLayer, drawValue))
            continue;
        current = object;
        bool gone = false;
        if (deliver (i, MSG_DRAW, 0.0f, 0.0f, 0.0f, 0, false, gone) == MSG_RESULT_STOP)
            return;
    }
}

int ZC_BASE_LIST::broadcast (int code, float x, float y, float z, intptr_t extra, const char* name,
                             const char* lastname, uint32_t id)
{
    int answer = 0;
    Pass pass (*this);
    for (size_t i = 0; i < objects.size (); ++i)
    {
        ZC_BASE* object = objects[i];
        if (object == nullptr)
            continue;
        if (name != nullptr && object->name != name)
            continue;
        if (lastname != nullptr && object->lastname != lastname)
            continue;
        if (id != 0 && object->id != id)
            continue;
        bool gone = false;
        answer = deliver (i, code, x, y, z, extra, false, gone);
    }
    return answer;
}

bool ZC_BASE_LIST::depthGreater (const ZC_BASE* a, const ZC_BASE* b)
{
    if (a == nullptr || b == nullptr)
        return false;
    return a->depth > b->depth;
}

size_t ZC_BASE_LIST::size () const
{
    return objects.size () - holes;
}

bool ZC_BASE_LIST::empty () const
{
    return size () == 0;
}

ZC_BASE* ZC_BASE_LIST::at (size_t i) const
{
    if (holes == 0)
        return i < objects.size () ? objects[i] : nullptr;
    for (ZC_BASE* object : objects)
        if (object != nullptr && i-- == 0)
            return object;
    return nullptr;
}

bool ZC_BASE_LIST::passes (uint8_t layer, uint8_t value) const
{
    switch (filterMode)
    {
    case 2: return layer <= value;
    case 3: return layer == value;
    case 5: return layer >= value;
    case 6: return layer != value;
    default: return true;
    }
}

void ZC_BASE_LIST::takeOut (size_t slot)
{
    if (passDepth > 0)
    {
        objects[slot] = nullptr;
        ++holes;
    }
    else
        objects.erase (objects.begin () + std::ptrdiff_t (slot));
}

void ZC_BASE_LIST::dispose (ZC_BASE* object)
{
    if (isBusy (object))
        doomed.push_back (object);
    else
        delete object;
}

void ZC_BASE_LIST::settle (ZC_BASE* object)
{
    if (doomed.empty () || isBusy (object))
        return;
    auto found = std::find (doomed.begin (), doomed.end (), object);
    if (found == doomed.end ())
        return;
    doomed.erase (found);
    delete object;
}

bool ZC_BASE_LIST::isBusy (const ZC_BASE* object) const
{
    return std::find (busy.begin (), busy.end (), object) != busy.end ();
}

void ZC_BASE_LIST::compact ()
{
    std::erase (objects, nullptr);
    holes = 0;
}

ZC_BOT_QUEUE::~ZC_BOT_QUEUE ()
{
    clear ();
}

void ZC_BOT_QUEUE::add (ZC_BASE* object)
{
    if (object != nullptr)
        objects.push_back (object);
}

void ZC_BOT_QUEUE::clear ()
{
    std::deque<ZC_BASE*> taken;
    taken.swap (objects);
    for (ZC_BASE* object : taken)
    {
        if (object == running)
            runningCleared = true; // deleted when its update returns
        else
            delete object;
    }
}

bool ZC_BOT_QUEUE::update ()
{
    if (objects.empty ())
        return false;
    if (running != nullptr)
        return true; // an update reached from the running object's own update
    while (!objects.empty ())
    {
        ZC_BASE* object = objects.front ();
        running = object;
        runningCleared = false;
        int result = 0;
        try
        {
            result = object->message (MSG_UPDATE, 0.0f, 0.0f, 0.0f, 0);
        }
        catch (...)
        {
            running = nullptr;
            if (runningCleared)
                delete object;
            throw;
        }
        running = nullptr;
        if (runningCleared)
            delete object; // the queue was cleared (and may hold new objects)
        else if (result == MSG_RESULT_DELETE)
        {
            // Only clear takes objects out, so the object is still first.
            objects.pop_front ();
            delete object;
        }
        if (result != MSG_RESULT_DELETE)
            return true;
    }
    return true;
}
}
