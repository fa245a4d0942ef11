// The game's named bitmap fonts, loaded from a list of (name, texture, BMFont
// description) through the resource repository. Each font holds one
// reference to its texture until releaseTextures.
#pragma once

#include <map>
#include <string>

class ZCFont;

namespace pugi
{
class xml_node;
}

class ZCFontLibrary
{
public:
    // Room every library font has for one text.
    static constexpr unsigned kFontChars = 600;

    std::map<std::string, ZCFont*> fonts; // owned

    ZCFontLibrary () = default;
    ~ZCFontLibrary ();
    ZCFontLibrary (const ZCFontLibrary&) = delete;
    ZCFontLibrary& operator= (const ZCFontLibrary&) = delete;

    // Each child element with the attributes name, texture and xml (resource
    // names) becomes a font, unless its name is taken already; a child
    // without all three is skipped. A description that does not load ends
    // the program. Always true.
    bool load (const pugi::xml_node& node);
    ZCFont* find (const std::string& name) const;
    // Gives every font's texture back to the repository (the fonts draw with
    // the renderer's default texture from then on) and collects garbage.
    void releaseTextures ();
};
