// The game object. Made by the services' init after their bus; it loads the
// game's data, owns the player template, the cursor picture, the shop
// catalogue, the tutorial object, the card sheet and the gameplay, routes
// every frame and input event, starts levels, opens the next level after a
// win, keeps the current player and saves the profiles. The shop, trophies and
// leaderboards live in game_store.cpp, the ads it serves in game_ads.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/media/cursor.h"
#include "engine/services/ad_manager.h"
#include "engine/services/game_center.h"
#include "engine/services/store_items.h"
#include "game/app/level_actions.h"
#include "game/app/options_listener.h"
#include "game/cards/player_solitaire.h"

class gcCardSheet;
class gcGameplay;
class gcTutorialObject;
class ZCFontLibrary;
class ZCTextTable;
class ZCWindowManager;
namespace ZEK
{
struct G_TROPHY;
}

class gcGame : public gOptionsListener, public ZIAdDelegate, public ZCGameCenter_Delegate
{
public:
    // Hears an action text; answers whether it was taken.
    using ActionHandler = bool (*) (void* context, const char* action);
    // Hears every action text before it is routed.
    using ActionObserver = void (*) (void* context, const char* action);

    // Made after the services' bus, window manager and tutorial manager: it
    // and its tutorial object join the bus, and the tutorial object hears
    // the window manager's scripts.
    gcGame ();
    // The gameplay goes before the card sheet its cards are cut from.
    ~gcGame () override;
    gcGame (const gcGame&) = delete;
    gcGame& operator= (const gcGame&) = delete;

    // The game's data: players, fonts, texts, sounds, effects, shop, packs,
    // trophies, leaderboards, the player template and the current player,
    // the tutorial, the cursor and the window list; then the gameplay and
    // the music. A missing description (the cursor's too) ends the process;
    // false when the fonts, trophies or window list do not load.
    bool init ();
    // The menu windows' resources (the others' given back first), the
    // effects' and the cursor's textures. True.
    bool loadMenuResources ();
    // The gameplay's, the tutorial's and the level list window's resources.
    void loadGameplayResources ();

    // One frame: the gameplay, the main windows, the queued events, the
    // effects. 1.
    int update ();
    // The gameplay, the main windows, the tutorial, the effects, the cursor on top.
    void draw ();
    // The tutorial first, then the main windows, then the gameplay; the
    // first that takes the event ends the pass. 1.
    int onKeyDown (int key);
    int onKeyUp (int key);
    int onMouseMove ();

    // The login finished, either way.
    void onAuthenticated () override { gameCenterDone = 1; }
    void onAuthenticationFailed () override { gameCenterDone = 1; }

    // The ad networks' reports.
    void onRewardEarned (int amount, int network) override;
    void onAdWillShow (int network) override;
    void onAdShown (int network) override;
    void onAdClosed (int network) override;
    void onAdLoaded (int network, int adType, const std::string& placement) override;
    void onAdFailed (int network, int adType, const std::string& placement) override;
    void onOfferReceived (ZS_AD_OFFER* offer, int value) override;
    void onNetworkEvent (int network, int event) override;

    // The music group played in sequence, 2.5 seconds between pieces.
    static void startMusic ();
    // The observer hears the text first. Then, with a game object (the
    // services' one): a "level_" text goes to its gameplay (none: nothing),
    // a "buy" text to buy, any other text is not taken. Without one, every
    // text goes to the handler set below. False for a null text or when
    // nobody took it.
    static bool doAction (const char* action);
    // The game's own call of a level action that takes no word: heard and
    // routed as doAction would its text, the gameplay running the table's
    // operation without reading a text. False when nobody took it.
    static bool runLevelAction (gLevelAction action);
    // The gameplay's stand-in while there is no game object (the test
    // driver); null function for none.
    static void setActionHandler (void* context, ActionHandler function);
    // For tools and tests: hears every text doAction gets and the text of
    // every runLevelAction; null function for none.
    static void setActionObserver (void* context, ActionObserver function);

    // Shows "window_background" and "title"; the first time with withAd the
    // interstitial before the main menu is asked for.
    void showMainMenu (bool withAd);
    // The catalogue's pack (when packName is not empty) and level index, the
    // level started by the gameplay, the windows hidden and given back, the
    // current player's undo gift and boosters announced, the pack's
    // background set. False, with the catalogue's pack and level as they
    // were, without a gameplay, pack or level, or when the gameplay cannot
    // start it.
    bool startLevel (int levelIndex, const std::string& packName);
    // A level by its path below the resources ("Pack01/level_01.xml"), with
    // no background. False without a gameplay or when it cannot start.
    bool startLevelFromFile (const std::string& path);
    // After a won level: the next level of the pack, the hard list's last
    // level, and the next pack once this one's total reaches its score to
    // win, in the current player's current list. Nothing without a player or
    // a current pack.
    static void openNextLevel ();

    // A copy of the player template under that name, owned by the player
    // list; null for an empty name, a taken one or without a player list.
    gPlayer_Solitaire* createPlayer (const std::wstring& name);
    // The player (may be null) becomes current: the previous one's faces
    // texture goes back, the new one's is loaded and its counter changes are
    // announced on the bus; the option events are sent so that every
    // listener applies its settings; the profiles are saved.
    void selectPlayer (gPlayer_Solitaire* player);
    // The profiles into the user-data folder, the new player hash and the
    // settings; a failed save keeps the old hash.
    static void savePlayers ();

    // At the program's end: the gameplay's resources (refunding the boosters
    // of an unfinished level) and the tutorial's.
    void releaseGameplay ();
    // The cursor's, the current player's faces, the effects', the windows'
    // and the fonts' resources; then the profiles are saved.
    void releaseResources ();

    // The option handlers: the current player's settings (the template's
    // volumes without one).
    void onSoundVolumeChanged () override;
    void onMusicVolumeChanged () override;
    void onFullscreenChanged () override;
    void onGameCursorChanged () override;
    void onCardFacesChanged () override;
    void onCardBackChanged () override;

    // A purchase with in-game money: "VERB ITEM", words split at single
    // blanks. With enough money the item's counter rises by one and the price
    // is paid ("buy_thanks" also queues "purchase_success"), then the players
    // are saved; without, "buy_force" shows "shop_money" and "buy_fail"
    // "money_not_enough". Nothing without a player or an item on sale.
    void buy (const std::string& action);
    // The catalogue's tier of that item the current player is at (a
    // "player_" item's count is the player's counter); null without a
    // player or when every tier is used up.
    ZCStoreItem* findStoreItem (const std::string& name);
    // "store.ITEM.PROPERTY": the catalogue's property of the item's first
    // tier; null for another first word, a short link or one it lacks.
    ZCPropertyValue* getStoreProperty (const std::string& link);
    // The current player's trophies judged afresh from the counters (no
    // popup, bonus or save), then the ones already paid marked got again.
    void checkTrophies ();
    // The popup "trophy_get" queued with the trophy, after the leaderboards
    // are sent; nothing for null or without the popup.
    static void showTrophyGet (ZEK::G_TROPHY* trophy);
    // The current player's money earned and total score.
    void submitLeaderboards ();

    // The ad policy: a full-screen ad at a placement, the banners, the video.
    // Networks are used from the back of a shuffled list, refilled once used up.
    void showInterstitial (const std::string& placement);
    void startBanners ();
    void hideBanners ();
    void requestVideo ();
    // In [0, n), drawn after reseeding from the frame timer; 0 for n <= 0.
    static int randomBelow (int n);
    // The services the game talks to; null: the program's own. The game
    // listens to that ad manager from now on and leaves it when destroyed.
    void setAdManager (ZCAdManager* manager);
    void setGameCenter (ZCGameCenter* center) { gameCenter = center; }

    // Turns the game's events and the windows' scripts into tutorial triggers.
    gcTutorialObject* getTutorialObject () const { return tutorialObject.get (); }
    gcCardSheet* getCardSheet () const { return cardSheet.get (); }
    // The shop catalogue.
    ZCStoreItemList* getStoreItems () { return &storeItems; }
    gcGameplay* getGameplay () const { return gameplay.get (); }
    // Owned from here; the one before is deleted.
    void setGameplay (gcGameplay* value);
    gPlayer_Solitaire* getPlayerTemplate () { return &playerTemplate; }
    ZCCursorImage* getCursorImage () { return &cursorImage; }

    uint8_t gameCenterDone = 0;

private:
    // A mobile edition's ad networks (its "ad" description), and this object
    // as the ad manager's receiver.
    void loadAds ();
    void listenToAds ();
    ZCAdManager& ads () const { return adManager ? *adManager : ZCAdManager::instance (); }
    ZCGameCenter& center () const { return gameCenter ? *gameCenter : ZCGameCenter::instance (); }
    // Networks are taken from the back until one accepts the request.
    bool requestFromBack (std::vector<int>& networks, int adType, const std::string& placement);

    gPlayer_Solitaire playerTemplate;
    ZCCursorImage cursorImage;
    ZCStoreItemList storeItems;
    std::unique_ptr<gcTutorialObject> tutorialObject;
    std::unique_ptr<gcCardSheet> cardSheet;
    std::unique_ptr<gcGameplay> gameplay;
    ZCWindowManager* windowManager = nullptr;
    ZCFontLibrary* fontLibrary = nullptr;
    ZCTextTable* textTable = nullptr;
    std::vector<int> interstitialNetworks;
    std::vector<int> bannerNetworks;
    ZCAdManager* adManager = nullptr;
    ZCGameCenter* gameCenter = nullptr;

    // The main menu has not been shown with an ad yet.
    static uint8_t firstMainMenu;
    static void* actionContext;
    static ActionHandler actionHandler;
    static void* observerContext;
    static ActionObserver actionObserver;
};
