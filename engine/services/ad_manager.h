// The ad networks the game may ask for banners, full-screen ads, videos,
// rewards and offer walls, routed by network id. This platform has no real
// network: the test wrapper refuses every set-up, so nothing is registered.
#pragma once

#include <map>
#include <string>

#include <pugixml.hpp>

#include "engine/data/property_map.h"

class ZCAdManager;
struct ZS_AD_OFFER;

// Network ids, from a network's "name" setting.
enum AD_NETWORK
{
    AD_NETWORK_IAD = 0,
    AD_NETWORK_IAD_FS = 1,
    AD_NETWORK_ADMOB = 2,
    AD_NETWORK_CHARTBOOST = 3,
    AD_NETWORK_ADBUDDIZ = 4,
    AD_NETWORK_ADCOLONY = 5,
    AD_NETWORK_GAMEHOUSE = 6,
    AD_NETWORK_FLURRY = 7,
    AD_NETWORK_SPONSORPAY = 8,
    AD_NETWORK_TAPJOY = 9,
    AD_NETWORK_ALL = 10, // hideAd only
    AD_NETWORK_NONE = 11
};

// One ad network. The settings given to init may hold provider keys: an
// implementation never writes them to any log or output.
class ZIAdWrapper
{
public:
    virtual ~ZIAdWrapper () = default;
    // False keeps the network out of the manager.
    virtual bool init (const ZCPropertyMap& settings) = 0;
    virtual void showOfferwall () = 0;
    // The answer comes later through the delegate.
    virtual void requestAd (int adType, const std::string& placement) = 0;
    virtual void showAd (int adType, const std::string& placement) = 0;
    virtual void hideAd (int adType, const std::string& placement) = 0;
    virtual void requestRewards () = 0;
    virtual void requestVideo (const std::string& zone) = 0;
    virtual void showOffer (const std::string& offer) = 0;
};

class ZCAdWrapperTest : public ZIAdWrapper
{
public:
    explicit ZCAdWrapperTest (ZCAdManager* owner) : owner (owner) {}
    bool init (const ZCPropertyMap& settings) override;
    void showOfferwall () override {}
    void requestAd (int, const std::string&) override {}
    void showAd (int, const std::string&) override {}
    void hideAd (int, const std::string&) override {}
    void requestRewards () override {}
    void requestVideo (const std::string&) override {}
    void showOffer (const std::string&) override {}

    ZCAdManager* owner;
    unsigned char flags = 0;
};

// Receiver of the networks' reports; every report is ignored by default.
class ZIAdDelegate
{
public:
    virtual ~ZIAdDelegate () = default;
    virtual void onRewardEarned (int /*amount*/, int /*network*/) {}
    virtual void onAdWillShow (int /*network*/) {}
    virtual void onAdShown (int /*network*/) {}
    virtual void onAdClosed (int /*network*/) {}
    virtual void onAdLoaded (int /*network*/, int /*adType*/, const std::string& /*placement*/) {}
    virtual void onAdFailed (int /*network*/, int /*adType*/, const std::string& /*placement*/) {}
    virtual void onOfferReceived (ZS_AD_OFFER* /*offer*/, int) {}
    virtual void onNetworkEvent (int, int) {}
};

class ZCAdManager
{
public:
    // The program's manager, built on first use.
    static ZCAdManager& instance ();
    // Public so that tests can build their own.
    ZCAdManager () = default;
    virtual ~ZCAdManager ();
    ZCAdManager (const ZCAdManager&) = delete;
    ZCAdManager& operator= (const ZCAdManager&) = delete;

    // One network per child of root: its key/value items, then addNetwork.
    // Always true.
    bool load (const pugi::xml_node& root);
    // False when the network is registered already, has no wrapper or the
    // wrapper's init refuses (the wrapper is then deleted).
    bool addNetwork (const ZCPropertyMap& settings);
    // Ids 0 to 9 get a new test wrapper (owned by the caller), others null.
    virtual ZIAdWrapper* createWrapper (int network);
    // Whole and case-sensitive; 11 for any other text.
    static int networkIdByName (const std::string& name);

    bool hasNetwork (int network) const;
    ZIAdWrapper* findWrapper (int network) const;
    // Not owned; null clears.
    void setDelegate (ZIAdDelegate* delegate);
    ZIAdDelegate* getDelegate () const { return delegate; }

    // Each does nothing for a network without a registered wrapper.
    // True when a wrapper was asked.
    bool requestAd (int network, int adType, const std::string& placement);
    void showAd (int network, int adType, const std::string& placement);
    // Network 10: every registered network, in the order 0, 1, 3-9, 2.
    void hideAd (int network, int adType, const std::string& placement);
    void requestRewards (int network);
    void requestVideo (int network, const std::string& zone);
    void showOfferwall (int network);
    void showOffer (int network, const std::string& offer);

private:
    std::map<int, ZIAdWrapper*> wrappers; // owned
    ZIAdDelegate* delegate = nullptr;
};
