// The tree and grid-press helpers of the game's script lines on a window
// with two grids among its objects: the grids' order, the cells' kinds and
// centres, the element lines and the press points; trophy cells and cells
// with check boxes, and a slider's thumb.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/ui/checkbox.h"
#include "engine/ui/gui_object.h"
#include "engine/ui/pages.h"
#include "engine/ui/slider.h"
#include "engine/ui/window.h"
#include "game/screens/level_pages.h"
#include "game/screens/trophy_windows.h"
#include "tests/screens/level_windows_fixture.h"
#include "tools/common/headless/game_lines.h"

namespace
{
struct TreeWindow : ZCWindow
{
    // The tests read the tree and never press a button, so there is nothing to do here.
    void onButton (int) override {}
};

// Builds level cells.
struct LevelCells : ZIPagesDelegate
{
    // The delegate decides the class of each cell, and with it the word in the printed line: these
    // cells come out as "level", those of a grid without a delegate as "item".
    ZCPagesItem* createItem (const pugi::xml_node& node, int index) override
    {
        return new gLevel_Item (node, index, true);
    }
};

// Holds only the window's own elements; the grids are added in code, which leaves their order
// among the objects to the test.
const char kWindow[] = R"(<window _name="grids" _typePos="POS_IN_PIX" _position="0 0" _typeOpen="SH_NONE">
  <GUI><BUTTON5 ID="1" TEXTURE="gui btn.png"><POSITION>100 50</POSITION></BUTTON5>
       <IMAGE ID="2" TEXTURE="gui panel.png"><POSITION>10 20</POSITION></IMAGE></GUI></window>)";

// Two columns of 100 x 80 cells, each with a button at (10, 5) from its centre.
const char kLayout[] = R"(<layout cols="2" rows="1">
  <item size="100 80"><GUI><BUTTON5 ID="4" TEXTURE="gui cell.png"><POSITION>10 5</POSITION></BUTTON5></GUI></item>
  <item size="100 80"><GUI><BUTTON5 ID="4" TEXTURE="gui cell.png"><POSITION>10 5</POSITION></BUTTON5></GUI></item>
</layout>)";

// Builds trophy cells.
struct TrophyCells : ZIPagesDelegate
{
    ZCPagesItem* createItem (const pugi::xml_node& node, int index) override
    {
        return new gcPagesItem_Trophy (node, index);
    }
};

// A line break at the very end adds no empty line, so the size is the number of lines printed and
// can be compared exactly.
std::vector<std::string> linesOf (const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in (text);
    for (std::string line; std::getline (in, line);)
        lines.push_back (line);
    return lines;
}
}

TEST (WindowTree, GridsInTheWindowsObjectOrderWithTheirCellsAndPressPoints)
{
    LevelCells levels; // outlives the window's grids
    TreeWindow window;
    pugi::xml_document description, layout;
    ASSERT_TRUE (description.load_string (kWindow));
    ASSERT_TRUE (layout.load_string (kLayout));
    window.load (description.document_element ());

    // Made in the opposite order to the one they are added in, so that grid 0 can only follow from
    // the order of the window's objects.
    auto* plain = new ZCPages;
    auto* levelGrid = new ZCPages;
    // Set before the load, since that is when the cells are made.
    levelGrid->setDelegate (&levels);
    plain->load (layout.document_element (), nullptr);
    levelGrid->load (layout.document_element (), nullptr);
    plain->setPosition (200, 300);
    levelGrid->setPosition (400, 300);
    window.addObject (levelGrid); // grid 0: the first among the objects
    window.addObject (plain);
    // Turns off one cell, which must show as the 0 in "item grids 1.1 item 0" while its neighbour
    // keeps the 1.
    plain->getItems ()[1]->gui->root->setEnabled (false);

    testing::internal::CaptureStdout ();
    printWindowTree (window);
    // The printed text may still sit in the stdio buffer, so it is flushed before the capture is
    // read.
    std::fflush (stdout);
    const std::vector<std::string> lines = linesOf (testing::internal::GetCapturedStdout ());

    // Two lines for the window's own elements, then a cell line and a button line for each of 2 x
    // 2 cells: 2 + 8 = 10.
    ASSERT_EQ (lines.size (), 10u) << testing::PrintToString (lines);
    EXPECT_EQ (lines[0], "node grids - 1 BUTTON5 100 50 1 0");
    EXPECT_EQ (lines[1], "node grids - 2 IMAGE 10 20 1 - gui panel.png");
    // Each cell's centre, its button 10, 5 from it.
    const std::vector<std::string> cells (lines.begin () + 2, lines.end ());
    // The inner search finds the last space and the outer one the space before it, so the last two
    // fields remain with a leading space: a line that ends in "1 350 300" gives " 350 300".
    const std::string& firstCentre = cells[0].substr (cells[0].rfind (' ', cells[0].rfind (' ') - 1));
    // A search from the end limited to position 0 is a test for the prefix. Even places hold the
    // cell lines and odd ones their buttons, so cells[2] is the second cell of grid 0.
    EXPECT_EQ (cells[0].rfind ("item grids 0.0 level 1 ", 0), 0u) << cells[0];
    EXPECT_EQ (cells[2].rfind ("item grids 0.1 level 1 ", 0), 0u) << cells[2];
    EXPECT_EQ (cells[4].rfind ("item grids 1.0 item 1 ", 0), 0u) << cells[4];
    EXPECT_EQ (cells[6].rfind ("item grids 1.1 item 0 ", 0), 0u) << cells[6];

    float x = 0, y = 0, ex = 0, ey = 0;
    // Id 0 asks for the centre of the cell and 4 for the button in it, so their difference is the
    // button's position in the layout, (10, 5).
    ASSERT_TRUE (gridPoint (window, 0, 0, 0, x, y));
    EXPECT_EQ (firstCentre, " " + std::to_string (int (x)) + " " + std::to_string (int (y)));
    ASSERT_TRUE (gridPoint (window, 0, 0, 4, ex, ey));
    EXPECT_FLOAT_EQ (ex - x, 10.0f);
    EXPECT_FLOAT_EQ (ey - y, 5.0f);
    char node[80];
    // Built from the press point, so the printed position and the one used for a press cannot
    // drift apart unnoticed.
    std::snprintf (node, sizeof node, "node grids 0.0 4 BUTTON5 %.0f %.0f 1 0", double (ex), double (ey));
    EXPECT_EQ (cells[1], node);
    // The second grid lies 200 to the right of the first.
    float px = 0, py = 0;
    ASSERT_TRUE (gridPoint (window, 1, 0, 0, px, py));
    // Grid 0 is the level grid at x 400 and grid 1 the plain one at x 200. The cells have the same
    // layout, so the centres differ by 400 - 200 = 200, and both grids share y 300.
    EXPECT_FLOAT_EQ (x - px, 200.0f);
    EXPECT_FLOAT_EQ (y, py);

    const struct
    {
        // Each row breaks one value: a third grid of two, a third cell of two, an id that no
        // element has, and a negative grid.
        int grid, index, id;
    } kMissing[] = {{2, 0, 0}, {0, 2, 0}, {0, 0, 9}, {-1, 0, 0}};
    for (const auto& m : kMissing)
        EXPECT_FALSE (gridPoint (window, m.grid, m.index, m.id, x, y)) << m.grid << "." << m.index << " " << m.id;
    EXPECT_STREQ (gridItemKind (plain->getItems ()[0]), "item");
}

class WindowTreeGrids : public LevelWindowsFixture
{
};

// As the options window holds its lists (faces, then backs): grid 0 and
// grid 1, each cell's check box numbered by the cell's index; the trophy
// list's cells are plain items too. A slider is where its thumb is.
TEST_F (WindowTreeGrids, TrophyAndCheckBoxCellsAreItemsAndASliderIsWhereItsThumbIs)
{
    using levelwindows::resource;
    // The pictures have to be added before the repository loads the folder, and the layouts below
    // refer to them by name.
    addPicture (std::string (levelwindows::kFolder) + "/track.png", 200, 10);
    addPicture (std::string (levelwindows::kFolder) + "/thumb.png", 20, 20);
    ASSERT_EQ (g_repository->load (levelwindows::kFolder), 1);
    TrophyCells trophies;
    TreeWindow window;
    pugi::xml_document description, trophyLayout, boxLayout;
    const std::string windowXml = "<window _name=\"lists\" _typePos=\"POS_IN_PIX\" _position=\"0 0\"><GUI>"
                                  "<SIMPLESLIDER ID=\"9\" PROGRESS=\"" + resource ("track.png") + "\" RUNNER=\"" +
                                  resource ("thumb.png") + "\"><POSITION>500 100</POSITION></SIMPLESLIDER></GUI></window>";
    ASSERT_TRUE (description.load_string (windowXml.c_str ()));
    const std::string trophyCell = "<layout cols=\"1\" rows=\"1\"><cell name_tr=\"none\" size=\"50 50\"><GUI>" +
                                   levelwindows::label (3, "kept") + "</GUI></cell></layout>";
    ASSERT_TRUE (trophyLayout.load_string (trophyCell.c_str ()));
    std::string boxes = "<layout cols=\"2\" rows=\"1\">";
    // The check box takes its cell's index as id, so the two cells have different ids: 0 in the
    // first and 1 in the second.
    for (int i = 0; i < 2; ++i)
        boxes += "<item size=\"60 60\"><GUI><CHECKBOX ID=\"" + std::to_string (i) + "\" TEXTURE=\"" +
                 resource ("thumb.png") + "\"/></GUI></item>";
    ASSERT_TRUE (boxLayout.load_string ((boxes + "</layout>").c_str ()));
    window.load (description.document_element ());
    // Done before the slider is measured, since the thumb's place depends on the pictures' sizes;
    // released again in the last line of the test.
    window.getGui ()->restoreResources ();
    auto* slider = dynamic_cast<ZEK::ZC_GUI_SIMPLE_SLIDER*> (window.getGui ()->findById (9));
    ASSERT_NE (slider, nullptr);
    // Printed with three decimals, this becomes the "0.750" at the end of the slider's line.
    slider->setValue (0.75f);

    auto* trophyGrid = new ZCPages;
    auto* boxGrid = new ZCPages;
    trophyGrid->setDelegate (&trophies);
    trophyGrid->load (trophyLayout.document_element (), nullptr);
    boxGrid->load (boxLayout.document_element (), nullptr);
    window.addObject (trophyGrid);
    window.addObject (boxGrid);
    // Only the second box is checked, so its line must end in " 1 1" while the first one's ends in
    // " 1 0".
    dynamic_cast<ZEK::ZC_GUI_CHECKBOX_INTERFACE*> (boxGrid->getItems ()[1]->gui->findById (1))->setChecked (true, true);

    testing::internal::CaptureStdout ();
    printWindowTree (window);
    std::fflush (stdout);
    const std::vector<std::string> lines = linesOf (testing::internal::GetCapturedStdout ());

    // One line for the slider, two for the trophy cell and its label, and two for each of the two
    // box cells: 1 + 2 + 4 = 7.
    ASSERT_EQ (lines.size (), 7u) << testing::PrintToString (lines);
    char node[80];
    // The x expected here is the thumb's, not the 500 of the slider's own position; y stays at
    // 100.
    std::snprintf (node, sizeof node, "node lists - 9 SIMPLESLIDER %.0f 100 1 0.750", double (slider->getThumbWorldX ()));
    EXPECT_EQ (lines[0], node);
    // Makes sure the line above could not pass with the slider's position: at 0.75 the thumb lies
    // to the right of it.
    EXPECT_GT (slider->getThumbWorldX (), 500.0f);
    EXPECT_EQ (lines[1].rfind ("item lists 0.0 item 1 ", 0), 0u) << lines[1];
    EXPECT_EQ (lines[2].rfind ("node lists 0.0 3 WLABEL ", 0), 0u) << lines[2];
    const struct
    {
        size_t line;
        const char* start;
        // Empty for the cell lines, where only the start is compared.
        const char* end;
    } boxLines[] = {
        {3, "item lists 1.0 item 1 ", ""},
        {4, "node lists 1.0 0 CHECKBOX ", " 1 0"},
        {5, "item lists 1.1 item 1 ", ""},
        {6, "node lists 1.1 1 CHECKBOX ", " 1 1"},
    };
    for (const auto& b : boxLines)
    {
        const std::string& line = lines[b.line];
        EXPECT_EQ (line.rfind (b.start, 0), 0u) << line;
        // Cuts as many characters from the end as the expected ending has. For an empty ending the
        // cut starts at the line's size, which substr allows, and "" equals "".
        EXPECT_EQ (line.substr (line.size () - std::string (b.end).size ()), b.end) << line;
    }
    window.getGui ()->releaseResources ();
}
