/*
 * Draws pseudo-random numbers from one 32-bit state and picks names by weight with them. Each draw
 * goes through advance, which replaces the state atomically; the public draws differ in how they
 * reduce its result. The table has its own generator, by default reseeded on every pick.
 */
#include "engine/data/random.h"

#include "engine/os/clock.h"

ZCRandom::ZCRandom (uint32_t seed) : state (seed) {}

ZCRandom::ZCRandom (const ZCRandom& other) : state (other.state.load (std::memory_order_relaxed)) {}

ZCRandom& ZCRandom::operator= (const ZCRandom& other)
{
    state.store (other.state.load (std::memory_order_relaxed), std::memory_order_relaxed);
    return *this;
}

ZCRandom* ZCRandom::instance ()
{
    static ZCRandom generator (0);
    return &generator;
}

void ZCRandom::setSeed (uint32_t seed)
{
    state.store (seed, std::memory_order_relaxed);
}

uint32_t ZCRandom::advance ()
{
    uint32_t current = state.load (std::memory_order_relaxed);
    uint32_t advanced;
    // A failed exchange reloads current, so the step is recomputed from the newest state and
    // threads never share one step.
    do
        advanced = current * 1664525u + 1013904223u;
    while (!state.compare_exchange_weak (current, advanced, std::memory_order_relaxed));
    return advanced;
}

uint32_t ZCRandom::next ()
{
    return advance () & 0x7FFFFFFFu;
}

uint32_t ZCRandom::nextInRange (uint32_t lo, uint32_t hi)
{
    if (lo == hi)
        return lo;
    // From state 0, lo 10 and hi 15 give 10 + 1013904223 % 5 = 13.
    return lo + advance () % (hi - lo);
}

float ZCRandom::nextFloat (float lo, float hi)
{
    // 1/65535, so that the top value gives hi exactly.
    const float unit = static_cast<float> (advance () >> 16) * 1.5259022e-5f;
    return unit * (hi - lo) + lo;
}

bool ZCWeightedTypeTable::load (const pugi::xml_node& node)
{
    entries.clear ();
    for (pugi::xml_node child = node.first_child (); child; child = child.next_sibling ())
    {
        if (child.type () != pugi::node_element)
            continue;
        ZS_WEIGHTED_TYPE entry;
        entry.type = child.attribute ("type").as_string ("");
        entry.probability = child.attribute ("probability").as_float (0.0f);
        entries.push_back (entry);
    }
    return true;
}

std::string ZCWeightedTypeTable::pick ()
{
    // Seeded from the wall clock's seconds, as the shell's time of day reads it.
    if (seedFromClock)
        random.setSeed (static_cast<uint32_t> (static_cast<int> (os::wallSeconds ())) * 1000u);
    const float r = random.nextFloat (0.0f, 1.0f);
    float sum = 0.0f;
    for (const ZS_WEIGHTED_TYPE& entry : entries)
    {
        sum += entry.probability;
        // Weights are not normalised: with 0.25 and 0.5, r = 0.3 picks the second entry and r =
        // 0.8 none. The strict comparison keeps an entry of weight 0 from being picked.
        if (sum > r)
            return entry.type;
    }
    return std::string ();
}
