/*
 * Fills a style from a HUD node and resolves its font name against the library. The lookup happens
 * once, here, so the library has to be loaded first.
 */
#include "engine/media/font_style.h"

#include <pugixml.hpp>

#include "engine/media/font_library.h"

bool ZCFontStyle::load (const pugi::xml_node& node, ZCFontLibrary* fonts)
{
    if (node.empty () || !fonts)
        return false;
    const pugi::xml_attribute name = node.attribute ("fntName");
    if (!name)
        return false;
    fontName = name.as_string ();
    if (const pugi::xml_attribute text = node.attribute ("fntColor"))
        color = ZEK::parseHexColor (text.as_string ());
    if (const pugi::xml_attribute text = node.attribute ("fntHotSpot"))
        hotSpot = ZEK::hotSpotFromName (text.as_string ());
    font = fonts->find (fontName);
    // After a failed lookup the name, colour and hot spot are already changed.
    return font != nullptr;
}
