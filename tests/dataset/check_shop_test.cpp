// dataset_tool check on the shops: each damage to a copy of the built data
// set fails the shop kind, naming the description it concerns.
#include <gtest/gtest.h>

#include <string>

#include "tests/dataset/dataset_fixture.h"

TEST (DatasetCheck, ShopDamageIsReportedByResource)
{
    struct Case
    {
        const char* what;
        std::function<bool (const DatasetCopy&)> damage;
        std::string line; // the start of the expected problem line
    };
    const Case cases[] = {
        {"a cell selling what the catalogue lacks",
         replacing (kWindowFolder + "shop.xml", "type=\"player_slots_amount\"", "type=\"player_gold_amount\""),
         badWindow ("shop.xml") + "cell 4 sells \"player_gold_amount\", which the catalogue lacks"},
        {"a cell without its type", replacing (kWindowFolder + "shop.xml", " type=\"player_joker_amount\"", ""),
         badWindow ("shop.xml") + "cell 1 has no \"type\""},
        {"the money shop selling a booster",
         replacing (kWindowFolder + "shop_money.xml", "type=\"money_pack_01\"", "type=\"player_joker_amount\""),
         badWindow ("shop_money.xml") + "cell 1 sells \"player_joker_amount\", which needs real money"},
        {"the shop made of another class",
         replacing (kWindowFolder + "shop.xml", "_type=\"KT_WINDOW_SHOP\"", "_type=\"G_WINDOW_SIMPLE\""),
         "bad shop: no window list makes the shop \"shop\""},
        {"the money shop gone from the scenes",
         replacing (kWindowFolder + "scenes.xml", "<window file=\"data/share/windows shop_money.xml\"/>", ""),
         "bad shop_money: no window list makes the shop \"shop_money\""},
    };
    for (const Case& c : cases)
        EXPECT_TRUE (damageIsReported (c.damage, "shop", c.line)) << c.what;
}
