// A window with no behaviour of its own: backgrounds, decorations and static
// texts, all from its description.
#pragma once

#include "engine/ui/window.h"

class ZCWindow_Simple : public ZCWindow
{
public:
    ~ZCWindow_Simple () override;
    // Clicks change nothing.
    void onButton (int controlId) override;
};
