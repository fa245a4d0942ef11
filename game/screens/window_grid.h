// Where a menu window's grid sits: under the window's transform, at its
// layout element's "pos_x" "pos_y" when both are given (pixels from the
// window's position; the windows rest at 0 0, so screen pixels).
#pragma once

#include <memory>

#include <pugixml.hpp>

#include "engine/data/math.h"

class ZCPageDots;
class ZCPages;

void placeGrid (ZCPages& pages, const pugi::xml_node& layout, ZS_TRANSFORM* parent);

// The grid from the layout file the element's "file" names, placed as
// above; false, with nothing read, when it names none (reading "" would end
// the program as a broken resource does).
bool loadGridFile (ZCPages& pages, const pugi::xml_node& layout, ZS_TRANSFORM* parent);

// The page dots a window's settings name: "page_number" their texture, "pos"
// (x y) their place under parent, one dot a page; null without a texture.
std::unique_ptr<ZCPageDots> makePageDots (const pugi::xml_node& settings, ZS_TRANSFORM* parent, int pageCount);
