/*
 * Sets up card flights: reads their settings from XML, draws a random delay and builds routes
 * whose end rotation carries extra half-turns, added on the way out and subtracted on the way
 * back.
 */
#include "game/cards/fly_params.h"

#include "engine/data/random.h"

namespace
{
constexpr double kPi = 3.141592653589793;

// Works in radians: 1 half-turn on a rotation of 0 gives 3.14, or -3.14 with sign -1. A whole even
// number ends at the same visible angle.
void turn (ZS_TRANSFORM& t, const ZS_VECTOR3f& turns, double sign)
{
    t.rotation.x = float (double (t.rotation.x) + sign * double (turns.x) * kPi);
    t.rotation.y = float (double (t.rotation.y) + sign * double (turns.y) * kPi);
    t.rotation.z = float (double (t.rotation.z) + sign * double (turns.z) * kPi);
}
}

void gFlyParams::load (const pugi::xml_node& node)
{
    time = node.attribute ("time").as_float (0.0f);
    if (pugi::xml_attribute a = node.attribute ("turnover"))
        turnover.parse (a.value ());
    if (pugi::xml_attribute a = node.attribute ("delayminmax"))
        delayMinMax.parse (a.value ());
}

float gFlyParams::randomDelay () const
{
    return ZCRandom::instance ()->nextFloat (delayMinMax.x, delayMinMax.y);
}

void gFlyParams::setRoute (const ZS_TRANSFORM& newFrom, const ZS_TRANSFORM& newTo)
{
    setRoute (newFrom, newTo, turnover);
}

void gFlyParams::setRoute (const ZS_TRANSFORM& newFrom, const ZS_TRANSFORM& newTo, const ZS_VECTOR3f& turns)
{
    from = newFrom;
    to = newTo;
    // Only the stored copy is turned; the caller's transform stays as it was.
    turn (to, turns, 1.0);
}

void gFlyParams::setReturnRoute (const ZS_TRANSFORM& newFrom, const ZS_TRANSFORM& newTo)
{
    from = newFrom;
    to = newTo;
    turn (to, turnover, -1.0);
}
