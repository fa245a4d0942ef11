/*
 * Checks gNotifier, which delivers numbered events to its listeners in the order they were added,
 * at once or from a queue at flush. Probes write each event they hear to a shared log and can run
 * an action from inside the handler, which lets the tests add, destroy, send and flush in the
 * middle of a delivery. Listeners added during a delivery wait in pendingAdd until a delivery ends
 * and merges them. Events with arguments reach only handlers of exactly the same argument types.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/notifier.h"
#include "engine/data/variant.h"

using ZEK::gListener;
using ZEK::gNotifier;

namespace
{
// A listener that logs "name:event" for events 1 to 3 and then runs the
// action set for that event, if any.
class Probe : public gListener
{
public:
    Probe (const char* name, std::vector<std::string>& log) : name (name), log (log)
    {
        listen (1, this, &Probe::heard<1>);
        listen (2, this, &Probe::heard<2>);
        listen (3, this, &Probe::heard<3>);
    }

    std::map<int, std::function<void ()>> actions;

private:
    // A handler receives nothing but its context, so the event number is built into the function
    // as a template argument.
    template <int Event>
    static void heard (void* context)
    {
        Probe* self = static_cast<Probe*> (context);
        // Logged before the action runs, so whatever a nested send logs comes after this entry.
        self->log.push_back (self->name + ":" + std::to_string (Event));
        auto action = self->actions.find (Event);
        if (action != self->actions.end ())
            action->second ();
    }

    std::string name;
    std::vector<std::string>& log;
};

using Log = std::vector<std::string>;

struct Bus : testing::Test
{
    Log log;
    gNotifier bus;
    // Declared after log and bus, so the probes are destroyed first, while both still exist.
    Probe a {"a", log}, b {"b", log}, c {"c", log};

    void SetUp () override
    {
        bus.addListener (&a);
        bus.addListener (&b);
        bus.addListener (&c);
    }
};
}

TEST_F (Bus, DeliversAtOnceAndQueuedInOrder)
{
    bus.send (1, false);
    EXPECT_EQ (log, (Log {"a:1", "b:1", "c:1"}));

    log.clear ();
    bus.send (2, true);
    bus.send (1, true);
    EXPECT_TRUE (log.empty ());
    bus.flush ();
    EXPECT_EQ (log, (Log {"a:2", "b:2", "c:2", "a:1", "b:1", "c:1"}));
    EXPECT_TRUE (bus.queue.empty ());

    // The queue was used up by the flush, so flushing again must not repeat anything.
    log.clear ();
    bus.flush ();
    bus.send (7, false); // nobody holds a handler for it
    EXPECT_TRUE (log.empty ());
}

TEST_F (Bus, ListenerAddedDuringDeliveryHearsOnlyLaterEvents)
{
    Probe d {"d", log};
    // d goes to pendingAdd here, as a delivery is running, and is merged when that delivery ends.
    // It misses event 1 and hears 2.
    a.actions[1] = [&] { bus.addListener (&d); };
    bus.send (1, false);
    EXPECT_EQ (log, (Log {"a:1", "b:1", "c:1"}));

    log.clear ();
    a.actions.clear ();
    bus.send (2, false);
    EXPECT_EQ (log, (Log {"a:2", "b:2", "c:2", "d:2"}));
}

// d is still pending while 2 is delivered, so there is no d:2. It does hear the outer 1, as the
// last in line.
TEST_F (Bus, NestedSendMergesAnAddedListenerIntoTheOuterDelivery)
{
    Probe d {"d", log};
    a.actions[1] = [&] {
        bus.addListener (&d);
        bus.send (2, false);
    };
    bus.send (1, false);
    // The nested delivery of 2 ends with the merge, so the outer loop,
    // reading the length anew, reaches d.
    EXPECT_EQ (log, (Log {"a:1", "a:2", "b:2", "c:2", "b:1", "c:1", "d:1"}));
}

TEST_F (Bus, IdQueuedDuringFlushIsDeliveredInTheSameFlush)
{
    b.actions[1] = [&] { bus.send (2, true); };
    bus.send (1, true);
    bus.flush ();
    EXPECT_EQ (log, (Log {"a:1", "b:1", "c:1", "a:2", "b:2", "c:2"}));
    EXPECT_TRUE (bus.queue.empty ());
}

// The inner flush returns without delivering. The 2 stays queued until c has heard 1, and the
// outer flush then picks it up.
TEST_F (Bus, FlushFromAHandlerDuringAFlushDoesNothing)
{
    a.actions[1] = [&] {
        bus.send (2, true);
        bus.flush ();
    };
    bus.send (1, true);
    bus.flush ();
    EXPECT_EQ (log, (Log {"a:1", "b:1", "c:1", "a:2", "b:2", "c:2"}));
    EXPECT_TRUE (bus.queue.empty ());
}

TEST_F (Bus, FlushWithEmptyQueueMergesNothing)
{
    Probe d {"d", log};
    // Put there directly, past addListener, because no delivery is running. It is taken out by
    // hand below, before d goes out of scope.
    bus.pendingAdd.push_back (&d);
    bus.flush ();
    EXPECT_EQ (bus.listeners.size (), 3u);
    ASSERT_EQ (bus.pendingAdd.size (), 1u);
    bus.pendingAdd.clear ();
}

TEST_F (Bus, FirstRegistrationWinsAndDuplicateAddsChangeNothing)
{
    struct Twice : gListener
    {
        Log& log;
        explicit Twice (Log& log) : log (log)
        {
            // The plus turns the lambda into a plain function pointer, the form in which the other
            // handlers are passed to listen.
            listen (1, this, +[] (void* self) { static_cast<Twice*> (self)->log.push_back ("first"); });
            listen (1, this, +[] (void* self) { static_cast<Twice*> (self)->log.push_back ("second"); });
        }
    } twice {log};
    bus.addListener (&twice);
    bus.addListener (&a);
    bus.addListener (&twice);

    // Registered twice while a delivery runs: merged once.
    Probe d {"d", log};
    c.actions[2] = [&] {
        bus.addListener (&d);
        bus.addListener (&d);
    };
    bus.send (2, false);
    // a, b, c, twice and d, each once in spite of the repeated adds.
    EXPECT_EQ (bus.listeners.size (), 5u);

    log.clear ();
    bus.send (1, false);
    EXPECT_EQ (log, (Log {"a:1", "b:1", "c:1", "first", "d:1"}));
}

namespace
{
// Typed handlers: a bonus value and the property-changed pair.
struct Typed : gListener
{
    std::vector<unsigned int> bonuses;
    std::vector<std::string> properties;

    Typed ()
    {
        listen (EV_STREAK_BONUS, this, &Typed::onBonus);
        listen (EV_PROPERTY_CHANGED, this, &Typed::onProperty);
    }
    static void onBonus (void* self, unsigned int bonus)
    {
        static_cast<Typed*> (self)->bonuses.push_back (bonus);
    }
    static void onProperty (void* self, const char* name, const ZEK::gPlist* plist)
    {
        static_cast<Typed*> (self)->properties.push_back (name + std::string ("=") +
                                                          std::to_string (plist->getInt (name)));
    }
};
}

TEST_F (Bus, TypedSendsDeliverAtOnceAndSkipMismatchedClosures)
{
    Typed first, second;
    bus.addListener (&first);
    bus.addListener (&second);

    // Asks for queueing, but an event with an argument is delivered at once and leaves the queue
    // empty.
    bus.send<unsigned int> (EV_STREAK_BONUS, true, 5u);
    EXPECT_TRUE (bus.queue.empty ());
    EXPECT_EQ (first.bonuses, (std::vector<unsigned int> {5u}));
    EXPECT_EQ (second.bonuses, (std::vector<unsigned int> {5u}));

    ZEK::gPlist plist;
    plist.setInt ("score", 12);
    bus.send<const char*, const ZEK::gPlist*> (EV_PROPERTY_CHANGED, false, "score", &plist);
    EXPECT_EQ (first.properties, (std::vector<std::string> {"score=12"}));

    // Wrong closure types: an int payload, no payload, a non-const dictionary.
    bus.send (EV_STREAK_BONUS, false, 6);
    bus.send (EV_STREAK_BONUS, false);
    bus.send (EV_PROPERTY_CHANGED, false, "score", &plist);
    // And a typed send to handlers of Closure<void()>.
    bus.send<unsigned int> (1, false, 7u);
    EXPECT_EQ (first.bonuses.size (), 1u);
    EXPECT_EQ (first.properties.size (), 1u);
    EXPECT_TRUE (log.empty ());
}

TEST_F (Bus, DestroyedListenerLeavesTheBus)
{
    auto d = std::make_unique<Probe> ("d", log);
    bus.addListener (d.get ());
    // The listener's destructor takes it off the bus, so no dangling pointer remains for the next
    // send.
    d.reset ();
    EXPECT_EQ (bus.listeners.size (), 3u);
    bus.send (1, false);
    EXPECT_EQ (log, (Log {"a:1", "b:1", "c:1"}));
}

// Neither d nor e may be called after its destruction, although the outer delivery has not reached
// them yet. Only a, b and c remain once it is over.
TEST_F (Bus, ListenerDestroyedDuringADeliveryIsSkipped)
{
    auto d = std::make_unique<Probe> ("d", log);
    auto e = std::make_unique<Probe> ("e", log);
    bus.addListener (d.get ());
    bus.addListener (e.get ());
    // a deletes d in the outer delivery; b deletes e inside a nested one.
    a.actions[1] = [&] {
        d.reset ();
        bus.send (2, false);
    };
    b.actions[2] = [&] { e.reset (); };
    bus.send (1, false);
    EXPECT_EQ (log, (Log {"a:1", "a:2", "b:2", "c:2", "b:1", "c:1"}));
    EXPECT_EQ (bus.listeners.size (), 3u);

    // One added and destroyed within the same delivery never arrives.
    c.actions[3] = [&] {
        // Lives only until the action returns, when it is still pending, so its destructor must
        // take it out of pendingAdd as well.
        Probe passing {"passing", log};
        bus.addListener (&passing);
    };
    bus.send (3, false);
    EXPECT_EQ (bus.listeners.size (), 3u);
    EXPECT_TRUE (bus.pendingAdd.empty ());
}

TEST (BusLifetime, ListenersMayOutliveTheBus)
{
    Log log;
    auto a = std::make_unique<Probe> ("a", log);
    auto b = std::make_unique<Probe> ("b", log);
    {
        gNotifier bus;
        bus.addListener (a.get ());
        bus.addListener (b.get ());
        bus.send (1, false);
    }
    // The bus is already gone, so these destructors must not reach for it. That requires the bus
    // to have released its listeners when it was destroyed.
    a.reset ();
    b.reset ();
    EXPECT_EQ (log, (Log {"a:1", "b:1"}));
}
