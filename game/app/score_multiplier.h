// The score multiplier: every removal adds charge, every unpaused frame
// drains it by the frame time; the level (the factor of a removal's points)
// and the progress inside it follow the charge.
//
// With w(k) = chargeStep - (k - 1) x stepReduction (the charge a removal adds
// at level k) and span(k) = actionsPerLevel x w(k) (the charge level k
// covers), levels exist up to K, the last before the first span <= 0. The
// charge never rises above span(1) + ... + span(K); the level is the smallest
// L <= K whose sum exceeds the charge, else K with progress 1. K = 0 (no
// positive span) means level 1, progress 0 and no charge at all.
#pragma once

#include <cstdint>

class gcScoreMultiplier
{
public:
    // Spans that never reach 0 would give levels without end; this many is
    // more than quick play can fill.
    static constexpr int kMaxLevels = 1000;

    int32_t actionsPerLevel = 0;  // "action_to_multipler"
    float chargeStep = 0.0f;      // "time_decrease"
    float stepReduction = 0.0f;   // "time_reduction"
    int32_t level = 1;
    float percent = 0.0f;         // progress inside level, 0..1
    float charge = 0.0f;          // seconds

    gcScoreMultiplier () = default;

    // Stores the settings and resets.
    void configure (int actionsPerLevel, float chargeStep, float stepReduction);
    // Level 1, progress 0, no charge.
    void reset ();
    // The charge a removal adds at the current level, held at the top.
    void onRemoval ();
    // One frame of g_frameTime: the charge falls (not below 0); true when
    // the level or the progress changed.
    bool decay ();
    // The same with an explicit frame time.
    bool decayBy (float dt);

    int getLevel () const { return level; }
    float getPercent () const { return percent; }
    // K above.
    int levelCount () const { return levels; }
    float span (int k) const;
    // w (k).
    float chargePerRemoval (int k) const;

private:
    // The level and progress the charge stands for.
    void levelFor (float value, int& outLevel, float& outPercent) const;
    void countLevels ();

    int levels = 0;       // K
    float topCharge = 0.0f; // span(1) + ... + span(K)
};
