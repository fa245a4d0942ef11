// The trophy list and the trophy popup: the cells' pictures and texts, bonus
// lines from data texts, the arrows and dots, the popup's queue and its
// pause pairing, "set_trophy", and the way back to the main menu.
#include <string>
#include <vector>

#include "engine/media/animation.h"
#include "engine/services/trophies.h"
#include "engine/ui/image.h"
#include "engine/ui/page_number.h"
#include "game/screens/trophy_windows.h"
#include "tests/screens/menu_windows_fixture.h"

using namespace menuwindows;

namespace
{
// Trophy a pays 50, b 100; both have an open and a closed picture.
std::string trophiesXml ()
{
    std::string xml = "<trophies>";
    // The name is also the text key of the trophy's title, and the name with "_desc" that of its
    // description, so kTrophyTexts must hold both keys for the labels to read "Alpha" and "First".
    for (const auto& [name, bonus] : {std::pair {"t_a", 50}, std::pair {"t_b", 100}})
        xml += std::string ("<trophy name=\"") + name + "\" desc=\"" + name + "_desc\" bonus=\"" +
               std::to_string (bonus) + "\"><image_open><FILE>" + resource ("open.png") +
               "</FILE><ANIMATION grid=\"1 1\" frames=\"1\"/></image_open><image_close><FILE>" +
               resource ("closed.png") + "</FILE><ANIMATION grid=\"1 1\" frames=\"1\"/></image_close></trophy>";
    return xml + "</trophies>";
}

// "bonus_fmt" is the one text used as a format: with a's bonus of 50, "+%d" becomes "+50".
const std::vector<std::pair<std::string, std::string>> kTrophyTexts = {
    {"t_a", "Alpha"}, {"t_a_desc", "First"}, {"t_b", "Beta"}, {"t_b_desc", "Second"}, {"bonus_fmt", "+%d"},
};

std::string image (int id)
{
    return "<IMAGE ID=\"" + std::to_string (id) + "\" TEXTURE=\"" + resource ("closed.png") + "\"/>";
}

// A cell: "name_tr" when name is given, image 2 and labels 3 to 5.
std::string cell (const char* name, const std::string& bonusText = "bonus_fmt")
{
    return std::string ("<cell size=\"100 100\"") + (name ? std::string (" name_tr=\"") + name + "\"" : "") + "><GUI>" +
           image (2) + label (3, "kept_name") + label (4, "kept_desc") + label (5, bonusText) + "</GUI></cell>";
}

// The cells keep their order, so the index given to cellAt is the position in this vector.
std::string gridXml (const std::vector<std::string>& cells, int cols, int rows)
{
    std::string xml = "<pages cols=\"" + std::to_string (cols) + "\" rows=\"" + std::to_string (rows) + "\">";
    for (const std::string& c : cells)
        xml += c;
    return xml + "</pages>";
}

// The list over the grid file "trophy_grid.xml", with page dots.
std::string listXml (const std::string& how = "SH_NONE")
{
    std::string xml = window ("KT_WINDOW_TROPHY", "trophy", button (1) + button (2) + button (3), "", how);
    // The first '>' closes the window's own opening tag, so the grid becomes the window's first
    // child.
    xml.insert (xml.find ('>') + 1, "<gPages file=\"" + resource ("trophy_grid.xml") + "\" pos_x=\"512\" pos_y=\"384\"/>");
    const std::string settings = "<settings>";
    // The position is looked up only now, after the insertion above has moved the text. The window
    // text must contain a bare "<settings>", because replace throws when find comes back with
    // npos.
    xml.replace (xml.find (settings), settings.size (),
                 "<settings page_number=\"" + resource ("button.png") + "\" pos=\"512 700\">");
    return xml;
}

// Labels 3 and 4 start empty, so a test can tell a popup that was never filled by its empty name.
std::string popupXml (const std::string& bonusText = "bonus_fmt")
{
    return window ("KT_WINDOW_TROPHY_GET", "trophy_get",
                   image (1) + button (2) + label (3, "") + label (4, "") + label (5, bonusText));
}

// A missing label gives "(none)", which turns up as a failed comparison instead of a crash.
std::string text (ZEK::ZC_GUI_WLABEL* label)
{
    return label ? pugi::as_utf8 (label->getText ()) : "(none)";
}

// The four values go into a vector so that one EXPECT_EQ compares them all. Exact comparison works
// because the tests use only multiples of a quarter, which a float holds without rounding.
std::vector<float> uv (ZEK::G_SPRITE& sprite)
{
    float out[4];
    sprite.getUvRect (out);
    return {out[0], out[1], out[2], out[3]};
}

// The menu desk with a trophy list of a and b and their texts.
struct TrophyDesk : MenuDesk
{
    // Registered with gcServices by address, so it has to stay in place for as long as the desk
    // lives.
    ZCTrophyList trophies;
    Commands heard {true}; // the game object takes the level commands

    TrophyDesk ()
    {
        gameplaytest::loadTexts (texts, kTrophyTexts);
        pugi::xml_document d;
        EXPECT_TRUE (d.load_string (trophiesXml ().c_str ()));
        EXPECT_TRUE (trophies.load (d.document_element ()));
        gcServices::setTrophyList (&trophies);
    }
    ~TrophyDesk ()
    {
        // The windows go first, while the trophies are still there: members of this struct are
        // destroyed before the inherited ones, so otherwise the windows would outlive the list.
        windows.deleteAllWindows ();
        gcServices::setTrophyList (nullptr);
    }
    // A copy's destructor would clear the registered list while the original desk is still in use.
    TrophyDesk (const TrophyDesk&) = delete;
    TrophyDesk& operator= (const TrophyDesk&) = delete;

    // The result of find is dereferenced unchecked, so the name must be "t_a" or "t_b".
    ZEK::G_TROPHY& trophy (const char* name) { return *trophies.find (name); }
};

using Cell = gcPagesItem_Trophy;
}

// Each test makes its own TrophyDesk, so got flags and picture areas changed in one test do not
// reach the next.
class TrophyWindows : public MenuWindowsFixture
{
protected:
    void SetUp () override
    {
        MenuWindowsFixture::SetUp ();
        addPicture (std::string (kFolder) + "/open.png", 64, 64);
        addPicture (std::string (kFolder) + "/closed.png", 32, 32);
    }

    // The grid file has to be written before the window is loaded, since the window's XML names
    // it. The default of four by two holds eight cells, enough for the tests that need a single
    // page. The list fades, so showing and hiding it take several frames.
    static gcWindow_Trophy* loadList (TrophyDesk& desk, const std::vector<std::string>& cells, int cols = 4,
                                      int rows = 2)
    {
        addText (std::string (kFolder) + "/trophy_grid.xml", gridXml (cells, cols, rows));
        loadTargets (desk, true);
        return load<gcWindow_Trophy> (desk, "trophy.xml", listXml ("SH_FADE"));
    }
    // Null when the item is not a trophy cell; the callers use the result unchecked.
    static Cell* cellAt (gcWindow_Trophy* list, int index)
    {
        return dynamic_cast<Cell*> (list->pages.getItem (index));
    }
    // Id 1 is the arrow to the previous page, id 2 the one to the next.
    static ZEK::ZC_GUI_BUTTON5* arrow (ZCWindow* window, int id)
    {
        return dynamic_cast<ZEK::ZC_GUI_BUTTON5*> (element (window, id));
    }
};

TEST_F (TrophyWindows, CellsShowTheOpenOrClosedPictureTheTextsAndTheBonusOrKeepTheirDescription)
{
    TrophyDesk desk;
    desk.trophy ("t_a").got = true;
    // Both trophies get an area of their own, so that the comparison below tells a copied area
    // from the whole picture.
    desk.trophy ("t_a").openImage.setUvRect (0.25f, 0.0f, 0.75f, 0.5f);
    desk.trophy ("t_b").closedImage.setUvRect (0.0f, 0.5f, 0.5f, 1.0f);
    // The third cell names no trophy and the fourth names one the list does not have; both are
    // expected to behave alike.
    gcWindow_Trophy* list = loadList (desk, {cell ("t_a"), cell ("t_b"), cell (nullptr), cell ("t_unknown")});
    ASSERT_NE (list, nullptr);
    ASSERT_EQ (list->pages.getItems ().size (), 4u);
    desk.windows.show ("trophy", false);
    desk.run (10);

    const struct
    {
        int cell;
        const char* texture;
        std::vector<float> uv;
        const char* name;
        const char* desc;
        const char* bonus;
    } cases[] = {
        {0, "open.png", {0.25f, 0.0f, 0.75f, 0.5f}, "Alpha", "First", "+50"},
        {1, "closed.png", {0.0f, 0.5f, 0.5f, 1.0f}, "Beta", "Second", "+100"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.cell);
        Cell* item = cellAt (list, c.cell);
        ASSERT_NE (item->image, nullptr);
        EXPECT_EQ (item->image->getTextureName (), resource (c.texture));
        EXPECT_EQ (uv (*item->image->getAnimation ()), c.uv);
        EXPECT_EQ (text (item->nameLabel), c.name);
        EXPECT_EQ (text (item->descLabel), c.desc);
        EXPECT_EQ (text (item->bonusLabel), c.bonus);
    }
    // Without a trophy a cell keeps what its description shows, however
    // often it is refreshed.
    for (int index : {2, 3})
    {
        ZEK::ZC_GUI_CONTAINER* gui = cellAt (list, index)->gui;
        EXPECT_EQ (text (dynamic_cast<ZEK::ZC_GUI_WLABEL*> (gui->findById (3))), "kept_name") << index;
        // No number is put in without a trophy, so the format itself shows.
        EXPECT_EQ (text (dynamic_cast<ZEK::ZC_GUI_WLABEL*> (gui->findById (5))), "+%d") << index;
        EXPECT_EQ (dynamic_cast<ZEK::ZC_GUI_IMAGE*> (gui->findById (2))->getTextureName (), resource ("closed.png"));
    }

    // Got while the list was hidden: open from the next show on.
    list->onButton (3);
    // Twenty frames let the fade end, so that b is got while the list is hidden and the next show
    // is a fresh one.
    desk.run (20);
    desk.trophy ("t_b").got = true;
    desk.windows.show ("trophy", false);
    desk.run (10);
    // Only the picture changes; the bonus reads "+100" whether or not the trophy is got.
    EXPECT_EQ (cellAt (list, 1)->image->getTextureName (), resource ("open.png"));
    EXPECT_EQ (text (cellAt (list, 1)->bonusLabel), "+100");
}

TEST_F (TrophyWindows, ABonusTextIsUsedAsAFormatOnlyWhenItTakesOneNumber)
{
    const struct
    {
        const char* described;
        const char* shown;
    } cases[] = {{"+%d", "+50"}, {"%s", "%s"}, {"%d %d", "%d %d"}, {"Bonus", "Bonus"}};
    // Trophy a pays 50, so "+%d" gives "+50". "%s" takes the wrong kind of value, "%d %d" takes
    // two and "Bonus" takes none; these three are shown unchanged.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.described);
        TrophyDesk desk;
        gameplaytest::loadTexts (desk.texts, {{"bonus_case", c.described}});
        gcWindow_Trophy* list = loadList (desk, {cell ("t_a", "bonus_case")});
        auto* popup = load<gcWindow_TrophyGet> (desk, "trophy_get.xml", popupXml ("bonus_case"));
        ASSERT_NE (list, nullptr);
        ASSERT_NE (popup, nullptr);
        // The test never shows either window: the cell has its text from loading on, the popup
        // from the message.
        EXPECT_EQ (text (cellAt (list, 0)->bonusLabel), c.shown);
        popup->onMessage ("set_trophy", "t_a");
        EXPECT_EQ (text (popup->bonusLabel), c.shown);
    }
}

TEST_F (TrophyWindows, SevenCellsInThreeByTwoTurnTheArrowsAndTheDotsWithThePage)
{
    TrophyDesk desk;
    // Three by two makes six cells a page, so the seventh cell starts a second page.
    gcWindow_Trophy* list = loadList (desk, std::vector<std::string> (7, cell ("t_a")), 3, 2);
    ASSERT_NE (list, nullptr);
    ASSERT_NE (list->dots, nullptr);
    EXPECT_EQ (list->dots->getPageCount (), 2);
    desk.input.mousePosition = ZS_POINTi (1000, 1000); // off the arrows: no hover look
    desk.windows.show ("trophy", false);
    desk.run (10);

    // An arrow is expected in column 4 when there is no page on its side and in column 0 when
    // there is: on page 0 the previous arrow has 4, on page 1 the next one.
    const struct
    {
        int page;
        int previous, next; // the arrows' columns
    } pages[] = {{0, 4, 0}, {1, 0, 4}, {0, 4, 0}};
    for (const auto& p : pages)
    {
        SCOPED_TRACE (p.page);
        // The first row is the page the list opens on, so nothing is pressed. Button 2 then leads
        // to page 1 and button 1 back to page 0.
        if (p.page != list->pages.getCurrentPage ())
            list->onButton (p.page == 1 ? 2 : 1);
        // Page, dots and arrows are compared only after the turn has had forty frames to finish.
        desk.run (40);
        EXPECT_EQ (list->pages.getCurrentPage (), p.page);
        EXPECT_EQ (list->dots->getCurrentPage (), p.page);
        EXPECT_EQ (arrow (list, 1)->getState (), p.previous);
        EXPECT_EQ (arrow (list, 2)->getState (), p.next);
        // Only the look changes: both arrows still take clicks.
        EXPECT_TRUE (arrow (list, 1)->enabled);
        EXPECT_TRUE (arrow (list, 2)->enabled);
    }
}

TEST_F (TrophyWindows, ClosingTheListShowsTheMainMenuOnlyAfterItsHide)
{
    TrophyDesk desk;
    gcWindow_Trophy* list = loadList (desk, {cell ("t_a")});
    ASSERT_NE (list, nullptr);
    desk.windows.show ("trophy", false);
    desk.run (20);
    list->onButton (3);
    // One frame is too short for the fade, so the list must still be open and the menu not yet
    // there.
    desk.run (1);
    EXPECT_TRUE (desk.isOpen ("trophy"));
    EXPECT_FALSE (desk.isOpen ("title"));
    desk.run (20);
    EXPECT_FALSE (desk.isOpen ("trophy"));
    EXPECT_TRUE (desk.isOpen ("title"));
    EXPECT_TRUE (desk.isOpen ("window_background"));
}

TEST_F (TrophyWindows, ThePopupShowsTheTrophyQueuedLastAndResumesOnlyWhatItPaused)
{
    TrophyDesk desk;
    auto* popup = load<gcWindow_TrophyGet> (desk, "trophy_get.xml", popupXml ());
    ASSERT_NE (popup, nullptr);
    ZEK::G_TROPHY& a = desk.trophy ("t_a");
    ZEK::G_TROPHY& b = desk.trophy ("t_b");
    b.openImage.setUvRect (0.5f, 0.0f, 1.0f, 0.5f);

    popup->queueTrophy (&a);
    // A null trophy is ignored: a still shows next.
    popup->queueTrophy (nullptr);
    // queueTrophy only notes the trophy; the window has its own queue in the manager, so each
    // trophy needs one enqueue as well.
    desk.windows.enqueue ("trophy_get", false);
    desk.run (5);
    EXPECT_EQ (text (popup->nameLabel), "Alpha");
    EXPECT_EQ (text (popup->bonusLabel), "+50");
    EXPECT_EQ (desk.heard.take (), (std::vector<std::string> {"level_pause"}));

    // Two more while a shows: the later one first, each show paired with its hide.
    popup->queueTrophy (&a);
    // The popup takes the newest entry first: with a and then b waiting, b shows on the next
    // opening and a on the one after.
    popup->queueTrophy (&b);
    // The popup is still open, so these two requests wait, and each closing brings up the next.
    desk.windows.enqueue ("trophy_get", false);
    desk.windows.enqueue ("trophy_get", false);
    const struct
    {
        const char* name;
        const char* desc;
        const char* bonus;
    } next[] = {{"Beta", "Second", "+100"}, {"Alpha", "First", "+50"}};
    for (const auto& n : next)
    {
        SCOPED_TRACE (n.name);
        popup->onButton (2);
        desk.run (5);
        // The old showing's resume comes before the new one's pause, so pauses never pile up.
        EXPECT_EQ (desk.heard.take (), (std::vector<std::string> {"level_resume", "level_pause"}));
        EXPECT_TRUE (desk.isOpen ("trophy_get"));
        EXPECT_EQ (text (popup->nameLabel), n.name);
        EXPECT_EQ (text (popup->descLabel), n.desc);
        EXPECT_EQ (text (popup->bonusLabel), n.bonus);
    }
    EXPECT_EQ (popup->image->getTextureName (), resource ("open.png"));
    // Nothing waits any more, so this closing sends a resume with no pause after it.
    popup->onButton (2);
    desk.run (5);
    EXPECT_EQ (desk.heard.take (), (std::vector<std::string> {"level_resume"}));
    EXPECT_FALSE (desk.isOpen ("trophy_get"));

    // Shown with nothing queued: nothing changes, and its hide resumes
    // nothing, so that another window's pause stays.
    desk.windows.show ("trophy_get", false);
    desk.run (5);
    // "Alpha" is left over from the last trophy shown.
    EXPECT_EQ (text (popup->nameLabel), "Alpha");
    popup->onButton (2);
    desk.run (5);
    EXPECT_TRUE (desk.heard.take ().empty ());
    EXPECT_FALSE (desk.isOpen ("trophy_get"));
}

TEST_F (TrophyWindows, SetTrophyIsTakenOnlyWordForWordAndNeitherPausesNorQueues)
{
    const struct
    {
        const char* message;
        const char* argument;
        const char* name; // the name label afterwards
    } cases[] = {
        {"set_trophy", "t_b", "Beta"},
        {"SET_TROPHY", "t_b", ""},
        {"set_trophy ", "t_b", ""},
        {"set_trophy", "t_unknown", ""},
    };
    // Every case gets a fresh popup, so an empty name means that the message was not taken. Other
    // letter case, a trailing blank and an unknown trophy all leave it empty.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string ("\"") + c.message + "\" " + c.argument);
        TrophyDesk desk;
        auto* popup = load<gcWindow_TrophyGet> (desk, "trophy_get.xml", popupXml ());
        ASSERT_NE (popup, nullptr);
        popup->onMessage (c.message, c.argument);
        EXPECT_EQ (text (popup->nameLabel), c.name);
        // The message fills the labels directly and bypasses the queue, so a later show finds
        // nothing pending.
        EXPECT_TRUE (popup->pending.empty ());
        EXPECT_TRUE (desk.heard.take ().empty ());
    }
}
