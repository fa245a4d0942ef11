/*
 * Turns one GUI element into a line of text for printing, and changes an element's text or checked
 * state on request. All three functions take a base pointer and find the concrete widget with
 * dynamic_cast, so callers need not know the kind. The two setters report an element of the wrong
 * kind through their return value and error text rather than by throwing.
 */
#include "tools/window_tool/widget_lines.h"

#include <cstdio>

#include <pugixml.hpp>

#include "engine/ui/button.h"
#include "engine/ui/checkbox.h"
#include "engine/ui/gui_object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

// An element with id 7, type 2, visible, at alpha 0.5 starts as "element 7 2 1 0.50"; a kind
// matched below adds its own values after a space, and any other kind keeps just this prefix.
std::string elementLine (const ZEK::ZC_GUI_OBJECT* element)
{
    char line[160];
    std::snprintf (line, sizeof line, "element %d %d %d %.2f", element->getId (), element->type,
                   element->visible ? 1 : 0, double (element->alpha));
    std::string out = line;
    // The first cast that succeeds wins, so a class derived from one tested earlier would never
    // reach a branch of its own further down.
    if (const auto* button = dynamic_cast<const ZEK::ZC_GUI_BUTTON5*> (element))
        out += " " + std::to_string (button->getState ());
    else if (const auto* box = dynamic_cast<const ZEK::ZC_GUI_CHECKBOX5*> (element))
        out += " " + std::to_string (box->getState ()) + (box->isChecked () ? " 1" : " 0");
    else if (const auto* toggle = dynamic_cast<const ZEK::ZC_GUI_CHECKBOX_IOS*> (element))
    {
        // The buffer can be reused because out already holds a copy of the prefix.
        std::snprintf (line, sizeof line, " %d %.1f", toggle->isChecked () ? 1 : 0, double (toggle->getKnobOffsetX ()));
        out += line;
    }
    else if (const auto* label = dynamic_cast<const ZEK::ZC_GUI_WLABEL*> (element))
        out += " \"" + pugi::as_utf8 (label->getText ()) + "\"";
    else if (const auto* image = dynamic_cast<const ZEK::ZC_GUI_IMAGE*> (element))
    {
        std::snprintf (line, sizeof line, " %.0f %.0f", double (image->getWidth ()), double (image->getHeight ()));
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
        bar->fill.getUvRect (uv);
        std::snprintf (line, sizeof line, " %.1f %.1f %.1f %.3f %.3f", double (bar->getPercent ()),
                       double (bar->fill.getWidth ()), double (bar->fill.getHeight ()), double (uv[0]), double (uv[2]));
        out += line;
    }
    return out;
}

// Leaves error untouched on success and fills it only when returning false.
bool setElementText (ZEK::ZC_GUI_OBJECT* element, const std::string& text, std::string& error)
{
    if (auto* label = dynamic_cast<ZEK::ZC_GUI_WLABEL*> (element))
    {
        label->setText (text);
        return true;
    }
    error = "element " + std::to_string (element->getId ()) + " has no text";
    return false;
}

bool setElementChecked (ZEK::ZC_GUI_OBJECT* element, bool checked, bool immediate, std::string& error)
{
    // Casting to the interface accepts whatever implements it, without naming each concrete class.
    if (auto* box = dynamic_cast<ZEK::ZC_GUI_CHECKBOX_INTERFACE*> (element))
    {
        box->setChecked (checked, immediate);
        return true;
    }
    error = "element " + std::to_string (element->getId ()) + " is no check box or toggle";
    return false;
}
