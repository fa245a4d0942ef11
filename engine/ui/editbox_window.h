// A one-line text-entry dialog: a line box (element 2), OK (BUTTON5 3),
// Cancel (any clickable element 4) and a hint (WLABEL 5) shown while a
// non-empty text is refused by the validator. Every showing starts empty,
// with OK disabled; OK and Cancel report the text and close the dialog.
#pragma once

#include <string>

#include "engine/data/math.h"
#include "engine/ui/window.h"

namespace ZEK
{
class ZC_GUI_BUTTON5;
class ZC_GUI_LINEBOX;
class ZC_GUI_WLABEL;
}

class ZCWindow_Editbox : public ZCWindow
{
public:
    using ResultFunction = void (*) (void* context, bool ok, std::wstring text);
    using ValidatorFunction = bool (*) (void* context, std::wstring text);

    // What typing never inserts, in this order.
    static const std::wstring kExcludedChars;

    ~ZCWindow_Editbox () override;

    // The GUI's pass, then the text is judged again.
    ZEK::ZS_GUI_EVENT_RECORD* onKeyUp (int key) override;
    // The controls by id and class; any of them may be missing.
    void onGuiLoaded (const pugi::xml_node& gui) override;
    // "text_color" and "text_color_error", hexadecimal 0xAARRGGBB.
    void onSettings (const pugi::xml_node& settings) override;
    // Empty text in the normal colour, OK disabled, no hint.
    void onShowBegin () override;
    // The line box takes the focus.
    void onShown () override;
    // 3 OK, 4 Cancel: the result callback with the text, then the dialog hides.
    void onButton (int controlId) override;

    // Asked after every key-up with the current text.
    void setValidator (void* context, ValidatorFunction fn);
    void setResultCallback (void* context, ResultFunction fn);
    // 0 means no limit; nothing without a line box.
    void setMaxLength (int maxChars);
    // Empty without a line box.
    std::wstring getText () const;
    // Only with an OK button: the hint hidden, OK enabled (valid) or
    // disabled with the hint shown again for a non-empty text.
    void setTextValid (bool valid);

    ZEK::ZC_GUI_LINEBOX* lineBox = nullptr;  // element 2, null when absent or of another class
    ZEK::ZC_GUI_BUTTON5* okButton = nullptr; // element 3
    ZEK::ZC_GUI_WLABEL* hint = nullptr;      // element 5
    ZS_COLORb textColor {0xFFFFFFFFu};
    ZS_COLORb errorColor {0xFFFF0000u};

private:
    void* resultContext = nullptr;
    ResultFunction resultFunction = nullptr;
    void* validatorContext = nullptr;
    ValidatorFunction validatorFunction = nullptr;
};
