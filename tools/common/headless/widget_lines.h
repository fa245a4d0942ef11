// What the tool prints of a widget and how a script line changes one, by the
// widget's class.
#pragma once

#include <string>

namespace ZEK
{
class ZC_GUI_OBJECT;
}

// "element ID TYPE VISIBLE ALPHA" and the class's own state: a button's
// state; a check box's state and checked 0/1; a toggle's checked and knob x
// offset; a label's text in double quotes (UTF-8); an image's width and
// height; a page number's page, page count and the states of its previous
// and next buttons (-1 for a missing one); a simple slider's value (%.4f)
// and thumb x on the screen (%.1f); a 13-column slider's value (%.4f); a
// progress bar's percent, fill width and height (%.1f each), and the fill's
// u0 and u1 (%.3f).
std::string elementLine (const ZEK::ZC_GUI_OBJECT* element);
// setText on a widget that has a text (the UTF-8 text); false with the reason otherwise.
bool setElementText (ZEK::ZC_GUI_OBJECT* element, const std::string& text, std::string& error);
// setChecked on a check box or a toggle; false with the reason otherwise.
bool setElementChecked (ZEK::ZC_GUI_OBJECT* element, bool checked, bool immediate, std::string& error);

// The setter lines: focus ID 0/1, lockfocus ID 0/1, exclude ID TEXT, maxlen
// ID N, additem ID TEXT, clearitems ID, size ID W H.
bool isSetterLine (const std::string& verb);
// Applies one to element with the rest of the line after the id; false with
// the reason otherwise.
bool applySetter (const std::string& verb, ZEK::ZC_GUI_OBJECT* element, const std::string& argument, std::string& error);
