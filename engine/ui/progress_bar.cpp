#include "engine/ui/progress_bar.h"

#include <algorithm>

#include "engine/data/callback.h"
#include "engine/ui/gui_loader.h"
#include "engine/ui/widget_support.h"

namespace ZEK
{
ZC_GUI_PROGRESS_BAR::ZC_GUI_PROGRESS_BAR () : ZC_BASEPROGRESS (0)
{
    type = GUI_TYPE_PROGRESS_BAR;
    background.setTransform (transform);
    fill.setTransform (transform);
}

ZC_GUI_PROGRESS_BAR::~ZC_GUI_PROGRESS_BAR ()
{
    delete fullCallback;
}

bool ZC_GUI_PROGRESS_BAR::load (const pugi::xml_node& element)
{
    if (!element.attribute ("ID"))
        return false;
    record.id = guiId (element);
    background.load (element);
    fill.load (element);
    return true;
}

void ZC_GUI_PROGRESS_BAR::setFullCallback (ZCCallback* callback)
{
    if (callback == fullCallback)
        return;
    delete fullCallback;
    fullCallback = callback;
}

void ZC_GUI_PROGRESS_BAR::applyProgress ()
{
    // Before the picture's size is known the fill has none.
    const float width = std::max (size.x, 0.0f);
    const float height = std::max (size.y, 0.0f);
    fill.setSize (width * fraction, height);
    fill.setUvRect (0.5f, 0.0f, 0.5f + fraction * 0.5f, 1.0f);
    // The sprites share the transform: this anchor is the background's too,
    // its centre, so the fill starts at the background's left edge.
    fill.setHotSpot (HS_ML, width * 0.5f, 0.0f);
    if (!full)
        rearmed = true;
    else if (rearmed)
    {
        rearmed = false;
        callGuiCallback (fullCallback, this);
    }
}

void ZC_GUI_PROGRESS_BAR::draw ()
{
    // Without a size (no picture yet) there is nothing to show.
    if (!visible || size.x < 0.0f)
        return;
    background.draw ();
    fill.draw ();
}

void ZC_GUI_PROGRESS_BAR::restoreResources ()
{
    background.restoreTexture ();
    fill.restoreTexture ();
    // A missing picture leaves the sprite without a size: the bar waits for
    // a restore that finds it.
    if (size.x == -1.0f && size.y == -1.0f && background.size.x >= 0.0f && background.size.y >= 0.0f)
        size.set (background.size.x * 0.5f, background.size.y);
    if (size.x >= 0.0f)
    {
        background.setSize (size);
        background.setFrame (2, 1, 0);
    }
    applyProgress ();
    setAlpha (alpha);
}

void ZC_GUI_PROGRESS_BAR::releaseResources ()
{
    background.releaseTexture ();
    fill.releaseTexture ();
}

void ZC_GUI_PROGRESS_BAR::setAlpha (float value)
{
    background.setAlpha (value);
    fill.setAlpha (value);
}
}
