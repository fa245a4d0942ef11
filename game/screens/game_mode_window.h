// Normal or hard mode, with the player's score in each.
#pragma once

#include "engine/ui/window.h"

class KT_WINDOW_GAME_MODE : public ZCWindow
{
public:
    ~KT_WINDOW_GAME_MODE () override;
    void onButton (int controlId) override;
};
