// A press and release of the left button at (x, y) on the screen, through a
// window manager, as the framework delivers it: the pointer moves there
// (twice, so that hover states settle), the key goes down, then up.
#pragma once

#include "engine/shell/input.h"
#include "engine/ui/window_manager.h"

inline void clickThrough (ZCInput& input, ZCWindowManager& windows, int x, int y)
{
    input.mousePosition = ZS_POINTi (x, y);
    windows.dispatchMouseMove ();
    windows.dispatchMouseMove ();
    input.keyState[1] = 1;
    windows.dispatchKeyDown (1);
    input.ageKeys ();
    input.keyState[1] = 255;
    windows.dispatchKeyUp (1);
    input.ageKeys ();
}
