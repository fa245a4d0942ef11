/*
 * Builds the HUD windows from their descriptions and applies loading, showing and input locking to
 * them as a group. The base window manager calls createWindow through the pointer given to its
 * constructor and keeps the window lists that the group methods walk.
 */
#include "game/hud/hud_manager.h"

#include "game/app/services.h"
#include "game/app/window_factory.h"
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
    // Hiding comes first, so that no window is still open when its resources go.
    hideAll (false);
    unloadAllResources (false);
}

ZCWindow* gcHUDManager::createWindow (pugi::xml_document* description)
{
    // A new HUD class needs a row here before this function can make it.
    static const gcWindowType kTypes[] = {
        {"KT_HUD_BASE", &makeWindow<gcHUD_Base>},
        {"KT_HUD_LEVEL_PROGRESS", &makeWindow<gcHUD_LevelProgress>},
        {"HUD_MULTIPLER", &makeWindow<gcHUD_Multipler>},
        {"KT_HUD_LEVEL_PROGRESS_BOWLING", &makeWindow<gcHUD_LevelProgress_Bowling>},
        {"HUD_LEVEL_PROGRESS_BONUS", &makeWindow<gcHUD_LevelProgress_Bonus>},
        {"HUD_COUNTER", &makeWindow<gcHUD_Counter>},
    };
    return createWindowOfType (description, kTypes);
}

void gcHUDManager::setInputLocked (bool locked, const char* windowName)
{
    if (windowName)
    {
        if (ZCWindow* window = findWindow (windowName))
            window->setInputLocked (locked);
        // An unknown name ends here too, rather than locking every open window.
        return;
    }
    for (ZCWindow* window : openWindows)
        window->setInputLocked (locked);
}

void gcHUDManager::loadAllResources ()
{
    // The loop walks a copy, so it stays valid even if a call changes the manager's list.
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
