// The toggle switch: a knob that slides over a back panel, left when
// checked, right when not.
#pragma once

#include <string>

#include "engine/core/object_list.h"
#include "engine/data/math.h"
#include "engine/ui/checkbox.h"

namespace ZEK
{
class ZC_HIT_AREA;
class ZC_QUAD;

class ZC_GUI_CHECKBOX_IOS : public ZC_GUI_CHECKBOX_INTERFACE
{
public:
    static constexpr float kSlideTime = 0.3f; // seconds of a knob move

    ZC_HIT_AREA* hitArea = nullptr;  // owned; the back panel's rectangle
    bool animationDone = true;       // no knob move is running
    bool checked = true;             // a new toggle is on
    ZS_VECTOR3f onOffset;            // the knob's position from the panel's centre when checked
    ZS_VECTOR3f offOffset;           // the same when unchecked
    ZC_QUAD* back = nullptr;         // owned; on the widget's transform
    ZC_QUAD* knob = nullptr;         // owned, with its own transform under the back's
    std::string backTextureName;
    std::string knobTextureName;
    ZC_BASE_LIST bots;               // the running knob move

    ZC_GUI_CHECKBOX_IOS (int id, const std::string& backTextureName, const std::string& knobTextureName);
    // Gives the textures still held back.
    ~ZC_GUI_CHECKBOX_IOS () override;

    // Where the knob is from the panel's centre (0 before the first restore).
    float getKnobOffsetX () const;

    // Runs the knob move.
    ZS_GUI_EVENT_RECORD* update () override;
    // Back, then knob, when visible.
    void draw () override;
    // Any key over the panel: the other value, sliding, and a click.
    ZS_GUI_EVENT_RECORD* onKeyDown () override;
    void restoreResources () override;
    void releaseResources () override;
    void setAlpha (float value) override;

    bool isChecked () const override { return checked; }
    // Ignored before the first restore, for the current value and while the
    // knob moves. Otherwise the knob slides to its new end in kSlideTime, or
    // jumps there when immediate.
    void setChecked (bool value, bool immediate) override;

    // The knob move's end.
    static void onSlideFinished (void* toggle);
};
}
