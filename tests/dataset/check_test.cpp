// dataset_tool check: the built data set passes; each kind of damage a data
// set can suffer makes it fail, naming the resource, without any reader
// ending the run.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/dataset/dataset_fixture.h"
#include "tests/gpu/image_fixtures.h"

namespace
{
// Inserts what after the first `after` that follows the first `anchor`.
bool insertAfter (const DatasetCopy& copy, const std::string& file, const std::string& anchor, const std::string& after,
                  const std::string& what)
{
    std::string text = copy.read (file);
    const size_t start = text.find (anchor);
    // The search starts behind the anchor, so anchor "<window" with after ">" finds the end of
    // that opening tag. A missing anchor is passed on as npos, because npos plus a length would
    // wrap round to a small offset and search from there.
    const size_t at = start == std::string::npos ? start : text.find (after, start + anchor.size ());
    // Nothing has been written at this point, so a failed search leaves the copy as it was.
    if (at == std::string::npos)
        return false;
    text.insert (at + after.size (), what);
    return copy.write (file, text);
}

// Removes the whole spreadsheet row whose key cell holds key.
bool removeRow (const DatasetCopy& copy, const std::string& file, const std::string& key)
{
    std::string text = copy.read (file);
    // The tags on both sides make this match a whole cell, so a key that is only part of a longer
    // key is not taken for it.
    const size_t cell = text.find ("<Data>" + key + "</Data>");
    // Searches backwards from the key's cell to the nearest row start. "<Row" is left without its
    // closing bracket so that a row with attributes matches too.
    const size_t start = cell == std::string::npos ? cell : text.rfind ("<Row", cell);
    const size_t end = start == std::string::npos ? start : text.find ("</Row>", cell);
    if (end == std::string::npos)
        return false;
    // 6 is the length of "</Row>". The row goes with both its tags, so the rest of the spreadsheet
    // still parses and only the key is missing.
    text.erase (start, end + 6 - start);
    return copy.write (file, text);
}

// A damage that replaces a picture of data/share/image/gui with columns of
// cell x height pixels, each one flat colour (0xAARRGGBB).
std::function<bool (const DatasetCopy&)> guiPicture (const std::string& name, const std::vector<uint32_t>& colours,
                                                     int cell, int height)
{
    // Captures by value, because the table of cases calls this long after the arguments, often
    // temporaries, are gone.
    return [=] (const DatasetCopy& copy) {
        std::vector<uint32_t> pixels;
        // Pixels are laid out row by row: each row holds a run of cell pixels for every colour in
        // turn. Five colours with cell 8 and height 4 give rows of 40 pixels, 160 in all.
        for (int y = 0; y < height; ++y)
            for (uint32_t colour : colours)
                pixels.insert (pixels.end (), size_t (cell), colour);
        // The width is cell times the number of colours, so a single colour with cell 319 makes a
        // plain picture 319 pixels wide, which does not divide into five columns.
        const fixtures::Bytes png = fixtures::png (cell * int (colours.size ()), height, pixels);
        return copy.write ("data/share/image/gui/" + name, std::string (png.begin (), png.end ()));
    };
}

const char kBlackScreen[] = "data/share/windows/window_black_screen.xml";

// The counts of the summary line "dataset: N resources, E problems"; false
// when line is not one.
bool readSummary (const std::string& line, int& resources, int& problems)
{
    // Takes the letter after "problem". sscanf returns 3 only if there is one, so a line cut off
    // before the "s" is refused.
    char tail = 0;
    // sscanf does not look at what follows its last conversion, so the end of the line is compared
    // separately: "0 problems found" would pass the first two tests and fail the last. The size
    // test comes before the subtraction, which would wrap round on a shorter line.
    return std::sscanf (line.c_str (), "dataset: %d resources, %d problem%c", &resources, &problems, &tail) == 3
           && tail == 's' && line.size () > 9 && line.compare (line.size () - 9, 9, " problems") == 0;
}
}

// Pins the output for an undamaged data set: the kinds, their order, some exact counts and the
// closing summary. It runs on the built directory itself, as nothing is changed here.
TEST (DatasetCheck, PassesOnTheBuiltResources)
{
    const ToolRun run = runTool (ZC_DATASET_TOOL, {"check", ZC_RUN_DIR});
    ASSERT_EQ (run.status, 0) << run.out << run.err;
    const std::vector<std::string> out = lines (run.out);
    // In the order the tool prints them. The numbers used with out[] below are places in this
    // list, so a kind added in the middle shifts the ones after it.
    const char* const kinds[] = {"settings", "edition", "group", "string", "font",  "sprite", "loading", "faces", "sound",
                                 "effect",   "gameplay", "player", "pack",  "level", "gui",    "window", "dialog",
                                 "trophy",   "store",    "leaderboard", "tutorial", "hud",
                                 "gamewindow", "screens", "shop", "options", "trophygrid", "layout"};
    // One line for each kind plus the summary. This has to be an ASSERT, since the loop and the
    // lines below index out without a further check.
    ASSERT_EQ (out.size (), std::size (kinds) + 1) << run.out;
    for (size_t i = 0; i < std::size (kinds); ++i)
    {
        std::istringstream line (out[i]);
        std::string ok, kind;
        // Stays 0 if the line has no number in third place, so the test for more than 0 also
        // catches a line of another shape.
        int count = 0;
        line >> ok >> kind >> count;
        EXPECT_EQ (ok, "ok") << out[i];
        EXPECT_EQ (kind, kinds[i]) << out[i];
        EXPECT_GT (count, 0) << out[i];
    }
    // Exact counts for some kinds; the rest need only be above 0. A change to the data set that
    // alters one of these counts needs the number here changed as well.
    EXPECT_EQ (out[1], "ok edition 3");
    EXPECT_EQ (out[5], "ok sprite 6");
    EXPECT_EQ (out[6], "ok loading 2");
    EXPECT_EQ (out[7], "ok faces 2");
    EXPECT_EQ (out[12], "ok pack 2");
    EXPECT_EQ (out[13], "ok level 22");
    EXPECT_EQ (out[14], "ok gui 12");
    EXPECT_EQ (out[15], "ok window 37");
    EXPECT_EQ (out[16], "ok dialog 14");
    EXPECT_EQ (out[17], "ok trophy 28");
    EXPECT_EQ (out[18], "ok store 7");
    EXPECT_EQ (out[19], "ok leaderboard 2");
    EXPECT_EQ (out[20], "ok tutorial 6");
    EXPECT_EQ (out[21], "ok hud 6");
    EXPECT_EQ (out[22], "ok gamewindow 33");
    EXPECT_EQ (out[23], "ok screens 12");
    EXPECT_EQ (out[24], "ok shop 2");
    EXPECT_EQ (out[25], "ok options 1");
    EXPECT_EQ (out[26], "ok trophygrid 1");
    // problems starts at -1 so that a summary that cannot be read is not taken for one with 0
    // problems.
    int resources = 0, problems = -1;
    EXPECT_TRUE (readSummary (out.back (), resources, problems)) << out.back ();
    EXPECT_GT (resources, 0);
    EXPECT_EQ (problems, 0);
}

// Each damage to a copy of the data set: a non-zero exit, the kind's ok line
// gone and a problem line that names the resource.
TEST (DatasetCheck, DamageIsReportedByResource)
{
    struct Case
    {
        const char* what;
        const char* kind;
        std::function<bool (const DatasetCopy&)> damage;
        // A plain pointer is enough here, as every expected line in this table is a literal.
        const char* line; // the start of the expected problem line
    };
    // The gui cases draw their fault with guiPicture. For btn_wide.png the first and third of five
    // colours are equal, hence "columns 0 and 2". For the check box the fourth colour is first 0,
    // fully clear, and then opaque across the whole column, so its centre fails in one case and
    // its corners in the other. The slider of 12 columns is 12 * 32 = 384 pixels wide, and 384
    // does not divide by 13.
    const Case cases[] = {
        {"a font texture removed", "font",
         [] (const DatasetCopy& c) { return c.remove ("data/share/font/font_small.png"); },
         "missing data/share/font font_small.png"},
        // The font library would end the program on it: the check must not.
        {"a font description removed", "font",
         [] (const DatasetCopy& c) { return c.remove ("data/share/font/font_med.xml"); },
         "missing data/share/font font_med.xml"},
        {"a sound removed", "sound",
         [] (const DatasetCopy& c) { return c.remove ("data/share/sound/card_match.ogg"); },
         "missing data/share/sound card_match.ogg"},
        {"a damaged sound description", "sound",
         [] (const DatasetCopy& c) { return c.write ("data/share/main/other/sound.xml", "<sound><group name="); },
         "bad data/share/main/other sound.xml: "},
        // The particle library would take it as an allocation size.
        {"a huge count_max", "effect",
         [] (const DatasetCopy& c) {
             // 2000000000 still fits a 32-bit int, so it reads as a valid number and has to be
             // refused for its size.
             return replaceFirst (c, "data/share/fx/fx.xml", "count_max=\"1\"", "count_max=\"2000000000\"");
         },
         "bad data/share/fx fx.xml: effect "},
        // The catalogue would end the program on either: the check looks
        // them up before it loads the packs.
        {"a level file removed", "level", [] (const DatasetCopy& c) { return c.remove ("Pack01/level_07.xml"); },
         "missing Pack01 level_07.xml"},
        {"a pack description removed", "pack", [] (const DatasetCopy& c) { return c.remove ("Pack01/Description.xml"); },
         "missing Pack01 Description.xml"},
        {"a level file that does not parse", "level",
         [] (const DatasetCopy& c) { return c.write ("Pack01/level_02.xml", "<level><card"); },
         "bad Pack01 level_02.xml: cannot be read or is not XML"},
        {"one under dropped", "level",
         [] (const DatasetCopy& c) { return cutFirst (c, "Pack01/level_03.xml", "<under>", "</under>"); },
         "bad Pack01 level_03.xml: "},
        {"an assignedValue of 60", "level",
         [] (const DatasetCopy& c) {
             // The expected line ends at "card ", so the case does not depend on which card holds
             // the first -1.
             return replaceFirst (c, "Pack01/level_05.xml", "assignedValue=\"-1\"", "assignedValue=\"60\"");
         },
         "bad Pack01 level_05.xml: card "},
        {"a strings key removed", "string",
         [] (const DatasetCopy& c) {
             return removeRow (c, "data/en/strings.xml", "deck_finish");
         },
         "bad strings.xml: no key \"deck_finish\""},
        {"a character no font has", "string",
         [] (const DatasetCopy& c) {
             // The three bytes are the UTF-8 form of U+4E2D. They go in at the start of the cell
             // after the key's, so the key stays intact and its text gains the character.
             return insertAfter (c, "data/en/strings.xml", "<Data>windowtitle</Data>", "<Data>", "\xe4\xb8\xad");
         },
         "bad strings.xml: \"windowtitle\": U+4E2D has no glyph in font_big, font_med, font_score, font_simple, "
         "font_small"},
        {"a button not five columns wide", "gui", guiPicture ("btn_small.png", {0xFF806040}, 319, 64),
         "bad data/share/image/gui btn_small.png: 319 pixels wide"},
        {"two button states alike", "gui",
         guiPicture ("btn_wide.png", {0xFF806040, 0xFFA08060, 0xFF806040, 0, 0xFF808080}, 8, 4),
         "bad data/share/image/gui btn_wide.png: columns 0 and 2 "},
        {"a button that is no picture", "gui",
         [] (const DatasetCopy& c) { return c.write ("data/share/image/gui/btn_close.png", "not a picture"); },
         "bad data/share/image/gui btn_close.png: not a picture that decodes"},
        {"an arrow with two states alike", "gui",
         guiPicture ("arrow_next.png", {0xFF806040, 0xFFA08060, 0xFF806040, 0, 0xFF808080}, 8, 4),
         "bad data/share/image/gui arrow_next.png: columns 0 and 2 "},
        {"page dots of an odd width", "gui", guiPicture ("page_dots.png", {0xFFFAECAA}, 33, 16),
         "bad data/share/image/gui page_dots.png: 33 pixels wide: not two equal frames"},
        {"a check box without its tick", "gui",
         guiPicture ("checkbox.png", {0xFFF0E4BE, 0xFFF4EAD0, 0xFFB4AB8E, 0, 0}, 8, 8),
         "bad data/share/image/gui checkbox.png: the tick's column 3 is not opaque at its centre"},
        {"a tick up to the corners", "gui",
         guiPicture ("checkbox.png", {0xFFF0E4BE, 0xFFF4EAD0, 0xFFB4AB8E, 0xFF1E6E37, 0}, 8, 8),
         "bad data/share/image/gui checkbox.png: the tick's column 3 is not clear at its corners"},
        {"a window background that is not there", "window",
         [] (const DatasetCopy& c) {
             return replaceFirst (c, "data/share/windows/window_background.xml", "menu_bg.png", "menu_gone.png");
         },
         "bad data/share/windows window_background.xml: background \"data/share/image/gui menu_gone.png\" does not "
         "exist"},
        {"a window GUI texture that is not there", "window",
         [] (const DatasetCopy& c) {
             // Puts the element in as the first child of the window. Its ID 4 comes back in the
             // problem line as "element 4".
             return insertAfter (c, kBlackScreen, "<window", ">",
                                 "<GUI><BUTTON5 ID=\"4\" TEXTURE=\"data/share/image/gui btn_gone.png\"/></GUI>");
         },
         "bad data/share/windows window_black_screen.xml: element 4: TEXTURE \"data/share/image/gui btn_gone.png\" "
         "does not exist"},
        {"a click sound outside the group", "window",
         [] (const DatasetCopy& c) {
             return insertAfter (c, kBlackScreen, "<window", ">",
                                 "<sounds><item id=\"4\" sound=\"music_01\"/></sounds>");
         },
         "bad data/share/windows window_black_screen.xml: click sound \"music_01\" of control 4 is not in the group "
         "\"sounds\""},
        {"a label key strings.xml lacks", "window",
         [] (const DatasetCopy& c) {
             // The font and its texture are files of the data set, which leaves the key as the
             // fault this label is meant to show.
             return insertAfter (c, kBlackScreen, "<window", ">",
                                 "<GUI><WLABEL ID=\"9\" FONT=\"data/share/font font_small.xml\" "
                                 "FONT_TEXTURE=\"data/share/font font_small.png\" TEXT=\"no_such_key\"/></GUI>");
         },
         "bad data/share/windows window_black_screen.xml: label 9: \"no_such_key\" is no key of strings.xml"},
        {"a confirm window without its no button", "dialog",
         [] (const DatasetCopy& c) {
             // Renumbering keeps the button in place, so the file stays valid XML and only the
             // control with number 4 is missing.
             return replaceFirst (c, "data/share/windows/title_exit.xml", "BUTTON5 ID=\"4\"", "BUTTON5 ID=\"44\"");
         },
         "bad data/share/windows title_exit.xml: a G_WINDOW_CONFIRM without clickable 4"},
        {"a show time that never ends", "window",
         replacing (kBlackScreen, "_timeShow=\"0.3\"", "_timeShow=\"inf\""),
         "bad data/share/windows window_black_screen.xml: _timeShow \"inf\" is no finite number of seconds, 0 or "
         "more"},
        {"a hide time beyond a float", "window",
         [] (const DatasetCopy& c) { return insertAfter (c, kBlackScreen, "<window", " ", "_timeHide=\"1e999\" "); },
         "bad data/share/windows window_black_screen.xml: _timeHide \"1e999\" is no finite number of seconds"},
        {"a window description that does not parse", "window",
         [] (const DatasetCopy& c) { return c.write (kBlackScreen, "<window _name="); },
         "bad data/share/windows window_black_screen.xml: "},
        {"a two-part track of odd width", "gui", guiPicture ("slider_track.png", {0xFF463219}, 481, 24),
         "bad data/share/image/gui slider_track.png: 481 pixels wide: not 2 equal columns"},
        {"a two-part bar of odd width", "gui", guiPicture ("progress_bar.png", {0xFF463219}, 301, 24),
         "bad data/share/image/gui progress_bar.png: 301 pixels wide: not 2 equal columns"},
        {"a 13-column slider of 12 columns", "gui", guiPicture ("slider13.png", {0xFF463219}, 12 * 32, 32),
         "bad data/share/image/gui slider13.png: 384 pixels wide: not 13 equal columns"},
        {"a clear thumb", "gui", guiPicture ("slider_thumb.png", {0}, 24, 32),
         "bad data/share/image/gui slider_thumb.png: the thumb is not opaque at its centre"},
    };
    for (const Case& c : cases)
    {
        // Adds the case's description to any failure in this pass of the loop, the ASSERTs
        // included.
        SCOPED_TRACE (c.what);
        // Made anew in each pass and deleted at the end of it, so no damage reaches the next case.
        const DatasetCopy copy;
        ASSERT_FALSE (copy.dir ().empty ());
        // A damage that finds nothing to change stops the whole test here, and the cases after it
        // do not run.
        ASSERT_TRUE (c.damage (copy));
        const ToolRun run = runTool (ZC_DATASET_TOOL, {"check", copy.dir ()});
        EXPECT_TRUE (reportsDamage (run, c.kind, c.line));
        // The steps are written out here instead of calling damageIsReported because the output is
        // needed once more: a summary as the last line shows that the tool got to its end in spite
        // of the damage.
        const std::vector<std::string> out = lines (run.out);
        int resources = 0, problems = 0;
        // The empty test has to come first, as back () on an empty vector is undefined.
        EXPECT_TRUE (!out.empty () && readSummary (out.back (), resources, problems)) << run.out;
        EXPECT_GT (problems, 0);
    }
}

// A folder without Resources/ is refused, and nothing is made in it.
TEST (DatasetCheck, RefusesAFolderWithoutResources)
{
    const DatasetCopy copy;
    ASSERT_FALSE (copy.dir ().empty ());
    // Leaves the copy's own folder in place but empty, so the tool is given a directory that
    // exists and lacks only Resources/.
    std::filesystem::remove_all (copy.dir () + "/Resources");
    const ToolRun run = runTool (ZC_DATASET_TOOL, {"check", copy.dir ()});
    EXPECT_EQ (run.status, 1);
    // Nothing on standard output means the refusal comes before any kind is reported; the reason
    // goes to the error stream.
    EXPECT_EQ (run.out, "");
    EXPECT_NE (run.err.find ("Resources"), std::string::npos) << run.err;
    EXPECT_FALSE (std::filesystem::exists (copy.dir () + "/Resources"));
    // A missing folder argument gives 2, which keeps wrong usage apart from the 1 of a failed
    // check.
    EXPECT_EQ (runTool (ZC_DATASET_TOOL, {"check"}).status, 2);
}
