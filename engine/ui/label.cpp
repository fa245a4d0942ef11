#include "engine/ui/label.h"

#include <algorithm>

#include <pugixml.hpp>

#include "engine/data/math.h"
#include "engine/io/repository.h"
#include "engine/media/renderer.h"
#include "engine/shell/framework_state.h"

namespace ZEK
{
namespace
{
// What the font shows while its texture is released; null before there is a renderer.
ZS_TEXTURE* defaultTexture ()
{
    return ZCRenderer::s_instance ? ZCRenderer::s_instance->getDefaultTexture () : nullptr;
}
}

ZC_GUI_WLABEL::ZC_GUI_WLABEL (int id, const std::string& fontName, const std::string& fontTextureName,
                              const std::wstring& text)
    : ZC_GUI_OBJECT (id), fontName (fontName), fontTextureName (fontTextureName), text (text)
{
    type = GUI_TYPE_WLABEL;
    font.setParentTransform (transform);
}

ZC_GUI_WLABEL::~ZC_GUI_WLABEL ()
{
    releaseResources ();
}

void ZC_GUI_WLABEL::setText (const std::wstring& newText)
{
    text = newText;
    // The first read sizes the buffers for the text of that time; after it
    // they only grow, so that a changing count does not allocate every frame.
    if (font.loaded && text.size () + 1 > font.textBuffer.size ())
        font.reserve (unsigned (std::min<size_t> (text.size () + 1, ZCFont::kMaxChars)));
}

void ZC_GUI_WLABEL::setText (const std::string& utf8)
{
    setText (pugi::as_wide (utf8));
}

void ZC_GUI_WLABEL::setFontColor (unsigned argb)
{
    font.setColor (argb);
}

void ZC_GUI_WLABEL::setDisabledFontColor (unsigned argb)
{
    disabledColour = argb;
    disabledColourSet = true;
}

void ZC_GUI_WLABEL::setHotSpot (int code)
{
    font.setHotSpot (code);
}

void ZC_GUI_WLABEL::setLineHeight (int value)
{
    lineHeight = value;
    if (fontLoaded && value != 0)
        font.lineHeight = value;
}

void ZC_GUI_WLABEL::draw ()
{
    if (!visible)
        return;
    // A text is never a format: texts from descriptions, the table and
    // formatted values may hold a '%'.
    if (enabled || !disabledColourSet)
    {
        font.print (0.0f, 0.0f, L"%s", text.c_str ());
        return;
    }
    // The font keeps the enabled colour, whose alpha the fades set.
    unsigned argb = 0;
    font.getColor (&argb);
    const unsigned alpha = ((disabledColour >> 24) * (argb >> 24) + 127u) / 255u;
    font.setColor ((disabledColour & 0x00FFFFFFu) | (alpha << 24));
    font.print (0.0f, 0.0f, L"%s", text.c_str ());
    font.setColor (argb);
}

void ZC_GUI_WLABEL::restoreResources ()
{
    if (!g_repository)
        return;
    if (fontLoaded)
    {
        if (font.getTexture () == defaultTexture ())
            font.setTexture (g_repository->acquireTexture (fontTextureName.c_str ()));
        return;
    }
    ZS_TEXTURE* const texture = g_repository->acquireTexture (fontTextureName.c_str ());
    pugi::xml_document* const xml = g_repository->acquireXml (fontName.c_str ());
    if (!xml)
    {
        // Nobody would give the texture back: both are tried again next time.
        g_repository->releaseTexture (texture);
        return;
    }
    fontLoaded = true;
    font.load (xml, texture, unsigned (std::min<size_t> (text.size () + 1, ZCFont::kMaxChars)));
    if (lineHeight != 0)
        font.lineHeight = lineHeight;
    g_repository->release (xml);
}

void ZC_GUI_WLABEL::releaseResources ()
{
    ZS_TEXTURE* const texture = font.getTexture ();
    ZS_TEXTURE* const fallback = defaultTexture ();
    if (!texture || texture == fallback)
        return;
    if (g_repository)
        g_repository->releaseTexture (texture);
    font.setTexture (fallback);
}

void ZC_GUI_WLABEL::setAlpha (float value)
{
    unsigned argb = 0;
    font.getColor (&argb);
    font.setColor ((argb & 0x00FFFFFFu) | (unitToByte (value) << 24));
}
}
