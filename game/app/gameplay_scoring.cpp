// Points, the multiplier's properties, bonuses, take-backs, the score
// popup, the level-end windows, the saved result and the pack trophies.
#include <pugixml.hpp>

#include "engine/data/math.h"
#include "engine/data/strings.h"
#include "engine/media/particle_library.h"
#include "engine/media/particles.h"
#include "engine/services/trophies.h"
#include "engine/shell/input.h"
#include "engine/ui/window_manager.h"
#include "game/app/game.h"
#include "game/app/gameplay.h"
#include "game/app/score_text.h"
#include "game/app/services.h"
#include "game/cards/card.h"
#include "game/cards/pack_catalogue.h"
#include "game/cards/pack_progress.h"
#include "game/cards/player_solitaire.h"
#include "game/screens/finish_panel.h"

namespace
{
ZCWindowManager* mainWindows ()
{
    return gcServices::getWindowManager ();
}

// rfind with position 0 only tests the start of the text, so a prefix found further in does not
// count and the rest is not searched. An empty text never matches "player_", which is how the
// callers below skip an entry without a bonus.
bool startsWith (const std::string& text, const char* prefix)
{
    return text.rfind (prefix, 0) == 0;
}

// valueType names the value field that is filled, so the two must be changed together;
// reportTrophyFlag does the same for a bool.
void reportTrophy (const char* trophy, int intValue)
{
    ZEK::G_TROPHY_CONDITION event;
    event.valueType = ZEK::TVT_INT;
    event.intValue = intValue;
    gcServices::updateTrophy (trophy, event);
}

void reportTrophyFlag (const char* trophy, bool value)
{
    ZEK::G_TROPHY_CONDITION event;
    event.valueType = ZEK::TVT_BOOL;
    event.boolValue = value;
    gcServices::updateTrophy (trophy, event);
}
}

// Shared by pairs and chain cards. It pays the points into the level's score and the player's
// money, then draws a bonus if asked, and records both in scoreHistory so that takeBack can
// reverse exactly these amounts later. Without a current player the level still scores and an
// entry is still written, with an empty bonus type.
void gcGameplay::scoreRemoval (gcCard* a, gcCard* b, bool bonus, bool chain)
{
    gcServices::playSound ("card_match");
    gcServices::playSound ("card_fly");
    // Either card may be null and then counts as not special. One special card of the two selects
    // "special_one", both select "special_two".
    const int specials = (a && a->live.isSpecial ? 1 : 0) + (b && b->live.isSpecial ? 1 : 0);
    const char* key = specials == 2 ? "special_two" : specials == 1 ? "special_one" : "no_special";
    // Multiplied in 64 bits and then clamped, so a large setting times the level cannot overflow
    // int. A setting of 50 at level 3 gives 150.
    const int points = ZEK::clampToI32 (int64_t (scoreSettings.getInt (key)) * multiplier.getLevel ());
    addLevelInt ("score_earned", points);
    gPlayer_Solitaire* player = gcServices::getCurrentPlayer ();
    if (player)
    {
        player->addProperty ("player_money", points);
        gcGame::savePlayers ();
    }
    // The multiplier hears of the removal only after the points are worked out, so a removal is
    // paid at the level in force before it.
    multiplier.onRemoval ();
    std::string type;
    // Bonuses are the player's: without one there is nothing to give.
    if (bonus && player)
        type = awardBonus ();
    scoreHistory.push_back (ScoreEntry {points, type, a, b, chain});
    showScorePopup (points);
}

void gcGameplay::onPairRemoved (gcCard* a, gcCard* b)
{
    scoreRemoval (a, b, (a && a->live.bonus) || (b && b->live.bonus), false);
}

// The chain card is read from the deck at the time of the call and counts towards the special
// cards, but only the removed card decides whether a bonus is drawn.
void gcGameplay::onChainCardRemoved (gcCard* card)
{
    scoreRemoval (board.deck.getChainCard (), card, card && card->live.bonus, true);
}

// Reverses one scoreRemoval from the recorded amounts, not from today's settings or multiplier
// level, which may have changed since.
void gcGameplay::takeBack (std::vector<ScoreEntry>::iterator entry)
{
    // Copied before the erase, which invalidates the iterator and whatever it refers to.
    const ScoreEntry e = *entry;
    scoreHistory.erase (entry);
    addLevelInt ("score_earned", -e.points);
    if (gPlayer_Solitaire* player = gcServices::getCurrentPlayer ())
    {
        player->subtractProperty ("player_money", e.points);
        gcGame::savePlayers ();
        takeBackBonus (e.bonusType);
    }
}

// Searches from the newest entry back, so a pair scored more than once loses its latest removal
// first. The cards match in either order, chain entries are passed over, and without a match
// nothing is taken back.
void gcGameplay::onPairRestored (gcCard* a, gcCard* b)
{
    for (auto it = scoreHistory.end (); it != scoreHistory.begin ();)
    {
        --it;
        if (!it->chain && ((it->a == a && it->b == b) || (it->a == b && it->b == a)))
        {
            takeBack (it);
            return;
        }
    }
}

// Matched by the removed card alone (b), because the chain card it lay on is not handed in; newest
// first, as for pairs.
void gcGameplay::onChainCardRestored (gcCard* card)
{
    for (auto it = scoreHistory.end (); it != scoreHistory.begin ();)
    {
        --it;
        if (it->chain && it->b == card)
        {
            takeBack (it);
            return;
        }
    }
}

// The value goes to the player's money only: it adds nothing to "score_earned" and makes no
// scoreHistory entry, so the restore handlers do not touch it.
void gcGameplay::onStreakBonus (unsigned value)
{
    gPlayer_Solitaire* player = gcServices::getCurrentPlayer ();
    if (!player)
        return;
    // Values above INT32_MAX are capped, since a plain cast could turn them negative.
    player->addProperty ("player_money", value > unsigned (INT32_MAX) ? INT32_MAX : int (value));
    gcGame::savePlayers ();
}

// The percentage is written on each call, the level only when it differs, which spares the
// listeners a needless broadcast. The sound marks a rise, not a drop.
void gcGameplay::refreshMultiplierProperties ()
{
    levelProperties.setFloat ("multipler_percent", multiplier.getPercent ());
    const int before = levelProperties.getInt ("multipler_value");
    const int now = multiplier.getLevel ();
    if (now != before)
    {
        levelProperties.setInt ("multipler_value", now);
        if (now > before)
            gcServices::playSound ("multiplier");
    }
}

// A weighted draw among the "player_" entries alone, so their weights need not add up to any fixed
// total. With weights 2 and 3 the sum is 5: r = 1.5 picks the first entry, r = 3.1 passes 2 and
// picks the second. Empty when no such entry has a positive weight.
std::string gcGameplay::drawPlayerBonus ()
{
    float sum = 0.0f;
    for (const ZS_WEIGHTED_TYPE& entry : bonusTable.entries)
        if (startsWith (entry.type, "player_") && entry.probability > 0.0f)
            sum += entry.probability;
    if (!(sum > 0.0f))
        return std::string ();
    // The table's generator was reseeded by the pick before: this draw goes on
    // from there, so it need not repeat the one just made.
    const float r = bonusTable.random.nextFloat (0.0f, sum);
    float running = 0.0f;
    std::string last;
    for (const ZS_WEIGHTED_TYPE& entry : bonusTable.entries)
        if (startsWith (entry.type, "player_") && entry.probability > 0.0f)
        {
            running += entry.probability;
            last = entry.type;
            if (running > r)
                return entry.type;
        }
    return last; // r at the very top of the range
}

// Player bonuses are credited and shown at once; any other type only sets instantWinPending. The
// returned type goes into the score history, where takeBackBonus finds it again.
std::string gcGameplay::awardBonus ()
{
    gPlayer_Solitaire* player = gcServices::getCurrentPlayer ();
    if (!player)
        return std::string ();
    std::string type = bonusTable.pick ();
    // A player still in the tutorial is given a booster instead of a win
    // that would end the lesson.
    if (!startsWith (type, "player_") && player->passed_tutorial == 0)
    {
        type = drawPlayerBonus ();
        if (type.empty ())
            return type;
    }
    if (startsWith (type, "player_"))
    {
        // A type missing from bonusValues yields 0 here, and takeBackBonus also falls back to 0,
        // so award and take-back stay equal.
        const int value = bonusValues[type];
        player->addProperty (type.c_str (), value);
        std::wstring text = bonusTexts[type];
        if (ZEK::formatMatches (text.c_str (), "d"))
        {
            std::wstring formatted;
            ZEK::formatWString (formatted, text.c_str (), value);
            text = formatted;
        }
        showBonusText (text, nullptr, nullptr);
        return type;
    }
    // The removal that drew it is still being delivered: the other special
    // cards go once its command has returned.
    instantWinPending = 1;
    return type;
}

// Only "player_" types gave the player something, so other types, the empty one included, need no
// reversal here.
void gcGameplay::takeBackBonus (const std::string& type)
{
    gPlayer_Solitaire* player = gcServices::getCurrentPlayer ();
    if (!player || !startsWith (type, "player_"))
        return;
    const auto found = bonusValues.find (type);
    player->subtractProperty (type.c_str (), found != bonusValues.end () ? found->second : 0);
}

void gcGameplay::showScorePopup (int points)
{
    ZCParticleLibrary* library = gcServices::getParticleLibrary ();
    if (!library)
        return;
    const ZS_VECTOR2f pointer = g_mousePosition ? ZS_VECTOR2f (float (g_mousePosition->x), float (g_mousePosition->y))
                                                : ZS_VECTOR2f (0.0f, 0.0f);
    if (ZCParticles* font = library->find ("pair_font"))
    {
        // The font's own position serves as its offset from the pointer. It must be read once,
        // before the first setPosition overwrites it, or the popup would drift with each removal.
        // An offset of (10, -20) with the pointer at (300, 200) puts it at (310, 180).
        if (!popupOffsetRead)
        {
            popupOffset = *font->getPosition ();
            popupOffsetRead = true;
        }
        if (ZCParticlesFont* text = dynamic_cast<ZCParticlesFont*> (font))
            text->setText (std::to_string (points));
        font->setPosition (pointer.x + popupOffset.x, pointer.y + popupOffset.y);
        font->start ();
    }
    if (ZCParticles* sprite = library->find ("pair_sprite"))
    {
        sprite->setPosition (pointer.x, pointer.y);
        sprite->start ();
    }
}

void gcGameplay::showBonusText (const std::wstring& text, void* context, void (*function) (void*))
{
    ZCWindowManager* windows = mainWindows ();
    KT_WINDOW_LEVEL_SCORE* window = windows ? dynamic_cast<KT_WINDOW_LEVEL_SCORE*> (windows->findWindow ("gameplay_score")) : nullptr;
    if (!window)
        return;
    window->setBonusText (text);
    window->setLifecycleCallback (ZCWindow::LC_HIDDEN, context, function);
    windows->enqueue ("gameplay_score", false);
}

void gcGameplay::showLevelScore (void* context, void (*function) (void*))
{
    ZCWindowManager* windows = mainWindows ();
    KT_WINDOW_LEVEL_SCORE* window = windows ? dynamic_cast<KT_WINDOW_LEVEL_SCORE*> (windows->findWindow ("gameplay_score")) : nullptr;
    if (!window)
    {
        // With no window there is no hiding to wait for, so the function is called at once and
        // whatever the caller chained to it still happens.
        if (function)
            function (context);
        return;
    }
    window->setLifecycleCallback (ZCWindow::LC_HIDDEN, context, function);
    window->setBowlingWord (board.levelResult (), board.countRemovedSpecial ());
    windows->enqueue ("gameplay_score", false);
}

void gcGameplay::showFinishPanel ()
{
    ZCWindowManager* windows = mainWindows ();
    if (!windows)
        return;
    ZCWindow* window = windows->enqueue ("gameplay_finish", false);
    KT_FINISH_PANEL* panel = dynamic_cast<KT_FINISH_PANEL*> (window);
    if (!panel)
        return;
    // A level the player has no record of (one not open yet, started by
    // index rather than from the grid) still gets its number and results:
    // nothing stored, and what was just played.
    gcPackCatalogue* catalogue = gcServices::getPackCatalogue ();
    // The stored values are read at this moment, so calling saveLevelResult before or after this
    // method can change the first text.
    const gLevelInfo* info = catalogue ? catalogue->getCurrentLevelInfo () : nullptr;
    panel->setBowlingWord (board.levelResult (), board.countRemovedSpecial ());
    const std::wstring separator = gcServices::editionFlag ("bowling") ? L" " : L"/";
    const int specials = board.getSpecialCount ();
    const std::vector<int> stored = info ? std::vector<int> (info->values.begin (), info->values.end ())
                                         : std::vector<int> ();
    panel->setTexts (formatLevelScoreText (stored, specials, separator),
                     formatLevelScoreText (board.removedPerPass, specials, separator));
}

// Tells whether the level gets another pass. Outside the bowling edition it never does.
bool gcGameplay::bowlingFrameContinues ()
{
    if (!gcServices::editionFlag ("bowling"))
        return false;
    const size_t n = board.removedPerPass.size ();
    const int t = board.sumRemovedPerPass ();
    gcPackCatalogue* catalogue = gcServices::getPackCatalogue ();
    const bool tenth = catalogue && catalogue->getCurrentLevelIndex () == 9;
    // Index 9 is the tenth level. The first two passes are always granted, the third only when
    // they removed at least 10 together: 7 and 3 continue, 7 and 2 stop.
    if (tenth)
        return n < 3 && (t > 9 || n != 2);
    // Other levels end after two passes, or after the first if it already removed 10.
    return n < 2 && t < 10;
}

void gcGameplay::saveLevelResult ()
{
    gcPackCatalogue* catalogue = gcServices::getPackCatalogue ();
    gLevelInfo* info = catalogue ? catalogue->getCurrentLevelInfo () : nullptr;
    if (!info)
        return;
    const int now = board.sumRemovedPerPass ();
    const std::vector<int> stored (info->values.begin (), info->values.end ());
    const int old = sumOfValues (stored);
    // A better total, or the same total in fewer passes.
    if (old < now || (old == now && info->values.size () > board.removedPerPass.size ()))
        info->values.assign (board.removedPerPass.begin (), board.removedPerPass.end ());
    // Runs even when the old record stands. The trophies come last, so they count the updated
    // values.
    gcGame::openNextLevel ();
    gcGame::savePlayers ();
    updatePackTrophies ();
}

void gcGameplay::updatePackTrophies ()
{
    gPlayer_Solitaire* player = gcServices::getCurrentPlayer ();
    if (!player)
        return;
    const struct
    {
        int value;
        const char* trophies[3];
    } counts[] = {
        {player->countPacksWithScore (300, 0),
         {"trophy_packs_normalmode_01", "trophy_packs_normalmode_02", "trophy_packs_normalmode_03"}},
        {player->countPacksWithScore (300, 1),
         {"trophy_packs_hardmode_01", "trophy_packs_hardmode_02", "trophy_packs_hardmode_03"}},
        {player->countPerfectPacks (0),
         {"trophy_packs_max_normalmode_01", "trophy_packs_max_normalmode_02", "trophy_packs_max_normalmode_03"}},
        {player->countPerfectPacks (1),
         {"trophy_packs_max_hardmode_01", "trophy_packs_max_hardmode_02", "trophy_packs_max_hardmode_03"}},
    };
    // Each count goes to all three trophies of its row; no threshold is compared here.
    for (const auto& line : counts)
        for (const char* trophy : line.trophies)
            reportTrophy (trophy, line.value);
    gcPackCatalogue* catalogue = gcServices::getPackCatalogue ();
    // Without a catalogue both flags are reported as false.
    reportTrophyFlag ("trophy_levels_all_normalmode", catalogue && catalogue->areAllPacksWon (0));
    reportTrophyFlag ("trophy_levels_all_hardmode", catalogue && catalogue->areAllPacksWon (1));
}
