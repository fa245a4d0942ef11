// The help window's pages and arrows, and the credits' close button.
#include <string>

#include "engine/ui/page_number.h"
#include "game/screens/credits_window.h"
#include "game/screens/help_window.h"
#include "tests/screens/level_windows_fixture.h"

using namespace levelwindows;

// Builds a help window with a chosen number of pages and reads its arrows as a short string.
// Button 2 closes, 3 goes back and 4 goes on; element 6 is the page number, tied to the pages by
// their gui attribute.
class HelpWindow : public LevelWindowsFixture
{
protected:
    // count pages of one cell each, a page number (6), close, previous and next.
    static std::string helpXml (int count)
    {
        std::string pages;
        for (int i = 0; i < count; ++i)
            pages += "<item size=\"400 300\"><GUI>" + label (1, "page " + std::to_string (i)) + "</GUI></item>";
        const std::string gui = button (2) + button (3) + button (4) + "<PAGE_NUMBER ID=\"6\" FILE=\"" +
                                resource ("button.png") + "\"/>";
        std::string xml = window ("KT_WINDOW_HELP", "help", gui);
        const std::string layout = "<gPages cols=\"1\" rows=\"1\" gui=\"6\" pos_x=\"512\" pos_y=\"360\">" + pages +
                                   "</gPages>";
        // The layout goes in front of the window's own "<GUI>". The pages carry that tag too, but
        // the search runs on the text before they are inserted, so the first match is the right
        // one.
        return xml.insert (xml.find ("<GUI>"), layout);
    }

    // Returns null when the load fails, without showing anything, so callers assert on the result
    // before using it.
    static KT_WINDOW_HELP* openHelp (Desk& desk, int count)
    {
        auto* help = load<KT_WINDOW_HELP> (desk, "help.xml", helpXml (count));
        if (help)
        {
            desk.windows.show ("help", false);
            desk.run (3);
        }
        return help;
    }

    // "<>" both arrows shown, "<" previous only, ">" next only.
    static std::string arrows (KT_WINDOW_HELP* help)
    {
        return std::string (element (help, 3)->visible ? "<" : "") + (element (help, 4)->visible ? ">" : "");
    }
};

TEST_F (HelpWindow, ThePagesLoadUnderTheWindowAndLeaveItsObjectsAtTheEnd)
{
    Desk desk;
    KT_WINDOW_HELP* help = openHelp (desk, 3);
    ASSERT_NE (help, nullptr);
    EXPECT_EQ (help->pages.getPageCount (), 3);
    // The pages hang under the window's transform and so move with it, at the position given in
    // the layout.
    EXPECT_EQ (help->pages.container.parent, &help->windowTransform->transform);
    EXPECT_FLOAT_EQ (help->pages.container.position.x, 512.0f);
    EXPECT_FLOAT_EQ (help->pages.container.position.y, 360.0f);
    EXPECT_EQ (help->pages.pageNumber, element (help, 6));
    // Held by value: the window's list must not delete it (the desk's
    // teardown deletes the window).
    EXPECT_EQ (help->childObjects.size (), 1u);
}

// Each arrow is shown exactly while a page lies on its side: at the start,
// right at each click for the page it heads to, and when the pages rest.
TEST_F (HelpWindow, TheArrowsFollowThePageBothWays)
{
    // With two pages there is no middle page, so both arrows never show together. Three pages add
    // one where they do.
    for (const int count : {2, 3})
    {
        SCOPED_TRACE (std::to_string (count) + " pages");
        Desk desk;
        KT_WINDOW_HELP* help = openHelp (desk, count);
        ASSERT_NE (help, nullptr);
        EXPECT_EQ (arrows (help), ">");
        for (int page = 1; page < count; ++page)
        {
            // For three pages the clicks expect "<>" and then "<". The arrows are read before any
            // time passes, so they must follow the target page and not the one still at rest; the
            // run afterwards lets the slide end and must not change them.
            help->onButton (4);
            const std::string expected = page + 1 < count ? "<>" : "<";
            EXPECT_EQ (arrows (help), expected) << "at the click to " << page;
            desk.run ();
            EXPECT_EQ (help->pages.getCurrentPage (), page);
            EXPECT_EQ (arrows (help), expected);
        }
        // The same walk backwards from the last page: for three pages "<>" at page 1, then ">" at
        // page 0.
        for (int page = count - 2; page >= 0; --page)
        {
            help->onButton (3);
            const std::string expected = page > 0 ? "<>" : ">";
            EXPECT_EQ (arrows (help), expected) << "at the click to " << page;
            desk.run ();
            EXPECT_EQ (help->pages.getCurrentPage (), page);
        }
        // A move of the page number's reaches the arrows when it ends.
        ASSERT_TRUE (help->pages.setPage (count - 1));
        desk.run (3);
        EXPECT_EQ (arrows (help), "<");
    }
}

TEST_F (HelpWindow, AClickDuringASlideHeadsForThePageAfterTheOneAtRest)
{
    Desk desk;
    KT_WINDOW_HELP* help = openHelp (desk, 3);
    ASSERT_NE (help, nullptr);
    help->onButton (4);
    desk.run (2);
    ASSERT_TRUE (help->pages.slideEffect.isMoving ()) << "mid-slide";
    // Page 0 still counts as the current one during the slide, so a second click on next aims at
    // page 1 again and not at page 2.
    help->onButton (4);
    EXPECT_EQ (arrows (help), "<>");
    desk.run ();
    EXPECT_EQ (help->pages.getCurrentPage (), 1);
    EXPECT_EQ (arrows (help), "<>");
    help->onButton (4);
    desk.run (2);
    // Now page 1 is the one at rest while the slide runs towards 2. Back is counted from 1, so the
    // target is page 0 and the previous arrow goes at once.
    help->onButton (3);
    EXPECT_EQ (arrows (help), ">") << "back towards the first page";
    desk.run ();
    EXPECT_EQ (help->pages.getCurrentPage (), 0);
    EXPECT_EQ (arrows (help), ">");
}

TEST_F (HelpWindow, HelpAndCreditsCloseByTheirButton)
{
    struct Case
    {
        const char* name;
        int closeId;
    };
    for (const Case& c : {Case {"help", 2}, Case {"credits", 1}})
    {
        SCOPED_TRACE (c.name);
        Desk desk;
        // The close button's id also picks the window. The cast is needed because both branches of
        // the conditional must share a type, and the two window classes are not convertible to
        // each other.
        ZCWindow* shown = c.closeId == 2 ? static_cast<ZCWindow*> (openHelp (desk, 2))
                                         : load<KT_WINDOW_CREDITS> (desk, "credits.xml",
                                                                     window ("KT_WINDOW_CREDITS", "credits",
                                                                             label (2, "credits") + button (1)));
        ASSERT_NE (shown, nullptr);
        desk.windows.show (c.name, false);
        desk.run (3);
        ASSERT_TRUE (desk.isOpen (c.name));
        // The neighbouring id first: 3 is the previous button of the help window, 2 the label of
        // the credits. Neither may close the window.
        shown->onButton (c.closeId + 1);
        desk.run (3);
        EXPECT_TRUE (desk.isOpen (c.name)) << "another button";
        shown->onButton (c.closeId);
        desk.run (3);
        EXPECT_FALSE (desk.isOpen (c.name));
    }
}
