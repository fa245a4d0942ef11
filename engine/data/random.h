// The engine's linear congruential random generator and a table that picks a
// type name at random by weight.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include <pugixml.hpp>

// state = state x 1664525 + 1013904223 (mod 2^32) before every draw. The
// state is atomic so that threads may share one generator without a lock;
// each draw advances it exactly once.
class ZCRandom
{
public:
    explicit ZCRandom (uint32_t seed = 0);
    ZCRandom (const ZCRandom& other);
    ZCRandom& operator= (const ZCRandom& other);

    // The program-wide generator; state 0 until someone seeds it.
    static ZCRandom* instance ();

    void setSeed (uint32_t seed);

    // 31 bits of the advanced state.
    uint32_t next ();
    // In [lo, hi) for lo < hi; lo without advancing when lo == hi. With lo > hi
    // the unsigned difference wraps.
    uint32_t nextInRange (uint32_t lo, uint32_t hi);
    // The advanced state's top 16 bits over 65535, scaled to [lo, hi]: both
    // ends can come out.
    float nextFloat (float lo, float hi);

private:
    uint32_t advance ();

    std::atomic<uint32_t> state;
};

struct ZS_WEIGHTED_TYPE
{
    std::string type;
    float probability = 0.0f;
};

class ZCWeightedTypeTable
{
public:
    ZCRandom random;
    std::vector<ZS_WEIGHTED_TYPE> entries; // in load order
    // False: pick draws on from random as its owner seeded it, for a run
    // that must repeat whatever the time of day.
    bool seedFromClock = true;

    // Replaces the entries by one per child element of node: attributes
    // "type" (empty when absent) and "probability" (0 when absent). True.
    bool load (const pugi::xml_node& node);

    // Reseeds from the wall clock (seconds x 1000, so picks within one second
    // draw alike) unless seedFromClock is false, draws r in [0, 1] and returns
    // the first entry whose running sum of probabilities exceeds r; the empty
    // text when none does.
    std::string pick ();
};
