/*
 * Keeps a table of handlers in each listener and calls them from a notifier in list order, either
 * at once or from a queue that flush empties. Listener and notifier point at each other, and both
 * destructors work on that link. Registrations made while dispatching is set wait in pendingAdd
 * until a delivery ends. A listener destroyed during a delivery leaves a null slot, so the loops
 * test each pointer.
 */
#include "engine/core/notifier.h"

#include <algorithm>

namespace ZEK
{
// The stored contexts are copied too, so the copy's handlers still act on the object the original
// named.
gListener::gListener (const gListener& other) : handlers (other.handlers) {}

gListener& gListener::operator= (const gListener& other)
{
    // notifier is left alone: a registered target stays registered and answers with the new
    // handlers.
    handlers = other.handlers;
    return *this;
}

gListener::~gListener ()
{
    if (notifier != nullptr)
        notifier->removeListener (this);
}

void gListener::invoke (int event) const
{
    invokeWith<> (event);
}

gNotifier::Delivery::Delivery (gNotifier& notifier) : notifier (notifier)
{
    notifier.dispatching = true;
    ++notifier.deliveryDepth;
}

gNotifier::Delivery::~Delivery ()
{
    notifier.applyPendingListeners ();
    notifier.dispatching = false;
    // Slots are dropped only at depth 0, because an outer delivery is still counting through the
    // list by index.
    if (--notifier.deliveryDepth == 0)
    {
        auto& list = notifier.listeners;
        list.erase (std::remove (list.begin (), list.end (), nullptr), list.end ());
    }
}

gNotifier::~gNotifier ()
{
    for (gListener* listener : listeners)
        if (listener != nullptr && listener->notifier == this)
            listener->notifier = nullptr;
    for (gListener* listener : pendingAdd)
        if (listener->notifier == this)
            listener->notifier = nullptr;
}

void gNotifier::addListener (gListener* listener)
{
    if (listener == nullptr)
        return;
    if (std::find (listeners.begin (), listeners.end (), listener) != listeners.end ())
        return;
    // A listener waiting in pendingAdd would otherwise be merged twice and
    // hear every event twice.
    if (std::find (pendingAdd.begin (), pendingAdd.end (), listener) != pendingAdd.end ())
        return;
    listener->notifier = this;
    if (dispatching)
        pendingAdd.push_back (listener);
    else
        listeners.push_back (listener);
}

void gNotifier::send (int event, bool deferred)
{
    if (deferred)
    {
        queue.push_back (event);
        return;
    }
    Delivery delivery (*this);
    // By index with the length read anew: handlers may append listeners.
    for (std::size_t i = 0; i < listeners.size (); ++i)
        if (gListener* listener = listeners[i])
            listener->invoke (event);
}

void gNotifier::flush ()
{
    if (flushing || queue.empty ())
        return;
    // Runs after the delivery's own end, also when a handler throws.
    struct FlushEnd
    {
        gNotifier& notifier;
        ~FlushEnd ()
        {
            notifier.queue.clear ();
            notifier.flushing = false;
        }
    } flushEnd {*this};
    flushing = true;
    Delivery delivery (*this);
    // Handlers may queue more ids (delivered in this flush) and append
    // listeners, so both loops go by index. Each id goes to the listeners
    // present when its delivery begins.
    for (std::size_t k = 0; k < queue.size (); ++k)
    {
        // Copied out, since a handler that queues another id may make the vector reallocate.
        const int event = queue[k];
        // With 3 listeners, a fourth merged by a nested send during this id lands at index 3 and
        // is not reached; the next id reads 4 and includes it.
        const std::size_t present = listeners.size ();
        for (std::size_t i = 0; i < present && i < listeners.size (); ++i)
            if (gListener* listener = listeners[i])
                listener->invoke (event);
    }
}

void gNotifier::applyPendingListeners ()
{
    for (std::size_t i = 0; i < pendingAdd.size (); ++i)
        listeners.push_back (pendingAdd[i]);
    pendingAdd.clear ();
    for (std::size_t i = 0; i < pendingRemove.size (); ++i)
    {
        auto found = std::find (listeners.begin (), listeners.end (), pendingRemove[i]);
        if (found != listeners.end ())
            listeners.erase (found);
    }
    pendingRemove.clear ();
}

void gNotifier::removeListener (gListener* listener)
{
    listener->notifier = nullptr;
    pendingAdd.erase (std::remove (pendingAdd.begin (), pendingAdd.end (), listener), pendingAdd.end ());
    pendingRemove.erase (std::remove (pendingRemove.begin (), pendingRemove.end (), listener),
                         pendingRemove.end ());
    // Erasing would shift the slots under a running loop: if B in A, B, C destroys A, C moves to
    // index 1 and the loop, going on to 2, misses it.
    if (deliveryDepth > 0)
        std::replace (listeners.begin (), listeners.end (), listener, static_cast<gListener*> (nullptr));
    else
        listeners.erase (std::remove (listeners.begin (), listeners.end (), listener), listeners.end ());
}
}
