// The shop: buy buttons from money and price, cells the catalogue lacks,
// what a click buys, the page arrows and dots, the hide callbacks, the
// level's pause around the shop and the spinner, the money shop's way back,
// the offer wall, and taking the shop apart.
#include <string>
#include <vector>

#include "engine/media/animation.h"
#include "engine/ui/image.h"
#include "engine/ui/page_number.h"
#include "game/app/gameplay.h"
#include "game/screens/shop_window.h"
#include "tests/screens/menu_windows_fixture.h"

using namespace menuwindows;

namespace
{
// The window's own buttons in a column at the left edge, clear of the cells.
std::string placedButton (int id)
{
    // Button 1 stands at y 60 and button 7 at y 420, both at x 40.
    return "<BUTTON5 ID=\"" + std::to_string (id) + "\" TEXTURE=\"" + resource ("button.png") + "\"><POSITION>40 " +
           std::to_string (60 * id) + "</POSITION></BUTTON5>";
}

std::string image (int id)
{
    return "<IMAGE ID=\"" + std::to_string (id) + "\" TEXTURE=\"" + resource ("button.png") + "\"/>";
}

// A cell 200 x 150 with the buy button at its centre.
std::string cellXml (const std::string& type)
{
    // The tests read 2 as the name, 3 as the annotation, 4 as the price, 5 as the picture and 6 as
    // the mark of an item not found. The starting values matter: an item the catalogue lacks is
    // expected to keep "not_sold", the empty price and the picture given here.
    return "<item size=\"200 150\" type=\"" + type + "\"><GUI>" + button (1) + label (2, "") + label (3, "not_sold") +
           label (4, "") + image (5) + image (6) + "</GUI></item>";
}

std::string shopXml (const std::string& name, const std::vector<std::string>& types, int cols, int rows,
                     bool dots = true)
{
    // One cell per type, in the order given, so a type's index in the vector is the index that
    // cell () takes later.
    std::string cells;
    for (const std::string& type : types)
        cells += cellXml (type);
    return "<window _type=\"KT_WINDOW_SHOP\" _name=\"" + name +
           "\" _typePos=\"POS_IN_PIX\" _position=\"0 0\" _typeOpen=\"SH_NONE\" _typeClose=\"SH_NONE\">"
           "<gPages cols=\"" + std::to_string (cols) + "\" rows=\"" + std::to_string (rows) +
           "\" interval_x=\"20\" interval_y=\"20\" pos_x=\"512\" pos_y=\"384\">" + cells + "</gPages><GUI>" +
           placedButton (1) + label (2, "") + placedButton (4) + placedButton (5) + placedButton (6) + placedButton (7) +
           "</GUI>" +
           (dots ? "<settings page_number=\"" + resource ("button.png") + "\" pos=\"512 700\"/>" : "") + "</window>";
}

// The prices differ by one, so that 120 coins pay for the first item and just miss the second.
// "money_pack_01" is left out on purpose: the tests use it as the item that is not found.
const char kCatalogue[] = "<shop_items><item name=\"player_joker_amount\" price=\"120\" endless=\"true\" "
                          "annotation=\"joker_desc\" image=\"LevelWin font.png\"/><item name=\"player_slots_amount\" "
                          "price=\"121\" endless=\"true\" annotation=\"slots_desc\" image=\"LevelWin font.png\"/>"
                          "</shop_items>";

std::string text (ZEK::ZC_GUI_OBJECT* object)
{
    // Narrows each wide character to one char, which keeps the text only for plain ASCII. An
    // object that is null or no label gives "(none)", which differs from a label that is empty.
    auto* l = dynamic_cast<ZEK::ZC_GUI_WLABEL*> (object);
    return l ? std::string (l->getText ().begin (), l->getText ().end ()) : "(none)";
}

ZS_POINTi worldOf (ZEK::ZC_GUI_OBJECT* object)
{
    // Reads the position from the composed transform, cut down to whole pixels, for use as a click
    // point. The object must not be null.
    ZS_TRANSFORM world;
    object->transform->compose (world);
    return ZS_POINTi (int (world.position.x), int (world.position.y));
}

// Every text gcGame::doAction hears; a heard "buy" spends all the money, as
// a purchase of everything the player has would.
struct Heard
{
    std::vector<std::string> texts;
    bool spend = false;

    // Registers this object's address, so the destructor has to take it back before the address
    // goes stale. Copying is deleted because a copy's destructor would also clear the observer
    // while the first object still needs it.
    Heard () { gcGame::setActionObserver (this, &hear); }
    ~Heard () { gcGame::setActionObserver (nullptr, nullptr); }
    Heard (const Heard&) = delete;
    Heard& operator= (const Heard&) = delete;

    // Static because the observer is a plain function pointer; the object comes back through self.
    static void hear (void* self, const char* action)
    {
        auto& heard = *static_cast<Heard*> (self);
        heard.texts.push_back (action);
        gPlayer_Solitaire* player = gcServices::getCurrentPlayer ();
        // rfind with position 0 can match only at the start, so this is a prefix test. The space
        // belongs to it: "buy player_joker_amount" counts, while a longer word that begins with
        // "buy" does not.
        if (heard.spend && player && std::string (action).rfind ("buy ", 0) == 0)
        {
            player->setProperty ("player_money", 0);
            // Announces the new amount on the bus by hand, so that an open shop can refresh its
            // money label and buy buttons while the click is still being handled.
            gcServices::getNotifier ()->send<const char*, const ZEK::gPlist*> (EV_PROPERTY_CHANGED, false,
                                                                              "player_money", &player->properties);
        }
    }
    std::vector<std::string> take ()
    {
        // The swap leaves the record empty, so each call returns only what was heard since the
        // call before.
        std::vector<std::string> out;
        out.swap (texts);
        return out;
    }
};

// The menu desk with the catalogue above and a gameplay whose level flag
// the tests set.
struct ShopDesk : MenuDesk
{
    // Handed to the game in the constructor; this pointer is kept so that tests can set
    // levelLoaded.
    gcGameplay* gameplay;
    // A member of the derived struct is destroyed before the MenuDesk base, so nothing is recorded
    // while the desk itself is taken down.
    Heard heard;

    ShopDesk ()
    {
        // The document lives only until the constructor ends, so load has to take what it needs
        // from it here.
        pugi::xml_document d;
        EXPECT_TRUE (d.load_string (kCatalogue));
        game->getStoreItems ()->load (d.document_element ());
        gameplay = new gcGameplay (nullptr);
        game->setGameplay (gameplay);
    }
    void open (const char* name)
    {
        windows.show (name, false);
        run (3);
    }
    void close (const char* name)
    {
        windows.hide (name, false);
        run (3);
    }
};
}

class ShopWindow : public MenuWindowsFixture
{
protected:
    static KT_WINDOW_SHOP* loadShop (ShopDesk& desk, const std::vector<std::string>& types, int cols = 2,
                                     int rows = 1, const char* name = "shop")
    {
        // The file name follows the window name, so two shops on one desk need different names, as
        // the shop and the money shop have.
        return load<KT_WINDOW_SHOP> (desk, std::string (name) + ".xml", shopXml (name, types, cols, rows));
    }
    static gPages_Shop_Item* cell (KT_WINDOW_SHOP* shop, int index)
    {
        // Null when the item at that index is no shop cell.
        return dynamic_cast<gPages_Shop_Item*> (shop->pages.getItem (index));
    }
};

TEST_F (ShopWindow, BuyButtonsFollowMoneyAndPriceAndUnknownItemsShowAsNotFound)
{
    struct Case
    {
        const char* type;
        int money;
        bool enabled;
        const char* price;
        bool found;
    };
    // The rows sit on the edge of the price: 120 coins buy at 120 but not at 121, and 119 do not
    // buy at 120. The last row has 1000 coins and still no buy button, so an unknown item is
    // refused for being unknown and not for want of money.
    const Case cases[] = {
        {"player_joker_amount", 120, true, "120", true}, {"player_slots_amount", 120, false, "121", true},
        {"player_slots_amount", 121, true, "121", true}, {"player_joker_amount", 119, false, "120", true},
        {"money_pack_01", 1000, false, "", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (std::string (c.type) + " with " + std::to_string (c.money));
        ShopDesk desk;
        desk.player ().setProperty ("player_money", c.money);
        KT_WINDOW_SHOP* shop = loadShop (desk, {c.type});
        ASSERT_NE (shop, nullptr);
        desk.open ("shop");
        gPages_Shop_Item* item = cell (shop, 0);
        ASSERT_NE (item, nullptr);
        EXPECT_EQ (item->gui->findById (1)->enabled, c.enabled);
        EXPECT_EQ (text (item->gui->findById (4)), c.price);
        EXPECT_EQ (item->gui->findById (6)->visible, !c.found);
        // std::stoi throws on an empty string, so the unknown item's price is compared with 0
        // without converting it.
        EXPECT_EQ (item->price, c.found ? std::stoi (c.price) : 0);
        auto* picture = dynamic_cast<ZEK::ZC_GUI_IMAGE*> (item->gui->findById (5));
        EXPECT_EQ (std::string (picture->getTextureName ()), c.found ? "LevelWin font.png" : "LevelWin button.png");
        // "player_" is seven characters long, so index 7 is the first letter after it: 'j' for the
        // joker, 's' for the slots.
        EXPECT_EQ (text (item->gui->findById (3)), c.found ? (c.type[7] == 'j' ? "joker_desc" : "slots_desc")
                                                           : "not_sold");
        EXPECT_EQ (text (element (shop, 2)), std::to_string (c.money));
    }
}

// Without a text table the cell shows its type as written: UTF-8, as every
// text of the data is.
TEST_F (ShopWindow, ACellsNameWithoutATextIsDecodedAsUtf8)
{
    ShopDesk desk;
    struct NoTexts
    {
        // Initialised before the constructor's body runs, so it holds the table before the body
        // clears it. noTexts is declared after the desk and so destroyed first, which puts the
        // table back before the desk goes.
        ZCTextTable* kept = gcServices::getTextTable ();
        NoTexts () { gcServices::setTextTable (nullptr); }
        ~NoTexts () { gcServices::setTextTable (kept); }
    } noTexts;
    // Eight bytes that make six characters: both accented and Cyrillic letters take two bytes
    // each. Widening byte by byte would give eight.
    KT_WINDOW_SHOP* shop = loadShop (desk, {"Caf\xc3\xa9 \xd0\x96"});
    ASSERT_NE (shop, nullptr);
    desk.open ("shop");
    auto* name = dynamic_cast<ZEK::ZC_GUI_WLABEL*> (cell (shop, 0)->gui->findById (2));
    ASSERT_NE (name, nullptr);
    // Compared as wide text, since text () would cut these letters down to one byte.
    EXPECT_EQ (name->getText (), L"Caf\u00e9 \u0416");
}

TEST_F (ShopWindow, OnlyTheBuyButtonBuysAndEveryButtonFollowsThePurchase)
{
    ShopDesk desk;
    // Enough for either item, so both buttons start enabled and the later change can come only
    // from the purchase.
    desk.player ().setProperty ("player_money", 500);
    KT_WINDOW_SHOP* shop = loadShop (desk, {"player_joker_amount", "player_slots_amount"});
    ASSERT_NE (shop, nullptr);
    desk.open ("shop");
    desk.heard.spend = true;
    // The cell is 150 high with the button at its centre, so its lower edge is 75 below this point
    // and a click 60 below is still inside the cell.
    const ZS_POINTi at = worldOf (cell (shop, 0)->gui->findById (1));

    // Inside the cell, below the button.
    desk.click (at.x, at.y + 60);
    EXPECT_TRUE (desk.heard.take ().empty ());
    EXPECT_TRUE (cell (shop, 1)->gui->findById (1)->enabled);

    desk.click (at.x, at.y);
    EXPECT_EQ (desk.heard.take (), std::vector<std::string> {"buy player_joker_amount"});
    EXPECT_FALSE (cell (shop, 0)->gui->findById (1)->enabled);
    // This cell was not clicked; it has to follow the money that the first purchase spent.
    EXPECT_FALSE (cell (shop, 1)->gui->findById (1)->enabled);
    EXPECT_EQ (text (element (shop, 2)), "0");
}

TEST_F (ShopWindow, SevenCellsInThreeByTwoGiveArrowsAndDotsForTwoPages)
{
    ShopDesk desk;
    // Three by two holds six cells, so the seventh is the one that calls for a second page.
    std::vector<std::string> types (7, "player_joker_amount");
    KT_WINDOW_SHOP* shop = loadShop (desk, types, 3, 2);
    ASSERT_NE (shop, nullptr);
    ASSERT_NE (shop->dots, nullptr);
    desk.open ("shop");
    EXPECT_EQ (shop->dots->getPageCount (), 2);
    struct Page
    {
        int button; // pressed before the look; 0 none
        int page;
        bool previous, next;
    };
    // First page, forward with 7, back with 6. At either end the arrow that leads nowhere is
    // disabled but stays visible.
    for (const Page& p : {Page {0, 0, false, true}, Page {7, 1, true, false}, Page {6, 0, false, true}})
    {
        SCOPED_TRACE ("page " + std::to_string (p.page));
        if (p.button)
        {
            shop->onButton (p.button);
            // A longer run than elsewhere, so that the turn of the page is over before the page
            // number and arrows are read.
            desk.run (60);
        }
        EXPECT_EQ (shop->pages.getCurrentPage (), p.page);
        EXPECT_EQ (shop->dots->getCurrentPage (), p.page);
        EXPECT_EQ (element (shop, 6)->enabled, p.previous);
        EXPECT_EQ (element (shop, 7)->enabled, p.next);
        EXPECT_TRUE (element (shop, 6)->visible && element (shop, 7)->visible);
    }
}

TEST_F (ShopWindow, EachHideCallsTheLatestHideCallbackOnce)
{
    ShopDesk desk;
    KT_WINDOW_SHOP* shop = loadShop (desk, {"player_joker_amount"});
    ASSERT_NE (shop, nullptr);
    std::vector<int> calls;
    int first = 1, second = 2;
    // The callback is passed as a plain function pointer, so the lambda cannot capture and reaches
    // the vector through this static. It is set again on every run because the static outlives the
    // test's local vector.
    static std::vector<int>* sink = nullptr;
    sink = &calls;
    auto record = [] (void* context) { sink->push_back (*static_cast<int*> (context)); };
    shop->addHideCallback (&first, record);
    shop->addHideCallback (&second, record);
    for (int i = 0; i < 3; ++i)
    {
        desk.open ("shop");
        desk.close ("shop");
    }
    // Three hides but two calls: the callback added last runs first, each is used up by its hide,
    // and the third hide finds none left.
    EXPECT_EQ (calls, (std::vector<int> {2, 1}));
}

TEST_F (ShopWindow, TheShopResumesOnlyALevelItsShowPaused)
{
    struct Case
    {
        bool atShow, atHide; // a level loaded
        std::vector<std::string> texts;
    };
    // The level at show decides alone. Row two still resumes although the level is gone by the
    // hide, and row three stays silent although one has appeared since.
    const Case cases[] = {
        {true, true, {"level_pause", "level_resume"}},
        {true, false, {"level_pause", "level_resume"}},
        {false, true, {}},
        {false, false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (std::string ("level at show ") + (c.atShow ? "yes" : "no") + ", at hide " +
                      (c.atHide ? "yes" : "no"));
        ShopDesk desk;
        ASSERT_NE (loadShop (desk, {"player_joker_amount"}), nullptr);
        desk.gameplay->levelLoaded = c.atShow;
        desk.open ("shop");
        desk.gameplay->levelLoaded = c.atHide;
        desk.close ("shop");
        EXPECT_EQ (desk.heard.take (), c.texts);
    }
}

TEST_F (ShopWindow, TheSpinnerPausesAndResumesAroundItsAnimation)
{
    ShopDesk desk;
    auto* freeze = load<KT_WINDOW_SHOP_FREEZE> (
        desk, "shop_freeze.xml",
        window ("KT_WINDOW_SHOP_FREEZE", "shop_freeze",
                "<IMAGE ID=\"0\" TEXTURE=\"" + resource ("button.png") +
                    "\"><ANIMATION grid=\"5 1\" frames=\"5\" fps=\"8\" loop=\"true\"/></IMAGE>"));
    ASSERT_NE (freeze, nullptr);
    auto* spinner = dynamic_cast<ZEK::ZC_GUI_IMAGE*> (element (freeze, 0));
    ASSERT_NE (spinner, nullptr);
    ASSERT_NE (spinner->getAnimation (), nullptr);
    desk.open ("shop_freeze");
    EXPECT_TRUE (spinner->getAnimation ()->playing);
    // The test sets no level flag before this, unlike the shop's own pause test above.
    EXPECT_EQ (desk.heard.take (), std::vector<std::string> {"level_pause"});
    desk.close ("shop_freeze");
    EXPECT_FALSE (spinner->getAnimation ()->playing);
    EXPECT_EQ (desk.heard.take (), std::vector<std::string> {"level_resume"});
}

TEST_F (ShopWindow, TheMoneyShopGoesBackToTheShopOnTheCloseEvent)
{
    ShopDesk desk;
    ASSERT_NE (loadShop (desk, {"player_joker_amount"}), nullptr);
    KT_WINDOW_SHOP* money = loadShop (desk, {"money_pack_01"}, 1, 1, "shop_money");
    ASSERT_NE (money, nullptr);
    ZEK::gNotifier* bus = gcServices::getNotifier ();

    // Opened on its own it has nowhere to go back to.
    desk.open ("shop_money");
    // With no window to return to, the event must leave the money shop open; it is then closed by
    // hand so that the second half starts with both hidden.
    bus->send (EV_SHOP_CLOSE, false);
    desk.run (3);
    EXPECT_TRUE (desk.isOpen ("shop_money"));
    desk.close ("shop_money");

    desk.open ("shop");
    // Button 5 swaps the shop for the money shop and leaves the shop's name in returnWindow, which
    // is what the close event then goes by.
    desk.windows.findWindow ("shop")->onButton (5);
    desk.run (3);
    EXPECT_FALSE (desk.isOpen ("shop"));
    EXPECT_TRUE (desk.isOpen ("shop_money"));
    EXPECT_EQ (money->returnWindow, "shop");
    bus->send (EV_SHOP_CLOSE, false);
    desk.run (3);
    EXPECT_FALSE (desk.isOpen ("shop_money"));
    EXPECT_TRUE (desk.isOpen ("shop"));
}

TEST_F (ShopWindow, TheOfferWallShowsTheLatestOfferAndWithoutOneOnlyCloses)
{
    ShopDesk desk;
    auto* wall = load<gcWindow_Offerwall> (desk, "offerwall.xml",
                                           window ("PX_WINDOW_OFFERWALL", "offerwall", button (1) + button (2) + button (3)));
    ASSERT_NE (wall, nullptr);
    desk.open ("offerwall");
    // The button's state is read after each showing: off with no offer waiting, on once offers
    // have been added.
    EXPECT_FALSE (element (wall, 3)->enabled);
    // Nothing pending: the button's own call only hides.
    wall->onButton (3);
    desk.run (3);
    EXPECT_FALSE (desk.isOpen ("offerwall"));
    EXPECT_TRUE (wall->pendingNetworks.empty ());

    // The order matters for the last check: 3 is added last, so the button uses it up and 5 stays
    // waiting for another time.
    wall->addOffer (5);
    wall->addOffer (3);
    desk.open ("offerwall");
    EXPECT_TRUE (element (wall, 3)->enabled);
    // No button has this id, so the window has to stay open and keep both offers.
    wall->onButton (9);
    desk.run (3);
    EXPECT_TRUE (desk.isOpen ("offerwall"));
    wall->onButton (3);
    desk.run (3);
    EXPECT_FALSE (desk.isOpen ("offerwall"));
    EXPECT_EQ (wall->pendingNetworks, std::list<int> {5});
}

// Under the address sanitizer: the pages are a member of the shop, not the
// child list's to delete, and the dots go with the shop.
TEST_F (ShopWindow, AnOpenShopIsTakenApartOnce)
{
    ShopDesk desk;
    // Three cells in two columns and one row make two pages, so cells both in and out of view are
    // taken apart.
    KT_WINDOW_SHOP* shop = loadShop (desk, {"player_joker_amount", "player_slots_amount", "money_pack_01"});
    ASSERT_NE (shop, nullptr);
    desk.open ("shop");
    ASSERT_TRUE (cell (shop, 0)->active);
    // Called with the shop still open. The desk's own teardown follows at the end of the test, so
    // anything deleted here must not be deleted there again.
    desk.windows.deleteAllWindows ();
    EXPECT_EQ (desk.windows.findWindow ("shop"), nullptr);
}
