// The levels of the current pack.
#pragma once

#include "engine/ui/window.h"

class KT_WINDOW_LEVEL : public ZCWindow
{
public:
    ~KT_WINDOW_LEVEL () override;
    void onButton (int controlId) override;
};
