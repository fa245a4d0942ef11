// The font reference a HUD description gives: a font of the library by name,
// the colour and the hot spot to draw with. HUD elements set the font's
// colour and hot spot from the style before each print.
#pragma once

#include <string>

#include "engine/data/math.h"
#include "engine/media/mesh.h"

class ZCFont;
class ZCFontLibrary;

namespace pugi
{
class xml_node;
}

class ZCFontStyle
{
public:
    ZCFont* font = nullptr;  // the library's; null until found
    std::string fontName;
    ZS_COLORb color;         // white
    int hotSpot = ZEK::HS_MID;

    // Attributes: fntName (required), fntColor (hexadecimal 0xAARRGGBB text),
    // fntHotSpot (a hot-spot name); the optional ones keep their value when
    // missing. True when the library has the named font. False for an empty
    // node, a null library or a missing fntName.
    bool load (const pugi::xml_node& node, ZCFontLibrary* fonts);
    bool isValid () const { return font != nullptr; }
};
