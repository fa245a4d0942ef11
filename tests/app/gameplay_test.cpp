/*
 * Drives level play from the outside: a test makes a World, starts a level built from XML text,
 * sends action texts or bus events, lets the board settle, and then compares board, window, player
 * and level state with what is expected. Many tests are tables of cases that run one fixed
 * sequence and call make again for each row. Amounts the level is to start with are put on the
 * player before the start, because starting a level reports them and can add gifts. Seed, clock,
 * action observer, text table and shake settings are set through static functions and outlive a
 * world, so the tests that set them also reset them.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/data/text_table.h"
#include "engine/os/clock.h"
#include "engine/os/keys.h"
#include "engine/shell/input.h"
#include "game/cards/deck_area.h"
#include "game/hud/hud_manager.h"
#include "tests/app/gameplay_fixture.h"

using namespace gameplaytest;

namespace
{
// What an action that does nothing must leave as it was.
int64_t g_wallSeconds = 0;

// The clock takes a plain function pointer, which can't carry a captured second, so the second to
// report lives in the variable above and is written before the clock is installed.
int64_t wallSeconds ()
{
    return g_wallSeconds;
}

// What one start of the level drew with the seed fixed at the given second:
// each card's value and bonus mark, then a run of bonus awards.
std::string seededStart (World& w, const std::string& level, uint32_t seed, int64_t second)
{
    // Seed and clock must both be in place before startLevel, since the cards' values and bonus
    // marks are read as soon as it returns.
    gcServices::setFixedSeed (seed);
    g_wallSeconds = second;
    os::setFakeClock (nullptr, &wallSeconds, nullptr);
    EXPECT_TRUE (w.gameplay->startLevel (level));
    std::string drawn;
    // Cards are written in deck order, so the same values dealt in another order also count as a
    // difference. A bonus card of value 7 reads "7b ", a plain one "7 ".
    for (const gcCard* card : w.board ().deck.cards)
        drawn += std::to_string (card->live.value) + (card->live.bonus ? "b " : " ");
    // The brackets keep each award apart, and an empty award still leaves "[]" in its place, so a
    // shift in the run can't go unnoticed.
    for (int i = 0; i < 16; ++i)
        drawn += "[" + w.gameplay->awardBonus () + "]";
    // Both are taken off again before returning, so each call sets up its own seed and second and
    // nothing of them reaches the next test.
    os::setFakeClock (nullptr, nullptr, nullptr);
    gcServices::clearFixedSeed ();
    return drawn;
}

// Flattens the state into one string, so a single comparison covers all of it and a failure prints
// both versions side by side. A field added to the gameplay that an idle action must not touch has
// to be added here to be covered.
std::string snapshot (World& w)
{
    gcBoard& b = w.board ();
    std::string s = "jokers " + std::to_string (w.prop ("player_joker_amount")) + " shuffles " +
                    std::to_string (w.prop ("player_shuffle_amount")) + " undos " +
                    std::to_string (w.prop ("player_undo_amount")) + " commands " +
                    std::to_string (w.gameplay->getCommands ()->getCommands ().size ()) + " pause " +
                    std::to_string (w.gameplay->getPauseCount ()) + " armed " + std::to_string (w.gameplay->jokerArmed) +
                    " loaded " + std::to_string (w.gameplay->levelLoaded) + " running " + std::to_string (b.running) +
                    " stock " + std::to_string (b.deckArea.stock.count ()) + " blocked " +
                    std::to_string (b.cardsBlocked) + std::to_string (b.deckArea.inputBlocked) + " allowed " +
                    std::to_string (b.deck.allowedIds.size ()) + " open";
    // Names are listed in the order of the open windows, so a window that only changed its place
    // would show as well.
    for (const ZCWindow* window : w.windows.getOpenWindows ())
        s += " " + window->getName ();
    // Cards that are neither jokered nor removed add nothing. Card 1 with a joker that was then
    // removed reads " card 1jr".
    for (const gcCard* card : b.deck.cards)
        if (card->live.jokered || card->live.removed)
            s += " card " + std::to_string (card->live.id) + (card->live.jokered ? "j" : "") +
                 (card->live.removed ? "r" : "");
    return s;
}
}

// Adds nothing to the fixture; it gives the tests below their suite name.
class Gameplay : public GameplayFixture
{
};

// Looks up each part's place in the bus's listener list and expects deck, deck area, board and
// gameplay to follow one another without a gap.
TEST_F (Gameplay, TheBoardsPartsHearEveryEventBeforeTheGameplay)
{
    World& w = make ();
    const std::vector<ZEK::gListener*>& listeners = w.bus ().listeners;
    // For a listener that isn't in the list, find gives the end and the index equals the list's
    // size. That is why the deck's index is first asserted to be below the size: the other places
    // are counted from it.
    auto at = [&] (const ZEK::gListener* listener) {
        return size_t (std::find (listeners.begin (), listeners.end (), listener) - listeners.begin ());
    };
    gcBoard& b = w.board ();
    const size_t deck = at (&b.deck);
    ASSERT_LT (deck, listeners.size ());
    EXPECT_EQ (at (&b.deckArea), deck + 1);
    EXPECT_EQ (at (&b), deck + 2);
    // No HUD window listens here: the gameplay comes right after the board.
    EXPECT_EQ (at (w.gameplay), deck + 3);
}

// Reads settings three times: once through make, then the same text by hand, then a text that has
// a shake element but no scores or bonuses. The last read shows that old values are replaced, not
// merged.
TEST_F (Gameplay, SettingsFillTheirPartsAndAnAbsentShakeLeavesTheCardsShake)
{
    World& w = make ();
    gcGameplay& g = *w.gameplay;
    EXPECT_EQ (g.multiplier.actionsPerLevel, 3);
    EXPECT_FLOAT_EQ (g.multiplier.chargeStep, 2.0f);
    EXPECT_FLOAT_EQ (g.multiplier.stepReduction, 0.5f);
    EXPECT_EQ (g.scoreSettings.getInt ("no_special"), 10);
    EXPECT_EQ (g.scoreSettings.getInt ("special_two"), 40);
    ASSERT_EQ (g.bonusTable.entries.size (), 1u);
    EXPECT_EQ (g.bonusValues.at ("player_joker_amount"), 2);
    EXPECT_EQ (g.bonusTexts.at ("player_joker_amount"), L"bonus_joker") << "no text table: the key stands";

    // Three different non-zero values, so that a read which reset the shake or filled in a default
    // would be seen.
    gcCard::setShakeSettings (1.0f, 2.0f, 3.0f);
    pugi::xml_document d;
    ASSERT_TRUE (d.load_string (processXml ().c_str ()));
    g.readSettingsFrom (d.document_element ());
    EXPECT_EQ (gcCard::shakeShift, 1.0f);
    EXPECT_EQ (gcCard::shakeDamping, 3.0f);
    ASSERT_TRUE (d.load_string ("<s><gameprocess><shake_card shift='4' speed='5' damping='0.5'/></gameprocess></s>"));
    // The root is fetched again because loading a new text throws away the old tree, and nodes
    // taken from it are no longer valid.
    g.readSettingsFrom (d.document_element ());
    EXPECT_EQ (gcCard::shakeShift, 4.0f);
    EXPECT_EQ (gcCard::shakeSpeed, 5.0f);
    EXPECT_EQ (gcCard::shakeDamping, 0.5f);
    EXPECT_EQ (g.scoreSettings.getInt ("special_one"), 0) << "absent scores are 0";
    // The table held one entry after make, so being empty here means a read clears it before
    // filling it.
    EXPECT_TRUE (g.bonusTable.entries.empty ());
    // The shake settings are static members shared by the cards, so they would otherwise stay at
    // 4, 5 and 0.5 for later tests.
    gcCard::setShakeSettings (0.0f, 0.0f, 0.0f);
}

// For each row: start the level, run the optional preparation, take a snapshot, send the action,
// then run the row's own checks or, if it has none, expect the snapshot unchanged.
TEST_F (Gameplay, ActionsOfBothVariantsAndTheTextsThatDoNothing)
{
    struct Case
    {
        const char* name;
        bool chain;
        std::string level;
        int jokers;
        const char* action;
        std::function<void (World&)> expect; // null: nothing changes
        // Runs ahead of the snapshot, so what it does belongs to the starting state. The default
        // lets a row leave it out.
        std::function<void (World&)> before = nullptr;
    };
    // Gives the restart something to bring back. A failed ASSERT in here leaves only the lambda,
    // not the test that called it.
    auto removePair = [] (World& w) {
        w.choose (1, 2);
        ASSERT_GE (w.settle (), 0);
        ASSERT_TRUE (w.card (1)->live.removed);
    };
    const std::string pairs = cardsLevel (4);
    // The third argument puts a chain card on the board; the row without a chain card passes 0
    // there. The fourth is the number of passes.
    const std::string chain = cardsLevel (4, {}, 3, 1);
    const std::vector<Case> cases = {
        {"pairs joker: armed, then put on the card selected next", false, pairs, 1, "level_use_joker",
         [] (World& w) {
             // Arming is only a flag: the amount, the action count and the card change together
             // when a card is selected.
             EXPECT_EQ (w.gameplay->jokerArmed, 1);
             EXPECT_EQ (w.prop ("player_joker_amount"), 1) << "paid when it lands on a card";
             w.select (3);
             EXPECT_TRUE (w.card (3)->live.jokered);
             EXPECT_EQ (w.gameplay->jokerArmed, 0);
             EXPECT_EQ (w.prop ("player_joker_amount"), 0);
             EXPECT_EQ (w.level ("actions"), 1);
         }},
        {"pairs joker without jokers", false, pairs, 0, "level_use_joker", nullptr},
        {"shuffle", false, pairs, 1, "level_use_shuffle",
         [] (World& w) {
             EXPECT_EQ (w.prop ("player_shuffle_amount"), 0);
             EXPECT_EQ (w.prop ("player_shuffle_counter"), 1);
             // Checked before settling: the shuffle is on the command stack as soon as the action
             // returns, while its cards may still be moving.
             ASSERT_EQ (w.gameplay->getCommands ()->getCommands ().size (), 1u);
             EXPECT_EQ (w.gameplay->getCommands ()->getCommands ().back ()->getName (), "shuffle_use");
             EXPECT_GE (w.settle (), 0);
         }},
        {"take from the stock", false, pairs, 1, "level_take_from_add_deck",
         [] (World& w) {
             EXPECT_EQ (w.board ().deckArea.stock.count (), 1) << "one card for each of the two slots";
             EXPECT_EQ (w.level ("actions"), 1);
         }},
        {"open a window", false, pairs, 1, "level_open shop", [] (World& w) { EXPECT_TRUE (w.isOpen ("shop")); }},
        {"open without a name", false, pairs, 1, "level_open", nullptr},
        {"open with two names", false, pairs, 1, "level_open shop levels", nullptr},
        {"a longer word than open", false, pairs, 1, "level_opened shop", nullptr},
        {"unknown level action", false, pairs, 1, "level_jump", nullptr},
        {"not a level action", false, pairs, 1, "pause", nullptr},
        {"block, then unblock", false, pairs, 1, "level_block_input",
         [] (World& w) {
             gcBoard& b = w.board ();
             EXPECT_EQ (b.cardsBlocked, 1);
             EXPECT_EQ (b.deckArea.inputBlocked, 1);
             EXPECT_EQ (b.deckArea.slotCardsBlocked, 1);
             // Nothing has allowed a card so far, so one is put in by hand to show that unblocking
             // also empties the allowed list, not just the three flags.
             b.deck.allowCard (2);
             w.act ("level_unblock_input");
             EXPECT_EQ (b.cardsBlocked, 0);
             EXPECT_EQ (b.deckArea.inputBlocked, 0);
             EXPECT_TRUE (b.deck.allowedIds.empty ());
         }},
        {"pause, then resume", false, pairs, 1, "level_pause",
         [] (World& w) {
             // The pause has to reach the tutorial too, and the resume has to release it along
             // with the count.
             EXPECT_EQ (w.gameplay->getPauseCount (), 1);
             EXPECT_TRUE (w.tutorial.isPaused ());
             w.act ("level_resume");
             EXPECT_EQ (w.gameplay->getPauseCount (), 0);
             EXPECT_FALSE (w.tutorial.isPaused ());
         }},
        {"close to the level list", false, pairs, 1, "level_close_levels",
         [] (World& w) {
             EXPECT_GE (w.settle (), 0);
             EXPECT_TRUE (w.isOpen ("levels"));
             EXPECT_EQ (w.gameplay->levelLoaded, 0);
             EXPECT_EQ (w.board ().running, 0);
         }},
        {"close to the main menu", false, pairs, 1, "level_close_main_menu",
         [] (World& w) {
             EXPECT_GE (w.settle (), 0);
             EXPECT_TRUE (w.isOpen ("title"));
             EXPECT_TRUE (w.isOpen ("window_background"));
             EXPECT_EQ (w.gameplay->levelLoaded, 0);
         }},
        {"restart", false, pairs, 1, "level_restart",
         [] (World& w) {
             // Card 1 is looked up after the restart, not kept from before it. The empty command
             // list means an undo can't reach back past the restart.
             EXPECT_GE (w.settle (), 0);
             EXPECT_FALSE (w.card (1)->live.removed);
             EXPECT_TRUE (w.gameplay->getCommands ()->getCommands ().empty ());
         },
         removePair},
        {"chain joker on the chain card", true, chain, 1, "level_use_joker",
         [] (World& w) {
             // With a chain there is no card left to pick, so the joker goes straight onto the
             // chain card and is paid at once; the armed flag stays 0.
             ASSERT_NE (w.board ().deck.getChainCard (), nullptr);
             EXPECT_TRUE (w.board ().deck.getChainCard ()->live.jokered);
             EXPECT_EQ (w.prop ("player_joker_amount"), 0);
             EXPECT_EQ (w.gameplay->jokerArmed, 0);
         }},
        {"chain joker without jokers", true, chain, 0, "level_use_joker", nullptr},
        {"chain joker without a chain card", true, cardsLevel (4, {}, 0, 1), 1, "level_use_joker", nullptr},
        {"chain take", true, chain, 1, "level_take_from_add_deck",
         [] (World& w) {
             // The card taken becomes the new chain card. The level's own cards have small ids
             // such as 1 to 4, while 10002 comes from the stock.
             EXPECT_EQ (w.board ().deck.getChainCard (), w.card (10002));
             EXPECT_EQ (w.board ().deckArea.stock.count (), 1);
         }},
        {"chain shuffle", true, chain, 1, "level_use_shuffle",
         [] (World& w) {
             EXPECT_EQ (w.prop ("player_shuffle_amount"), 0);
             EXPECT_GE (w.settle (), 0);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        World& w = make ({.chain = c.chain});
        // Set before the start, and both in every row: a row with 0 jokers tests a refusal, not a
        // missing property.
        w.player.setProperty ("player_joker_amount", c.jokers);
        w.player.setProperty ("player_shuffle_amount", 1);
        ASSERT_TRUE (start (c.level));
        if (c.before)
            c.before (w);
        const std::string before = snapshot (w);
        w.act (c.action);
        if (c.expect)
            c.expect (w);
        else
        {
            // One frame passes before comparing, so that anything the action left waiting gets its
            // chance to show.
            w.frame ();
            EXPECT_EQ (snapshot (w), before);
        }
    }
}

// Puts the mouse on the top stock card and presses keys on the deck area directly. The click must
// go out as the same action text a button would send, once, and have the same effect.
TEST_F (Gameplay, AClickOnTheStockIsTheTakeHeardByItsActionText)
{
    World& w = make ();
    ASSERT_TRUE (start (cardsLevel (4)));
    std::vector<std::string> heard;
    // The observer is a plain function pointer with a context, so the lambda captures nothing and
    // gets the list back through the void pointer.
    gcGame::setActionObserver (&heard, [] (void* context, const char* action) {
        static_cast<std::vector<std::string>*> (context)->push_back (action);
    });
    gcDeckArea& area = w.board ().deckArea;
    ZS_TRANSFORM world;
    // The card's place comes from its composed transform rather than from fixed numbers, so the
    // click still hits if the layout moves. It is rounded because the mouse position is in whole
    // points.
    area.stock.top ()->faceBase.transform->compose (world);
    ZCInput input;
    input.mousePosition = ZS_POINTi (int (std::lround (world.position.x)), int (std::lround (world.position.y)));
    const int stock = area.stock.count ();

    // Two refusals: the right key on a blocked area is not needed, only the left key while blocked
    // and the wrong key while free. Neither may report an action or take a card.
    area.setInputBlocked (true);
    EXPECT_FALSE (area.onKeyDown (os::keyLeftButton));
    area.setInputBlocked (false);
    EXPECT_FALSE (area.onKeyDown (os::keyRightButton));
    EXPECT_TRUE (heard.empty ());
    EXPECT_EQ (area.stock.count (), stock);

    EXPECT_TRUE (area.onKeyDown (os::keyLeftButton));
    EXPECT_EQ (heard, (std::vector<std::string> {"level_take_from_add_deck"}));
    // With this level the stock goes from three cards to one, the same remainder the take row
    // above expects.
    EXPECT_EQ (area.stock.count (), stock - 2) << "one card for each of the two slots";
    EXPECT_EQ (w.level ("actions"), 1);
    // The observer holds a pointer to a local list, which would dangle once the test returns.
    gcGame::setActionObserver (nullptr, nullptr);
}

// An undo is turned down while cards fly, and unlike a request to leave the level it is not kept
// for later: after settling, the pair is still removed and the booster still there.
TEST_F (Gameplay, UndoTakesBackOneRemovalForOneBoosterUnlessBusyOrNothingIsLeft)
{
    struct Case
    {
        const char* name;
        int undos;
        bool removal;
        bool settled; // the removed pair has flown off before the undo
        bool undone;
        // An undo that works takes back the action it undoes: in the first row one removal makes 1
        // action, the undo brings it to 0, the boosters go from 2 to 1 and the counter from 0 to
        // 1. A refused undo leaves all three alone.
        int undosLeft, counter, actions;
    };
    const Case cases[] = {
        {"one removal, two undos", 2, true, true, true, 1, 1, 0},
        {"while the pair flies", 2, true, false, false, 2, 0, 1},
        {"nothing to undo", 2, false, true, false, 2, 0, 0},
        {"no undo booster", 0, true, true, false, 0, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        World& w = make ();
        w.player.setProperty ("player_undo_amount", c.undos);
        ASSERT_TRUE (start (cardsLevel (4)));
        if (c.removal)
            w.choose (1, 2);
        // In the flying row the undo arrives in the middle of the removal, so nothing is settled
        // before it.
        if (c.settled)
        {
            ASSERT_GE (w.settle (), 0);
        }
        w.act ("level_undo");
        EXPECT_GE (w.settle (), 0);
        // The card stays away only if it was removed and the undo did not take effect.
        EXPECT_EQ (w.card (1)->live.removed, c.removal && !c.undone);
        EXPECT_EQ (w.prop ("player_undo_amount"), c.undosLeft);
        EXPECT_EQ (w.prop ("player_undo_counter"), c.counter);
        EXPECT_EQ (w.level ("actions"), c.actions);
    }
}

// Checks the pause count from both sides: two pauses need two resumes, and resumes beyond the
// pauses must not push it below 0.
TEST_F (Gameplay, PausesNestAndAResumeWithoutAPauseKeepsTheNextPause)
{
    World& w = make ();
    // The board isn't settled here, so the cards are still flying in when the pause comes; the
    // assertion on the flights makes sure of it.
    ASSERT_TRUE (w.gameplay->startLevel (addLevel (cardsLevel (4))));
    w.bus ().flush ();
    gcCard* card = w.card (1);
    ASSERT_TRUE (card->hasFlights ());
    w.act ("level_open gameplay_pause");
    w.act ("level_pause");
    w.act ("level_pause");
    EXPECT_EQ (w.gameplay->getPauseCount (), 2);
    const float x = card->transform.position.x;
    for (int i = 0; i < 5; ++i)
        w.frame ();
    EXPECT_EQ (card->transform.position.x, x) << "flights stop while paused";
    // Lowers the count from 2 to 1 only, so window, tutorial and flights must all stay as the
    // pause left them.
    w.act ("level_resume");
    w.frame ();
    EXPECT_EQ (w.gameplay->getPauseCount (), 1);
    EXPECT_TRUE (w.isOpen ("gameplay_pause"));
    EXPECT_TRUE (w.tutorial.isPaused ());
    EXPECT_EQ (card->transform.position.x, x);
    w.act ("level_resume");
    w.frame ();
    EXPECT_EQ (w.gameplay->getPauseCount (), 0);
    EXPECT_FALSE (w.isOpen ("gameplay_pause"));
    EXPECT_FALSE (w.tutorial.isPaused ());
    EXPECT_GE (w.settle (), 0);

    // Resumes of a level that is not paused (restart, leaving, the finish
    // panel) keep the count at 0 and still hide the pause window.
    w.act ("level_open gameplay_pause");
    // Paused by hand while the count is 0, so the resume has to release the tutorial even though
    // no pause was counted.
    w.tutorial.pause ();
    // Without the stop at 0, two spare resumes would give -2, and the next pause would reach -1
    // instead of 1 and not hold the flights.
    w.act ("level_resume");
    w.act ("level_resume");
    w.frame ();
    EXPECT_EQ (w.gameplay->getPauseCount (), 0);
    EXPECT_FALSE (w.isOpen ("gameplay_pause"));
    EXPECT_FALSE (w.tutorial.isPaused ());
    w.act ("level_pause");
    EXPECT_EQ (w.gameplay->getPauseCount (), 1);
    // Choosing still works during a pause: the pair gets its flights, but they must not move it.
    w.choose (1, 2);
    ASSERT_TRUE (w.card (1)->hasFlights ());
    const float y = w.card (1)->transform.position.y;
    w.frame ();
    EXPECT_EQ (w.card (1)->transform.position.y, y) << "the next pause pauses";
}

// A leave, restart or next level asked while the board is busy is kept and carried out once the
// board is idle. Each row asks in the middle of a removal, checks that nothing has happened yet,
// settles, and then checks the outcome.
TEST_F (Gameplay, LeavingRestartAndNextLevelAskedWhileCardsFlyHappenOnceTheBoardIsIdle)
{
    struct Case
    {
        const char* name;
        int levelIndex;
        bool pauseFirst;
        std::vector<const char*> actions;
        std::function<void (World&, Recorder&)> expect;
    };
    // A tutorial player's joker on card 3 comes back with the leaving steps.
    auto leftOnce = [] (World& w) {
        // Leaving both unloads the level and stops the board; a kept request that ran only in part
        // would fail one of these.
        EXPECT_EQ (w.gameplay->levelLoaded, 0);
        EXPECT_EQ (w.board ().running, 0);
        EXPECT_EQ (w.prop ("player_joker_amount"), 1) << "the leaving steps ran once";
        EXPECT_EQ (w.prop ("player_undo_amount"), 1);
    };
    const std::vector<Case> cases = {
        {"to the level list, asked in the pause", 0, true, {"level_close_levels"},
         [&] (World& w, Recorder&) {
             EXPECT_TRUE (w.isOpen ("levels"));
             leftOnce (w);
         }},
        {"to the main menu", 0, false, {"level_close_main_menu"},
         [&] (World& w, Recorder&) {
             EXPECT_TRUE (w.isOpen ("title"));
             leftOnce (w);
         }},
        {"restart", 0, false, {"level_restart"},
         [] (World& w, Recorder& r) {
             // Counts the first start and the restart; the recorder is made before the first one.
             EXPECT_EQ (r.levelStarts, 2);
             EXPECT_FALSE (w.card (1)->live.removed);
             EXPECT_EQ (w.gameplay->levelLoaded, 1);
         }},
        {"next level", 0, true, {"level_next_level"},
         [] (World& w, Recorder& r) {
             EXPECT_EQ (w.catalogue.getCurrentLevelIndex (), 1);
             EXPECT_EQ (w.gameplay->levelLoaded, 1);
             EXPECT_EQ (w.board ().allCards.size (), 6u) << "the second level's cards";
             EXPECT_EQ (r.levelStarts, 2);
         }},
        {"after the pack's last level", 1, false, {"level_next_level"},
         [] (World& w, Recorder&) {
             EXPECT_TRUE (w.isOpen ("levels"));
             EXPECT_EQ (w.gameplay->levelLoaded, 0);
             // After the last level the index stays at 1 instead of moving to a level the pack
             // doesn't have.
             EXPECT_EQ (w.catalogue.getCurrentLevelIndex (), 1);
         }},
        {"a later request replaces the restart", 0, false, {"level_restart", "level_close_levels"},
         [&] (World& w, Recorder& r) {
             // Only one request is kept, and the newest wins: the level started once and then
             // closed, with no start in between.
             EXPECT_EQ (r.levelStarts, 1) << "no restart";
             EXPECT_TRUE (w.isOpen ("levels"));
             leftOnce (w);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Only tutorial players get their boosters back on leaving, and those amounts are what
        // shows whether the leaving steps ran.
        World& w = make ({.tutorialPlayer = true});
        // Four and six cards, so the number of cards tells which of the two levels is loaded.
        const std::string folder = addFolder ({{"a.xml", cardsLevel (4)}, {"b.xml", cardsLevel (6)}});
        w.addPack (folder, "pack_01", 60, {"a.xml", "b.xml"});
        Recorder r (w.gameplay);
        ASSERT_TRUE (w.game->startLevel (c.levelIndex, "pack_01"));
        w.bus ().flush ();
        ASSERT_GE (w.settle (), 0);
        // Set after the start, so that what the start itself gives doesn't mix with the amounts
        // checked later.
        w.player.setProperty ("player_joker_amount", 1);
        // The level's undo gift taken back: the leaving steps' own shows.
        w.player.setProperty ("player_undo_amount", 0);
        w.act ("level_use_joker");
        w.select (3);
        ASSERT_EQ (w.prop ("player_joker_amount"), 0);
        w.choose (1, 2);
        // The whole row depends on this: were the board idle, the request would be carried out at
        // once.
        ASSERT_TRUE (w.board ().isBusy ());
        // A pause stops the flights, so a request made in it must also end the pause, or the board
        // would never become idle. That is why the count is expected to be 0 below even in these
        // rows.
        if (c.pauseFirst)
            w.act ("level_pause");
        for (const char* action : c.actions)
            w.act (action);
        // Refused by the flying pair: nothing yet.
        EXPECT_EQ (w.gameplay->getPauseCount (), 0);
        EXPECT_EQ (w.gameplay->levelLoaded, 1);
        EXPECT_EQ (w.prop ("player_joker_amount"), 0);
        EXPECT_EQ (w.prop ("player_undo_amount"), 0);
        EXPECT_TRUE (w.card (1)->live.removed);
        EXPECT_FALSE (w.isOpen ("levels"));
        // The first settle lets the pair land, the frames let the kept request run, and the second
        // settle waits for the flights of whatever it started.
        ASSERT_GE (w.settle (), 0);
        for (int i = 0; i < 3; ++i)
            w.frame ();
        ASSERT_GE (w.settle (), 0);
        c.expect (w, r);
    }
}

// No card is matched in these rows; the level is played by taking from the stock until it runs
// out, which one take is enough for.
TEST_F (Gameplay, AnEmptyStockGivesTheNextPassOrEndsTheLevelOrTheBowlingFrame)
{
    struct Case
    {
        const char* name;
        bool bowling;
        int passes;
        int takes;
        // Counts passes up from 1 and moves on only if another pass is left: with 3 passes one
        // take gives 2 and two takes give 3, while with 1 pass it stays at 1.
        int passCounter;
        bool ended;           // the finish panel follows the score window
        bool anotherBall;     // the board is restarted, keeping the passes
        // One entry for each finished pass with the cards removed in it, so zeros here; the length
        // is what tells the rows apart.
        std::vector<int> recorded;
    };
    const Case cases[] = {
        {"a pass left", false, 3, 1, 2, false, false, {0}},
        {"no pass left", false, 1, 1, 1, true, false, {0}},
        {"bowling: a pass left, frame on", true, 3, 1, 2, false, false, {0}},
        {"bowling: no pass left, frame on", true, 1, 1, 1, false, true, {0}},
        {"bowling: second ball ends the frame", true, 3, 2, 3, true, false, {0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        World& w = make ();
        // Set in each row, false included, because the edition's properties are reached through a
        // static function and not through the world.
        gcServices::getEditionProperties ()->setBool ("bowling", c.bowling);
        ASSERT_TRUE (start (cardsLevel (4, {1, 2}, 0, c.passes)));
        int starts = 0;
        for (int i = 0; i < c.takes; ++i)
        {
            w.act ("level_take_from_add_deck");
            ASSERT_TRUE (w.isOpen ("gameplay_score")) << "the pass word or the result";
            // Right after the take the board is busy only if it was started again and is dealing,
            // so this counts the restarts for another ball.
            starts += w.board ().isBusy () ? 1 : 0;
            ASSERT_GE (w.settle (), 0);
            // The score window is closed by hand between two takes. After the last take it stays
            // open, because closing it is the step that leads to the finish panel below.
            if (i + 1 < c.takes)
            {
                w.windows.hide ("gameplay_score", false);
                w.frame ();
            }
        }
        EXPECT_EQ (starts, c.anotherBall ? 1 : 0);
        EXPECT_EQ (w.board ().deckArea.getPassCounter (), c.passCounter);
        EXPECT_EQ (w.board ().removedPerPass, c.recorded);
        w.windows.hide ("gameplay_score", false);
        // The finish panel doesn't come with the closing itself, so two frames pass before it is
        // looked for.
        w.frame ();
        w.frame ();
        EXPECT_EQ (w.isOpen ("gameplay_finish"), c.ended);
    }
}

// A strike adds 1 to the running count and lifts the maximum only when the count passes it: 2 of 5
// becomes 3 of 5, and 5 of 5 becomes 6 of 6. Any other end sets the count to 0 and leaves the
// maximum.
TEST_F (Gameplay, StrikesCountUpAndRaiseTheirMaximumAnythingElseResetsThem)
{
    struct Case
    {
        const char* name;
        bool strike; // both special cards in the first pass; else the stock runs out
        int counter, max;
        int counterAfter, maxAfter;
    };
    const Case cases[] = {
        {"strike below the maximum", true, 2, 5, 3, 5},
        {"strike at the maximum", true, 5, 5, 6, 6},
        {"open frame", false, 4, 6, 0, 6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        World& w = make ();
        w.player.setProperty ("player_strike_counter", c.counter);
        w.player.setProperty ("player_strike_counter_max", c.max);
        // Cards 1 and 2 are the special ones and there is a single pass, so choosing them ends the
        // level at once, and one take ends it with both still lying there.
        ASSERT_TRUE (start (cardsLevel (4, {1, 2}, 0, 1)));
        if (c.strike)
            w.choose (1, 2);
        else
            w.act ("level_take_from_add_deck");
        ASSERT_GE (w.settle (), 0);
        w.frame ();
        EXPECT_EQ (w.prop ("player_strike_counter"), c.counterAfter);
        EXPECT_EQ (w.prop ("player_strike_counter_max"), c.maxAfter);
    }
}

// Sends a step's start and end events by hand, without the tutorial itself, and checks what the
// gameplay locks for the step and frees after it.
TEST_F (Gameplay, TutorialStepsFromTheFourthOnLeaveOnlyTheirElementsUsable)
{
    struct Case
    {
        const char* name;
        // Counts from 0, so 2 is the third step and 3 the fourth, the first that has an effect.
        int index;
        std::vector<std::string> names;
        bool dealt;                     // a stock card lies in the first slot
        std::vector<int> allowed;
        bool cardsBlocked, stockBlocked;
        bool undoLocked, shopLocked;    // the HUD windows
    };
    // Whatever a step doesn't name is locked: cards stay usable if a card or all cards are named,
    // the stock if it is named, a HUD window if it is named. An empty allowed list with cards
    // unblocked, as for "all_card", means no card is held back.
    const std::vector<Case> cases = {
        {"the first three steps are ignored", 2, {"card_12"}, false, {}, false, false, false, false},
        {"a pair of cards", 3, {"card_12", "card_5"}, false, {12, 5}, false, true, true, true},
        {"the dealt card is made to match", 3, {"card_12", "card_-1"}, true, {12, 10001}, false, true, true, true},
        {"no slot card: -1 stays", 3, {"card_12", "card_-1", "card_5"}, false, {12, -1, 5}, false, true, true, true},
        {"a HUD element", 4, {"HUD_undo"}, false, {}, true, true, false, true},
        {"the stock", 3, {"add_deck"}, false, {}, true, false, true, true},
        {"every card", 3, {"all_card"}, false, {}, false, true, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        World& w = make ();
        gcHUDManager* hud = w.gameplay->getHud ();
        ASSERT_NE (hud->loadWindow ("gp_hud_undo.xml"), nullptr);
        ASSERT_NE (hud->loadWindow ("gp_hud_shop.xml"), nullptr);
        // Card 12 gets the value 7 so that the dealt card can be seen to take it over.
        std::vector<CardSpec> cards = {CardSpec {.id = 12, .value = 7}, CardSpec {.id = 5, .x = 100}};
        ASSERT_TRUE (start (levelXml (cards, "numberOfCardsInStockPile='2' numberOfReservePiles='1'")));
        if (c.dealt)
        {
            w.act ("level_take_from_add_deck");
            ASSERT_GE (w.settle (), 0);
        }
        ZCTutorialStep step;
        step.index = c.index;
        step.enabledElements = c.names;
        // The event carries a pointer to a local step. The checks follow directly, with no frame
        // in between, so the event must be handled within the send.
        w.bus ().send<ZCTutorialStep*> (EV_TUTORIAL_STEP_STARTED, false, &step);
        gcBoard& b = w.board ();
        // Compared as a list: the ids keep the order of the step's names, and "card_-1" is
        // replaced by the first slot's card if one lies there.
        EXPECT_EQ (b.deck.allowedIds, c.allowed);
        EXPECT_EQ (b.cardsBlocked != 0, c.cardsBlocked);
        EXPECT_EQ (b.deckArea.inputBlocked != 0, c.stockBlocked);
        EXPECT_EQ (hud->findWindow ("HUD_undo")->inputLocked != 0, c.undoLocked);
        EXPECT_EQ (hud->findWindow ("HUD_shop")->inputLocked != 0, c.shopLocked);
        if (c.dealt)
        {
            EXPECT_EQ (w.card (10001)->live.value, 7) << "card 12's value";
        }

        // Sent for the ignored step as well, where it must do no harm.
        w.bus ().send<ZCTutorialStep*> (EV_TUTORIAL_STEP_ENDED, false, &step);
        EXPECT_TRUE (b.deck.allowedIds.empty ());
        EXPECT_EQ (b.cardsBlocked, 0);
        EXPECT_EQ (b.deckArea.inputBlocked, 0);
        EXPECT_EQ (hud->findWindow ("HUD_shop")->inputLocked, 0);
    }
}

// Spends boosters in a level, leaves it in one of two ways, then releases the resources, and
// checks that each booster came back exactly once for a tutorial player and not at all for others.
TEST_F (Gameplay, TutorialPlayersGetTheirBoostersBackOnceOthersNever)
{
    enum ThirdJoker
    {
        NONE,
        ON_A_CARD,       // still lies on card 5: the restart gives it back too
        SHUFFLED_BACK,   // put on card 5 before the shuffle, which gave it back
    };
    struct Case
    {
        const char* name;
        bool tutorial;
        const char* leave; // how the level is left
        ThirdJoker third;
        int jokers, shuffles, undos;
    };
    // The undo column is 1 for tutorial players although no row spends or sets an undo. In the
    // last tutorial row the shuffle has already returned one joker, so two more make 3; paying for
    // all three again would give 4.
    const Case cases[] = {
        {"restart", true, "level_restart", NONE, 2, 1, 1},
        {"leaving, then the program ends", true, "level_close_levels", NONE, 2, 1, 1},
        {"a joker still on a card comes back once", true, "level_restart", ON_A_CARD, 3, 1, 1},
        {"a joker the shuffle gave back is not paid again", true, "level_restart", SHUFFLED_BACK, 3, 1, 1},
        {"not a tutorial player", false, "level_close_levels", NONE, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        World& w = make ({.tutorialPlayer = c.tutorial});
        // Exactly as many as the row uses, so the amount is 0 once all are spent.
        w.player.setProperty ("player_joker_amount", c.third == NONE ? 2 : 3);
        w.player.setProperty ("player_shuffle_amount", 1);
        // Six cards: the pairs 1-2 and 3-4 are removed, and 5 stays for the third joker.
        ASSERT_TRUE (start (cardsLevel (6)));
        auto jokerOn = [&] (int id) {
            w.act ("level_use_joker");
            w.select (id);
            ASSERT_TRUE (w.card (id)->live.jokered);
        };
        // Two jokers spent on removed pairs, one shuffle.
        for (int pair : {1, 3})
        {
            jokerOn (pair);
            w.choose (pair, pair + 1);
            ASSERT_GE (w.settle (), 0);
        }
        if (c.third == SHUFFLED_BACK)
            jokerOn (5);
        w.act ("level_use_shuffle");
        ASSERT_GE (w.settle (), 0);
        // Placed after the shuffle, since a shuffle gives back the jokers lying on cards.
        if (c.third == ON_A_CARD)
            jokerOn (5);
        ASSERT_EQ (w.prop ("player_joker_amount"), c.third == SHUFFLED_BACK ? 1 : 0);
        ASSERT_EQ (w.prop ("player_shuffle_amount"), 0);
        w.act (c.leave);
        ASSERT_GE (w.settle (), 0);
        w.frame ();
        // The program ends with the level's stack still held.
        w.gameplay->releaseResources ();
        // Leaving and the release both get the chance to give boosters back; a second payment
        // would show as 4 jokers instead of 2.
        EXPECT_EQ (w.prop ("player_joker_amount"), c.jokers);
        EXPECT_EQ (w.prop ("player_shuffle_amount"), c.shuffles);
        EXPECT_EQ (w.prop ("player_undo_amount"), c.undos);
    }
}

// The recorder notes each player property sent together with the number of cards on the board at
// that moment, which fixes both the order of the events and that they come before the deal.
TEST_F (Gameplay, StartSendsThePlayersBoostersBeforeTheBoardStartsAndNeedsItsResource)
{
    World& w = make ();
    w.player.setProperty ("player_money", 70);
    w.player.setProperty ("player_slots_amount", 3);
    Recorder r (w.gameplay);
    // Raised by hand so that the start can be seen to put it back to 1.
    w.gameplay->multiplier.level = 3;

    // A missing resource has to be noticed before anything is sent: the start returns false and
    // the listeners hear nothing.
    EXPECT_FALSE (w.gameplay->startLevel ("GpNowhere level.xml"));
    EXPECT_EQ (w.gameplay->levelLoaded, 0);
    EXPECT_TRUE (r.playerEvents.empty ());

    ASSERT_TRUE (start (cardsLevel (4)));
    EXPECT_EQ (w.gameplay->levelLoaded, 1);
    const std::vector<std::pair<std::string, size_t>> before = {
        {"player_joker_amount", 0}, {"player_shuffle_amount", 0}, {"player_slots_amount", 0},
        {"player_money", 0},        {"player_undo_amount", 0}};
    EXPECT_EQ (r.playerEvents, before) << "each with the board still empty";
    EXPECT_EQ (w.board ().allCards.size (), 4u);
    EXPECT_EQ (w.board ().deckArea.slotCount (), 3);
    // The player's money at the start is kept as the base, and what is earned in the level is
    // counted apart from 0.
    EXPECT_EQ (w.level ("score_start"), 70);
    EXPECT_EQ (w.level ("score_earned"), 0);
    EXPECT_EQ (w.level ("actions"), 0);
    EXPECT_EQ (w.level ("multipler_value"), 1);
    EXPECT_EQ (w.gameplay->multiplier.getLevel (), 1);

    // A failed start after a good one also clears the loaded flag, so the earlier level doesn't
    // pass for a running one.
    EXPECT_FALSE (w.gameplay->startLevel ("GpNowhere level.xml"));
    EXPECT_EQ (w.gameplay->levelLoaded, 0);
}

// The text comes from a table and is used as a printf format with one number, so any other set of
// conversions would read an argument of the wrong type or one that isn't there. Such texts are
// shown as they are.
TEST_F (Gameplay, TheLevelNameUsesTheFrameTextAsAFormatOnlyWhenItTakesOneNumber)
{
    const std::string longText (300, 'x');
    // The level index 2 is shown as 3, counted from 1. The last row would come to 302 characters
    // and is cut to 256, so the number is lost.
    const std::pair<std::string, std::string> cases[] = {
        {"Frame %d", "Frame 3"},
        {"Frame %s", "Frame %s"},
        {"%d of %d", "%d of %d"},
        {longText + " %d", std::string (256, 'x')},
    };
    for (const auto& [text, expected] : cases)
    {
        SCOPED_TRACE (text);
        World& w = make ();
        ZCTextTable texts;
        loadTexts (texts, {{"hud_frame_name", text}, {"pack_01", "Forest"}});
        gcServices::setTextTable (&texts);
        w.addPack ("GpNoFolder", "pack_01", 60, {"a.xml", "b.xml", "c.xml"});
        w.catalogue.setCurrentPackName ("pack_01");
        w.catalogue.setCurrentLevelIndex (2);
        ASSERT_TRUE (start (cardsLevel (4)));
        EXPECT_EQ (w.gameplay->getLevelProperties ()->getString ("name_level"), expected);
        EXPECT_EQ (w.gameplay->getLevelProperties ()->getString ("name_pack"), "Forest");
        // The table is a local of this loop and must be taken out before it is destroyed.
        gcServices::setTextTable (nullptr);
    }
}

// Sends a property change for each property and expects the trophies listed with it to be checked
// against the player's value. One world serves all rows, since each trophy belongs to a single
// row.
TEST_F (Gameplay, PlayerPropertiesReachTheirTrophiesWithThePlayersValue)
{
    struct Case
    {
        const char* property;
        std::vector<const char*> trophies;
    };
    const std::vector<Case> cases = {
        {"player_joker_counter", {"trophy_joker_01", "trophy_joker_02", "trophy_joker_03"}},
        {"player_shuffle_counter", {"trophy_reshuffle_01", "trophy_reshuffle_02", "trophy_reshuffle_03"}},
        {"player_slots_amount", {"trophy_slots"}},
        {"player_strike_counter_max", {"trophy_scores_max_01", "trophy_scores_max_02", "trophy_scores_max_03"}},
        {"player_money", {"trophy_scores_01", "trophy_scores_02", "trophy_scores_03"}},
        {"player_undo_bought", {"trophy_mulligan"}},
    };
    World& w = make ();
    // Each trophy is got at 7 of its property; "trophy_other" follows no property.
    std::string list = "<trophies>";
    for (const Case& c : cases)
        for (const char* trophy : c.trophies)
            list += std::string ("<trophy name='") + trophy +
                    "'><condition value_type='int' value='7' operator='&gt;='/></trophy>";
    // Its condition holds for any amount from 0 up, so it would be got the moment any event was
    // passed on to it.
    list += "<trophy name='trophy_other'><condition value_type='int' value='0' operator='&gt;='/></trophy></trophies>";
    pugi::xml_document d;
    ASSERT_TRUE (d.load_string (list.c_str ()));
    ASSERT_TRUE (w.trophies.load (d.document_element ()));
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.property);
        // 6 has to come first: once a trophy is got at 7, it could no longer show that 6 is too
        // little.
        for (int value : {6, 7})
        {
            w.player.setProperty (c.property, value);
            // Whichever list reports the change, the player's value counts.
            w.bus ().send<const char*, const ZEK::gPlist*> (EV_PROPERTY_CHANGED, false, c.property,
                                                             w.gameplay->getLevelProperties ());
            for (const char* trophy : c.trophies)
                EXPECT_EQ (w.trophies.find (trophy)->isGot (), value == 7) << trophy;
        }
    }
    // A property that is in none of the rows; it must be let through without reaching a trophy.
    w.bus ().send<const char*, const ZEK::gPlist*> (EV_PROPERTY_CHANGED, false, "player_undo_amount",
                                                     &w.player.properties);
    EXPECT_FALSE (w.trophies.find ("trophy_other")->isGot ());
}

// With a fixed seed a level start deals alike, marks the same bonus cards and
// awards the same bonuses whatever second the clock shows; another seed
// draws otherwise.
TEST_F (Gameplay, AFixedSeedRepeatsWhatALevelStartDrawsWhateverTheClock)
{
    // Three different bonuses with equal chances, so that the run of awards depends on the draws
    // and has something to differ in.
    const std::string bonuses = R"(<bonus type="player_joker_amount" probability="0.3" value="1" text="bonus_joker"/>)"
                                R"(<bonus type="player_undo_amount" probability="0.3" value="1" text="bonus_undo"/>)"
                                R"(<bonus type="player_shuffle_amount" probability="0.3" value="1" text="bonus_shuffle"/>)";
    World& w = make ({.process = processXml (bonuses)});
    const std::string level = addLevel (levelXml (plainCards (20), "numberOfBonusCards='5'"));
    const std::string first = seededStart (w, level, 5, 1700000000);
    // Makes sure at least one card carries the mark, or the comparison of bonus marks below would
    // prove nothing.
    EXPECT_NE (first.find ("b "), std::string::npos) << first;
    // Same seed, 77 seconds later, in the same world: neither the clock nor the earlier start may
    // change the draws.
    EXPECT_EQ (seededStart (w, level, 5, 1700000077), first);
    // The second is the first one again, so the seed is the only thing that differs.
    EXPECT_NE (seededStart (w, level, 6, 1700000000), first);
}
