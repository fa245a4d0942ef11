// A TrueType font file read with stb_truetype, and its glyphs rasterised as
// coverage at a pixel height.
#pragma once

#include <string>
#include <vector>

#include <stb/stb_truetype.h>

#include "tools/art/canvas.h"

namespace art
{
// One glyph at a scale: its coverage bitmap and where it sits against the
// pen (the baseline at y = 0, up negative).
struct GlyphBitmap
{
    int width = 0, height = 0;
    int x0 = 0, y0 = 0;          // offset of the bitmap's top-left from the pen
    int advance = 0;             // rounded advance in pixels
    std::vector<uint8_t> coverage; // width x height, rows packed
};

// The glyph's coverage blended in colour c with its box (not its advance)
// centred on (cx, cy); turned over (read backwards) when turned.
void blendCentred (Canvas& canvas, const GlyphBitmap& g, float cx, float cy, Rgba c, bool turned = false);

class TrueTypeFont
{
public:
    // Reads and checks the file; throws RecipeError naming it on failure.
    explicit TrueTypeFont (const std::string& path);
    TrueTypeFont (const TrueTypeFont&) = delete;
    TrueTypeFont& operator= (const TrueTypeFont&) = delete;

    const std::string& path () const { return m_path; }
    bool hasGlyph (int codepoint) const;
    // Scale for a line (ascent - descent) of pixelHeight pixels.
    float scaleForHeight (float pixelHeight) const;
    GlyphBitmap glyph (int codepoint, float scale) const;
    // Ascent, descent (negative) and line gap, in font units.
    void verticalMetrics (int& ascent, int& descent, int& lineGap) const;
    // The kerning between two characters in font units.
    int kerning (int first, int second) const;

    // Draws text with its pen start at (x, baseline) in colour c; returns the
    // pen's end x. rotated180 turns the text about its own box centre.
    float drawText (Canvas& canvas, const std::string& text, float x, float baseline, float scale, Rgba c,
                    bool rotated180 = false) const;
    // The pixel box of a text drawn from pen (0, 0): left, top, right, bottom.
    void textBox (const std::string& text, float scale, int box[4]) const;

private:
    std::string m_path;
    std::vector<unsigned char> m_data;
    stbtt_fontinfo m_info {};
};
}
