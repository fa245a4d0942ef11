// The game object. Made by the services' init; it owns the card sheet, the
// tutorial object and the gameplay, starts levels, opens the next level
// after a win, saves the profiles, hears the game center's login and keeps
// the sound and action calls the cards use. It grows with the screens.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/services/game_center.h"
#include "engine/services/store_items.h"

class gcCardSheet;
class gcGameplay;
class gcTutorialObject;

class gcGame : public ZCGameCenter_Delegate
{
public:
    // Hears an action text; answers whether it was taken.
    using ActionHandler = bool (*) (void* context, const char* action);

    // Made after the services' bus, window manager and tutorial manager: its
    // tutorial object joins the bus and hears the window manager's scripts.
    gcGame ();
    // The gameplay goes before the card sheet its cards are cut from.
    ~gcGame () override;
    gcGame (const gcGame&) = delete;
    gcGame& operator= (const gcGame&) = delete;

    // The login finished, either way.
    void onAuthenticated () override { gameCenterDone = 1; }
    void onAuthenticationFailed () override { gameCenterDone = 1; }

    // The sound of that name in the group "sounds": the sound manager's
    // answer, -1 when there is no sound manager.
    static int playSound (const char* name);
    // With a game object (the services' one): a "level_" text goes to its
    // gameplay (none: nothing), a "buy" text to buy, any other text is not
    // taken. Without one,
    // every text goes to the handler set below. False for a null text or
    // when nobody took it.
    static bool doAction (const char* action);
    // The gameplay's stand-in while there is no game object (the test
    // driver); null function for none.
    static void setActionHandler (void* context, ActionHandler function);

    // Shows "window_background" and "title"; the first time with withAd the
    // interstitial before the main menu is asked for.
    void showMainMenu (bool withAd);
    // The catalogue's pack (when packName is not empty) and level index, the
    // level started by the gameplay, the pack's background set. False, with
    // the catalogue's pack and level as they were, without a gameplay, pack
    // or level, or when the gameplay cannot start it.
    bool startLevel (int levelIndex, const std::string& packName);
    // After a won level: the next level of the pack, the hard list's last
    // level, and the next pack once this one's total reaches its score to
    // win, in the current player's current list. Nothing without a player or
    // a current pack.
    static void openNextLevel ();
    // The profiles into the user-data folder, the new player hash and the
    // settings; a failed save keeps the old hash.
    static void savePlayers ();
    // A purchase with in-game money ("buy " and the item's type); nothing yet.
    void buy (const std::string& action);
    // The ad policy's placements and the leaderboards; nothing yet.
    void showInterstitial (const std::string& placement);
    void submitLeaderboards ();

    // Turns the game's events and the windows' scripts into tutorial triggers.
    gcTutorialObject* getTutorialObject () const { return tutorialObject.get (); }
    gcCardSheet* getCardSheet () const { return cardSheet.get (); }
    // The shop catalogue.
    ZCStoreItemList* getStoreItems () { return &storeItems; }
    gcGameplay* getGameplay () const { return gameplay.get (); }
    // Owned from here; the one before is deleted.
    void setGameplay (gcGameplay* value);

    uint8_t gameCenterDone = 0;

private:
    ZCStoreItemList storeItems;
    std::unique_ptr<gcTutorialObject> tutorialObject;
    std::unique_ptr<gcCardSheet> cardSheet;
    std::unique_ptr<gcGameplay> gameplay;

    // The main menu has not been shown with an ad yet.
    static uint8_t firstMainMenu;
    static void* actionContext;
    static ActionHandler actionHandler;
};
