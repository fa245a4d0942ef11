/*
 * Scoring of a level is checked here from the single removal up to the pack: the multiplier, the
 * points and bonuses, undo, the instant win, the result texts, and the saved records that open
 * levels and packs. Most tests make a world, start a generated level, remove cards by sending bus
 * events and then read the score history, the level's properties and the player's properties.
 * Flights must settle between moves, and what update publishes needs a frame before it is read.
 * Making a world destroys the one before, so references into the old one are dead from then on.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/data/text_table.h"
#include "game/app/score_multiplier.h"
#include "game/app/score_text.h"
#include "game/cards/deck_area.h"
#include "tests/app/gameplay_fixture.h"

using namespace gameplaytest;

namespace
{
// Keeps the order of the history, oldest first, so one comparison checks both the amounts and the
// order in which removals were scored.
std::vector<int> points (const gcGameplay& g)
{
    std::vector<int> out;
    for (const gcGameplay::ScoreEntry& e : g.scoreHistory)
        out.push_back (e.points);
    return out;
}

// The pair-removal events the log saw.
std::vector<std::string> removals (const EventLog& log)
{
    // Matches on the start of the event's text and returns the whole text, so the card ids and the
    // order of the pairs are compared too. Removals onto the chain do not show up here, as the
    // chain case of the instant win relies on.
    std::vector<std::string> out;
    for (const std::string& e : log.events)
        if (e.rfind ("pair_removed", 0) == 0)
            out.push_back (e);
    return out;
}

// Zero means the board has lost its last special card, which is what the tests take as a won
// level.
int specialsLeft (gcBoard& board)
{
    return board.getSpecialCount () - board.countRemovedSpecial ();
}

// With probability 2 this bonus has to come out of the draw for certain: tests that use it expect
// exact scores. Put beside a bonus of 0.5 it is still the one expected for a player past the
// tutorial.
const std::string kInstantWin = R"(<bonus type="instant_win" probability="2" value="0" text="bonus_instant_win"/>)";

// One trophy with one condition; the reported value is compared with the given value by the
// operator, so "int", "0", ">=" is met by a report of zero.
std::string trophyXml (const char* name, const char* type, const char* value, const char* op)
{
    return std::string ("<trophy name='") + name + "'><condition value_type='" + type + "' value='" + value +
           "' operator='" + op + "'/></trophy>";
}
}

class Scoring : public GameplayFixture
{
};

// Three actions of 2 seconds give level 1 a span of 6; each further level loses 3 * 0.5 = 1.5, so
// a fifth span would be 0 and four levels remain.
TEST_F (Scoring, QuickRemovalsRaiseTheMultiplierAndTimeBringsItDown)
{
    gcScoreMultiplier m;
    m.configure (3, 2.0f, 0.5f);
    EXPECT_EQ (m.levelCount (), 4) << "spans 6, 4.5, 3, 1.5";
    for (int i = 0; i < 3; ++i)
        m.onRemoval ();
    // Three removals at 2 each fill level 1's span exactly, and a full span is still level 1 after
    // the next decay.
    EXPECT_FLOAT_EQ (m.charge, 6.0f);
    EXPECT_TRUE (m.decayBy (kFrame));
    EXPECT_EQ (m.getLevel (), 1);
    EXPECT_NEAR (m.getPercent (), (6.0f - kFrame) / 6.0f, 1e-5f);
    // The charge is now 6 - 1/60 + 2, and the decay below takes another 1/60. What lies above
    // level 1's span of 6 is measured against level 2's span: about 1.967 / 4.5 = 0.437.
    m.onRemoval ();
    EXPECT_TRUE (m.decayBy (kFrame));
    EXPECT_EQ (m.getLevel (), 2);
    EXPECT_NEAR (m.getPercent (), (8.0f - 2 * kFrame - 6.0f) / 4.5f, 1e-5f);
    // From about 7.967 the first second leaves 6.967, still above 6, and the next leaves 5.967,
    // which is level 1 again. The limit of 10 keeps a charge that does not fall from hanging the
    // test.
    int seconds = 0;
    while (m.getLevel () > 1 && seconds < 10)
    {
        m.decayBy (1.0f);
        ++seconds;
    }
    EXPECT_EQ (seconds, 2) << "one second of charge a second";
    // Runs until the decay reports that nothing is left. The charge has to stop at exactly 0 and
    // not go below, or the percentage would turn negative.
    for (int i = 0; i < 10 && m.decayBy (1.0f); ++i)
    {
    }
    EXPECT_EQ (m.charge, 0.0f);
    EXPECT_EQ (m.getPercent (), 0.0f);
    EXPECT_FALSE (m.decayBy (1.0f));

    // The same through the gameplay: the fourth quick removal doubles the fifth.
    World& w = make ();
    ASSERT_TRUE (start (cardsLevel (10)));
    // Removes 1-2, 3-4, 5-6 and 7-8. The flights take a hundredth of a second, so little charge is
    // lost while settling and the four removals keep it above 6.
    for (int pair = 1; pair <= 7; pair += 2)
    {
        w.choose (pair, pair + 1);
        ASSERT_GE (w.settle (), 0);
    }
    // The level's multiplier properties are read next, so the gameplay gets one more update after
    // the fourth removal.
    w.frame ();
    EXPECT_EQ (w.level ("multipler_value"), 2);
    EXPECT_FLOAT_EQ (w.gameplay->getLevelProperties ()->getFloat ("multipler_percent"), w.gameplay->multiplier.getPercent ());
    w.choose (9, 10);
    // The first four removals are paid at level 1 and the fifth at level 2: 4 * 10 + 2 * 10 = 60.
    EXPECT_EQ (points (*w.gameplay), (std::vector<int> {10, 10, 10, 10, 20}));
    EXPECT_EQ (w.level ("score_earned"), 60);
}

// Settings that produce zero, negative or growing spans must neither divide by zero nor let the
// level climb past the last positive span.
TEST_F (Scoring, TheMultiplierSettlesWhenSpansReachZero)
{
    struct Case
    {
        const char* name;
        int actions;
        float step, reduction;
        int levels;   // levels with a positive span
        int topLevel; // after many quick removals; 0: somewhere above 1
    };
    // A span is the actions times a step that shrinks by the reduction at each level. With 3, 2
    // and 1 that gives 6, 3 and 0, so two levels count. A negative reduction makes the spans grow
    // without end, and there kMaxLevels is the limit.
    const Case cases[] = {
        {"no actions per level", 0, 2.0f, 0.5f, 0, 1},
        {"no charge per removal", 3, 0.0f, 0.5f, 0, 1},
        {"spans 6, 3, 0", 3, 2.0f, 1.0f, 2, 2},
        {"spans 6, 3, 0 and below", 3, 2.0f, 1.5f, 2, 2},
        {"spans growing", 3, 2.0f, -1.0f, gcScoreMultiplier::kMaxLevels, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        gcScoreMultiplier m;
        m.configure (c.actions, c.step, c.reduction);
        EXPECT_EQ (m.levelCount (), c.levels);
        // Each round adds far more charge than one frame takes away, so the level is pushed
        // against its top. The percentage is checked in each round because a zero span would show
        // up as infinity or NaN, and an overfull last level as more than 1.
        for (int i = 0; i < 300; ++i)
        {
            m.onRemoval ();
            m.decayBy (kFrame);
            ASSERT_TRUE (std::isfinite (m.getPercent ()));
            ASSERT_GE (m.getPercent (), 0.0f);
            ASSERT_LE (m.getPercent (), 1.0f);
        }
        if (c.topLevel)
            EXPECT_EQ (m.getLevel (), c.topLevel);
        else
            EXPECT_GT (m.getLevel (), 1);
        if (c.levels == 0)
        {
            EXPECT_EQ (m.charge, 0.0f) << "no charge at all";
            EXPECT_EQ (m.getPercent (), 0.0f);
        }
        // However much charge has piled up, decay has to report empty after a finite number of
        // calls and bring the level back to 1. The count turns an endless decay into a failed
        // test.
        int frames = 0;
        while (m.decayBy (60.0f) && frames < 100000)
            ++frames;
        EXPECT_LT (frames, 100000);
        EXPECT_EQ (m.getLevel (), 1);
    }
}

// The base score is chosen by how many of the two cards are special and then multiplied by the
// level: 10 * 1, 20 * 2 and 20 * 3. The last case sets special_two to 20 instead of the fixture's
// default of 40.
TEST_F (Scoring, ARemovalEarnsItsSpecialCardsScoreTimesTheMultiplier)
{
    struct Case
    {
        const char* name;
        std::vector<int> special;
        int level;
        int points;
    };
    const Case cases[] = {
        {"no special card", {}, 1, 10},
        {"one special card at level 2", {2}, 2, 40},
        {"two special cards at level 3", {1, 2}, 3, 60},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        World& w = make ({.process = processXml ("", R"(action_to_multipler="3" time_decrease="2" time_reduction="0.5")",
                                                 R"(no_special="10" special_one="20" special_two="20")")});
        w.player.setProperty ("player_money", 100);
        ASSERT_TRUE (start (cardsLevel (4, c.special)));
        // Sets the level directly instead of earning it by quick removals. No frame runs before
        // the removal, so no decay can work the level out anew in between.
        w.gameplay->multiplier.level = c.level;
        w.choose (1, 2);
        EXPECT_EQ (w.level ("score_earned"), c.points);
        // The money grows from the 100 the player had, while the counter starts at nothing and
        // holds just what was earned.
        EXPECT_EQ (w.prop ("player_money"), 100 + c.points);
        EXPECT_EQ (w.prop ("player_money_counter"), c.points);
        ASSERT_EQ (w.gameplay->scoreHistory.size (), 1u);
        const gcGameplay::ScoreEntry& e = w.gameplay->scoreHistory[0];
        EXPECT_EQ (e.points, c.points);
        EXPECT_EQ (e.bonusType, "");
        EXPECT_EQ (e.a, w.card (1));
        EXPECT_EQ (e.b, w.card (2));
    }
}

// In the chain variant the card matched last becomes the chain card and counts again in the next
// removal, so one special card can raise two scores.
TEST_F (Scoring, AChainRemovalCountsThePreviousChainCardAndItsUndoTakesItsOwnScoreBack)
{
    World& w = make ({.chain = true});
    // The undo below spends from this amount.
    w.player.setProperty ("player_undo_amount", 1);
    ASSERT_TRUE (start (cardsLevel (4, {1, 2, 3})));
    // The first chain card is none of the board's cards 1 to 4, so its pointer is kept now to
    // compare with the first history entry.
    gcCard* first = w.board ().deck.getChainCard ();
    ASSERT_NE (first, nullptr);
    // Card 3 stays on the board: with one special card left the level is not won, and the undo
    // acts on a running level.
    for (int id : {1, 2, 4})
    {
        w.matchChain (id);
        ASSERT_GE (w.settle (), 0);
    }
    // special_one, special_two (card 1 on the chain), special_one (card 2).
    EXPECT_EQ (points (*w.gameplay), (std::vector<int> {20, 40, 20}));
    EXPECT_EQ (w.gameplay->scoreHistory[0].a, first);
    EXPECT_EQ (w.gameplay->scoreHistory[1].a, w.card (1));
    EXPECT_EQ (w.gameplay->scoreHistory[1].b, w.card (2));
    EXPECT_EQ (w.level ("score_earned"), 80);

    // Takes back the 2-4 removal with its 20 points, 80 - 20 = 60, and card 2 becomes the chain
    // card again.
    w.act ("level_undo");
    ASSERT_GE (w.settle (), 0);
    EXPECT_FALSE (w.card (4)->live.removed);
    EXPECT_EQ (points (*w.gameplay), (std::vector<int> {20, 40}));
    EXPECT_EQ (w.level ("score_earned"), 60);
    EXPECT_EQ (w.prop ("player_money"), 60);
    EXPECT_EQ (w.board ().deck.getChainCard (), w.card (2));
}

TEST_F (Scoring, AnUndoTakesThePointsAndThePlayerBonusBackWithoutNegativeMoney)
{
    // The bonus value 2 fills a "%d". A text with "%s" has to be shown as it stands, since
    // formatting a number through it would read the number as a pointer.
    const std::pair<std::string, std::wstring> texts[] = {
        {"Jokers +%d", L"Jokers +2"},
        {"Jokers %s", L"Jokers %s"},
    };
    for (const auto& [text, shown] : texts)
    {
        SCOPED_TRACE (text);
        ZCTextTable table;
        loadTexts (table, {{"bonus_joker", text}});
        // World takes the table out of the services before its constructor ends. The local table
        // can therefore go at the end of this round although the world lives on until the next
        // make.
        World& w = make ({.texts = &table});
        w.player.setProperty ("player_money", 100);
        w.player.setProperty ("player_undo_amount", 1);
        ASSERT_TRUE (start (cardsLevel (4, {1})));
        // Card 1 is special and card 2 carries the bonus, so a single removal gives both 20 points
        // and two jokers, and its one history entry has to record both for the undo.
        w.card (2)->setBonus ();
        w.choose (1, 2);
        EXPECT_EQ (w.prop ("player_money"), 120);
        EXPECT_EQ (w.prop ("player_joker_amount"), 2);
        ASSERT_EQ (w.gameplay->scoreHistory.size (), 1u);
        EXPECT_EQ (w.gameplay->scoreHistory[0].bonusType, "player_joker_amount");
        auto* score = dynamic_cast<KT_WINDOW_LEVEL_SCORE*> (w.windows.findWindow ("gameplay_score"));
        ASSERT_NE (score, nullptr);
        EXPECT_EQ (labelText (score, 1), pugi::as_utf8 (shown));
        EXPECT_TRUE (w.isOpen ("gameplay_score"));
        ASSERT_GE (w.settle (), 0);

        // Taking back 20 from 5 would give -15; the money stops at 0.
        w.player.setProperty ("player_money", 5); // spent meanwhile
        w.act ("level_undo");
        EXPECT_EQ (w.level ("score_earned"), 0);
        EXPECT_EQ (w.prop ("player_money"), 0);
        EXPECT_EQ (w.prop ("player_money_counter"), 20) << "the counter keeps what was earned";
        EXPECT_EQ (w.prop ("player_joker_amount"), 0);
        EXPECT_TRUE (w.gameplay->scoreHistory.empty ());

        // A take-back with no entry of its cards takes nothing.
        w.player.setProperty ("player_money", 50);
        // Cards 3 and 4 were not removed, so no history entry matches them. The money is set to 50
        // first, as a wrong deduction would not show at 0.
        w.bus ().send<gcCard*, gcCard*> (EV_PAIR_RESTORED, false, w.card (3), w.card (4));
        EXPECT_EQ (w.prop ("player_money"), 50);
        EXPECT_EQ (w.level ("score_earned"), 0);
    }
}

// When the bonus is an instant win, the special cards still on the board are removed in pairs and
// scored as further entries after the removal that drew it.
TEST_F (Scoring, AnInstantWinScoresEverySpecialCardOnceAndItsUndoTakesBackItsOwnRemoval)
{
    struct Case
    {
        const char* name;
        bool chain;
        std::vector<std::string> removed; // the pairs, the winning one first in the pairs variant
        std::vector<int> scored, afterUndo;
        int undone;                       // the card the undo brings back
    };
    // In the pairs variant 1-2 scores 20 and 3-4 scores 40. In the chain variant card 2 on a plain
    // chain card scores 10, then 1-3 scores 40 and 4-5 scores 20; plain card 5 fills the pair
    // because the number of special cards is odd.
    const Case cases[] = {
        // Special card 1 and bonus card 2 win: 3 and 4 follow, 1 is not removed again.
        {"pairs", false, {"pair_removed 1 2", "pair_removed 3 4"}, {20, 40}, {40}, 1},
        // Bonus card 2 onto the chain wins: the three special cards go with plain card 5.
        {"chain", true, {"pair_removed 1 3", "pair_removed 4 5"}, {10, 40, 20}, {40, 20}, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        World& w = make ({.chain = c.chain, .process = processXml (kInstantWin)});
        w.player.setProperty ("player_undo_amount", 1);
        ASSERT_TRUE (start (cardsLevel (5, {1, 3, 4})));
        // Made after the level has started and before the winning removal, so it covers the events
        // of the win.
        EventLog log;
        w.card (2)->setBonus ();
        if (c.chain)
            w.matchChain (2);
        else
            w.choose (1, 2);
        // Compared before any frame runs: the win removes and scores its cards within the call
        // that sent the event.
        EXPECT_EQ (removals (log), c.removed);
        EXPECT_EQ (points (*w.gameplay), c.scored);
        EXPECT_EQ (w.gameplay->scoreHistory[0].bonusType, "instant_win");
        EXPECT_EQ (specialsLeft (w.board ()), 0);
        ASSERT_GE (w.settle (), 0);
        // The end of the level is checked after one more frame, once the last cards have landed.
        w.frame ();
        EXPECT_EQ (w.board ().finished, 1);

        // The removals of the win are no commands: the undo takes back the
        // removal that drew it, not the newest entry.
        w.act ("level_undo");
        ASSERT_GE (w.settle (), 0);
        EXPECT_FALSE (w.card (c.undone)->live.removed);
        EXPECT_EQ (points (*w.gameplay), c.afterUndo);
        EXPECT_EQ (w.level ("score_earned"), sumOfValues (c.afterUndo));
    }
}

// During the tutorial an instant win would end the level the player is meant to learn from, so the
// draw has to give another bonus or none.
TEST_F (Scoring, ATutorialPlayerDrawsABoosterOrNothingInsteadOfAnInstantWin)
{
    struct Case
    {
        const char* name;
        bool tutorial;
        std::string bonuses;
        std::string type;
        int undos;
        int specialsLeft;
    };
    // The weaker bonus of 0.5 shows that leaving the win out lets the other one through: a
    // tutorial player gets 3 undos where others get the win.
    const std::string undos = R"(<bonus type="player_undo_amount" probability="0.5" value="3" text="bonus_undo"/>)";
    // Probability 0 leaves the draw without a result. For a tutorial player that means no bonus;
    // for others it wins the level, though the entry's bonus type stays empty.
    const std::string none = R"(<bonus type="player_money" probability="0" value="50" text="bonus_money"/>)";
    const std::vector<Case> cases = {
        {"only the win: nothing", true, kInstantWin, "", 0, 2},
        {"the win or undos: undos", true, kInstantWin + undos, "player_undo_amount", 3, 2},
        {"an empty draw: nothing", true, none, "", 0, 2},
        {"a player past the tutorial wins", false, kInstantWin + undos, "instant_win", 0, 0},
        {"an empty draw wins for others", false, none, "", 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        World& w = make ({.tutorialPlayer = c.tutorial, .process = processXml (c.bonuses)});
        ASSERT_TRUE (start (cardsLevel (6, {1, 2})));
        w.card (3)->setBonus ();
        w.choose (3, 4);
        // Special cards left over mean that no win took place, so just the 3-4 removal is in the
        // history. A win adds a second entry for the special pair 1-2.
        ASSERT_EQ (w.gameplay->scoreHistory.size (), c.specialsLeft ? 1u : 2u);
        EXPECT_EQ (w.gameplay->scoreHistory[0].bonusType, c.type);
        EXPECT_EQ (w.prop ("player_undo_amount"), c.undos);
        EXPECT_EQ (specialsLeft (w.board ()), c.specialsLeft);
    }
}

// Every step that pays or spends has to cope with a missing player, while the level itself goes on
// scoring, counting actions and ending.
TEST_F (Scoring, WithoutAPlayerTheLevelStillCountsAndNothingIsPaid)
{
    for (bool chain : {false, true})
    {
        SCOPED_TRACE (chain ? "chain" : "pairs");
        World& w = make ({.chain = chain, .player = false});
        ASSERT_TRUE (start (cardsLevel (5, {1, 2})));
        EXPECT_EQ (w.level ("score_start"), 0);
        w.card (3)->setBonus ();
        if (chain)
        {
            ASSERT_NE (w.board ().deck.getChainCard (), nullptr) << "the chain pile needs no player";
            // Card 3 goes first so that the special cards 1 and 2 last until the end. On the chain
            // this counts none, one and two special cards: 10, 20, 40.
            for (int id : {3, 1, 2})
            {
                w.matchChain (id);
                ASSERT_GE (w.settle (), 0);
            }
            EXPECT_EQ (points (*w.gameplay), (std::vector<int> {10, 20, 40}));
        }
        else
        {
            // The plain pair 3-4 goes before the special pair 1-2, since removing the special pair
            // ends the level.
            for (int pair : {3, 1})
            {
                w.choose (pair, pair + 1);
                ASSERT_GE (w.settle (), 0);
            }
            EXPECT_EQ (points (*w.gameplay), (std::vector<int> {10, 40}));
        }
        EXPECT_EQ (w.gameplay->scoreHistory[0].bonusType, "") << "no bonus without a player";
        // Kept to show that the undo, the boosters and the streak bonus below change nothing, as
        // there is no player to spend from or to pay.
        const int earned = w.level ("score_earned");
        EXPECT_GT (earned, 0);
        w.act ("level_undo");
        w.act ("level_use_joker");
        w.act ("level_use_shuffle");
        w.bus ().send<unsigned> (EV_STREAK_BONUS, false, 5u);
        EXPECT_EQ (w.gameplay->jokerArmed, 0);
        ASSERT_GE (w.settle (), 0);
        w.frame ();
        EXPECT_EQ (w.board ().finished, 1) << "the level ends without a player";
        EXPECT_EQ (w.level ("score_earned"), earned);
        EXPECT_EQ (w.level ("actions"), chain ? 3 : 2);
    }
}

// In bowling a ten on the first ball is X, and balls that add up to ten are closed with a slash.
// After a strike the pins start afresh, so 10, 3, 7 reads "X 3 /", and a ten on the second ball
// after a 0 is a spare, not a strike.
TEST_F (Scoring, ScoreTextsAreASumOverTheMaximumOrBowlingMarks)
{
    struct Case
    {
        std::vector<int> values;
        bool bowling;
        std::wstring text;
    };
    const Case cases[] = {
        {{10}, true, L"X"},          {{7, 3}, true, L"7 /"},         {{7, 2}, true, L"7 2"},
        {{10, 10, 10}, true, L"X X X"}, {{10, 3, 7}, true, L"X 3 /"}, {{0, 10}, true, L"0 /"},
        {{4, 5}, true, L"4 5"},      {{}, true, L""},                {{7}, false, L"7/10"},
        {{3, 4}, false, L"7/10"},    {{}, false, L"0/10"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (::testing::PrintToString (c.values) + (c.bowling ? " bowling" : ""));
        // The formatter gets no bowling argument, so the mode has to be set in the edition's
        // properties before the call. The last argument only separates the parts: a space between
        // balls, or the slash between sum and maximum.
        gcServices::getEditionProperties ()->setBool ("bowling", c.bowling);
        EXPECT_EQ (formatLevelScoreText (c.values, 10, c.bowling ? L" " : L"/"), c.text);
    }
    EXPECT_EQ (sumOfValues ({10, 3, 7}), 20);
}

// An ordinary frame ends with a strike or the second ball. Level index 9 is the tenth frame, where
// a strike or a spare earns a third ball: after 5, 5 it goes on, after 5, 4 it does not, and after
// three balls it is over. Outside bowling no frame goes on.
TEST_F (Scoring, ABowlingFrameGoesOnByItsBallsAndPins)
{
    struct Case
    {
        bool bowling;
        int levelIndex;
        std::vector<int> passes;
        bool another;
    };
    const Case cases[] = {
        {true, 3, {}, true},           {true, 3, {5}, true},          {true, 3, {10}, false},
        {true, 3, {5, 3}, false},      {true, 3, {5, 5}, false},      {true, 9, {}, true},
        {true, 9, {5}, true},          {true, 9, {10}, true},         {true, 9, {5, 4}, false},
        {true, 9, {5, 5}, true},       {true, 9, {10, 3}, true},      {true, 9, {10, 10, 10}, false},
        {true, 9, {5, 5, 5}, false},   {false, 3, {5}, false},        {false, 9, {}, false},
    };
    World& w = make ();
    for (const Case& c : cases)
    {
        SCOPED_TRACE ("frame " + std::to_string (c.levelIndex + 1) + " " + ::testing::PrintToString (c.passes) +
                      (c.bowling ? "" : " not bowling"));
        gcServices::getEditionProperties ()->setBool ("bowling", c.bowling);
        w.catalogue.setCurrentLevelIndex (c.levelIndex);
        w.board ().removedPerPass = c.passes;
        EXPECT_EQ (w.gameplay->bowlingFrameContinues (), c.another);
    }
}

TEST_F (Scoring, AResultIsSavedWhenItIsBetterOrAsGoodInFewerPasses)
{
    struct Case
    {
        std::vector<int> stored, played, kept;
    };
    // The sums are compared first: 9 does not replace 8 + 2. At equal sums fewer passes win, so 10
    // in one pass replaces 8, 2, but 5, 5 does not replace a 10.
    const Case cases[] = {
        {{8, 2}, {10}, {10}}, {{8, 2}, {9}, {8, 2}}, {{5}, {7}, {7}}, {{10}, {5, 5}, {10}}, {{}, {3}, {3}},
    };
    World& w = make ();
    // The folder does not exist, which is fine because no level is started here. The score to win
    // of 100 is far above any result used, so no pack opens.
    w.addPack ("GpNoFolder", "pack_01", 100, {"a.xml", "b.xml"});
    w.catalogue.setCurrentPackName ("pack_01");
    w.catalogue.setCurrentLevelIndex (0);
    w.player.openPack ("pack_01", 0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE (::testing::PrintToString (c.stored) + " then " + ::testing::PrintToString (c.played));
        // Fetched anew in each round, since a pointer from the round before may no longer be valid
        // after a save.
        gLevelInfo* info = w.catalogue.getCurrentLevelInfo ();
        ASSERT_NE (info, nullptr);
        info->values = c.stored;
        w.board ().removedPerPass = c.played;
        w.gameplay->saveLevelResult ();
        // Opening the next level may move the records.
        EXPECT_EQ (w.catalogue.getCurrentLevelInfo ()->values, c.kept);
    }
    EXPECT_NE (w.player.getLevelInfo ("pack_01", 1, 0), nullptr) << "the next level opened";
}

TEST_F (Scoring, APerfectWonPackReachesItsTrophiesAndNoProgressSavesNothing)
{
    // "trophy_packs_normalmode_02" is got by any report.
    const std::string list = "<trophies>" + trophyXml ("trophy_packs_normalmode_01", "int", "1", ">=") +
                             trophyXml ("trophy_packs_normalmode_02", "int", "0", ">=") +
                             trophyXml ("trophy_packs_max_normalmode_01", "int", "1", ">=") +
                             trophyXml ("trophy_packs_max_hardmode_01", "int", "1", ">=") +
                             trophyXml ("trophy_levels_all_normalmode", "bool", "true", "==") +
                             trophyXml ("trophy_levels_all_hardmode", "bool", "true", "==") + "</trophies>";
    for (bool progress : {true, false})
    {
        SCOPED_TRACE (progress ? "progress" : "no progress");
        World& w = make ();
        pugi::xml_document d;
        ASSERT_TRUE (d.load_string (list.c_str ()));
        ASSERT_TRUE (w.trophies.load (d.document_element ()));
        // Each pack has a single level, so one result of 10 makes it perfect. With a score to win
        // of 0 the score cannot be what keeps the next pack closed in the run without progress.
        w.addPack ("GpNoFolder", "pack_01", 0, {"a.xml"});
        w.addPack ("GpNoFolder2", "pack_02", 0, {"a.xml"});
        w.catalogue.setCurrentPackName ("pack_01");
        w.catalogue.setCurrentLevelIndex (0);
        if (progress)
        {
            w.player.openPack ("pack_01", 0);
            w.player.openPack ("pack_02", 0);
            // The second pack's result is written straight into its record, so saving the first
            // pack's level completes the set.
            w.player.getLevelInfo ("pack_02", 0, 0)->values = {10};
        }
        w.board ().removedPerPass = {10};
        w.gameplay->saveLevelResult ();
        EXPECT_EQ (w.trophies.find ("trophy_packs_max_normalmode_01")->isGot (), progress) << "both packs perfect";
        EXPECT_EQ (w.trophies.find ("trophy_levels_all_normalmode")->isGot (), progress);
        EXPECT_EQ (w.trophies.find ("trophy_packs_normalmode_02")->isGot (), progress) << "reported";
        EXPECT_FALSE (w.trophies.find ("trophy_packs_normalmode_01")->isGot ()) << "no pack reaches 300";
        EXPECT_FALSE (w.trophies.find ("trophy_packs_max_hardmode_01")->isGot ());
        EXPECT_FALSE (w.trophies.find ("trophy_levels_all_hardmode")->isGot ());
        if (!progress)
        {
            EXPECT_TRUE (w.player.packs_easy.empty ()) << "no next pack opened";
        }
    }
}

TEST_F (Scoring, AWonLevelOpensTheNextLevelAndAtTheScoreToWinTheNextPackOnce)
{
    struct Case
    {
        const char* name;
        int levelIndex;
        int openLevels;   // records of pack_01 before
        int total;        // pack_01's score before
        bool player, pack;
        int levelsAfter;
        bool nextPack;
    };
    // The next pack needs both the last level and the score: index 2 of three levels with 59
    // points opens nothing, with 60 it opens pack_02. The last two cases have 60 points as well,
    // so it is the missing player or pack that stops them.
    const Case cases[] = {
        {"not the last level", 0, 1, 0, true, true, 2, false},
        {"the next level already open", 0, 2, 0, true, true, 2, false},
        {"the last level", 2, 3, 0, true, true, 3, false},
        {"below the score to win", 2, 3, 59, true, true, 3, false},
        {"at the score to win", 2, 3, 60, true, true, 3, true},
        {"no player", 0, 1, 60, false, true, 1, false},
        {"no current pack", 0, 1, 60, true, false, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        World& w = make ();
        w.addPack ("GpNoFolder", "pack_01", 60, {"a.xml", "b.xml", "c.xml"});
        w.addPack ("GpNoFolder2", "pack_02", 80, {"a.xml"});
        w.player.openPack ("pack_01", 0);
        w.player.openPack ("pack_01", 1);
        gPackProgress* progress = w.player.findPackProgress ("pack_01", 0);
        // Opening a pack already gives it one level record, so the count starts at 1.
        for (int i = 1; i < c.openLevels; ++i)
            progress->openNextLevel ();
        progress->levels[0].values = {c.total};
        progress = nullptr; // opening a pack may move the records
        w.catalogue.setCurrentPackName (c.pack ? "pack_01" : "");
        w.catalogue.setCurrentLevelIndex (c.levelIndex);
        // Only the services lose the player; the object itself stays in the world, and its records
        // can still be checked below.
        if (!c.player)
            gcServices::setCurrentPlayer (nullptr);
        // The second call finds the same current level and must not add another level or a second
        // record of the next pack.
        for (int twice = 0; twice < 2; ++twice)
            gcGame::openNextLevel ();
        EXPECT_EQ (w.player.findPackProgress ("pack_01", 0)->levels.size (), size_t (c.levelsAfter));
        EXPECT_EQ (w.player.findPackProgress ("pack_02", 0) != nullptr, c.nextPack);
        if (c.nextPack)
        {
            EXPECT_EQ (w.player.packs_easy.size (), 2u);
        }
        // A last_level of -1 is a record not yet written to, as it must remain when the player or
        // the current pack is missing.
        EXPECT_EQ (w.player.findPackProgress ("pack_01", 1)->last_level, c.player && c.pack ? c.levelIndex : -1);
        EXPECT_EQ (w.player.findPackProgress ("pack_02", 1), nullptr) << "the hard list is not the current one";
    }
}

TEST_F (Scoring, AFailedLevelStartLeavesTheCatalogueAsItWas)
{
    struct Case
    {
        const char* name;
        int levelIndex;
        const char* pack;
    };
    // The third case gets furthest: pack_02 is in the catalogue, but its level file is not in the
    // folder, so the start fails after the pack has been found.
    const Case cases[] = {
        {"no such level", 5, ""},
        {"no such pack", 0, "pack_09"},
        {"a level file missing", 0, "pack_02"},
    };
    World& w = make ();
    const std::string folder = addFolder ({{"a.xml", cardsLevel (4)}, {"b.xml", cardsLevel (4)}});
    w.addPack (folder, "pack_01", 60, {"a.xml", "b.xml"});
    w.addPack (folder, "pack_02", 60, {"gone.xml"});
    // Starts at index 1 because the failing cases ask for 5 and 0; a failed start that still
    // changed the index would be noticed.
    ASSERT_TRUE (w.game->startLevel (1, "pack_01"));
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_FALSE (w.game->startLevel (c.levelIndex, c.pack));
        EXPECT_EQ (w.catalogue.getCurrentPackName (), "pack_01");
        EXPECT_EQ (w.catalogue.getCurrentLevelIndex (), 1);
    }
}

TEST_F (Scoring, WithoutTheScoreWindowTheLevelEndGoesStraightToTheFinishPanel)
{
    int calls = 0;
    // Has to capture nothing so that it converts to a plain function pointer; the counter travels
    // through the void pointer.
    auto count = [] (void* n) { ++*static_cast<int*> (n); };
    {
        World& w = make ();
        w.gameplay->showLevelScore (&calls, count);
        EXPECT_EQ (calls, 0) << "called once the score window has gone";
        EXPECT_TRUE (w.isOpen ("gameplay_score"));
        // Closing the window by hand stands for the end of its display; the callback is expected
        // in the frame after it.
        w.windows.hide ("gameplay_score", false);
        w.frame ();
        EXPECT_EQ (calls, 1);
    }
    World& w = make ({.scoreWindow = false});
    w.gameplay->showLevelScore (&calls, count);
    EXPECT_EQ (calls, 2) << "at once";

    // With no stock and a single pass, asking for a card from the stock ends the level at once,
    // before any special card has been removed.
    const std::string folder = addFolder ({{"a.xml", cardsLevel (4, {1, 2}, 0, 1)}});
    w.addPack (folder, "pack_01", 60, {"a.xml"});
    w.player.openPack ("pack_01", 0);
    w.player.getLevelInfo ("pack_01", 0, 0)->values = {1};
    ASSERT_TRUE (w.game->startLevel (0, "pack_01"));
    w.bus ().flush ();
    ASSERT_GE (w.settle (), 0);
    w.act ("level_take_from_add_deck");
    auto* panel = dynamic_cast<KT_FINISH_PANEL*> (w.windows.findOpenWindow ("gameplay_finish"));
    ASSERT_NE (panel, nullptr);
    // Label 6 shows the stored result, 1 of the 2 special cards, and label 7 the result just
    // played.
    EXPECT_EQ (labelText (panel, 6), "1/2");
    EXPECT_EQ (labelText (panel, 7), "0/2");
    EXPECT_EQ (labelText (panel, 4), "open 0") << "an open frame with no special card removed";
}

// A level can start by its index (the tools' start line) without being open
// for the player, who then has no record of it.
TEST_F (Scoring, TheFinishPanelShowsTheLevelsNumberAndResultsWithOrWithoutARecord)
{
    struct Case
    {
        const char* name;
        int level;
        const char* number, *stored;
    };
    // Opening pack_01 gives a record to its first level alone. The second level starts all the
    // same: its number comes from the index plus one, and its stored result reads as 0.
    const Case cases[] = {
        {"an open level with a record", 0, "Level 1", "1/2"},
        {"a level not open yet", 1, "Level 2", "0/2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        World& w = make ({.scoreWindow = false});
        const std::string folder = addFolder ({{"a.xml", cardsLevel (4, {1, 2}, 0, 1)}, {"b.xml", cardsLevel (4, {1, 2}, 0, 1)}});
        w.addPack (folder, "pack_01", 60, {"a.xml", "b.xml"});
        w.player.openPack ("pack_01", 0);
        w.player.getLevelInfo ("pack_01", 0, 0)->values = {1};
        ASSERT_TRUE (w.game->startLevel (c.level, "pack_01"));
        w.bus ().flush ();
        ASSERT_GE (w.settle (), 0);
        w.act ("level_take_from_add_deck");
        auto* panel = dynamic_cast<KT_FINISH_PANEL*> (w.windows.findOpenWindow ("gameplay_finish"));
        ASSERT_NE (panel, nullptr);
        EXPECT_EQ (labelText (panel, 5), c.number);
        EXPECT_EQ (labelText (panel, 6), c.stored);
        EXPECT_EQ (labelText (panel, 7), "0/2");
    }
}
