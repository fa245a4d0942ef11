#include "game/app/game.h"

#include <cstring>
#include <optional>

#include "engine/media/sound_manager.h"
#include "engine/ui/window_manager.h"
#include "game/app/gameplay.h"
#include "game/app/services.h"
#include "game/app/tutorial_object.h"
#include "game/cards/card_sheet.h"
#include "game/cards/pack_catalogue.h"
#include "game/cards/pack_progress.h"
#include "game/cards/player_list.h"
#include "game/cards/player_solitaire.h"

uint8_t gcGame::firstMainMenu = 1;
void* gcGame::actionContext = nullptr;
gcGame::ActionHandler gcGame::actionHandler = nullptr;

gcGame::gcGame ()
    : tutorialObject (std::make_unique<gcTutorialObject> (gcServices::getTutorialManager (), gcServices::getWindowManager ())),
      cardSheet (std::make_unique<gcCardSheet> ())
{
}

gcGame::~gcGame () = default;

int gcGame::playSound (const char* name)
{
    ZCSoundManager* manager = gcServices::getSoundManager ();
    return manager != nullptr ? manager->play ("sounds", name) : -1;
}

bool gcGame::doAction (const char* action)
{
    if (action == nullptr)
        return false;
    if (gcGame* game = gcServices::getGame ())
    {
        if (std::strncmp (action, "level_", 6) == 0)
        {
            if (!game->gameplay)
                return false;
            game->gameplay->doAction (action);
            return true;
        }
        if (std::strncmp (action, "buy", 3) == 0)
        {
            game->buy (action);
            return true;
        }
        return false;
    }
    if (actionHandler == nullptr)
        return false;
    return actionHandler (actionContext, action);
}

void gcGame::setActionHandler (void* context, ActionHandler function)
{
    actionContext = context;
    actionHandler = function;
}

void gcGame::setGameplay (gcGameplay* value)
{
    gameplay.reset (value);
}

void gcGame::showMainMenu (bool withAd)
{
    if (ZCWindowManager* windows = gcServices::getWindowManager ())
    {
        windows->show ("window_background", false);
        windows->show ("title", false);
    }
    if (withAd && firstMainMenu)
    {
        firstMainMenu = 0;
        showInterstitial ("BeforeMainMenu");
    }
}

bool gcGame::startLevel (int levelIndex, const std::string& packName)
{
    gcPackCatalogue* catalogue = gcServices::getPackCatalogue ();
    if (!gameplay || !catalogue)
        return false;
    const std::string oldPack = catalogue->getCurrentPackName ();
    const int oldLevel = catalogue->getCurrentLevelIndex ();
    catalogue->setCurrentLevelIndex (levelIndex);
    if (!packName.empty ())
        catalogue->setCurrentPackName (packName);
    gcPack* pack = catalogue->getCurrentPack ();
    gPackLevel* level = catalogue->getCurrentLevel ();
    if (!pack || !level || !gameplay->startLevel (pack->getFolder () + " " + level->file))
    {
        // Nothing visible changed: the catalogue goes back to what it showed.
        catalogue->setCurrentPackName (oldPack);
        catalogue->setCurrentLevelIndex (oldLevel);
        return false;
    }
    gameplay->setBackground (pack->getBackground ());
    return true;
}

void gcGame::openNextLevel ()
{
    gcPackCatalogue* catalogue = gcServices::getPackCatalogue ();
    gPlayer_Solitaire* player = gcServices::getCurrentPlayer ();
    gcPack* pack = catalogue ? catalogue->getCurrentPack () : nullptr;
    if (!player || !pack)
        return;
    const int i = catalogue->getCurrentLevelIndex ();
    const int n = pack->getLevelCount ();
    // -1: the player's current list.
    constexpr int kCurrent = -1;
    if (i + 1 < n)
    {
        gPackProgress* progress = player->findPackProgress (pack->getName (), kCurrent);
        if (progress && !progress->getLevel (i + 1))
            player->openNextLevel (pack->getName (), kCurrent);
    }
    player->setLastLevel (pack->getName (), i);
    gcPack* next = catalogue->getPack (unsigned (pack->getIndex () + 1));
    if (!next)
        return;
    const gPackProgress* progress = player->findPackProgress (pack->getName (), kCurrent);
    const int total = progress ? progress->getTotalScore () : 0;
    if (total >= pack->getScoreToWin () && !player->findPackProgress (next->getName (), kCurrent))
        player->openPack (next->getName (), kCurrent);
}

void gcGame::savePlayers ()
{
    ZCPlayerList* players = gcServices::getPlayerList ();
    if (!players)
        return;
    if (std::optional<std::string> hash = players->save (gcServices::getUserDataFolder ()))
        gcServices::setPlayerHash (*hash);
    gcServices::saveSettings ();
}

void gcGame::buy (const std::string&)
{
}

void gcGame::showInterstitial (const std::string&)
{
}

void gcGame::submitLeaderboards ()
{
}
