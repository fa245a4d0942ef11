// The game object's shop, trophies, leaderboards and ads: nothing is bought,
// earned, submitted or shown yet, and the ad networks' reports are ignored.
#include "game/app/game.h"

void gcGame::buy (const std::string&)
{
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
