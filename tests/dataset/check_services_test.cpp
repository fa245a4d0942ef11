// dataset_tool check on the services' descriptions: each damage to a copy of
// the built data set fails the kind it concerns, naming the resource.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/dataset/dataset_fixture.h"

namespace
{
// These paths are relative to Resources/, which DatasetCopy::path puts in front. They have a slash
// before the file name, while the tool's problem lines have a space there, so the two forms cannot
// be built from one another by simply adding a prefix.
const char kTrophies[] = "data/share/main/other/trophies.xml";
const char kShop[] = "data/share/main/other/shop_items.xml";
const char kBoards[] = "data/share/main/other/leaderboards.xml";

using Damage = std::function<bool (const DatasetCopy&)>;
}

// Three kinds share this table because their descriptions lie in the same folder. Each case is run
// on its own copy, so a trophy cut out by one case is back for the next.
TEST (DatasetCheck, ServiceDamageIsReportedByResource)
{
    struct Case
    {
        const char* what;
        // The kind whose "ok" line must be absent from the output. A problem printed while this
        // kind still reports ok fails the case.
        const char* kind;
        Damage damage;
        // Compared from the first character on, and only as far as it goes. The case of the file
        // that does not parse stops after the colon, so the wording of the parser's message is not
        // pinned.
        std::string line; // the start of the expected problem line
    };
    // The common starts of the problem lines, with the space between folder and file that the tool
    // prints.
    const std::string trophies = "bad data/share/main/other trophies.xml: ";
    const std::string shop = "bad data/share/main/other shop_items.xml: ";
    const std::string boards = "bad data/share/main/other leaderboards.xml: ";
    // Most damages hit the first match in the file, so they rely on its order: trophy_reshuffle_01
    // has to hold the first value="5" and the first condition. Adding a second condition there
    // gives "2 complete conditions", and dropping its operator gives 0, as a condition without one
    // does not count as complete. In the shop, lowering a tier from 4 to 3 puts it level with a
    // tier of 3, and the check wants a strict rise.
    const Case cases[] = {
        {"a trophy removed", "trophy",
         [] (const DatasetCopy& c) { return cutFirst (c, kTrophies, "<trophy name=\"trophy_slots\"", "</trophy>"); },
         trophies + "no trophy \"trophy_slots\""},
        {"a trophy twice", "trophy", replacing (kTrophies, "name=\"trophy_joker_02\"", "name=\"trophy_joker_01\""),
         trophies + "trophy \"trophy_joker_01\" is declared more than once"},
        // A threshold of 0 would be met by every event.
        {"a count of 0", "trophy", replacing (kTrophies, "value=\"5\"", "value=\"0\""),
         trophies + "trophy \"trophy_reshuffle_01\": not an int \">=\" condition of a non-zero count"},
        {"a misspelt type read as a flag", "trophy", replacing (kTrophies, "value_type=\"int\"", "value_type=\"integer\""),
         trophies + "trophy \"trophy_reshuffle_01\": not an int"},
        {"an all-levels flag met by false", "trophy",
         replacing (kTrophies, "value_type=\"bool\" operator=\"==\" value=\"true\"",
                    "value_type=\"bool\" operator=\"==\" value=\"false\""),
         trophies + "trophy \"trophy_levels_all_normalmode\": not a bool condition met by true alone"},
        {"a second condition", "trophy",
         replacing (kTrophies, "value=\"5\"/>", "value=\"5\"/><condition value_type=\"int\" operator=\"&gt;\" value=\"1\"/>"),
         trophies + "trophy \"trophy_reshuffle_01\" has 2 complete conditions, not 1"},
        {"an incomplete condition", "trophy", replacing (kTrophies, "operator=\"&gt;=\" value=\"5\"", "value=\"5\""),
         trophies + "trophy \"trophy_reshuffle_01\" has 0 complete conditions, not 1"},
        {"a named condition", "trophy", replacing (kTrophies, "<condition ", "<condition name=\"jokers\" "),
         trophies + "trophy \"trophy_reshuffle_01\": the condition is named \"jokers\""},
        {"a description key strings.xml lacks", "trophy",
         replacing (kTrophies, "desc=\"trophy_mulligan_desc\"", "desc=\"trophy_mulligan_text\""),
         trophies + "trophy \"trophy_mulligan\": \"trophy_mulligan_text\" is no key of strings.xml"},
        {"a medal removed", "trophy",
         [] (const DatasetCopy& c) { return c.remove ("data/share/image/trophies/medal_gold.png"); },
         "missing data/share/image/trophies medal_gold.png"},
        {"an image description naming another texture", "trophy",
         replacing (kTrophies, "<FILE>data/share/image/trophies medal_bronze.png",
                    "<FILE>data/share/image/trophies medal_brass.png"),
         "missing data/share/image/trophies medal_brass.png"},
        {"a trophy file that does not parse", "trophy",
         [] (const DatasetCopy& c) { return c.write (kTrophies, "<trophies><trophy name="); },
         "bad data/share/main/other trophies.xml: "},
        {"a booster not sold", "store",
         [] (const DatasetCopy& c) { return cutFirst (c, kShop, "<item name=\"player_joker_amount\"", "/>"); },
         shop + "no item \"player_joker_amount\""},
        {"a tier whose value does not rise", "store", replacing (kShop, "price=\"250\" value=\"4\"", "price=\"250\" value=\"3\""),
         shop + "item \"player_slots_amount\": the value 3 of a tier does not rise above 3"},
        {"a tier under an endless one", "store",
         replacing (kShop, "price=\"20\" value=\"5\"", "price=\"20\" value=\"5\" endless=\"yes\""),
         shop + "item \"player_undo_amount\": a tier under an endless one is never reached"},
        {"an annotation key strings.xml lacks", "store", replacing (kShop, "shop_slots_desc", "shop_slot_desc"),
         shop + "item \"player_slots_amount\": \"shop_slot_desc\" is no key of strings.xml"},
        {"an icon removed", "store",
         [] (const DatasetCopy& c) { return c.remove ("data/share/image/shop/icon_undo.png"); },
         "missing data/share/image/shop icon_undo.png"},
        {"no shop", "store", [] (const DatasetCopy& c) { return c.remove (kShop); },
         "missing data/share/main/other shop_items.xml"},
        {"a leaderboard without its id", "leaderboard",
         replacing (kBoards, "leaderboard_id=\"cardsolitaire.score\"", "id=\"cardsolitaire.score\""),
         boards + "no leaderboard \"score\" with an id"},
        {"no leaderboard file", "leaderboard", [] (const DatasetCopy& c) { return c.remove (kBoards); },
         "missing data/share/main/other leaderboards.xml"},
    };
    // The kind comes from the case here, as the table mixes trophy, store and leaderboard. The
    // description is printed only when the case fails.
    for (const Case& c : cases)
        EXPECT_TRUE (damageIsReported (c.damage, c.kind, c.line)) << c.what;
}
