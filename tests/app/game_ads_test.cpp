// The game's ad policy on an ad manager whose networks accept and record
// every call, on the whole game over the built data set.
#include "tests/app/game_fixture.h"

#include <utility>

#include <pugixml.hpp>

#include "engine/services/ad_manager.h"

namespace
{
// Every call a network gets, as "VERB NETWORK ...".
class RecordingWrapper : public ZCAdWrapperTest
{
public:
    // The log belongs to the manager and is shared by its wrappers, which keeps calls to different
    // networks in one order.
    RecordingWrapper (ZCAdManager* owner, int network, std::vector<std::string>& log)
        : ZCAdWrapperTest (owner), network (network), log (log)
    {
    }
    // Accepting any properties lets the tests name networks without giving them keys.
    bool init (const ZCPropertyMap&) override { return true; }
    void requestAd (int type, const std::string& placement) override { add ("request", type, placement); }
    void showAd (int type, const std::string& placement) override { add ("show", type, placement); }
    void hideAd (int type, const std::string& placement) override { add ("hide", type, placement); }
    void requestRewards () override { log.push_back ("rewards " + std::to_string (network)); }
    void requestVideo (const std::string& zone) override
    {
        log.push_back ("video " + std::to_string (network) + " " + zone);
    }

private:
    // A request to network 3 of type 2 for placement A reads "request 3 2 A"; an empty placement
    // leaves a trailing space.
    void add (const char* verb, int type, const std::string& placement)
    {
        log.push_back (std::string (verb) + " " + std::to_string (network) + " " + std::to_string (type) + " " + placement);
    }
    int network;
    std::vector<std::string>& log;
};

class RecordingAds : public ZCAdManager
{
public:
    std::vector<std::string> log;

    ZIAdWrapper* createWrapper (int network) override { return new RecordingWrapper (this, network, log); }

    // Builds one net element per name, the form the manager loads. It returns nothing because
    // ASSERT_TRUE can only be used in a void function.
    void add (std::initializer_list<const char*> names)
    {
        std::string children;
        for (const char* name : names)
            children += std::string ("<net><item key='name' value='") + name + "'/></net>";
        pugi::xml_document document;
        ASSERT_TRUE (document.load_string (("<ads>" + children + "</ads>").c_str ()));
        load (document.document_element ());
    }
    // Empties the log as it hands it over, so each check sees just the calls made since the
    // previous one.
    std::vector<std::string> take () { return std::exchange (log, {}); }
};

using Lines = std::vector<std::string>;
// What hiding the banners logs: networks 2 and 0, each with type 0 and an empty placement.
const Lines kHides = {"hide 2 0 ", "hide 0 0 "};
}

class GameAds : public GameFixture
{
protected:
    // Outlives the game, which leaves it when destroyed.
    RecordingAds ads;

    void SetUp () override
    {
        GameFixture::SetUp ();
        ASSERT_TRUE (startGame ());
        // The shared manager has the game as its delegate at first. After the swap it must have
        // none, or its networks could still call into the game.
        EXPECT_EQ (ZCAdManager::instance ().getDelegate (), game ());
        game ()->setAdManager (&ads);
        EXPECT_EQ (ads.getDelegate (), game ());
        EXPECT_EQ (ZCAdManager::instance ().getDelegate (), nullptr);
    }
};

TEST_F (GameAds, FullScreenNetworksComeFromTheBackRefillWhenUsedUpAndAFailureAsksTheNext)
{
    // Three networks are loaded, but full-screen requests (type 2) go to 3 and 8 alone.
    ads.add ({"chartboost", "sponsorpay", "admob"});
    game ()->showInterstitial ("A");
    game ()->showInterstitial ("B");
    const Lines first = ads.take ();
    ASSERT_EQ (first.size (), 2u);
    // Both networks once, in the shuffled order.
    EXPECT_TRUE ((first == Lines {"request 3 2 A", "request 8 2 B"} || first == Lines {"request 8 2 A", "request 3 2 B"}))
        << first[0] << ", " << first[1];

    // Refilled: one asked; its failure asks the other; the list used up,
    // a failure asks nobody.
    game ()->showInterstitial ("C");
    const Lines refill = ads.take ();
    ASSERT_EQ (refill.size (), 1u);
    // The ids 3 and 8 add up to 11, so 11 - asked is the other network: 3 gives 8 and 8 gives 3.
    const int asked = refill[0] == "request 3 2 C" ? 3 : 8;
    game ()->onAdFailed (asked, 2, "C");
    EXPECT_EQ (ads.take (), (Lines {"request " + std::to_string (11 - asked) + " 2 C"}));
    game ()->onAdFailed (11 - asked, 2, "C");
    EXPECT_EQ (ads.take (), Lines {});
}

TEST_F (GameAds, BannersShowWhenLoadedFullScreenOnlyWithoutALevelAndAClosedAdStartsOver)
{
    ads.add ({"admob", "iad", "chartboost", "adcolony"});
    // Starting the banners first hides both, then asks network 2 alone.
    Lines expected = kHides;
    expected.push_back ("request 2 0 ");
    game ()->startBanners ();
    EXPECT_EQ (ads.take (), expected);
    // The banner list is used up: a failure refills it.
    game ()->onAdFailed (2, 0, "");
    EXPECT_EQ (ads.take (), expected);

    struct Case
    {
        int network, type;
        bool level;
        Lines calls;
    };
    // A loaded banner (type 0) shows even in a level, a full-screen ad (type 2) only outside one,
    // and type 1 gets no call at all.
    for (const Case& c : {Case {2, 0, true, {"show 2 0 x"}}, Case {3, 2, false, {"show 3 2 x"}},
                          Case {3, 2, true, {}}, Case {3, 1, false, {}}})
    {
        SCOPED_TRACE (std::to_string (c.type) + (c.level ? " in a level" : ""));
        // The flag is set directly, which spares loading a real level.
        game ()->getGameplay ()->levelLoaded = c.level ? 1 : 0;
        game ()->onAdLoaded (c.network, c.type, "x");
        EXPECT_EQ (ads.take (), c.calls);
    }
    game ()->getGameplay ()->levelLoaded = 0;

    game ()->onAdWillShow (3);
    game ()->onAdShown (3);
    Lines hides = kHides;
    // Both callbacks hide the banners, so the two lines are expected twice.
    hides.insert (hides.end (), kHides.begin (), kHides.end ());
    EXPECT_EQ (ads.take (), hides);

    // Paused first, so that the zero count below shows that closing the ad resumed the game.
    game ()->getGameplay ()->pause ();
    game ()->onAdClosed (3);
    EXPECT_EQ (game ()->getGameplay ()->getPauseCount (), 0);
    // The full order after closing is the rewards of the closed network 3, the two hides, the
    // banner request, then a video from network 5.
    expected.insert (expected.begin (), "rewards 3");
    expected.push_back ("video 5 ");
    EXPECT_EQ (ads.take (), expected);
}

TEST_F (GameAds, ARewardAddsMoneyAndSaves)
{
    const int money = current ()->getProperty ("player_money");
    // With the old save gone, the file can exist afterwards only if the reward wrote it.
    std::filesystem::remove (saveFile ());
    game ()->onRewardEarned (25, 5);
    EXPECT_EQ (current ()->getProperty ("player_money"), money + 25);
    EXPECT_TRUE (std::filesystem::exists (saveFile ()));
}

// No network is added here, so the log has to stay empty whichever request or callback runs.
TEST_F (GameAds, WithoutNetworksEveryRequestDoesNothing)
{
    game ()->showMainMenu (true);
    game ()->showInterstitial ("A");
    game ()->startBanners ();
    game ()->hideBanners ();
    game ()->requestVideo ();
    game ()->onAdFailed (2, 0, "");
    game ()->onAdFailed (3, 2, "A");
    game ()->onAdClosed (3);
    game ()->onOfferReceived (nullptr, 8);
    EXPECT_EQ (ads.take (), Lines {});
    // With no player selected there is nobody to pay; the call only has to return.
    game ()->selectPlayer (nullptr);
    game ()->onRewardEarned (25, 5);
}

// Limits of 1 or less give 0. For 7 the results must lie in 0 to 6, sampled over 20 draws.
TEST_F (GameAds, RandomBelowStaysInRange)
{
    for (int n : {-3, 0, 1})
        EXPECT_EQ (gcGame::randomBelow (n), 0) << n;
    for (int i = 0; i < 20; ++i)
    {
        const int r = gcGame::randomBelow (7);
        EXPECT_GE (r, 0);
        EXPECT_LT (r, 7);
    }
}
