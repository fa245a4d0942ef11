/*
 * Shows a message built from a format that the label itself supplied, so every later call can fill
 * it again with another argument.
 */
#include "game/screens/confirm_ex_window.h"

#include "engine/data/strings.h"
#include "engine/ui/label.h"

KT_WINDOW_CONFIRM_EX::~KT_WINDOW_CONFIRM_EX () = default;

void KT_WINDOW_CONFIRM_EX::setText (const std::wstring& argument)
{
    ZEK::ZC_GUI_WLABEL* label = getTextLabel ();
    if (!label)
        return;
    // The label shows the filled text afterwards: the format is read once.
    if (messageFormat.empty ())
        messageFormat = label->getText ();
    if (!ZEK::formatMatches (messageFormat.c_str (), "s"))
    {
        label->setText (messageFormat);
        return;
    }
    // The result has to fit 512 wide characters with its terminator.
    wchar_t buffer[512];
    ZEK::formatWBuffer (buffer, 512, messageFormat.c_str (), argument.c_str ());
    label->setText (std::wstring (buffer));
}
