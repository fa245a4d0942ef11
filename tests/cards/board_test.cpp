/*
 * Runs a card board through deals, the fly-in, pair removal and restore, shuffle, restart, the win
 * and the result, and checks the settings that shape them. Most tests build a Level from generated
 * XML, hand it to a gcBoardDriver through start, and call settle so that flights end before they
 * read cards, piles or the EventLog. A board with cards in flight refuses or ignores some
 * commands, so the order of start, settle and command matters. Edition properties are shared
 * through gcServices, so a test that changes one sets it again at its end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/random.h"
#include "engine/io/repository.h"
#include "engine/platform/application.h"
#include "game/cards/board.h"
#include "game/cards/card.h"
#include "game/testing/board_driver.h"
#include "tests/cards/cards_fixture.h"
#include "tests/media/sprite_fixture.h"

namespace
{
// Owns the parsed level and settings documents. The nodes it hands out are only handles into them,
// so a Level must outlive each use of its nodes.
struct Level
{
    pugi::xml_document level;
    pugi::xml_document settings;

    explicit Level (const std::string& levelText, const std::string& settingsText = settingsXml (0.1f))
    {
        // EXPECT rather than ASSERT, because the fatal macros return from the enclosing function
        // and cannot be used in a constructor. A parse failure is recorded and the test runs on.
        EXPECT_TRUE (level.load_string (levelText.c_str ()));
        EXPECT_TRUE (settings.load_string (settingsText.c_str ()));
    }
    pugi::xml_node root () const { return level.document_element (); }
    pugi::xml_node settingsRoot () const { return settings.document_element (); }
};

// Starts the board with the Level's own settings instead of those named by the edition property.
// The pointer refers to a local handle and is valid only during the call.
bool start (gcBoardDriver& driver, const Level& level)
{
    const pugi::xml_node settings = level.settingsRoot ();
    return driver.start (level.root (), &settings);
}

std::vector<int> ids (const std::vector<gcCard*>& cards)
{
    std::vector<int> out;
    for (const gcCard* card : cards)
        out.push_back (card->live.id);
    return out;
}

// Returns the index 0 to 3 of the offscreen corner the card stands on, or -1 when it is on none.
// The comparison is exact, so it matches only a card placed on the corner itself, not one in
// flight near it.
int corner (const gcCard* card)
{
    for (int c = 0; c < 4; ++c)
    {
        const ZS_VECTOR2f p = randomOffscreenCorner (c);
        if (card->transform.position.x == p.x && card->transform.position.y == p.y)
            return c;
    }
    return -1;
}
}

TEST (Board, StockValuesFromTheDeckAttribute)
{
    gcBoardDriver driver;
    // The four deck entries go to the four stock cards from the top down. Both -1 and the
    // out-of-range 99 leave initial.value at -1, while 5 and 17 reach the initial and the live
    // value.
    Level level (levelXml (plainCards (2), "numberOfCardsInStockPile='4' deck='5 -1 17 99'"));
    ASSERT_TRUE (start (driver, level));
    // The stock pile lists its cards bottom first: read it top first.
    std::vector<gcCard*> stock;
    for (auto e = driver.board->deckArea.stock.cards.rbegin (); e != driver.board->deckArea.stock.cards.rend (); ++e)
        stock.push_back (e->card);
    // Fatal, since the checks below index up to stock[3].
    ASSERT_EQ (stock.size (), 4u);
    std::vector<int> assigned;
    for (const gcCard* card : stock)
        assigned.push_back (card->initial.value);
    EXPECT_EQ (assigned, (std::vector<int> {5, -1, 17, -1})) << "99 is no card value: the dealt one stays";
    EXPECT_EQ (stock[0]->live.value, 5);
    EXPECT_EQ (stock[2]->live.value, 17);
    EXPECT_EQ (ids (stock), (std::vector<int> {10001, 10002, 10003, 10004}));
    EXPECT_EQ (stock[3]->live.zLayer, 4);
}

TEST (Board, LayoutOffsetAndFlyInToHome)
{
    gcBoardDriver driver;
    // The settings shift the layout by 100 and 50, so card 1 at (10, 20) has its home at (110,
    // 70). Five cards are used so that the corner sequence has to wrap round.
    Level level (levelXml ({CardSpec {.id = 1, .x = 10, .y = 20}, CardSpec {.id = 2, .x = 30, .y = 40},
                            CardSpec {.id = 3}, CardSpec {.id = 4}, CardSpec {.id = 5}}),
                 settingsXml (0.2f, 100.0f, 50.0f));
    ASSERT_TRUE (start (driver, level));
    std::vector<int> corners;
    // Read before any frame runs, so these are the starting places of the flights: corners go by
    // draw order, modulo four.
    for (const gcCard* card : driver.board->drawList)
        corners.push_back (corner (card));
    EXPECT_EQ (corners, (std::vector<int> {0, 1, 2, 3, 0})) << "each card jumps to its corner at once";
    EXPECT_TRUE (driver.board->isBusy ());
    EXPECT_GT (driver.settle (), 10);
    const gcCard* first = driver.board->allCards[0];
    EXPECT_FLOAT_EQ (first->transform.position.x, 110.0f);
    EXPECT_FLOAT_EQ (first->transform.position.y, 70.0f);
    EXPECT_FLOAT_EQ (first->homeTransform ().position.x, 110.0f);
    EXPECT_FLOAT_EQ (first->live.position.x, 10.0f) << "the live position is not moved";
    EXPECT_FALSE (driver.board->isBusy ());
}

TEST (Board, BonusCardsAreDistinctAndNotSpecialAndTheDrawEnds)
{
    struct Case
    {
        unsigned asked;
        int expected;
    };
    // Of 30 cards 2 are special, which leaves 28 that can take a bonus, so 100 is cut to 28. The
    // last case is beyond the range of a signed int: it must neither turn negative nor keep the
    // draw running.
    for (const Case& c : {Case {3, 3}, Case {28, 28}, Case {100, 28}, Case {4000000000u, 28}})
    {
        SCOPED_TRACE (c.asked);
        gcBoardDriver driver;
        Level level (levelXml (plainCards (30, 2), "numberOfBonusCards='" + std::to_string (c.asked) + "'"));
        ASSERT_TRUE (start (driver, level));
        int bonus = 0;
        // Counting flagged cards also proves the picks distinct: a card drawn twice would be
        // counted once and the total would fall short.
        for (const gcCard* card : driver.board->allCards)
            if (card->live.bonus)
            {
                ++bonus;
                EXPECT_FALSE (card->live.isSpecial);
                EXPECT_TRUE (card->initial.bonus);
            }
        EXPECT_EQ (bonus, c.expected);
    }
}

TEST (Board, RandomCornerIsNeverTheFourth)
{
    std::set<std::pair<float, float>> seen;
    // With -1 the corner is random. 300 draws make it practically certain that each of the three
    // allowed corners turns up, so the set size can be checked exactly.
    for (int i = 0; i < 300; ++i)
    {
        const ZS_VECTOR2f p = randomOffscreenCorner (-1);
        seen.insert ({p.x, p.y});
        EXPECT_FALSE (p.x == 1424.0f && p.y == 1168.0f);
    }
    EXPECT_EQ (seen.size (), 3u);
    // An explicit index still reaches the fourth corner; only the random choice leaves it out.
    EXPECT_FLOAT_EQ (randomOffscreenCorner (3).x, 1424.0f);
    EXPECT_FLOAT_EQ (randomOffscreenCorner (2).y, 1168.0f);
}

TEST (ActionQueue, StepsAndLandingCallbacks)
{
    struct Log
    {
        std::vector<std::string> calls;
    } log;
    // The queue takes plain function pointers with a void* context, so the lambdas capture nothing
    // and get the log through that pointer. The unary plus makes the conversion to a pointer
    // explicit.
    auto step = +[] (void* l) { static_cast<Log*> (l)->calls.push_back ("step"); };
    auto landing = +[] (void* l, gcCard* card) {
        static_cast<Log*> (l)->calls.push_back ("land " + std::to_string (card->live.id));
    };
    gcCard a (nullptr, nullptr);
    gcCard b (nullptr, nullptr);
    a.live.id = 1;
    b.live.id = 2;
    gFlyParams slow;
    slow.time = 0.2f;
    gFlyParams fast;
    fast.time = 0.05f;

    gcActionQueue queue;
    // The step callback is to run once, after the last card has landed; the landing callback runs
    // for each card as it lands.
    queue.addStep (&log, step, &log, landing);
    queue.addCard (&a, slow);
    queue.addCard (&b, fast);
    // Cards are still in flight, so polling reports busy and must not run the step: the log
    // checked below holds it only once, after the landings.
    EXPECT_FALSE (queue.pollIdle ());
    g_frameTime = 1.0f / 60.0f;
    // Sixty frames of 1/60 s make one second, well beyond both flights of 0.2 s and 0.05 s. Only
    // the cards are updated, so the landings and the step are triggered from their side, without
    // polling the queue.
    for (int i = 0; i < 60; ++i)
    {
        a.update ();
        b.update ();
    }
    // Card 2 was added last but has the shorter flight, so it lands first: the order follows
    // landing, not insertion.
    EXPECT_EQ (log.calls, (std::vector<std::string> {"land 2", "land 1", "step"}));
    EXPECT_TRUE (queue.landingCallbacks.empty ());
    EXPECT_TRUE (queue.inFlight.empty ());
    EXPECT_TRUE (queue.pollIdle ()) << "the stored step runs again";
    EXPECT_EQ (log.calls.back (), "step");
    EXPECT_EQ (log.calls.size (), 4u);
    // A step without callbacks replaces the stored one. Polling still reports idle, but the log
    // stays at four calls.
    queue.addStep (nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE (queue.pollIdle ());
    EXPECT_EQ (log.calls.size (), 4u);
}

TEST (Board, StartRestartAndShuffleEvents)
{
    gcBoardDriver driver;
    EventLog log;
    Level level (levelXml (plainCards (8, 2)));
    ASSERT_TRUE (start (driver, level));
    gcBoard& board = *driver.board;
    EXPECT_FALSE (board.restart ()) << "refused while the cards fly in";
    driver.settle ();
    driver.frame ();
    EXPECT_EQ (log.events, (std::vector<std::string> {"level_started", "level_opened", "cards_landed"}));

    log.events.clear ();
    EXPECT_TRUE (board.restart ());
    driver.settle ();
    driver.frame ();
    EXPECT_EQ (log.events, (std::vector<std::string> {"level_started", "level_opened", "cards_landed"}));

    // A shuffle while a pair flies off is ignored; afterwards it flies every
    // card out and in and reports the landing once.
    log.events.clear ();
    std::vector<int> before;
    board.collectDrawListValues (before);
    // Cards 4 and 5 are not among the special ones, so this removal does not win the level and the
    // board stays playable for the second shuffle.
    board.deck.removePair (board.allCards[4], board.allCards[5]);
    driver.notifier.send<std::vector<int>*> (EV_SHUFFLE_USED, false, nullptr);
    // Card 0 is at rest here, so a flight on it could only come from the shuffle that has to be
    // ignored.
    EXPECT_FALSE (board.allCards[0]->hasFlights ());
    driver.settle ();
    driver.frame ();
    driver.notifier.send<std::vector<int>*> (EV_SHUFFLE_USED, false, nullptr);
    EXPECT_TRUE (board.allCards[0]->hasFlights ());
    EXPECT_FALSE (board.allCards[4]->hasFlights ()) << "removed cards stay out";
    driver.settle ();
    driver.frame ();
    // One more frame than needed for the landing, so that a report sent twice would show up in the
    // count.
    driver.frame ();
    EXPECT_EQ (std::count (log.events.begin (), log.events.end (), "cards_landed"), 1);
}

TEST (Board, WinAndResultAfterRemovingTheSpecialCards)
{
    gcBoardDriver driver;
    EventLog log;
    // The two special cards come first in allCards, so removing cards 0 and 1 clears them all in
    // the first pass.
    Level level (levelXml (plainCards (6, 2)));
    ASSERT_TRUE (start (driver, level));
    gcBoard& board = *driver.board;
    driver.settle ();
    board.deck.removePair (board.allCards[0], board.allCards[1]);
    // The layer rises to 500 as soon as the pair is removed, before any frame, so the cards fly
    // off above the rest.
    for (const gcCard* card : {board.allCards[0], board.allCards[1]})
        EXPECT_EQ (card->live.zLayer, 500);
    driver.settle ();
    driver.frame ();
    // Removed cards end on an offscreen corner, and never on the fourth, as with the random choice
    // tested above.
    EXPECT_NE (corner (board.allCards[0]), -1);
    EXPECT_NE (corner (board.allCards[0]), 3);
    EXPECT_EQ (board.finished, 1);
    EXPECT_EQ (board.removedPerPass, (std::vector<int> {2}));
    EXPECT_EQ (board.levelResult (), 0);
    EXPECT_EQ (std::count (log.events.begin (), log.events.end (), "level_won"), 1);
}

// Sets the fields that levelResult reads directly, without starting a level. The result is 0 when
// all special cards went in the first pass, 1 when they went in a later one, and 2 otherwise.
TEST (Board, LevelResultTable)
{
    struct Case
    {
        const char* name;
        std::vector<int> passes;
        int special, passCounter, levelNumber;
        bool bowling;
        int result;
    };
    // In "spare" 1 + 1 removed cards match the 2 special ones, but passCounter is 2, so the result
    // is 1. In "unfinished" 1 is less than 2, which gives 2. With no special cards the result is 2
    // whatever was removed.
    const Case cases[] = {
        {"strike", {2}, 2, 1, 1, false, 0},
        {"spare", {1, 1}, 2, 2, 1, false, 1},
        {"unfinished", {1}, 2, 1, 1, false, 2},
        {"nothing removed", {}, 2, 1, 1, false, 2},
        {"no special cards", {3}, 0, 1, 1, false, 2},
        {"no special cards, nothing removed", {0}, 0, 1, 1, false, 2},
        {"bowling tenth frame, strike", {10, 10}, 10, 1, 10, true, 0},
        {"bowling tenth frame, later pass", {10, 10}, 10, 2, 10, true, 1},
        {"bowling tenth frame, three balls", {10, 10, 10}, 10, 1, 10, true, 2},
        {"bowling ninth frame", {10, 10}, 10, 1, 9, true, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        gcBoardDriver driver;
        gcServices::getEditionProperties ()->setBool ("bowling", c.bowling);
        gcBoard& board = *driver.board;
        board.removedPerPass = c.passes;
        board.specialCount = c.special;
        board.levelNumber = c.levelNumber;
        board.deckArea.passCounter = c.passCounter;
        EXPECT_EQ (board.levelResult (), c.result);
    }
    // The last case leaves the flag on, and it lives in the shared properties rather than in the
    // board, so it is switched off for later tests.
    gcServices::getEditionProperties ()->setBool ("bowling", false);
}

TEST (Board, RestoredCardsTakeBackTheirLayerAndRelink)
{
    gcBoardDriver driver;
    EventLog log;
    // 2 and 3 overlap 1; 2 lies under 3 in the layout.
    Level level (levelXml ({CardSpec {.id = 1, .over = {2, 3}, .z = 0}, CardSpec {.id = 2, .under = {1}, .x = 5, .z = 1},
                            CardSpec {.id = 3, .under = {1}, .x = 10, .z = 2}, CardSpec {.id = 4, .z = 3}}));
    ASSERT_TRUE (start (driver, level));
    gcBoard& board = *driver.board;
    driver.settle ();
    gcCard* c1 = board.allCards[0];
    gcCard* c2 = board.allCards[1];
    gcCard* c3 = board.allCards[2];
    // As the gameplay does before every command: nothing may be flying.
    ASSERT_FALSE (board.isBusy ());
    // The pair is given with the upper card first, so the layers checked after the restore cannot
    // simply follow the argument order.
    board.deck.removePair (c3, c2);
    driver.settle ();
    EXPECT_TRUE (c1->live.faceUp);
    ASSERT_FALSE (board.isBusy ());
    board.deck.restorePair (c3, c2);
    driver.settle ();
    // The removal had changed the layers, so the restore has to bring back 1 and 2 from the
    // layout, and the draw list its order along with them.
    EXPECT_EQ (c2->live.zLayer, 1);
    EXPECT_EQ (c3->live.zLayer, 2);
    EXPECT_EQ (ids (board.drawList), (std::vector<int> {1, 2, 3, 4}));
    EXPECT_FALSE (c1->live.faceUp) << "covered again once they landed";
    EXPECT_EQ (std::count (log.events.begin (), log.events.end (), "restored 2"), 1);
    EXPECT_FLOAT_EQ (c3->transform.position.x, 10.0f);
}

TEST (Board, AClickOnNothingClearsTheSelection)
{
    gcBoardDriver driver;
    EventLog log;
    Level level (levelXml (plainCards (4)));
    ASSERT_TRUE (start (driver, level));
    driver.settle ();
    gcBoard& board = *driver.board;
    board.deck.onCardClicked (board.allCards[0]);
    // Here the key event stands for a click that hit no card. It must clear both the board's
    // selection and the card's own flag, or the two would disagree.
    EXPECT_EQ (board.onKeyDown (1), 1);
    EXPECT_EQ (board.deck.selection, nullptr);
    EXPECT_FALSE (board.allCards[0]->live.selected);
    EXPECT_EQ (log.events.back (), "board_clicked");
}

TEST (Board, DealsRepeatAndFollowTheVariantsFirstValues)
{
    // Returns the values of a fresh deal. Driver and level are local, so the first board is gone
    // before the second is built. The start result is not asserted because the fatal macros need a
    // function that returns void.
    auto deal = [] (bool chain) {
        gcBoardDriver driver (chain);
        Level level (levelXml (plainCards (8), "numberOfCardsInStockPile='4'"));
        start (driver, level);
        std::vector<int> values;
        driver.board->deck.collectValues (values, nullptr);
        return values;
    };
    std::vector<int> pairs = deal (false);
    std::sort (pairs.begin (), pairs.end ());
    // 8 layout cards and 4 stock cards make 12 values. The pairs variant takes the first three of
    // each run of 13, for example 0, 13, 26 and 39, while the chain variant takes 0 to 11 in a
    // row. Sorting removes the shuffled order from the comparison.
    EXPECT_EQ (pairs, (std::vector<int> {0, 1, 2, 13, 14, 15, 26, 27, 28, 39, 40, 41}));
    std::vector<int> chain = deal (true);
    std::sort (chain.begin (), chain.end ());
    EXPECT_EQ (chain, (std::vector<int> {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST (Board, WithoutSettingsTheDefaultsStay)
{
    gcBoardDriver driver;
    // Names a settings file that cannot be found, in the form of a directory and a file name
    // separated by a space. Loading must then leave the times and the offset at zero.
    gcServices::getEditionProperties ()->setString ("gameplay_settings", "nowhere settings.xml");
    driver.board->loadResources ();
    EXPECT_EQ (driver.board->flyAll.time, 0.0f);
    EXPECT_EQ (driver.board->layoutTransform.position.x, 0.0f);
    gcServices::getEditionProperties ()->setString ("gameplay_settings", "");
}

// Adds nothing to SpriteFixture but gives these tests a suite name of their own, with its resource
// directory and file helpers.
class BoardSettingsTest : public SpriteFixture
{
};

TEST_F (BoardSettingsTest, TheDefaultSettingsComeThroughTheRepository)
{
    namespace fs = std::filesystem;
    const fs::path source = fs::path (ZC_SOURCE_DIR) / "resources/data/share/main/other/gameplay_settings.xml";
    // The skip ends the test here, so nothing below runs without the file.
    if (!fs::exists (source))
        GTEST_SKIP () << "the default data set has no gameplay settings yet";
    std::ifstream in (source);
    std::stringstream text;
    text << in.rdbuf ();
    fs::create_directories (resourcesDir () + "data/share/main/other");
    // The copy has to be in the resource directory before the repository loads that directory.
    addText ("data/share/main/other/gameplay_settings.xml", text.str ());
    g_repository = new ZCResourceRepository;
    ASSERT_EQ (g_repository->load ("data/share/main/other"), 1);

    // The expected numbers are read from the same text, so the test keeps holding when the values
    // in the data file are tuned.
    pugi::xml_document expected;
    ASSERT_TRUE (expected.load_string (text.str ().c_str ()));
    const pugi::xml_node root = expected.document_element ();
    ZS_TRANSFORM offset;
    offset.parse (root.child ("gameprocess").child ("transform").text ().get ());

    gcBoardDriver driver;
    gcServices::getEditionProperties ()->setString ("gameplay_settings", "data/share/main/other gameplay_settings.xml");
    Level level (levelXml ({CardSpec {.id = 1, .x = 10, .y = 20}}));
    // Started without a settings node, unlike the other tests, so the board has to find its
    // settings through the edition property. The property must therefore be set before this call.
    ASSERT_TRUE (driver.start (level.root ()));
    gcServices::getEditionProperties ()->setString ("gameplay_settings", "");
    gcBoard& board = *driver.board;
    EXPECT_GT (board.flyAll.time, 0.0f);
    EXPECT_FLOAT_EQ (board.flyAll.time, root.child ("cards_board").child ("fly_all").attribute ("time").as_float ());
    EXPECT_FLOAT_EQ (board.flyPair.time, root.child ("cards_board").child ("fly_pair").attribute ("time").as_float ());
    driver.settle ();
    EXPECT_FLOAT_EQ (board.allCards[0]->transform.position.x, 10.0f + offset.position.x);
    EXPECT_FLOAT_EQ (board.allCards[0]->transform.position.y, 20.0f + offset.position.y);

    // The stock row: the default player's two slots centred on "pos".
    gcDeckArea& area = board.deckArea;
    ASSERT_EQ (area.slotCount (), 2);
    // The stock and the two slots share one row whose ends lie half a span either side of pos.
    // With offsets of 10 between slots and 30 for the slots, the span is 10 * 2 + 30 = 50, so the
    // stock is at pos.x - 25 and slot 1 at pos.x + 25.
    const float span = area.offsetBetweenSlots.x * 2.0f + area.offsetSlots.x;
    EXPECT_FLOAT_EQ (area.stock.getPosition ().x, area.pos.x - span / 2.0f);
    EXPECT_FLOAT_EQ (area.getSlot (1)->getPosition ().x, area.pos.x + span / 2.0f);
    EXPECT_FALSE (area.stock.isFace ());
    EXPECT_TRUE (area.getSlot (0)->isFace ());
    EXPECT_FALSE (area.abyss.isFace ());
    for (gcPile* pile : {&area.stock, area.getSlot (0), &area.abyss})
    {
        EXPECT_GT (pile->flyParams.time, 0.0f);
        // An even number of turns brings the same side up again. The fraction is dropped before
        // the test, so 0 and 2 pass and 3 fails, on each axis separately.
        for (float turns : {pile->flyParams.turnover.x, pile->flyParams.turnover.y, pile->flyParams.turnover.z})
            EXPECT_EQ (int (turns) % 2, 0) << "a card ends its flight the side up it started";
    }
}
