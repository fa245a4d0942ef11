/*
 * Routes ad calls to one wrapper per network through a map keyed by network id. load turns each
 * XML child into its own settings map and passes it to addNetwork, which resolves the name to an
 * id, builds a wrapper and registers it once init accepts. The request, show and hide calls look
 * the id up and forward to the wrapper found, so they have no effect before registration.
 */
#include "engine/services/ad_manager.h"

bool ZCAdWrapperTest::init (const ZCPropertyMap&)
{
    // False makes addNetwork delete the wrapper again, so with the stock createWrapper the map
    // stays empty.
    return false;
}

ZCAdManager& ZCAdManager::instance ()
{
    static ZCAdManager manager;
    return manager;
}

ZCAdManager::~ZCAdManager ()
{
    for (auto& entry : wrappers)
        delete entry.second;
}

bool ZCAdManager::load (const pugi::xml_node& root)
{
    for (pugi::xml_node child = root.first_child (); child; child = child.next_sibling ())
    {
        ZCPropertyMap settings;
        settings.loadFromXml (child);
        // A refused or repeated network does not stop the children after it, since the result is
        // not looked at.
        addNetwork (settings);
    }
    return true;
}

bool ZCAdManager::addNetwork (const ZCPropertyMap& settings)
{
    // The settings may carry provider keys: they go to the wrapper only.
    const std::string name = settings.has ("name") ? settings.lookup ("name").asString () : std::string ();
    // A name outside the table becomes 11, for which the stock createWrapper gives null.
    const int id = networkIdByName (name);
    // Checked before a wrapper is built: the first registration of an id stays, and the assignment
    // below never overwrites an owned pointer, which would leak it.
    if (wrappers.count (id) != 0)
        return false;
    ZIAdWrapper* wrapper = createWrapper (id);
    if (wrapper == nullptr)
        return false;
    if (!wrapper->init (settings))
    {
        delete wrapper;
        return false;
    }
    wrappers[id] = wrapper;
    return true;
}

ZIAdWrapper* ZCAdManager::createWrapper (int network)
{
    // Relies on the real networks filling 0 to 9 without gaps; 10 (all) and 11 (none) fall
    // outside.
    if (network < AD_NETWORK_IAD || network > AD_NETWORK_TAPJOY)
        return nullptr;
    return new ZCAdWrapperTest (this);
}

int ZCAdManager::networkIdByName (const std::string& name)
{
    static const struct
    {
        const char* name;
        int id;
    } kNetworks[] = {
        {"iad", AD_NETWORK_IAD},
        {"iad_fs", AD_NETWORK_IAD_FS},
        {"chartboost", AD_NETWORK_CHARTBOOST},
        {"adbuddiz", AD_NETWORK_ADBUDDIZ},
        {"adcolony", AD_NETWORK_ADCOLONY},
        {"gamehouse", AD_NETWORK_GAMEHOUSE},
        {"flurry", AD_NETWORK_FLURRY},
        {"sponsorpay", AD_NETWORK_SPONSORPAY},
        {"tapjoy", AD_NETWORK_TAPJOY},
        {"admob", AD_NETWORK_ADMOB},
    };
    for (const auto& network : kNetworks)
        if (name == network.name)
            return network.id;
    return AD_NETWORK_NONE;
}

bool ZCAdManager::hasNetwork (int network) const
{
    return wrappers.count (network) != 0;
}

ZIAdWrapper* ZCAdManager::findWrapper (int network) const
{
    const auto found = wrappers.find (network);
    return found == wrappers.end () ? nullptr : found->second;
}

void ZCAdManager::setDelegate (ZIAdDelegate* newDelegate)
{
    delegate = newDelegate;
}

bool ZCAdManager::requestAd (int network, int adType, const std::string& placement)
{
    ZIAdWrapper* wrapper = findWrapper (network);
    if (wrapper == nullptr)
        return false;
    wrapper->requestAd (adType, placement);
    return true;
}

void ZCAdManager::showAd (int network, int adType, const std::string& placement)
{
    if (ZIAdWrapper* wrapper = findWrapper (network))
        wrapper->showAd (adType, placement);
}

void ZCAdManager::hideAd (int network, int adType, const std::string& placement)
{
    if (network != AD_NETWORK_ALL)
    {
        if (ZIAdWrapper* wrapper = findWrapper (network))
            wrapper->hideAd (adType, placement);
        return;
    }
    // The map itself would run in ascending order and put 2 between 1 and 3, hence the explicit
    // list. An id absent from it is not reached when all networks are hidden.
    static const int kOrder[] = {0, 1, 3, 4, 5, 6, 7, 8, 9, 2};
    for (const int id : kOrder)
        if (ZIAdWrapper* wrapper = findWrapper (id))
            wrapper->hideAd (adType, placement);
}

void ZCAdManager::requestRewards (int network)
{
    if (ZIAdWrapper* wrapper = findWrapper (network))
        wrapper->requestRewards ();
}

void ZCAdManager::requestVideo (int network, const std::string& zone)
{
    if (ZIAdWrapper* wrapper = findWrapper (network))
        wrapper->requestVideo (zone);
}

void ZCAdManager::showOfferwall (int network)
{
    if (ZIAdWrapper* wrapper = findWrapper (network))
        wrapper->showOfferwall ();
}

void ZCAdManager::showOffer (int network, const std::string& offer)
{
    if (ZIAdWrapper* wrapper = findWrapper (network))
        wrapper->showOffer (offer);
}
