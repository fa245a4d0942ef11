// The player profiles ("player_list"): list, add, delete, select.
#pragma once

#include <string>

#include "engine/ui/window.h"

class KT_WINDOW_PLAYERS : public ZCWindow
{
public:
    ~KT_WINDOW_PLAYERS () override;
    void onButton (int controlId) override;

    // The validator of every "player_enter_name" dialog: true when no
    // player of that name exists.
    static bool isNameValid (void* context, std::wstring name);
};
