#include "tools/window_tool/widget_lines.h"

#include <cstdio>

#include "engine/ui/gui_object.h"

std::string elementLine (const ZEK::ZC_GUI_OBJECT* element)
{
    char head[96];
    std::snprintf (head, sizeof head, "element %d %d %d %.2f", element->getId (), element->type,
                   element->visible ? 1 : 0, double (element->alpha));
    return head;
}

bool setElementText (ZEK::ZC_GUI_OBJECT* element, const std::string& text, std::string& error)
{
    (void) text;
    error = "element " + std::to_string (element->getId ()) + " has no text";
    return false;
}

bool setElementChecked (ZEK::ZC_GUI_OBJECT* element, bool checked, bool immediate, std::string& error)
{
    (void) checked;
    (void) immediate;
    error = "element " + std::to_string (element->getId ()) + " is no check box or toggle";
    return false;
}
