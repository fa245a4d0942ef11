// The event bus: one notifier carries the game's notifications, in
// registration order, to every listener that holds a handler for the event.
// An event without a value is delivered at once or queued until the next
// flush; an event with a value is always delivered at once. Main thread only.
#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include <boost/any.hpp>

#include "engine/data/closure.h"

class gcCard;
class ZCTutorialStep;

namespace ZEK
{
struct G_TROPHY;
class gPlist;
}

// The event ids with the handler closure each one takes (Closure<void()>
// where nothing else is said). The ids marked "queued" are always sent for
// the next flush by their senders.
enum gEventId
{
    EV_OPTION_SOUND_VOLUME = 0,
    EV_OPTION_MUSIC_VOLUME = 1,
    EV_OPTION_FULLSCREEN = 2,
    EV_OPTION_GAME_CURSOR = 3,
    EV_OPTION_CARD_BACK = 4,
    EV_OPTION_CARD_FACES = 5,
    EV_TUTORIAL_STEP_STARTED = 6,    // Closure<void(ZCTutorialStep*)>
    EV_TUTORIAL_STEP_ENDED = 7,      // Closure<void(ZCTutorialStep*)>
    EV_TUTORIAL_STEP_COMPLETED = 8,  // Closure<void(ZCTutorialStep*)>
    EV_TUTORIAL_FINISHED = 9,
    EV_SHOP_CLOSE = 10,              // nothing sends it
    EV_LEVEL_STARTED = 11,           // queued
    EV_LEVEL_OPENED = 12,            // queued
    EV_CARDS_LANDED = 13,            // queued
    EV_CHAIN_CHECK_WIN = 14,         // queued
    EV_LEVEL_WON = 15,               // queued
    EV_TAKE_UNDONE = 16,
    EV_STOCK_EMPTY = 17,
    EV_PROPERTY_CHANGED = 18,        // Closure<void(const char*, const ZEK::gPlist*)>: name, its dictionary
    EV_NEXT_LEVEL = 19,              // queued
    EV_BOARD_CLICKED = 20,
    EV_STREAK_BONUS = 21,            // Closure<void(unsigned int)>: the bonus
    EV_CARD_RESTORED = 22,           // Closure<void(gcCard*)>
    EV_SHUFFLE_USED = 23,            // Closure<void(std::vector<int>*)>: null on use, the saved values on undo
    EV_JOKER_USED = 24,              // queued
    EV_TAKE_STARTED = 25,
    EV_CARDS_DEALT = 26,             // queued
    EV_CARD_SELECTED = 27,           // Closure<void(gcCard*)>
    EV_PAIR_CHOSEN = 28,             // Closure<void(gcCard*, gcCard*)>
    EV_PAIR_REMOVED = 29,            // Closure<void(gcCard*, gcCard*)>
    EV_PAIR_RESTORED = 30,           // Closure<void(gcCard*, gcCard*)>
    EV_CHAIN_CARD_RESTORED = 31,     // Closure<void(gcCard*)>
    // 32 is not used.
    EV_CHAIN_CARD_CLICKED = 33,      // Closure<void(gcCard*)>
    EV_CHAIN_MATCHED = 34,           // Closure<void(gcCard*)>
    EV_CHAIN_CARD_REMOVED = 35,      // Closure<void(gcCard*)>
    EV_STOCK_CLICKED = 36,           // the player asks for a take from the stock
    EV_TROPHY_UNLOCKED = -1,         // Closure<void(ZEK::G_TROPHY*)>; sent by a trophy list given a notifier
};

namespace ZEK
{
class gNotifier;

// A table from event id to one handler. A class becomes a listener by
// deriving from it, filling the table in its constructor and registering
// with the bus. A destroyed listener takes itself out of the bus it is in.
class gListener
{
public:
    gListener () = default;
    // A copy has the same handlers but is not registered anywhere.
    gListener (const gListener& other);
    gListener& operator= (const gListener& other);
    ~gListener ();

    // Stores Closure<void(Args...)>{context, handler} for event; the first
    // registration of an id wins, later ones are ignored.
    template <class... Args>
    void listen (int event, void* context, void (*handler) (void*, Args...))
    {
        handlers.emplace (event, Closure<void (Args...)> {context, handler});
    }

    // Calls the Closure<void()> handler of event; nothing without one.
    void invoke (int event) const;

private:
    friend class gNotifier;

    // Calls the handler of event when it is a Closure<void(Args...)> with a
    // function; a handler of another closure type is skipped.
    template <class... Args>
    void invokeWith (int event, Args... payload) const
    {
        auto found = handlers.find (event);
        if (found == handlers.end ())
            return;
        const auto* closure = boost::any_cast<Closure<void (Args...)>> (&found->second);
        if (closure != nullptr && closure->function != nullptr)
            closure->function (closure->context, payload...);
    }

    std::map<int, boost::any> handlers;
    gNotifier* notifier = nullptr; // the bus that holds this listener, if any
};

class gNotifier
{
public:
    gNotifier () = default;
    gNotifier (const gNotifier&) = delete;
    gNotifier& operator= (const gNotifier&) = delete;
    // Detaches every listener it holds; the listeners themselves live on.
    ~gNotifier ();

    // Registers listener; nothing when it is already registered or waiting.
    // During a delivery it waits in pendingAdd until the delivery ends.
    void addListener (gListener* listener);

    // deferred: queues the id for the next flush. Otherwise delivers it now
    // to every listener, including those added to the list while it runs.
    void send (int event, bool deferred);

    // Delivers now to every listener whose handler for event is exactly
    // Closure<void(Args...)>; deferred has no effect. Name Args explicitly
    // when the payload's own types differ, e.g.
    // send<const char*, const ZEK::gPlist*> (EV_PROPERTY_CHANGED, false, key, plist).
    template <class... Args>
    void send (int event, bool deferred, Args... payload)
    {
        (void) deferred;
        Delivery delivery (*this);
        for (std::size_t i = 0; i < listeners.size (); ++i)
            if (gListener* listener = listeners[i])
                listener->invokeWith<Args...> (event, payload...);
    }

    // Delivers the queue, ids queued meanwhile included, then empties it.
    // Nothing with an empty queue, and nothing when called from within a flush.
    void flush ();

    // Appends pendingAdd to listeners and erases pendingRemove from them.
    void applyPendingListeners ();

    std::vector<int> queue;
    std::vector<gListener*> listeners;   // registration order; not owned
    bool dispatching = false;            // set while a delivery runs; a nested delivery clears it
    std::vector<gListener*> pendingAdd;  // registered while a delivery ran
    std::vector<gListener*> pendingRemove;

private:
    friend class gListener;

    // One delivery: sets dispatching and counts the nesting depth; at its
    // end merges the pending lists, clears dispatching and, when it was the
    // outermost, drops the slots of listeners destroyed meanwhile.
    class Delivery
    {
    public:
        explicit Delivery (gNotifier& notifier);
        ~Delivery ();
        Delivery (const Delivery&) = delete;
        Delivery& operator= (const Delivery&) = delete;

    private:
        gNotifier& notifier;
    };

    // Takes a destroyed listener out: at once outside a delivery, as a null
    // slot inside one.
    void removeListener (gListener* listener);

    int deliveryDepth = 0;
    bool flushing = false;
};
}
