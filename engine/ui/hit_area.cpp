/*
 * Tests a point against a circle or rectangle placed by a transform node. The world transform is
 * composed anew in each test, so the area follows a moving node, which must outlive it.
 */
#include "engine/ui/hit_area.h"

#include <algorithm>

#include "engine/data/math.h"

namespace ZEK
{
ZC_HIT_AREA::ZC_HIT_AREA (int shape, ZS_TRANSFORM* node, float width, float height)
    : shape (shape), width (width), height (height), node (node)
{
}

bool ZC_HIT_AREA::test (float x, float y) const
{
    if (!node || (shape != HIT_AREA_CIRCLE && shape != HIT_AREA_RECT))
        return false;
    ZS_TRANSFORM world;
    node->compose (world);
    const float px = world.position.x;
    const float py = world.position.y;
    if (shape == HIT_AREA_CIRCLE)
    {
        const float r = width;
        if (x < px - r || x > px + r || y < py - r || y > py + r)
            return false;
        const float dx = x - px;
        const float dy = y - py;
        // Comparing squares avoids a root. With radius 10, an offset of (6, 7) gives 85 < 100 and
        // hits; (6, 8) gives 100 and misses.
        return dx * dx + dy * dy < r * r;
    }
    // The square around the position is a cheap reject before the turn.
    const float m = std::max (width * world.scale.x, height * world.scale.y) * 0.5f;
    if (!(x > px - m && x < px + m && y > py - m && y < py + m))
        return false;
    toLocalSpace (x, y, world);
    return x > 0.0f && x < width && y > 0.0f && y < height;
}
}
