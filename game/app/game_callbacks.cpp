#include "game/app/game_callbacks.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include <pugixml.hpp>

#include "engine/core/loader.h"
#include "engine/data/property_map.h"
#include "engine/data/text_table.h"
#include "engine/io/archive_password.h"
#include "engine/io/file_system.h"
#include "engine/io/repository.h"
#include "engine/media/renderer.h"
#include "engine/media/sound_manager.h"
#include "engine/platform/application.h"
#include "engine/shell/native_window.h"
#include "engine/shell/services.h"
#include "engine/ui/window_manager.h"
#include "game/app/game.h"
#include "game/app/loading_screen.h"
#include "game/app/services.h"
#include "game/cards/player_solitaire.h"

int g_gameState = 0;
gcLoadingScreen* g_loadingScreen = nullptr;

namespace
{
// The start-up groups after the resources folder itself, in mount order.
const char* const kStartupGroups[] = {"data", "data/share/main/other", "data/share/image/gui",
                                      "data/share/image/title"};
const char kSettingsFile[] = "game.plist";
const char kResourceList[] = "data/share/main/other resource_list.xml";
const char kPasswordVariable[] = "CARDGAME_ARCHIVE_PASSWORD";
// getExitCode while the loader's thread runs.
constexpr uint32_t kStillRunning = 259;
constexpr int kFailed = -112;

int gameOnTick (intptr_t)
{
    return 1;
}

ZCCallback* makeSlot (ZCCallback::Function function)
{
    return ZCCallback::create (function, nullptr, 0);
}

void freeSlot (ZCCallback*& slot)
{
    if (slot)
        slot->name.clear ();
    delete slot;
    slot = nullptr;
}

// The variable, when set and not empty; else the data set's own password.
// The value is never printed.
std::string archivePassword ()
{
    const char* value = std::getenv (kPasswordVariable);
    return value && *value ? std::string (value) : std::string (ZEK::kDefaultArchivePassword);
}

// Runs one load step with the loader's lock held, so that the main thread's
// loading frames skip the shared objects meanwhile.
template <class Step>
auto underLock (ZEK::ZC_LOADER* loader, Step step)
{
    if (!loader)
        return step ();
    std::lock_guard<std::recursive_mutex> hold (loader->lock);
    return step ();
}

// Waits for the loader's thread to return, then its result as signed.
int32_t loaderResult (ZEK::ZC_LOADER* loader)
{
    uint32_t code = loader->getExitCode ();
    while (code == kStillRunning)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
        code = loader->getExitCode ();
    }
    return static_cast<int32_t> (code);
}

void deleteLoadingScreen ()
{
    g_loadingScreen->releaseResources ();
    delete g_loadingScreen;
    g_loadingScreen = nullptr;
}

// Loading ends: the load's result decides whether the run goes on; the
// game is first updated and drawn in the next frame.
void switchToGame ()
{
    if (loaderResult (g_loadingScreen) < 0)
        g_app->running = false;
    gameSetWindowTitle ();
    // From here on a seeded run draws alike whichever frame the loader
    // finished in.
    gcServices::applyFixedSeed ();
    g_gameState = 1;
    deleteLoadingScreen ();
}

// A text under the program folder: relative and without "..".
bool isProgramFile (const std::string& text)
{
    const std::filesystem::path path (text);
    if (path.is_absolute () || text.front () == '/')
        return false;
    for (const std::filesystem::path& part : path)
        if (part == "..")
            return false;
    return true;
}

void runExitAction (const char* key, bool (*open) (const char*))
{
    const std::string text = gcServices::editionText (key);
    if (text.empty ())
        return;
    if (!isProgramFile (text))
    {
        std::fprintf (stderr, "The edition's \"%s\" names no file under the program folder: nothing opened\n", key);
        return;
    }
    std::string target = ZCFileSystem::instance ()->getBaseDir ();
    if (!target.empty () && target.back () != '/')
        target += '/';
    open ((target + text).c_str ());
}

// The focus guards: 0 without a game, 1 while loading; -1 lets the caller on.
int focusGuard ()
{
    if (!gcServices::getGame ())
        return 0;
    if (g_gameState == 0)
        return 1;
    return -1;
}
}

bool mountStartupGroups ()
{
    const int main = g_repository->load ("");
    for (const char* group : kStartupGroups)
        g_repository->load (group);
    return main == 1 || main == -110;
}

void gameInstallCallbacks ()
{
    g_onTick = makeSlot (gameOnTick);
    g_onFrame = makeSlot (gameOnFrame);
    g_onInit = makeSlot (gameOnInit);
    g_onKeyDown = makeSlot (gameOnKeyDown);
    g_onKeyUp = makeSlot (gameOnKeyUp);
    g_onMouseMove = makeSlot (gameOnMouseMove);
    g_onRunEnd = makeSlot (gameOnRunEnd);
    freeSlot (g_onClose);
    g_onClose = makeSlot (gameOnClose);
    g_onActivate = makeSlot (gameOnActivate);
    g_onDeactivate = makeSlot (gameOnDeactivate);
}

int gameMain (intptr_t)
{
    g_app = ZCApplication::instance ();
    gameInstallCallbacks ();
    // The window has no title until the game runs.
    if (g_app->init ("") < 0)
        return -100500;
    g_app->run ();
    return 100500;
}

int gameOnInit (intptr_t)
{
    g_app->tickRateLimit = 60;
    g_app->drawRateLimit = 60;
    g_renderer->setClearColor (0xFF000000u);
    g_repository->archivePassword = archivePassword ();
    mountStartupGroups ();
    if (!gcServices::init (kSettingsFile))
        return kFailed;
    if (!gcServices::loadResourceList (kResourceList))
        return kFailed;
    // The loader's priority stays as it is: the loading frames must keep up.
    g_loadingScreen = new gcLoadingScreen (gameLoad);
    g_loadingScreen->loadResources ();
    g_loadingScreen->start ();
    return 1;
}

const char* gameLoadResources (ZEK::ZC_LOADER* loader)
{
    gcGame* game = gcServices::getGame ();
    if (!game)
        return "the game object";
    if (!underLock (loader, [game] { return game->init (); }))
        return "gcGame::init";
    if (!underLock (loader, [game] { return game->loadMenuResources (); }))
        return "gcGame::loadMenuResources";
    underLock (loader, [game] { game->loadGameplayResources (); });
    underLock (loader, [] {
        if (ZCWindowManager* windows = gcServices::getWindowManager ())
            windows->refreshAll ();
    });
    return nullptr;
}

bool gameShowFirstScreen (ZEK::ZC_LOADER* loader)
{
    return underLock (loader, [] {
        gcGame* game = gcServices::getGame ();
        if (!game)
            return false;
        if (g_commandLine && g_commandLine->has ("level"))
            return game->startLevelFromFile (g_commandLine->get ("level").asString ());
        game->showMainMenu (true);
        return true;
    });
}

int gameLoad (ZEK::ZC_LOADER* loader)
{
    loader->setProgress (10);
    const bool loaded = gameLoadResources (loader) == nullptr;
    // The level's own result is not looked at: a level that does not load
    // leaves an empty screen, and no menu either.
    if (loaded)
        gameShowFirstScreen (loader);
    loader->setProgress (100);
    return loaded ? 1 : kFailed;
}

void gameSelectPlayer ()
{
    if (gcGame* game = gcServices::getGame ())
        game->selectPlayer (gcServices::getCurrentPlayer ());
}

int gameSetWindowTitle ()
{
    gameSelectPlayer ();
    const ZCTextTable* texts = gcServices::getTextTable ();
    if (texts && g_window)
        g_window->setTitle (pugi::as_utf8 (texts->getWideText ("windowtitle")).c_str ());
    return 1;
}

int gameOnFrame (intptr_t)
{
    if (g_gameState == 0)
    {
        if (g_loadingScreen)
            g_loadingScreen->update ();
    }
    else if (gcGame* game = gcServices::getGame ())
    {
        game->update ();
        if (ZCSoundManager* sounds = gcServices::getSoundManager ())
            sounds->update ();
    }

    if (g_gameState == 0)
    {
        if (g_loadingScreen)
        {
            g_loadingScreen->draw ();
            if (g_loadingScreen->isDone ())
                switchToGame ();
        }
    }
    else
    {
        if (gcGame* game = gcServices::getGame ())
            game->draw ();
        gcServices::drawSideBars ();
    }
    return 1;
}

int gameOnKeyDown (intptr_t key)
{
    if (g_gameState == 0)
    {
        if (g_loadingScreen)
            g_loadingScreen->skipSplash ();
    }
    else if (gcGame* game = gcServices::getGame ())
        game->onKeyDown (static_cast<int> (key));
    return 1;
}

int gameOnKeyUp (intptr_t key)
{
    if (g_gameState == 1)
        if (gcGame* game = gcServices::getGame ())
            game->onKeyUp (static_cast<int> (key));
    return 1;
}

int gameOnMouseMove (intptr_t)
{
    if (g_gameState == 1)
        if (gcGame* game = gcServices::getGame ())
            game->onMouseMove ();
    return 1;
}

int gameOnActivate (intptr_t)
{
    if (const int guard = focusGuard (); guard >= 0)
        return guard;
    float music = 0.8f;
    float sound = 0.8f;
    if (const gPlayer_Solitaire* player = gcServices::getCurrentPlayer ())
    {
        music = player->getMusicVolume ();
        sound = player->getSoundVolume ();
    }
    if (ZCSoundManager* sounds = gcServices::getSoundManager ())
    {
        sounds->setGroupVolume ("music", music);
        sounds->setGroupVolume ("sounds", sound);
    }
    return 0;
}

int gameOnDeactivate (intptr_t)
{
    if (const int guard = focusGuard (); guard >= 0)
        return guard;
    if (ZCSoundManager* sounds = gcServices::getSoundManager ())
    {
        sounds->setGroupVolume ("music", 0.0f);
        sounds->setGroupVolume ("sounds", 0.0f);
    }
    return 0;
}

int gameOnClose (intptr_t)
{
    g_app->running = false;
    return 1;
}

void gameRunExitActions (bool (*open) (const char* target))
{
    runExitAction ("url_file", open);
    runExitAction ("exe_file", open);
}

int gameOnRunEnd (intptr_t)
{
    // Closed while loading: the loader may still be inside the services, so
    // nothing is released or saved; the process ends without joining it.
    if (g_loadingScreen && !g_loadingScreen->isDone ())
        return 1;
    // Closed in the frame the loading ended, before the switch ran.
    if (g_loadingScreen)
    {
        loaderResult (g_loadingScreen);
        deleteLoadingScreen ();
    }
    if (gcGame* game = gcServices::getGame ())
    {
        game->releaseGameplay ();
        game->releaseResources ();
    }
    gcServices::shutdown ();
    g_repository->collectGarbage ();
    gcServices::unmountResources ();
    for (auto group = std::rbegin (kStartupGroups); group != std::rend (kStartupGroups); ++group)
        g_repository->unload (*group);
    g_repository->unload ("");
    g_repository->collectGarbage ();
    gameRunExitActions (&ZEK::openUrl);
    g_app->shutdown ();
    // g_onRunEnd and g_onMain are freed while they run: a callback's call
    // touches nothing of its object once the function has returned.
    for (ZCCallback** slot : {&g_onTick, &g_onFrame, &g_onInit, &g_onKeyDown, &g_onKeyUp, &g_onMouseMove, &g_onRunEnd,
                              &g_onClose, &g_onActivate, &g_onDeactivate, &g_onMain})
        freeSlot (*slot);
    return 1;
}
