// The check boxes: the interface windows use for both kinds, and the box
// drawn from one five-column texture (normal, hover, pressed, check mark,
// unused) that a click toggles.
#pragma once

#include <string>

#include "engine/ui/gui_object.h"

namespace ZEK
{
class ZC_HIT_AREA;
class ZC_QUAD;

// What windows ask of a check box or a toggle.
class ZC_GUI_CHECKBOX_INTERFACE : public ZC_GUI_OBJECT
{
public:
    using ZC_GUI_OBJECT::ZC_GUI_OBJECT;

    virtual bool isChecked () const = 0;
    // immediate: skip any animation of the change.
    virtual void setChecked (bool checked, bool immediate) = 0;
};

class ZC_GUI_CHECKBOX5 : public ZC_GUI_CHECKBOX_INTERFACE
{
public:
    enum STATE
    {
        STATE_NORMAL = 0,
        STATE_HOVER = 1,
        STATE_PRESSED = 2,
        STATE_CHECKED = 3,
    };

    bool hover = false;              // the pointer is over the box while it is checked
    bool pressed = false;            // a key went down over the box and has not come up yet
    ZC_HIT_AREA* hitArea = nullptr;  // owned; made with the sprite
    std::string textureName;
    int state = STATE_NORMAL;
    ZC_QUAD* sprite = nullptr;       // owned; made by the first restoreResources

    ZC_GUI_CHECKBOX5 (int id, const std::string& textureName);
    // Gives a texture still held back.
    ~ZC_GUI_CHECKBOX5 () override;

    int getState () const { return state; }

    // A checked box draws its background column, then the check mark over it.
    void draw () override;
    // Any key, while pressed: a pressed box becomes checked, a checked one
    // hovered (unchecked); a click either way. The pointer is not tested.
    ZS_GUI_EVENT_RECORD* onKeyUp () override;
    // Any key over the hovered or checked box: pressed.
    ZS_GUI_EVENT_RECORD* onKeyDown () override;
    // Enter from normal and on every move over a checked box, leave from
    // hover; the column follows the state.
    ZS_GUI_EVENT_RECORD* onMouseMove () override;
    // The sprite and the hit area w x h (nothing before the first restore).
    void setSize (int width, int height) override;
    void restoreResources () override;
    void releaseResources () override;
    void setAlpha (float value) override;

    bool isChecked () const override { return state == STATE_CHECKED; }
    // Checked or normal; kept before the first restore. immediate has no
    // meaning here.
    void setChecked (bool checked, bool immediate) override;

private:
    void setState (int value);
    ZS_GUI_EVENT_RECORD* report (int event);
};
}
