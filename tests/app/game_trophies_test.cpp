// Trophies judged from the current player's counters, their popup, bonus
// and record, and the leaderboards, on the whole game over the built data set.
#include "tests/app/game_fixture.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "engine/services/game_center.h"
#include "engine/services/trophies.h"
#include "game/screens/trophy_windows.h"

namespace
{
// The trophies got, in the order the list reports them.
class UnlockLog : public ZEK::gListener
{
public:
    std::vector<std::string> names;

    UnlockLog ()
    {
        listen (EV_TROPHY_UNLOCKED, this, &onUnlocked);
        gcServices::getNotifier ()->addListener (this);
        gcServices::getTrophyList ()->setNotifier (gcServices::getNotifier ());
    }

private:
    static void onUnlocked (void* self, ZEK::G_TROPHY* trophy)
    {
        static_cast<UnlockLog*> (self)->names.push_back (trophy->name);
    }
};

class RecordingCenter : public ZCGameCenter
{
public:
    std::vector<std::pair<std::string, int64_t>> scores;
    void submitScore (const char* id, int64_t value) override { scores.emplace_back (id, value); }
};
}

class GameTrophies : public GameFixture
{
protected:
    RecordingCenter center;

    void SetUp () override
    {
        GameFixture::SetUp ();
        ASSERT_TRUE (startGame ());
        ASSERT_NE (current (), nullptr);
        ASSERT_NE (ensureWindow ("KT_WINDOW_TROPHY_GET", "trophy_get"), nullptr);
        game ()->setGameCenter (&center);
    }

    static ZEK::G_TROPHY* trophy (const char* name) { return gcServices::getTrophyList ()->find (name); }
    static int money () { return current ()->getProperty ("player_money"); }
    // How many popups wait, the one shown included.
    static int popups ()
    {
        const auto& queue = gcServices::getWindowManager ()->queue;
        return int (std::count_if (queue.begin (), queue.end (),
                                   [] (const ZCWindow* w) { return w->getName () == "trophy_get"; }));
    }
    static bool recorded (const char* name)
    {
        const auto& items = current ()->items;
        const auto found = items.find (std::string ("trophy.") + name);
        return found != items.end () && found->second == 1;
    }
};

TEST_F (GameTrophies, ASelectionMarksWhatIsReachedWithoutPopupBonusOrSave)
{
    // Set while deselected: no change is heard, as for a loaded player.
    gPlayer_Solitaire* player = current ();
    game ()->selectPlayer (nullptr);
    player->setProperty ("player_money", 600);
    player->setProperty ("player_slots_amount", 3);
    game ()->selectPlayer (player);
    EXPECT_TRUE (trophy ("trophy_scores_01")->got);
    EXPECT_TRUE (trophy ("trophy_slots")->got);
    EXPECT_FALSE (trophy ("trophy_scores_02")->got);
    EXPECT_FALSE (trophy ("trophy_mulligan")->got);
    EXPECT_EQ (money (), 600);
    EXPECT_EQ (popups (), 0);
    EXPECT_FALSE (recorded ("trophy_scores_01"));
    EXPECT_TRUE (center.scores.empty ());
    std::filesystem::remove (saveFile ());
    game ()->checkTrophies ();
    EXPECT_FALSE (std::filesystem::exists (saveFile ()));

    // A selection judges afresh: below the threshold the trophy is not got.
    current ()->setProperty ("player_money", 100);
    game ()->checkTrophies ();
    EXPECT_FALSE (trophy ("trophy_scores_01")->got);
}

TEST_F (GameTrophies, TheFirstCrossingShowsThePopupPaysTheBonusOnceAndSaves)
{
    current ()->setProperty ("player_money", 490);
    game ()->checkTrophies ();
    std::filesystem::remove (saveFile ());
    current ()->addProperty ("player_money", 20);
    EXPECT_TRUE (trophy ("trophy_scores_01")->got);
    EXPECT_EQ (popups (), 1);
    EXPECT_EQ (money (), 510 + trophy ("trophy_scores_01")->bonus);
    EXPECT_TRUE (recorded ("trophy_scores_01"));
    EXPECT_TRUE (std::filesystem::exists (saveFile ()));
    // The popup first sent the leaderboards.
    EXPECT_EQ (center.scores.size (), 2u);

    current ()->addProperty ("player_money", 10);
    EXPECT_EQ (popups (), 1);
    EXPECT_EQ (money (), 540);
}

TEST_F (GameTrophies, APaidTrophyIsNotPaidAgainAfterSpendingAReselectionOrARestart)
{
    current ()->setProperty ("player_money", 490);
    game ()->checkTrophies ();
    current ()->addProperty ("player_money", 20);
    ASSERT_EQ (money (), 530);
    // Spent below the threshold, then the player selected again (as the
    // options' Cancel does) and the threshold crossed again.
    current ()->subtractProperty ("player_money", 100);
    game ()->selectPlayer (current ());
    EXPECT_TRUE (trophy ("trophy_scores_01")->got);
    current ()->addProperty ("player_money", 100);
    EXPECT_EQ (money (), 530);
    EXPECT_EQ (popups (), 1);

    // The record is in the save: after a restart below the threshold the
    // trophy is still got.
    current ()->setProperty ("player_money", 100);
    game ()->savePlayers ();
    ASSERT_TRUE (startServices ());
    ASSERT_TRUE (startGame ());
    ASSERT_NE (current (), nullptr);
    EXPECT_TRUE (recorded ("trophy_scores_01"));
    EXPECT_TRUE (trophy ("trophy_scores_01")->got);
    EXPECT_FALSE (trophy ("trophy_scores_02")->got);
}

TEST_F (GameTrophies, APurchaseGettingTwoTrophiesQueuesTwoPopupsAndPaysBoth)
{
    current ()->setProperty ("player_money", 480);
    game ()->checkTrophies ();
    UnlockLog log;
    // The slots trophy's bonus lifts the money over the first money
    // threshold before the price is paid.
    gcGame::doAction ("buy player_slots_amount");
    EXPECT_EQ (log.names, (std::vector<std::string> {"trophy_slots", "trophy_scores_01"}));
    EXPECT_EQ (popups (), 2);
    EXPECT_EQ (current ()->getProperty ("player_slots_amount"), 3);
    EXPECT_EQ (money (), 480 + 50 + 20 - 100);
    EXPECT_TRUE (recorded ("trophy_slots"));
    EXPECT_TRUE (recorded ("trophy_scores_01"));
    // Each popup sent the leaderboards before its bonus was paid.
    ASSERT_EQ (center.scores.size (), 4u);
    EXPECT_EQ (center.scores[0].second, 0);
    EXPECT_EQ (center.scores[2].second, 50);
}

TEST_F (GameTrophies, LeaderboardsGetMoneyEarnedAndBothTotalsWideAndNothingWithoutAPlayer)
{
    gPlayer_Solitaire* player = current ();
    player->setProperty ("player_money_counter", INT_MAX);
    gPackProgress easy, hard;
    easy.name = hard.name = "pack_01";
    easy.levels.resize (1);
    easy.levels[0].values = {INT_MAX};
    hard.levels.resize (1);
    hard.levels[0].values = {1000};
    player->packs_easy = {easy};
    player->packs_hard = {hard};
    const int64_t total = int64_t (player->getTotalScoreEasy ()) + player->getTotalScoreHard ();
    ASSERT_GT (total, int64_t (INT_MAX));

    game ()->submitLeaderboards ();
    EXPECT_EQ (center.scores, (std::vector<std::pair<std::string, int64_t>> {{"cardsolitaire.money", INT_MAX},
                                                                           {"cardsolitaire.score", total}}));
    center.scores.clear ();
    game ()->selectPlayer (nullptr);
    game ()->submitLeaderboards ();
    gcGame::showTrophyGet (trophy ("trophy_slots"));
    EXPECT_TRUE (center.scores.empty ());
    // The popup is queued all the same; a null trophy queues nothing.
    EXPECT_EQ (popups (), 1);
    gcGame::showTrophyGet (nullptr);
    EXPECT_EQ (popups (), 1);
}
