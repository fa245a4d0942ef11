// The game's services record: static accessors to the game's services, the
// game settings (the default "game.plist" among the resources and the saved
// one in the user-data folder), the selected edition, the resource list and
// language folder mounted in the repository, the card-faces table, the
// full-screen side bars and the current player.
//
// init makes every service and shutdown deletes what init made. A service
// handed in through its setter stays its giver's: shutdown forgets it
// without deleting it (and still deletes the one init made).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/variant.h"
#include "engine/io/config.h"

class gPlayer_Solitaire;
class gcGame;
class gcPackCatalogue;
class ZCFontLibrary;
class ZCLeaderboards;
class ZCParticleLibrary;
class ZCPlayerList;
class ZCSoundManager;
class ZCTextTable;
class ZCTrophyList;
class ZCTutorialManager;
class ZCWindowManager;
namespace ZEK
{
class gListener;
class gNotifier;
class G_SPRITE;
struct G_TROPHY_CONDITION;
}

class gcServices
{
public:
    static gcServices* instance ();

    // Makes the services, reads the default settings (the resource
    // settingsFile), selects their edition, loads the side bars, reads the
    // saved settings, applies the display mode, reads the card faces and
    // saves the settings. False when the default settings are missing or
    // unreadable, or when editions.plist has no section of their "edition"
    // (either way a message captioned "Error" says so).
    static bool init (const char* settingsFile);
    // Releases the side bars, then deletes what init made (the current
    // player cleared before the player list goes); every service pointer is
    // null afterwards. The edition and the settings stay.
    static void shutdown ();

    // Mounts every folder the list names (one that fails is skipped), then
    // the language folder "data/<lang>". False when the list is missing or
    // the language folder does not exist (a message captioned "Error" says
    // which).
    static bool loadResourceList (const char* listFile);
    static void unmountResources ();
    static const std::vector<std::string>& getMountedFolders () { return mountedFolders; }
    static const std::string& getLanguageFolder () { return languageFolder; }
    static const std::string& getDefaultLanguage () { return defaultLanguage; }

    // The saved settings' "fullscreen" and "player_hash" (a value of another
    // kind counts as absent). False when there is no user-data folder or the
    // file is missing, not XML or holds no readable list.
    static bool loadSettings (const char* file);
    // Writes the settings to the user-data folder's game.plist (through
    // game.plist.tmp, synced, then renamed over it). False when there is no
    // user-data folder or the write fails.
    static bool saveSettings ();
    static ZEK::gPlist* getSettings () { return &settings; }
    static bool isFullscreen ();
    static void setFullscreen (bool value) { settings.setBool ("fullscreen", value); }
    static std::string getPlayerHash ();
    static void setPlayerHash (const std::string& hash) { settings.setString ("player_hash", hash.c_str ()); }
    static bool isFirstRun () { return firstRun != 0; }
    // The application-data folder + "/" + company + "/" + product + "/";
    // empty when there is no application-data folder.
    static std::string getUserDataFolder ();

    // The display mode for the desktop g_app measured (1024 x 768 without
    // g_app, whose calls are then skipped) and the side bars' layout.
    static void applyDisplayMode ();
    static bool hasSideBarsLeftRight () { return sideBarsLeftRight != 0; }
    static bool hasSideBarsTopBottom () { return sideBarsTopBottom != 0; }
    // ears.xml's "ear_tile" and "ear_line"; a missing file ends the process.
    static void loadSideBars ();
    // One draw of a side-bar sprite: its size and where its hot spot sits.
    struct SideBarDraw
    {
        ZEK::G_SPRITE* sprite;
        int width, height;
        int hotSpot;
        int x, y;
    };
    // The side-bar draws in order; none while windowed or without bars.
    static std::vector<SideBarDraw> sideBarDraws ();
    static void drawSideBars ();
    static ZEK::G_SPRITE* getEarTile () { return earTile; }
    static ZEK::G_SPRITE* getEarLine () { return earLine; }

    // cards_faces.xml into the table (the first entry of an id wins); false,
    // with the table empty, when the file is missing.
    static bool loadCardFaces ();
    // The card-faces table's file for id; the empty text for an id without entry.
    static std::string getCardFacesFile (int id);
    static const std::map<int, std::string>& getCardFaces () { return cardFaces; }
    static void setCardFaces (std::map<int, std::string> table) { cardFaces = std::move (table); }

    // The main window manager's click sound: "sounds" group, when a sound
    // manager exists.
    static void playClickSound (void* context, const std::string& soundName);
    // The sound of that name in the group "sounds": the sound manager's
    // answer, -1 when there is no sound manager.
    static int playSound (const char* name);
    // Shows "window_black_screen", hides the named window, and calls
    // fn (context) once when the black screen has appeared; at once, after
    // the hide has started, when there is no black screen to show or it is
    // shown already.
    static void hideThroughBlackScreen (const char* windowName, void* context, void (*fn) (void*));
    // The trophy's own update; a trophy it newly gets is shown in the popup
    // and, with a current player, recorded as paid in the player's items,
    // its bonus added to the money and the players saved (game_store.cpp).
    static void updateTrophy (const std::string& trophyName, const ZEK::G_TROPHY_CONDITION& event);

    // 1 chain variant, 0 pairs variant.
    static int getChainVariant () { return chainVariant; }
    // The variant and the edition property "chain" together.
    static void setChainVariant (int variant);
    // The selected edition's properties ("chain", "bowling", "gameplay_settings", ...).
    static ZEK::gPlist* getEditionProperties () { return &editions.section; }
    static ZCConfig* getEditions () { return &editions; }
    // An edition property as a bool: false when absent or of another kind.
    static bool editionFlag (const char* key);
    // An edition property as a text: empty when absent or of another kind.
    static std::string editionText (const char* key);
    // The edition property "inapp" is a non-empty text (another kind counts as absent).
    static bool hasInappConfig ();
    static int getPlatform () { return 0; }
    static bool isMobilePlatform () { return getPlatform () != 0 && getPlatform () != 1; }

    static gPlayer_Solitaire* getCurrentPlayer () { return currentPlayer; }
    // Every change, null included, also goes to the tutorial manager, so
    // that it never keeps a player the players window has deleted.
    static void setCurrentPlayer (gPlayer_Solitaire* player);

    static ZEK::gNotifier* getNotifier () { return notifier; }
    static void setNotifier (ZEK::gNotifier* bus) { give (notifier, bus); }
    // A listener whose handlers are in place registers with the notifier;
    // nothing without one.
    static void joinBus (ZEK::gListener* listener);
    // Tells the bus's listeners at once that the list's key changed; nothing
    // without a bus.
    static void announceProperty (const char* key, const ZEK::gPlist* list);
    // The same as a property list's change callback (the context unused).
    static void announcePropertyChange (void* context, const char* key, const ZEK::gPlist* list);
    static ZCSoundManager* getSoundManager () { return soundManager; }
    static void setSoundManager (ZCSoundManager* manager) { give (soundManager, manager); }
    // The level-pack catalogue, or null.
    static gcPackCatalogue* getPackCatalogue () { return packCatalogue; }
    static void setPackCatalogue (gcPackCatalogue* catalogue) { give (packCatalogue, catalogue); }
    // The localisation table, or null (texts then stay as they are).
    static ZCTextTable* getTextTable () { return textTable; }
    static void setTextTable (ZCTextTable* table) { give (textTable, table); }
    // The table's text for key, widened from UTF-8; a key the table lacks,
    // and every key while there is no table, stands for itself.
    static std::wstring localised (const std::string& key);
    static ZCTrophyList* getTrophyList () { return trophyList; }
    static void setTrophyList (ZCTrophyList* list) { give (trophyList, list); }
    static ZCPlayerList* getPlayerList () { return playerList; }
    static void setPlayerList (ZCPlayerList* list) { give (playerList, list); }
    static ZCWindowManager* getWindowManager () { return windowManager; }
    static void setWindowManager (ZCWindowManager* manager) { give (windowManager, manager); }
    static ZCLeaderboards* getLeaderboards () { return leaderboards; }
    static void setLeaderboards (ZCLeaderboards* boards) { give (leaderboards, boards); }
    static ZCFontLibrary* getFontLibrary () { return fontLibrary; }
    static void setFontLibrary (ZCFontLibrary* library) { give (fontLibrary, library); }
    static ZCParticleLibrary* getParticleLibrary () { return particleLibrary; }
    static void setParticleLibrary (ZCParticleLibrary* library) { give (particleLibrary, library); }
    static ZCTutorialManager* getTutorialManager () { return tutorialManager; }
    static void setTutorialManager (ZCTutorialManager* manager) { give (tutorialManager, manager); }
    static gcGame* getGame () { return game; }
    static void setGame (gcGame* object) { give (game, object); }

    // A seed that makes a scripted run repeat (the tools' --seed). With one,
    // applyFixedSeed reseeds every generator play draws from: the shared one
    // (bonus cards, flights), the C library's (deals, shuffles) and the
    // particles'. Each call mixes the seed with the count of calls so far, so
    // that every draw follows from the seed and from what the run did, not
    // from the clock or from the frame the loading ended in. The game calls
    // it when it begins to run and at each level start; without a seed it
    // does nothing and the game draws as it always has.
    static void setFixedSeed (uint32_t seed);
    // Back to the clock's draws (a test that fixed a seed leaves none behind).
    static void clearFixedSeed () { fixedSeedSet = 0; }
    static bool hasFixedSeed () { return fixedSeedSet != 0; }
    // The value the generators were given; 0 without a seed.
    static uint32_t applyFixedSeed ();

    static constexpr int designWidth = 1024;
    static constexpr int designHeight = 768;

private:
    // What init made, by type (each service has a type of its own): a
    // service given through its setter later still leaves init's one to
    // shutdown.
    template <class T>
    struct Made
    {
        static inline T* pointer = nullptr;
    };
    template <class T>
    static void give (T*& slot, T* value)
    {
        slot = value;
    }
    template <class T>
    static void make (T*& slot, T* value)
    {
        slot = value;
        Made<T>::pointer = value;
    }
    template <class T>
    static void drop (T*& slot)
    {
        delete Made<T>::pointer;
        Made<T>::pointer = nullptr;
        slot = nullptr;
    }
    static void onBlackScreenShown (void* context);

    static gPlayer_Solitaire* currentPlayer;
    static uint32_t fixedSeed;
    static unsigned char fixedSeedSet;
    static uint32_t fixedSeedCalls;
    static int chainVariant;
    static unsigned char sideBarsLeftRight, sideBarsTopBottom;
    static unsigned char firstRun;
    static ZEK::G_SPRITE* earTile;
    static ZEK::G_SPRITE* earLine;
    static gcPackCatalogue* packCatalogue;
    static ZCSoundManager* soundManager;
    static ZCTrophyList* trophyList;
    static ZCTextTable* textTable;
    static ZCPlayerList* playerList;
    static ZCWindowManager* windowManager;
    static ZCLeaderboards* leaderboards;
    static ZCFontLibrary* fontLibrary;
    static ZCTutorialManager* tutorialManager;
    static ZCParticleLibrary* particleLibrary;
    static gcGame* game;
    static ZEK::gNotifier* notifier;
    static ZCConfig editions;
    static ZEK::gPlist settings;
    static std::map<int, std::string> cardFaces; // card-faces id -> texture resource
    static std::vector<std::string> mountedFolders;
    static std::string defaultLanguage;
    static std::string languageFolder;
};
