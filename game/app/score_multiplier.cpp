/*
 * Turns removals into charge, and charge into a level with a progress. configure comes first: it
 * measures how many levels the settings give and the charge they hold together, and without levels
 * removals add nothing. onRemoval changes the charge alone; level and percent catch up in the next
 * decayBy.
 */
#include "game/app/score_multiplier.h"

#include "engine/shell/framework_state.h"

void gcScoreMultiplier::configure (int actions, float step, float reduction)
{
    actionsPerLevel = actions;
    chargeStep = step;
    stepReduction = reduction;
    countLevels ();
    reset ();
}

void gcScoreMultiplier::countLevels ()
{
    levels = 0;
    topCharge = 0.0f;
    while (levels < kMaxLevels)
    {
        const float s = span (levels + 1);
        // With 4 actions, step 2 and reduction 0.5 the spans are 8, 6, 4, 2 and 0, so levels is 4
        // and topCharge 20. The negated test also stops at a NaN span.
        if (!(s > 0.0f))
            break;
        topCharge += s;
        ++levels;
    }
}

float gcScoreMultiplier::chargePerRemoval (int k) const
{
    return chargeStep - float (k - 1) * stepReduction;
}

float gcScoreMultiplier::span (int k) const
{
    return float (actionsPerLevel) * chargePerRemoval (k);
}

void gcScoreMultiplier::reset ()
{
    level = 1;
    percent = 0.0f;
    charge = 0.0f;
}

void gcScoreMultiplier::onRemoval ()
{
    if (levels == 0 || level < 1)
        return;
    charge += chargePerRemoval (level);
    if (charge > topCharge)
        charge = topCharge;
}

void gcScoreMultiplier::levelFor (float value, int& outLevel, float& outPercent) const
{
    if (levels == 0)
    {
        outLevel = 1;
        outPercent = 0.0f;
        return;
    }
    float below = 0.0f; // span(1) + ... + span(L - 1)
    for (int k = 1; k <= levels; ++k)
    {
        const float s = span (k);
        // Strictly greater, so a charge exactly at a boundary belongs to the next level with
        // progress 0. With spans 8 and 6, a charge of 11 gives level 2 and progress (11 - 8) / 6 =
        // 0.5.
        if (below + s > value)
        {
            outLevel = k;
            outPercent = (value - below) / s;
            return;
        }
        below += s;
    }
    outLevel = levels;
    outPercent = 1.0f;
}

bool gcScoreMultiplier::decay ()
{
    return decayBy (g_frameTime);
}

bool gcScoreMultiplier::decayBy (float dt)
{
    if (charge <= 0.0f)
        return false;
    charge -= dt;
    if (charge < 0.0f)
        charge = 0.0f;
    int newLevel = level;
    float newPercent = percent;
    levelFor (charge, newLevel, newPercent);
    // The progress follows the level at once, so the HUD never shows the
    // old level's progress beside the new level.
    if (newLevel != level)
    {
        level = newLevel;
        percent = newPercent;
        return true;
    }
    if (newPercent == percent)
        return false;
    percent = newPercent;
    return true;
}
