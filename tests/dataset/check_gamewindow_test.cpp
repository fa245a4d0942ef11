// dataset_tool check on the game's own windows: each damage to a copy of the
// built data set fails the gamewindow kind, naming the description or the
// list it concerns.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/dataset/dataset_fixture.h"

namespace
{
// The path is written with slashes because it opens a file of the copy. Problem lines give the
// same file as folder, space, file name: data/share/windows/gameplay_pause.xml appears there as
// "data/share/windows gameplay_pause.xml". The two forms have to be kept in step by hand when a
// file moves.
const char kPause[] = "data/share/windows/gameplay_pause.xml";
const char kFinish[] = "data/share/windows/gameplay_finish.xml";
const char kScore[] = "data/share/windows/gameplay_score.xml";
// Damage done here is expected to surface elsewhere: the problem line names the window description
// that uses the text, not strings.xml. Turning "Level %d" into "Level" is thus expected as a fault
// of label 5 in gameplay_finish.xml.
const char kStrings[] = "data/en/strings.xml";
// A button's action and the window it opens are checked as a pair, and the button's side is the
// one named. Taking gameplay_pause.xml out of scenes.xml is therefore expected as a fault of
// hud_buttons.xml, just like misspelling the name in the button.
const char kButtons[] = "data/share/hud/hud_buttons.xml";

using Damage = std::function<bool (const DatasetCopy&)>;
}

// Walks a table of damages and hands each to damageIsReported together with the kind "gamewindow"
// and the line it should produce. The kind is the same for every row, so Case has no field for it.
TEST (DatasetCheck, GameWindowDamageIsReportedByResource)
{
    struct Case
    {
        const char* what;
        // Held as a callable, so building the table changes no file; the edit happens once a copy
        // is passed in. Edits that need the copy directly, such as remove and cutFirst, are
        // wrapped in lambdas.
        Damage damage;
        // Only the start has to be given, which lets a row stop before details it does not care
        // about, as "the particles \"sparks\" are no effect" does.
        std::string line; // the start of the expected problem line
    };
    // The prefixes cover faults found in the description itself. A removed file is reported with
    // "missing" instead of "bad", so that row spells out its whole line.
    const std::string pause = "bad data/share/windows gameplay_pause.xml: ";
    const std::string finish = "bad data/share/windows gameplay_finish.xml: ";
    const std::string score = "bad data/share/windows gameplay_score.xml: ";
    // Lines about a setting show its key and then its value in brackets: word_spare set to
    // word_spair reads "word_spare" ("word_spair"). A setting that was cut out reads as an empty
    // value, hence the ("") in those rows.
    const Case cases[] = {
        // The manager would end the program on it.
        {"a description removed", [] (const DatasetCopy& c) { return c.remove (kFinish); },
         "missing data/share/windows gameplay_finish.xml"},
        {"a type neither the registry nor the factory makes",
         replacing (kPause, "_type=\"KT_WINDOW_PAUSE\"", "_type=\"KT_WINDOW_PAUS\""),
         pause + "no window of type \"KT_WINDOW_PAUS\" is made of it"},
        // The controls of the types.
        {"a pause window without its main-menu button", replacing (kPause, "BUTTON5 ID=\"5\"", "BUTTON5 ID=\"7\""),
         pause + "a KT_WINDOW_PAUSE without button 5"},
        {"a finish panel without its missing-points label", replacing (kFinish, "WLABEL ID=\"8\"", "WLABEL ID=\"18\""),
         finish + "a KT_FINISH_PANEL without label 8"},
        {"a level score without its label", replacing (kScore, "WLABEL ID=\"1\"", "WLABEL ID=\"2\""),
         score + "a KT_WINDOW_LEVEL_SCORE without label 1"},
        // The formats, as localised.
        {"a level number without its number",
         replacing (kStrings, "<Data>finish_level</Data></Cell><Cell><Data>Level %d</Data>",
                    "<Data>finish_level</Data></Cell><Cell><Data>Level</Data>"),
         finish + "the text of label 5 does not take one %d"},
        {"a result text taking a number", replacing (kStrings, "<Data>Best: %s</Data>", "<Data>Best: %d</Data>"),
         finish + "the text of label 6 does not take one %s"},
        {"missing points taking two numbers",
         replacing (kStrings, "<Data>%d more points", "<Data>%d of %d more points"),
         finish + "the text of label 8 does not take one %d"},
        {"the count word taking a text", replacing (kStrings, "<Data>%d special cards</Data>", "<Data>%s special cards</Data>"),
         score + "the text of \"word_other\" (\"word_other\") does not take one %d"},
        // The settings.
        {"a word key strings.xml lacks", replacing (kScore, "value=\"word_spare\"", "value=\"word_spair\""),
         score + "the setting \"word_spare\" (\"word_spair\") is no key of strings.xml"},
        {"a word setting left out",
         [] (const DatasetCopy& c) { return cutFirst (c, kFinish, "<setting key=\"word_strike\"", "/>"); },
         finish + "the setting \"word_strike\" (\"\") is no key of strings.xml"},
        {"a sound outside the group", replacing (kScore, "value=\"sound_bonus\"", "value=\"music_01\""),
         score + "the setting \"sound_bonus\" (\"music_01\") is not in the group \"sounds\""},
        {"a sound setting left out",
         [] (const DatasetCopy& c) { return cutFirst (c, kScore, "<setting key=\"sound_strike\"", "/>"); },
         score + "the setting \"sound_strike\" (\"\") is not in the group \"sounds\""},
        {"an effect fx.xml lacks", replacing (kScore, "value=\"level_score\"", "value=\"level_scores\""),
         score + "the particles \"level_scores\" are no effect of data/share/fx fx.xml"},
        // The window reads the first of equal keys, and so does the check.
        {"an effect named twice, the first wrong",
         replacing (kScore, "<setting key=\"particles\"", "<setting key=\"particles\" value=\"sparks\"/><setting key=\"particles\""),
         score + "the particles \"sparks\" are no effect"},
        // The HUD's windows.
        {"a HUD button opening a window the scenes lack",
         replacing (kButtons, "value=\"level_open gameplay_pause\"", "value=\"level_open gameplay_paused\""),
         "bad data/share/hud hud_buttons.xml: the action \"level_open gameplay_paused\" opens no window of "
         "data/share/windows scenes.xml"},
        {"a HUD button opening two windows",
         replacing (kButtons, "value=\"level_open gameplay_pause\"", "value=\"level_open gameplay_pause title_exit\""),
         "bad data/share/hud hud_buttons.xml: the action \"level_open gameplay_pause title_exit\" opens no window"},
        {"the pause window gone from the scenes",
         replacing ("data/share/windows/scenes.xml", "<window file=\"data/share/windows gameplay_pause.xml\"/>", ""),
         "bad data/share/hud hud_buttons.xml: the action \"level_open gameplay_pause\" opens no window"},
    };
    // EXPECT_TRUE lets the loop go on after a failing row, and the row's what is printed to tell
    // which one it was.
    for (const Case& c : cases)
        EXPECT_TRUE (damageIsReported (c.damage, "gamewindow", c.line)) << c.what;
}
