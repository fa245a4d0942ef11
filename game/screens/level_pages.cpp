#include "game/screens/level_pages.h"

#include "engine/data/strings.h"
#include "engine/ui/label.h"
#include "game/cards/pack_catalogue.h"

namespace
{
constexpr int kNumberLabel = 2;
constexpr int kScoreLabel = 3;

void showText (ZEK::ZC_GUI_CONTAINER* gui, int labelId, const std::wstring& text)
{
    if (!gui)
        return;
    if (auto* label = dynamic_cast<ZEK::ZC_GUI_WLABEL*> (gui->findById (labelId)))
        label->setText (text);
}
}

gLevel_Item::gLevel_Item (const pugi::xml_node& node, int index, bool number)
    : ZCPagesItem (node, nullptr), showNumber (number),
      separator (pugi::as_wide (node.attribute ("spaces").value ())), numberText (ZEK::intToWString (index + 1))
{
    id = static_cast<uint32_t> (index);
    showText (gui, kNumberLabel, numberText);
    showText (gui, kScoreLabel, std::wstring ());
}

ZCPagesItem* gPages_Level::createItem (const pugi::xml_node& node, int index)
{
    return new gLevel_Item (node, index, pack && pack->getShowLevelNumber ());
}
