// The elements of one window that tutorial steps switched off, each with the
// state it had before, so that a step that ends unfinished gives them back.
#pragma once

#include <string>
#include <vector>

namespace ZEK
{
class ZC_GUI_CONTAINER;
class ZC_GUI_OBJECT;
}
class ZCTutorialStep;

class gcTutorialSwitches
{
public:
    // The element id an entry of a step's lists names in the window called
    // windowName: the entry must be exactly that name, '.' and decimal
    // digits; -1 for any other entry.
    static int elementId (const std::string& entry, const std::string& windowName);

    // The step's "disable_gui" entries of this window disabled and, with
    // hide, its "hide_gui" entries hidden; each remembered. Entries naming
    // an element the GUI lacks are skipped.
    void switchOff (ZEK::ZC_GUI_CONTAINER* gui, const std::string& windowName, const ZCTutorialStep& step, bool hide);
    // Every remembered element enabled and made visible; the lists stay.
    void switchOn ();
    // Every remembered element back to its state before the step that
    // switched it off; the lists emptied.
    void restore ();

    struct Entry
    {
        ZEK::ZC_GUI_OBJECT* element;
        bool enabled; // before
        bool visible;
    };
    std::vector<Entry> disabled;
    std::vector<Entry> hidden;
};
