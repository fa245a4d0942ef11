// The shop ("shop", "shop_money"), the purchase spinner and the offer wall.
#pragma once

#include <list>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/notifier.h"
#include "engine/ui/pages.h"
#include "engine/ui/window.h"
#include "game/screens/paged_window.h"

class ZCStoreItem;

// One cell of the shop: bound by its "type" to an item of the catalogue.
// GUI: 1 buy, 2 name, 3 annotation, 4 price, 5 picture, 6 the mark shown
// when the catalogue has nothing of that type; each may be missing.
class gPages_Shop_Item : public ZCPagesItem
{
public:
    enum Control { kBuy = 1, kName = 2, kAnnotation = 3, kPrice = 4, kPicture = 5, kMissingMark = 6 };

    // The base's load with the game's text table; "type", "gameplayonly".
    gPages_Shop_Item (const pugi::xml_node& node, int index);
    ~gPages_Shop_Item () override;

    // The GUI's resources, the first time after a deactivation; labels again.
    void activate () override;
    void deactivate () override;
    // MSG_RESULT_STOP only for the buy button's release, so that no other
    // click in the cell buys.
    int onKeyUp (int key) override;
    int onKeyDown (int key) override;
    // The data again, and the resources again when active.
    void refresh () override;

    // From the catalogue (for the current player's count): annotation,
    // price and picture, buy enabled when affordable; without an item the
    // description's texts, price 0, buy disabled and mark 6 shown.
    void refreshData ();
    void updateBuyButton ();
    void updateLabels ();

    std::wstring defaultAnnotation;
    std::string defaultImage;
    std::string type;
    std::wstring annotation;
    std::string image;
    int price = 0;
    std::string priceText;
    ZCStoreItem* item = nullptr; // the catalogue's; null when none matches
    bool active = false;
    bool gameplayOnly = false;
};

class KT_WINDOW_SHOP : public gcPagedWindow, public ZEK::gListener
{
public:
    // kMoney shows the player's coins; kOffers leads to the offer wall,
    // kMoreMoney to "shop_money".
    enum Control { kClose = 1, kMoney = 2, kOffers = 4, kMoreMoney = 5, kPreviousPage = 6, kNextPage = 7 };

    using HideFunction = void (*) (void* context);

    // Arrows 6 and 7, enabled while there is a page on their side; joins the
    // services' bus for money changes and the close event.
    KT_WINDOW_SHOP ();

    // "gPages": the grid, its cells written inside it.
    void onLoad (const pugi::xml_node& root) override;
    // A loaded level is paused; cells, money (2) and arrows (6, 7) refreshed.
    void onShowBegin () override;
    // The most recent hide callback (taken); the level resumed when this
    // show paused it; resources given back; rewards asked for.
    void onHidden () override;
    // 1 close, 4 "offerwall", 5 "shop_money" (returning here), 6 / 7 pages.
    void onButton (int controlId) override;

    ZCPagesItem* createItem (const pugi::xml_node& node, int index) override;
    // "buy " + the cell's type, then every cell again.
    void onItemClicked (ZCPagesItem* item) override;

    // Called, and dropped, when a later hide has finished; the most
    // recently added first.
    void addHideCallback (void* context, HideFunction fn);
    // Shown again when the close event hides this shop.
    void setReturnWindow (const char* windowName);

    void updateMoneyLabel ();
    void refreshItems ();

    struct HideCallback
    {
        void* context;
        HideFunction fn;
    };

    std::string returnWindow;
    std::vector<HideCallback> hideCallbacks;
    bool pausedLevel = false; // this show paused the level

private:
    void onPropertyChanged (const char* key, const ZEK::gPlist* list);
    void onShopClose ();
};

// The spinner shown while a level waits for a purchase.
class KT_WINDOW_SHOP_FREEZE : public ZCWindow
{
public:
    enum Control { kSpinner = 0 };

    ~KT_WINDOW_SHOP_FREEZE () override;
    // Image 0's animation from its start; the level pauses.
    void onShowBegin () override;
    // The animation stopped; the level resumes.
    void onHidden () override;
    void onButton (int controlId) override;
};

class gcWindow_Offerwall : public ZCWindow
{
public:
    enum Control { kClose = 1, kOfferList = 2, kPendingOffer = 3 };

    ~gcWindow_Offerwall () override;
    // Button 3 enabled exactly when an offer waits.
    void onShowBegin () override;
    // 1 hides; 2 the offer list of network 8; 3 the latest pending offer
    // (with none, only hides).
    void onButton (int controlId) override;

    // An ad network reported an offer.
    void addOffer (int network);

    static ZCWindow* create ();
    static void registerType (const std::string& typeName);

    std::list<int> pendingNetworks;
};
