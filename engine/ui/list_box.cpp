/*
 * Keeps rows of text with a selected index and draws the first drawnRows of them over a panel. The
 * first restoreResources that finds what it needs builds the font, bars and hit area and sets
 * created. rowHeight places the rows in draw and turns a click's y into a row in onKeyDown, so
 * both must use the same geometry. onMouseMove sets focused from the hit area, and the key
 * handlers do nothing without it. The bars hang under the list's transform, while the text is
 * placed from the panel's composed position.
 */
#include "engine/ui/list_box.h"

#include <algorithm>

#include <pugixml.hpp>

#include "engine/data/math.h"
#include "engine/io/repository.h"
#include "engine/media/quad.h"
#include "engine/media/simple_font.h"
#include "engine/shell/framework_state.h"
#include "engine/shell/input.h"
#include "engine/os/keys.h"
#include "engine/ui/hit_area.h"
#include "engine/ui/panel.h"
#include "engine/ui/widget_support.h"

namespace ZEK
{
namespace
{
constexpr int kFontBufferChars = 600;

// A bar quad of the texture on its own transform under parent, centred.
ZC_QUAD* makeBar (ZS_TEXTURE* texture, ZS_TRANSFORM* parent)
{
    ZC_QUAD* quad = new ZC_QUAD (texture, nullptr);
    quad->transform->parent = parent;
    quad->setHotSpot (HS_MID, 0.0f, 0.0f);
    return quad;
}

void drawBarAt (ZC_QUAD* quad, float y)
{
    // One quad serves several rows: draw moves it and draws it again for each.
    quad->transform->position.x = 0.0f;
    quad->transform->position.y = y;
    quad->draw ();
}

void resizeBar (ZC_QUAD* quad, float width, float height)
{
    // rowQuad stays null when no row texture was named.
    if (!quad)
        return;
    quad->setSize (width, height);
    quad->setHotSpot (HS_MID, 0.0f, 0.0f);
}

void releaseIfHeld (ZS_TEXTURE* texture)
{
    if (texture && g_repository)
        g_repository->releaseTexture (texture);
}
}

ZC_GUI_LISTBOX::ZC_GUI_LISTBOX (int id, const std::string& selectionTextureName, const std::string& panelTextureName,
                                const std::string& sliderTextureName, const std::string& fontName,
                                const std::string& fontTextureName)
    : ZC_GUI_OBJECT (id), selectionTextureName (selectionTextureName), fontTextureName (fontTextureName),
      sliderTextureName (sliderTextureName), panelTextureName (panelTextureName), fontName (fontName),
      panel (new ZC_GUI_PANEL (1, panelTextureName))
{
    type = GUI_TYPE_LISTBOX;
    // The panel exists from construction on, so the other methods use it without a null test; its
    // sprite does need one.
    panel->movable = false;
    panel->transform->parent = transform;
}

ZC_GUI_LISTBOX::~ZC_GUI_LISTBOX ()
{
    // Textures are given back while the quads that hold them still exist. The hit area sits on the
    // panel's transform, so it is deleted before the panel.
    releaseResources ();
    delete selectionQuad;
    delete rowQuad;
    delete font;
    delete hitArea;
    delete panel;
}

void ZC_GUI_LISTBOX::addItem (const char* utf8)
{
    // Widens the text and goes through the other overload, so the maxItems limit is kept in one
    // place.
    if (utf8)
        addItem (pugi::as_wide (utf8).c_str ());
}

void ZC_GUI_LISTBOX::addItem (const wchar_t* text)
{
    if (text && items.size () < maxItems)
        items.emplace_back (text);
}

void ZC_GUI_LISTBOX::clear ()
{
    items.clear ();
    selected = -1;
}

std::wstring ZC_GUI_LISTBOX::getItem (int index) const
{
    // The selection is a common argument, and it is -1 after clear.
    return index >= 0 && index < getCount () ? items[size_t (index)] : std::wstring ();
}

const wchar_t* ZC_GUI_LISTBOX::getSelectedText () const
{
    // The pointer leads into the stored row, so it must not be kept across addItem or clear, which
    // can move or destroy the strings.
    return selected >= 0 && selected < getCount () ? items[size_t (selected)].c_str () : nullptr;
}

void ZC_GUI_LISTBOX::selectByText (const std::wstring& text)
{
    // Searches from the end so that the last of equal rows wins: in "a", "b", "a" the text "a"
    // selects row 2.
    for (int i = getCount () - 1; i >= 0; --i)
        if (items[size_t (i)] == text)
        {
            selected = i;
            return;
        }
}

void ZC_GUI_LISTBOX::setVisibleCount (int n)
{
    // shareRowHeight divides by this number, hence the floor of 1.
    drawnRows = std::max (n, 1);
    if (created)
        shareRowHeight (panelHeight ());
}

void ZC_GUI_LISTBOX::setRowTexture (const std::string& name, int drawCount)
{
    rowTextureName = name;
    // draw takes the smaller of this and the item count, so kAllRows works as no limit without
    // being tested for.
    drawnRows = drawCount == 0 ? kAllRows : std::max (drawCount, 1);
}

void ZC_GUI_LISTBOX::setFontColor (unsigned argb)
{
    // Overwrites the selected colour too, so a different one has to be set after this call.
    normalColour = selectedColour = argb;
    if (font)
        font->setColor (argb);
}

void ZC_GUI_LISTBOX::setSelectedColor (unsigned argb)
{
    selectedColour = argb;
}

float ZC_GUI_LISTBOX::panelWidth () const
{
    const ZC_QUAD* sprite = panel->sprite;
    // Measured between the sprite's corners; 0 while the panel has no sprite.
    return sprite ? sprite->vertices[1].x - sprite->vertices[0].x : 0.0f;
}

float ZC_GUI_LISTBOX::panelHeight () const
{
    const ZC_QUAD* sprite = panel->sprite;
    return sprite ? sprite->vertices[2].y - sprite->vertices[0].y : 0.0f;
}

// The division drops the remainder: 100 pixels for 3 rows gives 33 each, and 2 pixels for 3 rows
// gives 0, which is raised to 1.
void ZC_GUI_LISTBOX::shareRowHeight (float height)
{
    // A panel lower than its rows would give 0, and the row pick divides by it.
    rowHeight = std::max (truncToInt (height) / drawnRows, 1);
}

void ZC_GUI_LISTBOX::draw ()
{
    if (!created || !visible)
        return;
    panel->draw ();
    const int n = std::min (getCount (), drawnRows);
    if (n < 1)
        return;
    // The bars are positioned relative to their parent, but drawText is given final coordinates,
    // so the panel's composed position is needed for the text.
    ZS_TRANSFORM world;
    panel->transform->compose (world);
    const float w = panelWidth ();
    const float h = panelHeight ();
    const int lineHeight = font->lineHeight;
    // The margins are described ints: near INT_MAX their sums are taken wide.
    const int left = truncToInt (world.position.x - (w * 0.5f - w / 20.0f));
    // left lies a twentieth of the width inside the panel's edge: at 200 wide, 90 to the left of
    // the middle.
    const int textX = clampToI32 (int64_t (left) + leftMargin);
    for (int i = 0; i < n; ++i)
    {
        // The middle of row i, measured from the panel's middle: a height of 90 with rows of 30
        // gives -30, 0 and 30.
        const float rowY = float (rowHeight * i) - h * 0.5f + float (rowHeight / 2);
        if (rowQuad)
            drawBarAt (rowQuad, rowY);
        unsigned colour = normalColour;
        if (i == selected)
        {
            // Drawn after the row background and before the text, so it covers the one and lies
            // under the other.
            drawBarAt (selectionQuad, rowY);
            colour = selectedColour;
        }
        // The colour's own alpha and the list's (a fading window) both apply.
        font->setColor (colour);
        font->setAlpha (float (colour >> 24) / 255.0f * alpha);
        // The row's middle less half a text line: with height 90, rows of 30 and lines of 20, row
        // 0 starts 45 - 15 + 10 = 40 above the panel's middle.
        const float lineTop =
            float (rowHeight * i) + world.position.y - (h * 0.5f - float (rowHeight / 2) + float (lineHeight / 2));
        const int textY = clampToI32 (int64_t (truncToInt (lineTop)) + upperMargin);
        // Plain text: a row is never a format ('%' is drawn as it stands).
        font->drawText (textX, textY, items[size_t (i)].c_str ());
    }
}

ZS_GUI_EVENT_RECORD* ZC_GUI_LISTBOX::onKeyUp ()
{
    const ZCInput* input = ZCInput::instance ();
    if (!focused || !input)
        return nullptr;
    const int last = getCount () - 1;
    // On an empty list last is -1, so Down leaves the selection at -1 instead of naming a row that
    // does not exist.
    if (input->isKeyReleased (os::keyDown))
        selected = selected >= last ? last : selected + 1;
    else if (input->isKeyReleased (os::keyUp))
        selected = std::max (selected - 1, 0);
    return nullptr;
}

ZS_GUI_EVENT_RECORD* ZC_GUI_LISTBOX::onKeyDown ()
{
    const ZCInput* input = ZCInput::instance ();
    if (!created || !focused || !input || !input->isKeyPressed (os::keyLeftButton))
        return nullptr;
    float x = 0.0f, y = 0.0f;
    guiPointer (x, y);
    // focused dates from the last mouse move, so the pointer is tested again at the press itself.
    if (!hitArea->test (x, y))
        return nullptr;
    ZS_TRANSFORM world;
    transform->compose (world);
    // The distance from the panel's top edge divided by the row height: 70 pixels down with rows
    // of 30 gives row 2.
    const int row = std::max (truncToInt ((y - world.position.y + panelHeight () * 0.5f) / float (rowHeight)), 0);
    // With no rows this gives -1, and the press is still reported.
    selected = row >= getCount () ? getCount () - 1 : row;
    record.event = GUI_EVENT_PRESS;
    return &record;
}

ZS_GUI_EVENT_RECORD* ZC_GUI_LISTBOX::onMouseMove ()
{
    // Without a hit area, before the first restore, the list cannot gain focus here.
    focused = hitArea && hitArea->test (mouseX, mouseY);
    return nullptr;
}

void ZC_GUI_LISTBOX::setSize (int width, int height)
{
    if (!created)
    {
        sizeGiven = true;
        givenWidth = width;
        givenHeight = height;
        return;
    }
    hitArea->setWidth (float (width));
    hitArea->setHeight (float (height));
    shareRowHeight (float (height));
    panel->setSize (width, height);
    const float lineHeight = float (font->lineHeight);
    // The bars span the list's width but are one text line high, whatever the row height.
    resizeBar (selectionQuad, float (width), lineHeight);
    resizeBar (rowQuad, float (width), lineHeight);
}

void ZC_GUI_LISTBOX::restoreResources ()
{
    if (created)
    {
        panel->restoreResources ();
        restoreGuiTexture (selectionQuad, selectionTextureName);
        restoreGuiTexture (rowQuad, rowTextureName);
        restoreGuiTexture (font->glyphQuad, fontTextureName);
        setAlpha (alpha);
        return;
    }
    // Without the font's description nothing is kept: all is tried again
    // at the next restore.
    pugi::xml_document* const xml = g_repository ? g_repository->acquireXml (fontName.c_str ()) : nullptr;
    if (!xml)
        return;
    ZS_TEXTURE* const fontTexture = acquireGuiTexture (fontTextureName);
    ZS_TEXTURE* const selectionTexture = acquireGuiTexture (selectionTextureName);
    ZS_TEXTURE* const rowTexture = rowTextureName.empty () ? nullptr : acquireGuiTexture (rowTextureName);
    // Comes before any measuring, since panelWidth and panelHeight read the panel's sprite.
    panel->restoreResources ();
    // A missing row texture counts as a failure only when one was named.
    if (!fontTexture || !selectionTexture || (!rowTextureName.empty () && !rowTexture) || !panel->created)
    {
        releaseIfHeld (fontTexture);
        releaseIfHeld (selectionTexture);
        releaseIfHeld (rowTexture);
        g_repository->release (xml);
        return;
    }
    font = new ZCSimpleFont (xml->child ("font"), fontTexture, kFontBufferChars);
    g_repository->release (xml);
    font->setColor (normalColour);
    shareRowHeight (panelHeight ());
    if (rowTexture)
    {
        rowQuad = makeBar (rowTexture, transform);
        // Rows take the height of the row texture in place of the shared height set just above.
        rowHeight = std::max (truncToInt (rowQuad->vertices[2].y - rowQuad->vertices[0].y), 1);
    }
    selectionQuad = makeBar (selectionTexture, transform);
    hitArea = new ZC_HIT_AREA (HIT_AREA_RECT, panel->transform, panelWidth (), panelHeight ());
    created = true;
    // created has to be set by now, or setSize would only store the size again.
    if (sizeGiven)
        setSize (givenWidth, givenHeight);
    setAlpha (alpha);
}

void ZC_GUI_LISTBOX::releaseResources ()
{
    // The quads, font and hit area stay and created remains true, so the next restore only fetches
    // textures again.
    panel->releaseResources ();
    releaseGuiTexture (selectionQuad);
    releaseGuiTexture (rowQuad);
    if (font)
        releaseGuiTexture (font->glyphQuad);
}

void ZC_GUI_LISTBOX::setAlpha (float value)
{
    panel->alpha = value;
    panel->setAlpha (value);
    if (selectionQuad)
        selectionQuad->setAlpha (value);
    if (rowQuad)
        rowQuad->setAlpha (value);
    // The text takes it when drawn.
}
}
