#include "engine/ui/checkbox.h"

#include "engine/data/math.h"
#include "engine/media/quad.h"
#include "engine/media/renderer.h"
#include "engine/ui/hit_area.h"
#include "engine/ui/widget_support.h"

namespace ZEK
{
namespace
{
constexpr int kColumns = 5;
constexpr int kCheckMarkColumn = 3;
}

ZC_GUI_CHECKBOX5::ZC_GUI_CHECKBOX5 (int id, const std::string& textureName)
    : ZC_GUI_CHECKBOX_INTERFACE (id), textureName (textureName)
{
    type = GUI_TYPE_CHECKBOX;
}

ZC_GUI_CHECKBOX5::~ZC_GUI_CHECKBOX5 ()
{
    releaseGuiTexture (sprite);
    delete sprite;
    delete hitArea;
}

void ZC_GUI_CHECKBOX5::showColumn (int column)
{
    if (sprite)
        sprite->setFrame (kColumns, 1, column, false);
}

void ZC_GUI_CHECKBOX5::setState (int value)
{
    state = value;
    showColumn (state);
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
    if (state == STATE_CHECKED)
    {
        // The batch copies the vertices, so one quad draws both layers.
        showColumn (hover ? (pressed ? STATE_PRESSED : STATE_HOVER) : STATE_NORMAL);
        sprite->draw ();
        showColumn (kCheckMarkColumn);
    }
    sprite->draw ();
}

ZS_GUI_EVENT_RECORD* ZC_GUI_CHECKBOX5::onKeyUp ()
{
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
    if (!hitArea || !hitArea->test (mouseX, mouseY))
    {
        // Off the box nothing is hovered, whatever the state: a stale flag
        // would let the next key-down anywhere press a checked box.
        hover = false;
        if (state == STATE_CHECKED)
        {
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
    showColumn (state);
    return reported;
}

void ZC_GUI_CHECKBOX5::setSize (int width, int height)
{
    if (!sprite)
        return;
    sprite->setSize (float (width), float (height));
    sprite->setHotSpot (HS_MID, 0.0f, 0.0f);
    hitArea->setWidth (float (width));
    hitArea->setHeight (float (height));
}

void ZC_GUI_CHECKBOX5::restoreResources ()
{
    if (!sprite)
    {
        ZS_TEXTURE* texture = acquireGuiTexture (textureName);
        if (!texture)
            return;
        sprite = new ZC_QUAD (texture, transform);
        const float width = float (texture->width) * 0.2f;
        const float height = float (texture->height);
        hitArea = new ZC_HIT_AREA (HIT_AREA_RECT, transform, width, height);
        sprite->setSize (width, height);
        sprite->setHotSpot (HS_MID, 0.0f, 0.0f);
        showColumn (state);
    }
    else
    {
        restoreGuiTexture (sprite, textureName);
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
