// A small bitmap-font renderer without kerning for list and line boxes: it
// draws glyph by glyph through one quad on the font texture (consecutive
// glyphs merge in the batch), puts '?' where a character has no glyph, and
// measures lines exactly as it draws them.
#pragma once

#include <map>
#include <vector>

struct ZS_TEXTURE;

namespace pugi
{
class xml_node;
}

namespace ZEK
{
class ZC_QUAD;
}

class ZCSimpleFont
{
public:
    static constexpr int kMinBufferChars = 600;

    // One glyph: texture coordinates (of the whole texture) and pixels.
    struct Glyph
    {
        int id = 0;
        float uMin = 0.0f, vMin = 0.0f, uMax = 0.0f, vMax = 0.0f;
        int width = 0, height = 0, xoffset = 0, yoffset = 0, xadvance = 0;
    };

    ZEK::ZC_QUAD* glyphQuad = nullptr; // owned; on the font texture, with its own transform
    int glyphCount = 0;
    int characterSpacing = 0;          // extra pixels after each character
    int lineSpacing = 0;               // extra pixels between lines
    int lineHeight = 0;
    std::map<int, Glyph> glyphs;       // by character code
    std::vector<wchar_t> textBuffer;   // print's formatted text, bufferSize characters
    float textureWidth = 0.0f;
    float textureHeight = 0.0f;
    int alignment = 0;                 // a hot-spot code; owners set it for a drawing
    int bufferSize = kMinBufferChars;

    // fontElement is a BMFont document's element. bufferChars is raised to
    // kMinBufferChars.
    ZCSimpleFont (const pugi::xml_node& fontElement, ZS_TEXTURE* texture, int bufferChars);
    ~ZCSimpleFont ();
    ZCSimpleFont (const ZCSimpleFont&) = delete;
    ZCSimpleFont& operator= (const ZCSimpleFont&) = delete;

    // Reads line height and glyphs (the first child of "chars" and every
    // following "char"; the last of a repeated id wins) and makes a new glyph
    // quad. 1, or -1 when no glyph was read (the font then draws nothing).
    int load (const pugi::xml_node& fontElement, ZS_TEXTURE* texture);

    // Draws the glyph of c, else that of '?', with its top-left pen corner at
    // (x, y); returns its advance, 0 when nothing was drawn.
    int drawChar (wchar_t c, int x, int y);
    // Draws text at (x, y) aligned by the alignment code, line by line.
    void drawText (int x, int y, const wchar_t* text);
    // Formats with the engine's formatter and draws the result at
    // (trunc (x), trunc (y)); nothing when it is empty or does not fit.
    void print (float x, float y, const wchar_t* format, ...);

    // The advance drawChar (c) moves by: that of c's glyph, else of '?'; 0
    // when neither has one.
    int getCharAdvance (wchar_t c) const;
    // The width drawText gives the first line of text (before any line feed),
    // scaled by the glyph quad's x scale; 0 without glyphs or for a text that
    // starts with a line feed.
    int getLineWidth (const wchar_t* text) const;
    // Offsets of the text for the alignment code: columns centre -(w / 2),
    // right -w; rows middle -(lineHeight x lines) / 2; otherwise 0 (see the
    // source for the rarely used codes).
    int alignOffsetX (const wchar_t* text) const;
    int alignOffsetY (const wchar_t* text) const;

    void setColor (unsigned argb); // the glyph quad's colour
    void setAlpha (float alpha);   // the glyph quad's alpha

private:
    // The glyph drawChar (c) uses, or null.
    const Glyph* glyphFor (wchar_t c) const;
    float quadScaleX () const;
    float quadScaleY () const;
};
