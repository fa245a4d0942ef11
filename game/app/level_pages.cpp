/*
 * Builds the items of a level list's pages: each item takes its position as its id, and level
 * numbers show only when a pack is set and asks for them.
 */
#include "game/app/level_pages.h"

#include "engine/data/strings.h"
#include "engine/ui/label.h"
#include "game/cards/pack_catalogue.h"

gLevel_Item::gLevel_Item (const pugi::xml_node& node, int index, bool showNumber)
    : ZCPagesItem (node, nullptr), showNumber (showNumber)
{
    id = static_cast<uint32_t> (index);
}

ZCPagesItem* gPages_Level::createItem (const pugi::xml_node& node, int index)
{
    return new gLevel_Item (node, index, pack && pack->getShowLevelNumber ());
}
