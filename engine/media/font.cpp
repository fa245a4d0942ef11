/*
 * Turns a BMFont document into glyphs and draws formatted text from them. Loading reads the page
 * size first, because glyphs divide by it, then the glyphs, then the kernings, which are stored on
 * glyphs, and last sizes the buffers. Printing formats into the text buffer, walks a pen over the
 * characters, writes one quad for each glyph found and hands them all to the renderer in one call.
 * The alignment helpers measure with the same pen rules as printing, so the two must change
 * together.
 */
#include "engine/media/font.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdint>

#include <pugixml.hpp>

#include "engine/data/strings.h"
#include "engine/media/renderer.h"

// --- ZS_FONT_GLYPH ---

ZS_FONT_GLYPH::ZS_FONT_GLYPH (ZCFont* owner) : font (owner)
{
}

void ZS_FONT_GLYPH::load (const pugi::xml_node& charElement)
{
    const unsigned x = charElement.attribute ("x").as_uint ();
    const unsigned y = charElement.attribute ("y").as_uint ();
    width = int (charElement.attribute ("width").as_uint ());
    height = int (charElement.attribute ("height").as_uint ());
    xoffset = charElement.attribute ("xoffset").as_int ();
    yoffset = charElement.attribute ("yoffset").as_int ();
    xadvance = int (charElement.attribute ("xadvance").as_uint ());
    // The font refuses a page without a size before any glyph is read; the
    // test stays for a glyph used on its own.
    if (!font || font->scaleW <= 0 || font->scaleH <= 0)
        return;
    // Pixel edges become fractions of the page: x 64 and width 32 on a page 256 wide give uMin
    // 0.25 and uMax 0.375.
    const float w = float (font->scaleW);
    const float h = float (font->scaleH);
    uMin = float (x) / w;
    vMin = float (y) / h;
    uMax = (float (x) + float (width)) / w;
    vMax = (float (y) + float (height)) / h;
}

void ZS_FONT_GLYPH::addKerning (int previousChar, int amount)
{
    // Documents list their pairs in order: then each one goes at the end.
    if (kerning.empty () || kerning.back ().first < previousChar)
    {
        kerning.emplace_back (previousChar, amount);
        return;
    }
    // INT_MIN is the smallest possible amount, so the search stops at the pair for previousChar
    // whatever amount it holds, or at the place where a new pair keeps the order.
    const auto at = std::lower_bound (kerning.begin (), kerning.end (), std::make_pair (previousChar, INT_MIN));
    if (at != kerning.end () && at->first == previousChar)
        at->second = amount;
    else
        kerning.insert (at, {previousChar, amount});
}

int ZS_FONT_GLYPH::kerningAfter (int previousChar) const
{
    if (kerning.empty ())
        return 0;
    const auto at = std::lower_bound (kerning.begin (), kerning.end (), std::make_pair (previousChar, INT_MIN));
    return at != kerning.end () && at->first == previousChar ? at->second : 0;
}

// Corners go clockwise on screen from the upper left, and reserve numbers each quad's vertices in
// this order. With the pen at x 100, xoffset 2 and width 10, the quad spans 102 to 112. The
// advance plays no part here; the caller moves the pen.
ZS_VERTEX* ZS_FONT_GLYPH::buildQuad (ZS_VERTEX* out, float x, float y) const
{
    const float px = x + float (xoffset);
    const float py = y + float (yoffset);
    const float right = px + float (width);
    const float bottom = py + float (height);
    auto put = [] (ZS_VERTEX& v, float vx, float vy, float u, float tv) {
        v.x = vx;
        v.y = vy;
        v.z = 0.0f;
        v.u = u;
        v.v = tv;
    };
    put (out[0], px, py, uMin, vMin);
    put (out[1], right, py, uMax, vMin);
    put (out[2], right, bottom, uMax, vMax);
    put (out[3], px, bottom, uMin, vMax);
    return out + 4;
}

// --- ZCFont ---

ZCFont::ZCFont ()
{
    if (ZCRenderer::s_instance)
        texture = ZCRenderer::s_instance->getDefaultTexture ();
}

ZCFont::~ZCFont ()
{
    clear ();
    deleteGlyphs (); // none can be left, unless a load was cut short
}

void ZCFont::deleteGlyphs ()
{
    for (auto& entry : glyphs)
        delete entry.second;
    // The direct table holds the same pointers as the map, so both are emptied together; the
    // glyphs are freed once, through the map.
    glyphs.clear ();
    std::fill (std::begin (directGlyphs), std::end (directGlyphs), nullptr);
}

const ZS_FONT_GLYPH* ZCFont::findGlyph (unsigned code) const
{
    if (code < kDirectCodes)
        return directGlyphs[code];
    const auto found = glyphs.find (code);
    return found == glyphs.end () ? nullptr : found->second;
}

bool ZCFont::load (const pugi::xml_document* bmfontXml, ZS_TEXTURE* newTexture, unsigned maxChars)
{
    if (!bmfontXml || !newTexture)
        return false;
    // Comes before the new values, since it resets colour and hot spot on a font that was loaded:
    // owners set those again after a reload.
    clear ();
    texture = newTexture;
    const pugi::xml_node fontElement = bmfontXml->document_element ();
    loadInfo (fontElement);
    // Texture coordinates are pixels divided by the page size: a document
    // without one has no usable glyph.
    if (scaleW <= 0 || scaleH <= 0)
        return false;
    loadGlyphs (fontElement);
    loadKernings (fontElement);
    reserve (maxChars);
    // Set last, so that print and getTextWidth do nothing until glyphs and buffers are both ready.
    loaded = true;
    return true;
}

void ZCFont::loadInfo (const pugi::xml_node& fontElement)
{
    face = fontElement.child ("info").attribute ("face").as_string ();
    const pugi::xml_node common = fontElement.child ("common");
    lineHeight = int (common.attribute ("lineHeight").as_uint ());
    base = int (common.attribute ("base").as_uint ());
    scaleW = int (common.attribute ("scaleW").as_uint ());
    scaleH = int (common.attribute ("scaleH").as_uint ());
}

void ZCFont::loadGlyphs (const pugi::xml_node& fontElement)
{
    for (const pugi::xml_node& element : fontElement.child ("chars").children ())
    {
        if (element.type () != pugi::node_element)
            continue;
        auto* glyph = new ZS_FONT_GLYPH (this);
        glyph->load (element);
        // A repeated id: the later element wins.
        const unsigned id = element.attribute ("id").as_uint ();
        // A new id gets a null slot, and deleting null does nothing. For a repeated id below 256
        // the direct table is overwritten as well, or it would keep pointing at the freed glyph.
        ZS_FONT_GLYPH*& slot = glyphs[id];
        delete slot;
        slot = glyph;
        if (id < kDirectCodes)
            directGlyphs[id] = glyph;
    }
}

void ZCFont::loadKernings (const pugi::xml_node& fontElement)
{
    for (const pugi::xml_node& element : fontElement.child ("kernings").children ())
    {
        if (element.type () != pugi::node_element)
            continue;
        // The pair is stored on its second glyph; without one it has nowhere to go.
        const auto second = glyphs.find (element.attribute ("second").as_uint ());
        if (second == glyphs.end ())
            continue;
        second->second->addKerning (int (element.attribute ("first").as_uint ()), element.attribute ("amount").as_int ());
    }
}

void ZCFont::reserve (unsigned maxChars)
{
    // At the limit there are 16384 quads, hence 65536 vertices, and the last index is 65535, the
    // largest an unsigned 16-bit value holds. One character more would wrap round to vertex 0.
    maxChars = std::min (maxChars, kMaxChars);
    const size_t quads = size_t (maxChars) + 1;
    vertexBuffer.assign (quads * 4, ZS_VERTEX ());
    indexBuffer.resize (quads * 6);
    for (size_t q = 0; q < quads; ++q)
    {
        // Quad 2 starts at vertex 8, so its six indices are the shared pattern plus 8.
        const auto first = static_cast<unsigned short> (q * 4);
        unsigned short* out = &indexBuffer[q * 6];
        for (int i = 0; i < 6; ++i)
            out[i] = static_cast<unsigned short> (first + ZEK::g_quadIndices[i]);
    }
    textBuffer.assign (quads, L'\0');
}

void ZCFont::clear ()
{
    // A font not yet loaded keeps the colour and hot spot its owner has already set, even through
    // its first load.
    if (!loaded)
        return;
    deleteGlyphs ();
    color = ZS_COLORb ();
    hotSpot = ZEK::HS_MID;
    loaded = false;
}

void ZCFont::print (float x, float y, const wchar_t* format, ...)
{
    if (!loaded || textBuffer.empty ())
        return;
    va_list arguments;
    va_start (arguments, format);
    const int length = ZEK::vformatWBuffer (textBuffer.data (), int (textBuffer.size ()), format, arguments);
    va_end (arguments);
    if (length <= 0)
        return;

    const wchar_t* const text = textBuffer.data ();
    // The pen runs relative to the text's own origin; x and y enter only through the transform
    // below.
    float penX = alignOffsetX (text);
    float penY = alignOffsetY (text);
    int previous = 0;
    int quads = 0;
    // The vertex buffer has four vertices for each element of the text buffer and a character adds
    // at most one quad, so out stays within it.
    ZS_VERTEX* out = vertexBuffer.data ();
    for (int i = 0; i < length; ++i)
    {
        const wchar_t c = text[i];
        if (c == L'\n')
        {
            // A pair never spans two lines: each line starts where its own
            // width puts it.
            penY += float (lineHeight);
            penX = alignOffsetX (text + i + 1);
            previous = 0;
            continue;
        }
        const ZS_FONT_GLYPH* glyph = findGlyph (unsigned (c));
        // A character without a glyph leaves pen and previous alone, so the characters around it
        // still kern as a pair.
        if (!glyph)
            continue;
        // The kerning moves the pen, so the rest of the line follows the
        // kerned glyph; getTextWidth walks the same way.
        penX += float (glyph->kerningAfter (previous));
        out = glyph->buildQuad (out, penX, penY);
        penX += float (glyph->xadvance);
        previous = int (c);
        ++quads;
    }
    if (quads == 0)
        return;

    // Only the vertices that are drawn are ever read.
    const uint32_t argb = color.toARGB ();
    // Written on each print because buildQuad leaves colour alone; a new colour therefore shows
    // from the next print.
    for (int i = 0; i < quads * 4; ++i)
        vertexBuffer[size_t (i)].color = argb;

    ZCRenderer* const renderer = ZCRenderer::s_instance;
    if (!renderer)
        return;
    transform.setPosition (x, y, 0.0f);
    ZS_TRANSFORM world;
    transform.compose (world);
    renderer->setModelTransform (&world);
    renderer->addPrimitives (vertexBuffer.data (), texture, &renderState, quads * 4, indexBuffer.data (), quads * 6);
}

// Kerning is added before the advance, as in print. Advances 10 and 12 with a kerning of -2
// between them give 20.
int ZCFont::getTextWidth (const wchar_t* text) const
{
    if (!loaded || !text)
        return 0;
    // Advances and kerning come from data: the sum is kept wide so that it
    // cannot overflow.
    long long width = 0;
    int previous = 0;
    for (const wchar_t* p = text; *p && *p != L'\n'; ++p)
    {
        if (const ZS_FONT_GLYPH* glyph = findGlyph (unsigned (*p)))
        {
            width += glyph->kerningAfter (previous);
            width += glyph->xadvance;
            previous = int (*p);
        }
    }
    return int (std::clamp<long long> (width, INT_MIN, INT_MAX));
}

void ZCFont::setColor (const unsigned& argb)
{
    color = ZS_COLORb (argb);
}

void ZCFont::setColor (const ZEK::ZS_COLORf& newColor)
{
    color = ZS_COLORb (newColor.toARGB ());
}

unsigned* ZCFont::getColor (unsigned* out) const
{
    if (out)
        *out = color.toARGB ();
    return out;
}

void ZCFont::setHotSpot (int code)
{
    hotSpot = code;
}

// Glyph coordinates are fractions fixed at load, so swapping the texture changes neither layout
// nor measured widths.
void ZCFont::setTexture (ZS_TEXTURE* newTexture)
{
    texture = newTexture;
}

void ZCFont::setParentTransform (ZS_TRANSFORM* parent)
{
    // Only the pointer is kept, and print composes with it each time, so the parent must outlive
    // its use here or be replaced first.
    transform.parent = parent;
}

// Measures up to the next line feed only, so each line is aligned by its own width: 50 pixels wide
// starts at -25 when centred and at -50 when right-aligned.
float ZCFont::alignOffsetX (const wchar_t* line) const
{
    const float w = float (getTextWidth (line));
    switch (hotSpot)
    {
    case ZEK::HS_MU:
    case ZEK::HS_MID:
    case ZEK::HS_MD: return -w / 2.0f;
    case ZEK::HS_UR:
    case ZEK::HS_MR:
    case ZEK::HS_DR: return -w;
    default: return 0.0f;
    }
}

float ZCFont::alignOffsetY (const wchar_t* text) const
{
    float h = 0.0f;
    if (loaded)
    {
        // One more line than there are line feeds, so a trailing feed counts as an empty line. Two
        // lines of height 20 make 40, and the middle row starts at -20.
        int lines = 1;
        for (const wchar_t* p = text; p && *p; ++p)
            lines += *p == L'\n';
        h = float (lineHeight) * float (lines);
    }
    switch (hotSpot)
    {
    case ZEK::HS_ML:
    case ZEK::HS_MID:
    case ZEK::HS_MR: return -h / 2.0f;
    case ZEK::HS_DL:
    case ZEK::HS_MD:
    case ZEK::HS_DR: return -h;
    default: return 0.0f;
    }
}
