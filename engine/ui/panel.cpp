/*
 * Implements two draggable GUI panels: one stretched quad, and a frame of nine quads whose corners
 * keep their size. Both hand their mouse passes to the same templates, in which a move sets hover,
 * a press over the panel sets focus and the grab, and the release turns these into a click. The
 * quads and the hit area are built by the first restoreResources that gets its textures; until
 * then a size is just stored and the pointer hits nothing. Later release and restore calls
 * exchange textures and keep the geometry.
 */
#include "engine/ui/panel.h"

#include <algorithm>

#include "engine/data/callback.h"
#include "engine/data/math.h"
#include "engine/io/repository.h"
#include "engine/media/quad.h"
#include "engine/media/renderer.h"
#include "engine/shell/framework_state.h"
#include "engine/shell/input.h"
#include "engine/ui/hit_area.h"
#include "engine/ui/widget_support.h"

namespace ZEK
{
namespace
{
constexpr int kLeftButton = 1;

// Texture addressing of the render-state word: 0 clamps, 1 wraps u, 2 wraps v, 3 both.
constexpr uint32_t kClamp = 0, kWrapU = 1, kWrapV = 2, kWrapBoth = 3;

// The record belongs to the widget and is reused, so a caller has to read the event before the
// widget reports its next one.
ZS_GUI_EVENT_RECORD* report (ZC_GUI_OBJECT& widget, int event)
{
    widget.record.event = event;
    return &widget.record;
}

// The pointer handling both panels share (P has hover, grabbed, grabX,
// grabY, movable, hitArea and dragCallback).
template <typename P>
ZS_GUI_EVENT_RECORD* panelMouseMove (P& panel)
{
    // Before the first successful restoreResources there is no hit area, which counts as a miss.
    const bool hit = panel.hitArea && panel.hitArea->test (panel.mouseX, panel.mouseY);
    int event = GUI_EVENT_NONE;
    if (hit && !panel.hover)
    {
        panel.hover = true;
        callGuiCallback (panel.enter, &panel);
        event = GUI_EVENT_ENTER;
    }
    else if (!hit && panel.hover)
    {
        panel.hover = false;
        callGuiCallback (panel.leave, &panel);
        event = GUI_EVENT_LEAVE;
    }
    // A drag replaces an enter or leave as the reported event, though their callbacks have already
    // run. With the panel at 100 and the press at 130, the grab is 30, so a pointer at 150 moves
    // the panel to 120. A fixed parent offset is contained in the grab and cancels out.
    if (panel.grabbed && panel.movable)
    {
        panel.setPosition (panel.mouseX - float (panel.grabX), panel.mouseY - float (panel.grabY), 0.0f);
        callGuiCallback (panel.dragCallback, &panel);
        event = GUI_EVENT_DRAG;
    }
    return event == GUI_EVENT_NONE ? nullptr : report (panel, event);
}

template <typename P>
ZS_GUI_EVENT_RECORD* panelKeyDown (P& panel)
{
    const ZCInput* input = ZCInput::instance ();
    if (!input || !input->isKeyPressed (kLeftButton))
        return nullptr;
    // hover comes from the last move pass and is not tested again here. A press elsewhere takes
    // the focus away, so a release over the panel afterwards is no click.
    if (!panel.hover)
    {
        panel.focused = false;
        return nullptr;
    }
    float x = 0.0f, y = 0.0f;
    guiPointer (x, y);
    panel.grabbed = true;
    panel.focused = true;
    // The grab is kept in whole pixels; the fraction is dropped.
    panel.grabX = truncToInt (x - panel.transform->position.x);
    panel.grabY = truncToInt (y - panel.transform->position.y);
    callGuiCallback (panel.press, &panel);
    return report (panel, GUI_EVENT_PRESS);
}

// Any release ends the grab: a grab that waited for a release over the
// panel would follow a pointer with no button held after one fast move.
template <typename P>
ZS_GUI_EVENT_RECORD* panelKeyUp (P& panel)
{
    const ZCInput* input = ZCInput::instance ();
    if (!input || !input->isKeyReleased (kLeftButton))
        return nullptr;
    panel.grabbed = false;
    // A click needs the press and the release over the panel: focused stands for the first, hover
    // for the second.
    if (!panel.hover || !panel.focused)
        return nullptr;
    callGuiCallback (panel.click, &panel);
    return report (panel, GUI_EVENT_CLICK);
}

// The slot owns its callback. Setting the one it already holds must not delete it, hence the
// comparison.
void replaceCallback (ZCCallback*& slot, ZCCallback* callback)
{
    if (slot != callback)
        delete slot;
    slot = callback;
}

// Measured from the vertices, so it gives the quad's present size, not that of its texture.
float quadWidth (const ZC_QUAD* quad)
{
    return quad->vertices[1].x - quad->vertices[0].x;
}

float quadHeight (const ZC_QUAD* quad)
{
    return quad->vertices[2].y - quad->vertices[0].y;
}
}

// ---- ZC_GUI_PANEL ----

ZC_GUI_PANEL::ZC_GUI_PANEL (int id, const std::string& textureName) : ZC_GUI_OBJECT (id), textureName (textureName)
{
    type = GUI_TYPE_PANEL;
}

ZC_GUI_PANEL::~ZC_GUI_PANEL ()
{
    releaseGuiTexture (sprite);
    delete sprite;
    delete hitArea;
    delete dragCallback;
}

void ZC_GUI_PANEL::setDragCallback (ZCCallback* callback)
{
    replaceCallback (dragCallback, callback);
}

void ZC_GUI_PANEL::draw ()
{
    if (sprite && visible)
        sprite->draw ();
}

ZS_GUI_EVENT_RECORD* ZC_GUI_PANEL::onKeyUp ()
{
    return panelKeyUp (*this);
}

ZS_GUI_EVENT_RECORD* ZC_GUI_PANEL::onKeyDown ()
{
    return panelKeyDown (*this);
}

ZS_GUI_EVENT_RECORD* ZC_GUI_PANEL::onMouseMove ()
{
    return panelMouseMove (*this);
}

void ZC_GUI_PANEL::setSize (int width, int height)
{
    size.set (float (width), float (height));
    if (!created)
    {
        // Remembered so that restoreResources does not replace this size with the texture's.
        sizeGiven = true;
        return;
    }
    sprite->setSize (size);
    // Set again after the size so that the quad stays centred on the transform, like the hit area.
    sprite->setHotSpot (HS_MID, 0.0f, 0.0f);
    hitArea->setWidth (size.x);
    hitArea->setHeight (size.y);
}

void ZC_GUI_PANEL::restoreResources ()
{
    // A panel that exists already just gets its texture back. If the first acquire fails, created
    // stays false and the next call tries again.
    if (created)
        restoreGuiTexture (sprite, textureName);
    else if (ZS_TEXTURE* texture = acquireGuiTexture (textureName))
    {
        sprite = new ZC_QUAD (texture, transform);
        if (!sizeGiven)
            size.set (float (texture->width), float (texture->height));
        hitArea = new ZC_HIT_AREA (HIT_AREA_RECT, transform, size.x, size.y);
        // Has to be set before setSize, which would otherwise take its early exit and leave the
        // quad without size and hot spot.
        created = true;
        setSize (truncToInt (size.x), truncToInt (size.y));
    }
    setAlpha (alpha);
}

void ZC_GUI_PANEL::releaseResources ()
{
    releaseGuiTexture (sprite);
}

// Passes the value to the quad without writing alpha, the field restoreResources applies.
void ZC_GUI_PANEL::setAlpha (float value)
{
    if (sprite)
        sprite->setAlpha (value);
}

// ---- ZC_GUI_PANEL9 ----

ZC_GUI_PANEL9::ZC_GUI_PANEL9 (int id) : ZC_GUI_OBJECT (id)
{
    type = GUI_TYPE_PANEL9;
}

ZC_GUI_PANEL9::~ZC_GUI_PANEL9 ()
{
    for (auto& row : pieces)
        for (ZC_QUAD* piece : row)
        {
            releaseGuiTexture (piece);
            delete piece;
        }
    delete hitArea;
    delete dragCallback;
}

void ZC_GUI_PANEL9::setDragCallback (ZCCallback* callback)
{
    replaceCallback (dragCallback, callback);
}

void ZC_GUI_PANEL9::draw ()
{
    // created stands for all nine pieces: createSprites makes either the full set or none, so no
    // piece needs a null check here.
    if (!created || !visible)
        return;
    for (auto& row : pieces)
        for (ZC_QUAD* piece : row)
            piece->draw ();
}

ZS_GUI_EVENT_RECORD* ZC_GUI_PANEL9::onKeyUp ()
{
    return panelKeyUp (*this);
}

ZS_GUI_EVENT_RECORD* ZC_GUI_PANEL9::onKeyDown ()
{
    return panelKeyDown (*this);
}

ZS_GUI_EVENT_RECORD* ZC_GUI_PANEL9::onMouseMove ()
{
    return panelMouseMove (*this);
}

void ZC_GUI_PANEL9::setSize (int width, int height)
{
    size.set (float (width), float (height));
    if (!created)
        return;
    // The order matters: placePieces reads the size that layout gives the centre piece.
    layout ();
    placePieces ();
}

bool ZC_GUI_PANEL9::createSprites ()
{
    ZS_TEXTURE* textures[3][3] = {};
    bool complete = true;
    // The acquire stands left of the && so that it runs for each name even after one has failed;
    // the block below gives back those that were found.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            complete = (textures[r][c] = acquireGuiTexture (textureNames[r][c])) && complete;
    if (!complete)
    {
        for (auto& row : textures)
            for (ZS_TEXTURE* texture : row)
                if (texture && g_repository)
                    g_repository->releaseTexture (texture);
        return false;
    }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
        {
            ZC_QUAD* piece = new ZC_QUAD (textures[r][c], nullptr);
            // Each piece has a transform of its own under the panel's, so moving the panel carries
            // all nine.
            piece->transform->parent = transform;
            // Edges repeat along their length, the centre both ways; the
            // corners are shown once and clamp.
            const bool middleColumn = c == 1, middleRow = r == 1;
            piece->renderState.addressing =
                middleColumn && middleRow ? kWrapBoth : middleColumn ? kWrapU : middleRow ? kWrapV : kClamp;
            pieces[r][c] = piece;
        }
    // The least size is that of the corners alone: with corners 16 wide on both sides, 32.
    minSize.set (quadWidth (pieces[0][0]) + quadWidth (pieces[0][2]), quadHeight (pieces[0][0]) + quadHeight (pieces[2][0]));
    hitArea = new ZC_HIT_AREA (HIT_AREA_RECT, transform, 0.0f, 0.0f);
    // Set before setSize, which returns early on a panel not yet created and would leave the
    // pieces unplaced and the hit area at 0 x 0.
    created = true;
    // A size given before (or none, 0) is clamped as setSize clamps later
    // ones: below the corners the centre and edges would turn inside out.
    setSize (truncToInt (size.x), truncToInt (size.y));
    return true;
}

void ZC_GUI_PANEL9::layout ()
{
    size.set (std::max (size.x, minSize.x), std::max (size.y, minSize.y));
    // What the corners leave for the centre: a width of 200 with corners of 16 gives 168. The
    // clamp above keeps this from going below 0.
    const float cw = size.x - quadWidth (pieces[0][0]) - quadWidth (pieces[0][2]);
    const float ch = size.y - quadHeight (pieces[0][0]) - quadHeight (pieces[2][0]);
    const auto stretch = [] (ZC_QUAD* piece, float width, float height) {
        // Edges stretch along their length and keep their own thickness. The texture coordinates
        // are fitted after the size, so that the picture repeats and is not drawn out.
        piece->setSize (width, height);
        piece->fitUvToSize ();
    };
    stretch (pieces[1][1], cw, ch);
    stretch (pieces[0][1], cw, quadHeight (pieces[0][1]));
    stretch (pieces[2][1], cw, quadHeight (pieces[2][1]));
    stretch (pieces[1][0], quadWidth (pieces[1][0]), ch);
    stretch (pieces[1][2], quadWidth (pieces[1][2]), ch);
    // The pieces are centred on the position, so the hit area is too.
    hitArea->setWidth (size.x);
    hitArea->setHeight (size.y);
    transform->anchor.x = size.x * 0.5f;
    transform->anchor.y = size.y * 0.5f;
}

void ZC_GUI_PANEL9::placePieces ()
{
    // With a centre 168 wide, halfW is 84: the left column is shifted by 84, the middle by 0 and
    // the right by -84. Piece (0, 0) gets hot spot 8, the centre 4 and piece (2, 2) 0.
    const float halfW = quadWidth (pieces[1][1]) * 0.5f;
    const float halfH = quadHeight (pieces[1][1]) * 0.5f;
    // Piece (r, c) is anchored on the point that faces the centre, the
    // mirrored hot spot 8 - (3 r + c), and shifted out by half the centre.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            pieces[r][c]->setHotSpot (8 - (3 * r + c), halfW * float (1 - c), halfH * float (1 - r));
}

void ZC_GUI_PANEL9::restoreResources ()
{
    // Sizes and placing outlive releaseResources, so an existing panel needs its textures and no
    // new layout.
    if (created)
    {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                restoreGuiTexture (pieces[r][c], textureNames[r][c]);
    }
    else if (!createSprites ())
        return;
    setAlpha (alpha);
}

void ZC_GUI_PANEL9::releaseResources ()
{
    for (auto& row : pieces)
        for (ZC_QUAD* piece : row)
            releaseGuiTexture (piece);
}

void ZC_GUI_PANEL9::setAlpha (float value)
{
    // The pieces are null until createSprites has succeeded, and the alpha may be set before that.
    for (auto& row : pieces)
        for (ZC_QUAD* piece : row)
            if (piece)
                piece->setAlpha (value);
}
}
