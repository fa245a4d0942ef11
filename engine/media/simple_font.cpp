/*
 * Draws and measures text with glyphs cut out of one texture. load reads the line height and the
 * glyph table from an XML element and makes the quad that characters are drawn with; a later load
 * replaces both. print formats into the font's own buffer and passes the result to drawText, which
 * moves a pen along the string, asks the alignment methods for offsets and calls drawChar for
 * characters other than line breaks. The scale comes from the quad's transform, while the glyph
 * table keeps unscaled pixels.
 */
#include "engine/media/simple_font.h"

#include <algorithm>
#include <climits>
#include <cstdarg>

#include <pugixml.hpp>

#include "engine/data/math.h"
#include "engine/data/strings.h"
#include "engine/media/quad.h"
#include "engine/media/renderer.h"

namespace
{
// Metrics come from the document: each is kept within this many pixels, so
// that the layout's sums of a few of them cannot overflow.
constexpr int kMaxMetric = 1 << 16;

int metric (const pugi::xml_attribute& attribute)
{
    // as_int gives 0 for a missing attribute, so an absent metric counts as 0.
    return std::clamp (attribute.as_int (), -kMaxMetric, kMaxMetric);
}

// A pixel position of the layout, truncated; sums beyond int's range (a
// very long text, a huge scale) stop at its ends, NaN gives 0.
int toPixels (double value)
{
    return ZEK::truncToInt (value);
}

int toPixels (long long value)
{
    return int (std::clamp<long long> (value, INT_MIN, INT_MAX));
}
}

ZCSimpleFont::ZCSimpleFont (const pugi::xml_node& fontElement, ZS_TEXTURE* texture, int bufferChars)
    : bufferSize (std::max (bufferChars, kMinBufferChars))
{
    textBuffer.assign (size_t (bufferSize), L'\0');
    load (fontElement, texture);
    characterSpacing = 0;
    lineSpacing = 0;
}

ZCSimpleFont::~ZCSimpleFont ()
{
    delete glyphQuad;
}

int ZCSimpleFont::load (const pugi::xml_node& fontElement, ZS_TEXTURE* texture)
{
    lineHeight = metric (fontElement.child ("common").attribute ("lineHeight"));
    delete glyphQuad;
    glyphQuad = new ZEK::ZC_QUAD (texture, nullptr);
    textureWidth = texture ? float (texture->width) : 0.0f;
    textureHeight = texture ? float (texture->height) : 0.0f;

    glyphs.clear ();
    const pugi::xml_node chars = fontElement.child ("chars");
    for (pugi::xml_node element = chars.first_child (); element; element = element.next_sibling ("char"))
    {
        // first_child returns whatever node comes first, possibly a comment or text, so
        // non-elements are skipped here; the later steps ask for char by name.
        if (element.type () != pugi::node_element)
            continue;
        Glyph glyph;
        glyph.id = element.attribute ("id").as_int ();
        const int x = element.attribute ("x").as_int ();
        const int y = element.attribute ("y").as_int ();
        glyph.width = metric (element.attribute ("width"));
        glyph.height = metric (element.attribute ("height"));
        glyph.xoffset = metric (element.attribute ("xoffset"));
        glyph.yoffset = metric (element.attribute ("yoffset"));
        glyph.xadvance = metric (element.attribute ("xadvance"));
        // A texture without a size (none at all) leaves the coordinates at 0.
        if (textureWidth > 0.0f && textureHeight > 0.0f)
        {
            // In a texture 256 wide, a glyph at x = 32 with width 16 spans 0.125 to 0.1875. x and
            // y are not clamped like the metrics, so the sums below are made in float, where they
            // cannot overflow an int.
            glyph.uMin = float (x) / textureWidth;
            glyph.vMin = float (y) / textureHeight;
            glyph.uMax = (float (x) + float (glyph.width)) / textureWidth;
            glyph.vMax = (float (y) + float (glyph.height)) / textureHeight;
        }
        // A repeated id replaces the earlier glyph, so glyphCount counts distinct ids.
        glyphs[glyph.id] = glyph;
    }
    glyphCount = int (glyphs.size ());
    if (glyphs.empty ())
        return -1;
    glyphQuad->setHotSpot (ZEK::HS_MID, 0.0f, 0.0f);
    alignment = 0;
    return 1;
}

// A character without a glyph is shown as a question mark; the result is null when the font lacks
// that too, and callers must check for it.
const ZCSimpleFont::Glyph* ZCSimpleFont::glyphFor (wchar_t c) const
{
    auto found = glyphs.find (int (c));
    if (found == glyphs.end ())
        found = glyphs.find (int (L'?'));
    return found == glyphs.end () ? nullptr : &found->second;
}

float ZCSimpleFont::quadScaleX () const
{
    return glyphQuad && glyphQuad->transform ? glyphQuad->transform->scale.x : 1.0f;
}

float ZCSimpleFont::quadScaleY () const
{
    return glyphQuad && glyphQuad->transform ? glyphQuad->transform->scale.y : 1.0f;
}

// Returns the unscaled advance, or 0 when nothing could be drawn; drawText applies spacing and
// scale.
int ZCSimpleFont::drawChar (wchar_t c, int x, int y)
{
    const Glyph* glyph = glyphFor (c);
    if (!glyph || !glyphQuad)
        return 0;
    glyphQuad->drawPart (float (x) + float (glyph->xoffset), float (y) + float (glyph->yoffset) * quadScaleY (), glyph->uMin,
                         glyph->vMin, glyph->uMax, glyph->vMax, glyph->width, glyph->height);
    return glyph->xadvance;
}

void ZCSimpleFont::drawText (int x, int y, const wchar_t* text)
{
    if (!text)
        return;
    // The horizontal offset is worked out again for each line, the vertical one once for the whole
    // text.
    int offsetX = alignOffsetX (text);
    const int offsetY = alignOffsetY (text);
    int line = 0;
    float pen = 0.0f;
    for (const wchar_t* p = text; *p; ++p)
    {
        if (*p == L'\n')
        {
            ++line;
            pen = 0.0f;
            offsetX = alignOffsetX (p + 1); // the same column rule for the next line
            continue;
        }
        const int advance =
            drawChar (*p, toPixels (double (float (x) + pen + float (offsetX))),
                      toPixels (static_cast<long long> (lineHeight + lineSpacing) * line + offsetY + y));
        // An advance of 10 with spacing 1 at scale 2 moves the pen by 22. A character with no
        // advance adds no spacing either.
        if (advance != 0)
            pen += float (advance + characterSpacing) * quadScaleX ();
    }
}

void ZCSimpleFont::print (float x, float y, const wchar_t* format, ...)
{
    va_list arguments;
    va_start (arguments, format);
    const int length = ZEK::vformatWBuffer (textBuffer.data (), bufferSize, format, arguments);
    va_end (arguments);
    // -1 (too long) draws nothing, as the general font does, rather than a cut text.
    if (length > 0)
        drawText (ZEK::truncToInt (x), ZEK::truncToInt (y), textBuffer.data ());
}

int ZCSimpleFont::getCharAdvance (wchar_t c) const
{
    const Glyph* glyph = glyphFor (c);
    return glyph ? glyph->xadvance : 0;
}

// Measures up to the first line break or the end, so drawText can pass the rest of its text and
// get the width of the next line alone.
int ZCSimpleFont::getLineWidth (const wchar_t* text) const
{
    if (glyphs.empty () || !text || *text == L'\n')
        return 0;
    const float scale = quadScaleX ();
    int width = 0;
    for (const wchar_t* p = text; *p && *p != L'\n'; ++p)
    {
        const Glyph* glyph = glyphFor (*p);
        // The sum is cut to whole pixels after each glyph: an advance of 5 at scale 1.5 gives 7,
        // then 14.
        if (glyph && glyph->xadvance > 0)
            width = toPixels (double (float (width) + float (glyph->xadvance + characterSpacing) * scale));
    }
    return width;
}

int ZCSimpleFont::alignOffsetX (const wchar_t* text) const
{
    switch (alignment)
    {
    case ZEK::HS_MU:
    case ZEK::HS_MID:
    case ZEK::HS_MD: return -(getLineWidth (text) / 2);
    case ZEK::HS_UR:
    case ZEK::HS_MR:
    case ZEK::HS_DR: return -getLineWidth (text);
    default: return 0;
    }
}

int ZCSimpleFont::alignOffsetY (const wchar_t* text) const
{
    int lines = 1;
    for (const wchar_t* p = text; p && *p; ++p)
        lines += *p == L'\n';
    // Three lines of height 20 give h = 60, hence -30 for the middle row and 29 for the bottom
    // row. Null or empty text counts as one line.
    const int h = toPixels (static_cast<long long> (lineHeight) * lines);
    switch (alignment)
    {
    // The system draws with alignment 0 only; 1 and the bottom row keep the
    // values that go with the rest of the font.
    case ZEK::HS_MU: return h / 2;
    case ZEK::HS_ML:
    case ZEK::HS_MID:
    case ZEK::HS_MR: return -h / 2;
    case ZEK::HS_DL:
    case ZEK::HS_MD:
    case ZEK::HS_DR: return h / 2 - 1;
    default: return 0;
    }
}

// The colour is kept by the quad, so a value set before load goes away with the old quad and must
// be set again.
void ZCSimpleFont::setColor (unsigned argb)
{
    if (glyphQuad)
        glyphQuad->setColor (argb);
}

void ZCSimpleFont::setAlpha (float alpha)
{
    if (glyphQuad)
        glyphQuad->setAlpha (alpha);
}
