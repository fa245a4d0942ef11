// The gameplay controller: runs the level the player is in. It loads a level
// onto its board, turns the deck's events into undoable commands, carries
// out the "level_" actions of the HUD, windows and scripts, decides what an
// empty stock or a won level leads to, keeps the level's properties for the
// HUD, scores every removal, owns the HUD window manager and routes input,
// updates and drawing to the HUD and the board.
//
// The board's queue closes a landed flight group only inside
// gcBoard::isBusy, so every command run here follows an isBusy call: the
// input guards make it, the actions and events ask first.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/command_stack.h"
#include "engine/core/notifier.h"
#include "engine/data/random.h"
#include "engine/data/variant.h"
#include "engine/media/sprite.h"
#include "game/app/score_multiplier.h"
#include "game/cards/board.h"

class gcCard;
class gcCardSheet;
class gcHUDManager;
class gPlayer_Solitaire;
class ZCTutorialStep;

class gcGameplay : public ZEK::gListener, public ZICommandDelegate
{
public:
    // One scored removal; the cards let an undo find its own entry.
    struct ScoreEntry
    {
        int32_t points = 0;
        std::string bonusType;    // empty: no bonus drawn
        gcCard* a = nullptr;      // pair: the two cards; chain: the card it
        gcCard* b = nullptr;      // lay on (a) and the removed card (b)
        bool chain = false;
    };

    // A leave or restart refused while cards fly, done at the first update
    // that finds the board idle.
    enum PendingRequest
    {
        REQUEST_NONE = 0,
        REQUEST_CLOSE_LEVELS,
        REQUEST_CLOSE_MAIN_MENU,
        REQUEST_NEXT_LEVEL,
        REQUEST_LAST_LEVEL,   // the pack's last level was won: off to the level list
        REQUEST_RESTART,
    };

    uint8_t jokerArmed = 0;           // pairs: the next selected card gets a joker
    ZEK::gPlist levelProperties;      // what the HUD shows; every set is broadcast
    ZEK::gPlist scoreSettings;        // "no_special", "special_one", "special_two"
    ZCWeightedTypeTable bonusTable;
    std::map<std::string, int> bonusValues;
    std::map<std::string, std::wstring> bonusTexts;
    gcScoreMultiplier multiplier;
    ZCCommandStack commands;
    gcBoard board;
    std::unique_ptr<gcHUDManager> hud;
    ZEK::G_SPRITE background;
    std::vector<ScoreEntry> scoreHistory;
    uint8_t levelLoaded = 0;          // a level is on screen
    int32_t pauseCount = 0;           // paused while above 0; never below 0
    PendingRequest pending = REQUEST_NONE;
    uint8_t instantWinPending = 0;    // a bonus won the level inside a removal
    uint8_t boostersRefunded = 0;     // this level's stack was paid back (leaving, then the program's end)

    // The board (with its deck and deck area) joins the services' bus before
    // the HUD windows and this gameplay, so they hear every event first.
    // sheet: the game's card sheet.
    explicit gcGameplay (gcCardSheet* sheet);
    virtual ~gcGameplay ();
    gcGameplay (const gcGameplay&) = delete;
    gcGameplay& operator= (const gcGameplay&) = delete;

    // The edition's "gameplay_settings" through ZEK::checkXmlLoaded (a
    // missing document ends the process), then readSettingsFrom.
    void readSettings ();
    // "gameprocess": "multipler", "score", "bonuses", "shake_card" (absent:
    // the cards' shake stays).
    void readSettingsFrom (const pugi::xml_node& root);

    void loadResources ();
    void releaseResources ();

    // False, with levelLoaded 0, when the resource cannot be had.
    bool startLevel (const std::string& resourceName);
    void setBackground (const std::string& name);
    // A "level_" text: the action the level action table reads from it (see
    // parseLevelAction); any other text is ignored.
    void doAction (const std::string& action);

    // The level actions' operations, as the table names them.
    // Pairs: the next selected card gets a joker; chain: a joker on the chain
    // card. Nothing without a joker of the current player.
    void useJoker ();
    void useShuffle ();
    // A take from the stock.
    void takeFromAddDeck ();
    // Resumed, then the fly-out to the level list or the main menu.
    void closeToLevels ();
    void closeToMainMenu ();
    void pause ();
    void resume ();
    // The player's restart: a tutorial step goes back to its checkpoint
    // first, then restartLevel.
    void restart ();
    // The HUD, the deck area and the cards take no input, or take it again
    // (every card allowed).
    void blockInput ();
    void unblockInput ();
    // Paid with one of the current player's undos; nothing without one or
    // while cards fly.
    void undo ();
    // The main window manager shows the window of that name.
    void openWindow (const std::string& name);

    void restartLevel ();
    // Input reaches the HUD and the board: not paused, no card flying.
    bool takesInput ();
    int onKeyDown (int key);
    int onKeyUp (int key);
    int onMouseMove ();
    int update ();
    void draw ();
    // Tutorial players get their jokers and shuffles of the level back, and
    // an undo when they have none.
    void refundBoosters ();

    ZEK::gPlist* getLevelProperties () { return &levelProperties; }
    int getPauseCount () const { return pauseCount; }
    gcBoard* getBoard () { return &board; }
    gcHUDManager* getHud () { return hud.get (); }
    ZCCommandStack* getCommands () { return &commands; }

    // ZICommandDelegate: "actions" follows the stack.
    void onCommandExecuted (ZICommandBase* command) override;
    void onCommandUndone (ZICommandBase* command) override;

    // --- scoring ---
    void onPairRemoved (gcCard* a, gcCard* b);
    void onChainCardRemoved (gcCard* card);
    void onPairRestored (gcCard* a, gcCard* b);
    void onChainCardRestored (gcCard* card);
    void onStreakBonus (unsigned value);
    void refreshMultiplierProperties ();
    // The drawn type ("" for none); an instant win is noted and carried out
    // once the removing command has returned.
    std::string awardBonus ();
    void takeBackBonus (const std::string& type);
    void showScorePopup (int points);
    void showBonusText (const std::wstring& text, void* context, void (*function) (void*));
    void showLevelScore (void* context, void (*function) (void*));
    void showFinishPanel ();
    bool bowlingFrameContinues ();
    void saveLevelResult ();
    void updatePackTrophies ();

    void onStockEmpty ();
    // The deck area's stock was clicked: the level action
    // "level_take_from_add_deck", run as the game's own call.
    void onStockClicked ();
    void onLevelEnd ();
    void nextLevel ();
    void onTutorialStepStarted (ZCTutorialStep* step);

private:
    // isBusy first (it closes a landed flight group); refused while busy,
    // and the command deleted. A noted instant win follows its return.
    bool runCommand (ZICommandBase* command);
    void runInstantWin ();
    void resetLevelProperties ();
    void setLevelInt (const char* key, int value);
    void addLevelInt (const char* key, int delta);
    void useJokerPairs ();
    void useJokerChain ();
    // Starts the fly-out (or remembers it while cards fly); the leaving steps
    // follow an accepted fly-out to the level list or the main menu.
    void requestLeave (PendingRequest request);
    bool tryRequest (PendingRequest request);
    void leavingSteps ();
    void scoreRemoval (gcCard* a, gcCard* b, bool bonus, bool chain);
    void takeBack (std::vector<ScoreEntry>::iterator entry);
    std::string drawPlayerBonus ();

    static void onClosedToLevels (void* self);
    static void onClosedToMainMenu (void* self);
    static void sendNextLevel (void* self);

    // The bus's events that the members above do not take themselves.
    void onCardSelected (gcCard* card);
    void onPairChosen (gcCard* a, gcCard* b);
    void onChainMatched (gcCard* card);
    void onLevelStarted ();
    void onTakeStarted ();
    void onTutorialStepEnded (ZCTutorialStep* step);
    void onTutorialFinished ();
    // These two need no gameplay.
    static void handleNextLevel (void* self);
    static void handlePropertyChanged (void* self, const char* name, const ZEK::gPlist* properties);

    bool popupOffsetRead = false;
    ZS_VECTOR2f popupOffset;          // "pair_font"'s position when first used
};
