/*
 * Runs one level of the card game: it turns events from the board, the HUD and the tutorial into
 * undoable commands, and keeps the level's properties, multiplier and boosters. Clicks arrive as
 * bus events, whose handlers build a command and pass it to runCommand; the command stack reports
 * back and so counts the actions. Requests to leave, restart or go on wait in one pending slot
 * while the board is busy, and update retries them each frame unless the level is paused. The
 * command stack also serves as the record from which used boosters are refunded, so it must last
 * until the next level starts.
 */
#include "game/app/gameplay.h"

#include <cstring>

#include "engine/data/strings.h"
#include "engine/io/repository.h"
#include "engine/services/trophies.h"
#include "engine/shell/framework_state.h"
#include "engine/ui/window_manager.h"
#include "game/app/game.h"
#include "game/app/level_actions.h"
#include "game/app/services.h"
#include "game/app/tutorial.h"
#include "game/app/tutorial_object.h"
#include "game/cards/card.h"
#include "game/cards/game_commands.h"
#include "game/cards/pack_catalogue.h"
#include "game/cards/player_solitaire.h"
#include "game/hud/hud_manager.h"

namespace
{
// "name_level" holds at most this many characters.
constexpr size_t kMaxLevelName = 256;

ZEK::gNotifier* bus ()
{
    return gcServices::getNotifier ();
}

ZCTutorialManager* tutorial ()
{
    return gcServices::getTutorialManager ();
}

// The tutorial has a current step that is not a checkpoint.
bool inTutorialStep ()
{
    // False without a manager or a step, so callers may use the manager unchecked once this has
    // returned true.
    ZCTutorialManager* manager = tutorial ();
    ZCTutorialStep* step = manager ? manager->getCurrentStep () : nullptr;
    return step && !step->isCheckpoint ();
}


// The player properties that trophies follow, with their trophies.
struct TrophyProgress
{
    const char* property;
    // Unused places are null and are skipped by handlePropertyChanged.
    const char* trophies[3];
};
// A property belongs here once: the search stops at the first row that matches, so a second row
// for it would not be reached.
const TrophyProgress kTrophyProgress[] = {
    {"player_joker_counter", {"trophy_joker_01", "trophy_joker_02", "trophy_joker_03"}},
    {"player_shuffle_counter", {"trophy_reshuffle_01", "trophy_reshuffle_02", "trophy_reshuffle_03"}},
    {"player_slots_amount", {"trophy_slots", nullptr, nullptr}},
    {"player_strike_counter_max", {"trophy_scores_max_01", "trophy_scores_max_02", "trophy_scores_max_03"}},
    {"player_money", {"trophy_scores_01", "trophy_scores_02", "trophy_scores_03"}},
    {"player_undo_bought", {"trophy_mulligan", nullptr, nullptr}},
};
}

gcGameplay::gcGameplay (gcCardSheet* sheet) : board (sheet)
{
    hud = std::make_unique<gcHUDManager> (this);
    if (gcGame* game = gcServices::getGame ())
        hud->setScriptCallback (game->getTutorialObject (), &gcTutorialObject::onScript);
    const std::string windows = gcServices::editionText ("gameplay_windows");
    if (!windows.empty ())
        hud->loadWindowList (windows);
    readSettings ();

    // From here on the handlers are bound to their events. A won level and a stock with no pass
    // left both end in onLevelEnd, the first through EV_LEVEL_WON and the second through
    // onStockEmpty.
    listen (EV_CARD_SELECTED, this, thunk<&gcGameplay::onCardSelected>);
    listen (EV_PAIR_CHOSEN, this, thunk<&gcGameplay::onPairChosen>);
    listen (EV_CHAIN_MATCHED, this, thunk<&gcGameplay::onChainMatched>);
    listen (EV_CHAIN_CARD_REMOVED, this, thunk<&gcGameplay::onChainCardRemoved>);
    listen (EV_CHAIN_CARD_RESTORED, this, thunk<&gcGameplay::onChainCardRestored>);
    listen (EV_PAIR_REMOVED, this, thunk<&gcGameplay::onPairRemoved>);
    listen (EV_PAIR_RESTORED, this, thunk<&gcGameplay::onPairRestored>);
    listen (EV_STOCK_EMPTY, this, thunk<&gcGameplay::onStockEmpty>);
    listen (EV_STOCK_CLICKED, this, thunk<&gcGameplay::onStockClicked>);
    listen (EV_LEVEL_WON, this, thunk<&gcGameplay::onLevelEnd>);
    listen (EV_LEVEL_STARTED, this, thunk<&gcGameplay::onLevelStarted>);
    listen (EV_NEXT_LEVEL, this, &gcGameplay::handleNextLevel);
    listen (EV_PROPERTY_CHANGED, this, &gcGameplay::handlePropertyChanged);
    listen (EV_TAKE_STARTED, this, thunk<&gcGameplay::onTakeStarted>);
    listen (EV_STREAK_BONUS, this, thunk<&gcGameplay::onStreakBonus>);
    listen (EV_TUTORIAL_STEP_STARTED, this, thunk<&gcGameplay::onTutorialStepStarted>);
    listen (EV_TUTORIAL_STEP_ENDED, this, thunk<&gcGameplay::onTutorialStepEnded>);
    listen (EV_TUTORIAL_FINISHED, this, thunk<&gcGameplay::onTutorialFinished>);
    if (bus ())
        bus ()->addListener (this);
    // Set after the settings are read; from now on a change to a level property is passed on to
    // the services, which is how the setInt and setFloat calls below reach their listeners.
    levelProperties.changeListener = {this, &gcServices::announcePropertyChange};
    // Makes the stack call onCommandExecuted and onCommandUndone, which keep the "actions"
    // property.
    commands.setDelegate (this);
}

gcGameplay::~gcGameplay ()
{
    // Detached before the stack is cleared, so that clearing it cannot call back into an object
    // that is being destroyed.
    commands.setDelegate (nullptr);
    commands.clear ();
    levelProperties.changeListener = {};
}

// Without a settings name or a repository the method returns early, and the multiplier, scores and
// bonuses keep what they were constructed with.
void gcGameplay::readSettings ()
{
    const std::string name = gcServices::editionText ("gameplay_settings");
    if (name.empty () || g_repository == nullptr)
        return;
    pugi::xml_document* settings = g_repository->acquireXml (name.c_str ());
    ZEK::checkXmlLoaded (settings, name.c_str ());
    readSettingsFrom (settings->document_element ());
    // Pairs with acquireXml above, and comes only after readSettingsFrom has finished with the
    // nodes.
    g_repository->release (settings);
}

// Missing elements need no checks: pugixml hands back an empty node, whose attributes yield the
// defaults given here. A file without "score", for instance, sets all three score values to 0.
void gcGameplay::readSettingsFrom (const pugi::xml_node& root)
{
    const pugi::xml_node process = root.child ("gameprocess");
    const pugi::xml_node multi = process.child ("multipler");
    multiplier.configure (multi.attribute ("action_to_multipler").as_int (0), multi.attribute ("time_decrease").as_float (0.0f),
                          multi.attribute ("time_reduction").as_float (0.0f));
    const pugi::xml_node score = process.child ("score");
    for (const char* key : {"no_special", "special_one", "special_two"})
        scoreSettings.setInt (key, score.attribute (key).as_int (0));
    const pugi::xml_node bonuses = process.child ("bonuses");
    bonusTable.load (bonuses);
    // Emptied first, so that types from an earlier reading do not linger. Within one file a
    // repeated type overwrites the one before it.
    bonusValues.clear ();
    bonusTexts.clear ();
    for (const pugi::xml_node& bonus : bonuses.children ())
    {
        // children also walks text and comment nodes, which would otherwise add an entry under an
        // empty type.
        if (bonus.type () != pugi::node_element)
            continue;
        const std::string type = bonus.attribute ("type").as_string ();
        bonusValues[type] = bonus.attribute ("value").as_int (0);
        bonusTexts[type] = gcServices::localised (bonus.attribute ("text").as_string ());
    }
    // Tested, unlike the elements above: without "shake_card" the cards keep their present shake
    // settings instead of getting zeros.
    if (const pugi::xml_node shake = process.child ("shake_card"))
        gcCard::setShakeSettings (shake.attribute ("shift").as_float (0.0f), shake.attribute ("speed").as_float (0.0f),
                                  shake.attribute ("damping").as_float (0.0f));
}

void gcGameplay::loadResources ()
{
    board.loadResources ();
    hud->loadAllResources ();
}

void gcGameplay::releaseResources ()
{
    // First, because the refund looks at cards and may take jokers off them, so it needs the board
    // still intact.
    refundBoosters ();
    background.releaseTexture ();
    board.releaseResources ();
    hud->unloadAllResources (true);
}

// Returns false when the level cannot be fetched or the board does not start. levelLoaded is
// cleared at the top, so after a failure draw shows nothing rather than the previous level.
bool gcGameplay::startLevel (const std::string& resourceName)
{
    levelLoaded = 0;
    // A request left over from the previous level must not fire in the new one.
    pending = REQUEST_NONE;
    pugi::xml_document* level = g_repository ? g_repository->acquireXml (resourceName.c_str ()) : nullptr;
    if (!level)
        return false;
    // Before resetLevelProperties, which publishes the multiplier's percent and level.
    multiplier.reset ();
    resetLevelProperties ();
    // A run that must repeat deals, marks bonus cards and awards bonuses
    // from its seed: the table then draws on from where this left it.
    bonusTable.seedFromClock = !gcServices::hasFixedSeed ();
    // The complement differs from the applied seed in every bit, so the bonus table does not start
    // from the same seed value, yet still starts from the same one on each such run.
    if (!bonusTable.seedFromClock)
        bonusTable.random.setSeed (~gcServices::applyFixedSeed ());
    levelLoaded = board.start (level->child ("level"), gcServices::getCurrentPlayer ()) ? 1 : 0;
    // Released only now, since board.start reads from the document.
    g_repository->release (level);
    hud->showAll ();
    return levelLoaded != 0;
}

void gcGameplay::resetLevelProperties ()
{
    jokerArmed = 0;
    gcPackCatalogue* catalogue = gcServices::getPackCatalogue ();
    const int levelIndex = catalogue ? catalogue->getCurrentLevelIndex () : 0;
    std::wstring name = gcServices::localised ("hud_frame_name");
    // The name is a translated text, so it is used as a format only if it passes this check;
    // otherwise it is shown as it stands. Level index 4 is formatted as 5, since players count
    // from 1.
    if (ZEK::formatMatches (name.c_str (), "d"))
    {
        std::wstring formatted;
        ZEK::formatWString (formatted, name.c_str (), levelIndex + 1);
        name = formatted;
    }
    // Counts wide characters before the conversion to UTF-8, so the stored text may take more than
    // 256 bytes.
    if (name.size () > kMaxLevelName)
        name.resize (kMaxLevelName);
    levelProperties.setString ("name_level", pugi::as_utf8 (name).c_str ());
    const gcPack* pack = catalogue ? catalogue->getCurrentPack () : nullptr;
    const std::string packName = pack ? pugi::as_utf8 (gcServices::localised (pack->getName ())) : "";
    levelProperties.setString ("name_pack", packName.c_str ());
    gPlayer_Solitaire* player = gcServices::getCurrentPlayer ();
    // Without a player the level still counts its own score.
    levelProperties.setInt ("score_start", player ? player->getProperty ("player_money") : 0);
    levelProperties.setInt ("score_earned", 0);
    levelProperties.setInt ("actions", 0);
    levelProperties.setFloat ("multipler_percent", multiplier.getPercent ());
    levelProperties.setInt ("multipler_value", multiplier.getLevel ());
    if (!player)
    {
        // The chain pile needs no player (the pairs' slots follow the
        // player's count, so without one there are none).
        board.deckArea.resizeSlots ();
        return;
    }
    // Announced although nothing has changed, so that listeners begin the level with the player's
    // present amounts.
    for (const char* key : {"player_joker_amount", "player_shuffle_amount", "player_slots_amount", "player_money",
                            "player_undo_amount"})
        gcServices::announceProperty (key, &player->properties);
}

void gcGameplay::setBackground (const std::string& name)
{
    background.setTextureName (name);
    // The logical screen the windows are laid out on.
    background.setPosition (float (ZCWindow::screenWidth () / 2), float (ZCWindow::screenHeight () / 2), 0.0f);
    background.restoreTexture ();
}

void gcGameplay::setLevelInt (const char* key, int value)
{
    levelProperties.setInt (key, value);
}

void gcGameplay::addLevelInt (const char* key, int delta)
{
    // Added in 64 bits and then clamped: 2147483647 plus 1 stays 2147483647 instead of wrapping to
    // a negative number.
    setLevelInt (key, ZEK::clampToI32 (int64_t (levelProperties.getInt (key)) + delta));
}

void gcGameplay::onCommandExecuted (ZICommandBase*)
{
    // Undoing takes the 1 off again, so "actions" is the net number of commands on the level:
    // three moves and one undo leave 2.
    addLevelInt ("actions", 1);
}

void gcGameplay::onCommandUndone (ZICommandBase*)
{
    addLevelInt ("actions", -1);
}

// Takes over the command: on a busy board it is deleted here unrun, otherwise the stack gets it.
// Callers must not touch the pointer afterwards. The result tells whether the command was carried
// out.
bool gcGameplay::runCommand (ZICommandBase* command)
{
    if (board.isBusy ())
    {
        delete command;
        return false;
    }
    const bool done = commands.execute (command);
    // Only after the command has returned, so that special cards are not swept off the board in
    // the middle of its work.
    runInstantWin ();
    return done;
}

void gcGameplay::runInstantWin ()
{
    // A special card removed here can draw another win; the next round then
    // finds nothing left to remove.
    while (instantWinPending)
    {
        // Cleared before the removal, not after, or a win drawn during the removal would be wiped
        // out with it.
        instantWinPending = 0;
        board.removeAllSpecial ();
    }
}

// --- actions ---

void gcGameplay::doAction (const std::string& action)
{
    std::string argument;
    // parseLevelAction splits the text into a table entry and its argument. An action it does not
    // know gives null, and nothing happens.
    if (const gLevelActionEntry* entry = parseLevelAction (action, argument))
        entry->run (*this, argument);
}

// In a chain game the joker goes straight onto the chain card; in a pairs game it is only armed
// and waits for the player to select a card.
void gcGameplay::useJoker ()
{
    if (board.deck.isChain ())
        useJokerChain ();
    else
        useJokerPairs ();
}

void gcGameplay::useShuffle ()
{
    runCommand (new ktCommand_ShuffleUse (&board));
}

void gcGameplay::takeFromAddDeck ()
{
    runCommand (new ktCommand_TakeFromAddDeck (&board.deckArea, &board));
}

void gcGameplay::closeToLevels ()
{
    // update does nothing while paused, so a request left pending by a busy board would never be
    // retried without this.
    resume ();
    requestLeave (REQUEST_CLOSE_LEVELS);
}

void gcGameplay::closeToMainMenu ()
{
    resume ();
    requestLeave (REQUEST_CLOSE_MAIN_MENU);
}

void gcGameplay::restart ()
{
    if (inTutorialStep ())
        tutorial ()->restartFromCheckpoint ();
    restartLevel ();
}

void gcGameplay::blockInput ()
{
    // A null name addresses the whole HUD; onTutorialStepStarted passes a name to free a single
    // element.
    hud->setInputLocked (true, nullptr);
    board.deckArea.setInputBlocked (true);
    board.setCardsBlocked (true);
}

void gcGameplay::unblockInput ()
{
    hud->setInputLocked (false, nullptr);
    board.deckArea.setInputBlocked (false);
    board.setCardsBlocked (false);
    // Also drops the cards a tutorial step had allowed, so that its restriction does not outlast
    // the block.
    board.deck.clearAllowed ();
}

void gcGameplay::onStockClicked ()
{
    // The player's take, heard as the HUD's take would be.
    gcGame::runLevelAction (gLevelAction::takeFromAddDeck);
}

void gcGameplay::openWindow (const std::string& name)
{
    if (ZCWindowManager* windows = gcServices::getWindowManager ())
        windows->show (name, false);
}

// Arms the joker without spending it. The next selected card gets it in onCardSelected.
void gcGameplay::useJokerPairs ()
{
    gPlayer_Solitaire* player = gcServices::getCurrentPlayer ();
    if (!player || player->getProperty ("player_joker_amount") == 0)
        return;
    board.deck.clearSelection ();
    gcServices::playSound ("joker_click");
    jokerArmed = 1;
}

void gcGameplay::useJokerChain ()
{
    gPlayer_Solitaire* player = gcServices::getCurrentPlayer ();
    // A stock empty from the start leaves no chain card to put it on.
    if (!player || player->getProperty ("player_joker_amount") == 0 || !board.deck.getChainCard ())
        return;
    board.deck.clearSelection ();
    gcServices::playSound ("joker_click");
    runCommand (new ktCommand_JokerUse (board.deck.getChainCard ()));
}

void gcGameplay::undo ()
{
    gPlayer_Solitaire* player = gcServices::getCurrentPlayer ();
    // The undo itself stands last in the test: it runs only when the player holds an undo and the
    // board is idle, and a stack with nothing to undo costs nothing.
    if (!player || player->getProperty ("player_undo_amount") <= 0 || board.isBusy () || !commands.undo ())
        return;
    player->subtractProperty ("player_undo_amount", 1);
    player->addProperty ("player_undo_counter", 1);
    // The take-back inside the undo saved before the undo was paid for.
    gcGame::savePlayers ();
}

void gcGameplay::pause ()
{
    // Pauses nest: after two calls the level runs again only at the second resume.
    ++pauseCount;
    if (tutorial ())
        tutorial ()->pause ();
}

void gcGameplay::resume ()
{
    // Restart, next level, leaving and the finish panel resume levels that
    // may not be paused: the count stays at 0, so the next pause holds.
    if (pauseCount > 0)
        --pauseCount;
    if (pauseCount < 1)
    {
        if (ZCWindowManager* windows = gcServices::getWindowManager ())
            windows->hide ("gameplay_pause", false);
        if (tutorial ())
            tutorial ()->resume ();
    }
}

void gcGameplay::restartLevel ()
{
    if (board.isBusy ())
    {
        // Too early to restart, so the wish is stored and update calls again through tryRequest
        // once the board is idle.
        pending = REQUEST_RESTART;
        return;
    }
    pending = REQUEST_NONE;
    if (tutorial ())
        tutorial ()->cancelCurrentStep ();
    jokerArmed = 0;
    // Before board.restart, because the refund judges each joker by the state its card has now.
    refundBoosters ();
    board.restart ();
    resume ();
}

// Carries the request out at once if the board allows it, else stores it for update. There is one
// slot, so a later request replaces the one that waits.
void gcGameplay::requestLeave (PendingRequest request)
{
    if (!tryRequest (request))
        pending = request;
}

// False means the board could not take the request yet, and pending is left for another try. For
// the leaving and next-level requests true means that the cards have begun to fly out; the
// callback given to flyOutThen finishes the job afterwards.
bool gcGameplay::tryRequest (PendingRequest request)
{
    switch (request)
    {
    case REQUEST_CLOSE_LEVELS:
    case REQUEST_CLOSE_MAIN_MENU:
        if (!board.flyOutThen (this, request == REQUEST_CLOSE_LEVELS ? &gcGameplay::onClosedToLevels
                                                                     : &gcGameplay::onClosedToMainMenu))
            return false;
        pending = REQUEST_NONE;
        leavingSteps ();
        return true;
    case REQUEST_LAST_LEVEL:
        if (!board.flyOutThen (this, &gcGameplay::onClosedToLevels))
            return false;
        pending = REQUEST_NONE;
        hud->hideAll (false);
        return true;
    case REQUEST_NEXT_LEVEL:
        if (!board.flyOutThen (this, &gcGameplay::sendNextLevel))
            return false;
        pending = REQUEST_NONE;
        return true;
    case REQUEST_RESTART:
        // Tested here as well, since restartLevel returns nothing and would simply store the
        // request again.
        if (board.isBusy ())
            return false;
        restartLevel ();
        return true;
    case REQUEST_NONE:
        break;
    }
    return true;
}

void gcGameplay::leavingSteps ()
{
    hud->hideAll (false);
    // While the command stack still holds the level's boosters.
    refundBoosters ();
    if (tutorial ())
    {
        if (inTutorialStep ())
            tutorial ()->restartFromCheckpoint ();
        tutorial ()->restartFromCheckpoint ();
    }
}

void gcGameplay::nextLevel ()
{
    gcPackCatalogue* catalogue = gcServices::getPackCatalogue ();
    gcPack* pack = catalogue ? catalogue->getCurrentPack () : nullptr;
    if (!pack)
        return;
    // In a pack of 10 levels index 9 is the last one, and the player is led back to the level list
    // instead of onwards.
    if (catalogue->getCurrentLevelIndex () == pack->getLevelCount () - 1)
    {
        requestLeave (REQUEST_LAST_LEVEL);
        return;
    }
    resume ();
    requestLeave (REQUEST_NEXT_LEVEL);
}

// Called when the cards have flown out, with the gameplay object as a plain pointer, which is why
// it is cast back.
void gcGameplay::onClosedToLevels (void* self)
{
    gcGameplay* gameplay = static_cast<gcGameplay*> (self);
    gameplay->board.setRunning (false);
    if (ZCWindowManager* windows = gcServices::getWindowManager ())
        windows->show ("levels", false);
    // Stops draw, so the level is not painted behind the window that has just been asked for.
    gameplay->levelLoaded = 0;
}

void gcGameplay::onClosedToMainMenu (void* self)
{
    gcGameplay* gameplay = static_cast<gcGameplay*> (self);
    gameplay->board.setRunning (false);
    gcGame* game = gcServices::getGame ();
    if (game)
        game->showMainMenu (gcServices::editionFlag ("f2p"));
    gameplay->levelLoaded = 0;
    if (game)
        game->showInterstitial ("LevelGameToMainMenu");
}

void gcGameplay::sendNextLevel (void*)
{
    // Goes over the bus rather than straight to game->startLevel; this object hears it itself in
    // handleNextLevel.
    if (bus ())
        bus ()->send (EV_NEXT_LEVEL, true);
}

// Gives back the boosters used on the level, found by walking the command stack. It can be reached
// more than once per level, e.g. when leaving and again when resources are released, and
// boostersRefunded lets only the first call pay.
void gcGameplay::refundBoosters ()
{
    gPlayer_Solitaire* player = gcServices::getCurrentPlayer ();
    if (!player || player->passed_tutorial == 1 || boostersRefunded)
        return;
    // The stack stays until the next level start: a level left and then the
    // program's end must not pay it twice.
    boostersRefunded = 1;
    for (ZICommandBase* command : commands.getCommands ())
    {
        if (command->getName () == "joker_use")
        {
            // A shuffle or a restart pays back a joker still lying on its
            // card: one given back already is not paid again, and one still
            // lying there leaves the card, so the restart does not pay it too.
            const auto* use = dynamic_cast<const ktCommand_JokerUse*> (command);
            gcCard* card = use ? use->card : nullptr;
            // Three cases: a card still carrying its joker loses it and 1 is paid; a card on the
            // table without a joker has had it returned, so it is skipped; a card already removed
            // used its joker up, and 1 is paid.
            if (card && card->live.jokered)
                card->removeJoker ();
            else if (card && !card->live.removed)
                continue;
            player->addProperty ("player_joker_amount", 1);
        }
        else if (command->getName () == "shuffle_use")
            player->addProperty ("player_shuffle_amount", 1);
    }
    // A player with no undos is left with one; a player with 3 keeps 3.
    if (player->getProperty ("player_undo_amount") == 0)
        player->setProperty ("player_undo_amount", 1);
}

// --- input, frames, drawing ---

bool gcGameplay::takesInput ()
{
    return pauseCount <= 0 && !board.isBusy ();
}

int gcGameplay::onKeyDown (int key)
{
    if (!takesInput ())
        return 0;
    hud->dispatchKeyDown (key);
    board.onKeyDown (key);
    return 0;
}

int gcGameplay::onKeyUp (int key)
{
    if (!takesInput ())
        return 0;
    hud->dispatchKeyUp (key);
    board.onKeyUp (key);
    return 0;
}

int gcGameplay::onMouseMove ()
{
    if (takesInput ())
        hud->dispatchMouseMove ();
    // The board follows the mouse even while paused or busy; only the HUD is held back.
    board.onMouseMove ();
    return 0;
}

int gcGameplay::update ()
{
    // A pause stops everything below: the waiting request, the board, the HUD and the multiplier's
    // decay.
    if (pauseCount > 0)
        return 0;
    runInstantWin ();
    // Retried before board.update, in the first frame that finds the board idle. tryRequest clears
    // the slot once it succeeds.
    if (pending != REQUEST_NONE && !board.isBusy ())
        tryRequest (pending);
    board.update ();
    hud->update ();
    // Published only when decay reports a change, which spares the listeners an update on each
    // frame.
    if (multiplier.decay ())
        refreshMultiplierProperties ();
    return 0;
}

void gcGameplay::draw ()
{
    if (!levelLoaded)
        return;
    background.draw ();
    board.draw ();
    hud->draw ();
}

// --- level flow ---

void gcGameplay::onStockEmpty ()
{
    // Called outside the condition below, because it moves the stock on as well as answering; it
    // must run exactly once per empty stock.
    const bool another = board.deckArea.nextPass ();
    // With a pass left the score is shown without a follow-up and play goes on. The "bowling"
    // edition also needs its frame to continue, otherwise the level ends here.
    if (another && (!gcServices::editionFlag ("bowling") || bowlingFrameContinues ()))
        showLevelScore (nullptr, nullptr);
    else
        onLevelEnd ();
}

void gcGameplay::onLevelEnd ()
{
    // A bowling frame that goes on is not yet a result: the board is dealt again with its passes
    // kept, and neither the streak nor the saved result is touched.
    if (bowlingFrameContinues ())
    {
        board.restartKeepingPasses ();
        showLevelScore (nullptr, nullptr);
        return;
    }
    if (gPlayer_Solitaire* player = gcServices::getCurrentPlayer ())
    {
        // Only a result of 0 lengthens the streak; anything else sets it back to 0. The maximum
        // moves only when beaten: a streak of 5 against a maximum of 4 makes it 5, a streak of 3
        // leaves it alone.
        if (board.levelResult () != 0)
            player->setProperty ("player_strike_counter", 0);
        else
        {
            player->addProperty ("player_strike_counter", 1);
            const int strikes = player->getProperty ("player_strike_counter");
            if (strikes > player->getProperty ("player_strike_counter_max"))
                player->setProperty ("player_strike_counter_max", strikes);
        }
    }
    // Before the leaderboards, which read their totals from the player.
    saveLevelResult ();
    if (gcGame* game = gcServices::getGame ())
        game->submitLeaderboards ();
    // The finish panel is handed over as the follow-up, so it comes after the score display, not
    // together with it.
    showLevelScore (this, thunk<&gcGameplay::showFinishPanel>);
}

void gcGameplay::onTutorialStepStarted (ZCTutorialStep* step)
{
    // Steps 0 to 2 restrict nothing.
    if (!step || step->index < 3)
        return;
    bool blockCards = true;
    bool blockStock = true;
    // Everything starts out blocked, and the step's element names then open single parts. A step
    // that lists no elements therefore blocks the HUD, the cards and the stock.
    hud->setInputLocked (true, nullptr);
    gcCard* pendingCard = nullptr;
    for (const std::string& name : step->enabledElements)
    {
        if (name.rfind ("card_", 0) == 0)
        {
            blockCards = false;
            // The number follows the five characters of "card_": "card_12" gives 12 and "card_-1"
            // gives -1.
            int id = ZEK::stringToInt (name.substr (5));
            if (id == -1 && pendingCard)
                // The card the stock has just dealt is made to match the
                // one before; without a slot card the -1 stays as it is.
                if (gcCard* top = board.deckArea.firstSlotTop ())
                {
                    // Takes the value of the card named before: after "card_4" and "card_-1" the
                    // slot's top card matches card 4, and its own id replaces the -1.
                    top->setValue (pendingCard->live.value);
                    id = top->live.id;
                }
            // Card names are read in pairs. The first is kept in pendingCard, the second clears
            // it, and a third would begin a new pair.
            if (pendingCard)
            {
                board.deck.allowCard (id);
                pendingCard = nullptr;
            }
            else
                pendingCard = board.deck.allowCard (id);
        }
        else if (name.rfind ("HUD_", 0) == 0)
            hud->setInputLocked (false, name.c_str ());
        else if (name == "add_deck")
            blockStock = false;
        else if (name == "all_card")
            blockCards = false;
    }
    // Applied after the loop, since any name in the list may lift the block.
    board.setCardsBlocked (blockCards);
    board.deckArea.setInputBlocked (blockStock);
}

// --- event handlers ---

void gcGameplay::onCardSelected (gcCard* card)
{
    if (jokerArmed)
    {
        // The joker stays armed when the command is refused, for instance on a busy board, so the
        // player can select a card again.
        if (runCommand (new ktCommand_JokerUse (card)))
            jokerArmed = 0;
    }
    else
        gcServices::playSound ("card_select");
}

void gcGameplay::onPairChosen (gcCard* a, gcCard* b)
{
    runCommand (new ktCommand_RemovePair (&board.deck, a, b));
}

void gcGameplay::onChainMatched (gcCard* card)
{
    runCommand (new ktCommand_RemoveChain (&board.deck, card));
}

void gcGameplay::onLevelStarted ()
{
    // The stack and the refund flag are reset together: the flag guards the old stack against a
    // second payment, and the new, empty one may be refunded again.
    commands.clear ();
    boostersRefunded = 0;
    scoreHistory.clear ();
    multiplier.reset ();
    refreshMultiplierProperties ();
}

void gcGameplay::handleNextLevel (void* context)
{
    (void) context;
    gcGame* game = gcServices::getGame ();
    gcPackCatalogue* catalogue = gcServices::getPackCatalogue ();
    // nextLevel has already turned away the last level of the pack, so on that path the index plus
    // 1 exists.
    if (game && catalogue)
        game->startLevel (catalogue->getCurrentLevelIndex () + 1, "");
}

void gcGameplay::handlePropertyChanged (void*, const char* name, const ZEK::gPlist*)
{
    // The list sent with the event is ignored: only the name counts, and the value is read from
    // the current player below.
    gPlayer_Solitaire* player = gcServices::getCurrentPlayer ();
    if (!player || !name)
        return;
    for (const TrophyProgress& line : kTrophyProgress)
        if (std::strcmp (line.property, name) == 0)
        {
            ZEK::G_TROPHY_CONDITION event;
            event.valueType = ZEK::TVT_INT;
            event.intValue = player->getProperty (name);
            // The same figure goes to each trophy of the row, since they are steps of one
            // progress; updateTrophy acts only on those whose update returns true.
            for (const char* trophy : line.trophies)
                if (trophy)
                    gcServices::updateTrophy (trophy, event);
            return;
        }
}

// A hint as the player takes from the stock: the first slot card that still has a match on the
// board makes that match shake. It stops after one, so several open moves do not shake at once.
void gcGameplay::onTakeStarted ()
{
    std::vector<gcCard*> tops;
    board.deckArea.slotTops (tops);
    for (gcCard* top : tops)
        if (gcCard* match = board.findMatch (top))
        {
            match->shake ();
            return;
        }
}

void gcGameplay::onTutorialStepEnded (ZCTutorialStep*)
{
    // Lifts whatever the step had blocked. The next step sets its own restrictions when it starts.
    unblockInput ();
}

void gcGameplay::onTutorialFinished ()
{
    unblockInput ();
    // Saved at once, so that the finished tutorial does not depend on a later save.
    gcGame::savePlayers ();
}
