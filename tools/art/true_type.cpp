/*
 * Loads a font file into memory, rasterises single characters with stb_truetype, and measures or
 * blends whole strings. textBox and drawText step through a string with the same pen arithmetic,
 * so the box measured first fits the pixels drawn afterwards. Both take a string byte by byte,
 * each byte being a codepoint, and neither applies kerning.
 */
#include "tools/art/true_type.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "tools/art/recipe.h"

namespace art
{
TrueTypeFont::TrueTypeFont (const std::string& path) : m_path (path)
{
    std::ifstream in (path, std::ios::binary);
    if (!in)
        throw RecipeError ("cannot read font file " + path);
    // m_info keeps pointing into this buffer after stbtt_InitFont, so m_data must not be changed
    // or reallocated while the font is in use.
    m_data.assign (std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char> ());
    // An empty file is turned away before stb_truetype reads from it. Index 0 picks the first font
    // when the file is a collection.
    int offset = m_data.empty () ? -1 : stbtt_GetFontOffsetForIndex (m_data.data (), 0);
    if (offset < 0 || !stbtt_InitFont (&m_info, m_data.data (), offset))
        throw RecipeError ("not a TrueType font: " + path);
}

bool TrueTypeFont::hasGlyph (int codepoint) const
{
    // Glyph index 0 is the font's missing-glyph entry.
    return stbtt_FindGlyphIndex (&m_info, codepoint) != 0;
}

float TrueTypeFont::scaleForHeight (float pixelHeight) const
{
    return stbtt_ScaleForPixelHeight (&m_info, pixelHeight);
}

GlyphBitmap TrueTypeFont::glyph (int codepoint, float scale) const
{
    GlyphBitmap out;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics (&m_info, codepoint, &advance, &bearing);
    out.advance = static_cast<int> (std::lround (advance * scale));
    int x0, y0, x1, y1;
    stbtt_GetCodepointBitmapBox (&m_info, codepoint, scale, scale, &x0, &y0, &x1, &y1);
    // A blank such as a space has an empty box: it returns with its advance set but zero size and
    // no coverage, so callers still move the pen.
    if (x1 <= x0 || y1 <= y0)
        return out;
    out.x0 = x0;
    out.y0 = y0;
    out.width = x1 - x0;
    out.height = y1 - y0;
    out.coverage.assign (static_cast<size_t> (out.width) * static_cast<size_t> (out.height), 0);
    stbtt_MakeCodepointBitmap (&m_info, out.coverage.data (), out.width, out.height, out.width, scale, scale,
                               codepoint);
    return out;
}

void TrueTypeFont::verticalMetrics (int& ascent, int& descent, int& lineGap) const
{
    stbtt_GetFontVMetrics (&m_info, &ascent, &descent, &lineGap);
}

int TrueTypeFont::kerning (int first, int second) const
{
    return stbtt_GetCodepointKernAdvance (&m_info, first, second);
}

void TrueTypeFont::textBox (const std::string& text, float scale, int box[4]) const
{
    // The box starts inside out, so the first visible glyph replaces all four sides. A glyph with
    // x0 = 1 and width 5 at pen 10 gives left 11 and right 16, the right side being exclusive.
    box[0] = box[1] = 1 << 20;
    box[2] = box[3] = -(1 << 20);
    float pen = 0.0f;
    for (unsigned char c : text)
    {
        GlyphBitmap g = glyph (c, scale);
        int left = static_cast<int> (std::floor (pen)) + g.x0;
        if (g.width > 0)
        {
            box[0] = std::min (box[0], left);
            box[1] = std::min (box[1], g.y0);
            box[2] = std::max (box[2], left + g.width);
            box[3] = std::max (box[3], g.y0 + g.height);
        }
        pen += g.advance;
    }
    // Still inside out means that no glyph had pixels, and the box becomes empty at the origin.
    if (box[0] > box[2])
        box[0] = box[1] = box[2] = box[3] = 0;
}

void blendCentred (Canvas& canvas, const GlyphBitmap& g, float cx, float cy, Rgba c, bool turned)
{
    // With cx = 10 and a width of 5, 7.5 rounds to 8 and the glyph covers columns 8 to 12.
    const int left = static_cast<int> (std::lround (cx - g.width / 2.0f));
    const int top = static_cast<int> (std::lround (cy - g.height / 2.0f));
    for (int j = 0; j < g.height; ++j)
        for (int i = 0; i < g.width; ++i)
        {
            // Reversing both axes is a half turn, not a mirror image: at width 5, column 0 reads
            // column 4.
            const int si = turned ? g.width - 1 - i : i, sj = turned ? g.height - 1 - j : j;
            const uint8_t v = g.coverage[static_cast<size_t> (sj) * static_cast<size_t> (g.width) + static_cast<size_t> (si)];
            if (v)
                canvas.blend (left + i, top + j, c, v / 255.0f);
        }
}

float TrueTypeFont::drawText (Canvas& canvas, const std::string& text, float x, float baseline, float scale, Rgba c,
                              bool rotated180) const
{
    // Rasterised into a canvas of its own first, so that turning it over is
    // a matter of reading that canvas backwards.
    int box[4];
    textBox (text, scale, box);
    int w = box[2] - box[0], h = box[3] - box[1];
    float pen = 0.0f;
    // The canvas is at least 1 x 1 even for blank text; w and h stay 0, so the copy below then
    // draws nothing.
    Canvas local (std::max (w, 1), std::max (h, 1));
    for (unsigned char ch : text)
    {
        GlyphBitmap g = glyph (ch, scale);
        int left = static_cast<int> (std::floor (pen)) + g.x0 - box[0];
        int top = g.y0 - box[1];
        for (int j = 0; j < g.height; ++j)
            for (int i = 0; i < g.width; ++i)
            {
                uint8_t v = g.coverage[static_cast<size_t> (j) * static_cast<size_t> (g.width) + static_cast<size_t> (i)];
                if (v)
                    local.blend (left + i, top + j, c, v / 255.0f);
            }
        pen += g.advance;
    }
    // The box is measured from pen (0, 0), so adding the rounded pen start places it on the target
    // canvas. Turned text lands in the same box.
    int ox = static_cast<int> (std::lround (x)) + box[0];
    int oy = static_cast<int> (std::lround (baseline)) + box[1];
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
        {
            Rgba p = rotated180 ? local.at (w - 1 - i, h - 1 - j) : local.at (i, j);
            if (p.a == 0)
                continue;
            // The pixel's alpha is passed as the blend weight, 128 becoming about 0.5, and the
            // colour is made opaque so that alpha is handed over once.
            Rgba full = p;
            full.a = 255;
            canvas.blend (ox + i, oy + j, full, p.a / 255.0f);
        }
    return x + pen;
}
}
