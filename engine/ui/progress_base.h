// The base of progress displays: a percentage mapped onto a value range.
// Subclasses draw it in applyProgress.
#pragma once

#include "engine/ui/gui_object.h"

namespace ZEK
{
class ZC_BASEPROGRESS : public ZC_GUI_OBJECT
{
public:
    bool full = false;     // fraction has reached 1
    float min = 0.0f;      // the range of value
    float max = 100.0f;
    float value = 0.0f;    // min + (max - min) * fraction
    float fraction = 0.0f; // 0..1

    explicit ZC_BASEPROGRESS (int id);

    // fraction = percent / 100 clamped to 0..1 (a NaN gives 0), then full
    // and value follow, then applyProgress.
    void setPercent (float percent);
    float getPercent () const { return fraction * 100.0f; }

    // Called after every change so that the display follows.
    virtual void applyProgress () = 0;
};
}
