/*
 * Edits a single line of text laid over a background quad and draws it with a blinking caret.
 * restoreResources builds the font, background, input area and text anchor together, and created
 * tells the other methods that they exist; settings given earlier wait in members and are applied
 * there. Positions chain from the box's transform through areaNode and textAnchor to the font's
 * glyph quad. onKeyDown changes focus, text and caret, update runs the blink, and draw finds the
 * caret's pixel position. The caret must stay within 0 and text.size (), because erase and insert
 * use it as an index.
 */
#include "engine/ui/line_box.h"

#include <pugixml.hpp>

#include "engine/io/repository.h"
#include "engine/media/quad.h"
#include "engine/media/renderer.h"
#include "engine/media/simple_font.h"
#include "engine/os/keys.h"
#include "engine/shell/framework_state.h"
#include "engine/shell/input.h"
#include "engine/ui/hit_area.h"
#include "engine/ui/widget_support.h"

namespace ZEK
{
namespace
{
constexpr int kFontBufferChars = 600;
// Half the font size the layout was made for: the text's margin from the
// input area's left edge.
constexpr float kTextMargin = 10.0f;
// The caret glyph sits this far left of the position it marks.
constexpr int kCaretShift = 2;

// Accepts null, so the failure path in restoreResources can pass both textures without knowing
// which one is missing.
void releaseIfHeld (ZS_TEXTURE* texture)
{
    if (texture && g_repository)
        g_repository->releaseTexture (texture);
}
}

ZC_GUI_LINEBOX::ZC_GUI_LINEBOX (int id, const std::string& textureName, const std::string& fontName,
                                const std::string& fontTextureName)
    : ZC_GUI_OBJECT (id), textureName (textureName), fontTextureName (fontTextureName), fontName (fontName)
{
    type = GUI_TYPE_LINEBOX;
}

ZC_GUI_LINEBOX::~ZC_GUI_LINEBOX ()
{
    // Runs first because it reaches the textures through background and font, which are deleted
    // next.
    releaseResources ();
    delete background;
    if (ownsFont)
        delete font;
    // The area and the text anchor both point at areaNode, so the node is deleted after them.
    delete inputArea;
    delete textAnchor;
    delete areaNode;
}

float ZC_GUI_LINEBOX::areaWidth () const
{
    return inputArea ? inputArea->width : 0.0f;
}

void ZC_GUI_LINEBOX::setText (const std::wstring& value)
{
    // A later call replaces the waiting text; the limits are checked when restoreResources passes
    // it in again.
    if (!created)
    {
        pendingText = value;
        return;
    }
    const float width = float (font->getLineWidth (value.c_str ()));
    // An oversized text is refused whole, not cut: with maxLength 5, six characters leave the old
    // text and caret as they were. A text exactly as wide as a limit still passes. excludedChars
    // is not consulted here.
    if (value.size () > maxLength || width > areaWidth () || width > float (maxPixelWidth))
        return;
    text = value;
    // After it, so that typing continues the text (the checks above keep
    // it within the length limit).
    caret = unsigned (text.size ());
}

void ZC_GUI_LINEBOX::setMaxLength (int value)
{
    // No limit is stored as the largest value, so the size comparisons need no special case. Text
    // already held is not shortened.
    maxLength = value > 0 ? unsigned (value) : UINT_MAX;
}

void ZC_GUI_LINEBOX::setMaxPixelWidth (int value)
{
    maxPixelWidth = value > 0 ? value : INT_MAX;
}

void ZC_GUI_LINEBOX::setBlinkTime (float value)
{
    blinkTime = blinkTimer = value;
    caretVisible = true;
}

void ZC_GUI_LINEBOX::setInputArea (float left, float top, float right, float bottom)
{
    // Stored before the early return, so that restoreResources can apply insets given before the
    // area exists.
    areaLeft = left;
    areaTop = top;
    areaRight = right;
    areaBottom = bottom;
    if (!inputArea)
        return;
    // The quad's corners give its size: 200 by 40 with insets of 4 leaves 192 by 32. Unequal
    // insets move the middle: left 20 and right 4 shift it by 8.
    const float width = background->vertices[1].x - background->vertices[0].x - left - right;
    const float height = background->vertices[2].y - background->vertices[0].y - top - bottom;
    inputArea->setWidth (width);
    inputArea->setHeight (height);
    // The node is the area's middle: the hit test measures from its anchor,
    // the text from its position.
    areaNode->setPosition ((left - right) * 0.5f, (top - bottom) * 0.5f, 0.0f);
    areaNode->setAnchor (width * 0.5f, height * 0.5f, 0.0f);
    // The text anchor's x depends on half the area's width, so it is placed again.
    setAlignment (alignment);
}

void ZC_GUI_LINEBOX::setAlignment (int hotSpot)
{
    if (!font)
    {
        pendingAlignment = hotSpot;
        return;
    }
    const float halfWidth = areaWidth () * 0.5f;
    // The column is the code modulo 3: 3, 4 and 5 give 0, 1 and 2. Adding 3 before the second
    // modulo keeps negative codes in range, so -1 gives 2.
    switch (((hotSpot % 3) + 3) % 3)
    {
    case 0:
        alignment = HS_ML;
        // In an area 192 wide, left-aligned text starts at 10 - 96 = -86 from the middle.
        textAnchor->setPosition (kTextMargin - halfWidth, 0.0f, 0.0f);
        break;
    case 1:
        alignment = HS_MID;
        textAnchor->setPosition (0.0f, 0.0f, 0.0f);
        break;
    default:
        alignment = HS_MR;
        textAnchor->setPosition (kTextMargin + halfWidth, 0.0f, 0.0f);
        break;
    }
}

void ZC_GUI_LINEBOX::setTextColour (ZS_COLORb colour)
{
    textColour = colour;
    if (font)
    {
        font->setColor (colour.argb);
        // The text's opacity includes the colour's alpha byte, so it is worked out again for the
        // new colour.
        setAlpha (alpha);
    }
}

ZS_GUI_EVENT_RECORD* ZC_GUI_LINEBOX::update ()
{
    if (!focused)
    {
        // onKeyDown merely clears focused when a click lands outside; the caret disappears here,
        // at the next update.
        caretVisible = false;
        return nullptr;
    }
    if (blinkTimer > 0.0f)
        blinkTimer -= g_frameTime;
    // The timer restarts from the full period and drops any overshoot, so one long frame toggles
    // the caret once.
    if (blinkTimer <= 0.0f)
    {
        blinkTimer = blinkTime;
        caretVisible = !caretVisible;
    }
    return nullptr;
}

void ZC_GUI_LINEBOX::draw ()
{
    if (!created || !visible)
        return;
    background->draw ();
    // The glyph quad hangs under the text anchor: positions are from it. The
    // pen moves as getLineWidth measures, so the width rules see what is drawn.
    font->alignment = alignment;
    const int y = truncToInt (-areaBottom);
    int pen = font->alignOffsetX (text.c_str ());
    int caretX = pen;
    for (size_t i = 0; i < text.size (); ++i)
    {
        // The caret stands before the character with its index, so it takes the pen position from
        // before that character is drawn.
        if (i == caret)
            caretX = pen;
        const int advance = font->drawChar (text[i], pen, y);
        if (advance > 0)
            pen += advance + font->characterSpacing;
    }
    // At the end of the text no character matches the caret, so the final pen position is used;
    // for empty text that is the starting offset.
    if (caret >= text.size ())
        caretX = pen;
    if (caretVisible)
        font->drawChar (L'|', caretX - kCaretShift, y);
}

bool ZC_GUI_LINEBOX::mayInsert (wchar_t c) const
{
    const ZCInput* input = ZCInput::instance ();
    const int width = font->getLineWidth (text.c_str ());
    // The area must have room for the new character twice, spacing included: text 150 wide, an
    // advance of 10 and spacing 1 need more than 150 + 2 * 11 = 172.
    return c != 0 && c != L'\t' && text.size () < maxLength && width < maxPixelWidth && input &&
           !ZCInput::isControlKey (input->lastKey) && excludedChars.find (c) == std::wstring::npos &&
           areaWidth () > float (width + 2 * (font->getCharAdvance (c) + charSpacing));
}

ZS_GUI_EVENT_RECORD* ZC_GUI_LINEBOX::onKeyDown ()
{
    const ZCInput* input = ZCInput::instance ();
    if (!input)
        return nullptr;
    // A click settles the focus and returns, so it does not also edit. With focusLocked the branch
    // is skipped and focused keeps its value.
    if (input->isKeyPressed (os::keyLeftButton) && !focusLocked)
    {
        float x = 0.0f, y = 0.0f;
        guiPointer (x, y);
        focused = inputArea && inputArea->test (x, y);
        if (!focused)
            return nullptr;
        // The caret shows where typing goes from the click on.
        blinkTimer = blinkTime;
        caretVisible = true;
        record.event = GUI_EVENT_PRESS;
        return &record;
    }
    // mayInsert uses the font without a null test, so editing has to wait for created.
    if (!focused || !created)
        return nullptr;
    if (input->lastKey != 0)
    {
        blinkTimer = blinkTime;
        caretVisible = true;
    }
    switch (input->lastKey)
    {
    case os::keyBackspace:
        // The caret steps back first and then indexes the character to remove: "abc" with caret 2
        // becomes "ac" with caret 1.
        if (caret > 0)
            text.erase (--caret, 1);
        return nullptr;
    case os::keyLeft:
        if (caret > 0)
            --caret;
        return nullptr;
    case os::keyRight:
        if (caret < text.size ())
            ++caret;
        return nullptr;
    case os::keyDelete:
        if (caret < text.size ())
            text.erase (caret, 1);
        return nullptr;
    default: break;
    }
    // What the shell says this key press typed (one character here).
    const wchar_t c = input->text[0];
    if (!mayInsert (c))
        return nullptr;
    text.insert (caret++, 1, c);
    record.event = GUI_EVENT_VALUE_CHANGED;
    return &record;
}

void ZC_GUI_LINEBOX::restoreResources ()
{
    if (created)
    {
        restoreGuiTexture (background, textureName);
        restoreGuiTexture (font->glyphQuad, fontTextureName);
        setAlpha (alpha);
        return;
    }
    // Without the font's description nothing is kept: all is tried again
    // at the next restore.
    pugi::xml_document* const xml = g_repository ? g_repository->acquireXml (fontName.c_str ()) : nullptr;
    if (!xml)
        return;
    ZS_TEXTURE* const backgroundTexture = acquireGuiTexture (textureName);
    ZS_TEXTURE* const fontTexture = acquireGuiTexture (fontTextureName);
    // One missing texture cancels the whole build. What was acquired goes back and created stays
    // false, so the next restore starts over.
    if (!backgroundTexture || !fontTexture)
    {
        releaseIfHeld (backgroundTexture);
        releaseIfHeld (fontTexture);
        g_repository->release (xml);
        return;
    }
    font = new ZCSimpleFont (xml->child ("font"), fontTexture, kFontBufferChars);
    g_repository->release (xml);
    font->characterSpacing = charSpacing;
    font->setColor (textColour.argb);
    background = new ZC_QUAD (backgroundTexture, transform);
    background->setHotSpot (HS_MID, 0.0f, 0.0f);
    areaNode = new ZS_TRANSFORM;
    areaNode->parent = transform;
    // Starts at the background's full size; setInputArea below takes off the insets.
    inputArea = new ZC_HIT_AREA (HIT_AREA_RECT, areaNode, float (backgroundTexture->width),
                                 float (backgroundTexture->height));
    textAnchor = new ZS_TRANSFORM;
    textAnchor->parent = areaNode;
    font->glyphQuad->transform->parent = textAnchor;
    // Must be set before the waiting text is applied: otherwise setText would only store it as
    // pending again, and the reset below would lose it.
    created = true;
    setAlignment (HS_ML);
    setInputArea (areaLeft, areaTop, areaRight, areaBottom);
    // What a description (or an early caller) set waited for the font and the area.
    if (pendingAlignment)
        setAlignment (*pendingAlignment);
    // Comes after setInputArea, because setText measures against the area's final width.
    if (pendingText)
        setText (*pendingText);
    pendingAlignment.reset ();
    pendingText.reset ();
    setAlpha (alpha);
}

void ZC_GUI_LINEBOX::releaseResources ()
{
    // Only textures are given back. The objects and created stay, so the next restore takes the
    // short branch and the text and caret survive.
    releaseGuiTexture (background);
    if (font)
        releaseGuiTexture (font->glyphQuad);
}

void ZC_GUI_LINEBOX::setAlpha (float value)
{
    if (background)
        background->setAlpha (value);
    // The colour's top byte scales the value: 0x80 with a value of 0.5 gives about 0.25.
    if (font)
        font->setAlpha (float (textColour.argb >> 24) / 255.0f * value);
}
}
