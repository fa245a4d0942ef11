// Any bytes as an XML document whose document element is given to the
// services' readers, one after the other:
//   - a trophy list with a notifier and a listener, then fed events of every
//     value type near each condition's value (and the extremes), unlock
//     events heard, reset and fed again;
//   - a store item list, then looked up by every item's name at counts
//     around the tiers, and by store links of every length;
//   - a fresh ad manager loading the element as its networks, then every
//     forwarder for every network id.
// Work per input is bounded: the lookups stop after a number of trophies
// and items, however many the document holds.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/notifier.h"
#include "engine/services/ad_manager.h"
#include "engine/services/store_items.h"
#include "engine/services/trophies.h"

namespace
{
constexpr size_t kMaxTrophies = 64;
constexpr size_t kMaxConditions = 8;
constexpr size_t kMaxItems = 64;

class UnlockCounter : public ZEK::gListener
{
public:
    UnlockCounter () { listen<ZEK::G_TROPHY*> (EV_TROPHY_UNLOCKED, this, &heard); }
    int count = 0;

private:
    static void heard (void* self, ZEK::G_TROPHY* trophy)
    {
        if (trophy != nullptr && trophy->isGot ())
            ++static_cast<UnlockCounter*> (self)->count;
    }
};

// Events of the condition's type and name (and nameless ones) with values at,
// beside and far from the condition's.
std::vector<ZEK::G_TROPHY_CONDITION> eventsFor (const ZEK::G_TROPHY_CONDITION& c)
{
    std::vector<ZEK::G_TROPHY_CONDITION> events;
    const int64_t base = c.intValue;
    for (const std::string& name : {c.name, std::string ()})
        for (int64_t delta : {int64_t (-1), int64_t (0), int64_t (1)})
            for (int64_t extreme : {int64_t (0), int64_t (INT_MIN), int64_t (INT_MAX), int64_t (-1)})
            {
                ZEK::G_TROPHY_CONDITION e;
                e.name = name;
                const int64_t value = extreme == 0 ? base + delta : extreme;
                e.intValue = static_cast<int32_t> (value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value);
                e.uintValue = c.uintValue + static_cast<uint32_t> (delta);
                e.floatValue = extreme == 0 ? c.floatValue + static_cast<float> (delta) : static_cast<float> (extreme);
                e.boolValue = delta != 0 ? !c.boolValue : c.boolValue;
                e.valueType = c.valueType;
                e.op = c.op;
                events.push_back (e);
            }
    return events;
}

void feedTrophies (ZCTrophyList& list)
{
    size_t trophies = 0;
    for (ZEK::G_TROPHY* trophy : list.trophies)
    {
        if (++trophies > kMaxTrophies)
            break;
        size_t conditions = 0;
        for (const ZEK::G_TROPHY_CONDITION& condition : trophy->conditions)
        {
            if (++conditions > kMaxConditions)
                break;
            for (const ZEK::G_TROPHY_CONDITION& event : eventsFor (condition))
            {
                ZEK::G_TROPHY::evaluateCondition (condition, event);
                list.update (trophy->name, event);
            }
        }
        list.update (trophy->name, ZEK::G_TROPHY_CONDITION ());
        trophy->getOpenImage ();
        trophy->getClosedImage ();
    }
    list.update ("", ZEK::G_TROPHY_CONDITION ());
}

void readTrophies (const pugi::xml_node& root)
{
    ZEK::gNotifier bus;
    UnlockCounter counter;
    bus.addListener (&counter);
    ZCTrophyList list;
    list.setNotifier (&bus);
    if (!list.load (root))
        return;
    feedTrophies (list);
    list.resetAll ();
    feedTrophies (list);
}

// Pre-order, bounded.
void collectItems (ZCStoreItem* item, std::vector<ZCStoreItem*>& out)
{
    if (out.size () >= kMaxItems)
        return;
    out.push_back (item);
    for (ZCStoreItem* sub : item->subItems)
        collectItems (sub, out);
}

void readStore (const pugi::xml_node& root)
{
    ZCStoreItemList list;
    if (!list.load (root))
        return;
    std::vector<ZCStoreItem*> items;
    for (ZCStoreItem* item : list.items)
        collectItems (item, items);
    for (ZCStoreItem* item : items)
    {
        const std::string name = item->getName ();
        const int value = item->getValue ();
        // Either side of the tier's value, without stepping past the int range.
        const int below = value == INT_MIN ? value : value - 1;
        const int above = value == INT_MAX ? value : value + 1;
        for (int count : {-1, 0, 1, below, value, above, INT_MAX, INT_MIN})
            list.find (name, count);
        item->getPrice ();
        item->getAnnotation ();
        item->getImage ();
        for (const std::deque<std::string>& path :
             {std::deque<std::string> {}, std::deque<std::string> {name}, std::deque<std::string> {name, "price"},
              std::deque<std::string> {name, "endless"}, std::deque<std::string> {name, "no_such_property"},
              std::deque<std::string> {name, "value", "more"}})
            if (ZCPropertyValue* property = list.getProperty (path))
                property->asString ();
    }
    list.getProperty ({"no_such_item", "price"});
}

void readAds (const pugi::xml_node& root)
{
    ZCAdManager manager;
    ZIAdDelegate delegate;
    manager.setDelegate (&delegate);
    manager.load (root);
    for (int network = 0; network <= AD_NETWORK_NONE; ++network)
    {
        manager.hasNetwork (network);
        manager.findWrapper (network);
        manager.requestAd (network, 2, "BeforeMainMenu");
        manager.showAd (network, 0, "");
        manager.hideAd (network, 0, "");
        manager.requestRewards (network);
        manager.requestVideo (network, "");
        manager.showOfferwall (network);
        manager.showOffer (network, "offer");
    }
    manager.setDelegate (nullptr);
}
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    pugi::xml_document document;
    if (!document.load_buffer (data, size))
        return 0;
    const pugi::xml_node root = document.document_element ();
    readTrophies (root);
    readStore (root);
    readAds (root);
    return 0;
}
