/*
 * Plays the undoable commands through a gcBoardDriver on a running board. A call to execute either
 * keeps the command in the list and applies its charge, or refuses it and leaves list and counters
 * as they were; undo takes back the newest one. A shuffle and an undo are refused while cards fly,
 * so the tests settle the board after moves that start flights. A charge shows in two properties:
 * the amount falls by one and the counter rises by one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/cards/board.h"
#include "game/cards/card.h"
#include "game/cards/game_commands.h"
#include "game/testing/board_driver.h"
#include "tests/cards/cards_fixture.h"

namespace
{
// A started level with its driver. pugi nodes are handles into their document, so the documents
// are members and not locals of the constructor.
struct Level
{
    gcBoardDriver driver;
    pugi::xml_document level;
    pugi::xml_document settings;

    explicit Level (const std::string& attributes, bool chain = false, bool withPlayer = true, int cards = 6)
        : driver (chain, withPlayer)
    {
        std::vector<CardSpec> specs = plainCards (cards);
        specs[0].value = 20; // an assigned value keeps its value through shuffles
        EXPECT_TRUE (level.load_string (levelXml (specs, attributes).c_str ()));
        EXPECT_TRUE (settings.load_string (settingsXml (0.1f).c_str ()));
        const pugi::xml_node root = settings.document_element ();
        EXPECT_TRUE (driver.start (level.document_element (), &root));
        // The opening flights must end first, since a shuffle is refused while cards fly.
        settle ();
        driver.frame ();
    }
    gcBoard& board () { return *driver.board; }
    gcCard* card (int i) { return driver.board->allCards[size_t (i)]; }
    // Reads the driver's own player object, which holds its properties even when the level runs
    // without a player.
    int counter (const char* key) { return driver.player.getProperty (key); }
    void settle ()
    {
        // A failed ASSERT leaves this helper alone; the calling test goes on.
        ASSERT_GE (driver.settle (), 0);
        driver.board->isBusy ();
    }
};
}

// A kept row with one shuffle ends at amount 0 and counter 1, a refused one stays at 1 and 0. The
// chain removal shares the name remove_pair with the pair removal.
TEST (GameCommands, NamesAndRefusalsChargeNothing)
{
    EXPECT_EQ (ktCommand_JokerUse (nullptr).getName (), "joker_use");
    EXPECT_EQ (ktCommand_RemovePair (nullptr, nullptr, nullptr).getName (), "remove_pair");
    EXPECT_EQ (ktCommand_RemoveChain (nullptr, nullptr).getName (), "remove_pair");
    EXPECT_EQ (ktCommand_ShuffleUse (nullptr).getName (), "shuffle_use");
    EXPECT_EQ (ktCommand_TakeFromAddDeck (nullptr, nullptr).getName (), "take_from_add_deck");

    struct Case
    {
        const char* name;
        bool shuffle;       // else a joker
        bool withPlayer;
        int amount;         // jokers or shuffles the player holds
        bool jokeredCard;   // joker: the card carries one already
        bool nullCard;
        bool busy;          // shuffle: cards still fly
        bool kept;
    };
    const Case cases[] = {
        {"joker", false, true, 1, false, false, false, true},
        {"joker on a jokered card", false, true, 1, true, false, false, false},
        {"no joker left", false, true, 0, false, false, false, false},
        {"joker on no card", false, true, 1, false, true, false, false},
        {"joker without a player", false, false, 1, false, false, false, false},
        {"shuffle", true, true, 1, false, false, false, true},
        {"no shuffle left", true, true, 0, false, false, false, false},
        {"shuffle without a player", true, false, 1, false, false, false, false},
        {"shuffle while cards fly", true, true, 1, false, false, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        Level l ("", false, c.withPlayer);
        const char* amount = c.shuffle ? "player_shuffle_amount" : "player_joker_amount";
        const char* counter = c.shuffle ? "player_shuffle_counter" : "player_joker_counter";
        l.driver.player.setProperty (amount, c.amount);
        if (c.jokeredCard)
            l.card (1)->setJoker ();
        // Goes to the deck directly, past the command list: the two cards fly, but the list stays
        // empty for the count below.
        if (c.busy)
            l.board ().deck.removePair (l.card (4), l.card (5));
        // The conditional needs one common type for its two branches, which the cast to the base
        // class supplies.
        ZICommandBase* command = c.shuffle ? static_cast<ZICommandBase*> (new ktCommand_ShuffleUse (&l.board ()))
                                           : new ktCommand_JokerUse (c.nullCard ? nullptr : l.card (1));
        EXPECT_EQ (l.driver.execute (command), c.kept);
        EXPECT_EQ (l.driver.commands.getCommands ().size (), c.kept ? 1u : 0u);
        EXPECT_EQ (l.counter (amount), c.kept ? c.amount - 1 : c.amount);
        EXPECT_EQ (l.counter (counter), c.kept ? 1 : 0);
        // Card 0 tells the flights apart: in the busy row it is cards 4 and 5 that fly.
        EXPECT_EQ (l.card (0)->hasFlights (), c.kept && c.shuffle) << "only a kept shuffle flies the cards";
    }
}

TEST (GameCommands, JokerAndItsUndo)
{
    Level l ("");
    l.driver.player.setProperty ("player_joker_amount", 1);
    ASSERT_TRUE (l.driver.execute (new ktCommand_JokerUse (l.card (1))));
    EXPECT_TRUE (l.card (1)->live.jokered);
    EXPECT_EQ (l.counter ("player_joker_amount"), 0);
    EXPECT_EQ (l.counter ("player_joker_counter"), 1);
    ASSERT_TRUE (l.driver.undo ());
    EXPECT_FALSE (l.card (1)->live.jokered);
    EXPECT_EQ (l.counter ("player_joker_amount"), 1);
    EXPECT_EQ (l.counter ("player_joker_counter"), 0);
}

// A joker can come back through its own undo or through a shuffle, and the two together must not
// refund it twice. In the first part the amount falls from 2 to 1, the shuffle lifts it to 2, and
// both undos must end on 2, not 3.
TEST (GameCommands, AJokerIsPaidBackOnce)
{
    // Joker, shuffle (which pays the joker back), undo, undo.
    {
        Level l ("");
        l.driver.player.setProperty ("player_joker_amount", 2);
        l.driver.player.setProperty ("player_shuffle_amount", 1);
        ASSERT_TRUE (l.driver.execute (new ktCommand_JokerUse (l.card (1))));
        // Needs no settle before it: placing a joker starts no flight that would make the shuffle
        // refuse.
        ASSERT_TRUE (l.driver.execute (new ktCommand_ShuffleUse (&l.board ())));
        l.settle ();
        ASSERT_TRUE (l.driver.undo ());
        l.settle ();
        ASSERT_TRUE (l.driver.undo ());
        EXPECT_EQ (l.counter ("player_joker_amount"), 2);
        EXPECT_EQ (l.counter ("player_joker_counter"), 0);
        EXPECT_EQ (l.counter ("player_shuffle_amount"), 1);
    }
    // Joker, removal, undo: the joker is back on the card; its own undo
    // then refunds it once.
    {
        Level l ("");
        l.driver.player.setProperty ("player_joker_amount", 1);
        ASSERT_TRUE (l.driver.execute (new ktCommand_JokerUse (l.card (1))));
        ASSERT_TRUE (l.driver.execute (new ktCommand_RemovePair (&l.board ().deck, l.card (1), l.card (2))));
        EXPECT_FALSE (l.card (1)->live.jokered);
        l.settle ();
        ASSERT_TRUE (l.driver.undo ());
        EXPECT_TRUE (l.card (1)->live.jokered);
        EXPECT_EQ (l.counter ("player_joker_amount"), 0) << "free of charge";
        l.settle ();
        ASSERT_TRUE (l.driver.undo ());
        EXPECT_EQ (l.counter ("player_joker_amount"), 1);
        EXPECT_EQ (l.counter ("player_joker_counter"), 0);
    }
}

// The same card twice, a null card and a chain removal without a chain card are refused. None may
// enter the list, or a later undo would take back a move that did not happen.
TEST (GameCommands, RefusedRemovalsAreNotKept)
{
    Level l ("");
    EXPECT_FALSE (l.driver.execute (new ktCommand_RemovePair (&l.board ().deck, l.card (1), l.card (1))));
    EXPECT_FALSE (l.driver.execute (new ktCommand_RemovePair (&l.board ().deck, l.card (1), nullptr)));
    EXPECT_FALSE (l.driver.execute (new ktCommand_RemoveChain (&l.board ().deck, l.card (1)))) << "no chain card";
    EXPECT_TRUE (l.driver.commands.getCommands ().empty ());
}

// Undo works last in, first out: the take gives its cards back to the stock, which counts 4 again,
// while the pair stays removed until the next undo. A restart empties the list, so the take before
// it cannot be undone.
TEST (GameCommands, NewestFirstAndNothingBeforeTheLevelStart)
{
    Level l ("numberOfCardsInStockPile='4' numberOfReservePiles='2'");
    ASSERT_TRUE (l.driver.execute (new ktCommand_RemovePair (&l.board ().deck, l.card (1), l.card (2))));
    // The refusal must leave the command in the list, as the last undo before the restart still
    // has to find it.
    EXPECT_FALSE (l.driver.undo ()) << "not while the board's cards fly";
    l.settle ();
    ASSERT_TRUE (l.driver.take ());
    l.settle ();
    ASSERT_TRUE (l.driver.undo ());
    EXPECT_EQ (l.board ().deckArea.stock.count (), 4) << "the take went first";
    EXPECT_TRUE (l.card (1)->live.removed);
    l.settle ();
    ASSERT_TRUE (l.driver.undo ());
    EXPECT_FALSE (l.card (1)->live.removed);
    l.settle ();

    ASSERT_TRUE (l.driver.take ());
    l.settle ();
    ASSERT_TRUE (l.board ().restart ());
    l.settle ();
    l.driver.frame ();
    EXPECT_TRUE (l.driver.commands.getCommands ().empty ());
    EXPECT_FALSE (l.driver.undo ());
}

// The saved values form a plain list matched to the cards by position, so the undo is right only
// if the cards are still collected in the order they had at the shuffle.
TEST (GameCommands, ShuffleUndoGivesTheValuesBack)
{
    for (bool chain : {false, true})
    {
        SCOPED_TRACE (chain ? "chain" : "pairs");
        // With twelve cards and a stock, a shuffle that happens to keep the old order is not to be
        // expected.
        Level l ("numberOfCardsInStockPile='3'", chain, true, 12);
        l.driver.player.setProperty ("player_shuffle_amount", 1);
        std::vector<int> before;
        l.board ().deck.collectValues (before, nullptr);
        ASSERT_TRUE (l.driver.execute (new ktCommand_ShuffleUse (&l.board ())));
        l.settle ();
        std::vector<int> shuffled;
        l.board ().deck.collectValues (shuffled, nullptr);
        EXPECT_NE (shuffled, before);
        EXPECT_EQ (l.card (0)->live.value, 20) << "the assigned value stays";
        if (chain)
        {
            // A chain removal and its undo in between keep the drawing order.
            gcCard* c = l.card (3);
            ASSERT_TRUE (l.driver.execute (new ktCommand_RemoveChain (&l.board ().deck, c)));
            l.settle ();
            ASSERT_TRUE (l.driver.undo ());
            l.settle ();
        }
        // With the removal taken back, the shuffle is the newest command again.
        ASSERT_TRUE (l.driver.undo ());
        l.settle ();
        std::vector<int> after;
        l.board ().deck.collectValues (after, nullptr);
        EXPECT_EQ (after, before);
        EXPECT_EQ (l.counter ("player_shuffle_amount"), 1);
        EXPECT_EQ (l.counter ("player_shuffle_counter"), 0);
    }
}

TEST (GameCommands, ShuffleUndoWithAMismatchKeepsTheValues)
{
    Level l ("");
    l.driver.player.setProperty ("player_shuffle_amount", 1);
    ASSERT_TRUE (l.driver.execute (new ktCommand_ShuffleUse (&l.board ())));
    l.settle ();
    // The shuffle is the one command executed, so the newest entry is a ktCommand_ShuffleUse and
    // the downcast holds.
    auto* shuffle = static_cast<ktCommand_ShuffleUse*> (l.driver.commands.getCommands ().back ());
    // One value short, the list no longer fits the cards: the undo then leaves the values alone
    // but still runs its flights and reports success.
    shuffle->savedValues.pop_back ();
    std::vector<int> now;
    l.board ().deck.collectValues (now, nullptr);
    ASSERT_TRUE (l.driver.undo ());
    EXPECT_TRUE (l.card (1)->hasFlights ()) << "the cards still fly";
    l.settle ();
    std::vector<int> after;
    l.board ().deck.collectValues (after, nullptr);
    EXPECT_EQ (after, now);
}
