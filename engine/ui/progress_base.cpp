#include "engine/ui/progress_base.h"

#include <algorithm>

namespace ZEK
{
ZC_BASEPROGRESS::ZC_BASEPROGRESS (int id) : ZC_GUI_OBJECT (id)
{
}

void ZC_BASEPROGRESS::setPercent (float percent)
{
    const float f = percent / 100.0f;
    // A NaN would pass the clamp and poison value.
    fraction = f >= 0.0f ? std::min (f, 1.0f) : 0.0f;
    full = fraction >= 1.0f;
    value = min + (max - min) * fraction;
    applyProgress ();
}
}
