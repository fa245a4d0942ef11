// The game object's shop, trophies, leaderboards and ads: nothing is bought,
// earned, submitted or shown yet, and the ad networks' reports are ignored.
#include "game/app/game.h"

#include "game/app/services.h"

void gcGame::buy (const std::string&)
{
}

ZCStoreItem* gcGame::findStoreItem (const std::string& name)
{
    const gPlayer_Solitaire* player = gcServices::getCurrentPlayer ();
    if (!player)
        return nullptr;
    const int count = name.rfind ("player_", 0) == 0 ? player->getProperty (name.c_str ()) : 0;
    return storeItems.find (name, count);
}

void gcGame::checkTrophies ()
{
}

void gcGame::showInterstitial (const std::string&)
{
}

void gcGame::submitLeaderboards ()
{
}

void gcGame::loadAds ()
{
}

void gcGame::listenToAds ()
{
}

void gcGame::onRewardEarned (int, int) {}
void gcGame::onAdWillShow (int) {}
void gcGame::onAdShown (int) {}
void gcGame::onAdClosed (int) {}
void gcGame::onAdLoaded (int, int, const std::string&) {}
void gcGame::onAdFailed (int, int, const std::string&) {}
void gcGame::onOfferReceived (ZS_AD_OFFER*, int) {}
void gcGame::onNetworkEvent (int, int) {}
