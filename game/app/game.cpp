/*
 * Starts the game from the shared services and the edition's descriptions, then passes frames,
 * input and actions on to its parts. The init method must run first: it loads texts, sounds,
 * players and windows, selects a player and creates the gameplay last. Input is offered to the
 * tutorial, then the windows, then the gameplay, until one of them takes it. Levels are chosen in
 * the pack catalogue and run by the gameplay, and a change of player goes out as option events,
 * which make the volumes, the cursor and the card sheet follow the new player. The current player
 * lives in the services record, so handlers ask for it afresh each time and cope with none.
 */
#include "game/app/game.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include <pugixml.hpp>

#include "engine/core/notifier.h"
#include "engine/data/text_table.h"
#include "engine/io/repository.h"
#include "engine/media/font_library.h"
#include "engine/media/particle_library.h"
#include "engine/media/renderer.h"
#include "engine/media/sound_manager.h"
#include "engine/services/leaderboards.h"
#include "engine/services/trophies.h"
#include "engine/shell/framework_state.h"
#include "engine/shell/native_window.h"
#include "engine/ui/window_manager.h"
#include "game/app/gameplay.h"
#include "game/app/services.h"
#include "game/app/tutorial.h"
#include "game/app/tutorial_object.h"
#include "game/cards/card_sheet.h"
#include "game/cards/pack_catalogue.h"
#include "game/cards/pack_progress.h"
#include "game/cards/player_list.h"

// Stays set until showMainMenu is first called with an ad wanted; a menu shown without one does
// not use it up.
uint8_t gcGame::firstMainMenu = 1;
// Consulted by doAction and runLevelAction only while the services hold no game; with a game
// there, the gameplay gets the action and this handler is never called.
void* gcGame::actionContext = nullptr;
gcGame::ActionHandler gcGame::actionHandler = nullptr;
// Told of an action before anything is done with it, so it also hears of actions that are then
// refused.
void* gcGame::observerContext = nullptr;
gcGame::ActionObserver gcGame::actionObserver = nullptr;

namespace
{
// Resource names put a space between folder and file, the form startLevelFromFile makes out of a
// path.
const char kFonts[] = "data/share/font fonts.xml";
const char kStrings[] = "strings.xml";
const char kSounds[] = "data/share/main/other sound.xml";
const char kEffects[] = "data/share/fx fx.xml";
const char kShopItems[] = "data/share/main/other shop_items.xml";
const char kCursor[] = "data/share/main/other gCursor.xml";

// The boosters and the money, announced in this order when a level starts.
const char* const kLevelCounters[] = {"player_joker_amount", "player_shuffle_amount", "player_undo_amount",
                                      "player_money"};
// The option events in the order a new player's settings are applied.
const int kOptionOrder[] = {EV_OPTION_SOUND_VOLUME, EV_OPTION_MUSIC_VOLUME, EV_OPTION_CARD_BACK,
                            EV_OPTION_CARD_FACES,   EV_OPTION_FULLSCREEN,   EV_OPTION_GAME_CURSOR};

// The description's document handed to use, then given back; a missing or
// broken description ends the process.
template <class Use>
auto withDescription (const std::string& name, Use use)
{
    // Without a repository the document is null too, so that case ends in the same report as a
    // missing file.
    pugi::xml_document* document = g_repository ? g_repository->acquireXml (name.c_str ()) : nullptr;
    ZEK::checkXmlLoaded (document, name.c_str ());
    // The destructor gives the document back after the result has been computed, and also when the
    // callback throws. The result is returned by value, but must not point into the document.
    struct Release
    {
        pugi::xml_document* document;
        ~Release () { g_repository->release (document); }
    } release {document};
    return use (*document);
}
}

// The window manager, font library and text table are fetched once and kept, so the services must
// have created them before the game is constructed and must not replace them while it lives.
gcGame::gcGame ()
    : tutorialObject (std::make_unique<gcTutorialObject> (gcServices::getTutorialManager (), gcServices::getWindowManager ())),
      cardSheet (std::make_unique<gcCardSheet> ()),
      windowManager (gcServices::getWindowManager ()),
      fontLibrary (gcServices::getFontLibrary ()),
      textTable (gcServices::getTextTable ())
{
    // Done in the body, when the members in the list above are built, because the bus is handed
    // the whole object.
    gcServices::joinBus (this);
}

// A delegate that someone else has set in the meantime is left in place.
gcGame::~gcGame ()
{
    // The ad manager outlives the game: it must not report to it afterwards.
    if (ads ().getDelegate () == this)
        ads ().setDelegate (nullptr);
}

// Returns false when the fonts, the trophies or the window list refuse to load. The order matters:
// texts come before the tutorial that uses them, and the player template before the first player
// is made.
bool gcGame::init ()
{
    // The hash handed to load is the one savePlayers passes to the services after writing the
    // player files.
    ZCPlayerList* players = gcServices::getPlayerList ();
    const std::string userFolder = gcServices::getUserDataFolder ();
    // Without a user-data folder there are no saved players to read.
    if (players && !userFolder.empty ())
        players->load (userFolder, gcServices::getPlayerHash ());

    const bool fonts = withDescription (kFonts, [this] (pugi::xml_document& document) {
        return !fontLibrary || fontLibrary->load (document.child ("fonts"));
    });
    if (!fonts)
        return false;
    // Keys come from cell 1 of a row and texts from cell 2.
    withDescription (kStrings, [this] (pugi::xml_document& document) {
        if (textTable)
            textTable->load (document, 1, 2);
        return true;
    });
    ZCSoundManager* sounds = gcServices::getSoundManager ();
    // The description is read even without a sound manager, so a missing one is still reported on
    // such a run.
    withDescription (kSounds, [sounds] (pugi::xml_document& document) {
        if (sounds)
            sounds->load (document.child ("sound"));
        return true;
    });
    if (sounds)
    {
        // These two group names are the ones the volume handlers and startMusic use.
        sounds->loadGroup ("music");
        sounds->loadGroup ("sounds");
    }
    // The effects are optional.
    if (pugi::xml_document* effects = g_repository ? g_repository->acquireXml (kEffects) : nullptr)
    {
        // Acquired directly rather than through withDescription, which would end the process over
        // a missing file; the release below therefore has to be kept paired by hand.
        if (ZCParticleLibrary* particles = gcServices::getParticleLibrary ())
            particles->load (effects->document_element ());
        g_repository->release (effects);
    }
    withDescription (kShopItems, [this] (pugi::xml_document& document) {
        return storeItems.load (document.document_element ());
    });
    loadAds ();
    if (gcPackCatalogue* catalogue = gcServices::getPackCatalogue ())
        catalogue->load ();
    // The edition's properties name the file, so editions can differ in trophies; the same goes
    // for the player, the tutorial and the scenes further down.
    const bool trophies = withDescription (gcServices::editionText ("trophies"), [] (pugi::xml_document& document) {
        ZCTrophyList* list = gcServices::getTrophyList ();
        return !list || list->load (document.document_element ());
    });
    if (!trophies)
        return false;
    const std::string leaderboard = gcServices::editionText ("leaderboard");
    // An edition that names no leaderboard simply goes without.
    if (!leaderboard.empty ())
        if (ZCLeaderboards* boards = gcServices::getLeaderboards ())
            boards->load (leaderboard);
    // Needed before any player is created, since createPlayer copies this template; the volume
    // handlers also fall back on it when there is no player.
    withDescription (gcServices::editionText ("player"), [this] (pugi::xml_document& document) {
        return playerTemplate.loadFromXml (document.document_element ());
    });

    // With an empty list and no default_player flag nobody is selected, so selectPlayer does not
    // run and no option events are sent from here.
    if (players && players->getCount () == 0)
    {
        if (gcServices::editionFlag ("default_player"))
            selectPlayer (createPlayer (L"player"));
    }
    else if (players)
    {
        // The list has at least one player in this branch, so front is valid when no current one
        // was recorded. The cast relies on the entries being gPlayer_Solitaire, the type
        // createPlayer adds.
        ZCPlayer* current = players->current ? players->current : players->players.front ();
        selectPlayer (static_cast<gPlayer_Solitaire*> (current));
    }

    ZCTutorialManager* tutorial = gcServices::getTutorialManager ();
    withDescription (gcServices::editionText ("tutorial"), [this, tutorial] (pugi::xml_document& document) {
        if (tutorial)
            tutorial->load (document.document_element (), textTable);
        return true;
    });
    if (tutorial)
        tutorial->setDelegate (tutorialObject.get ());
    listenToAds ();
    // The pointer's description is read like the others: missing or broken,
    // it ends the run with the data set's report, never a silent stop.
    if (!cursorImage.load (kCursor))
    {
        ZEK::checkXmlLoaded (nullptr, kCursor);
        return false;
    }
    if (windowManager && !windowManager->loadWindowList (gcServices::editionText ("scenes")))
        return false;
    // The gameplay draws on the same card sheet that onCardFacesChanged and onCardBackChanged
    // update, so a new back or new faces need no word to it.
    setGameplay (new gcGameplay (cardSheet.get ()));
    startMusic ();
    return true;
}

// Also brings back the particle textures and the cursor picture that releaseResources gave up.
// Windows are unloaded first, so that afterwards just the menu's own are loaded.
bool gcGame::loadMenuResources ()
{
    if (ZCParticleLibrary* particles = gcServices::getParticleLibrary ())
        particles->restoreTextures ();
    cursorImage.restoreResources ();
    if (windowManager)
    {
        windowManager->unloadAllResources (false);
        for (const char* name : {"window_background", "title", "title_top", "title_logo", "options", "title_exit",
                                 "player_list"})
            windowManager->loadResources (name);
    }
    return true;
}

void gcGame::loadGameplayResources ()
{
    if (gameplay)
        gameplay->loadResources ();
    if (ZCTutorialManager* tutorial = gcServices::getTutorialManager ())
        tutorial->loadResources ();
    if (windowManager)
        windowManager->loadResources ("packs");
}

int gcGame::update ()
{
    if (gameplay)
        gameplay->update ();
    if (windowManager)
        windowManager->update ();
    // Flushed after the gameplay and the windows have updated, so that events they queued go out
    // in the same frame.
    if (ZEK::gNotifier* bus = gcServices::getNotifier ())
        bus->flush ();
    if (ZCParticleLibrary* particles = gcServices::getParticleLibrary ())
        particles->updateAll ();
    return 1;
}

// Later calls paint over earlier ones: windows cover the table, the tutorial covers the windows,
// and the cursor comes last to stay on top.
void gcGame::draw ()
{
    if (gameplay)
        gameplay->draw ();
    if (windowManager)
        windowManager->draw ();
    if (ZCTutorialManager* tutorial = gcServices::getTutorialManager ())
        tutorial->draw ();
    if (ZCParticleLibrary* particles = gcServices::getParticleLibrary ())
        particles->drawAll ();
    cursorImage.draw ();
}

// The answer is 1 even when nobody used the key. A key taken by the tutorial or a window never
// reaches the gameplay.
int gcGame::onKeyDown (int key)
{
    ZCTutorialManager* tutorial = gcServices::getTutorialManager ();
    if (tutorial && tutorial->onKeyDown (key))
        return 1;
    if (windowManager && windowManager->dispatchKeyDown (key))
        return 1;
    if (gameplay)
        gameplay->onKeyDown (key);
    return 1;
}

// Offered afresh, with no memory of who took the press: if a window opened in between, it may get
// the release of a key the gameplay saw go down.
int gcGame::onKeyUp (int key)
{
    ZCTutorialManager* tutorial = gcServices::getTutorialManager ();
    if (tutorial && tutorial->onKeyUp (key))
        return 1;
    if (windowManager && windowManager->dispatchKeyUp (key))
        return 1;
    if (gameplay)
        gameplay->onKeyUp (key);
    return 1;
}

int gcGame::onMouseMove ()
{
    ZCTutorialManager* tutorial = gcServices::getTutorialManager ();
    if (tutorial && tutorial->onMouseMove ())
        return 1;
    if (windowManager && windowManager->dispatchMouseMove ())
        return 1;
    if (gameplay)
        gameplay->onMouseMove ();
    return 1;
}

void gcGame::startMusic ()
{
    if (ZCSoundManager* manager = gcServices::getSoundManager ())
        manager->playSequence ("music", 2.5f);
}

// True means that the action was recognised by its prefix and passed on, not that it had an
// effect. With a game present, a text starting with neither "level_" nor "buy" gives false.
bool gcGame::doAction (const char* action)
{
    if (action == nullptr)
        return false;
    if (actionObserver != nullptr)
        actionObserver (observerContext, action);
    if (gcGame* game = gcServices::getGame ())
    {
        if (std::strncmp (action, "level_", 6) == 0)
        {
            if (!game->gameplay)
                return false;
            // The whole text is passed, prefix included.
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

// The typed way to a level action: it calls the entry's function directly with an empty argument
// instead of looking the text up, but the observer and the handler still get the entry's name, as
// they would from doAction.
bool gcGame::runLevelAction (gLevelAction action)
{
    const gLevelActionEntry& entry = levelAction (action);
    if (actionObserver != nullptr)
        actionObserver (observerContext, entry.name);
    if (gcGame* game = gcServices::getGame ())
    {
        if (!game->gameplay)
            return false;
        entry.run (*game->gameplay, std::string ());
        return true;
    }
    if (actionHandler == nullptr)
        return false;
    return actionHandler (actionContext, entry.name);
}

// The context is kept as a bare pointer and handed back on each call, so it must stay valid until
// another is set. A null function switches the handler off.
void gcGame::setActionHandler (void* context, ActionHandler function)
{
    actionContext = context;
    actionHandler = function;
}

void gcGame::setActionObserver (void* context, ActionObserver function)
{
    observerContext = context;
    actionObserver = function;
}

// Takes ownership and deletes the gameplay held before; never pass the one already held, which
// would be deleted while still pointed to.
void gcGame::setGameplay (gcGameplay* value)
{
    gameplay.reset (value);
}

void gcGame::showMainMenu (bool withAd)
{
    if (windowManager)
    {
        windowManager->show ("window_background", false);
        windowManager->show ("title", false);
    }
    if (withAd && firstMainMenu)
    {
        // Cleared before the request, so the one chance is used up whether or not an ad appears.
        firstMainMenu = 0;
        showInterstitial ("BeforeMainMenu");
    }
}

// Starts a level of the named pack, or of the current pack when the name is empty. False means
// that the level could not be started and the catalogue has its former selection back.
bool gcGame::startLevel (int levelIndex, const std::string& packName)
{
    gcPackCatalogue* catalogue = gcServices::getPackCatalogue ();
    if (!gameplay || !catalogue)
        return false;
    // Remembered because the catalogue only hands out the pack and level of its current selection,
    // which therefore has to change before the level can be tried.
    const std::string oldPack = catalogue->getCurrentPackName ();
    const int oldLevel = catalogue->getCurrentLevelIndex ();
    catalogue->setCurrentLevelIndex (levelIndex);
    if (!packName.empty ())
        catalogue->setCurrentPackName (packName);
    gcPack* pack = catalogue->getCurrentPack ();
    gPackLevel* level = catalogue->getCurrentLevel ();
    // The tests run left to right, so the gameplay is asked only once pack and level exist. A
    // folder Pack01 and a file level_01.xml give the resource "Pack01 level_01.xml".
    if (!pack || !level || !gameplay->startLevel (pack->getFolder () + " " + level->file))
    {
        // Nothing visible changed: the catalogue goes back to what it showed.
        catalogue->setCurrentPackName (oldPack);
        catalogue->setCurrentLevelIndex (oldLevel);
        return false;
    }
    // Windows go only after the level has started, so a failed start leaves the menu on screen.
    if (windowManager)
    {
        windowManager->hideAll (false);
        windowManager->unloadAllResources (false);
    }
    // No player (none saved and no default one): no gift and nothing to announce.
    if (gPlayer_Solitaire* player = gcServices::getCurrentPlayer ())
    {
        // A player still in the tutorial gets one undo to learn it with.
        if (!player->passed_tutorial && player->getProperty ("player_undo_amount") == 0)
            player->setProperty ("player_undo_amount", 1);
        // Announced after the gift so that the count includes it: a tutorial player with 0 undos
        // is announced with 1, one with 3 keeps 3.
        for (const char* key : kLevelCounters)
            gcServices::announceProperty (key, &player->properties);
    }
    gameplay->setBackground (pack->getBackground ());
    return true;
}

// Bypasses the catalogue: its selection stays as it was, so openNextLevel would still count from
// the earlier level. There is no undo gift and no announcement of counters either.
bool gcGame::startLevelFromFile (const std::string& path)
{
    if (!gameplay)
        return false;
    // Pack01/level_01.xml is the resource "Pack01 level_01.xml".
    std::string name = path;
    std::replace (name.begin (), name.end (), '/', ' ');
    if (!gameplay->startLevel (name))
        return false;
    if (windowManager)
    {
        windowManager->hideAll (false);
        windowManager->unloadAllResources (false);
    }
    gameplay->setBackground ("");
    return true;
}

// Opens what follows the catalogue's current level: the next level of the pack and, if the pack's
// total score is high enough, the next pack. Things already open are left alone, so a level may be
// finished repeatedly.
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
    // In a pack of 10, finishing index 8 looks at level 9; finishing index 9 has no successor and
    // goes straight on to the pack check.
    if (i + 1 < n)
    {
        gPackProgress* progress = player->findPackProgress (pack->getName (), kCurrent);
        if (progress && !progress->getLevel (i + 1))
            player->openNextLevel (pack->getName (), kCurrent);
    }
    // Records the level just played, not the one opened.
    player->setLastLevel (pack->getName (), i);
    gcPack* next = catalogue->getPack (unsigned (pack->getIndex () + 1));
    if (!next)
        return;
    // A pack without progress counts as 0 points. Reaching the limit exactly is enough: with 1000
    // to win, 1000 opens the next pack and 999 does not.
    const gPackProgress* progress = player->findPackProgress (pack->getName (), kCurrent);
    const int total = progress ? progress->getTotalScore () : 0;
    if (total >= pack->getScoreToWin () && !player->findPackProgress (next->getName (), kCurrent))
        player->openPack (next->getName (), kCurrent);
}

// Returns null for an empty or taken name or when there is no list. The new player is neither
// selected nor saved here; passing it to selectPlayer does both.
gPlayer_Solitaire* gcGame::createPlayer (const std::wstring& name)
{
    ZCPlayerList* players = gcServices::getPlayerList ();
    if (name.empty () || !players)
        return nullptr;
    auto player = std::make_unique<gPlayer_Solitaire> (playerTemplate);
    player->setName (name);
    // The list refuses a taken name and leaves the copy to us.
    if (!players->addPlayer (player.get ()))
        return nullptr;
    // The list has accepted the player, so the unique_ptr must let go of it without deleting it.
    return player.release ();
}

// Accepts null for no player. Selecting the same player again keeps its faces and callback but
// still sends the events and saves.
void gcGame::selectPlayer (gPlayer_Solitaire* player)
{
    gPlayer_Solitaire* previous = gcServices::getCurrentPlayer ();
    if (previous && previous != player)
    {
        previous->releaseFacesTexture ();
        // Its counters are no longer the game's to announce.
        previous->setPropertyChangedCallback (nullptr, nullptr);
    }
    // The services record tells the tutorial manager too.
    gcServices::setCurrentPlayer (player);
    // No player is a choice too: the save must not bring the old one back.
    if (ZCPlayerList* players = gcServices::getPlayerList ())
    {
        if (player)
            players->selectPlayer (player);
        else
            players->current = nullptr;
    }
    if (player)
    {
        player->loadFacesTexture ();
        // A counter change of the current player goes on the bus at once.
        player->setPropertyChangedCallback (nullptr, &gcServices::announcePropertyChange);
    }
    // Sent only now because the handlers ask the services for the current player, and the card
    // sheet takes that player's faces texture; sent earlier, they would apply the previous
    // player's options.
    if (ZEK::gNotifier* bus = gcServices::getNotifier ())
        for (int event : kOptionOrder)
            bus->send (event, false);
    checkTrophies ();
    if (windowManager)
        windowManager->refresh ("title_top");
    savePlayers ();
}

void gcGame::savePlayers ()
{
    ZCPlayerList* players = gcServices::getPlayerList ();
    const std::string folder = gcServices::getUserDataFolder ();
    // Without a user-data folder nothing is saved (the players would land in
    // the working folder).
    if (!players || folder.empty ())
        return;
    // A save that yields no hash leaves the previous one standing. The settings are written
    // afterwards so that they carry the new hash, which init needs to load the players again.
    if (std::optional<std::string> hash = players->save (folder))
        gcServices::setPlayerHash (*hash);
    gcServices::saveSettings ();
}

void gcGame::releaseGameplay ()
{
    if (gameplay)
        gameplay->releaseResources ();
    if (ZCTutorialManager* tutorial = gcServices::getTutorialManager ())
        tutorial->unloadResources ();
}

// Leaves the gameplay and tutorial resources alone; those belong to releaseGameplay. Windows are
// hidden before their resources are unloaded.
void gcGame::releaseResources ()
{
    cursorImage.releaseResources ();
    if (gPlayer_Solitaire* player = gcServices::getCurrentPlayer ())
        player->releaseFacesTexture ();
    if (ZCParticleLibrary* particles = gcServices::getParticleLibrary ())
        particles->releaseTextures ();
    if (windowManager)
    {
        windowManager->hideAll (false);
        windowManager->unloadAllResources (true);
    }
    if (fontLibrary)
        fontLibrary->releaseTextures ();
    savePlayers ();
}

void gcGame::onSoundVolumeChanged ()
{
    const gPlayer_Solitaire* player = gcServices::getCurrentPlayer ();
    // With no player selected, the template's volume applies.
    if (ZCSoundManager* sounds = gcServices::getSoundManager ())
        sounds->setGroupVolume ("sounds", (player ? player : &playerTemplate)->getSoundVolume ());
}

void gcGame::onMusicVolumeChanged ()
{
    const gPlayer_Solitaire* player = gcServices::getCurrentPlayer ();
    if (ZCSoundManager* sounds = gcServices::getSoundManager ())
        sounds->setGroupVolume ("music", (player ? player : &playerTemplate)->getMusicVolume ());
}

void gcGame::onFullscreenChanged ()
{
    gcServices::applyDisplayMode ();
}

void gcGame::onGameCursorChanged ()
{
    const gPlayer_Solitaire* player = gcServices::getCurrentPlayer ();
    // Without a player the game's own cursor is used. Exactly one is meant to show: the system
    // cursor gets the opposite of the picture's visibility.
    const bool use = !player || player->game_cursor != 0;
    if (g_window)
        g_window->showCursor (!use);
    cursorImage.visible = use;
}

void gcGame::onCardFacesChanged ()
{
    if (const gPlayer_Solitaire* player = gcServices::getCurrentPlayer ())
        cardSheet->setTexture (player->getFacesTexture ());
    // The player before gave its faces back: the sheet must not keep them.
    else if (ZCRenderer::s_instance)
        cardSheet->setTexture (ZCRenderer::s_instance->getDefaultTexture ());
}

// Without a player the sheet keeps the back it has.
void gcGame::onCardBackChanged ()
{
    if (const gPlayer_Solitaire* player = gcServices::getCurrentPlayer ())
        cardSheet->setBackStyle (player->getProperty ("player_back_id"));
}
