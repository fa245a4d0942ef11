#include "game/screens/trophy_windows.h"

#include "engine/ui/window_registry.h"

gcWindow_Trophy::~gcWindow_Trophy () = default;
void gcWindow_Trophy::onButton (int controlId) { (void) controlId; }

ZCWindow* gcWindow_Trophy::create ()
{
    return new gcWindow_Trophy;
}

void gcWindow_Trophy::registerType (const std::string& typeName)
{
    ZCWindowCreatorRegistry::map ()[typeName] = &gcWindow_Trophy::create;
}

gcWindow_TrophyGet::~gcWindow_TrophyGet () = default;
void gcWindow_TrophyGet::onButton (int controlId) { (void) controlId; }
void gcWindow_TrophyGet::queueTrophy (ZEK::G_TROPHY* trophy) { (void) trophy; }

ZCWindow* gcWindow_TrophyGet::create ()
{
    return new gcWindow_TrophyGet;
}

void gcWindow_TrophyGet::registerType (const std::string& typeName)
{
    ZCWindowCreatorRegistry::map ()[typeName] = &gcWindow_TrophyGet::create;
}
