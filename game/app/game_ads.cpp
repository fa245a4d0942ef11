// The game object's ads: which network serves each kind, and what the ad manager reports back.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "engine/data/random.h"
#include "engine/data/strings.h"
#include "engine/io/repository.h"
#include "engine/shell/frame_timer.h"
#include "engine/shell/framework_state.h"
#include "engine/ui/window_manager.h"
#include "game/app/game.h"
#include "game/app/gameplay.h"
#include "game/app/services.h"
#include "game/cards/player_solitaire.h"
#include "game/screens/shop_window.h"

namespace
{
// Ad types and the networks the policy asks.
constexpr int kBanner = 0;
constexpr int kFullScreen = 2;
constexpr int kBannerNetwork = 2;
constexpr int kFullScreenNetworks[] = {3, 8};
constexpr int kVideoNetwork = 5;
constexpr int kOtherBannerNetwork = 0;

// Fisher–Yates over the game's own draws.
void shuffle (std::vector<int>& networks)
{
    // With i entries unsettled, the partner comes from 0 to i - 1 and may be the entry itself. For
    // two networks there is one draw: 0 swaps them, 1 leaves them. An empty list or a single entry
    // draws nothing.
    for (size_t i = networks.size (); i > 1; --i)
        std::swap (networks[i - 1], networks[size_t (gcGame::randomBelow (int (i)))]);
}
}

int gcGame::randomBelow (int n)
{
    if (n <= 0)
        return 0;
    // Its own generator: the shared one drives the cards.
    static ZCRandom random;
    const double seconds = g_frameTimer ? g_frameTimer->getLastTickTime () : 0.0;
    // The tick time in whole milliseconds is the seed, so 12.5 seconds gives 12500, and two draws
    // at the same tick time start from the same number. Going through 64 bits lets a long time
    // wrap instead of overflowing the conversion.
    random.setSeed (uint32_t (uint64_t (seconds * 1000.0)));
    return int (random.next () % uint32_t (n));
}

bool gcGame::requestFromBack (std::vector<int>& networks, int adType, const std::string& placement)
{
    while (!networks.empty ())
    {
        const int network = networks.back ();
        // Taken out before it is asked, so whether it accepts or refuses, this network gets no
        // second request until the list is refilled.
        networks.pop_back ();
        if (ads ().requestAd (network, adType, placement))
            return true;
    }
    return false;
}

void gcGame::showInterstitial (const std::string& placement)
{
    if (interstitialNetworks.empty ())
    {
        for (int network : kFullScreenNetworks)
            if (ads ().hasNetwork (network))
                interstitialNetworks.push_back (network);
        shuffle (interstitialNetworks);
    }
    // The answer is not looked at: when all the remaining networks refuse, the list is left empty
    // and the next call refills it.
    requestFromBack (interstitialNetworks, kFullScreen, placement);
}

void gcGame::startBanners ()
{
    hideBanners ();
    if (bannerNetworks.empty ())
    {
        if (ads ().hasNetwork (kBannerNetwork))
            bannerNetworks.push_back (kBannerNetwork);
        shuffle (bannerNetworks);
    }
    requestFromBack (bannerNetworks, kBanner, "");
}

void gcGame::hideBanners ()
{
    ads ().hideAd (kBannerNetwork, kBanner, "");
    ads ().hideAd (kOtherBannerNetwork, kBanner, "");
}

void gcGame::requestVideo ()
{
    ads ().requestVideo (kVideoNetwork, "");
}

void gcGame::setAdManager (ZCAdManager* manager)
{
    // Must come before adManager changes, because ads () resolves through it and would otherwise
    // reach the new manager. Another receiver set there meanwhile is left alone.
    if (ads ().getDelegate () == this)
        ads ().setDelegate (nullptr);
    adManager = manager;
    listenToAds ();
}

void gcGame::loadAds ()
{
    const std::string description = gcServices::editionText ("ad");
    if (!gcServices::isMobilePlatform () || description.empty () || !g_repository)
        return;
    // Set before the requests below, so that their reports already reach this object.
    listenToAds ();
    pugi::xml_document* document = g_repository->acquireXml (description.c_str ());
    ZEK::checkXmlLoaded (document, description.c_str ());
    ads ().load (document->first_child ());
    g_repository->release (document);
    startBanners ();
    requestVideo ();
}

void gcGame::listenToAds ()
{
    ads ().setDelegate (this);
}

void gcGame::onRewardEarned (int amount, int)
{
    // Without a current player the reward is dropped.
    if (gPlayer_Solitaire* player = gcServices::getCurrentPlayer ())
    {
        player->addProperty ("player_money", amount);
        savePlayers ();
    }
}

void gcGame::onAdWillShow (int)
{
    hideBanners ();
}

void gcGame::onAdShown (int)
{
    // Hidden again, since a banner that loaded after onAdWillShow has been shown by onAdLoaded.
    hideBanners ();
}

void gcGame::onAdClosed (int network)
{
    if (gameplay)
        gameplay->resume ();
    // Asks the network just closed for what it owes; the amount arrives through onRewardEarned.
    ads ().requestRewards (network);
    startBanners ();
    requestVideo ();
}

void gcGame::onAdLoaded (int network, int adType, const std::string& placement)
{
    // A full-screen ad never covers a level in play.
    if (adType == kBanner || (adType == kFullScreen && !(gameplay && gameplay->levelLoaded)))
        ads ().showAd (network, adType, placement);
}

// A failed full-screen ad moves on only while networks remain: with 3 and 8 listed, 8 fails, 3 is
// asked, and if 3 fails too the chain stops. Without that check showInterstitial would refill the
// list and failing networks could be asked endlessly.
void gcGame::onAdFailed (int, int adType, const std::string& placement)
{
    if (adType == kBanner)
    {
        if (bannerNetworks.empty ())
            startBanners ();
        else
        {
            const int next = bannerNetworks.back ();
            bannerNetworks.pop_back ();
            ads ().requestAd (next, kBanner, "");
        }
    }
    else if (adType == kFullScreen && !interstitialNetworks.empty ())
        showInterstitial (placement);
}

void gcGame::onOfferReceived (ZS_AD_OFFER*, int network)
{
    ZCWindow* window = windowManager ? windowManager->findWindow ("offerwall") : nullptr;
    // The cast gives null for a missing window or one of another type, and the offer is then
    // ignored.
    if (auto* offerwall = dynamic_cast<gcWindow_Offerwall*> (window))
        offerwall->addOffer (network);
}

void gcGame::onNetworkEvent (int, int) {}
