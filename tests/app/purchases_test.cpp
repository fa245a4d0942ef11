// Purchases with in-game money and the HUD's store links, on the whole game
// over the built data set's catalogue.
#include "tests/app/game_fixture.h"

#include "engine/services/trophies.h"

namespace
{
// takeOpenWindows joins the open names in this array's order, so a row expecting two windows would
// have to list them the same way.
const char* const kWindows[] = {"purchase_success", "shop_money", "money_not_enough"};
}

class Purchases : public GameFixture
{
protected:
    void SetUp () override
    {
        GameFixture::SetUp ();
        ASSERT_TRUE (startGame ());
        ASSERT_NE (current (), nullptr);
        ASSERT_NE (ensureWindow ("G_WINDOW_CONFIRM", "purchase_success"), nullptr);
        ASSERT_NE (ensureWindow ("G_WINDOW_CONFIRM", "money_not_enough"), nullptr);
        ASSERT_NE (ensureWindow ("KT_WINDOW_SHOP", "shop_money"), nullptr);
        // Every trophy got already: their bonuses would blur the prices.
        for (ZEK::G_TROPHY* trophy : gcServices::getTrophyList ()->trophies)
            trophy->got = true;
    }

    // The names of the windows above that are open, then none of them.
    static std::string takeOpenWindows ()
    {
        // The names are gathered before hideAll, after which none would be found. Clearing the
        // queue and running two frames keeps one row's window out of the next row's result.
        ZCWindowManager* windows = gcServices::getWindowManager ();
        std::string open;
        for (const char* name : kWindows)
            if (windows->findOpenWindow (name))
                open += std::string (open.empty () ? "" : " ") + name;
        windows->hideAll (true);
        windows->queue.clear ();
        frames (2);
        return open;
    }
};

TEST_F (Purchases, ACommandPaysWalksTheTiersOrShowsWhatMoneyLacks)
{
    struct Case
    {
        const char* command;
        const char* item;
        int money, count;
        int countAfter, moneyAfter, undoBought;
        const char* windows;
    };
    // The price depends on the count already held: an undo costs 20 at count 0 (100 to 80) and 40
    // at count 5 (100 to 60). A third slot costs 100, so 99 is one short and the verb alone
    // decides which window appears. With 5 slots held, not even 1000 buys another.
    const Case cases[] = {
        {"buy player_joker_amount", "player_joker_amount", 100, 3, 4, 70, 0, ""},
        {"buy_thanks player_undo_amount", "player_undo_amount", 100, 0, 1, 80, 1, "purchase_success"},
        // Five undos bought: the second tier's price.
        {"buy_thanks player_undo_amount", "player_undo_amount", 100, 5, 6, 60, 1, "purchase_success"},
        {"buy player_slots_amount", "player_slots_amount", 100, 2, 3, 0, 0, ""},
        {"buy_force player_slots_amount", "player_slots_amount", 99, 2, 2, 99, 0, "shop_money"},
        {"buy_fail player_slots_amount", "player_slots_amount", 99, 2, 2, 99, 0, "money_not_enough"},
        {"buy player_slots_amount", "player_slots_amount", 99, 2, 2, 99, 0, ""},
        // Every tier used up.
        {"buy_fail player_slots_amount", "player_slots_amount", 1000, 5, 5, 1000, 0, ""},
        // Another verb buys as "buy" does; the window verbs compare whole.
        {"buyer player_joker_amount", "player_joker_amount", 100, 3, 4, 70, 0, ""},
        {"buy_failx player_slots_amount", "player_slots_amount", 99, 2, 2, 99, 0, ""},
        {"buy_fail player_nothing", "player_nothing", 0, 0, 0, 0, 0, ""},
        {"buy_fail", "player_joker_amount", 0, 3, 3, 0, 0, ""},
        // Words split at single blanks: the second word is empty.
        {"buy  player_joker_amount", "player_joker_amount", 100, 3, 3, 100, 0, ""},
    };
    gPlayer_Solitaire* player = current ();
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.command);
        // All rows share one player, so each property a row checks is set anew; a count left from
        // an earlier row would shift the price.
        player->setProperty ("player_money", c.money);
        player->setProperty ("player_money_counter", 0);
        player->setProperty ("player_undo_bought", 0);
        player->setProperty (c.item, c.count);
        std::filesystem::remove (saveFile ());
        // A save is expected exactly when the balance moves: 100 to 70 must write the file, 99 to
        // 99 must not. The old file was removed just before, so one found afterwards comes from
        // this command.
        const bool pays = c.moneyAfter != c.money;

        // Refused and malformed purchases answer true as well, so the result does not tell whether
        // anything was bought.
        EXPECT_TRUE (gcGame::doAction (c.command));
        EXPECT_EQ (player->getProperty (c.item), c.countAfter);
        EXPECT_EQ (player->getProperty ("player_money"), c.moneyAfter);
        EXPECT_EQ (player->getProperty ("player_money_counter"), 0);
        EXPECT_EQ (player->getProperty ("player_undo_bought"), c.undoBought);
        EXPECT_EQ (takeOpenWindows (), c.windows);
        EXPECT_EQ (std::filesystem::exists (saveFile ()), pays);
    }

    // Without a player nothing is bought or shown.
    game ()->selectPlayer (nullptr);
    // The player object is still used after being deselected. With 1000 in hand and a joker at 30,
    // lack of money cannot be why nothing is bought.
    player->setProperty ("player_money", 1000);
    std::filesystem::remove (saveFile ());
    game ()->buy ("buy_thanks player_joker_amount");
    EXPECT_EQ (game ()->findStoreItem ("player_joker_amount"), nullptr);
    EXPECT_EQ (player->getProperty ("player_money"), 1000);
    EXPECT_EQ (takeOpenWindows (), "");
    EXPECT_FALSE (std::filesystem::exists (saveFile ()));
}

TEST_F (Purchases, StoreLinksReadTheCatalogueFirstTier)
{
    struct Case
    {
        const char* link;
        const char* text; // null: no property
    };
    // The undo link gives 20, not the 40 charged once five are held. A wrong prefix, an unknown
    // field or a link cut short gives null.
    for (const Case& c : {Case {"store.player_joker_amount.price", "30"}, Case {"store.player_undo_amount.price", "20"},
                          Case {"store.player_joker_amount.nothing", nullptr}, Case {"shop.x.price", nullptr},
                          Case {"shop.player_joker_amount.price", nullptr}, Case {"store", nullptr},
                          Case {"store.x", nullptr}})
    {
        SCOPED_TRACE (c.link);
        ZCPropertyValue* value = game ()->getStoreProperty (c.link);
        if (!c.text)
        {
            // A row without a property ends here, because the checks below dereference the value.
            EXPECT_EQ (value, nullptr);
            continue;
        }
        ASSERT_NE (value, nullptr);
        EXPECT_EQ (value->asString (), c.text);
    }
    // The catalogue's own value, not a copy.
    EXPECT_EQ (game ()->getStoreProperty ("store.player_joker_amount.price"),
               game ()->getStoreItems ()->getProperty ({"player_joker_amount", "price"}));
}
