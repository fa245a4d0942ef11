// dataset_tool check on the screens' layout: a text moved onto another, a
// label or button moved onto its panel's border, and a tutorial step's text
// moved onto its window's label each fail the layout kind, naming the
// description and both elements.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/dataset/dataset_fixture.h"

namespace
{
const char kCredits[] = "data/share/windows/credits.xml";
const char kStreak[] = "data/share/hud/hud_streak.xml";
const char kTutorial[] = "data/share/main/other/tutorial.xml";
}

TEST (DatasetCheck, LayoutFaultsAreReportedByResource)
{
    struct Case
    {
        const char* what;
        std::function<bool (const DatasetCopy&)> damage;
        std::string line; // the expected problem line
    };
    const std::string credits = "bad data/share/windows credits.xml: ";
    const std::string madeBy = "label 3 \"Made with care by the Card Solitaire team\"";
    const Case cases[] = {
        // The second line of the credits moved down onto the third.
        {"two labels of a window overlapping", replacing (kCredits, "<POSITION>0 -30</POSITION>", "<POSITION>0 0</POSITION>"),
         credits + "label 4 \"Thank you for playing!\" overlaps " + madeBy},
        // The HUD's windows show together: the streak count moved onto the
        // pack's name of another description, filled with the longest name.
        {"labels of two HUD windows overlapping", replacing (kStreak, "<POSITION>852 12</POSITION>", "<POSITION>700 12</POSITION>"),
         "bad data/share/hud hud_list.xml: HUD_streak's label 0 \"00\" overlaps HUD_buttons's label 17 \"The Bowling Lane\""},
        // Its middle stays on the panel, its start runs over the left border.
        {"a label past the panel's inner edge", replacing (kCredits, "<POSITION>0 -30</POSITION>", "<POSITION>-200 -30</POSITION>"),
         credits + madeBy + " reaches past the inner edge of panel 5"},
        // Its box stays within the border's straight sides; its corner lies
        // over the border's rounded corner.
        {"a button over the panel's rounded corner", replacing (kCredits, "<POSITION>0 80</POSITION>", "<POSITION>116 104</POSITION>"),
         credits + "button 1 reaches past the inner edge of panel 5"},
        // The first step's text moved down onto the game-mode screen's score.
        {"a tutorial step's text over its window's label",
         replacing (kTutorial, "<POSITION>512 60</POSITION>", "<POSITION>512 384</POSITION>"),
         "bad data/share/main/other tutorial.xml: step 0 over data/share/windows mode_select.xml: the step's label 2 "
         "\"Choose a game mode to begin\" overlaps label 4 \"Score: 00000\""},
    };
    for (const Case& c : cases)
        EXPECT_TRUE (damageIsReported (c.damage, "layout", c.line)) << c.what;
}
