// The shops of the editions' window lists, made as the game's main window
// manager makes them: each is a KT_WINDOW_SHOP whose every cell sells an
// item of the catalogue, except the money shop, which sells none (coins for
// real money are not sold here, so its cells must show as not found).
// N of `ok shop N` is the shops checked.
#include <set>
#include <string>

#include <pugixml.hpp>

#include "engine/data/text_table.h"
#include "engine/services/store_items.h"
#include "engine/ui/window_manager.h"
#include "game/app/window_factory.h"
#include "game/screens/shop_window.h"
#include "tools/dataset_tool/check_state.h"

namespace
{
const char kKind[] = "shop";
const char kShopType[] = "KT_WINDOW_SHOP";
const char kShopItems[] = "data/share/main/other shop_items.xml";
const char kStringTable[] = "strings.xml";
const char* const kShops[] = {"shop", "shop_money"};

void checkCells (ZCCheckState& state, const std::string& description, KT_WINDOW_SHOP& shop,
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

void checkShops (ZCCheckEngine& engine, ZCCheckState& state)
{
    ZCTextTable texts;
    const bool haveTexts = engine.holdXml (kStringTable) != nullptr;
    if (haveTexts)
        texts.load (*engine.holdXml (kStringTable), 1, 2);
    ZCCheckWindowServices services (haveTexts ? &texts : nullptr, &state.fonts, nullptr);
    ZCStoreItemList catalogue;
    pugi::xml_document* items = engine.holdXml (kShopItems);
    const bool haveCatalogue = items && catalogue.load (items->document_element ());

    ZCWindowManager manager (&gameCreateWindow, haveTexts ? &texts : nullptr);
    std::set<std::string> lists, described, found;
    for (const ZS_CHECK_EDITION& edition : state.editions)
    {
        pugi::xml_document* list = edition.scenes.empty () ? nullptr : engine.holdXml (edition.scenes);
        if (!list || !lists.insert (edition.scenes).second)
            continue; // the gamewindow kind reports a list that does not read
        for (pugi::xml_node entry : list->document_element ().children ())
        {
            const std::string name = entry.attribute ("file").as_string ();
            pugi::xml_document* description = name.empty () ? nullptr : engine.holdXml (name);
            if (!description || !described.insert (name).second
                || std::string (description->document_element ().attribute ("_type").as_string ()) != kShopType)
                continue;
            state.report.count (kKind);
            auto* shop = dynamic_cast<KT_WINDOW_SHOP*> (manager.loadWindow (name));
            if (!shop)
            {
                state.report.bad (kKind, name, "no KT_WINDOW_SHOP is made of it");
                continue;
            }
            found.insert (shop->getName ());
            checkCells (state, name, *shop, haveCatalogue ? &catalogue : nullptr);
        }
    }
    manager.deleteAllWindows ();
    for (const char* shop : kShops)
        if (!found.count (shop))
            state.report.bad (kKind, shop, std::string ("no window list makes the shop \"") + shop + "\"");
}
