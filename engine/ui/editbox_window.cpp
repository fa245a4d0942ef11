/*
 * Keeps the OK button, the hint and the text colour in step with what is typed. onGuiLoaded finds
 * the controls, onShowBegin resets them for each showing, and onKeyUp judges the text after the
 * GUI has handled the key. The verdict reaches the button and the hint through setTextValid.
 * onButton ends the dialog by reporting the text and hiding the window.
 */
#include "engine/ui/editbox_window.h"

#include "engine/ui/button.h"
#include "engine/ui/gui_object.h"
#include "engine/ui/label.h"
#include "engine/ui/line_box.h"
#include "engine/ui/window_manager.h"

namespace
{
enum
{
    kLineBoxId = 2,
    kOkId = 3,
    kCancelId = 4,
    kHintId = 5,
};
}

// Characters that make poor player names or clash with the save formats.
const std::wstring ZCWindow_Editbox::kExcludedChars = L" \\*/.-+=_?&^!@#$%(){}[]|><,`~;:";

ZCWindow_Editbox::~ZCWindow_Editbox () = default;

void ZCWindow_Editbox::onGuiLoaded (const pugi::xml_node& guiElement)
{
    (void) guiElement;
    // The cast gives null both for a missing element and for one of another class, so later code
    // tests each pointer before use.
    okButton = dynamic_cast<ZEK::ZC_GUI_BUTTON5*> (gui->findById (kOkId));
    lineBox = dynamic_cast<ZEK::ZC_GUI_LINEBOX*> (gui->findById (kLineBoxId));
    if (lineBox)
    {
        lineBox->setFocusLocked (true);
        lineBox->setExcludedChars (kExcludedChars);
    }
    hint = dynamic_cast<ZEK::ZC_GUI_WLABEL*> (gui->findById (kHintId));
}

void ZCWindow_Editbox::onSettings (const pugi::xml_node& settings)
{
    if (pugi::xml_attribute a = settings.attribute ("text_color"))
        textColor = ZEK::parseHexColor (a.value ());
    if (pugi::xml_attribute a = settings.attribute ("text_color_error"))
        errorColor = ZEK::parseHexColor (a.value ());
}

void ZCWindow_Editbox::onShowBegin ()
{
    if (!lineBox)
        return;
    // A refused text from the last showing may have left the error colour.
    lineBox->setTextColour (textColor);
    lineBox->setText (std::wstring ());
    // Needs the text emptied first: with an old text still in the box the hint would be shown.
    setTextValid (false);
}

void ZCWindow_Editbox::onShown ()
{
    if (lineBox)
        lineBox->setFocused (true);
}

ZEK::ZS_GUI_EVENT_RECORD* ZCWindow_Editbox::onKeyUp (int key)
{
    // The base class goes first, so the text read below already reflects this key. Its answer is
    // returned unchanged.
    ZEK::ZS_GUI_EVENT_RECORD* const answer = ZCWindow::onKeyUp (key);
    if (!lineBox)
        return answer;
    const std::wstring text = lineBox->getText ();
    // An empty text is refused without asking the validator.
    if (text.empty ())
        setTextValid (false);
    else if (!validatorFunction)
        setTextValid (true);
    else if (validatorFunction (validatorContext, text))
    {
        setTextValid (true);
        lineBox->setTextColour (textColor);
    }
    else
    {
        // OK is disabled and the hint appears; the next accepted text undoes both and restores the
        // colour.
        setTextValid (false);
        lineBox->setTextColour (errorColor);
    }
    return answer;
}

void ZCWindow_Editbox::setTextValid (bool valid)
{
    if (!okButton)
        return;
    // Hidden in every case first, so only a refused, non-empty text brings it back.
    if (hint)
        hint->setVisible (false);
    if (valid)
    {
        okButton->enable ();
        return;
    }
    okButton->disable ();
    if (hint && !getText ().empty ())
        hint->setVisible (true);
}

void ZCWindow_Editbox::onButton (int controlId)
{
    // Other clickable elements neither report nor close the dialog.
    if (controlId != kOkId && controlId != kCancelId)
        return;
    // The receiver hears the answer before the hide starts.
    if (resultFunction)
        resultFunction (resultContext, controlId == kOkId, getText ());
    ZCWindowManager::hideWindow (*this, false);
}

void ZCWindow_Editbox::setValidator (void* context, ValidatorFunction fn)
{
    validatorContext = context;
    validatorFunction = fn;
}

void ZCWindow_Editbox::setResultCallback (void* context, ResultFunction fn)
{
    resultContext = context;
    resultFunction = fn;
}

void ZCWindow_Editbox::setMaxLength (int maxChars)
{
    if (lineBox)
        lineBox->setMaxLength (maxChars);
}

std::wstring ZCWindow_Editbox::getText () const
{
    return lineBox ? lineBox->getText () : std::wstring ();
}
