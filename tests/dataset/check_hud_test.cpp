// dataset_tool check on the HUD: each damage to a copy of the built data set
// fails the hud kind, naming the list or description it concerns.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/dataset/dataset_fixture.h"

namespace
{
const char kButtons[] = "data/share/hud/hud_buttons.xml";
// One row reaches this description through another file: changing "+%d" to "+%s" in strings.xml is
// expected as a fault of hud_money.xml, whose effect text uses the key "hud_plus".
const char kMoney[] = "data/share/hud/hud_money.xml";
const char kBowling[] = "data/share/hud/hud_bowling.xml";
const char kStreak[] = "data/share/hud/hud_streak.xml";
const char kList[] = "data/share/hud/hud_list.xml";
// The plain form has to be written before the key can be cut as text. The && in the row keeps that
// order and skips the cut if writing the source fails.
const char kEditions[] = "data/share/main/other/editions.plist";

using Damage = std::function<bool (const DatasetCopy&)>;
}

// Covers the descriptions one by one, the list that groups them, the edition that names the list,
// and the layout against cards and stock. Every row is checked under the kind "hud", including
// those on textures, click sounds and label keys that follow the window kind's rules.
TEST (DatasetCheck, HudDamageIsReportedByResource)
{
    struct Case
    {
        const char* what;
        // Receives the copy to damage and returns whether the edit was made. Rows with two steps
        // join them with &&, so a first step that fails makes the whole damage fail.
        Damage damage;
        // Some rows end on purpose in the middle of a sentence: "element 1 meets card " leaves
        // open which card is met, so the row does not depend on the level layouts in the data.
        std::string line; // the start of the expected problem line
    };
    // Faults of the buttons are told apart by what follows this prefix: "element" for the GUI,
    // "element record" for the records attached to it, and "label" or "click sound" for what a
    // control shows or plays.
    const std::string buttons = "bad data/share/hud hud_buttons.xml: ";
    const std::string money = "bad data/share/hud hud_money.xml: ";
    const std::string streak = "bad data/share/hud hud_streak.xml: ";
    // Numeric rows sit right on the limit they test. The pins need 11 frames or more, so 10 is
    // tried; save_point must lie below max_point, so it is raised from 2 to 10, equal to the
    // maximum of 10. Record rows renumber a record: 15 becomes 99, which no element has, and 11
    // becomes 2, which puts a label's link on a button.
    const Case cases[] = {
        // The manager would end the program on either.
        {"a description removed", [] (const DatasetCopy& c) { return c.remove (kMoney); },
         "missing data/share/hud hud_money.xml"},
        {"a description that does not parse", [] (const DatasetCopy& c) { return c.write (kStreak, "<window _name="); },
         streak + "cannot be read or is not XML"},
        {"an edition naming no HUD list",
         [] (const DatasetCopy& c) {
             // Shipped in binary form; the check reads the XML form as well.
             return writeSource (c, kEditions) && cutFirst (c, kEditions, "<key>gameplay_windows</key>", "</string>");
         },
         "bad data/share/main/other editions.plist: edition \"bowling\" names no HUD list (\"gameplay_windows\")"},
        {"a type the factory does not make", replacing (kButtons, "_type=\"KT_HUD_BASE\"", "_type=\"kt_hud_base\""),
         buttons + "no HUD window of type \"kt_hud_base\" is made of it"},
        {"a window the tutorial cannot name", replacing (kButtons, "_name=\"HUD_buttons\"", "_name=\"buttons\""),
         buttons + "the window is named \"buttons\", without \"HUD_\""},
        {"a window twice in a list",
         replacing (kList, "<window file=\"data/share/hud hud_buttons.xml\"/>",
                    "<window file=\"data/share/hud hud_buttons.xml\"/><window file=\"data/share/hud hud_buttons.xml\"/>"),
         "bad data/share/hud hud_list.xml: two windows are named \"HUD_buttons\""},
        // The window kind's rules.
        {"a texture that is not there", replacing (kButtons, "gui btn_small.png", "gui btn_gone.png"),
         buttons + "element 1: TEXTURE \"data/share/image/gui btn_gone.png\" does not exist"},
        {"a click sound outside the group", replacing (kButtons, "sound=\"btnclick\"", "sound=\"music_01\""),
         buttons + "click sound \"music_01\" of control 1 is not in the group \"sounds\""},
        {"a label key strings.xml lacks", replacing (kButtons, "TEXT=\"hud_pause\"", "TEXT=\"hud_paws\""),
         buttons + "label 31: \"hud_paws\" is no key of strings.xml"},
        // The element records.
        {"a record of no element", replacing (kButtons, "<element id=\"15\">", "<element id=\"99\">"),
         buttons + "element record 99: no element 99 in the GUI"},
        {"a link on a button", replacing (kButtons, "<element id=\"11\">", "<element id=\"2\">"),
         buttons + "element record 2: the link \"player_joker_amount\" targets no label"},
        {"a link naming nothing", replacing (kButtons, "value=\"score_earned\"", "value=\"score_earend\""),
         buttons + "element record 15: the link \"score_earend\" names no level property"},
        {"a store link finding nothing", replacing (kButtons, "store.player_joker_amount.price", "store.player_jokers.price"),
         buttons + "element record 18: the store link \"store.player_jokers.price\" finds nothing"},
        {"an action the game does not route", replacing (kButtons, "value=\"level_use_joker\"", "value=\"use_joker\""),
         buttons + "element record 2: the action \"use_joker\" begins with neither level_ nor buy"},
        // The rules of the types.
        {"a counter without its label", replacing (kMoney, "WLABEL ID=\"4\"", "WLABEL ID=\"5\""),
         money + "a counter without the label 4"},
        {"a counter without a setting", [] (const DatasetCopy& c) { return cutFirst (c, kMoney, "<property key=\"effect_shift\"", "/>"); },
         money + "a counter without the setting \"effect_shift\""},
        {"an effect text without its number",
         [] (const DatasetCopy& c) { return replaceFirst (c, "data/en/strings.xml", "<Data>+%d</Data>", "<Data>+%s</Data>"); },
         money + "the effect text \"hud_plus\" is no text of strings.xml with one %d"},
        {"ten pins in ten frames", replacing (kBowling, "frames=\"11\"", "frames=\"10\""),
         "bad data/share/hud hud_bowling.xml: the pins (image 1) have 10 frames, not 11 or more"},
        {"a streak bar without its bonus label", replacing (kStreak, "WLABEL ID=\"1\"", "WLABEL ID=\"7\""),
         streak + "a streak bar without the label 1"},
        {"a streak bar without its bar", replacing (kStreak, "PROGRESS_BAR ID=\"2\"", "PROGRESS_BAR ID=\"9\""),
         streak + "a streak bar without the progress bar 2"},
        {"a save point at the top", replacing (kStreak, "key=\"save_point\" value=\"2\"", "key=\"save_point\" value=\"10\""),
         streak + "save_point 10 is not below max_point 10"},
        {"a win effect fx.xml lacks", replacing (kStreak, "value=\"streak_win\"", "value=\"streak_lose\""),
         streak + "particle_win \"streak_lose\" is no effect of data/share/fx fx.xml"},
        // The layout.
        {"a button over a card", replacing (kButtons, "<POSITION>40 654</POSITION>", "<POSITION>92 170</POSITION>"),
         buttons + "element 1 meets card "},
        {"a label on the stock row", replacing (kButtons, "<POSITION>984 726</POSITION>", "<POSITION>500 700</POSITION>"),
         buttons + "element 18's anchor meets the stock row with 5 slots"},
        {"a bar reaching into the cards", replacing (kStreak, "<POSITION>920 12</POSITION>", "<POSITION>920 30</POSITION>"),
         streak + "element 2 meets card "},
    };
    // The same kind is passed for each row, and a failure does not stop the ones after it; what
    // identifies the row in the output.
    for (const Case& c : cases)
        EXPECT_TRUE (damageIsReported (c.damage, "hud", c.line)) << c.what;
}

// Complements the "use_joker" row above, which fails because the action begins with neither level_
// nor buy. The actions here do begin with level_, so they get past that rule and must be caught by
// the table of level actions, by name or by number of words.
TEST (DatasetCheck, ALevelActionTheTableDoesNotTakeIsReported)
{
    // The gameplay would ignore each: a name the table lacks, a word after an
    // action that takes none, none after the one that takes a window's name.
    const struct
    {
        // The id of the element record holding the action. It is only used to build the expected
        // line, so it must match the record in hud_buttons.xml where from stands.
        int record;
        // Both are used without quotes, since the loop adds them: from is looked up as a whole
        // attribute value, and to goes into the edit and into the expected line alike.
        std::string from, to;
    } buttons[] = {
        {2, "level_use_joker", "level_use_jokers"},
        {4, "level_undo", "level_undo all"},
        {1, "level_open gameplay_pause", "level_open"},
    };
    // Starts with the quote that closes the action's name, so it has to follow the name directly.
    const std::string lacking = "\" is no level action the gameplay runs";
    // For {4, "level_undo", "level_undo all"} the edit turns value="level_undo" into
    // value="level_undo all", and the expected line ends in: element record 4: the action
    // "level_undo all" is no level action the gameplay runs.
    for (const auto& c : buttons)
        EXPECT_TRUE (damageIsReported (replacing (kButtons, "value=\"" + c.from + "\"", "value=\"" + c.to + "\""), "hud",
                                       "bad data/share/hud hud_buttons.xml: element record " + std::to_string (c.record)
                                           + ": the action \"" + c.to + lacking))
            << c.to;
    // Every HUD window's records run their actions, not only the buttons'.
    const char record[] = "<elements><element id=\"4\"><rule key=\"action\" value=\"level_pasue\"/></element></elements>";
    // The record is inserted right behind the opening settings tag. It uses id 4 because
    // hud_money.xml has a label 4; an id without an element would be a fault of its own, as in the
    // row with record 99.
    EXPECT_TRUE (damageIsReported (replacing (kMoney, "<settings>", std::string ("<settings>") + record), "hud",
                                   "bad data/share/hud hud_money.xml: element record 4: the action \"level_pasue" + lacking));
}
