/*
 * Switches off the elements a tutorial step names and gives them back later. switchOff turns each
 * "window.id" entry into an element of the GUI, records its state and then changes it; switchOn
 * forces the recorded elements on, while restore returns them to their recorded states and forgets
 * them. The records hold bare element pointers, so the elements have to outlive them.
 */
#include "game/screens/tutorial_switches.h"

#include <algorithm>

#include "engine/data/strings.h"
#include "engine/ui/gui_object.h"
#include "game/app/tutorial.h"

int gcTutorialSwitches::elementId (const std::string& entry, const std::string& windowName)
{
    const size_t n = windowName.size ();
    // The 2 stands for the dot and at least one digit: for "packs" an entry needs 7 characters, so
    // "packs." fails and "packs.12" gives 12.
    if (entry.size () < n + 2 || entry.compare (0, n, windowName) != 0 || entry[n] != '.')
        return -1;
    // Digits only: "packs.2x" or "packs.-1" name nothing.
    if (!std::all_of (entry.begin () + long (n) + 1, entry.end (), [] (char c) { return c >= '0' && c <= '9'; }))
        return -1;
    return ZEK::stringToInt (entry.substr (n + 1));
}

void gcTutorialSwitches::switchOff (ZEK::ZC_GUI_CONTAINER* gui, const std::string& windowName, const ZCTutorialStep& step,
                                    bool hide)
{
    if (!gui)
        return;
    auto each = [&] (const std::vector<std::string>& entries, std::vector<Entry>& into, auto&& change) {
        for (const std::string& entry : entries)
        {
            const int id = elementId (entry, windowName);
            ZEK::ZC_GUI_OBJECT* element = id >= 0 ? gui->findById (id) : nullptr;
            if (!element)
                continue;
            // Recorded before the change, which would otherwise overwrite the state that restore
            // needs.
            into.push_back ({element, element->enabled, element->visible});
            change (element);
        }
    };
    each (step.disabledGui, disabled, [] (ZEK::ZC_GUI_OBJECT* e) { e->setEnabled (false); });
    if (hide)
        each (step.hiddenGui, hidden, [] (ZEK::ZC_GUI_OBJECT* e) { e->setVisible (false); });
}

void gcTutorialSwitches::switchOn ()
{
    for (const Entry& entry : disabled)
        entry.element->setEnabled (true);
    for (const Entry& entry : hidden)
        entry.element->setVisible (true);
}

void gcTutorialSwitches::restore ()
{
    // Backwards: an element switched off twice gets the state from before the first.
    for (auto it = hidden.rbegin (); it != hidden.rend (); ++it)
        it->element->setVisible (it->visible);
    for (auto it = disabled.rbegin (); it != disabled.rend (); ++it)
        it->element->setEnabled (it->enabled);
    disabled.clear ();
    hidden.clear ();
}
