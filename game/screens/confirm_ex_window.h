// A yes/no dialog whose message is a format filled with one text.
#pragma once

#include "engine/ui/confirm_window.h"

class KT_WINDOW_CONFIRM_EX : public ZCWindow_Confirm
{
public:
    ~KT_WINDOW_CONFIRM_EX () override;
};
