/*
 * Checks the piles beside the board: layout, deals, pass changes, undo, discards, clicks and
 * labels, in both the pair and the chain variant. Table starts a level from XML built in the test
 * and passes takes, commands and undos to its driver. Pile contents can change at once while the
 * cards still need frames to fly, so many tests look at the piles first, then settle and check
 * positions and sides. The notifier, variant and player are global services set up through the
 * driver, so listeners are made after the Table.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "game/cards/board.h"
#include "game/cards/card.h"
#include "game/cards/game_commands.h"
#include "game/cards/pile.h"
#include "game/testing/board_driver.h"
#include "engine/data/text_table.h"
#include "engine/ui/label.h"
#include "game/app/services.h"
#include "tests/cards/cards_fixture.h"
#include "tests/media/font_fixture.h"

namespace
{
// Board flights plus the stock row: pos (512, 700), offsets (150, 0) and
// (100, 0); slots face up, the stock and the discard pile face down.
std::string deckSettings (float time = 0.1f, const std::string& deckExtra = "")
{
    const std::string t = std::to_string (time);
    // Builds one pile element with the attributes and the params block that gcPile::load reads.
    // All piles share the flight time t and differ in side and turnover.
    auto pile = [&t] (const char* name, bool face, const char* turnover) {
        return std::string ("<") + name + "><fly_property time=\"" + t + "\" turnover=\"" + turnover
               + "\"/><params><p key=\"is_face\" value=\"" + (face ? "true" : "false") + "\"/></params></" + name + ">";
    };
    // deckExtra goes inside cards_deck, next to the piles, which is where the GUI test puts its
    // labels.
    return "<gameplay><cards_board><fly_pair time=\"" + t + "\"/><fly_all time=\"" + t
           + "\"/></cards_board><cards_deck><property pos=\"512 700\" offset_slots=\"150 0\" "
             "offset_between_slots=\"100 0\"/>"
           + pile ("deck", false, "0 0 0") + pile ("slot", true, "0 2 0") + pile ("abyss", false, "0 0 0")
           + deckExtra + "</cards_deck></gameplay>";
}

struct Table
{
    gcBoardDriver driver;
    pugi::xml_document level;
    pugi::xml_document settings;

    Table (int boardCards, const std::string& attributes, bool chain = false, int slots = 2, bool withPlayer = true,
           const std::string& deckExtra = "")
        : driver (chain, withPlayer)
    {
        // The slot count has to be set before start, because the row is laid out from the player's
        // property when the level begins.
        driver.player.setProperty ("player_slots_amount", slots);
        EXPECT_TRUE (level.load_string (levelXml (plainCards (boardCards), attributes).c_str ()));
        EXPECT_TRUE (settings.load_string (deckSettings (0.1f, deckExtra).c_str ()));
        const pugi::xml_node root = settings.document_element ();
        EXPECT_TRUE (driver.start (level.document_element (), &root));
        // Cards are dealt out in flight at the start, so a test begins only after they have
        // landed. A negative result from settle counts as a failure.
        EXPECT_GE (driver.settle (), 0);
        driver.frame (); // the level-start events
    }
    gcBoard& board () { return *driver.board; }
    gcDeckArea& area () { return driver.board->deckArea; }
    gcPile& slot (int i) { return *area ().getSlot (i); }
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on with an
    // unsettled board.
    void settle ()
    {
        ASSERT_GE (driver.settle (), 0);
        board ().isBusy (); // runs the step of the group that landed
    }
};

// While it lives, the process's data may grow by at most room bytes, so that
// a runaway allocation fails at once instead of filling the machine's memory.
class HeapLimit
{
public:
    explicit HeapLimit (unsigned long long room)
    {
        // Linux reports the current data size in this file. The limit is built from it, since an
        // absolute figure would depend on what the test process has already allocated.
        std::ifstream status ("/proc/self/status");
        for (std::string line; std::getline (status, line);)
            if (line.rfind ("VmData:", 0) == 0 && getrlimit (RLIMIT_DATA, &previous) == 0)
            {
                rlimit limited = previous;
                // The text after the seven characters of "VmData:" is a number in kB. stoull skips
                // the blanks before it and stops at the unit, so 5000 kB with a room of 1 MiB
                // gives 5120000 + 1048576 bytes.
                limited.rlim_cur = std::stoull (line.substr (7)) * 1024 + room;
                // The limit is only ever tightened. If a lower one is already in force it stays,
                // active remains false and the destructor has nothing to restore.
                if (previous.rlim_cur == RLIM_INFINITY || limited.rlim_cur < previous.rlim_cur)
                    active = setrlimit (RLIMIT_DATA, &limited) == 0;
            }
    }
    ~HeapLimit ()
    {
        if (active)
            setrlimit (RLIMIT_DATA, &previous);
    }
    // A copy would put the old limit back when it died, while the first object still relies on the
    // new one.
    HeapLimit (const HeapLimit&) = delete;
    HeapLimit& operator= (const HeapLimit&) = delete;

private:
    rlimit previous {};
    bool active = false;
};

// Ids run from the bottom card to the top one, so the last number in an expected list is the card
// that top () returns.
std::vector<int> ids (const gcPile& pile)
{
    std::vector<int> out;
    for (const gcPile::Entry& e : pile.cards)
        out.push_back (e.card->live.id);
    return out;
}

// The deal events, in order.
class DealLog : public ZEK::gListener
{
public:
    std::vector<std::string> events;
    // Each callback gets this object as its context, so it must stay at one address while it
    // listens. It subscribes to the current notifier, so it has to be made after the Table, and it
    // records nothing from the level's start.
    DealLog ()
    {
        listen (EV_TAKE_STARTED, this, +[] (void* l) { static_cast<DealLog*> (l)->events.push_back ("take_started"); });
        listen (EV_CARDS_DEALT, this, +[] (void* l) { static_cast<DealLog*> (l)->events.push_back ("cards_dealt"); });
        listen (EV_STOCK_EMPTY, this, +[] (void* l) { static_cast<DealLog*> (l)->events.push_back ("stock_empty"); });
        listen (EV_TAKE_UNDONE, this, +[] (void* l) { static_cast<DealLog*> (l)->events.push_back ("take_undone"); });
        gcServices::getNotifier ()->addListener (this);
    }
};
}

TEST (Pile, PositionAtUsesBothShiftsUpToMaxDrawCards)
{
    gcPile pile ("add");
    EXPECT_EQ (pile.maxDrawCards (), 1);
    EXPECT_FALSE (pile.isFace ());
    EXPECT_EQ (pile.get ("debug_name").asString (), "add");
    pugi::xml_document doc;
    ASSERT_TRUE (doc.load_string ("<slot><fly_property time='0.3' turnover='0 2 0'/><params>"
                                  "<p key='shift_one' value='2 -4'/><p key='shift_first' value='10 1'/>"
                                  "<p key='max_draw_cards' value='3'/><p key='is_face' value='true'/></params></slot>"));
    ASSERT_TRUE (pile.load (doc.document_element ()));
    pile.setPosition (ZS_VECTOR2f (100.0f, 200.0f));
    EXPECT_FLOAT_EQ (pile.flyParams.time, 0.3f);
    EXPECT_TRUE (pile.isFace ());
    // Index 0 is the position plus shift_first: 100 + 10 and 200 + 1. Each further card adds 2 and
    // -4 until three shifts are reached, 116 and 189. Deeper cards share that place, so a large
    // pile does not creep across the screen.
    const float expected[][2] = {{110, 201}, {112, 197}, {114, 193}, {116, 189}, {116, 189}, {116, 189}};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_FLOAT_EQ (pile.positionAt (i).x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ (pile.positionAt (i).y, expected[i][1]) << i;
    }
}

TEST (Pile, CardsWithoutOriginStayAndReturnKeepsOrder)
{
    gcPile stock ("deck");
    gcPile a ("add");
    gcPile b ("add");
    gcCard c1 (nullptr, nullptr), c2 (nullptr, nullptr), c3 (nullptr, nullptr), loose (nullptr, nullptr);
    // Each entry pairs a card with the pile it came from. Null means that it has no origin.
    a.cards = {{&c1, nullptr}, {&c2, nullptr}};
    b.cards = {{&c3, nullptr}};
    // As a pass change brings them: the top card first.
    a.moveCardTo (&c2, stock);
    a.moveCardTo (&c1, stock);
    b.moveCardTo (&c3, stock);
    stock.putCard (&loose);
    // The result only says whether the card was found in this pile. A card without an origin is
    // found but not moved, so true does not mean that it left.
    EXPECT_TRUE (stock.sendBack (&loose)) << "it lies here";
    EXPECT_EQ (stock.count (), 4) << "but has nowhere to go";
    // The cards go back in the reverse of the order they came, c3, c1, c2, which puts c1 under c2
    // in the first pile again. The loose card stays.
    stock.returnToOrigins ();
    EXPECT_EQ (stock.count (), 1);
    EXPECT_EQ (stock.top (), &loose);
    ASSERT_EQ (a.count (), 2);
    EXPECT_EQ (a.cards[0].card, &c1);
    EXPECT_EQ (a.cards[1].card, &c2);
    EXPECT_EQ (b.top (), &c3);
    // The card has left the stock, so it can't be sent back a second time.
    EXPECT_FALSE (stock.sendBack (&c1));
}

TEST (DeckArea, LayoutAndSlotsFollowThePlayer)
{
    Table t (2, "numberOfCardsInStockPile='2'");
    gcDeckArea& area = t.area ();
    // The row is centred on 512. With two slots it spans 150 + 2 * 100 = 350, so the stock is at
    // 512 - 175 = 337 and the first slot 250 further, at 587.
    EXPECT_FLOAT_EQ (area.stock.getPosition ().x, 337.0f);
    EXPECT_FLOAT_EQ (area.stock.getPosition ().y, 700.0f);
    ASSERT_EQ (area.slotCount (), 2);
    EXPECT_FLOAT_EQ (t.slot (0).getPosition ().x, 587.0f);
    EXPECT_FLOAT_EQ (t.slot (1).getPosition ().x, 687.0f);
    EXPECT_TRUE (t.slot (0).isFace ()) << "slots copy the template";
    gcPile* first = &t.slot (0);
    // Raising the property during a level adds a slot and lays the row out again: the span is now
    // 450, so the stock moves to 512 - 225 = 287 and the third slot lies at 737.
    t.driver.setPlayerProperty ("player_slots_amount", 3);
    ASSERT_EQ (area.slotCount (), 3);
    EXPECT_EQ (&t.slot (0), first) << "slots never move";
    EXPECT_FLOAT_EQ (area.stock.getPosition ().x, 287.0f);
    EXPECT_FLOAT_EQ (t.slot (2).getPosition ().x, 737.0f);
    EXPECT_EQ (area.drawList.size (), 5u);
}

TEST (DeckArea, SetupAndTheLabel)
{
    Table t (2, "numberOfCardsInStockPile='3' numberOfReservePiles='3' deck='7 9'");
    gcDeckArea& area = t.area ();
    // The stock is listed from the bottom, so the lowest id, 10001, lies on top and is dealt
    // first.
    ASSERT_EQ (ids (area.stock), (std::vector<int> {10003, 10002, 10001}));
    EXPECT_EQ (area.stock.top ()->live.value, 7) << "the first value lies on top";
    EXPECT_EQ (area.stock.cards[1].card->live.value, 9);
    EXPECT_EQ (area.stock.cards[0].card->live.zLayer, 3);
    // The label counts the passes that are left after the running one. With three passes it goes
    // 2, 1, 0, and then nextPass refuses.
    std::vector<std::string> labels {area.getStockLabelText ()};
    EXPECT_TRUE (area.nextPass ());
    labels.push_back (area.getStockLabelText ());
    EXPECT_TRUE (area.nextPass ());
    labels.push_back (area.getStockLabelText ());
    EXPECT_FALSE (area.nextPass ());
    EXPECT_EQ (labels, (std::vector<std::string> {"2", "1", "0"}));

    // A level file may hold any number, so a huge count is cut to kMaxStockSize and a negative one
    // becomes an empty stock. The board's stockSize has to agree with the cards that were really
    // made.
    for (const char* count : {"2000000000", "-5"})
    {
        Table damaged (2, std::string ("numberOfCardsInStockPile='") + count + "'");
        EXPECT_EQ (damaged.area ().stock.count (), count[0] == '-' ? 0 : gcDeckArea::kMaxStockSize) << count;
        EXPECT_EQ (damaged.board ().stockSize, damaged.area ().stock.count ()) << count;
    }
    {
        // The area clamps by itself too, whoever asks it for a stock.
        Table direct (2, "numberOfCardsInStockPile='3'");
        {
            // The room is 256 MiB, far less than two billion cards would need, so a setup that
            // allocated before clamping would throw here. The inner block ends the limit before
            // the checks that follow.
            HeapLimit limit (256ull << 20);
            EXPECT_NO_THROW (direct.area ().setup (2000000000, {}, 3));
        }
        EXPECT_EQ (direct.area ().stock.count (), gcDeckArea::kMaxStockSize);
    }

    Table chain (2, "numberOfCardsInStockPile='20'", true);
    // The chain variant uses a single slot, although the player owns two. Its first card is dealt
    // during the start, which leaves 19 of the 20 cards, and here the label shows that number
    // instead of the passes.
    ASSERT_EQ (chain.area ().slotCount (), 1);
    EXPECT_EQ (chain.slot (0).count (), 1);
    EXPECT_EQ (chain.board ().deck.getChainCard (), chain.slot (0).top ());
    EXPECT_EQ (chain.area ().getStockLabelText (), "19");
    EXPECT_FALSE (chain.area ().nextPass ());
}

TEST (DeckArea, DealAndItsUndo)
{
    Table t (2, "numberOfCardsInStockPile='5' numberOfReservePiles='1'", false, 3);
    DealLog log;
    ASSERT_TRUE (t.driver.take ());
    EXPECT_EQ (log.events, (std::vector<std::string> {"take_started"})) << "cards_dealt is queued";
    t.driver.frame ();
    EXPECT_EQ (log.events.back (), "cards_dealt");
    t.settle ();
    EXPECT_TRUE (t.slot (0).top ()->live.faceUp) << "lands by the slot's is_face";
    // Only two cards are left for three slots, so the first two slots get one each and the third
    // keeps just the card of the full deal.
    ASSERT_TRUE (t.driver.take ());
    t.settle ();
    EXPECT_EQ (ids (t.slot (0)), (std::vector<int> {10001, 10004}));
    EXPECT_EQ (ids (t.slot (1)), (std::vector<int> {10002, 10005}));
    EXPECT_EQ (ids (t.slot (2)), (std::vector<int> {10003})) << "the short deal leaves it";
    // Undone, the short deal gives back only what it dealt.
    log.events.clear ();
    ASSERT_TRUE (t.driver.undo ());
    EXPECT_EQ (log.events, (std::vector<std::string> {"take_undone"}));
    t.settle ();
    // Slots give their cards back from first to last, so 10005 ends up above 10004. That is the
    // reverse of how the two lay before the deal.
    EXPECT_EQ (ids (t.area ().stock), (std::vector<int> {10004, 10005}));
    EXPECT_EQ (ids (t.slot (2)), (std::vector<int> {10003}));
    EXPECT_FALSE (t.area ().stock.top ()->live.faceUp);
    // The full deal undone: the last slot's card on top.
    ASSERT_TRUE (t.driver.undo ());
    t.settle ();
    EXPECT_EQ (ids (t.area ().stock), (std::vector<int> {10004, 10005, 10001, 10002, 10003}));
    EXPECT_FALSE (t.driver.undo ()) << "nothing left";
}

TEST (DeckArea, PassChangeAndItsUndo)
{
    Table t (4, "numberOfCardsInStockPile='4' numberOfReservePiles='2'", false, 2);
    t.board ().specialCount = 0;
    // Two deals of two cards empty the stock, so the next take has nothing to deal.
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_TRUE (t.driver.take ());
        t.settle ();
    }
    // The cards are remembered now because the pass change takes them out of the slots.
    gcCard* s1top = t.slot (0).top ();
    gcCard* s1bottom = t.slot (0).cards[0].card;
    gcCard* s2top = t.slot (1).top ();
    ASSERT_TRUE (t.driver.take ()) << "the empty take changes the pass";
    EXPECT_EQ (t.area ().getPassCounter (), 2);
    EXPECT_EQ (t.board ().removedPerPass.size (), 1u);
    // Slot 1 first, its top card at once, the next 0.05 s later; slot 2 waits.
    t.driver.frame ();
    EXPECT_TRUE (s1top->live.flying);
    // The lower card is still waiting out its delay and so isn't flying, while the second slot's
    // card has not even been given a flight.
    EXPECT_FALSE (s1bottom->live.flying);
    EXPECT_FALSE (s2top->hasFlights ());
    for (int i = 0; i < 3; ++i)
        t.driver.frame ();
    EXPECT_TRUE (s1bottom->live.flying);
    t.settle ();
    EXPECT_EQ (t.area ().stock.count (), 4);
    for (const gcPile::Entry& e : t.area ().stock.cards)
        EXPECT_FALSE (e.card->live.faceUp);
    EXPECT_EQ (t.area ().getStockLabelText (), "0");

    // The undo has to bring back more than the cards: the pass number, the list of removals per
    // pass and its baseline return to their earlier state too.
    ASSERT_TRUE (t.driver.undo ());
    t.settle ();
    EXPECT_EQ (ids (t.slot (0)), (std::vector<int> {10001, 10003}));
    EXPECT_EQ (ids (t.slot (1)), (std::vector<int> {10002, 10004}));
    EXPECT_EQ (t.area ().getPassCounter (), 1);
    EXPECT_TRUE (t.board ().removedPerPass.empty ());
    EXPECT_EQ (t.board ().removedBaseline, 0);

    // With no pass left the empty take ends the level; its undo changes nothing.
    Table last (2, "numberOfCardsInStockPile='0' numberOfReservePiles='1'");
    ASSERT_TRUE (last.driver.take ());
    EXPECT_TRUE (last.driver.ended);
    // Ending the level adds an entry for the pass. Unlike the undo of a pass change, this undo
    // leaves both the entry and the pass number as they are.
    ASSERT_EQ (last.board ().removedPerPass.size (), 1u);
    ASSERT_TRUE (last.driver.undo ());
    EXPECT_EQ (last.area ().getPassCounter (), 1);
    EXPECT_EQ (last.board ().removedPerPass.size (), 1u);
}

TEST (DeckArea, APairWithASlotCard)
{
    Table t (2, "numberOfCardsInStockPile='2'");
    ASSERT_TRUE (t.driver.take ());
    t.settle ();
    gcCard* slotCard = t.slot (1).top ();
    gcCard* boardCard = t.board ().allCards[0];
    // The place is copied before the command runs, because the flight will move the card's
    // transform away from it.
    const ZS_VECTOR2f at (slotCard->transform.position.x, slotCard->transform.position.y);
    ASSERT_TRUE (t.driver.execute (new ktCommand_RemovePair (&t.board ().deck, boardCard, slotCard)));
    // The card changes piles as soon as the command runs, long before its flight has ended.
    EXPECT_EQ (ids (t.area ().abyss), (std::vector<int> {slotCard->live.id}));
    EXPECT_EQ (t.slot (1).count (), 0);
    const ZS_VECTOR2f abyss = t.area ().abyss.getPosition ();
    bool corner = false;
    // The discard pile may be given any of the three corners, so the test accepts each of them. x
    // and y are compared for the same corner, since a mix of two corners would be wrong.
    for (int c = 0; c < 3; ++c)
        corner = corner || (randomOffscreenCorner (c).x == abyss.x && randomOffscreenCorner (c).y == abyss.y);
    EXPECT_TRUE (corner);
    EXPECT_TRUE (slotCard->hasFlights ()) << "the board flies it off";
    EXPECT_FLOAT_EQ (t.board ().flyPair.from.position.x, at.x) << "its flight starts at the slot";
    t.settle ();
    EXPECT_NE (slotCard->transform.position.x, at.x);

    ASSERT_TRUE (t.driver.undo ());
    // The slot owns the card again before the flight back begins. Only after settling is it at the
    // slot's x of 687, face up and no longer marked as removed.
    EXPECT_EQ (ids (t.slot (1)), (std::vector<int> {slotCard->live.id}));
    t.settle ();
    EXPECT_FLOAT_EQ (slotCard->transform.position.x, 687.0f);
    EXPECT_TRUE (slotCard->live.faceUp);
    EXPECT_FALSE (slotCard->live.removed);
}

TEST (DeckArea, OnlyTheTopSlotCardTakesClicksAndNotWhileBlocked)
{
    Table t (2, "numberOfCardsInStockPile='4'");
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_TRUE (t.driver.take ());
        t.settle ();
    }
    gcCard* covered = t.slot (0).cards[0].card;
    gcCard* top = t.slot (0).top ();
    // Hover is set by hand, with no real mouse. A stale flag on a covered card must not let it
    // take the click, and the next mouse move clears it.
    covered->live.hovered = true;
    EXPECT_FALSE (t.area ().onKeyDown (1)) << "the covered card never takes the click";
    t.area ().onMouseMove ();
    EXPECT_FALSE (covered->live.hovered);
    top->live.hovered = true;
    t.board ().setCardsBlocked (true);
    // The hovered top card would take this click if the cards weren't blocked, as the same call
    // shows once the block is lifted.
    EXPECT_FALSE (t.area ().onKeyDown (1));
    t.board ().setCardsBlocked (false);
    EXPECT_FALSE (t.area ().onKeyDown (2)) << "only the left button";
    EXPECT_TRUE (t.area ().onKeyDown (1));
    EXPECT_EQ (t.board ().deck.selection, top);
}

TEST (DeckArea, ChainPileRemovalRestoreAndRestart)
{
    Table t (3, "numberOfCardsInStockPile='5'", true);
    gcPile& chain = t.slot (0);
    gcCard* first = chain.top ();
    gcCard* a = t.board ().allCards[0];
    ASSERT_TRUE (t.driver.execute (new ktCommand_RemoveChain (&t.board ().deck, a)));
    // The removed board card becomes the new chain card at once, so the next match is made against
    // it even while it is still flying.
    EXPECT_EQ (chain.top (), a);
    t.settle ();
    EXPECT_NEAR (a->transform.rotation.z, 6.0 * 3.141592653589793, 1e-3) << "three full turns";
    EXPECT_FLOAT_EQ (a->transform.position.x, chain.getPosition ().x);
    ASSERT_TRUE (t.driver.undo ());
    // Undo uncovers the card that lay below, and the deck's chain card has to follow the top of
    // the pile.
    EXPECT_EQ (chain.top (), first);
    EXPECT_EQ (t.board ().deck.getChainCard (), first);
    t.settle ();

    // Restored while it still flies to the chain pile.
    ASSERT_TRUE (t.driver.execute (new ktCommand_RemoveChain (&t.board ().deck, a)));
    t.driver.frame ();
    // Makes sure that the card is really in the air, since otherwise the next call would test only
    // a landed card.
    ASSERT_TRUE (a->hasFlights ());
    t.board ().deck.restoreChain (a);
    // An entry left in the queue would keep the pile waiting for a landing that can no longer
    // happen.
    EXPECT_TRUE (chain.queue.inFlight.empty ()) << "the chain pile no longer waits for it";
    EXPECT_EQ (t.board ().deck.getChainCard (), first);
    t.settle ();

    // Restart: the board card leaves the pile, the chain card is none until
    // the new first deal.
    ASSERT_TRUE (t.driver.execute (new ktCommand_RemoveChain (&t.board ().deck, a)));
    t.settle ();
    ASSERT_TRUE (t.driver.take ());
    t.settle ();
    ASSERT_TRUE (t.board ().restart ());
    // Frames are run one by one because settle would go on past the moment when the pile is empty
    // and deal the new first card. The cap of 600 ends the loop if the pile never empties.
    for (int i = 0; i < 600 && chain.count () > 0; ++i)
        t.driver.frame ();
    ASSERT_EQ (chain.count (), 0) << "the restart sends the pile back";
    EXPECT_EQ (t.board ().deck.getChainCard (), nullptr);
    EXPECT_FALSE (chain.contains (a));
    t.settle ();
    ASSERT_EQ (chain.count (), 1) << "dealt again";
    EXPECT_EQ (chain.top ()->live.id, 10001);
    EXPECT_EQ (t.board ().deck.getChainCard (), chain.top ());
    // Five cards less the one dealt again as the first chain card.
    EXPECT_EQ (t.area ().stock.count (), 4);
}

TEST (DeckArea, SlotsBoughtAndDroppedDuringALevel)
{
    // Slot 2's card lies in the discard pile while a slot is bought, then
    // the pair is undone: it must fly back to slot 2 where it now is.
    {
        Table t (2, "numberOfCardsInStockPile='4'");
        ASSERT_TRUE (t.driver.take ());
        t.settle ();
        gcCard* slotCard = t.slot (1).top ();
        ASSERT_TRUE (t.driver.execute (new ktCommand_RemovePair (&t.board ().deck, t.board ().allCards[0], slotCard)));
        t.settle ();
        // The slot list grows twice while the discard pile still remembers slot 2 as the card's
        // origin. That reference has to stay good, and the card has to fly to the slot's new place
        // in the wider row.
        t.driver.setPlayerProperty ("player_slots_amount", 3);
        t.driver.setPlayerProperty ("player_slots_amount", 9);
        ASSERT_TRUE (t.driver.undo ());
        t.settle ();
        EXPECT_EQ (t.slot (1).top (), slotCard);
    }
    // Dropping a slot while its card is in the discard pile or still flying in.
    {
        Table t (2, "numberOfCardsInStockPile='6'", false, 3);
        ASSERT_TRUE (t.driver.take ());
        t.settle ();
        gcCard* inAbyss = t.slot (2).top ();
        ASSERT_TRUE (t.driver.execute (new ktCommand_RemovePair (&t.board ().deck, t.board ().allCards[0], inAbyss)));
        t.settle ();
        ASSERT_TRUE (t.driver.take ());
        // The slot is dropped with one card on its way in and another in the discard pile that
        // still has it as its origin. Both have to end up somewhere else.
        t.driver.setPlayerProperty ("player_slots_amount", 2);
        EXPECT_EQ (t.area ().slotCount (), 2);
        t.settle ();
        ASSERT_TRUE (t.driver.undo ()); // the take
        t.settle ();
        ASSERT_TRUE (t.driver.undo ()); // the pair: its slot is gone, it goes to the stock
        t.settle ();
        // With its slot gone, the card falls back to the stock instead of staying in the discard
        // pile or going to a pile that no longer exists.
        EXPECT_EQ (t.area ().stock.top (), inAbyss);
        EXPECT_EQ (t.area ().abyss.count (), 0);
    }
}

TEST (DeckArea, NextLevelSetupForgetsFlightsOfDeletedCards)
{
    Table t (2, "numberOfCardsInStockPile='2'");
    ASSERT_TRUE (t.driver.take ());
    t.settle ();
    ASSERT_TRUE (t.driver.undo ());
    t.driver.frame (); // the cards fly back to the stock
    // The test means something only if the stock is still waiting for cards when the next level
    // starts.
    ASSERT_FALSE (t.area ().stock.queue.inFlight.empty ());
    const pugi::xml_node root = t.settings.document_element ();
    ASSERT_TRUE (t.driver.start (t.level.document_element (), &root));
    // The queue refers to cards of the old level, which the new start deletes. An entry kept here
    // would point at a dead card, or leave the stock waiting for it for ever.
    EXPECT_TRUE (t.area ().stock.queue.inFlight.empty ());
    EXPECT_TRUE (t.area ().stock.queue.landingCallbacks.empty ());
    t.settle ();
    // A deal in the new level shows that the stock works again after its queue was emptied.
    ASSERT_TRUE (t.driver.take ());
    t.settle ();
    EXPECT_EQ (t.slot (0).count (), 1);
}

// The empty stock's GUIs and the stock label, drawn in a font whose glyphs
// are 18 pixels high (cards are far larger): what the glyphs' quads show is
// what the deck area drew.
class DeckAreaGui : public Fonts
{
protected:
    static std::string label (const char* id, const char* text, const char* position)
    {
        return std::string ("<WLABEL ID=\"") + id + "\" FONT=\"deckfont.xml\" FONT_TEXTURE=\"deckfont.png\" TEXT=\"" +
               text + "\"><POSITION>" + position + "</POSITION></WLABEL>";
    }
    int glyphsDrawn (gcDeckArea& area)
    {
        // The first call throws away the quads drawn earlier, so the count below covers this one
        // draw only.
        drawnQuads ();
        area.draw ();
        int glyphs = 0;
        // The comparison adds 1 for each quad exactly 18 pixels high, which leaves out the cards
        // and other pictures.
        for (const fonttest::DrawnQuad& q : drawnQuads ())
            glyphs += q.y2 - q.y0 == 18.0f;
        return glyphs;
    }
};

TEST_F (DeckAreaGui, TheLabelSitsAboveTheStockAndTheEmptyStockShowsShuffleThenFinish)
{
    std::vector<fonttest::Glyph> glyphs = fonttest::kGlyphs;
    // The stock label will read 2, so the font needs that glyph. It is 18 pixels high like the
    // others, or it would not be counted.
    glyphs.push_back ({'2', 50, 0, 8, 18, 0, 0, 9});
    addPicture ("deckfont.png", 256, 128);
    addText ("deckfont.xml", fonttest::bmfont (glyphs));
    mountMain ();
    // The shuffle text is a key of the table: it is localised at load.
    ZCTextTable table;
    pugi::xml_document strings;
    ASSERT_TRUE (strings.load_string ("<Workbook><Worksheet><Table><Row><Cell><Data>next</Data></Cell>"
                                      "<Cell><Data>AB</Data></Cell></Row></Table></Worksheet></Workbook>"));
    table.load (strings, 0, 0);
    // The table has to be in place before the level starts, because texts are looked up while the
    // GUIs load. "next" is a key and becomes "AB", while "ABC" is not one.
    gcServices::setTextTable (&table);

    const std::string gui = "<GUI_Shuffle>" + label ("1", "next", "0 0") + "</GUI_Shuffle><GUI_Finish>" +
                            label ("1", "ABC", "0 0") + "</GUI_Finish>" + label ("2", "", "0 -70");
    Table t (2, "numberOfCardsInStockPile='2' numberOfReservePiles='3'", false, 2, true, gui);
    // The labels have their texts by now, and the service should not go on pointing at a table
    // that is local to this test.
    gcServices::setTextTable (nullptr);
    gcDeckArea& area = t.area ();
    area.loadResources ();

    auto* stockLabel = dynamic_cast<ZEK::ZC_GUI_WLABEL*> (area.stockLabel.get ());
    ASSERT_NE (stockLabel, nullptr);
    EXPECT_EQ (stockLabel->getText (), L"2"); // three passes, the first running
    ZS_TRANSFORM world;
    // The label's own position is only the offset 0, -70, so its world transform is composed to
    // compare it with the stock's place.
    stockLabel->transform->compose (world);
    const ZS_VECTOR3f& stockAt = area.stock.backSprite.transform->getPosition ();
    EXPECT_EQ (world.position.x, stockAt.x);
    EXPECT_EQ (world.position.y, stockAt.y - 70.0f);
    auto* shuffle = dynamic_cast<ZEK::ZC_GUI_WLABEL*> (area.guiShuffle.findById (1));
    ASSERT_NE (shuffle, nullptr);
    EXPECT_EQ (shuffle->getText (), L"AB");

    EXPECT_EQ (glyphsDrawn (area), 1) << "a full stock: only the label";
    // Deals directly, without a command. The two cards go to the two slots and leave the stock
    // empty, which is when the GUIs may show.
    area.deal ();
    t.settle ();
    ASSERT_EQ (area.stock.count (), 0);
    // One glyph belongs to the stock label and two to the shuffle text "AB".
    EXPECT_EQ (glyphsDrawn (area), 1 + 2) << "passes left: the shuffle GUI";
    // Setting the counter to the limit makes this the last pass without playing through the
    // others. The finish text "ABC" then adds three glyphs in place of two.
    area.passCounter = area.passLimit;
    EXPECT_EQ (glyphsDrawn (area), 1 + 3) << "the last pass: the finish GUI";
    area.releaseResources ();
}
