// The line box: a one-line text input with a blinking caret. A click in its
// input area focuses it (one outside takes the focus away, unless locked);
// a focused box takes typed characters within its limits (length, pixel
// width, the area's width, excluded characters), Backspace, Delete, Left
// and Right.
#pragma once

#include <climits>
#include <optional>
#include <string>

#include "engine/data/math.h"
#include "engine/ui/gui_object.h"

class ZCSimpleFont;

namespace ZEK
{
class ZC_HIT_AREA;
class ZC_QUAD;

class ZC_GUI_LINEBOX : public ZC_GUI_OBJECT
{
public:
    // The input area's insets from the background's edges.
    float areaLeft = 4.0f, areaTop = 4.0f, areaRight = 4.0f, areaBottom = 4.0f;
    int charSpacing = 0;               // extra pixels after each character (the font's)
    std::wstring text;
    std::wstring excludedChars;        // never inserted by typing
    ZC_HIT_AREA* inputArea = nullptr;  // owned; on areaNode
    ZS_TRANSFORM* areaNode = nullptr;  // owned; under the box's transform, its anchor at the area's centre
    ZCSimpleFont* font = nullptr;      // owned when ownsFont
    ZC_QUAD* background = nullptr;     // owned; on the box's transform, centred
    std::string textureName, fontTextureName, fontName;
    ZS_COLORb textColour;              // opaque white
    ZS_TRANSFORM* textAnchor = nullptr; // owned; under areaNode: where the text starts
    int alignment = 3;                 // 3 left, 4 centre, 5 right (hot-spot codes)
    unsigned caret = 0;                // 0 .. text length
    unsigned maxLength = UINT_MAX;     // code points
    int maxPixelWidth = INT_MAX;
    bool caretVisible = true;
    bool focusLocked = false;
    float blinkTime = 0.5f, blinkTimer = 0.5f;
    bool ownsFont = true;
    bool created = false;
    // What setText and setAlignment were given before the font and the
    // input area existed: applied when they do.
    std::optional<std::wstring> pendingText;
    std::optional<int> pendingAlignment;

    // Acquires nothing: background, font and input area come at the first restore.
    ZC_GUI_LINEBOX (int id, const std::string& textureName, const std::string& fontName,
                    const std::string& fontTextureName);
    // Gives the held textures back.
    ~ZC_GUI_LINEBOX () override;

    const std::wstring& getText () const { return text; }
    unsigned getCaret () const { return caret; }
    bool isFocused () const { return focused; }
    // Replaced whole, the caret after it, only when it fits: length, input
    // area width and pixel width; else nothing. Before the first restore it
    // waits for it.
    void setText (const std::wstring& value);
    void setExcludedChars (const std::wstring& chars) { excludedChars = chars; }
    // 0 (or less) means no limit.
    void setMaxLength (int value);
    void setMaxPixelWidth (int value);
    // Shows the caret and starts a blink period of value seconds.
    void setBlinkTime (float value);
    // The input area's insets; applied at once when the area exists.
    void setInputArea (float left, float top, float right, float bottom);
    // Any hot-spot code: its column gives left, centre or right. Before the
    // font exists it waits for it.
    void setAlignment (int hotSpot);
    // While set, clicks neither give nor take the focus.
    void setFocusLocked (bool value) { focusLocked = value; }
    // textColour, and the font's colour when it exists.
    void setTextColour (ZS_COLORb colour);

    // The caret's blink while focused; hidden while not. Reports nothing.
    ZS_GUI_EVENT_RECORD* update () override;
    // Background, text and caret; nothing while hidden.
    void draw () override;
    // A click focuses or unfocuses (a press, and the caret's blink begun
    // afresh, when it focuses); a focused box edits: a typed character
    // reports a value change.
    ZS_GUI_EVENT_RECORD* onKeyDown () override;
    ZS_GUI_EVENT_RECORD* onMouseMove () override { return nullptr; }
    void restoreResources () override;
    void releaseResources () override;
    void setAlpha (float value) override;

private:
    float areaWidth () const;
    bool mayInsert (wchar_t c) const;
};
}
