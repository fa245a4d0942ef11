/*
 * Checks how the ad manager registers networks and passes calls on to them, and the basic state of
 * the game center. A network's settings go through load or addNetwork, which turns the name into
 * an id, asks createWrapper for a wrapper and registers it only when its init accepts. The plain
 * manager's wrappers refuse, so the tests that need registered networks use AcceptingManager,
 * whose wrappers accept and write their ids to one shared list. The order of that list is the
 * order of the hide calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/shell/error_text.h"
#include "engine/services/ad_manager.h"
#include "engine/services/game_center.h"

namespace
{
// Accepts every set-up and records the networks that hide, in call order.
class AcceptingWrapper : public ZCAdWrapperTest
{
public:
    // The list belongs to AcceptingManager and is destroyed before its ZCAdManager base, so a
    // wrapper may write to it during calls but not from a destructor.
    AcceptingWrapper (ZCAdManager* owner, int network, std::vector<int>* hidden)
        : ZCAdWrapperTest (owner), network (network), hidden (hidden)
    {
    }
    bool init (const ZCPropertyMap&) override { return true; }
    void hideAd (int, const std::string&) override { hidden->push_back (network); }

    int network;
    std::vector<int>* hidden;
};

class AcceptingManager : public ZCAdManager
{
public:
    ZIAdWrapper* createWrapper (int network) override
    {
        // Ids 0 to 9 are the ten named networks. Any other id gets no wrapper and is not counted
        // in created.
        if (network < 0 || network > 9)
            return nullptr;
        ++created;
        return new AcceptingWrapper (this, network, &hidden);
    }
    std::vector<int> hidden;
    int created = 0;
};

std::string network (const std::string& name)
{
    // Every network carries the key "secret", the word the standard error is searched for below.
    return "<net><item key='name' value='" + name + "'/><item key='app_key' value='secret'/></net>";
}

// A failed ASSERT leaves only this helper, not the test that called it. load must return true even
// when some of the children are refused.
void load (ZCAdManager& manager, const std::string& children)
{
    pugi::xml_document document;
    ASSERT_TRUE (document.load_string (("<ads>" + children + "</ads>").c_str ()));
    EXPECT_TRUE (manager.load (document.document_element ()));
}
} // namespace

TEST (Ads, NetworkIdsAreWholeCaseSensitiveNames)
{
    // The position is the expected id: "iad" is 0, "tapjoy" is 9.
    const std::vector<std::string> names = {"iad",      "iad_fs", "admob",  "chartboost", "adbuddiz",
                                            "adcolony", "gamehouse", "flurry", "sponsorpay", "tapjoy"};
    for (size_t id = 0; id < names.size (); ++id)
        EXPECT_EQ (ZCAdManager::networkIdByName (names[id]), int (id)) << names[id];
    // Empty, other letter case, a trailing blank and a mere beginning all miss, and "all" is not a
    // name for every network either.
    for (const char* other : {"", "AdMob", "iad ", "ia", "all"})
        EXPECT_EQ (ZCAdManager::networkIdByName (other), AD_NETWORK_NONE) << other;
}

TEST (Ads, TheTestWrapperRegistersNothing)
{
    ZCAdManager manager;
    // Provider keys never reach the error text or the standard error.
    const std::string errorBefore = g_errorText;
    // Capturing has to begin before the load, and GetCapturedStderr ends it, so just the load's
    // output is searched.
    testing::internal::CaptureStderr ();
    load (manager, network ("admob") + network ("iad") + network ("Tapjoy"));
    EXPECT_EQ (testing::internal::GetCapturedStderr ().find ("secret"), std::string::npos);
    EXPECT_EQ (g_errorText, errorBefore);
    for (int id = 0; id <= 11; ++id)
    {
        EXPECT_FALSE (manager.hasNetwork (id)) << id;
        EXPECT_EQ (manager.findWrapper (id), nullptr) << id;
        EXPECT_FALSE (manager.requestAd (id, 0, "")) << id;
    }
    // These calls return nothing to compare; they only have to come back with no wrapper
    // registered.
    manager.hideAd (AD_NETWORK_ALL, 0, "");
    manager.showAd (2, 2, "x");
    manager.requestRewards (2);
    manager.requestVideo (2, "zone");
    manager.showOfferwall (2);
    manager.showOffer (2, "offer");

    ZCAdWrapperTest wrapper (&manager);
    EXPECT_FALSE (wrapper.init (ZCPropertyMap ()));
    EXPECT_EQ (wrapper.owner, &manager);
    EXPECT_EQ (&ZCAdManager::instance (), &ZCAdManager::instance ());
}

TEST (Ads, AnAcceptingWrapperRegistersEachNetworkOnce)
{
    AcceptingManager manager;
    // The second "admob" is refused before a wrapper is made; a child without
    // "name" and a name in other letter case are network 11: no wrapper.
    load (manager, network ("admob") + network ("admob") + "<net><item key='app_key' value='k'/></net>" +
                       network ("ADMOB"));
    // Of the four children only the first "admob" gets as far as a wrapper.
    EXPECT_EQ (manager.created, 1);
    EXPECT_TRUE (manager.hasNetwork (AD_NETWORK_ADMOB));
    EXPECT_FALSE (manager.hasNetwork (AD_NETWORK_NONE));
    EXPECT_TRUE (manager.requestAd (AD_NETWORK_ADMOB, 0, ""));
    EXPECT_FALSE (manager.requestAd (AD_NETWORK_IAD, 0, ""));

    ZCPropertyMap nameless;
    EXPECT_FALSE (manager.addNetwork (nameless));
    EXPECT_EQ (manager.created, 1);
}

TEST (Ads, HideAllWalksTheFixedOrder)
{
    AcceptingManager manager;
    ZCPropertyMap settings;
    // Registered from 9 down to 0, so that the expected order cannot come from the order of
    // registration.
    for (int id = 9; id >= 0; --id)
    {
        const std::string names[] = {"iad",      "iad_fs",    "admob",  "chartboost", "adbuddiz",
                                     "adcolony", "gamehouse", "flurry", "sponsorpay", "tapjoy"};
        settings.setString ("name", names[id].c_str ());
        EXPECT_TRUE (manager.addNetwork (settings)) << id;
    }
    manager.hideAd (AD_NETWORK_ALL, 0, "");
    // Network 2, "admob", comes last, after 9; the others go by rising id.
    EXPECT_EQ (manager.hidden, (std::vector<int> {0, 1, 3, 4, 5, 6, 7, 8, 9, 2}));
    manager.hidden.clear ();
    // AD_NETWORK_NONE reaches no wrapper and 5 reaches just its own, which leaves a single 5 in
    // the list.
    manager.hideAd (AD_NETWORK_NONE, 0, "");
    manager.hideAd (5, 0, "");
    EXPECT_EQ (manager.hidden, (std::vector<int> {5}));
}

TEST (Ads, DelegateIsHeldAndCleared)
{
    ZCAdManager manager;
    ZIAdDelegate delegate;
    EXPECT_EQ (manager.getDelegate (), nullptr);
    manager.setDelegate (&delegate);
    EXPECT_EQ (manager.getDelegate (), &delegate);
    manager.setDelegate (nullptr);
    EXPECT_EQ (manager.getDelegate (), nullptr);
}

TEST (Ads, TheTestGameCenterAcceptsEveryLogin)
{
    // A separate object, so the login and the state set here do not touch the shared instance.
    ZCGameCenter center;
    EXPECT_TRUE (center.getState ());
    EXPECT_FALSE (center.isAuthenticated ());
    EXPECT_TRUE (center.authenticate ());
    EXPECT_TRUE (center.isAuthenticated ());
    center.setState (false);
    EXPECT_FALSE (center.getState ());
    center.submitScore ("id", 5);
    EXPECT_EQ (&ZCGameCenter::instance (), &ZCGameCenter::instance ());
}
