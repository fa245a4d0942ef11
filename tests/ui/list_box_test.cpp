/*
 * Checks a list box built from an XML description: which rows it draws, how clicks and keys move
 * the selection, how row heights follow from the panel, and when textures are held. The fixture
 * supplies pictures of known size, builds the list, places it at (300, 200) and by default
 * restores it, after which the panel's size gives the row height. Events go in through run(),
 * which returns the reports, and the drawn quads show the result. The order of the quads matters:
 * a selected row's bar comes directly before its text. After restart() an earlier list is deleted
 * and its pointer is invalid.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/media/quad.h"
#include "engine/ui/hit_area.h"
#include "engine/ui/list_box.h"
#include "engine/ui/panel.h"
#include "tests/ui/text_box_fixture.h"

using ZEK::ZC_GUI_LISTBOX;
using Log = std::vector<std::string>;

namespace
{
// The panel is 200 x 90 centred on (300, 200): 200 < x < 400, 155 < y < 245;
// three rows of 30 at 155, 185 and 215. The selection bar is one row high.
constexpr int kX = 300, kY = 200;
constexpr int kDown = 40, kUp = 38;

// Each character of items becomes one row, so "ABC" gives rows A, B and C, and an empty string
// gives an ITEMS element without rows.
std::string listXml (const std::string& attributes, const std::string& items = "",
                     const std::string& children = "")
{
    std::string xml = R"(<LISTBOX ID="5" LIST_TEXTURE="lbar.png" PANEL_TEXTURE="lpanel.png" SLIDER12_TEXTURE="none.png")"
                      R"( FONT="box_font.xml" FONT_TEXTURE="box_font.png" )" +
                      attributes + "><ITEMS>";
    for (char c : items)
        xml += std::string ("<I>") + c + "</I>";
    return xml + "</ITEMS>" + children + "</LISTBOX>";
}
}

class ListBox : public TextBoxes
{
protected:
    void SetUp () override
    {
        // The expected rows come from these heights: a panel of 90 shared by three rows gives 30
        // each, while lrow.png brings its own 24.
        addPicture ("lpanel.png", 200, 90);
        addPicture ("lbar.png", 200, 30);
        addPicture ("lrow.png", 200, 24);
        TextBoxes::SetUp ();
    }

    ZC_GUI_LISTBOX* list (const std::string& attributes, const std::string& items, bool restore = true,
                          const std::string& children = "")
    {
        return add (build<ZC_GUI_LISTBOX> (listXml (attributes, items, children)), kX, kY, restore);
    }
};

TEST_F (ListBox, ItDrawsItsFirstRowsAndTheSelectionMovesWithUpAndDown)
{
    // Both colours are written alpha first: 255 0 0 255 is 0xFF0000FF for ordinary rows, and 255
    // 255 255 0 is 0xFFFFFF00 for the selected one.
    ZC_GUI_LISTBOX* box = list (R"(FONT_COLOR="255 0 0 255" FONT_SELECTED_COLOR="255 255 255 0")", "ABCDE");
    ASSERT_EQ (box->getCount (), 5);
    EXPECT_EQ (box->getSelected (), 0) << "row 0 is selected from the start";

    // The panel, the bar on row 0, the rows 0-2 only; each text a twentieth
    // of the panel inside its left edge, centred on its row.
    const std::vector<Drawn> quads = drawn ();
    ASSERT_EQ (quads.size (), 5u);
    const wchar_t chars[] = {L'#', L'#', L'A', L'B', L'C'};
    // The text starts at 200 + 200 / 20 = 210. Its glyphs are 20 high, so in the 30-high row at
    // 155 they begin at 160.
    const float xs[] = {200, 200, 210, 210, 210};
    const float ys[] = {155, 155, 160, 190, 220};
    const uint32_t colours[] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFF00, 0xFF0000FF, 0xFF0000FF};
    for (size_t i = 0; i < quads.size (); ++i)
    {
        EXPECT_EQ (quads[i].c, chars[i]) << i;
        EXPECT_FLOAT_EQ (quads[i].x, xs[i]) << i;
        EXPECT_FLOAT_EQ (quads[i].y, ys[i]) << i;
        EXPECT_EQ (quads[i].colour, colours[i]) << i;
    }

    // Keys count only while the pointer is over the list.
    EXPECT_EQ (run ({{'u', kDown}}), Log {});
    EXPECT_EQ (box->getSelected (), 0);
    struct Move
    {
        int key;
        int selected;
        std::wstring shown; // what is drawn then
    };
    // The place of the second # shows the selected row: #A#BC is row 1. Rows 3 and 4 can be
    // selected but lie below the three drawn ones, so no bar appears and the list does not scroll.
    // The selection stops at 0 and 4 instead of wrapping round.
    const Move moves[] = {
        {kDown, 1, L"#A#BC"}, {kDown, 2, L"#AB#C"}, {kDown, 3, L"#ABC"}, {kDown, 4, L"#ABC"},
        {kDown, 4, L"#ABC"},  {kUp, 3, L"#ABC"},    {kUp, 2, L"#AB#C"},  {kUp, 1, L"#A#BC"},
        {kUp, 0, L"##ABC"},   {kUp, 0, L"##ABC"},
    };
    // One move is enough for the whole table, as the pointer stays over the list.
    run ({{'m', kX, kY}});
    for (const Move& m : moves)
    {
        EXPECT_EQ (run ({{'u', m.key}}), Log {}) << "the keys report nothing";
        EXPECT_EQ (box->getSelected (), m.selected);
        EXPECT_EQ (drawnText (), m.shown);
    }
}

TEST_F (ListBox, AClickSelectsTheRowUnderThePointer)
{
    struct Case
    {
        int x, y;
        Log log;
        int selected;
    };
    // The row is the distance from the panel's top over the row height: (200 - 155) / 30 gives 1.
    // At y 244 it would be 2, but the list has two rows, so the pick is held to 1.
    const Case cases[] = {
        {kX, 160, {"PRESS 5"}, 0},
        {kX, 200, {"PRESS 5"}, 1},
        {390, 244, {"PRESS 5"}, 1}, // below the last row: the last row
        {410, 200, {}, 0},          // beside the panel
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.y);
        restart ();
        ZC_GUI_LISTBOX* box = list ("", "AB");
        // The button is pressed and not released: both the report and the new selection come with
        // the press.
        EXPECT_EQ (run ({{'m', c.x, c.y}, {'d'}}), c.log);
        EXPECT_EQ (box->getSelected (), c.selected);
    }
}

TEST_F (ListBox, RowsOutsideTheListGiveNothing)
{
    ZC_GUI_LISTBOX* box = list ("", "ABA");
    box->selectByText (L"A");
    EXPECT_EQ (box->getSelected (), 2) << "the last match";
    // A text that matches no row leaves the selection alone rather than clearing it.
    box->selectByText (L"Z");
    EXPECT_EQ (box->getSelected (), 2);
    // This has to be an ASSERT: building a std::wstring from a null pointer is undefined, so the
    // test must stop here if there is no text.
    ASSERT_NE (box->getSelectedText (), nullptr);
    EXPECT_EQ (std::wstring (box->getSelectedText ()), L"A");
    EXPECT_EQ (box->getItem (1), L"B");
    for (int index : {-1, 3, -100000})
        EXPECT_EQ (box->getItem (index), L"") << index;

    // After clear the selection is -1: every read of it gives nothing.
    box->clear ();
    EXPECT_EQ (box->getCount (), 0);
    EXPECT_EQ (box->getSelected (), -1);
    EXPECT_EQ (box->getSelectedText (), nullptr);
    EXPECT_EQ (box->getItem (box->getSelected ()), L"");
    EXPECT_EQ (box->getItem (0), L"");
    EXPECT_EQ (drawnText (), L"#") << "the panel alone";
    // A key and then a click on the empty list, with the pointer over it: neither may produce a
    // selected text.
    run ({{'m', kX, kY}, {'u', kDown}, {'d'}});
    EXPECT_EQ (box->getSelectedText (), nullptr);
    box->addItem ("X");
    // The pointer is still over the list, so the key counts, and with a single row the selection
    // has to end on that row.
    run ({{'u', kUp}});
    ASSERT_NE (box->getSelectedText (), nullptr);
    EXPECT_EQ (std::wstring (box->getSelectedText ()), L"X");
}

TEST_F (ListBox, MaxRowRefusesFurtherRows)
{
    ZC_GUI_LISTBOX* box = list (R"(MAX_ROW="2")", "ABC");
    EXPECT_EQ (box->getCount (), 2) << "the described rows keep to it too";
    // The narrow and the wide overload must both respect the limit, and a refused row leaves the
    // existing ones in place.
    box->addItem ("D");
    box->addItem (L"E");
    EXPECT_EQ (box->getCount (), 2);
    EXPECT_EQ (box->getItem (1), L"B");
}

TEST_F (ListBox, ARowIsDrawnAsItStands)
{
    ZC_GUI_LISTBOX* box = list ("", "");
    // Percent signs must come out literally. Were the row used as a format string, %d and %s would
    // read arguments that nobody passed.
    box->addItem ("%d%s");
    box->addItem (L"100%");
    EXPECT_EQ (drawnText (), L"##%d%s100%");
}

TEST_F (ListBox, TheRowHeightIsSharedOnceThePanelIsKnown)
{
    struct Case
    {
        const char* attributes;
        int drawnRows, rowHeight;
    };
    // The panel is 90 high: 90 / 2 gives 45, a count of 0 is raised to 1, and 90 / 200 would be 0
    // in whole pixels, so the height is held at 1. DRAW_COUNT 0 together with a row texture means
    // all rows, at the texture's height of 24.
    const Case cases[] = {
        {R"(VISIBLE_COUNT="2")", 2, 45}, // read before the panel's sprite exists
        {R"(VISIBLE_COUNT="0")", 1, 90},
        {R"(VISIBLE_COUNT="200")", 200, 1}, // a panel lower than its rows
        {R"(ROW_TEXTURE="lrow.png" DRAW_COUNT="0")", ZC_GUI_LISTBOX::kAllRows, 24},
        {R"(ROW_TEXTURE="lrow.png")", 3, 30}, // a row texture without a count is not one
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        restart ();
        ZC_GUI_LISTBOX* box = list (c.attributes, "ABC");
        EXPECT_EQ (box->drawnRows, c.drawnRows);
        EXPECT_EQ (box->rowHeight, c.rowHeight);
        // Clicks anywhere on the panel pick a row of the list.
        for (int y : {156, 200, 244})
        {
            run ({{'m', kX, y}, {'d'}});
            // With rows 1 pixel high, y 244 lies 89 rows down; the pick must still be one of the
            // three rows, 0 to 2.
            EXPECT_GE (box->getSelected (), 0) << y;
            EXPECT_LE (box->getSelected (), 2) << y;
        }
    }

    ZC_GUI_LISTBOX* box = list ("", "AB");
    // The panel is known by now, so the new height takes effect at once, and a negative count is
    // raised to 1 just as 0 is.
    box->setVisibleCount (-3);
    EXPECT_EQ (box->drawnRows, 1);
    EXPECT_EQ (box->rowHeight, 90);
    box->setVisibleCount (3);
    EXPECT_EQ (box->rowHeight, 30);
}

TEST_F (ListBox, RowBackgroundsLieUnderEveryDrawnRow)
{
    list (R"(ROW_TEXTURE="lrow.png" DRAW_COUNT="0")", "ABCDE");
    const std::vector<Drawn> quads = drawn ();
    std::wstring text;
    for (const Drawn& d : quads)
        text += d.c;
    // The panel; the row background, the bar and A; then background and text.
    EXPECT_EQ (text, L"###A#B#C#D#E");
    // One panel, one bar, and a background and a text for each of the five rows: 1 + 1 + 5 * 2.
    ASSERT_EQ (quads.size (), 12u);
    // Rows of the row texture's 24 pixels from the panel's top; the 30-high
    // bar and the 20-high text centred on them.
    const float ys[] = {155, 155, 152, 157, 179, 181};
    for (size_t i = 1; i < 6; ++i)
        EXPECT_FLOAT_EQ (quads[i].y, ys[i]) << i;
    // The text of row 4, at 253, is below the panel's bottom edge at 245: with all rows drawn, the
    // panel does not cut them off.
    EXPECT_FLOAT_EQ (quads[11].y, 157.0f + 4 * 24.0f);
}

TEST_F (ListBox, ASizeGivenBeforeCreationIsAppliedThen)
{
    ZC_GUI_LISTBOX* box = list ("", "ABCDE", true, "<SIZE>300 120</SIZE>");
    // The new height is shared among the default three rows, 120 / 3. Still centred on (300, 200),
    // the panel now starts at 300 - 150 and 200 - 60.
    EXPECT_EQ (box->rowHeight, 40);
    EXPECT_FLOAT_EQ (box->panel->getSize ().x, 300.0f);
    EXPECT_FLOAT_EQ (box->hitArea->height, 120.0f);
    const std::vector<Drawn> quads = drawn ();
    ASSERT_GE (quads.size (), 2u);
    EXPECT_FLOAT_EQ (quads[0].x, 150.0f) << "the panel";
    EXPECT_FLOAT_EQ (quads[0].y, 140.0f);
    // The bars take the list's width and the font's line height.
    EXPECT_FLOAT_EQ (box->selectionQuad->vertices[2].x - box->selectionQuad->vertices[0].x, 300.0f);
    EXPECT_FLOAT_EQ (box->selectionQuad->vertices[2].y - box->selectionQuad->vertices[0].y, 20.0f);
    // This point is outside the panel picture's own 200 x 90 but inside 300 x 120, so it proves
    // that the hit area grew too. (250 - 140) / 40 gives row 2.
    EXPECT_EQ (run ({{'m', 440, 250}, {'d'}}), Log {"PRESS 5"});
    EXPECT_EQ (box->getSelected (), 2);
}

TEST_F (ListBox, ItHoldsItsTexturesFromTheFirstRestoreAndHidesWhenHidden)
{
    ZC_GUI_LISTBOX* box = list ("", "AB", false);
    EXPECT_EQ (refCount ("lpanel.png"), 0) << "construction acquires nothing";
    EXPECT_EQ (drawnText (), L"");
    EXPECT_EQ (run ({{'m', kX, kY}, {'d'}}), Log {}) << "no hit before the first restore";
    box->restoreResources ();
    for (const char* name : {"lpanel.png", "lbar.png", kPage})
        EXPECT_EQ (refCount (name), 1) << name;
    // The fixture adds no picture of this name. The attribute must be present in the description,
    // yet restoring the list does not load what it names.
    EXPECT_EQ (refCount ("none.png"), -1) << "the slider texture is never asked for";
    EXPECT_EQ (refCount (kFont), 0) << "the description goes back once read";

    box->releaseResources ();
    for (const char* name : {"lpanel.png", "lbar.png", kPage})
        EXPECT_EQ (refCount (name), 0) << name;
    box->restoreResources ();
    // Restoring twice must still leave one reference each, so that a single release is enough.
    box->restoreResources ();
    for (const char* name : {"lpanel.png", "lbar.png", kPage})
        EXPECT_EQ (refCount (name), 1) << name;

    // Alpha: the quads' and the text's, with the text colour's own.
    box->setFontColor (0x80000000u);
    box->setAlphaRecursive (0.5f);
    const std::vector<Drawn> quads = drawn ();
    ASSERT_EQ (quads.size (), 4u);
    EXPECT_EQ (quads[0].colour >> 24, 128u);
    EXPECT_EQ (quads[1].colour >> 24, 128u);
    EXPECT_EQ (quads[2].colour >> 24, 64u);

    box->setVisible (false);
    EXPECT_EQ (drawnText (), L"");
    restart ();
    EXPECT_EQ (refCount ("lpanel.png"), 0) << "deleting it gives them back";
    EXPECT_EQ (refCount (kPage), 0);
}

TEST_F (ListBox, TheReaderNeedsItsKeys)
{
    const char* const required[] = {"ID", "LIST_TEXTURE", "PANEL_TEXTURE", "SLIDER12_TEXTURE", "FONT", "FONT_TEXTURE"};
    for (const char* key : required)
    {
        SCOPED_TRACE (key);
        ASSERT_TRUE (description.load_string (listXml ("").c_str ()));
        description.document_element ().remove_attribute (key);
        EXPECT_EQ (ZEK::createGuiObject (description.document_element ()), nullptr);
    }
    // Built without being placed, so the described values can be read before any restore. The
    // add() below then hands the list over, and no delete is needed here.
    auto* box = build<ZC_GUI_LISTBOX> (listXml (R"(SLIDER_BTN_DIST="2.5" LEFT_MARGIN="7" UPPER_MARGIN="-3")", "AB"));
    EXPECT_EQ (box->type, ZEK::GUI_TYPE_LISTBOX);
    EXPECT_FLOAT_EQ (box->sliderButtonDistance, 2.5f);
    EXPECT_EQ (box->leftMargin, 7);
    EXPECT_EQ (box->upperMargin, -3);
    EXPECT_EQ (box->normalColour, 0xFF000000u);
    EXPECT_FALSE (box->panel->movable);
    EXPECT_EQ (box->panel->getId (), 1);
    add (box, kX, kY);
    const std::vector<Drawn> quads = drawn ();
    ASSERT_EQ (quads.size (), 4u);
    // The margins are added to the usual start of the text: 210 + 7 across and 160 - 3 down.
    EXPECT_FLOAT_EQ (quads[2].x, 217.0f);
    EXPECT_FLOAT_EQ (quads[2].y, 157.0f);
}

TEST_F (ListBox, MarginsAtTheIntLimitsHoldTheTextThere)
{
    struct Case
    {
        const char* margin;
        float least, most; // where the first row's first character lies
    };
    // Adding the usual 210 or 160 to the largest int would overflow, and a wrapped result would
    // have the opposite sign and miss these ranges. They are wide because floats of this size are
    // more than a hundred apart.
    const Case cases[] = {
        {"2147483647", 2.1e9f, 2.2e9f},
        {"-2147483648", -2.2e9f, -2.1e9f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.margin);
        restart ();
        list (std::string ("LEFT_MARGIN=\"") + c.margin + "\" UPPER_MARGIN=\"" + c.margin + "\"", "AB");
        const std::vector<Drawn> quads = drawn ();
        // The panel, the bar and both texts are still drawn, however far off the text lies.
        ASSERT_EQ (quads.size (), 4u);
        EXPECT_EQ (quads[2].c, L'A');
        for (float at : {quads[2].x, quads[2].y})
        {
            EXPECT_GE (at, c.least);
            EXPECT_LE (at, c.most);
        }
    }
}
