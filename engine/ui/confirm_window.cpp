/*
 * Connects a dialog's three answer buttons to two optional callbacks. onButton passes the
 * element's id to choose, which translates it, calls the receivers and then hides the window. A
 * static object registers the creator during program start, before windows are made by name.
 */
#include "engine/ui/confirm_window.h"

#include "engine/ui/gui_object.h"
#include "engine/ui/label.h"
#include "engine/ui/window_manager.h"
#include "engine/ui/window_registry.h"

ZCWindow_Confirm::~ZCWindow_Confirm () = default;

namespace
{
// Beside the destructor, which carries the class's type information: a
// program that links the class (the window manager casts to it) links this
// registration too.
struct Registrar
{
    Registrar () { ZCWindow_Confirm::registerType ("G_WINDOW_CONFIRM"); }
};
const Registrar registrar;
}

void ZCWindow_Confirm::onGuiLoaded (const pugi::xml_node& guiElement)
{
    (void) guiElement;
    textLabel = dynamic_cast<ZEK::ZC_GUI_WLABEL*> (gui->findById (2));
}

void ZCWindow_Confirm::setChoiceCallback (void* context, ChoiceFunction fn)
{
    choiceContext = context;
    choiceFunction = fn;
}

void ZCWindow_Confirm::setResultCallback (void* context, ResultFunction fn)
{
    resultContext = context;
    resultFunction = fn;
}

ZCWindow* ZCWindow_Confirm::create ()
{
    return new ZCWindow_Confirm;
}

void ZCWindow_Confirm::registerType (const std::string& typeName)
{
    // A later registration under the same name replaces the earlier one.
    ZCWindowCreatorRegistry::map ()[typeName] = &ZCWindow_Confirm::create;
}

void ZCWindow_Confirm::choose (int controlId)
{
    // No and cancel both give false here; only the result function can tell them apart, with -1
    // and 0.
    bool yes = false;
    int result = 0;
    switch (controlId)
    {
    case 3:
        yes = true;
        result = 1;
        break;
    case 4: result = -1; break;
    case 5: result = 0; break;
    default: return;
    }
    if (choiceFunction)
        choiceFunction (choiceContext, yes);
    if (resultFunction)
        resultFunction (resultContext, result);
    // Hiding comes last, so both receivers run before it starts.
    ZCWindowManager::hideWindow (*this, false);
}
