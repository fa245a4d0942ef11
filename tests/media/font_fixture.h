// For the font tests: a started recording renderer (and, on demand, a
// repository over a resources folder of the test's own) and small BMFont
// documents made in the test.
#pragma once

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "engine/media/font.h"
#include "engine/media/font_library.h"
#include "tests/media/sprite_fixture.h"

namespace fonttest
{
struct Glyph
{
    unsigned id;
    int x, y, width, height, xoffset, yoffset, xadvance;
};

struct Kerning
{
    unsigned first, second;
    int amount;
};

// A, B, C with advances 10, 12, 8 and no offsets; V (advance 10) and '?' (7).
inline const std::vector<Glyph> kGlyphs = {
    {65, 0, 0, 9, 18, 0, 0, 10}, {66, 10, 0, 11, 18, 0, 0, 12}, {67, 22, 0, 7, 18, 0, 0, 8},
    {86, 30, 0, 9, 18, 0, 0, 10}, {63, 40, 0, 6, 18, 0, 0, 7},
};

inline const char* const kCommon = R"(lineHeight="20" base="16" scaleW="256" scaleH="128")";

inline std::string bmfont (const std::vector<Glyph>& glyphs, const std::vector<Kerning>& kernings = {},
                           const std::string& common = kCommon)
{
    std::string xml = "<?xml version=\"1.0\"?>\n<font>\n  <info face=\"Test Sans\" size=\"16\"/>\n  <common " +
                      common + " pages=\"1\"/>\n  <pages><page id=\"0\" file=\"font.png\"/></pages>\n  <chars count=\"" +
                      std::to_string (glyphs.size ()) + "\">\n";
    for (const Glyph& g : glyphs)
        xml += "    <char id=\"" + std::to_string (g.id) + "\" x=\"" + std::to_string (g.x) + "\" y=\"" +
               std::to_string (g.y) + "\" width=\"" + std::to_string (g.width) + "\" height=\"" +
               std::to_string (g.height) + "\" xoffset=\"" + std::to_string (g.xoffset) + "\" yoffset=\"" +
               std::to_string (g.yoffset) + "\" xadvance=\"" + std::to_string (g.xadvance) + "\" page=\"0\"/>\n";
    xml += "  </chars>\n  <kernings count=\"" + std::to_string (kernings.size ()) + "\">\n";
    for (const Kerning& k : kernings)
        xml += "    <kerning first=\"" + std::to_string (k.first) + "\" second=\"" + std::to_string (k.second) +
               "\" amount=\"" + std::to_string (k.amount) + "\"/>\n";
    return xml + "  </kernings>\n</font>\n";
}

// One drawn quad as the device got it: vertex 0 (top-left) and vertex 2
// (bottom-right), texture coordinates of both, and vertex 0's colour.
struct DrawnQuad
{
    float x0, y0, x2, y2, u0, v0, u2, v2;
    uint32_t color;
};
}

class Fonts : public SpriteFixture
{
protected:
    pugi::xml_document document;

    // document := xml; fails the test when it does not parse.
    void parse (const std::string& xml) { ASSERT_TRUE (document.load_string (xml.c_str ())) << xml; }

    // font loaded from xml on the default texture with room for maxChars.
    void loadFont (ZCFont& font, const std::string& xml, unsigned maxChars = 600)
    {
        parse (xml);
        ASSERT_TRUE (font.load (&document, renderer->getDefaultTexture (), maxChars));
    }

    // The quads drawn since the last call, in drawing order.
    std::vector<fonttest::DrawnQuad> drawnQuads ()
    {
        const std::vector<ZS_VERTEX> v = drawnVertices ();
        device ().clearLog ();
        std::vector<fonttest::DrawnQuad> out;
        for (size_t i = 0; i + 3 < v.size (); i += 4)
            out.push_back ({v[i].x, v[i].y, v[i + 2].x, v[i + 2].y, v[i].u, v[i].v, v[i + 2].u, v[i + 2].v, v[i].color});
        return out;
    }

    // Writes the files of a small library (page fontlib_page.png, 64 x 32;
    // descriptions fontlib_big.xml, fontlib_other.xml with line height 99 and
    // fontlib_flat.xml without a page height), mounts the main repository and
    // loads library from listXml.
    void loadLibrary (ZCFontLibrary& library, const char* listXml)
    {
        addPicture ("fontlib_page.png", 64, 32);
        addText ("fontlib_big.xml", fonttest::bmfont (fonttest::kGlyphs));
        addText ("fontlib_other.xml", fonttest::bmfont (fonttest::kGlyphs, {}, R"(lineHeight="99" scaleW="64" scaleH="64")"));
        addText ("fontlib_flat.xml", fonttest::bmfont (fonttest::kGlyphs, {}, R"(lineHeight="5" scaleW="64" scaleH="0")"));
        mountMain ();
        pugi::xml_document list;
        ASSERT_TRUE (list.load_string (listXml));
        ASSERT_TRUE (library.load (list.document_element ()));
    }

    // An empty texture of the renderer (freed with it).
    ZS_TEXTURE* pageTexture (int width, int height)
    {
        ZS_TEXTURE* texture = renderer->createTexture (width, height);
        EXPECT_NE (texture, nullptr);
        return texture;
    }
};
