// The streak bar of a level: every removal adds a point and extends the
// streak; a take from the stock ends the streak and costs its points unless
// it was long enough; undoing removals and takes gives them back; a full bar
// pays its money bonus once per level (EV_STREAK_BONUS).
#pragma once

#include <cstdint>
#include <deque>

#include "engine/core/object_list.h"
#include "engine/data/property_map.h"
#include "game/hud/hud_base.h"

class gcCard;
namespace ZEK
{
class ZC_GUI_WLABEL;
class ZC_GUI_PROGRESS_BAR;
}

class gcHUD_LevelProgress_Bonus : public gcHUD_Base
{
public:
    ZCPropertyMap settings;           // "max_point", "save_point", "fill_time", "bonus", "particle_win"
    uint32_t streak = 0;              // removals since the last take
    uint32_t points = 0;              // the bar's filling, 0 .. max_point
    ZEK::ZC_BOT_QUEUE barBots;        // the bar animation
    std::deque<uint32_t> history;     // the streak at every take of the level
    ZEK::ZC_GUI_WLABEL* streakLabel = nullptr; // element 0
    ZEK::ZC_GUI_PROGRESS_BAR* bar = nullptr;   // element 2

    gcHUD_LevelProgress_Bonus ();
    ~gcHUD_LevelProgress_Bonus () override;

    void onGuiLoaded (const pugi::xml_node& gui) override;
    // Only the key/value settings: no element rules.
    void onSettings (const pugi::xml_node& node) override;
    void onUpdate () override;

    bool isFull () const;
    void addPoint ();
    void removePoint ();
    // A removal adds a point, its undo takes it back.
    void onPairRemoved (gcCard*, gcCard*) { addPoint (); }
    void onChainCardRemoved (gcCard*) { addPoint (); }
    void onPairRestored (gcCard*, gcCard*) { removePoint (); }
    void onChainCardRestored (gcCard*) { removePoint (); }
    void onTakeStarted ();
    void onTakeUndone ();
    void onStreakBonus (unsigned value);
    void onLevelWon ();
    void onLevelStarted ();
    void animateBar ();
    // The bar's percentage, 0 .. 100.
    float getPercent () const;
};
