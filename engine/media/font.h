// The general bitmap-font text renderer. A font is read from a BMFont XML
// document (where each glyph lies on one texture page, how far the pen
// advances, kerning pairs) and lays out a whole formatted text, lines
// included, as one quad per character in its own buffers, handed to the batch
// in one call, aligned on a hot spot and drawn in one colour.
//
// Texts are wide (wchar_t, UTF-32 here). print takes a format: text that is
// not one (a label's text, a tool argument) goes in as the argument of "%s".
#pragma once

#include <map>
#include <utility>
#include <string>
#include <vector>

#include "engine/data/math.h"
#include "engine/media/batch.h"
#include "engine/media/mesh.h"

struct ZS_TEXTURE;
class ZCFont;

namespace pugi
{
class xml_document;
class xml_node;
}

// One glyph of a ZCFont: its pixel rectangle on the page, where it sits
// relative to the pen, and the kerning that applies after a given character.
struct ZS_FONT_GLYPH
{
    ZCFont* font;          // the owner; its page size turns pixels into texture coordinates
    int width = 10;        // pixels
    int height = 10;
    int xoffset = 0;       // from the pen to the glyph's left edge
    int yoffset = 0;       // from the line's top to the glyph's top edge
    int xadvance = 0;      // how far the pen moves on
    float uMin = 0.0f, vMin = 0.0f, uMax = 1.0f, vMax = 1.0f;
    // previous character -> x adjustment, sorted by character: looked up for
    // every character drawn, so kept in one block.
    std::vector<std::pair<int, int>> kerning;

    explicit ZS_FONT_GLYPH (ZCFont* font);

    // Reads a "char" element: rectangle, offsets and advance (missing
    // attributes read as 0); texture coordinates from the owner's page size.
    void load (const pugi::xml_node& charElement);
    // The adjustment applies when this glyph is drawn right after previousChar
    // (a later pair of the same characters replaces it).
    void addKerning (int previousChar, int amount);
    // The adjustment after previousChar, 0 without one.
    int kerningAfter (int previousChar) const;
    // Writes the glyph's four vertices for the pen at (x, y), the kerning
    // already added to the pen by the caller: positions and texture
    // coordinates only (colour and normal stay as they are in the buffer).
    // Returns out + 4.
    ZS_VERTEX* buildQuad (ZS_VERTEX* out, float x, float y) const;
};

class ZCFont
{
public:
    // The longest text a font can hold: 4 vertices a character (and one spare
    // quad) must stay addressable by 16-bit indices.
    static constexpr unsigned kMaxChars = 16383;

    std::string face;
    int lineHeight = 0;
    int base = 0;          // read, not used
    int scaleW = 0;        // the page size in pixels
    int scaleH = 0;
    ZS_TEXTURE* texture = nullptr; // the renderer's default texture until loaded
    std::map<unsigned, ZS_FONT_GLYPH*> glyphs; // by character code; owned
    bool loaded = false;   // an unloaded font prints nothing
    ZS_COLORb color;       // white
    int hotSpot = ZEK::HS_MID; // which point of the text block print's (x, y) places
    ZS_RENDER_STATE renderState {0x2432u};
    ZS_TRANSFORM transform; // placed at print's (x, y); its parent may be set
    std::vector<ZS_VERTEX> vertexBuffer;       // 4 a character of capacity
    std::vector<unsigned short> indexBuffer;   // 6 a character, filled once by reserve
    std::vector<wchar_t> textBuffer;           // the formatted text, capacity + 1

    ZCFont ();
    ~ZCFont ();
    // Glyphs point back at their font.
    ZCFont (const ZCFont&) = delete;
    ZCFont& operator= (const ZCFont&) = delete;
    ZCFont (ZCFont&&) = delete;
    ZCFont& operator= (ZCFont&&) = delete;

    // Reads the document and makes room for texts of maxChars characters.
    // False when either pointer is null (the font is then as it was), and
    // when the document gives no page size (scaleW or scaleH missing or 0: the
    // font is then cleared and not loaded).
    bool load (const pugi::xml_document* bmfontXml, ZS_TEXTURE* texture, unsigned maxChars);
    // The glyph of a character code, or null.
    const ZS_FONT_GLYPH* findGlyph (unsigned code) const;
    // Buffers for maxChars characters (at most kMaxChars).
    void reserve (unsigned maxChars);
    // Loaded fonts only: frees every glyph, colour white, hot spot 4, not
    // loaded. Face, sizes and texture stay.
    void clear ();

    // Formats with the engine's formatter and draws the text at (x, y)
    // aligned on the hot spot: one batch entry. Nothing when not loaded, when
    // the result is empty or when it does not fit the buffer.
    void print (float x, float y, const wchar_t* format, ...);

    // Where the pen ends after the characters before the first line feed:
    // their advances plus the kerning of each pair (no offsets; characters
    // without a glyph add 0 and do not break a pair). 0 when not loaded.
    int getTextWidth (const wchar_t* text) const;
    int getLineHeight () const { return lineHeight; }

    void setColor (const unsigned& argb);
    void setColor (const ZEK::ZS_COLORf& color);
    unsigned* getColor (unsigned* out) const; // writes the colour word to out; returns out
    void setHotSpot (int code);
    // Owners put the default texture here while the font's texture is
    // released, and the real one back when it is restored.
    void setTexture (ZS_TEXTURE* texture);
    ZS_TEXTURE* getTexture () const { return texture; }
    void setParentTransform (ZS_TRANSFORM* parent);

    // Where a line starts relative to print's x: -w / 2 for the centre
    // column of hot spots, -w for the right one, else 0.
    float alignOffsetX (const wchar_t* line) const;
    // Where the block starts relative to print's y: -H / 2 for the middle
    // row, -H for the bottom one, else 0, with H = lineHeight x lines.
    float alignOffsetY (const wchar_t* text) const;

private:
    // The common characters' glyphs by code, for print's lookups; kept in
    // step with glyphs by load and clear.
    static constexpr unsigned kDirectCodes = 256;
    ZS_FONT_GLYPH* directGlyphs[kDirectCodes] = {};

    void loadInfo (const pugi::xml_node& fontElement);
    void loadGlyphs (const pugi::xml_node& fontElement);
    void loadKernings (const pugi::xml_node& fontElement);
    void deleteGlyphs ();
};
