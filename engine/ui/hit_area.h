// The pointer-test shape of the widgets: a circle or a rectangle that hangs
// on a transform node and answers whether a screen point hits it.
#pragma once

struct ZS_TRANSFORM;

namespace ZEK
{
enum HIT_AREA_SHAPE
{
    HIT_AREA_NONE = 0,
    HIT_AREA_CIRCLE = 1,
    HIT_AREA_RECT = 2,
};

class ZC_HIT_AREA
{
public:
    int shape = HIT_AREA_NONE;
    float width = 0.0f;           // the radius of a circle
    float height = 0.0f;          // rectangles only
    ZS_TRANSFORM* node = nullptr; // its world transform places the area; not owned

    // width is the radius of a circle; height is not used for one.
    ZC_HIT_AREA (int shape, ZS_TRANSFORM* node, float width, float height = 0.0f);

    void setWidth (float value) { width = value; }
    void setHeight (float value) { height = value; }

    // (x, y) in screen pixels. A circle (radius not scaled) is hit strictly
    // inside its radius around the node's world position. A rectangle is
    // first pre-tested against the square of half-side max (w Sx, h Sy) / 2
    // around that position (edges outside), then the point is turned back by
    // the world rotation and offset so that the position maps to the node's
    // anchor: hit when 0 < lx < w and 0 < ly < h. Shape none, or no node:
    // never hit.
    bool test (float x, float y) const;
};
}
