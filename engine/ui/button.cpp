/*
 * Runs a push button that shows its state as a column of one texture. Pointer moves and a timed
 * retest in update both go through testHover, which handles entering and leaving; onKeyDown and
 * onKeyUp take the button from hover to pressed and out again. These paths set the state before
 * they run the callback. The event methods return a pointer to the one record, which the next
 * event overwrites.
 */
#include "engine/ui/button.h"

#include "engine/data/math.h"
#include "engine/media/quad.h"
#include "engine/shell/framework_state.h"
#include "engine/shell/input.h"
#include "engine/ui/widget_support.h"

namespace ZEK
{
namespace
{
constexpr float kHoverRetest = 0.1f; // seconds
constexpr int kLeftButton = 1;
}

ZC_GUI_BUTTON5::ZC_GUI_BUTTON5 (int id, const std::string& textureName)
    : ZC_GUI_OBJECT (id), textureName (textureName)
{
    type = GUI_TYPE_BUTTON5;
}

ZC_GUI_BUTTON5::~ZC_GUI_BUTTON5 ()
{
    releaseGuiTexture (sprite);
    delete sprite;
}

void ZC_GUI_BUTTON5::setState (int value)
{
    state = value;
    showColumn (sprite, state);
}

bool ZC_GUI_BUTTON5::pointerInside () const
{
    if (!sprite)
        return false;
    const ZCInput* input = ZCInput::instance ();
    float x = input ? float (input->mousePosition.x) : 0.0f;
    float y = input ? float (input->mousePosition.y) : 0.0f;
    transform->worldToLocal (x, y);
    const float width = sprite->vertices[1].x - sprite->vertices[0].x;
    const float height = sprite->vertices[2].y - sprite->vertices[0].y;
    return x > 0.0f && x < width && y > 0.0f && y < height;
}

int ZC_GUI_BUTTON5::testHover ()
{
    if (pointerInside ())
    {
        if (state != STATE_NORMAL)
            return GUI_EVENT_NONE;
        setState (STATE_HOVER);
        callGuiCallback (enter, this);
        // Written after the callback, so enter must not delete this button.
        focused = true;
        return GUI_EVENT_ENTER;
    }
    // Leaving while pressed also ends in normal, so a later release finds no pressed state and
    // gives no click.
    if (state != STATE_HOVER && state != STATE_PRESSED)
        return GUI_EVENT_NONE;
    setState (STATE_NORMAL);
    callGuiCallback (leave, this);
    focused = false;
    return GUI_EVENT_LEAVE;
}

ZS_GUI_EVENT_RECORD* ZC_GUI_BUTTON5::update ()
{
    hoverTimer += g_frameTime;
    // Catches changes that come without a mouse move, such as a button enabled under a resting
    // pointer. Callbacks still run, but no event is returned.
    if (hoverTimer >= kHoverRetest)
    {
        hoverTimer = 0.0f;
        testHover ();
    }
    return nullptr;
}

void ZC_GUI_BUTTON5::draw ()
{
    if (sprite && visible)
        sprite->draw ();
}

ZS_GUI_EVENT_RECORD* ZC_GUI_BUTTON5::onKeyUp ()
{
    const ZCInput* input = ZCInput::instance ();
    if (!sprite || !focused || state != STATE_PRESSED || !input || !input->isKeyReleased (kLeftButton))
        return nullptr;
    setState (pointerInside () ? STATE_HOVER : STATE_NORMAL);
    callGuiCallback (click, this);
    record.event = GUI_EVENT_CLICK;
    return &record;
}

ZS_GUI_EVENT_RECORD* ZC_GUI_BUTTON5::onKeyDown ()
{
    const ZCInput* input = ZCInput::instance ();
    // isKeyPressed holds only for a count of 1, so a mouse button held since an earlier tick does
    // not press.
    if (!sprite || !focused || state != STATE_HOVER || !input || !input->isKeyPressed (kLeftButton))
        return nullptr;
    setState (STATE_PRESSED);
    callGuiCallback (press, this);
    record.event = GUI_EVENT_PRESS;
    return &record;
}

ZS_GUI_EVENT_RECORD* ZC_GUI_BUTTON5::onMouseMove ()
{
    if (!sprite)
        return nullptr;
    const int event = testHover ();
    if (event == GUI_EVENT_NONE)
        return nullptr;
    record.event = event;
    return &record;
}

void ZC_GUI_BUTTON5::setEnabled (bool value)
{
    ZC_GUI_OBJECT::setEnabled (value);
    setState (value ? STATE_NORMAL : STATE_DISABLED);
}

void ZC_GUI_BUTTON5::disable ()
{
    setState (STATE_DISABLED);
}

void ZC_GUI_BUTTON5::enable ()
{
    setState (STATE_NORMAL);
}

void ZC_GUI_BUTTON5::restoreResources ()
{
    // releaseResources keeps the quad, so a later restore only reloads its texture; a new quad
    // starts with the current state.
    if (sprite)
        restoreGuiTexture (sprite, textureName);
    else
        sprite = createColumnQuad (textureName, transform, state);
    // setAlpha does nothing without a sprite, so alpha is applied once the quad exists.
    setAlpha (alpha);
}

void ZC_GUI_BUTTON5::releaseResources ()
{
    releaseGuiTexture (sprite);
}

void ZC_GUI_BUTTON5::setAlpha (float value)
{
    if (sprite)
        sprite->setAlpha (value);
}
}
