/*
 * Drives a page-number widget, a row of dots between a previous and a next button, by pointer
 * input and checks its page, click count, button states and drawing. The widget tests describe it
 * as XML, have it built and put into the fixture's container, then play lists of steps such as
 * move, down and up. The page is read back from the widget, the clicks from a static counter that
 * its callback raises. One test draws the dots by themselves to pin down their positions. The last
 * ties the widget to a grid of pages, where a turn of either has to show in the other.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/media/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/gui_loader.h"
#include "engine/ui/page_number.h"
#include "engine/ui/pages.h"
#include "tests/ui/widget_fixture.h"

using ZEK::ZC_GUI_BUTTON5;
using Log = std::vector<std::string>;

namespace
{
constexpr int kNormal = ZC_GUI_BUTTON5::STATE_NORMAL, kHover = ZC_GUI_BUTTON5::STATE_HOVER,
              kDisabled = ZC_GUI_BUTTON5::STATE_DISABLED;

// The widget at (500, 600) with its previous button 100 to the left and its
// next 100 to the right (50 x 40 each); dots of 16 x 16.
std::string pageNumberXml (int buttons = 2)
{
    const char* const button[2] = {
        "<PREV ID=\"91\" TEXTURE=\"button.png\"><TRANSFORM>-100 0 0 0 0 0 0 0 0 1 1 1</TRANSFORM></PREV>",
        "<NEXT ID=\"92\" TEXTURE=\"button.png\"><TRANSFORM>100 0 0 0 0 0 0 0 0 1 1 1</TRANSFORM></NEXT>"};
    std::string xml = "<PAGE_NUMBER ID=\"9\" FILE=\"dots.png\"><POSITION>500 600</POSITION>";
    // The argument picks the shape of the description: 2 gives both buttons, 1 the previous one
    // alone, 0 an empty BUTTONS element and -1 no such element. More than 2 would read past the
    // end of the array.
    if (buttons >= 0)
    {
        // pugixml's default parsing drops comment nodes, so PREV is still the first child of
        // BUTTONS.
        xml += "<BUTTONS><!-- previous, next -->";
        for (int i = 0; i < buttons; ++i)
            xml += button[i];
        xml += "</BUTTONS>";
    }
    return xml + "</PAGE_NUMBER>";
}

struct Owner : ZIPagesDelegate
{
    Log log;
    ZCPagesItem* createItem (const pugi::xml_node& node, int) override { return new ZCPagesItem (node); }
    void onPageChanged (int page) override { log.push_back ("page " + std::to_string (page)); }
};
}

class PageNumber : public Buttons
{
protected:
    // Static because the callback is a lambda without a capture, which cannot reach a member of
    // the test object. It outlives a test, so SetUp puts it back to 0.
    static inline int clicks = 0;
    pugi::xml_document document;

    void SetUp () override
    {
        // Two frames of 16 x 16 side by side: the left half, from u 0, is the dot of the current
        // page, the right half, from u 0.5, that of the others.
        addPicture ("dots.png", 32, 16);
        Buttons::SetUp ();
        clicks = 0;
    }

    // The widget from its description, in the container, restored.
    ZCGUI_PageNumber* build (int buttons = 2)
    {
        EXPECT_TRUE (document.load_string (pageNumberXml (buttons).c_str ()));
        auto* widget = dynamic_cast<ZCGUI_PageNumber*> (ZEK::createGuiObject (document.document_element ()));
        EXPECT_NE (widget, nullptr);
        // gtest's ASSERT macros return void and cannot be used in a function with a result, so a
        // failed build is reported by EXPECT and passed on as null. Callers test for it
        // themselves.
        if (!widget)
            return nullptr;
        container->addObject (widget);
        widget->restoreResources ();
        container->rebuildLevels ();
        // Counts the clicks that a button accepts; a press on a disabled button or a release off
        // the button leaves the number as it was.
        widget->setClickCallback (nullptr, [] (void*) { ++clicks; });
        return widget;
    }

    static int stateOf (const ZC_GUI_BUTTON5* button) { return button ? button->getState () : -1; }
};

TEST_F (PageNumber, TheButtonsStepThroughThePages)
{
    ZCGUI_PageNumber* widget = build ();
    ASSERT_NE (widget, nullptr);
    EXPECT_EQ (widget->type, ZEK::GUI_TYPE_OBJECT);
    EXPECT_EQ (widget->getId (), 9);
    ZC_GUI_BUTTON5* previous = widget->getPreviousButton ();
    ZC_GUI_BUTTON5* next = widget->getNextButton ();
    ASSERT_TRUE (previous && next);
    EXPECT_EQ (previous->getId (), 91);
    EXPECT_TRUE (widget->children.empty ()) << "the buttons are no children";
    widget->setPageCount (3);

    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        int page, clicks, previous, next;
    };
    // The cases build on each other: nothing is reset in between, so the pointer rests where the
    // last case left it and clicks is a running total. The third case needs no move because the
    // pointer is still on next at (600, 600); its click makes the total 2.
    const Case cases[] = {
        {"on page 0 previous is disabled and ignores the pointer", {{'m', 400, 600}, {'d'}, {'u'}}, 0, 0, kDisabled,
         kNormal},
        {"next moves to page 1 and enables previous", {{'m', 600, 600}, {'d'}, {'u'}}, 1, 1, kNormal, kHover},
        {"to the last page: next disabled", {{'d'}, {'u'}}, 2, 2, kNormal, kDisabled},
        {"the last page's next does nothing", {{'d'}, {'u'}}, 2, 2, kNormal, kDisabled},
        {"previous steps back and enables next", {{'m', 400, 600}, {'d'}, {'u'}}, 1, 3, kHover, kNormal},
        {"a release elsewhere clicks nothing", {{'d'}, {'m', 10, 10}, {'u'}}, 1, 3, kNormal, kNormal},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        run (c.steps);
        EXPECT_EQ (widget->getCurrentPage (), c.page);
        EXPECT_EQ (clicks, c.clicks);
        EXPECT_EQ (previous->getState (), c.previous);
        EXPECT_EQ (next->getState (), c.next);
    }

    // Pages out of range change nothing; a negative count is none.
    for (int page : {-1, 3, 99})
    {
        widget->setCurrentPage (page);
        EXPECT_EQ (widget->getCurrentPage (), 1) << page;
    }
    // The widget reports the page its dots hold, so changing the dots alone changes its answer
    // too. With three pages, next on page 2 stays there.
    widget->getDots ().setCurrentPage (2);
    widget->getDots ().next ();
    EXPECT_EQ (widget->getCurrentPage (), 2);
    widget->setCurrentPage (0);
    widget->setPageCount (-2);
    EXPECT_EQ (widget->getPageCount (), 0);
    EXPECT_EQ (previous->getState (), kDisabled);
    EXPECT_EQ (next->getState (), kNormal) << "with no pages next stays enabled";
}

TEST_F (PageNumber, DotsLieSideBySideAroundTheAnchor)
{
    struct Case
    {
        int count, current;
        float firstX;
    };
    // firstX is the left edge of the first dot: 500 less 16 times half the count, the half rounded
    // down. Four dots start at 500 - 2 * 16 = 468; three start at 500 - 16 = 484 and so lie half a
    // dot right of the anchor.
    const Case cases[] = {{4, 1, 468.0f}, {3, 2, 484.0f}, {2, 0, 484.0f}, {1, 0, 0.0f}, {0, 0, 0.0f}};
    ZCPageDots dots ("dots.png");
    dots.setPosition (500.0f, 300.0f);
    dots.restoreResources ();
    EXPECT_FLOAT_EQ (dots.sprite->getWidth (), 16.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.count);
        dots.setPageCount (c.count);
        dots.setCurrentPage (c.current);
        dots.draw ();
        const std::vector<ZS_VERTEX> v = drawnVertices ();
        // Emptied after each draw, so that the next case counts its own vertices alone.
        device ().clearLog ();
        // Four vertices a dot, and nothing at all for fewer than two pages. It has to be an ASSERT
        // because the loop below indexes v by the count.
        ASSERT_EQ (v.size (), c.count < 2 ? 0u : 4u * size_t (c.count));
        for (int i = 0; i < c.count && c.count >= 2; ++i)
        {
            const ZS_VERTEX* dot = &v[4 * size_t (i)];
            EXPECT_FLOAT_EQ (dot[0].x, c.firstX + 16.0f * float (i)) << "dot " << i;
            EXPECT_FLOAT_EQ (dot[0].y, 292.0f) << "centred on y";
            EXPECT_FLOAT_EQ (dot[1].x - dot[0].x, 16.0f);
            EXPECT_FLOAT_EQ (dot[0].u, i == c.current ? 0.0f : 0.5f) << "dot " << i;
        }
    }
    dots.releaseResources ();
    EXPECT_EQ (refCount ("dots.png"), 0);
}

TEST_F (PageNumber, DrawsWhileVisibleAndFadesOnlyItsButtons)
{
    ZCGUI_PageNumber* widget = build ();
    ASSERT_NE (widget, nullptr);
    widget->setPageCount (2);
    // Called for its side effect: the count starts from nothing before the draw below.
    drawnQuads ();
    container->draw ();
    EXPECT_EQ (drawnQuads (), 4u) << "two dots, two buttons";
    container->setAlpha (0.5f);
    EXPECT_FLOAT_EQ (widget->getPreviousButton ()->alpha, 0.5f);
    // The top byte of a vertex colour is its alpha: 0.5 of 255 rounds to 128.
    EXPECT_EQ (widget->getNextButton ()->sprite->vertices[0].color >> 24, 128u);
    EXPECT_EQ (widget->getDots ().sprite->vertices[0].color >> 24, 255u);
    widget->setVisible (false);
    container->draw ();
    EXPECT_EQ (drawnQuads (), 0u);
    // Hiding keeps the textures. The two buttons hold one reference each and the dots one, until
    // releaseResources gives them back.
    EXPECT_EQ (refCount ("button.png"), 2);
    EXPECT_EQ (refCount ("dots.png"), 1);
    widget->releaseResources ();
    EXPECT_EQ (refCount ("button.png"), 0);
    EXPECT_EQ (refCount ("dots.png"), 0);
}

// A "BUTTONS" of fewer than two elements, or none: the widget is built
// without the missing buttons, and every pass skips them.
TEST_F (PageNumber, MissingButtonsAreLeftOut)
{
    for (int buttons : {1, 0, -1})
    {
        SCOPED_TRACE (buttons);
        restart ();
        clicks = 0;
        ZCGUI_PageNumber* widget = build (buttons);
        ASSERT_NE (widget, nullptr);
        EXPECT_EQ (widget->getPreviousButton () != nullptr, buttons == 1);
        EXPECT_EQ (widget->getNextButton (), nullptr);
        widget->setPageCount (3);
        widget->setCurrentPage (1);
        // Clicks where previous lies, then where next would. From page 1 a lone previous steps to
        // page 0 and counts one click; without buttons the page stays 1.
        run ({{'m', 400, 600}, {'d'}, {'u'}, {'m', 600, 600}, {'d'}, {'u'}, {'t', 200}});
        EXPECT_EQ (widget->getCurrentPage (), buttons == 1 ? 0 : 1);
        EXPECT_EQ (clicks, buttons == 1 ? 1 : 0);
        drawnQuads ();
        container->draw ();
        // Three dots, plus the previous button where there is one.
        EXPECT_EQ (drawnQuads (), buttons == 1 ? 4u : 3u);
        widget->setAlphaRecursive (0.5f);
        widget->releaseResources ();
    }
}

// The widget attached to a grid of 7 items in 3 x 2: two pages.
TEST_F (PageNumber, TheGridFollowsTheWidgetAndTheWidgetTheGrid)
{
    // Declared before the grid so that it is destroyed after it: the grid is given a pointer to
    // it.
    Owner owner;
    ZCPages pages;
    pages.setDelegate (&owner);
    ASSERT_TRUE (document.load_string ("<layout cols=\"3\" rows=\"2\"><i/><i/><i/><i/><i/><i/><i/></layout>"));
    pages.load (document.document_element (), nullptr);
    pages.activate ();
    ZCGUI_PageNumber* widget = build ();
    ASSERT_NE (widget, nullptr);
    // Hidden first, so that the check below proves that attaching a grid of two pages shows the
    // widget.
    widget->setVisible (false);
    pages.setPageNumber (widget);
    EXPECT_TRUE (widget->visible);
    EXPECT_EQ (widget->getPageCount (), 2);
    auto settle = [&] {
        g_frameTime = 0.01f;
        for (int i = 0; i < 100; ++i)
            pages.update ();
    };

    // Sliding off: the dots go back to the page the grid shows.
    pages.setSlideEnabled (false);
    run ({{'m', 600, 600}, {'d'}, {'u'}});
    EXPECT_EQ (widget->getCurrentPage (), 0);
    // The pointer still lies on next, hence hover and not normal.
    EXPECT_EQ (widget->getNextButton ()->getState (), kHover);
    EXPECT_EQ (widget->getPreviousButton ()->getState (), kDisabled);
    // The updates prove that no slide was merely waiting to start.
    settle ();
    EXPECT_EQ (pages.getCurrentPage (), 0);
    EXPECT_TRUE (owner.log.empty ());

    // Sliding on: the grid slides, and the widget shows where it rests.
    pages.setSlideEnabled (true);
    run ({{'d'}, {'u'}});
    // The widget turns with the click, while the grid gets there only after the updates.
    EXPECT_EQ (widget->getCurrentPage (), 1);
    settle ();
    EXPECT_EQ (pages.getCurrentPage (), 1);
    EXPECT_FLOAT_EQ (pages.container.position.x, -1024.0f);
    EXPECT_EQ (owner.log, (Log {"page 1"}));

    // Previous, then next again within the move: the grid rests on page 1,
    // told once, the widget with it.
    owner.log.clear ();
    run ({{'m', 400, 600}, {'d'}, {'u'}});
    g_frameTime = 0.01f;
    // Ten updates leave the grid on its way to page 0 when next is pressed, so page 0 is not
    // reported.
    for (int i = 0; i < 10; ++i)
        pages.update ();
    run ({{'m', 600, 600}, {'d'}, {'u'}});
    settle ();
    EXPECT_EQ (pages.getCurrentPage (), 1);
    EXPECT_EQ (widget->getCurrentPage (), 1);
    EXPECT_FLOAT_EQ (pages.container.position.x, -1024.0f);
    EXPECT_EQ (owner.log, (Log {"page 1"}));

    // setPage moves the widget too.
    ASSERT_TRUE (pages.setPage (0));
    pages.update ();
    EXPECT_EQ (widget->getCurrentPage (), 0);
    // Detached while both exist: the grid is a local and goes first, the widget stays in the
    // fixture's container.
    pages.setPageNumber (nullptr);
}
