// The progress bar: a background and a fill over it showing the fraction,
// both from one texture that holds the empty bar on its left half and the
// full one on its right; a callback when the bar becomes full.
#pragma once

#include <pugixml.hpp>

#include "engine/data/math.h"
#include "engine/media/sprite.h"
#include "engine/ui/progress_base.h"

class ZCCallback;

namespace ZEK
{
class ZC_GUI_PROGRESS_BAR : public ZC_BASEPROGRESS
{
public:
    ZCCallback* fullCallback = nullptr;  // owned, or null (the base's full is the flag)
    bool rearmed = false;                // set while the bar is not full
    ZS_VECTOR2f size {-1.0f, -1.0f};     // the bar's; (-1, -1) until a restore finds the picture's
    G_SPRITE background;                 // both on the widget's transform
    G_SPRITE fill;

    // Id 0 until load. Acquires nothing.
    ZC_GUI_PROGRESS_BAR ();
    ~ZC_GUI_PROGRESS_BAR () override;

    // The id from "ID" and both sprites from the same element's sprite
    // description; false (no widget) without "ID".
    bool load (const pugi::xml_node& element);
    // Replaces (and deletes) the full callback; the bar owns the new one. It
    // is called with the bar.
    void setFullCallback (ZCCallback* callback);

    // The fill over the left part of the background; when full after having
    // been below full, the full callback.
    void applyProgress () override;
    // Background, then fill; nothing while hidden.
    void draw () override;
    // Both textures; the first restore that knows the picture's size sizes
    // the bar to half its width, then the progress is applied.
    void restoreResources () override;
    void releaseResources () override;
    void setAlpha (float value) override;
};
}
