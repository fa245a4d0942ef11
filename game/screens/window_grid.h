// Where a menu window's grid sits: under the window's transform, at its
// layout element's "pos_x" "pos_y" when both are given (pixels from the
// window's position; the windows rest at 0 0, so screen pixels).
#pragma once

#include <pugixml.hpp>

#include "engine/data/math.h"

class ZCPages;

void placeGrid (ZCPages& pages, const pugi::xml_node& layout, ZS_TRANSFORM* parent);
