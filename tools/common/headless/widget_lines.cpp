/*
 * Prints a widget as one line of text and applies script commands to it, finding out by
 * dynamic_cast what the object is. elementLine only reads; the other functions change the widget,
 * or return false with a reason in error when its class does not fit. isSetterLine tells which
 * verbs applySetter knows and has to be asked first, because applySetter does not refuse a strange
 * verb as such. An element must not be null in any of these calls.
 */
#include "tools/common/headless/widget_lines.h"

#include <cstdio>

#include <pugixml.hpp>

#include "engine/ui/button.h"
#include "engine/ui/checkbox.h"
#include "engine/ui/gui_object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/line_box.h"
#include "engine/ui/list_box.h"
#include "engine/ui/page_number.h"
#include "engine/ui/panel.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

// Writes the fields common to all widgets, then adds the state of the first class in the chain
// that matches. The order counts wherever one class derives from another: the derived class must
// be tested before its base, or the base's branch would take it. A widget that no branch matches
// keeps the common fields alone.
std::string elementLine (const ZEK::ZC_GUI_OBJECT* element)
{
    // Holds numeric parts only, one at a time. Widget texts are added straight to the string, so
    // this size does not cut them.
    char line[160];
    // A visible element 12 of type 3 at half alpha gives "element 12 3 1 0.50".
    std::snprintf (line, sizeof line, "element %d %d %d %.2f", element->getId (), element->type,
                   element->visible ? 1 : 0, double (element->alpha));
    std::string out = line;
    if (const auto* button = dynamic_cast<const ZEK::ZC_GUI_BUTTON5*> (element))
        out += " " + std::to_string (button->getState ());
    else if (const auto* box = dynamic_cast<const ZEK::ZC_GUI_CHECKBOX5*> (element))
        out += " " + std::to_string (box->getState ()) + (box->isChecked () ? " 1" : " 0");
    else if (const auto* toggle = dynamic_cast<const ZEK::ZC_GUI_CHECKBOX_IOS*> (element))
    {
        std::snprintf (line, sizeof line, " %d %.1f", toggle->isChecked () ? 1 : 0, double (toggle->getKnobOffsetX ()));
        out += line;
    }
    else if (const auto* list = dynamic_cast<const ZEK::ZC_GUI_LISTBOX*> (element))
    {
        const wchar_t* text = list->getSelectedText ();
        // Selected index, item count and selected text; a null text prints as an empty pair of
        // quotes.
        out += " " + std::to_string (list->getSelected ()) + " " + std::to_string (list->getCount ()) + " \"" +
               (text ? pugi::as_utf8 (text) : std::string ()) + "\"";
    }
    else if (const auto* box = dynamic_cast<const ZEK::ZC_GUI_LINEBOX*> (element))
        out += std::string (box->isFocused () ? " 1 " : " 0 ") + std::to_string (box->getCaret ()) + " \"" +
               pugi::as_utf8 (box->getText ()) + "\"";
    else if (const auto* panel = dynamic_cast<const ZEK::ZC_GUI_PANEL*> (element))
    {
        // Position from the transform, then 1 while the panel is grabbed.
        std::snprintf (line, sizeof line, " %.1f %.1f %d", double (panel->transform->position.x),
                       double (panel->transform->position.y), panel->isGrabbed () ? 1 : 0);
        out += line;
    }
    else if (const auto* nine = dynamic_cast<const ZEK::ZC_GUI_PANEL9*> (element))
    {
        // %.0f rounds to whole units: a width of 99.6 prints as 100.
        std::snprintf (line, sizeof line, " %.0f %.0f", double (nine->getSize ().x), double (nine->getSize ().y));
        out += line;
    }
    else if (const auto* label = dynamic_cast<const ZEK::ZC_GUI_WLABEL*> (element))
        out += " \"" + pugi::as_utf8 (label->getText ()) + "\"";
    else if (const auto* image = dynamic_cast<const ZEK::ZC_GUI_IMAGE*> (element))
    {
        std::snprintf (line, sizeof line, " %.0f %.0f", double (image->getWidth ()), double (image->getHeight ()));
        out += line;
    }
    else if (const auto* pageNumber = dynamic_cast<const ZCGUI_PageNumber*> (element))
    {
        auto state = [] (const ZEK::ZC_GUI_BUTTON5* button) { return button ? button->getState () : -1; };
        std::snprintf (line, sizeof line, " %d %d %d %d", pageNumber->getCurrentPage (), pageNumber->getPageCount (),
                       state (pageNumber->getPreviousButton ()), state (pageNumber->getNextButton ()));
        out += line;
    }
    else if (const auto* slider = dynamic_cast<const ZEK::ZC_GUI_SIMPLE_SLIDER*> (element))
    {
        std::snprintf (line, sizeof line, " %.4f %.1f", double (slider->getValue ()), double (slider->getThumbWorldX ()));
        out += line;
    }
    else if (const auto* slider13 = dynamic_cast<const ZEK::ZC_GUI_SLIDER13*> (element))
    {
        std::snprintf (line, sizeof line, " %.4f", double (slider13->getValue ()));
        out += line;
    }
    else if (const auto* bar = dynamic_cast<const ZEK::ZC_GUI_PROGRESS_BAR*> (element))
    {
        float uv[4];
        // Fills all four values, of which the line shows the two horizontal edges, at indexes 0
        // and 2.
        bar->fill.getUvRect (uv);
        std::snprintf (line, sizeof line, " %.1f %.1f %.1f %.3f %.3f", double (bar->getPercent ()),
                       double (bar->fill.getWidth ()), double (bar->fill.getHeight ()), double (uv[0]), double (uv[2]));
        out += line;
    }
    return out;
}

// Tries the label first, then the line box. An element of neither class is left alone and named by
// its id in error.
bool setElementText (ZEK::ZC_GUI_OBJECT* element, const std::string& text, std::string& error)
{
    if (auto* label = dynamic_cast<ZEK::ZC_GUI_WLABEL*> (element))
    {
        label->setText (text);
        return true;
    }
    if (auto* box = dynamic_cast<ZEK::ZC_GUI_LINEBOX*> (element))
    {
        // The label takes the UTF-8 text itself, but the line box works in wide characters;
        // elementLine converts back the other way.
        box->setText (pugi::as_wide (text));
        return true;
    }
    error = "element " + std::to_string (element->getId ()) + " has no text";
    return false;
}

bool setElementChecked (ZEK::ZC_GUI_OBJECT* element, bool checked, bool immediate, std::string& error)
{
    // One cast to the shared interface serves check boxes and toggles alike, so a new class that
    // implements it needs no branch here.
    if (auto* box = dynamic_cast<ZEK::ZC_GUI_CHECKBOX_INTERFACE*> (element))
    {
        box->setChecked (checked, immediate);
        return true;
    }
    error = "element " + std::to_string (element->getId ()) + " is no check box or toggle";
    return false;
}

// Keep this list in step with applySetter: a verb added here without a branch there would drop
// through to the list box part and be handled as clearitems.
bool isSetterLine (const std::string& verb)
{
    for (const char* setter : {"focus", "lockfocus", "exclude", "maxlen", "additem", "clearitems", "size"})
        if (verb == setter)
            return true;
    return false;
}

// Works in three stages: verbs for any widget (focus, size), then those that need a line box, then
// those that need a list box. Every refusal comes before the widget's setter is called, so a false
// return leaves the widget as it was.
bool applySetter (const std::string& verb, ZEK::ZC_GUI_OBJECT* element, const std::string& argument, std::string& error)
{
    const std::string id = std::to_string (element->getId ());
    auto flag = [&] (bool& value) {
        // The comma expression sets error and then yields false. The match is exact, so "true" or
        // "1 " is refused and value keeps what it had.
        if (argument != "0" && argument != "1")
            return error = verb + ": 0 or 1", false;
        value = argument == "1";
        return true;
    };
    // Either cast may give null; that is an error only once a verb needs the class, so focus and
    // size work without one.
    auto* box = dynamic_cast<ZEK::ZC_GUI_LINEBOX*> (element);
    auto* list = dynamic_cast<ZEK::ZC_GUI_LISTBOX*> (element);
    bool value = false;
    if (verb == "focus")
    {
        if (!flag (value))
            return false;
        element->setFocused (value);
        return true;
    }
    if (verb == "size")
    {
        int w = 0, h = 0;
        char rest = 0;
        // The trailing %c catches leftovers: "40 20" converts two items and passes, "40" converts
        // one and "40 20 x" three, and both are refused. Blanks at the end do no harm.
        if (std::sscanf (argument.c_str (), "%d %d %c", &w, &h, &rest) != 2)
            return error = "size: a width and a height", false;
        element->setSize (w, h);
        return true;
    }
    // exclude hands its argument over whole, blanks included, so an empty argument passes an empty
    // set of characters.
    if (verb == "lockfocus" || verb == "exclude" || verb == "maxlen")
    {
        if (!box)
            return error = "element " + id + " is no line box", false;
        if (verb == "lockfocus")
        {
            if (!flag (value))
                return false;
            box->setFocusLocked (value);
        }
        else if (verb == "exclude")
            box->setExcludedChars (pugi::as_wide (argument));
        else
        {
            int n = 0;
            char rest = 0;
            // The same guard with one number: "8" gives 1, "8 x" gives 2, and an empty argument
            // gives EOF.
            if (std::sscanf (argument.c_str (), "%d %c", &n, &rest) != 1)
                return error = "maxlen: a number", false;
            box->setMaxLength (n);
        }
        return true;
    }
    if (!list)
        return error = "element " + id + " is no list box", false;
    // additem accepts an empty argument as an empty item, while clearitems refuses to run with any
    // argument at all.
    if (verb == "additem")
        list->addItem (argument.c_str ());
    else if (!argument.empty ())
        return error = "clearitems: no arguments", false;
    else
        list->clear ();
    return true;
}
