// The options ("options").
#pragma once

#include "engine/ui/window.h"

class KT_WINDOW_OPTIONS : public ZCWindow
{
public:
    ~KT_WINDOW_OPTIONS () override;
    void onButton (int controlId) override;
};
