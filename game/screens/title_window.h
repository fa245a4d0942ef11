// The main menu ("title") and the greeting bar above it ("title_top").
#pragma once

#include "engine/ui/window.h"

class KT_WINDOW_TITLE : public ZCWindow
{
public:
    ~KT_WINDOW_TITLE () override;
    void onButton (int controlId) override;
};

class KT_WINDOW_TITLE_TOP : public ZCWindow
{
public:
    ~KT_WINDOW_TITLE_TOP () override;
    void onButton (int controlId) override;
};
