/*
 * Runs the toggle box as a small state machine fed by pointer and key events. An unchecked box
 * keeps its whole condition in state, while a checked one stays in STATE_CHECKED and uses the
 * hover flag beside it. onMouseMove prepares the press, onKeyDown arms pressed and onKeyUp does
 * the toggling. A full round is normal, hover, pressed, checked, then hover again after the second
 * click. The sprite and the hit area exist only after a successful restoreResources.
 */
#include "engine/ui/checkbox.h"

#include "engine/media/quad.h"
#include "engine/ui/hit_area.h"
#include "engine/ui/widget_support.h"

namespace ZEK
{
namespace
{
// Equal to STATE_CHECKED, so a checked draw leaves the sprite on the very column its state
// selects.
constexpr int kCheckMarkColumn = 3;
}

ZC_GUI_CHECKBOX5::ZC_GUI_CHECKBOX5 (int id, const std::string& textureName)
    : ZC_GUI_CHECKBOX_INTERFACE (id), textureName (textureName)
{
    type = GUI_TYPE_CHECKBOX;
}

ZC_GUI_CHECKBOX5::~ZC_GUI_CHECKBOX5 ()
{
    // The texture is let go through the sprite, so this has to come before the delete.
    releaseGuiTexture (sprite);
    delete sprite;
    delete hitArea;
}

void ZC_GUI_CHECKBOX5::setState (int value)
{
    state = value;
    showColumn (sprite, state);
}

ZS_GUI_EVENT_RECORD* ZC_GUI_CHECKBOX5::report (int event)
{
    record.event = event;
    return &record;
}

void ZC_GUI_CHECKBOX5::draw ()
{
    if (!sprite || !visible)
        return;
    // Two layers: with hover and pressed both set, column 2 is drawn and then column 3. Pressed
    // without hover still gives the normal background.
    if (state == STATE_CHECKED)
    {
        // The batch copies the vertices, so one quad draws both layers.
        showColumn (sprite, hover ? (pressed ? STATE_PRESSED : STATE_HOVER) : STATE_NORMAL);
        sprite->draw ();
        showColumn (sprite, kCheckMarkColumn);
    }
    sprite->draw ();
}

ZS_GUI_EVENT_RECORD* ZC_GUI_CHECKBOX5::onKeyUp ()
{
    // A release without a press that began on this box is not a click.
    if (!pressed)
        return nullptr;
    if (state == STATE_CHECKED)
        setState (STATE_HOVER);
    else if (state == STATE_PRESSED)
        setState (STATE_CHECKED);
    else
        return nullptr;
    pressed = false;
    callGuiCallback (click, this);
    return report (GUI_EVENT_CLICK);
}

ZS_GUI_EVENT_RECORD* ZC_GUI_CHECKBOX5::onKeyDown ()
{
    if (state == STATE_HOVER && focused)
        state = STATE_PRESSED;
    else if (!(state == STATE_CHECKED && hover))
        return nullptr;
    pressed = true;
    callGuiCallback (press, this);
    return report (GUI_EVENT_PRESS);
}

ZS_GUI_EVENT_RECORD* ZC_GUI_CHECKBOX5::onMouseMove ()
{
    ZS_GUI_EVENT_RECORD* reported = nullptr;
    // Before the first restore there is no hit area, and the pointer counts as off the box.
    if (!hitArea || !hitArea->test (mouseX, mouseY))
    {
        // Off the box nothing is hovered, whatever the state: a stale flag
        // would let the next key-down anywhere press a checked box.
        hover = false;
        if (state == STATE_CHECKED)
        {
            // Drops the press, so a release off a checked box leaves it checked. A box in
            // STATE_PRESSED matches neither branch and keeps its press.
            pressed = false;
        }
        else if (state == STATE_HOVER)
        {
            state = STATE_NORMAL;
            pressed = false;
            callGuiCallback (leave, this);
            reported = report (GUI_EVENT_LEAVE);
            focused = false;
        }
    }
    else if (state == STATE_CHECKED)
    {
        hover = true;
        focused = true;
        callGuiCallback (enter, this);
        reported = report (GUI_EVENT_ENTER);
    }
    else if (state == STATE_NORMAL)
    {
        state = STATE_HOVER;
        callGuiCallback (enter, this);
        reported = report (GUI_EVENT_ENTER);
        focused = true;
    }
    // Also brings the column up to date after onKeyDown, which changes state alone.
    showColumn (sprite, state);
    return reported;
}

void ZC_GUI_CHECKBOX5::setSize (int width, int height)
{
    if (!sprite)
        return;
    sprite->setSize (float (width), float (height));
    sprite->setHotSpot (HS_MID, 0.0f, 0.0f);
    // The hit area is made in the same step as the sprite, so the test above covers both.
    hitArea->setWidth (float (width));
    hitArea->setHeight (float (height));
}

void ZC_GUI_CHECKBOX5::restoreResources ()
{
    if (sprite)
    {
        restoreGuiTexture (sprite, textureName);
    }
    else if ((sprite = createColumnQuad (textureName, transform, state)))
    {
        // The size comes from the quad's corners: the x distance from vertex 0 to 1 and the y
        // distance from vertex 0 to 2.
        hitArea = new ZC_HIT_AREA (HIT_AREA_RECT, transform, sprite->vertices[1].x - sprite->vertices[0].x,
                                   sprite->vertices[2].y - sprite->vertices[0].y);
    }
    setAlpha (alpha);
}

void ZC_GUI_CHECKBOX5::releaseResources ()
{
    releaseGuiTexture (sprite);
}

void ZC_GUI_CHECKBOX5::setAlpha (float value)
{
    if (sprite)
        sprite->setAlpha (value);
}

void ZC_GUI_CHECKBOX5::setChecked (bool checked, bool immediate)
{
    (void) immediate;
    setState (checked ? STATE_CHECKED : STATE_NORMAL);
}
}
