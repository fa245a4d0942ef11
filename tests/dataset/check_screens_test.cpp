// dataset_tool check on the menu screens: each damage to a copy of the built
// data set fails the screens kind, naming the description it concerns.
#include <gtest/gtest.h>

#include <string>

#include "tests/dataset/dataset_fixture.h"

// damageIsReported makes a fresh copy of the data set for each case, so the damages never add up
// and the order of the cases is free. EXPECT_TRUE in the loop lets the later cases run after one
// has failed.
TEST (DatasetCheck, ScreenDamageIsReportedByResource)
{
    struct Case
    {
        const char* what;
        // Returns false when the text to damage is not found. The case then fails as "the damage
        // could not be done" instead of running the tool on an undamaged copy.
        std::function<bool (const DatasetCopy&)> damage;
        // Matched as a prefix of a printed line, so a case may leave off the end of the message.
        std::string line; // the start of the expected problem line
    };
    // replacing changes the first match only and keeps the XML well formed: ID "8" becomes "18",
    // so the button is still there but number 8 is missing. The strings.xml case has the key's
    // cell in its search text, so another row with the same "Score: %d" cannot be hit instead.
    const Case cases[] = {
        {"a title button gone",
         replacing (kWindowFolder + "title.xml", "<BUTTON5 ID=\"8\"", "<BUTTON5 ID=\"18\""), badWindow ("title.xml") + "no BUTTON5 8"},
        {"a screen made of another class",
         replacing (kWindowFolder + "player_confirm_delete.xml", "_type=\"KT_WINDOW_CONFIRM_EX\"", "_type=\"G_WINDOW_CONFIRM\""),
         badWindow ("player_confirm_delete.xml") + "the window \"player_confirm_delete\" is no KT_WINDOW_CONFIRM_EX"},
        {"the players' list box gone",
         replacing (kWindowFolder + "player_list.xml", "<LISTBOX ID=\"4\"", "<LISTBOX ID=\"14\""),
         badWindow ("player_list.xml") + "no LISTBOX 4"},
        {"a mode score without its number",
         replacing ("data/en/strings.xml", "<Data>mode_score_normal</Data></Cell><Cell><Data>Score: %d</Data>",
                    "<Data>mode_score_normal</Data></Cell><Cell><Data>Score: %s</Data>"),
         badWindow ("mode_select.xml") + "the text of label 4 does not take %d"},
        {"a greeting taking a number",
         replacing ("data/en/strings.xml", "<Data>Hello, %s!</Data>", "<Data>Hello, %d!</Data>"),
         badWindow ("title_top.xml") + "the text \"label_hello_player_with_name\" does not take %s"},
        {"a greeting font the library lacks",
         replacing (kWindowFolder + "title_top.xml", "font_big=\"font_big\"", "font_big=\"font_huge\""),
         badWindow ("title_top.xml") + "the setting \"font_big\" (\"font_huge\") is no font"},
        {"the pages' number widget named wrong",
         replacing (kWindowFolder + "packs.xml", "gui=\"10\"", "gui=\"1\""),
         badWindow ("packs.xml") + "the grid's \"gui\" 1 is no PAGE_NUMBER of the window"},
        // The window would read the file on its own and end the run without it.
        {"the score sheet removed", [] (const DatasetCopy& c) { return c.remove (kWindowFolder + "levels_score.xml"); },
         "missing data/share/windows levels_score.xml"},
        {"a score cell without its level",
         replacing (kWindowFolder + "levels_score.xml", "<cell level=\"1\" ", "<cell "),
         "bad data/share/windows levels_score.xml: cell 1 has no \"level\" of 1 or more"},
        {"a screen gone from the scenes",
         replacing (kWindowFolder + "scenes.xml", "<window file=\"data/share/windows credits.xml\"/>", ""),
         "bad credits: no window list makes the screen \"credits\""},
    };
    for (const Case& c : cases)
        EXPECT_TRUE (damageIsReported (c.damage, "screens", c.line)) << c.what;
}
