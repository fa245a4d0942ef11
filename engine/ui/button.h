// The push button: one texture cut into five equal columns, one per state
// (normal, hover, pressed, unused, disabled).
#pragma once

#include <string>

#include "engine/ui/gui_object.h"

namespace ZEK
{
class ZC_QUAD;

class ZC_GUI_BUTTON5 : public ZC_GUI_OBJECT
{
public:
    enum STATE
    {
        STATE_NORMAL = 0,
        STATE_HOVER = 1,
        STATE_PRESSED = 2,
        STATE_DISABLED = 4,
    };

    int state = STATE_NORMAL;     // the sprite shows the column of the same index
    ZC_QUAD* sprite = nullptr;    // owned; made by the first restoreResources
    std::string textureName;
    float hoverTimer = 0.0f;      // seconds since the last hover re-test

    ZC_GUI_BUTTON5 (int id, const std::string& textureName);
    // Gives a texture still held back.
    ~ZC_GUI_BUTTON5 () override;

    int getState () const { return state; }

    // Re-tests the hover every 0.1 s, so that a button that moves under a
    // still pointer notices it; the callbacks run, but nothing is reported.
    ZS_GUI_EVENT_RECORD* update () override;
    void draw () override;
    // Pressed, left button up: hover or normal by where the pointer is now,
    // and a click either way.
    ZS_GUI_EVENT_RECORD* onKeyUp () override;
    // Hovered and focused, left button down: pressed.
    ZS_GUI_EVENT_RECORD* onKeyDown () override;
    // Enter from normal, leave from hover or pressed.
    ZS_GUI_EVENT_RECORD* onMouseMove () override;
    // The flag on this object and its children, then normal or disabled.
    void setEnabled (bool value) override;
    void restoreResources () override;
    void releaseResources () override;
    void setAlpha (float value) override;

    // Disabled look and no reaction; the enabled flag is left alone, so the
    // passes still arrive and are ignored.
    void disable ();
    // Back to normal.
    void enable ();

private:
    void setState (int value);
    // The pointer strictly inside the sprite's rectangle.
    bool pointerInside () const;
    // The hover state machine: the event it produced, 0 for none.
    int testHover ();
};
}
