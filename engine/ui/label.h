// A text label: one line or block of wide text drawn with a bitmap font at
// the element's position, aligned on the font's hot spot. The font's glyphs
// are read at the first restore and kept; later releases and restores swap
// only its texture.
#pragma once

#include <string>

#include "engine/media/font.h"
#include "engine/ui/gui_object.h"

namespace ZEK
{
class ZC_GUI_WLABEL : public ZC_GUI_OBJECT
{
public:
    ZCFont font;                 // under the label's transform; white, centred until told otherwise
    std::string fontName;        // resource name of the glyph description
    std::string fontTextureName; // resource name of the page texture
    int lineHeight = 0;          // 0: the description's; else replaces it when the font is read
    bool fontLoaded = false;     // the description has been read

    // Acquires nothing: the font comes at the first restore.
    ZC_GUI_WLABEL (int id, const std::string& fontName, const std::string& fontTextureName, const std::wstring& text);
    // Gives a held texture back.
    ~ZC_GUI_WLABEL () override;

    // Drawn literally, '%' included. The font's buffers grow when the text
    // outgrows them and never shrink (HUD labels change every frame).
    void setText (const std::wstring& text);
    void setText (const std::string& utf8);
    const std::wstring& getText () const { return text; }

    void setFontColor (unsigned argb);
    // The colour the text takes while the label is disabled ("FONT_COLOR_DISABLED"),
    // its alpha scaled by the label's own (a fading window fades it too);
    // without one a disabled label looks like an enabled one.
    void setDisabledFontColor (unsigned argb);
    // 0..8 (HOT_SPOT): how the text sits around the position.
    void setHotSpot (int code);
    // Applies at once when the font is read, else when it is.
    void setLineHeight (int value);

    void draw () override;
    // First time: the description and the texture; later: the texture only
    // while the font shows the default one. Without the description nothing
    // is kept and both are tried again next time.
    void restoreResources () override;
    // The texture goes back; the font shows the default texture.
    void releaseResources () override;
    // The text colour's alpha (0..1); red, green and blue stay.
    void setAlpha (float value) override;

private:
    std::wstring text;
    unsigned disabledColour = 0;
    bool disabledColourSet = false;
};
}
