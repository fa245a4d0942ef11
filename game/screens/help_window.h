// The help pages.
#pragma once

#include "engine/ui/window.h"

class KT_WINDOW_HELP : public ZCWindow
{
public:
    ~KT_WINDOW_HELP () override;
    void onButton (int controlId) override;
};
