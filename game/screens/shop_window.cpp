/*
 * Runs the shop, the purchase spinner and the offer wall. Each shop cell looks up its catalogue
 * item by type, keeps the texts, price and picture as plain data and copies them into its widgets,
 * so the same data can be applied again after the cell is reactivated. The shop refreshes its
 * cells when it is shown, after a purchase and when the player's money changes while it is open.
 * The shop and the spinner pause the level when shown and resume it when hidden, while the offer
 * wall keeps a stack of networks with waiting offers.
 */
#include "game/screens/shop_window.h"

#include "engine/data/strings.h"
#include "engine/data/text_table.h"
#include "engine/media/animation.h"
#include "engine/services/ad_manager.h"
#include "engine/services/store_items.h"
#include "engine/ui/gui_object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/window_manager.h"
#include "engine/ui/window_registry.h"
#include "game/app/game.h"
#include "game/app/gameplay.h"
#include "game/app/services.h"
#include "game/cards/player_solitaire.h"

namespace
{
// Tests the game and its gameplay before the flag, so the shop can also be opened where neither
// exists yet.
bool levelLoaded ()
{
    const gcGame* game = gcServices::getGame ();
    return game && game->getGameplay () && game->getGameplay ()->levelLoaded;
}

// Gives null for a missing GUI, a missing id and a widget of another class alike, so callers need
// a single test before using the result.
template <class Widget>
Widget* find (ZEK::ZC_GUI_CONTAINER* gui, int id)
{
    return gui ? dynamic_cast<Widget*> (gui->findById (id)) : nullptr;
}
}

// --- gPages_Shop_Item ---

gPages_Shop_Item::gPages_Shop_Item (const pugi::xml_node& node, int index)
    : ZCPagesItem (node, gcServices::getTextTable ())
{
    id = uint32_t (index);
    type = node.attribute ("type").value ();
    gameplayOnly = node.attribute ("gameplayonly").as_bool ();
    // The description's own text and picture have to be taken before refreshData, which overwrites
    // both widgets with the catalogue's values. They are what a cell without an item falls back
    // to.
    if (auto* label = find<ZEK::ZC_GUI_WLABEL> (gui, kAnnotation))
        defaultAnnotation = label->getText ();
    if (auto* picture = find<ZEK::ZC_GUI_IMAGE> (gui, kPicture))
        defaultImage = picture->getTextureName ();
    refreshData ();
}

gPages_Shop_Item::~gPages_Shop_Item ()
{
    if (active)
        deactivate ();
}

void gPages_Shop_Item::activate ()
{
    if (active)
        return;
    active = true;
    ZCPagesItem::activate ();
    updateLabels ();
}

void gPages_Shop_Item::deactivate ()
{
    if (!active)
        return;
    active = false;
    ZCPagesItem::deactivate ();
}

int gPages_Shop_Item::onKeyUp (int)
{
    const ZEK::ZS_GUI_EVENT_RECORD* record = gui ? gui->onKeyUp () : nullptr;
    return record && record->id == kBuy ? ZEK::MSG_RESULT_STOP : 0;
}

int gPages_Shop_Item::onKeyDown (int)
{
    return gui && gui->onKeyDown () ? ZEK::MSG_RESULT_STOP : 0;
}

void gPages_Shop_Item::refresh ()
{
    refreshData ();
    if (active)
    {
        // activate returns at once on an active cell, so the cell is deactivated first; otherwise
        // the resources would not be taken again for a changed picture.
        deactivate ();
        activate ();
    }
}

void gPages_Shop_Item::refreshData ()
{
    // Hidden first on every pass, so that a cell whose item has turned up since the last refresh
    // loses its mark.
    if (ZEK::ZC_GUI_OBJECT* mark = gui ? gui->findById (kMissingMark) : nullptr)
        mark->setVisible (false);
    gcGame* game = gcServices::getGame ();
    item = game ? game->findStoreItem (type) : nullptr;
    if (!item)
    {
        annotation = defaultAnnotation;
        price = 0;
        priceText.clear ();
        image = defaultImage;
        ZEK::disableGuiButton (gui, kBuy);
        if (ZEK::ZC_GUI_OBJECT* mark = gui ? gui->findById (kMissingMark) : nullptr)
            mark->setVisible (true);
    }
    else
    {
        annotation = gcServices::localised (item->getAnnotation ());
        price = item->getPrice ();
        priceText = std::to_string (price);
        image = item->getImage ();
        // Has to follow the price, which it compares with the player's money.
        updateBuyButton ();
    }
    updateLabels ();
}

void gPages_Shop_Item::updateBuyButton ()
{
    const gPlayer_Solitaire* player = gcServices::getCurrentPlayer ();
    // Having exactly the price is enough: 50 coins enable a price of 50 but not one of 51. Without
    // a player the button is disabled.
    if (player && price <= player->getProperty ("player_money"))
        ZEK::enableGuiButton (gui, kBuy);
    else
        ZEK::disableGuiButton (gui, kBuy);
}

void gPages_Shop_Item::updateLabels ()
{
    if (auto* name = find<ZEK::ZC_GUI_WLABEL> (gui, kName); name && !type.empty ())
        name->setText (gcServices::localised (type));
    if (auto* label = find<ZEK::ZC_GUI_WLABEL> (gui, kAnnotation); label && !annotation.empty ())
        label->setText (annotation);
    // Unlike the other widgets, the price is written even when empty, so that a cell that has lost
    // its item does not keep showing the old price.
    if (auto* label = find<ZEK::ZC_GUI_WLABEL> (gui, kPrice))
        label->setText (priceText);
    if (auto* picture = find<ZEK::ZC_GUI_IMAGE> (gui, kPicture); picture && !image.empty ())
        picture->setTextureName (image);
}

// --- KT_WINDOW_SHOP ---

KT_WINDOW_SHOP::KT_WINDOW_SHOP () : gcPagedWindow ({kPreviousPage, kNextPage, Arrows::ENABLED_FLAG})
{
    listen (EV_PROPERTY_CHANGED, this, thunk<&KT_WINDOW_SHOP::onPropertyChanged>);
    listen (EV_SHOP_CLOSE, this, thunk<&KT_WINDOW_SHOP::onShopClose>);
    gcServices::joinBus (this);
}

void KT_WINDOW_SHOP::onLoad (const pugi::xml_node& root)
{
    loadGrid (root);
}

void KT_WINDOW_SHOP::onShowBegin ()
{
    // A return window lasts for one showing. It has to be set after this has run, which is why the
    // kMoreMoney branch calls setReturnWindow on the window that show gives back.
    returnWindow.clear ();
    pausedLevel = levelLoaded ();
    if (pausedLevel)
        gcGame::runLevelAction (gLevelAction::pause);
    refreshItems ();
    updateMoneyLabel ();
    updateArrows ();
}

void KT_WINDOW_SHOP::onHidden ()
{
    if (!hideCallbacks.empty ())
    {
        // Copied and removed before the call, so a callback that adds another one neither disturbs
        // this entry nor loses its own, which waits for a later hide.
        const HideCallback callback = hideCallbacks.back ();
        hideCallbacks.pop_back ();
        if (callback.fn)
            callback.fn (callback.context);
    }
    // Only our own pause is undone: another window's (the pause menu's)
    // stays in force.
    if (pausedLevel)
    {
        pausedLevel = false;
        gcGame::runLevelAction (gLevelAction::resume);
    }
    if (ZCWindowManager* windows = gcServices::getWindowManager ())
        windows->unloadResources (name);
    ZCAdManager::instance ().requestRewards (AD_NETWORK_SPONSORPAY);
}

void KT_WINDOW_SHOP::onButton (int controlId)
{
    if (turnPage (controlId))
        return;
    ZCWindowManager* windows = gcServices::getWindowManager ();
    switch (controlId)
    {
    case kClose:
        ZCWindowManager::hideWindow (*this, false);
        break;
    case kOffers:
        if (windows)
            windows->show ("offerwall", false);
        break;
    case kMoreMoney:
        ZCWindowManager::hideWindow (*this, false);
        if (windows)
            if (auto* money = dynamic_cast<KT_WINDOW_SHOP*> (windows->show ("shop_money", false)))
                money->setReturnWindow (name.c_str ());
        break;
    default:
        break;
    }
}

ZCPagesItem* KT_WINDOW_SHOP::createItem (const pugi::xml_node& node, int index)
{
    return new gPages_Shop_Item (node, index);
}

void KT_WINDOW_SHOP::onItemClicked (ZCPagesItem* item)
{
    auto* cell = dynamic_cast<gPages_Shop_Item*> (item);
    if (!cell)
        return;
    gcGame::doAction (("buy " + cell->type).c_str ());
    // A purchase can change what the player can afford, so all cells are read again, not just the
    // clicked one.
    refreshItems ();
}

void KT_WINDOW_SHOP::addHideCallback (void* context, HideFunction fn)
{
    hideCallbacks.push_back ({context, fn});
}

void KT_WINDOW_SHOP::setReturnWindow (const char* windowName)
{
    returnWindow = windowName ? windowName : "";
}

void KT_WINDOW_SHOP::updateMoneyLabel ()
{
    const gPlayer_Solitaire* player = gcServices::getCurrentPlayer ();
    if (auto* label = find<ZEK::ZC_GUI_WLABEL> (gui, kMoney); label && player)
        label->setText (std::to_string (player->getProperty ("player_money")));
}

void KT_WINDOW_SHOP::refreshItems ()
{
    pages.refreshItems ();
}

void KT_WINDOW_SHOP::onPropertyChanged (const char* key, const ZEK::gPlist*)
{
    // The null test comes first because a std::string must not be built from null. The string also
    // makes this a comparison of text, not of addresses.
    if (!key || std::string (key) != "player_money")
        return;
    updateMoneyLabel ();
    // A hidden shop updates just its money label; onShowBegin refreshes the cells the next time it
    // is shown.
    if (isShown ())
        refreshItems ();
}

void KT_WINDOW_SHOP::onShopClose ()
{
    // Without a return window the close event leaves the shop open.
    if (returnWindow.empty ())
        return;
    // Copied before hiding, so that nothing run by the hide, such as a hide callback, can change
    // the name before it is used.
    const std::string target = returnWindow;
    ZCWindowManager::hideWindow (*this, false);
    if (ZCWindowManager* windows = gcServices::getWindowManager ())
        windows->show (target, false);
}

// --- KT_WINDOW_SHOP_FREEZE ---

namespace
{
// Null without the image, in which case the callers skip the animation but still pause and resume
// the level.
ZEK::G_ANIMATION* spinner (ZEK::ZC_GUI_CONTAINER* gui)
{
    auto* image = find<ZEK::ZC_GUI_IMAGE> (gui, KT_WINDOW_SHOP_FREEZE::kSpinner);
    return image ? image->getAnimation () : nullptr;
}
}

KT_WINDOW_SHOP_FREEZE::~KT_WINDOW_SHOP_FREEZE () = default;

void KT_WINDOW_SHOP_FREEZE::onShowBegin ()
{
    if (ZEK::G_ANIMATION* animation = spinner (gui))
        animation->play (0.0f);
    gcGame::runLevelAction (gLevelAction::pause);
}

void KT_WINDOW_SHOP_FREEZE::onHidden ()
{
    if (ZEK::G_ANIMATION* animation = spinner (gui))
        animation->stop ();
    gcGame::runLevelAction (gLevelAction::resume);
}

// No click closes the spinner, so the level stays paused until other code hides this window.
void KT_WINDOW_SHOP_FREEZE::onButton (int) {}

// --- gcWindow_Offerwall ---

gcWindow_Offerwall::~gcWindow_Offerwall () = default;

void gcWindow_Offerwall::onShowBegin ()
{
    if (pendingNetworks.empty ())
        ZEK::disableGuiButton (gui, kPendingOffer);
    else
        ZEK::enableGuiButton (gui, kPendingOffer);
}

void gcWindow_Offerwall::onButton (int controlId)
{
    switch (controlId)
    {
    case kClose:
        break;
    case kOfferList:
        ZCAdManager::instance ().showOfferwall (AD_NETWORK_SPONSORPAY);
        break;
    case kPendingOffer:
        // With nothing pending there is no network to ask.
        if (!pendingNetworks.empty ())
        {
            // The latest offer goes first and is taken off before it is shown. If networks 3 and
            // then 5 reported, this click asks 5, and 3 keeps the button enabled at the next show.
            const int network = pendingNetworks.back ();
            pendingNetworks.pop_back ();
            ZCAdManager::instance ().showOffer (network, "");
        }
        break;
    default:
        // An unknown control returns here and leaves the window open; the other cases go on to the
        // hide below.
        return;
    }
    ZCWindowManager::hideWindow (*this, false);
}

void gcWindow_Offerwall::addOffer (int network)
{
    pendingNetworks.push_back (network);
    // Enabled at once, since onShowBegin would not run again for a window that is already open.
    ZEK::enableGuiButton (gui, kPendingOffer);
}

ZCWindow* gcWindow_Offerwall::create ()
{
    return new gcWindow_Offerwall;
}

void gcWindow_Offerwall::registerType (const std::string& typeName)
{
    // A type name registered earlier is replaced by this creator.
    ZCWindowCreatorRegistry::map ()[typeName] = &gcWindow_Offerwall::create;
}
