// A yes / no / cancel dialog: elements 3, 4 and 5 answer, element 2 (a
// WLABEL) holds the question. The answer goes to the callbacks, then the
// dialog hides itself. Registered as "G_WINDOW_CONFIRM"; the game derives
// its own confirm windows from it.
#pragma once

#include <string>

#include "engine/ui/window.h"

namespace ZEK
{
class ZC_GUI_WLABEL;
}

class ZCWindow_Confirm : public ZCWindow
{
public:
    using ChoiceFunction = void (*) (void* context, bool yes);
    using ResultFunction = void (*) (void* context, int result); // 1 yes, -1 no, 0 cancel

    // Declared first and defined out of line: the class's type information,
    // and with it the registration beside it, comes with any program that
    // uses the class.
    ~ZCWindow_Confirm () override;
    void onGuiLoaded (const pugi::xml_node& gui) override;
    void onButton (int controlId) override { choose (controlId); }

    // Kept until replaced: a dialog shown again without new callbacks
    // reports to the previous receivers.
    void setChoiceCallback (void* context, ChoiceFunction fn);
    void setResultCallback (void* context, ResultFunction fn);

    // A new confirm window, for the creator registry.
    static ZCWindow* create ();
    // The registry's entry typeName makes confirm windows.
    static void registerType (const std::string& typeName);

    // 3 yes, 4 no, 5 cancel: the callbacks that are set, then the dialog
    // hides. Any other id does nothing.
    void choose (int controlId);

    ZEK::ZC_GUI_WLABEL* getTextLabel () const { return textLabel; }

protected:
    ZEK::ZC_GUI_WLABEL* textLabel = nullptr; // element 2; null when absent or of another class

private:
    void* choiceContext = nullptr;
    ChoiceFunction choiceFunction = nullptr;
    void* resultContext = nullptr;
    ResultFunction resultFunction = nullptr;
};
