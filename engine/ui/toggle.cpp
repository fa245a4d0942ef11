/*
 * Runs a two-state switch whose knob slides across a background picture. The first successful
 * restore builds both quads and the hit area; until then drawing, presses and state changes do
 * nothing. A press flips the state at once and queues a move in bots, which update must advance
 * for the knob to travel. The flag animationDone links the two ends: it drops when a slide starts
 * and returns through the finish callback.
 */
#include "engine/ui/toggle.h"

#include "engine/core/bots.h"
#include "engine/media/quad.h"
#include "engine/media/renderer.h"
#include "engine/shell/input.h"
#include "engine/ui/hit_area.h"
#include "engine/ui/widget_support.h"

namespace ZEK
{
ZC_GUI_CHECKBOX_IOS::ZC_GUI_CHECKBOX_IOS (int id, const std::string& backTextureName,
                                          const std::string& knobTextureName)
    : ZC_GUI_CHECKBOX_INTERFACE (id), backTextureName (backTextureName), knobTextureName (knobTextureName)
{
    type = GUI_TYPE_CHECKBOX_IOS;
}

ZC_GUI_CHECKBOX_IOS::~ZC_GUI_CHECKBOX_IOS ()
{
    // The move points at the knob's transform: it goes first.
    bots.clear ();
    releaseGuiTexture (knob);
    releaseGuiTexture (back);
    delete knob;
    delete back;
    delete hitArea;
}

float ZC_GUI_CHECKBOX_IOS::getKnobOffsetX () const
{
    return knob ? knob->transform->position.x : 0.0f;
}

ZS_GUI_EVENT_RECORD* ZC_GUI_CHECKBOX_IOS::update ()
{
    bots.update ();
    return nullptr;
}

void ZC_GUI_CHECKBOX_IOS::draw ()
{
    // Testing back also covers knob, since the two are created together.
    if (!back || !visible)
        return;
    back->draw ();
    knob->draw ();
}

ZS_GUI_EVENT_RECORD* ZC_GUI_CHECKBOX_IOS::onKeyDown ()
{
    const ZCInput* input = ZCInput::instance ();
    // Without an input object the point (0, 0) is tested.
    const float x = input ? float (input->mousePosition.x) : 0.0f;
    const float y = input ? float (input->mousePosition.y) : 0.0f;
    if (!hitArea || !hitArea->test (x, y))
        return nullptr;
    setChecked (!checked, false);
    record.event = GUI_EVENT_CLICK;
    return &record;
}

void ZC_GUI_CHECKBOX_IOS::restoreResources ()
{
    if (!back)
    {
        ZS_TEXTURE* backTexture = acquireGuiTexture (backTextureName);
        ZS_TEXTURE* knobTexture = acquireGuiTexture (knobTextureName);
        if (!backTexture || !knobTexture)
            return;
        back = new ZC_QUAD (backTexture, transform);
        knob = new ZC_QUAD (knobTexture, nullptr);
        // The knob hangs under the background, so its position is an offset from the background's
        // centre.
        knob->transform->parent = back->transform;
        hitArea = new ZC_HIT_AREA (HIT_AREA_RECT, back->transform, float (backTexture->width),
                                   float (backTexture->height));
        // The travel keeps the knob's edge flush with the background's: widths 100 and 40 give 50
        // - 20 = 30, so off rests at x = 30 and on at x = -30.
        offOffset.set (float (backTexture->width) * 0.5f - float (knobTexture->width) * 0.5f, 0.0f, 0.0f);
        onOffset = -offOffset;
        knob->transform->setPosition (checked ? onOffset : offOffset);
        back->setHotSpot (HS_MID, 0.0f, 0.0f);
        knob->setHotSpot (HS_MID, 0.0f, 0.0f);
    }
    else
    {
        // The quads survive a release, so the knob keeps its place and only textures are taken
        // again.
        restoreGuiTexture (back, backTextureName);
        restoreGuiTexture (knob, knobTextureName);
    }
    setAlpha (alpha);
}

void ZC_GUI_CHECKBOX_IOS::releaseResources ()
{
    releaseGuiTexture (back);
    releaseGuiTexture (knob);
}

void ZC_GUI_CHECKBOX_IOS::setAlpha (float value)
{
    if (back)
        back->setAlpha (value);
    if (knob)
        knob->setAlpha (value);
}

void ZC_GUI_CHECKBOX_IOS::setChecked (bool value, bool immediate)
{
    // A change asked for during a slide is dropped, not queued, so two moves never drive the knob
    // together.
    if (!knob || value == checked || !animationDone)
        return;
    checked = value;
    const ZS_VECTOR3f& target = checked ? onOffset : offOffset;
    if (immediate)
    {
        animationDone = true;
        knob->transform->position.x = target.x;
        knob->transform->position.y = target.y;
        return;
    }
    animationDone = false;
    const ZS_VECTOR3f from = knob->transform->position;
    ZCBot_Move* move = new ZCBot_Move (knob->transform, &from, &target, kSlideTime, 0.0f);
    move->setFinishCallback (this, &ZC_GUI_CHECKBOX_IOS::onSlideFinished);
    bots.add (move);
}

void ZC_GUI_CHECKBOX_IOS::onSlideFinished (void* toggle)
{
    static_cast<ZC_GUI_CHECKBOX_IOS*> (toggle)->animationDone = true;
}
}
