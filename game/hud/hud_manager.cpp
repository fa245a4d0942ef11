#include "game/hud/hud_manager.h"

#include "game/app/services.h"

gcHUDManager::gcHUDManager (gcGameplay* gameplay)
    : ZCWindowManager (&gcHUDManager::createWindow, gcServices::getTextTable ()), owner (gameplay)
{
    setClickSoundCallback (gcServices::instance (), &gcServices::playClickSound);
}

gcHUDManager::~gcHUDManager ()
{
    hideAll (false);
    unloadAllResources (false);
}

ZCWindow* gcHUDManager::createWindow (pugi::xml_document*)
{
    return nullptr;
}

void gcHUDManager::setInputLocked (bool locked, const char* windowName)
{
    if (windowName)
    {
        if (ZCWindow* window = findWindow (windowName))
            window->setInputLocked (locked);
        return;
    }
    for (ZCWindow* window : openWindows)
        window->setInputLocked (locked);
}

void gcHUDManager::loadAllResources ()
{
    const std::vector<ZCWindow*> loaded = windows;
    for (ZCWindow* window : loaded)
        loadResources (window->getName ());
}

void gcHUDManager::showAll ()
{
    const std::vector<ZCWindow*> loaded = windows;
    for (ZCWindow* window : loaded)
        show (window->getName (), false);
}
