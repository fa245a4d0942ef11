// make_fonts RECIPE OUTDIR --font-dir DIR
//
// Rasterises each font of its recipe (the characters of the ranges every font
// holds and of the font's own) into one page (white, coverage as alpha,
// glyphs on shelves) and writes the page's description in the BMFont XML
// layout the engine reads.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "tools/art/recipe.h"
#include "tools/art/true_type.h"

namespace
{
using namespace art;

// Every OpenGL 3.3 implementation takes textures of 1024 a side; larger ones
// only some, and a font has a single page.
constexpr int kMaxPage = 1024;
constexpr int kPadding = 1;

struct Placed
{
    int code;
    GlyphBitmap bitmap;
    int x = 0, y = 0;
};

// The code points of node's <range first=".." last=".."/> entries, in order.
std::vector<int> codePoints (const pugi::xml_node& node)
{
    std::vector<int> codes;
    for (pugi::xml_node range : node.children ("range"))
    {
        int first = integer (range, "first", 32, 0x10FFFF);
        int last = integer (range, "last", first, 0x10FFFF, first);
        for (int c = first; c <= last; ++c)
        {
            if (!codes.empty () && c <= codes.back ())
                throw RecipeError ("the <range> entries are not in ascending code-point order");
            codes.push_back (c);
        }
    }
    return codes;
}

// Shelf packing, tallest glyphs first (ties in code-point order): each shelf
// then holds glyphs of about its own height. False when they do not fit w x h.
bool pack (std::vector<Placed>& glyphs, int w, int h)
{
    std::vector<Placed*> order;
    for (Placed& g : glyphs)
        order.push_back (&g);
    std::stable_sort (order.begin (), order.end (),
                      [] (const Placed* a, const Placed* b) { return a->bitmap.height > b->bitmap.height; });
    int x = kPadding, y = kPadding, shelf = 0;
    for (Placed* placed : order)
    {
        Placed& g = *placed;
        if (g.bitmap.width == 0)
        {
            g.x = g.y = 0;
            continue;
        }
        if (x + g.bitmap.width + kPadding > w)
        {
            x = kPadding;
            y += shelf + kPadding;
            shelf = 0;
        }
        if (x + g.bitmap.width + kPadding > w || y + g.bitmap.height + kPadding > h)
            return false;
        g.x = x;
        g.y = y;
        x += g.bitmap.width + kPadding;
        shelf = std::max (shelf, g.bitmap.height);
    }
    return true;
}

std::string escape (const std::string& s)
{
    std::string out;
    for (char c : s)
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    return out;
}

void makeFont (const pugi::xml_node& entry, const std::vector<int>& shared, const Arguments& args)
{
    std::string name = text (entry, "name");
    // The font's own ranges come on top of those every font holds.
    std::vector<int> own = codePoints (entry), codes;
    std::set_union (shared.begin (), shared.end (), own.begin (), own.end (), std::back_inserter (codes));
    if (codes.empty ())
        throw RecipeError ("no <range> of characters for " + name);
    std::string out = outputPath (args.outDir, text (entry, "out"));
    int size = integer (entry, "size", 4, 200);
    TrueTypeFont font (args.fontDir + "/" + text (entry, "file"));
    float scale = font.scaleForHeight (static_cast<float> (size));

    std::vector<Placed> glyphs;
    for (int code : codes)
    {
        if (!font.hasGlyph (code))
        {
            char hex[16];
            std::snprintf (hex, sizeof hex, "U+%04X", code);
            throw RecipeError (font.path () + " has no glyph for " + hex);
        }
        glyphs.push_back (Placed {code, font.glyph (code, scale)});
    }
    // The smallest power-of-two page, square or twice as wide as high.
    int w = 0, h = 0;
    for (int side = 16; side <= kMaxPage && w == 0; side *= 2)
    {
        if (side > 16 && pack (glyphs, side, side / 2))
            w = side, h = side / 2;
        else if (pack (glyphs, side, side))
            w = h = side;
    }
    if (w == 0)
        throw RecipeError ("the glyphs of " + name + " do not fit a 1024 x 1024 page");
    pack (glyphs, w, h);

    // White throughout, so that filtering at glyph edges blends no dark fringe in.
    Canvas page (w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            page.set (x, y, Rgba {255, 255, 255, 0});
    for (const Placed& g : glyphs)
        for (int j = 0; j < g.bitmap.height; ++j)
            for (int i = 0; i < g.bitmap.width; ++i)
                page.set (g.x + i, g.y + j,
                          Rgba {255, 255, 255,
                                g.bitmap.coverage[static_cast<size_t> (j) * static_cast<size_t> (g.bitmap.width) +
                                                  static_cast<size_t> (i)]});

    int ascent, descent, gap;
    font.verticalMetrics (ascent, descent, gap);
    int base = static_cast<int> (std::lround (ascent * scale));
    int lineHeight = static_cast<int> (std::lround ((ascent - descent + gap) * scale));
    std::string pageFile = out.substr (out.find_last_of ('/') + 1) + ".png";
    std::string face = font.path ().substr (font.path ().find_last_of ('/') + 1);
    face = face.substr (0, face.find_last_of ('.'));

    std::string xml = "<?xml version=\"1.0\"?>\n<font>\n";
    xml += "  <info face=\"" + escape (face) + "\" size=\"" + std::to_string (size) + "\" unicode=\"1\" padding=\"" +
           std::to_string (kPadding) + "\"/>\n";
    xml += "  <common lineHeight=\"" + std::to_string (lineHeight) + "\" base=\"" + std::to_string (base) +
           "\" scaleW=\"" + std::to_string (w) + "\" scaleH=\"" + std::to_string (h) + "\" pages=\"1\"/>\n";
    xml += "  <pages>\n    <page id=\"0\" file=\"" + escape (pageFile) + "\"/>\n  </pages>\n";
    xml += "  <chars count=\"" + std::to_string (glyphs.size ()) + "\">\n";
    for (const Placed& g : glyphs)
        xml += "    <char id=\"" + std::to_string (g.code) + "\" x=\"" + std::to_string (g.x) + "\" y=\"" +
               std::to_string (g.y) + "\" width=\"" + std::to_string (g.bitmap.width) + "\" height=\"" +
               std::to_string (g.bitmap.height) + "\" xoffset=\"" + std::to_string (g.bitmap.x0) + "\" yoffset=\"" +
               std::to_string (base + g.bitmap.y0) + "\" xadvance=\"" + std::to_string (std::max (g.bitmap.advance, 0)) +
               "\" page=\"0\" chnl=\"15\"/>\n";
    xml += "  </chars>\n";
    // Kerning between the ASCII letters, where the font has any.
    std::string pairs;
    int count = 0;
    auto letter = [] (int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    for (int first = 'A'; first <= 'z'; ++first)
        for (int second = 'A'; second <= 'z'; ++second)
        {
            if (!letter (first) || !letter (second))
                continue;
            int amount = static_cast<int> (std::lround (font.kerning (first, second) * scale));
            if (amount == 0)
                continue;
            pairs += "    <kerning first=\"" + std::to_string (first) + "\" second=\"" + std::to_string (second) +
                     "\" amount=\"" + std::to_string (amount) + "\"/>\n";
            ++count;
        }
    xml += "  <kernings count=\"" + std::to_string (count) + "\">\n" + pairs + "  </kernings>\n</font>\n";

    writePng (out + ".png", page);
    writeOutput (out + ".xml", std::vector<uint8_t> (xml.begin (), xml.end ()));
}

void makeFonts (const Arguments& args)
{
    pugi::xml_document recipe;
    loadRecipe (recipe, args.recipe, "fonts");
    pugi::xml_node root = recipe.document_element ();
    std::vector<int> codes = codePoints (root);
    makeEach (root, "font", [&] (const pugi::xml_node& entry) { makeFont (entry, codes, args); });
}
}

int main (int argc, char** argv)
{
    return art::toolMain (argc, argv, "make_fonts", "make_fonts RECIPE OUTDIR --font-dir DIR", true, makeFonts);
}
