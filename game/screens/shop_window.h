// The shop ("shop", "shop_money"), the purchase spinner and the offer wall.
#pragma once

#include <list>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/notifier.h"
#include "engine/ui/pages.h"
#include "engine/ui/window.h"

class ZCPageDots;
class ZCStoreItem;

// One cell of the shop: bound by its "type" to an item of the catalogue.
// GUI: 1 buy, 2 name, 3 annotation, 4 price, 5 picture, 6 the mark shown
// when the catalogue has nothing of that type; each may be missing.
class gPages_Shop_Item : public ZCPagesItem
{
public:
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

class KT_WINDOW_SHOP : public ZCWindow, public ZEK::gListener, public ZIPagesDelegate
{
public:
    using HideFunction = void (*) (void* context);

    // Joins the services' bus for money changes and the close event.
    KT_WINDOW_SHOP ();
    // The pages are a member: they leave the child objects first.
    ~KT_WINDOW_SHOP () override;

    void draw () override;
    // "gPages" under the window's transform, at "pos_x" "pos_y" when both
    // are given.
    void onLoad (const pugi::xml_node& root) override;
    void onGuiLoaded (const pugi::xml_node& guiNode) override;
    // "page_number" (the dots' texture) and "pos" (x y).
    void onSettings (const pugi::xml_node& settings) override;
    // A loaded level is paused; cells, money (2) and arrows (6, 7) refreshed.
    void onShowBegin () override;
    // The most recent hide callback (taken); the level resumed when this
    // show paused it; resources given back; rewards asked for.
    void onHidden () override;
    void onRefresh () override;
    void onResourcesLoaded () override;
    void onResourcesUnloaded () override;
    // 1 close, 4 "offerwall", 5 "shop_money" (returning here), 6 / 7 pages.
    void onButton (int controlId) override;

    ZCPagesItem* createItem (const pugi::xml_node& node, int index) override;
    // "buy " + the cell's type, then every cell again.
    void onItemClicked (ZCPagesItem* item) override;
    void onPageChanged (int page) override;

    // Called, and dropped, when a later hide has finished; the most
    // recently added first.
    void addHideCallback (void* context, HideFunction fn);
    // Shown again when the close event hides this shop.
    void setReturnWindow (const char* windowName);

    void updateMoneyLabel ();
    void updateArrows ();
    void refreshItems ();

    struct HideCallback
    {
        void* context;
        HideFunction fn;
    };

    ZCPages pages;
    ZCPageDots* dots = nullptr; // owned; null without "page_number"
    std::string returnWindow;
    std::vector<HideCallback> hideCallbacks;
    bool pausedLevel = false; // this show sent "level_pause"

private:
    void onPropertyChanged (const char* key, const ZEK::gPlist* list);
    void onShopClose ();
};

// The spinner shown while a level waits for a purchase.
class KT_WINDOW_SHOP_FREEZE : public ZCWindow
{
public:
    ~KT_WINDOW_SHOP_FREEZE () override;
    // Image 0's animation from its start; "level_pause".
    void onShowBegin () override;
    // The animation stopped; "level_resume".
    void onHidden () override;
    void onButton (int controlId) override;
};

class gcWindow_Offerwall : public ZCWindow
{
public:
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
