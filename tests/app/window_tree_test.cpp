// The tree and grid-press helpers of the game's script lines on a window
// with two grids among its objects: the grids' order, the cells' kinds and
// centres, the element lines and the press points.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/ui/gui_object.h"
#include "engine/ui/pages.h"
#include "engine/ui/window.h"
#include "game/screens/level_pages.h"
#include "tools/common/headless/game_lines.h"

namespace
{
struct TreeWindow : ZCWindow
{
    void onButton (int) override {}
};

// Builds level cells.
struct LevelCells : ZIPagesDelegate
{
    ZCPagesItem* createItem (const pugi::xml_node& node, int index) override
    {
        return new gLevel_Item (node, index, true);
    }
};

const char kWindow[] = R"(<window _name="grids" _typePos="POS_IN_PIX" _position="0 0" _typeOpen="SH_NONE">
  <GUI><BUTTON5 ID="1" TEXTURE="gui btn.png"><POSITION>100 50</POSITION></BUTTON5>
       <IMAGE ID="2" TEXTURE="gui panel.png"><POSITION>10 20</POSITION></IMAGE></GUI></window>)";

// Two columns of 100 x 80 cells, each with a button at (10, 5) from its centre.
const char kLayout[] = R"(<layout cols="2" rows="1">
  <item size="100 80"><GUI><BUTTON5 ID="4" TEXTURE="gui cell.png"><POSITION>10 5</POSITION></BUTTON5></GUI></item>
  <item size="100 80"><GUI><BUTTON5 ID="4" TEXTURE="gui cell.png"><POSITION>10 5</POSITION></BUTTON5></GUI></item>
</layout>)";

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

    auto* plain = new ZCPages;
    auto* levelGrid = new ZCPages;
    levelGrid->setDelegate (&levels);
    plain->load (layout.document_element (), nullptr);
    levelGrid->load (layout.document_element (), nullptr);
    plain->setPosition (200, 300);
    levelGrid->setPosition (400, 300);
    window.addObject (levelGrid); // grid 0: the first among the objects
    window.addObject (plain);
    plain->getItems ()[1]->gui->root->setEnabled (false);

    testing::internal::CaptureStdout ();
    printWindowTree (window);
    std::fflush (stdout);
    const std::vector<std::string> lines = linesOf (testing::internal::GetCapturedStdout ());

    ASSERT_EQ (lines.size (), 10u) << testing::PrintToString (lines);
    EXPECT_EQ (lines[0], "node grids - 1 BUTTON5 100 50 1 0");
    EXPECT_EQ (lines[1], "node grids - 2 IMAGE 10 20 1 - gui panel.png");
    // Each cell's centre, its button 10, 5 from it.
    const std::vector<std::string> cells (lines.begin () + 2, lines.end ());
    const std::string& firstCentre = cells[0].substr (cells[0].rfind (' ', cells[0].rfind (' ') - 1));
    EXPECT_EQ (cells[0].rfind ("item grids 0.0 level 1 ", 0), 0u) << cells[0];
    EXPECT_EQ (cells[2].rfind ("item grids 0.1 level 1 ", 0), 0u) << cells[2];
    EXPECT_EQ (cells[4].rfind ("item grids 1.0 item 1 ", 0), 0u) << cells[4];
    EXPECT_EQ (cells[6].rfind ("item grids 1.1 item 0 ", 0), 0u) << cells[6];

    float x = 0, y = 0, ex = 0, ey = 0;
    ASSERT_TRUE (gridPoint (window, 0, 0, 0, x, y));
    EXPECT_EQ (firstCentre, " " + std::to_string (int (x)) + " " + std::to_string (int (y)));
    ASSERT_TRUE (gridPoint (window, 0, 0, 4, ex, ey));
    EXPECT_FLOAT_EQ (ex - x, 10.0f);
    EXPECT_FLOAT_EQ (ey - y, 5.0f);
    char node[80];
    std::snprintf (node, sizeof node, "node grids 0.0 4 BUTTON5 %.0f %.0f 1 0", double (ex), double (ey));
    EXPECT_EQ (cells[1], node);
    // The second grid lies 200 to the right of the first.
    float px = 0, py = 0;
    ASSERT_TRUE (gridPoint (window, 1, 0, 0, px, py));
    EXPECT_FLOAT_EQ (x - px, 200.0f);
    EXPECT_FLOAT_EQ (y, py);

    const struct
    {
        int grid, index, id;
    } kMissing[] = {{2, 0, 0}, {0, 2, 0}, {0, 0, 9}, {-1, 0, 0}};
    for (const auto& m : kMissing)
        EXPECT_FALSE (gridPoint (window, m.grid, m.index, m.id, x, y)) << m.grid << "." << m.index << " " << m.id;
    EXPECT_STREQ (gridItemKind (plain->getItems ()[0]), "item");
}
