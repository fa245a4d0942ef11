/*
 * Sets up a menu window's paged grid and its page dots from XML. loadGridFile reads the grid and
 * then has placeGrid position it; makePageDots builds the dots on their own and hands them to the
 * caller.
 */
#include "game/screens/window_grid.h"

#include "engine/data/strings.h"
#include "engine/ui/page_number.h"
#include "engine/ui/pages.h"

void placeGrid (ZCPages& pages, const pugi::xml_node& layout, ZS_TRANSFORM* parent)
{
    pages.setParentTransform (parent);
    const pugi::xml_attribute x = layout.attribute ("pos_x"), y = layout.attribute ("pos_y");
    // One coordinate alone is ignored, and the grid keeps the position it had.
    if (x && y)
        pages.setPosition (float (ZEK::stringToInt (x.value ())), float (ZEK::stringToInt (y.value ())));
}

bool loadGridFile (ZCPages& pages, const pugi::xml_node& layout, ZS_TRANSFORM* parent)
{
    const std::string file = layout.attribute ("file").as_string ();
    // as_string gives "" for a missing attribute, so a missing and an empty "file" end alike.
    if (file.empty ())
        return false;
    pages.loadFromResource (file);
    placeGrid (pages, layout, parent);
    return true;
}

std::unique_ptr<ZCPageDots> makePageDots (const pugi::xml_node& settings, ZS_TRANSFORM* parent, int pageCount)
{
    const pugi::xml_attribute texture = settings.attribute ("page_number");
    if (!texture)
        return nullptr;
    auto dots = std::make_unique<ZCPageDots> (texture.value ());
    if (const pugi::xml_attribute pos = settings.attribute ("pos"))
    {
        const ZS_VECTOR2f at (std::string (pos.value ()));
        dots->setPosition (at.x, at.y);
    }
    dots->setParentTransform (parent);
    dots->setPageCount (pageCount);
    return dots;
}
