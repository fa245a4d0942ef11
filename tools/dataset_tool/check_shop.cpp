// The shops among the windows the gamewindow kind makes: each is a KT_WINDOW_SHOP whose every cell sells an
// item of the catalogue, except the money shop, which sells none (coins for
// real money are not sold here, so its cells must show as not found).
// N of `ok shop N` is the shops checked.
#include <set>
#include <string>

#include <pugixml.hpp>

#include "engine/services/store_items.h"
#include "game/screens/shop_window.h"
#include "tools/dataset_tool/check_state.h"

namespace
{
const char kKind[] = "shop";
const char kShopItems[] = "data/share/main/other shop_items.xml";
const char* const kShops[] = {"shop", "shop_money"};

void checkCells (CheckState& state, const std::string& description, KT_WINDOW_SHOP& shop,
                 ZCStoreItemList* catalogue)
{
    const bool moneyShop = shop.getName () == "shop_money";
    if (shop.pages.getItems ().empty ())
        state.report.bad (kKind, description, "the shop has no cell");
    for (ZCPagesItem* item : shop.pages.getItems ())
    {
        auto* cell = dynamic_cast<gPages_Shop_Item*> (item);
        const std::string where = "cell " + std::to_string (item->id + 1);
        if (!cell || cell->type.empty ())
        {
            state.report.bad (kKind, description, where + " has no \"type\"");
            continue;
        }
        if (!catalogue)
            continue; // the store kind reports the catalogue
        const bool sold = catalogue->find (cell->type, -1) != nullptr;
        if (moneyShop && sold)
            state.report.bad (kKind, description,
                              where + " sells \"" + cell->type + "\", which needs real money");
        else if (!moneyShop && !sold)
            state.report.bad (kKind, description,
                              where + " sells \"" + cell->type + "\", which the catalogue lacks");
    }
}
}

ShopCheck::ShopCheck (CheckEngine& engine, CheckState& state)
    : state (state), catalogue (std::make_unique<ZCStoreItemList> ())
{
    pugi::xml_document* items = engine.holdXml (kShopItems);
    if (!items || !catalogue->load (items->document_element ()))
        catalogue.reset (); // the store kind reports it
}

ShopCheck::~ShopCheck () = default;

void ShopCheck::check (const std::string& description, ZCWindow& window)
{
    auto* shop = dynamic_cast<KT_WINDOW_SHOP*> (&window);
    if (!shop)
        return;
    state.report.count (kKind);
    found.insert (shop->getName ());
    checkCells (state, description, *shop, catalogue.get ());
}

void ShopCheck::finish ()
{
    for (const char* shop : kShops)
        if (!found.count (shop))
            state.report.bad (kKind, shop, std::string ("no window list makes the shop \"") + shop + "\"");
}
