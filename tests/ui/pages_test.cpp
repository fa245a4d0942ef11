/*
 * Checks a grid of items spread over pages: where a layout puts its cells, which items it makes,
 * how it answers clicks and swipes, and what it draws. A layout string is parsed into the
 * fixture's document and loaded into a grid, which is then activated where a test needs it live.
 * Pointer and key helpers feed it input, and frames moves the clock and updates it so that slides
 * can run. What the grid reports to its delegate lands in a log in order of arrival, which the
 * tests compare as a whole. The log also records the items asked for during loading, so the load
 * helper empties it before a test goes on.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/data/text_table.h"
#include "engine/shell/input.h"
#include "engine/ui/label.h"
#include "engine/ui/page_number.h"
#include "engine/ui/pages.h"
#include "tests/media/sprite_fixture.h"
#include "tests/ui/frame_clock.h"

using Log = std::vector<std::string>;

namespace
{
// Cells of 100 x 80, each a picture of that size.
const char kCell[] = R"(<item size="100 80"><GUI><IMAGE ID="1" TEXTURE="cell.png"/></GUI></item>)";

std::string layoutXml (const std::string& attributes, int items, const std::string& item = kCell)
{
    std::string xml = "<layout " + attributes + ">";
    for (int i = 0; i < items; ++i)
        xml += item;
    return xml + "</layout>";
}

// An item that counts its updates.
struct CountingItem : ZCPagesItem
{
    using ZCPagesItem::ZCPagesItem;
    int updates = 0;
    void update () override { ++updates; }
};

// Builds counting items, but none for a node named "skip"; logs what it hears.
struct Owner : ZIPagesDelegate
{
    Log log;
    ZCPagesItem* createItem (const pugi::xml_node& node, int index) override
    {
        // Logged before the choice, so a node that yields no item shows up too, with the index it
        // was offered.
        log.push_back (std::string (node.name ()) + " " + std::to_string (index));
        return std::string (node.name ()) == "skip" ? nullptr : new CountingItem (node);
    }
    void onItemClicked (ZCPagesItem* item) override { log.push_back ("clicked " + std::to_string (item->id)); }
    void onSlideBegin () override { log.push_back ("slide-begin"); }
    void onPageChanged (int page) override { log.push_back ("page " + std::to_string (page)); }
};
}

class Pages : public SpriteFixture
{
protected:
    FrameClock clock;
    ZCInput input;
    Owner owner;
    std::unique_ptr<ZCPages> pages = std::make_unique<ZCPages> ();
    pugi::xml_document document;

    void SetUp () override
    {
        SpriteFixture::SetUp ();
        addPicture ("cell.png", 100, 80);
        // Seven items at six a page make two pages, the second with a single item.
        addText ("pages_layout.xml", layoutXml ("cols=\"3\" rows=\"2\"", 7));
        mountMain ();
    }

    void TearDown () override
    {
        // The grid goes before the base is taken down. Left to the member's destructor it would go
        // after TearDown, when what its items draw with may be gone.
        pages.reset ();
        SpriteFixture::TearDown ();
    }

    // A fresh grid with the owner as delegate, loaded from xml and activated.
    void load (const std::string& xml, bool withDelegate = true)
    {
        pages = std::make_unique<ZCPages> ();
        // The delegate has to be in place before load, which asks it for the items.
        if (withDelegate)
            pages->setDelegate (&owner);
        // A failed ASSERT leaves this helper only, not the test that called it.
        ASSERT_TRUE (document.load_string (xml.c_str ())) << xml;
        pages->load (document.document_element (), nullptr);
        pages->activate ();
        // Loading has logged a line for each item; the tests want only what follows.
        owner.log.clear ();
    }

    void frames (int n)
    {
        for (int i = 0; i < n; ++i)
        {
            // The clock moves first, so that the update sees a frame of 10 ms.
            clock.advance (10);
            pages->update ();
        }
    }
    void point (int x, int y)
    {
        // onMouseMove takes no position, so the input object must hold the new one before the
        // call.
        input.mousePosition = ZS_POINTi (x, y);
        pages->onMouseMove ();
    }
    // Key down at one point, up at another; the key-up's answer.
    int click (int x, int y, int key = 1) { return click (x, y, x, y, key); }
    int click (int x0, int y0, int x1, int y1, int key = 1)
    {
        // The key calls carry no position either, so the pointer is moved ahead of both the press
        // and the release.
        point (x0, y0);
        pages->onKeyDown (key);
        point (x1, y1);
        return pages->onKeyUp (key);
    }

    // The world position of an item's cell centre.
    ZS_VECTOR2f at (int index)
    {
        ZS_TRANSFORM world;
        // The item's own position is relative to the container; composing adds the parents. With
        // the container at x 512 and the item at -100 this gives 412.
        pages->getItem (index)->transform.compose (world);
        return world.getPosition2D ();
    }

    size_t drawnQuads ()
    {
        const size_t n = drawnVertices ().size () / 4;
        // Emptied so that the next count covers only what is drawn from here on.
        device ().clearLog ();
        return n;
    }
};

TEST_F (Pages, LayoutPlacesTheCellsPageByPage)
{
    struct Place
    {
        int item;
        float x, y; // relative to the container
    };
    struct Case
    {
        const char* name;
        std::string xml;
        int pages;
        int turnType;
        std::vector<Place> places;
        // Cells plus the gaps between them: 3 * 100 + 2 * 10 = 320. Half of it to the left and
        // half a cell back gives the first centre, -160 + 50 = -110.
        int gridWidth;
    };
    const std::string cell = kCell;
    const Case cases[] = {
        // A 320 x 180 grid: cell centres from (-110, -50) in steps of 110 and 100.
        {"7 in 3 x 2, no turn_offset: the logical screen apart",
         layoutXml ("cols=\"3\" rows=\"2\" interval_x=\"10\" interval_y=\"20\"", 7), 2, 0,
         {{0, -110, -50}, {2, 110, -50}, {3, -110, 50}, {5, 110, 50}, {6, -110 + 1024, -50}}, 320},
        {"cols 2, w 100, interval_x 10", layoutXml ("cols=\"2\" rows=\"1\" interval_x=\"10\"", 2), 1, 0,
         {{0, -55, 0}, {1, 55, 0}}, 210},
        {"vertical: stacked downwards", layoutXml ("cols=\"1\" rows=\"1\" turn_type=\"SLIDE_VERTICAL\"", 3), 3, 1,
         {{1, 0, 768}, {2, 0, 1536}}, 100},
        {"turn_offset in the C locale", layoutXml ("cols=\"1\" rows=\"1\" turn_offset=\"512.5 40\"", 2), 2, 0,
         {{1, 512.5f, 0}}, 100},
        {"a short turn_offset counts as absent", layoutXml ("cols=\"1\" rows=\"1\" turn_offset=\"300\"", 2), 2, 0,
         {{1, 1024, 0}}, 100},
        {"an unknown turn_type is momental", layoutXml ("cols=\"1\" rows=\"1\" turn_type=\"FLIP\"", 2), 2, 2,
         {{1, 1024, 0}}, 100},
        {"an empty cell", layoutXml ("cols=\"1\" rows=\"1\"", 2, "<item/>"), 2, 0, {{0, 0, 0}, {1, 1024, 0}}, 0},
        {"no cols: no pages", layoutXml ("rows=\"2\"", 3), 0, 0, {}, 0},
        {"no rows: no pages", layoutXml ("cols=\"2\"", 3), 0, 0, {}, 0},
        {"negative cells: no pages", layoutXml ("cols=\"-2\" rows=\"-3\"", 3), 0, 0, {}, 0},
        {"no items", layoutXml ("cols=\"3\" rows=\"2\"", 0), 0, 0, {}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        ZCGUI_PageNumber widget (9, "");
        pages = std::make_unique<ZCPages> ();
        // Attached before the layout is loaded, so the page count has to reach the widget through
        // the loading.
        pages->setPageNumber (&widget);
        ASSERT_TRUE (document.load_string (c.xml.c_str ()));
        pages->load (document.document_element (), nullptr);
        pages->activate ();
        EXPECT_EQ (pages->getPageCount (), c.pages);
        EXPECT_EQ (pages->slideEffect.getPageCount (), c.pages);
        EXPECT_EQ (widget.getPageCount (), c.pages);
        // One page or none needs no page number, so the widget hides itself below two.
        EXPECT_EQ (widget.visible, c.pages >= 2);
        EXPECT_EQ (pages->turnType, c.turnType);
        EXPECT_EQ (pages->slideEffect.settings.mode, c.turnType);
        // Layouts without pages list no places, and their width is left unchecked.
        if (!c.places.empty ())
        {
            EXPECT_EQ (pages->gridWidth, c.gridWidth);
        }
        for (const Place& p : c.places)
        {
            EXPECT_FLOAT_EQ (pages->getItem (p.item)->transform.position.x, p.x) << "item " << p.item;
            EXPECT_FLOAT_EQ (pages->getItem (p.item)->transform.position.y, p.y) << "item " << p.item;
        }
        // The widget ends with this round while the grid lives on into the next, so the grid must
        // let go of it here.
        pages->setPageNumber (nullptr);
    }
}

TEST_F (Pages, CountsAndIntervalsAtTheIntRangesEndHoldTheWidthAndKeepTheCellsInOrder)
{
    // Layouts as a fuzzer gave them: the grid's width would not fit an int.
    const char* const layouts[] = {
        "cols=\"3\" rows=\"1\" interval_x=\"2147483647\"",
        "cols=\"2147483647\" rows=\"1\" interval_x=\"10\"",
    };
    for (const char* attributes : layouts)
    {
        SCOPED_TRACE (attributes);
        pages = std::make_unique<ZCPages> ();
        ASSERT_TRUE (document.load_string (layoutXml (attributes, 3).c_str ()));
        pages->load (document.document_element (), nullptr);
        pages->activate ();
        // The true widths, 300 + 2 * 2147483647 and about 2147483647 * 110, are far beyond an int,
        // so the width stops at the largest one instead of wrapping to a negative number.
        EXPECT_EQ (pages->gridWidth, INT_MAX);
        // Strictly less, because floats this large are coarse and neighbouring cells could
        // otherwise round to the same place.
        EXPECT_LT (pages->getItem (0)->transform.position.x, pages->getItem (1)->transform.position.x);
        EXPECT_LT (pages->getItem (1)->transform.position.x, pages->getItem (2)->transform.position.x);
    }
}

TEST_F (Pages, LayoutPlacesTheGridAndItsDragArea)
{
    load (layoutXml ("cols=\"3\" rows=\"2\" pos=\"512 384\" slide_rect=\"10 20 1000.5 700\"", 7));
    EXPECT_FLOAT_EQ (pages->container.position.x, 512.0f);
    EXPECT_FLOAT_EQ (pages->container.position.y, 384.0f);
    // Without intervals the grid is 300 wide, so the first centre lies at -150 + 50 = -100 from
    // the container.
    EXPECT_FLOAT_EQ (at (0).x, 512.0f - 100.0f);
    EXPECT_FLOAT_EQ (at (6).x, 512.0f - 100.0f + 1024.0f);
    const ZS_SLIDE_SETTINGS& s = pages->slideEffect.settings;
    EXPECT_FLOAT_EQ (s.dragMin.x, 10.0f);
    EXPECT_FLOAT_EQ (s.dragMin.y, 20.0f);
    EXPECT_FLOAT_EQ (s.dragMax.x, 1000.5f);
    EXPECT_FLOAT_EQ (s.dragMax.y, 700.0f);
    EXPECT_FLOAT_EQ (s.pageStep.x, 1024.0f);
    // The page targets start from the grid's position.
    ASSERT_EQ (pages->slideEffect.pageTargets.size (), 2u);
    // To show page 1, which lies to the right, the container itself moves one step to the left.
    EXPECT_FLOAT_EQ (pages->slideEffect.pageTargets[1].position.x, 512.0f - 1024.0f);

    // Three numbers instead of four count as no rectangle: the drag area stays all zero, just as
    // without the attribute.
    for (const char* rect : {"slide_rect=\"10 20 30\"", ""})
    {
        load (layoutXml (std::string ("cols=\"3\" rows=\"2\" ") + rect, 7));
        EXPECT_FLOAT_EQ (pages->slideEffect.settings.dragMin.x, 0.0f) << rect;
        EXPECT_FLOAT_EQ (pages->slideEffect.settings.dragMax.x, 0.0f) << rect;
        EXPECT_FLOAT_EQ (pages->slideEffect.settings.dragMax.y, 0.0f) << rect;
    }
}

TEST_F (Pages, ItemsComeFromTheDelegateOrArePlain)
{
    // A null from the delegate skips its node without a gap in the indices.
    ASSERT_TRUE (document.load_string ("<layout cols=\"2\" rows=\"1\"><a/><skip/><!-- note --><b/><skip/><c/></layout>"));
    pages->setDelegate (&owner);
    pages->load (document.document_element (), nullptr);
    // The index is the place the new item would take, so it does not advance past a skipped node:
    // b is offered 1 again and c 2.
    EXPECT_EQ (owner.log, (Log {"a 0", "skip 1", "b 1", "skip 2", "c 2"}));
    ASSERT_EQ (pages->getItems ().size (), 3u);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ (pages->getItem (int (i))->id, i);
    // Three items at two a page; the skipped nodes take no cells.
    EXPECT_EQ (pages->getPageCount (), 2);
    EXPECT_EQ (pages->getItem (-1), nullptr);
    EXPECT_EQ (pages->getItem (3), nullptr);
    EXPECT_FALSE (pages->addItem (nullptr));
    EXPECT_EQ (pages->getItems ().size (), 3u);

    // Every item of every page is updated, not only the current page's.
    pages->update ();
    // The cast holds because the delegate made all of these items as CountingItem.
    for (ZCPagesItem* item : pages->getItems ())
        EXPECT_EQ (static_cast<CountingItem*> (item)->updates, 1);

    // Without a delegate: plain items with their size, properties and a
    // localised GUI.
    pugi::xml_document sheet;
    // A spreadsheet of one row: the key in the first cell, its text in the second. The label below
    // names the key and must end up with the text.
    ASSERT_TRUE (sheet.load_string ("<Workbook><Worksheet><Table><Row><Cell><Data>title</Data></Cell>"
                                    "<Cell><Data>Level 1</Data></Cell></Row></Table></Worksheet></Workbook>"));
    ZCTextTable table;
    table.load (sheet, 0, 0);
    ASSERT_TRUE (document.load_string (
        "<layout cols=\"1\" rows=\"1\"><item size=\"120 90\"><GUI><WLABEL ID=\"4\" FONT=\"f.xml\" FONT_TEXTURE=\"f.png\" "
        "TEXT=\"title\"/></GUI><property><p key=\"level\" value=\"7\"/><p key=\"open\" value=\"true\"/></property>"
        "</item><item/></layout>"));
    // A new grid, since the old one still has the delegate and its items.
    pages = std::make_unique<ZCPages> ();
    pages->load (document.document_element (), &table);
    ASSERT_EQ (pages->getItems ().size (), 2u);
    ZCPagesItem* item = pages->getItem (0);
    EXPECT_EQ (item->message (ZEK::MSG_GET_WIDTH, 0, 0, 0, 0), 120);
    EXPECT_EQ (item->message (ZEK::MSG_GET_HEIGHT, 0, 0, 0, 0), 90);
    EXPECT_EQ (item->getProperty ("level").asString (), "7");
    EXPECT_TRUE (item->properties.has ("open"));
    ASSERT_NE (item->gui, nullptr);
    const auto* label = dynamic_cast<const ZEK::ZC_GUI_WLABEL*> (item->gui->findById (4));
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getText (), L"Level 1");
    // The chain runs from the GUI's root to the item to the container, so moving the container
    // carries everything on the pages with it.
    EXPECT_EQ (item->gui->root->transform->parent, &item->transform);
    EXPECT_EQ (item->transform.parent, &pages->container);
    // An item without a GUI element has none, yet it still takes a cell and an index.
    EXPECT_EQ (pages->getItem (1)->gui, nullptr);
    EXPECT_EQ (pages->getItem (1)->id, 1u);
}

TEST_F (Pages, LoadsALayoutResource)
{
    pages->loadFromResource ("pages_layout.xml");
    EXPECT_EQ (pages->getItems ().size (), 7u);
    EXPECT_EQ (pages->getPageCount (), 2);
    EXPECT_EQ (refCount ("pages_layout.xml"), 0) << "the document is given back";
}

TEST_F (Pages, AMissingLayoutResourceEndsTheProcess)
{
    // gtest runs the statement in a child process, so the exit does not end the test run.
    EXPECT_EXIT (pages->loadFromResource ("no_such_layout.xml"), testing::ExitedWithCode (255), "");
}

// The grid at (512, 384): item 0's cell spans x 352..452, y 294..374; item 6
// lies one screen to the right, on page 1.
TEST_F (Pages, OnlyTheCurrentPagesItemsHearClicks)
{
    load (layoutXml ("cols=\"3\" rows=\"2\" interval_x=\"10\" interval_y=\"20\" pos=\"512 384\"", 7));
    struct Case
    {
        const char* name;
        int x0, y0, x1, y1; // key down, key up
        int key;
        int answer;
        Log log;
    };
    // The place of the release decides, not that of the press: down at (10, 10) and up at (512,
    // 434) clicks item 4, the middle of the second row at 384 + 50. Item 6 lies under (402 + 1024,
    // 334) but belongs to the other page. An answer of 1 means that an item took the click.
    const Case cases[] = {
        {"the left button on item 0", 402, 334, 402, 334, 1, 1, {"clicked 0"}},
        {"the right button too", 402, 334, 402, 334, 2, 1, {"clicked 0"}},
        {"not the middle button", 402, 334, 402, 334, 4, 0, {}},
        {"nor a keyboard key", 402, 334, 402, 334, 65, 0, {}},
        {"the top left corner is inside", 352, 294, 352, 294, 1, 1, {"clicked 0"}},
        {"the bottom right corner is inside", 452, 374, 452, 374, 1, 1, {"clicked 0"}},
        {"a pixel left of it is not", 351, 334, 351, 334, 1, 0, {}},
        {"the key went down elsewhere", 10, 10, 512, 434, 1, 1, {"clicked 4"}},
        {"item 6 is not on the current page", 1426, 334, 1426, 334, 1, 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        owner.log.clear ();
        EXPECT_EQ (click (c.x0, c.y0, c.x1, c.y1, c.key), c.answer);
        EXPECT_EQ (owner.log, c.log);
    }

    // Two pages are numbered 0 and 1; a refused call leaves the grid on page 0.
    EXPECT_FALSE (pages->setPage (2));
    EXPECT_FALSE (pages->setPage (-1));
    EXPECT_TRUE (pages->hasNextPage ());
    EXPECT_FALSE (pages->hasPreviousPage ());
    ASSERT_TRUE (pages->setPage (1));
    // setPage jumps without sliding: one frame is enough for the whole 1024 pixels.
    frames (1);
    EXPECT_EQ (pages->getCurrentPage (), 1);
    EXPECT_FLOAT_EQ (pages->container.position.x, 512.0f - 1024.0f);
    EXPECT_FALSE (pages->hasNextPage ());
    EXPECT_TRUE (pages->hasPreviousPage ());
    owner.log.clear ();
    // The point that hit item 0 now hits item 6, whose centre moved from x 1426 to 402.
    EXPECT_EQ (click (402, 334), 1);
    EXPECT_EQ (click (512, 334), 0) << "page 1 has one item";
    EXPECT_EQ (owner.log, (Log {"clicked 6"}));
}

TEST_F (Pages, ASwipeTurnsThePageAndTakesTheClick)
{
    struct Case
    {
        const char* name;
        bool swipe, slide;
        int pull;      // pixels left over 18 frames of 10 ms
        int answer;
        Log log;
    };
    // A drag reports slide-begin, and the page follows once the grid rests, so a click handed on
    // at the release stands between the two. With the drag off the pointer ends at x 252, outside
    // item 0, and nothing is logged.
    const Case cases[] = {
        {"150 px: the next page, no click", true, true, 150, 0, {"slide-begin", "page 1"}},
        {"3 px: back, and the click goes on", true, true, 3, 1, {"slide-begin", "clicked 0", "page 0"}},
        {"swipe off: no drag", false, true, 150, 0, {}},
        {"sliding off: no drag", true, false, 150, 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The drag area covers the whole logical screen, so the press at (402, 334) starts inside
        // it.
        load (layoutXml ("cols=\"3\" rows=\"2\" interval_x=\"10\" interval_y=\"20\" pos=\"512 384\" "
                         "slide_rect=\"0 0 1024 768\"",
                         7));
        pages->setSwipeEnabled (c.swipe);
        pages->setSlideEnabled (c.slide);
        // Either switch alone stops the dragging.
        EXPECT_EQ (pages->slideEffect.settings.enabled, c.swipe && c.slide);
        point (402, 334);
        pages->onKeyDown (1);
        for (int i = 1; i <= 18; ++i)
        {
            // Multiplied before the division, so the integer steps add up to the full pull: 150
            // pixels end at x 252.
            point (402 - c.pull * i / 18, 334);
            frames (1);
        }
        EXPECT_EQ (pages->onKeyUp (1), c.answer);
        // Time for the slide, onwards or back, to come to rest and report its page.
        frames (60);
        EXPECT_EQ (owner.log, c.log);
        // The last entry tells where the grid must rest; an empty log means that it never left
        // page 0.
        const int page = c.log.empty () ? 0 : c.log.back () == "page 1";
        EXPECT_EQ (pages->getCurrentPage (), page);
        EXPECT_FLOAT_EQ (pages->container.position.x, 512.0f - 1024.0f * float (page));
    }
}

TEST_F (Pages, EveryPageIsDrawnUnlessOnlyTheCurrentOneIs)
{
    load (layoutXml ("cols=\"3\" rows=\"2\"", 7));
    drawnQuads ();
    pages->draw ();
    // One quad an item, item 6 among them although it lies a screen to the right.
    EXPECT_EQ (drawnQuads (), 7u);
    pages->setCurrentPageOnly (true);
    pages->draw ();
    // Page 0 holds six of the seven items.
    EXPECT_EQ (drawnQuads (), 6u);
    // Coming to rest on page 1 shows page 1's item.
    ASSERT_TRUE (pages->setPage (1));
    frames (1);
    pages->draw ();
    EXPECT_EQ (drawnQuads (), 1u);
    pages->setCurrentPageOnly (false);
    pages->draw ();
    EXPECT_EQ (drawnQuads (), 7u);

    pages->deactivate ();
    // Deactivating gives the textures back but keeps the items: activating again takes one
    // reference for each of the seven without another load.
    EXPECT_EQ (refCount ("cell.png"), 0);
    pages->activate ();
    EXPECT_EQ (refCount ("cell.png"), 7);
}
