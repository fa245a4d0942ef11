// A yes/no dialog whose message is a format filled with one text.
#pragma once

#include <string>

#include "engine/ui/confirm_window.h"

class KT_WINDOW_CONFIRM_EX : public ZCWindow_Confirm
{
public:
    ~KT_WINDOW_CONFIRM_EX () override;

    // Label 2 shows its first text with argument for "%s"; a first text that
    // is no format of one text is shown as it stands.
    void setText (const std::wstring& argument);

    std::wstring messageFormat; // label 2's first text, kept on first use
};
