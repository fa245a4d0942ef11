/*
 * Checks the shop catalogue: how nested item elements become tiers of one product, and which tier
 * answers for a count the player has reached. The cases parse inline XML through LoadedList, then
 * ask ZCStoreItemList by name and count, or walk items and subItems directly. The document must be
 * loaded before a case looks at the list, so the ones that index into it assert the size or the
 * load first.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include <pugixml.hpp>

#include "engine/services/store_items.h"
#include "tests/services/loaded_list.h"

namespace
{
using Catalogue = LoadedList<ZCStoreItemList>;

// Which tier answers: "name/value" of the found item, "-" for none.
std::string tier (ZCStoreItem* item)
{
    // Adding the value to the name tells apart tiers that share a name, such as undo/3 and undo/5.
    return item ? item->getName () + "/" + std::to_string (item->getValue ()) : "-";
}
}

TEST (StoreItems, TiersHandOnByTotalCount)
{
    // A tier answers while the count is below its value, and values are totals, not increments.
    // Undo at 2 gives the tier of 3, at 3 and 4 the tier of 5, and at 5 nothing, although 3 + 5 is
    // 8. The last slots tier has no value and reads as 0, yet being endless it answers for 2 and
    // for 1000000.
    Catalogue c ("<shop>"
                 "<item name='undo' value='3' price='10'><item name='undo' value='5' price='20'/></item>"
                 "<item name='slots' value='1'><item name='slots' value='2'>"
                 "<item name='slots' endless='yes' price='99'/></item></item>"
                 "</shop>");
    ASSERT_TRUE (c.loaded);
    const struct
    {
        const char* name;
        int count;
        const char* expected;
    } cases[] = {
        {"undo", -1, "undo/3"}, {"undo", 0, "undo/3"}, {"undo", 2, "undo/3"}, {"undo", 3, "undo/5"},
        {"undo", 4, "undo/5"},  {"undo", 5, "-"},      {"slots", 0, "slots/1"}, {"slots", 1, "slots/2"},
        {"slots", 2, "slots/0"}, {"slots", 1000000, "slots/0"}, {"Undo", 0, "-"}, {"und", 0, "-"},
        {"", 0, "-"},
    };
    for (const auto& k : cases)
        EXPECT_EQ (tier (c.list.find (k.name, k.count)), k.expected) << k.name << " " << k.count;
    EXPECT_EQ (c.list.find ("slots", 7)->getPrice (), 99);
    // Asked of a single item, the search stays within that item and its sub-items, so undo does
    // not find its neighbour slots.
    EXPECT_EQ (tier (c.list.items[0]->find ("slots", 0)), "-");
}

// The order of the document decides, not the smallest value. For b at count 1 the tier of 1 is
// used up and the tier of 2 answers with price 2; at count 2 the whole branch under a is used up
// and the search goes on to the top-level b, price 3. At 5 that one is used up too.
TEST (StoreItems, EqualNamesAnswerDepthFirst)
{
    // b stands under a (two tiers deep) before the top-level b.
    Catalogue c ("<shop>"
                 "<item name='a' value='1'><item name='b' value='1' price='1'>"
                 "<item name='b' value='2' price='2'/></item></item>"
                 "<item name='b' value='5' price='3'/>"
                 "<item name='c' value='-1' price='4'><item name='c' value='0' price='5'/></item>"
                 "</shop>");
    const struct
    {
        const char* name;
        int count;
        int price; // -1: none
    } cases[] = {
        {"b", -1, 1}, {"b", 0, 1}, {"b", 1, 2}, {"b", 2, 3}, {"b", 4, 3}, {"b", 5, -1},
        // count -1 takes the first tier whose value is 0 or more
        {"c", -1, 5}, {"c", 0, -1},
    };
    for (const auto& k : cases)
    {
        ZCStoreItem* item = c.list.find (k.name, k.count);
        EXPECT_EQ (item ? item->getPrice () : -1, k.price) << k.name << " " << k.count;
    }
}

TEST (StoreItems, PropertiesFromAttributes)
{
    Catalogue c ("<shop>"
                 "<item name='joker' price='30' value='7' annotation='shop_joker_desc' image='shop icon.png' endless='True'/>"
                 "<item name='bare'/>"
                 "<item name='e0' endless='0'/><item name='ey' endless='y'/><item name='e1' endless='1'/>"
                 "<item name='ef' endless='false'/>"
                 "</shop>");
    ASSERT_EQ (c.list.items.size (), 6u);
    const ZCStoreItem& joker = *c.list.items[0];
    EXPECT_EQ (joker.getName (), "joker");
    EXPECT_EQ (joker.getPrice (), 30);
    EXPECT_EQ (joker.getValue (), 7);
    EXPECT_EQ (joker.getAnnotation (), "shop_joker_desc");
    EXPECT_EQ (joker.getImage (), "shop icon.png");
    EXPECT_TRUE (joker.lookup ("endless").asBool ());

    // Every property is there; an absent attribute is an empty text.
    ZCStoreItem& bare = *c.list.items[1];
    for (const char* key : {"name", "price", "annotation", "image", "value", "endless"})
        EXPECT_TRUE (bare.has (key)) << key;
    EXPECT_EQ (bare.getPrice (), 0);
    EXPECT_EQ (bare.getValue (), 0);
    EXPECT_EQ (bare.lookup ("price").asString (), "");
    EXPECT_EQ (bare.getImage (), "");
    EXPECT_FALSE (bare.lookup ("endless").asBool ());
    // An item of value 0 that is not endless is never found.
    EXPECT_EQ (c.list.find ("bare", -1), &bare);
    // The missing value reads as 0, which is above the -1 of the call before but not above 0.
    EXPECT_EQ (c.list.find ("bare", 0), nullptr);

    // In document order e0, ey, e1, ef: "y" and "1" read as true, "0" and "false" as false.
    const bool endless[] = {false, true, true, false};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (c.list.items[2 + i]->lookup ("endless").asBool (), endless[i]) << c.list.items[2 + i]->getName ();
}

TEST (StoreItems, ItemsStartAtTheFirstItemElement)
{
    // Elements before the first item are passed over, but after it the tag no longer matters: pack
    // is read as an item, text is not. The same rule holds inside an item, where note is skipped
    // and tier becomes the sub-item a2.
    Catalogue c ("<shop>"
                 "<info name='x' endless='1'/><money name='y' endless='1'/>"
                 "<item name='a' endless='1'><note name='n' endless='1'/>"
                 "<item name='a1' endless='1'/>text<tier name='a2' endless='1'/></item>"
                 "words<pack name='b' endless='1'/>"
                 "</shop>");
    ASSERT_EQ (c.list.items.size (), 2u);
    EXPECT_EQ (c.list.items[1]->getName (), "b");
    ASSERT_EQ (c.list.items[0]->subItems.size (), 2u);
    EXPECT_EQ (c.list.items[0]->subItems[1]->getName (), "a2");
    // These are endless in the XML, so a count of 0 would find them had they been read.
    for (const char* name : {"x", "y", "n"})
        EXPECT_EQ (c.list.find (name, 0), nullptr) << name;

    // load appends; an empty node reads nothing.
    pugi::xml_document more;
    ASSERT_TRUE (more.load_string ("<s><item name='c'/></s>"));
    EXPECT_TRUE (c.list.load (more.document_element ()));
    EXPECT_EQ (c.list.items.size (), 3u);
    EXPECT_FALSE (c.list.load (pugi::xml_node ()));
    EXPECT_EQ (c.list.items.size (), 3u);

    pugi::xml_document empty;
    // A root without items still loads with true; false is for the null node above.
    ASSERT_TRUE (empty.load_string ("<s/>"));
    ZCStoreItemList none;
    EXPECT_TRUE (none.load (empty.document_element ()));
    EXPECT_TRUE (none.items.empty ());
    EXPECT_EQ (none.find ("a", 0), nullptr);
}

TEST (StoreItems, SubItemsNestAtMostThirtyTwoDeep)
{
    std::string xml = "<shop>";
    // Writes one level more than the limit, so that n33 has to be dropped while the 32 above it
    // stay.
    for (int level = 1; level <= ZCStoreItem::kMaxDepth + 1; ++level)
        xml += "<item name='n" + std::to_string (level) + "' endless='1'>";
    for (int level = 1; level <= ZCStoreItem::kMaxDepth + 1; ++level)
        xml += "</item>";
    Catalogue c (xml + "</shop>");
    ASSERT_EQ (c.list.items.size (), 1u);
    int depth = 0;
    for (ZCStoreItem* item = c.list.items[0]; item; item = item->subItems.empty () ? nullptr : item->subItems[0])
        ++depth;
    // The input was built from kMaxDepth, so the literal 32 is what pins the limit itself.
    EXPECT_EQ (depth, 32);
    EXPECT_NE (c.list.find ("n32", 0), nullptr);
    EXPECT_EQ (c.list.find ("n33", 0), nullptr);
}

TEST (StoreItems, PropertyLinksOutsideTheCatalogueAreNull)
{
    // A path is an item's name followed by a property's key. Too few pieces, an unknown name or an
    // unknown key give null.
    Catalogue c ("<shop><item name='undo' value='3' price='10'><item name='undo' value='5' price='20'/></item></shop>");
    using Path = std::deque<std::string>;
    EXPECT_EQ (c.list.getProperty (Path {}), nullptr);
    EXPECT_EQ (c.list.getProperty (Path {"undo"}), nullptr);
    EXPECT_EQ (c.list.getProperty (Path {"missing", "price"}), nullptr);
    EXPECT_EQ (c.list.getProperty (Path {"", ""}), nullptr);
    EXPECT_EQ (c.list.getProperty (Path {"undo", "colour"}), nullptr);
    EXPECT_FALSE (c.list.items[0]->has ("colour")); // nothing was inserted

    // The first tier answers; further pieces are not read.
    ZCPropertyValue* price = c.list.getProperty (Path {"undo", "price"});
    ASSERT_NE (price, nullptr);
    // The same address shows that the item's own value is handed out, not a copy.
    EXPECT_EQ (price, &c.list.items[0]->get ("price"));
    EXPECT_EQ (price->asInt (), 10);
    EXPECT_EQ (c.list.getProperty (Path {"undo", "value", "x"})->asInt (), 3);
}
