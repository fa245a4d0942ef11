// The credits: one button closes.
#pragma once

#include "engine/ui/window.h"

class KT_WINDOW_CREDITS : public ZCWindow
{
public:
    // The button in credits.xml.
    enum Control { kOk = 1 };

    ~KT_WINDOW_CREDITS () override;
    // 1 hides the window.
    void onButton (int controlId) override;
};
