/*
 * Turns the pause menu's clicks into level actions in two steps. onButton stores the click in
 * clickedId and either hides the window or asks for a confirmation, whose yes hides it. onHidden
 * then reads clickedId and runs the matching command, so the level is not restarted or closed
 * before the menu has gone.
 */
#include "game/screens/pause_window.h"

#include "engine/data/property_map.h"
#include "engine/shell/framework_state.h"
#include "engine/ui/confirm_window.h"
#include "engine/ui/window_manager.h"
#include "game/app/game.h"
#include "game/app/services.h"

KT_WINDOW_PAUSE::~KT_WINDOW_PAUSE () = default;

void KT_WINDOW_PAUSE::onShowBegin ()
{
    // A hide that nobody clicked (the gameplay's resume, a hide of all
    // windows) must not repeat the last showing's command.
    clickedId = 0;
    gcGame::runLevelAction (gLevelAction::pause);
}

void KT_WINDOW_PAUSE::onHidden ()
{
    switch (clickedId)
    {
    case kResume: gcGame::runLevelAction (gLevelAction::resume); break;
    case kRestart: gcGame::runLevelAction (gLevelAction::restart); break;
    case kLevels:
        gcGame::runLevelAction (gLevelAction::closeLevels);
        if (gcGame* game = gcServices::getGame ())
            game->showInterstitial ("LevelGameToMainMenu");
        break;
    case kMainMenu: gcGame::runLevelAction (gLevelAction::closeMainMenu); break;
    default: break;
    }
}

void KT_WINDOW_PAUSE::onButton (int controlId)
{
    const bool leaves = controlId == kRestart || controlId == kLevels || controlId == kMainMenu;
    if (leaves && g_commandLine && g_commandLine->has ("level"))
        return;
    // Stored before anything can hide the window, since onHidden chooses its command from it.
    // Options is stored too, but its 3 matches no case there and so runs nothing.
    clickedId = controlId;
    switch (controlId)
    {
    case kResume: ZCWindowManager::hideWindow (*this, false); break;
    case kRestart: confirm ("gameplay_restart_confirm"); break;
    case kOptions:
        if (manager)
            manager->show ("options", false);
        break;
    case kLevels: confirm ("gameplay_levels_confirm"); break;
    case kMainMenu: confirm ("gameplay_menu_confirm"); break;
    default: break;
    }
}

void KT_WINDOW_PAUSE::confirm (const char* windowName)
{
    // If no confirmation can be shown there will be no answer to wait for, so hiding here lets
    // onHidden carry out the command directly.
    if (!manager || !manager->showConfirm (windowName, this, &onChoice, false))
        ZCWindowManager::hideWindow (*this, false);
}

void KT_WINDOW_PAUSE::onChoice (void* self, bool yes)
{
    if (yes)
        ZCWindowManager::hideWindow (*static_cast<KT_WINDOW_PAUSE*> (self), false);
}
