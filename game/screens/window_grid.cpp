#include "game/screens/window_grid.h"

#include "engine/data/strings.h"
#include "engine/ui/pages.h"

void placeGrid (ZCPages& pages, const pugi::xml_node& layout, ZS_TRANSFORM* parent)
{
    pages.setParentTransform (parent);
    const pugi::xml_attribute x = layout.attribute ("pos_x"), y = layout.attribute ("pos_y");
    if (x && y)
        pages.setPosition (float (ZEK::stringToInt (x.value ())), float (ZEK::stringToInt (y.value ())));
}
