// The game object's shop, trophies (with the services' trophy update) and leaderboards.
#include <cstdint>
#include <deque>
#include <utility>

#include "engine/data/strings.h"
#include "engine/io/repository.h"
#include "engine/services/leaderboards.h"
#include "engine/services/trophies.h"
#include "engine/shell/framework_state.h"
#include "engine/ui/window_manager.h"
#include "game/app/game.h"
#include "game/app/gameplay.h"
#include "game/app/services.h"
#include "game/cards/pack_catalogue.h"
#include "game/screens/shop_window.h"
#include "game/screens/trophy_windows.h"

namespace
{
// Packs of a list count towards the packs trophies from this total on.
constexpr int kPackScore = 300;

// The player's figure for a row of trophies: an int, or a flag for the
// "all levels" rows.
struct TrophyRow
{
    // Names a row leaves out are null, since the initialiser zeroes the rest: {"trophy_slots"}
    // gives one name and two nulls, which checkTrophies skips.
    const char* trophies[3];
    bool flag;
    // Takes nothing but the player, so that lambdas without captures can stand in the table.
    int (*figure) (gPlayer_Solitaire& player);
};

int counter (gPlayer_Solitaire& player, const char* key)
{
    return player.getProperty (key);
}

// Without a catalogue the answer is false, so the "all levels" rows count as not reached.
bool allPacksWon (int difficulty)
{
    const gcPackCatalogue* catalogue = gcServices::getPackCatalogue ();
    return catalogue && catalogue->areAllPacksWon (difficulty);
}

// The figures are worked out afresh from the player, while the table in gameplay.cpp waits for a
// property to change. A trophy that stands in both must follow the same property in both, or the
// two would judge it differently.
const TrophyRow kTrophyRows[] = {
    {{"trophy_reshuffle_01", "trophy_reshuffle_02", "trophy_reshuffle_03"}, false,
     [] (gPlayer_Solitaire& p) { return counter (p, "player_shuffle_counter"); }},
    {{"trophy_joker_01", "trophy_joker_02", "trophy_joker_03"}, false,
     [] (gPlayer_Solitaire& p) { return counter (p, "player_joker_counter"); }},
    {{"trophy_slots"}, false, [] (gPlayer_Solitaire& p) { return counter (p, "player_slots_amount"); }},
    {{"trophy_mulligan"}, false, [] (gPlayer_Solitaire& p) { return counter (p, "player_undo_bought"); }},
    {{"trophy_scores_max_01", "trophy_scores_max_02", "trophy_scores_max_03"}, false,
     [] (gPlayer_Solitaire& p) { return counter (p, "player_strike_counter_max"); }},
    {{"trophy_scores_01", "trophy_scores_02", "trophy_scores_03"}, false,
     [] (gPlayer_Solitaire& p) { return counter (p, "player_money"); }},
    {{"trophy_levels_all_normalmode"}, true, [] (gPlayer_Solitaire&) { return allPacksWon (0) ? 1 : 0; }},
    {{"trophy_levels_all_hardmode"}, true, [] (gPlayer_Solitaire&) { return allPacksWon (1) ? 1 : 0; }},
    {{"trophy_packs_normalmode_01", "trophy_packs_normalmode_02", "trophy_packs_normalmode_03"}, false,
     [] (gPlayer_Solitaire& p) { return p.countPacksWithScore (kPackScore, 0); }},
    {{"trophy_packs_hardmode_01", "trophy_packs_hardmode_02", "trophy_packs_hardmode_03"}, false,
     [] (gPlayer_Solitaire& p) { return p.countPacksWithScore (kPackScore, 1); }},
    {{"trophy_packs_max_normalmode_01", "trophy_packs_max_normalmode_02", "trophy_packs_max_normalmode_03"}, false,
     [] (gPlayer_Solitaire& p) { return p.countPerfectPacks (0); }},
    {{"trophy_packs_max_hardmode_01", "trophy_packs_max_hardmode_02", "trophy_packs_max_hardmode_03"}, false,
     [] (gPlayer_Solitaire& p) { return p.countPerfectPacks (1); }},
};

// The player's item that records a trophy's bonus as paid.
std::string trophyRecordKey (const std::string& trophyName)
{
    // updateTrophy writes under this key and checkTrophies reads it, e.g. "trophy.trophy_slots".
    // With another prefix the records in existing saves would not be found, and their bonuses
    // could be paid again.
    return "trophy." + trophyName;
}
}

// A name that begins with "player_" is looked up together with the number the current player
// holds, any other name with 0. Without a player there is no item.
ZCStoreItem* gcGame::findStoreItem (const std::string& name)
{
    gPlayer_Solitaire* player = gcServices::getCurrentPlayer ();
    if (!player)
        return nullptr;
    const int count = name.rfind ("player_", 0) == 0 ? player->getProperty (name.c_str ()) : 0;
    return storeItems.find (name, count);
}

// Resolves a dotted link: "store.a.b" is split, the leading "store" is dropped, and a and b go on
// to the shop's list. An empty link or another first part gives null.
ZCPropertyValue* gcGame::getStoreProperty (const std::string& link)
{
    std::deque<std::string> path = ZEK::splitString (link, '.', true);
    if (path.empty () || path.front () != "store")
        return nullptr;
    path.pop_front ();
    return storeItems.getProperty (path);
}

// The action is a verb and an item's name, such as "buy_thanks player_undo_amount"; further words
// are ignored. The verb only picks the window that follows: with enough money the purchase goes
// through under any verb.
void gcGame::buy (const std::string& action)
{
    const std::deque<std::string> words = ZEK::splitString (action, ' ', true);
    gPlayer_Solitaire* player = gcServices::getCurrentPlayer ();
    if (words.size () < 2 || !player)
        return;
    const ZCStoreItem* item = findStoreItem (words[1]);
    if (!item)
        return;
    const std::string& verb = words[0];
    // Read once, before the item is added, so that the sum taken off below is the one compared
    // with the player's money.
    const int price = item->getPrice ();
    // Money equal to the price is enough: 500 against a price of 500 leaves 0.
    if (player->getProperty ("player_money") >= price)
    {
        const std::string& name = item->getName ();
        // The undos held go down as gcGameplay::undo spends them, so purchases have a counter of
        // their own, the figure behind "trophy_mulligan".
        if (name == "player_undo_amount")
            player->addProperty ("player_undo_bought", 1);
        player->addProperty (name.c_str (), 1);
        player->subtractProperty ("player_money", price);
        if (verb == "buy_thanks" && windowManager)
            windowManager->enqueue ("purchase_success", false);
        // Comes after both changes, so that this save holds the item and its payment together.
        savePlayers ();
    }
    else if (verb == "buy_force" && windowManager)
        windowManager->show ("shop_money", false);
    else if (verb == "buy_fail" && windowManager)
        windowManager->show ("money_not_enough", false);
}

// Rebuilds the shared trophy list from the current player's stored figures. What update returns is
// ignored: showing, paying and recording a trophy is left to updateTrophy.
void gcGame::checkTrophies ()
{
    gPlayer_Solitaire* player = gcServices::getCurrentPlayer ();
    ZCTrophyList* list = gcServices::getTrophyList ();
    if (!player || !list)
        return;
    list->resetAll ();
    // A flag row sets only the flag: the int keeps the row before's figure.
    ZEK::G_TROPHY_CONDITION event;
    for (const TrophyRow& row : kTrophyRows)
    {
        const int figure = row.figure (*player);
        event.valueType = row.flag ? ZEK::TVT_BOOL : ZEK::TVT_INT;
        if (row.flag)
            event.boolValue = figure != 0;
        else
            event.intValue = figure;
        for (const char* trophy : row.trophies)
            if (trophy)
                list->update (trophy, event);
    }
    // A trophy once paid stays got, though the figure may have fallen since
    // (money spent): judging it again would pay its bonus again.
    for (ZEK::G_TROPHY* trophy : list->trophies)
    {
        // Looked up with find, since indexing would add an empty record to the player for a trophy
        // that was never paid.
        const auto record = player->items.find (trophyRecordKey (trophy->name));
        if (record != player->items.end () && record->second != 0)
            trophy->got = true;
    }
}

void gcGame::showTrophyGet (ZEK::G_TROPHY* trophy)
{
    if (!trophy)
        return;
    if (gcGame* game = gcServices::getGame ())
        game->submitLeaderboards ();
    ZCWindowManager* manager = gcServices::getWindowManager ();
    // Null when there is no such window and also when it is of another type; the trophy is then
    // not queued.
    auto* popup = manager ? dynamic_cast<gcWindow_TrophyGet*> (manager->findWindow ("trophy_get")) : nullptr;
    if (!popup)
        return;
    // The trophy goes in before the window is enqueued, so the popup has something to show when it
    // opens.
    popup->queueTrophy (trophy);
    manager->enqueue ("trophy_get", false);
}

// Goes on only when update returns true, which keeps the popup and the bonus from repeating at
// each change of the same figure. Without a current player the popup is still asked for, but
// nothing is recorded or paid.
void gcServices::updateTrophy (const std::string& trophyName, const ZEK::G_TROPHY_CONDITION& event)
{
    if (!trophyList || !trophyList->update (trophyName, event))
        return;
    ZEK::G_TROPHY* trophy = trophyList->find (trophyName);
    gcGame::showTrophyGet (trophy);
    if (gPlayer_Solitaire* player = currentPlayer)
    {
        // Recorded before the bonus: the bonus's own money change judges
        // trophies again, and the save below must hold the record.
        player->items[trophyRecordKey (trophyName)] = 1;
        player->addProperty ("player_money", trophy->bonus);
        gcGame::savePlayers ();
    }
}

void gcGame::submitLeaderboards ()
{
    const gPlayer_Solitaire* player = gcServices::getCurrentPlayer ();
    const ZCLeaderboards* boards = gcServices::getLeaderboards ();
    if (!player || !boards)
        return;
    center ().submitScore (boards->getId ("money").c_str (), int64_t (player->getProperty ("player_money_counter")));
    // Each total is widened before the addition: two totals of 2000000000 give 4000000000, which
    // would overflow an int.
    center ().submitScore (boards->getId ("score").c_str (),
                           int64_t (player->getTotalScoreEasy ()) + int64_t (player->getTotalScoreHard ()));
}
