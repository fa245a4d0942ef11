#include "game/screens/pack_window.h"

#include "engine/ui/window_registry.h"

gcWindow_Pack::~gcWindow_Pack () = default;
void gcWindow_Pack::onButton (int controlId) { (void) controlId; }

ZCWindow* gcWindow_Pack::create ()
{
    return new gcWindow_Pack;
}

void gcWindow_Pack::registerType (const std::string& typeName)
{
    ZCWindowCreatorRegistry::map ()[typeName] = &gcWindow_Pack::create;
}
