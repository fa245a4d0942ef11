// The parameters of one kind of card flight: its duration, its route, a
// random delay before it starts and the half-turns it adds on the way.
#pragma once

#include <pugixml.hpp>

#include "engine/data/math.h"

class gFlyParams
{
public:
    float time = 0.0f;         // seconds
    ZS_TRANSFORM from;         // where the flight starts
    ZS_TRANSFORM to;           // where it ends
    ZS_VECTOR2f delayMinMax;   // seconds, bounds of the random delay
    ZS_VECTOR3f turnover;      // half-turns added about x, y and z

    // Attributes "time" (0 when absent), "turnover" (three numbers) and
    // "delayminmax" (two numbers; fewer leave it unchanged).
    void load (const pugi::xml_node& node);

    // A delay drawn between the bounds on the program-wide generator.
    float randomDelay () const;

    float getTime () const { return time; }
    const ZS_VECTOR2f& getDelayMinMax () const { return delayMinMax; }
    void setDelayMinMax (const ZS_VECTOR2f& bounds) { delayMinMax = bounds; }

    // from := from; to := to turned by turnover x pi about each axis.
    void setRoute (const ZS_TRANSFORM& from, const ZS_TRANSFORM& to);
    // The same with the given half-turns instead of turnover.
    void setRoute (const ZS_TRANSFORM& from, const ZS_TRANSFORM& to, const ZS_VECTOR3f& turns);
    // The way back of a flight whose way out added the turnover: subtracts it.
    void setReturnRoute (const ZS_TRANSFORM& from, const ZS_TRANSFORM& to);
};
