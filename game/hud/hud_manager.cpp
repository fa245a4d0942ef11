#include "game/hud/hud_manager.h"

#include <cstring>

#include "game/app/services.h"
#include "game/hud/hud_base.h"
#include "game/hud/hud_counter.h"
#include "game/hud/hud_level_progress.h"
#include "game/hud/hud_streak_bar.h"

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

ZCWindow* gcHUDManager::createWindow (pugi::xml_document* description)
{
    if (!description)
        return nullptr;
    const pugi::xml_node root = description->document_element ();
    const pugi::xml_attribute type = root.attribute ("_type");
    if (!type || !root.attribute ("_name"))
        return nullptr;
    ZCWindow* window = nullptr;
    if (std::strcmp (type.value (), "KT_HUD_BASE") == 0)
        window = new gcHUD_Base;
    else if (std::strcmp (type.value (), "KT_HUD_LEVEL_PROGRESS") == 0)
        window = new gcHUD_LevelProgress;
    else if (std::strcmp (type.value (), "HUD_MULTIPLER") == 0)
        window = new gcHUD_Multipler;
    else if (std::strcmp (type.value (), "KT_HUD_LEVEL_PROGRESS_BOWLING") == 0)
        window = new gcHUD_LevelProgress_Bowling;
    else if (std::strcmp (type.value (), "HUD_LEVEL_PROGRESS_BONUS") == 0)
        window = new gcHUD_LevelProgress_Bonus;
    else if (std::strcmp (type.value (), "HUD_COUNTER") == 0)
        window = new gcHUD_Counter;
    if (window)
        window->load (root);
    return window;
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
