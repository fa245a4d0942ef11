/*
 * Checks the vector, transform, colour and scalar helpers against values worked out by hand.
 * Angles are in radians, and results that pass through trigonometry are compared with a tolerance,
 * while many others must match exactly. Several cases depend on state left by the line before: a
 * parse that is given too few pieces must leave the earlier value in place, so the order of the
 * calls within a test matters.
 */
#include "engine/data/math.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace
{
// As a float this is only near pi, so the cosine of kPi / 2 is a tiny non-zero number; kEps
// absorbs that.
constexpr float kPi = 3.14159265f;
constexpr float kEps = 1e-4f;
} // namespace

TEST (Vectors, ParseTextForms)
{
    ZS_POINTi p (9, 9);
    p.parse ("3 -4");
    EXPECT_EQ (p.x, 3);
    EXPECT_EQ (p.y, -4);
    p.parse ("5");
    EXPECT_EQ (p.x, 3); // too few pieces: unchanged

    ZS_VECTOR2f v ("1.5 -2.25");
    EXPECT_EQ (v.x, 1.5f);
    EXPECT_EQ (v.y, -2.25f);
    v.parse ("1  2"); // two blanks: the empty middle piece counts and reads as 0
    EXPECT_EQ (v.x, 1.0f);
    EXPECT_EQ (v.y, 0.0f);
    v.parse ("7");
    EXPECT_EQ (v.x, 1.0f);

    ZS_VECTOR3f w;
    w.parse ("1 2 3");
    EXPECT_EQ (w.z, 3.0f);
    // Two pieces are too few for three components, and a null text is accepted as well; both leave
    // 1 2 3 in place.
    w.parse ("4 5");
    w.parse (nullptr);
    EXPECT_EQ (w.x, 1.0f);
    EXPECT_EQ (w.z, 3.0f);

    EXPECT_STREQ (ZS_VECTOR2f (1.5f, -2.0f).toString (), "1.500 -2.000");
    EXPECT_STREQ (ZS_VECTOR2f (0.0004f, 2.0f / 3.0f).toString (), "0.000 0.667");
}

TEST (Vectors, ToStringBufferIsPerThread)
{
    // The temporary vector is gone after this statement, so the text has to live outside it. With
    // one buffer shared by all threads, mine would read "8.000 9.000" after the join.
    const char* mine = ZS_VECTOR2f (1.0f, 2.0f).toString ();
    std::thread other ([] { ZS_VECTOR2f (8.0f, 9.0f).toString (); });
    other.join ();
    EXPECT_STREQ (mine, "1.000 2.000");
}

TEST (Vectors, Arithmetic)
{
    ZS_VECTOR2f v (3.0f, 4.0f);
    EXPECT_EQ (v.length (), 5.0f);
    // Returns the length from before the scaling, 5, and changes v in place to 3/5 and 4/5.
    EXPECT_EQ (v.normalize (), 5.0f);
    EXPECT_FLOAT_EQ (v.x, 0.6f);
    EXPECT_FLOAT_EQ (v.y, 0.8f);

    ZS_VECTOR2f zero;
    EXPECT_EQ (zero.normalize (), 0.0f);
    // NaN compares unequal to everything, so this also shows that normalizing a zero vector did
    // not divide by its length.
    EXPECT_FALSE (zero != ZS_VECTOR2f ());

    ZS_VECTOR2f r (1.0f, 0.0f);
    r.rotate (kPi / 2);
    EXPECT_NEAR (r.x, 0.0f, kEps);
    EXPECT_NEAR (r.y, 1.0f, kEps);

    ZS_VECTOR2f s (1.0f, 2.0f);
    s += 1.0f;
    EXPECT_FALSE (s != ZS_VECTOR2f (2.0f, 3.0f));
    EXPECT_FALSE ((ZS_VECTOR2f (-1.0f, 2.0f).abs ()) != ZS_VECTOR2f (1.0f, 2.0f));
    EXPECT_TRUE (ZS_VECTOR2f (std::nanf (""), 0.0f) != ZS_VECTOR2f (std::nanf (""), 0.0f));
    EXPECT_FLOAT_EQ (ZEK::distance (ZS_VECTOR2f (1.0f, 1.0f), ZS_VECTOR2f (4.0f, 5.0f)), 5.0f);
}

TEST (Vectors, AngleBetween)
{
    // The angle runs from the first vector to the second, from +x towards +y, and goes on past pi:
    // (0, -1) gives three quarters of a turn. Equal directions give a full turn instead of 0, and
    // so does a zero vector.
    const ZS_VECTOR2f right (1.0f, 0.0f);
    EXPECT_NEAR (ZEK::angleBetween (right, ZS_VECTOR2f (0.0f, 1.0f)), kPi / 2, kEps);
    EXPECT_NEAR (ZEK::angleBetween (right, ZS_VECTOR2f (0.0f, -1.0f)), 3 * kPi / 2, kEps);
    EXPECT_NEAR (ZEK::angleBetween (right, ZS_VECTOR2f (-2.0f, 0.0f)), kPi, kEps);
    EXPECT_FLOAT_EQ (ZEK::angleBetween (right, right), 6.2831855f);
    EXPECT_FLOAT_EQ (ZEK::angleBetween (right, ZS_VECTOR2f ()), 6.2831855f);
}

TEST (Vectors, AngleBetweenNearlyParallelIsNotNaN)
{
    // For this pair the rounded cosine comes out just above 1.
    const ZS_VECTOR2f a (0.1f, 1.5f);
    const ZS_VECTOR2f b (0.3f, 4.5f);
    // b is a times 3, so the true cosine is 1. An arc cosine of anything above 1 is NaN, so the
    // angle is only a number if the ratio is limited first. The assertion stops the test if the
    // pair no longer reaches that case.
    const float ratio = (a.x * b.x + a.y * b.y) / (a.length () * b.length ());
    ASSERT_GT (ratio, 1.0f) << "the pair no longer shows the rounding";

    const float angle = ZEK::angleBetween (a, b);
    ASSERT_FALSE (std::isnan (angle));
    // 0 and a full turn are the same direction, so either one is accepted.
    EXPECT_TRUE (angle < kEps || std::fabs (angle - 2 * kPi) < kEps) << angle;

    // Negating b negates the ratio, which now falls just below -1, the other end of the arc
    // cosine's range.
    const float opposite = ZEK::angleBetween (a, ZS_VECTOR2f (-0.3f, -4.5f));
    ASSERT_FALSE (std::isnan (opposite));
    EXPECT_NEAR (opposite, kPi, kEps);
}

TEST (Transform, DefaultsAndParse)
{
    ZS_TRANSFORM t;
    EXPECT_EQ (t.scale.x, 1.0f);
    EXPECT_EQ (t.scale.z, 1.0f);
    EXPECT_EQ (t.position.x, 0.0f);
    EXPECT_EQ (t.parent, nullptr);

    // position, anchor, rotation, scale
    t.parse ("1 2 3 4 5 6 7 8 9 10 11 12");
    EXPECT_EQ (t.position.z, 3.0f);
    EXPECT_EQ (t.anchor.x, 4.0f);
    EXPECT_EQ (t.rotation.y, 8.0f);
    EXPECT_EQ (t.scale.z, 12.0f);
    // Eleven numbers are one too few, so the position keeps its 1 from the parse before.
    t.parseString ("0 0 0 0 0 0 0 0 0 0 0");
    EXPECT_EQ (t.position.x, 1.0f);

    t.setPosition (ZS_VECTOR2f (20.0f, 30.0f));
    EXPECT_EQ (t.position.z, 3.0f); // z kept
    t.move (1.0f, -1.0f);
    EXPECT_FALSE (t.getPosition2D () != ZS_VECTOR2f (21.0f, 29.0f));
}

TEST (Transform, ComposeUnderRotatedScaledParent)
{
    ZS_TRANSFORM parent;
    parent.setPosition (100.0f, 100.0f, 5.0f);
    parent.setScale (2.0f, 2.0f, 2.0f);
    parent.setRotationZ (kPi / 2);

    ZS_TRANSFORM child;
    child.parent = &parent;
    child.setPosition (10.0f, 0.0f, 1.0f);
    child.setRotationZ (0.25f);

    ZS_TRANSFORM world;
    // The parent's scale is applied first, then its rotation, then its position: (10, 0) becomes
    // (20, 0), a quarter turn makes it (0, 20), and adding (100, 100) gives (100, 120). Rotations
    // add up and scales multiply.
    child.compose (world);
    EXPECT_NEAR (world.position.x, 100.0f, kEps);
    EXPECT_NEAR (world.position.y, 120.0f, kEps);
    EXPECT_EQ (world.position.z, 1.0f); // never touched by a parent
    EXPECT_NEAR (world.rotation.z, 0.25f + kPi / 2, kEps);
    EXPECT_EQ (world.scale.x, 2.0f);
    EXPECT_EQ (world.parent, &parent);

    ZS_TRANSFORM unscaled;
    // With the first flag false only the parent's position is added, 100 + 10 = 110. Scaling would
    // have given 120, and rotating 100.
    child.compose (unscaled, false, true, true);
    EXPECT_EQ (unscaled.position.x, 110.0f);
    EXPECT_EQ (unscaled.rotation.z, 0.25f);
    EXPECT_EQ (unscaled.scale.x, 1.0f);
}

TEST (Transform, WorldToLocalInvertsComposedPosition)
{
    ZS_TRANSFORM root;
    root.setPosition (300.0f, 200.0f, 0.0f);
    root.setRotationZ (0.3f);
    root.setScale (1.5f, 0.5f, 1.0f);

    ZS_TRANSFORM middle;
    middle.parent = &root;
    middle.setPosition (40.0f, -20.0f, 0.0f);
    middle.setRotationZ (-1.1f);
    middle.setScale (2.0f, 2.0f, 1.0f);

    ZS_TRANSFORM leaf;
    leaf.parent = &middle;
    leaf.setPosition (12.0f, 7.0f, 0.0f);
    leaf.setAnchor (16.0f, 8.0f, 0.0f);
    leaf.setRotationZ (0.6f);

    // The three nodes have no, one and two ancestors, so the mapping is checked at each depth of
    // the chain.
    for (const ZS_TRANSFORM* node : {&root, &middle, &leaf})
    {
        ZS_TRANSFORM world;
        node->compose (world);

        // The node's world position maps to its anchor.
        float x = world.position.x;
        float y = world.position.y;
        node->worldToLocal (x, y);
        EXPECT_NEAR (x, node->anchor.x, 1e-3f);
        EXPECT_NEAR (y, node->anchor.y, 1e-3f);

        // The composed form gives the same mapping for any point.
        for (const ZS_VECTOR2f& p : {ZS_VECTOR2f (0.0f, 0.0f), ZS_VECTOR2f (333.0f, 111.0f), ZS_VECTOR2f (-50.0f, 700.0f)})
        {
            // Both calls change their arguments in place, so each one gets its own copy of the
            // point.
            float ax = p.x, ay = p.y, bx = p.x, by = p.y;
            node->worldToLocal (ax, ay);
            ZEK::toLocalSpace (bx, by, world);
            EXPECT_NEAR (ax, bx, 1e-3f);
            EXPECT_NEAR (ay, by, 1e-3f);
        }
    }

    // A point one unit along the leaf's world x axis lands one unit right of the anchor.
    ZS_TRANSFORM world;
    leaf.compose (world);
    // The step is one world unit, and the anchor's x goes from 16 to 17 although the ancestors
    // scale x by 1.5 and 2: worldToLocal undoes position and rotation but does not divide by
    // scale.
    float x = world.position.x + std::cos (world.rotation.z);
    float y = world.position.y + std::sin (world.rotation.z);
    leaf.worldToLocal (x, y);
    EXPECT_NEAR (x, 17.0f, 1e-3f);
    EXPECT_NEAR (y, 8.0f, 1e-3f);
}

TEST (Colours, ByteColour)
{
    EXPECT_EQ (ZS_COLORb ().toARGB (), 0xFFFFFFFFu);
    // The four-value constructor takes alpha first, then red, green and blue; parse uses the same
    // order.
    EXPECT_EQ (ZS_COLORb (0x80, 0x11, 0x22, 0x33).toARGB (), 0x80112233u);

    // Stored as a little-endian word: blue, green, red, alpha.
    const ZS_COLORb c (0x11223344u);
    unsigned char bytes[4];
    std::memcpy (bytes, &c, 4);
    EXPECT_EQ (bytes[0], 0x44);
    EXPECT_EQ (bytes[3], 0x11);

    ZS_COLORb parsed;
    parsed.parse ("128 255 0 0");
    EXPECT_EQ (parsed.toARGB (), 0x80FF0000u);
    parsed.parse ("1 2 3");
    EXPECT_EQ (parsed.toARGB (), 0x80FF0000u);
    // 256 is 0x100 and leaves 00, -1 leaves FF, 511 is 0x1FF and leaves FF, and 7 stays 07.
    parsed.parse ("256 -1 511 7"); // each cut to its low byte
    EXPECT_EQ (parsed.toARGB (), 0x00FFFF07u);

    EXPECT_EQ (ZEK::parseHexColor ("FF00FF00").toARGB (), 0xFF00FF00u);
    EXPECT_EQ (ZEK::parseHexColor ("0x80ff0000").toARGB (), 0x80FF0000u);
    // Short text fills the low bits, so two digits set only blue and leave alpha at 0.
    EXPECT_EQ (ZEK::parseHexColor ("ff").toARGB (), 0x000000FFu);
    EXPECT_EQ (ZEK::parseHexColor ("nothing").toARGB (), 0u);
    // Beyond 32 bits the word saturates instead of keeping the low bits.
    EXPECT_EQ (ZEK::parseHexColor ("1FF000000").toARGB (), 0xFFFFFFFFu);
    EXPECT_EQ (ZEK::parseHexColor ("-1").toARGB (), 0xFFFFFFFFu);
}

TEST (Colours, FloatColour)
{
    // Takes alpha last, unlike the byte colour's constructor.
    auto colour = [] (float r, float g, float b, float a) {
        ZEK::ZS_COLORf c;
        c.r = r;
        c.g = g;
        c.b = b;
        c.a = a;
        return c;
    };
    // 0.5 * 255 is 127.5, which rounds up to 128, or 0x80. In the next check -1 and 2 stop at 0
    // and 255.
    EXPECT_EQ (colour (0.5f, 0.5f, 0.5f, 1.0f).toARGB (), 0xFF808080u);
    EXPECT_EQ (colour (-1.0f, 2.0f, 0.0f, 0.0f).toARGB (), 0x0000FF00u);

    // Every byte must survive the trip to a float and back. Channels swapped in both directions
    // would cancel out here; the check on red below catches that.
    for (uint32_t argb : {0x00000000u, 0xFFFFFFFFu, 0x80FF0000u, 0x12345678u, 0xFE010203u})
        EXPECT_EQ (ZEK::ZS_COLORf (argb).toARGB (), argb);

    const ZEK::ZS_COLORf red (0xFFFF0000u);
    EXPECT_FLOAT_EQ (red.r, 1.0f);
    EXPECT_EQ (red.g, 0.0f);

    ZEK::ZS_COLORf sum = red;
    sum += colour (0.0f, 0.5f, 0.0f, 0.0f);
    EXPECT_FALSE (sum != colour (red.r, 0.5f, 0.0f, red.a));
    // A default ZS_COLORf is all zeros, alpha included, whereas a default ZS_COLORb is opaque
    // white.
    EXPECT_FALSE ((red - red) != ZEK::ZS_COLORf ());
    EXPECT_FLOAT_EQ ((red * 0.5f).a, 0.5f);
    EXPECT_TRUE (colour (std::nanf (""), 0, 0, 0) != colour (std::nanf (""), 0, 0, 0));
}

TEST (Scalars, LerpClampAndRect)
{
    EXPECT_EQ (ZEK::lerp (2.0f, 4.0f, 0.5f), 3.0f);
    // lerp does not limit its factor: 2 + 2 * 1.5 = 5.
    EXPECT_EQ (ZEK::lerp (2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_EQ (ZEK::lerp (0.1f, 1e8f, 1.0f), 1e8f); // exact at the ends
    // Floats near 1e8 are 8 apart, so 1e8 - 0.1 rounds to 1e8. A formula working back from the
    // second end would give 0 here instead of 0.1.
    EXPECT_EQ (ZEK::lerp (0.1f, 1e8f, 0.0f), 0.1f);

    ZS_VECTOR3f from, to;
    from.set (0.0f, 10.0f, 1.0f);
    to.set (10.0f, 20.0f, 1.0f);
    EXPECT_EQ (ZEK::lerp3 (from, to, 0.5f).y, 15.0f);
    // Unlike lerp, lerp3 limits the factor to 0..1, so 1.5 stops at 10 instead of reaching 15, and
    // -1 stops at 0.
    EXPECT_EQ (ZEK::lerp3 (from, to, 1.5f).x, 10.0f);
    EXPECT_EQ (ZEK::lerp3 (from, to, -1.0f).x, 0.0f);

    EXPECT_EQ (ZEK::clamp (-1.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ (ZEK::clamp (0.25f, 0.0f, 1.0f), 0.25f);
    EXPECT_EQ (ZEK::clamp (7.0f, 0.0f, 1.0f), 1.0f);

    EXPECT_TRUE (ZEK::isPointInRect (ZS_POINTi (5, 5), 0, 0, 10, 10));
    EXPECT_FALSE (ZEK::isPointInRect (ZS_POINTi (0, 5), 0, 0, 10, 10));  // edges excluded
    EXPECT_FALSE (ZEK::isPointInRect (ZS_POINTi (5, 10), 0, 0, 10, 10));
    EXPECT_EQ ((ZS_POINTi (5, 3) - ZS_POINTi (7, 1)).x, -2);
}

// Floats read from outside data become bytes and integers without undefined
// conversions: NaN counts as 0, infinities and values beyond the range stop
// at its ends, and the bounds themselves are exact.
TEST (Scalars, FloatToIntegerConversions)
{
    const float nan = std::numeric_limits<float>::quiet_NaN ();
    const float inf = std::numeric_limits<float>::infinity ();
    const float largest = std::numeric_limits<float>::max ();
    const float tiny = std::numeric_limits<float>::denorm_min ();

    struct ByteCase
    {
        float v;
        uint32_t byte;
    };
    // Values inside the range are scaled by 255 and rounded: 0.001 gives 0.255 and so 0, 0.5 gives
    // 127.5 and so 128, 0.998 gives 254.49 and so 254.
    for (const ByteCase& c : {ByteCase {nan, 0}, {-nan, 0}, {inf, 255}, {-inf, 0}, {largest, 255}, {-largest, 0},
                              {-0.5f, 0}, {0.0f, 0}, {tiny, 0}, {0.001f, 0}, {0.5f, 128}, {0.998f, 254},
                              {1.0f, 255}, {1.5f, 255}})
        EXPECT_EQ (ZEK::unitToByte (c.v), c.byte) << c.v;

    struct IntCase
    {
        double v;
        int i;
    };
    // Fractions are cut towards zero, so 2.9 gives 2 and -2.9 gives -2. The cases around the
    // limits need double, since a float cannot hold 2147483646.5. -2147483648.9 still cuts to
    // INT_MIN itself, and casting anything further out directly would be undefined.
    for (const IntCase& c : {IntCase {nan, 0}, {-nan, 0}, {inf, INT_MAX}, {-inf, INT_MIN}, {largest, INT_MAX},
                             {-largest, INT_MIN}, {1e300, INT_MAX}, {-1e300, INT_MIN}, {2.9, 2}, {-2.9, -2},
                             {-0.5, 0}, {2147483646.5, INT_MAX - 1}, {2147483647.0, INT_MAX}, {2147483648.0, INT_MAX},
                             {-2147483647.5, INT_MIN + 1}, {-2147483648.0, INT_MIN}, {-2147483648.9, INT_MIN}})
        EXPECT_EQ (ZEK::truncToInt (c.v), c.i) << c.v;

    // A colour of NaN channels packs them as 0.
    ZEK::ZS_COLORf colour;
    colour.r = nan;
    colour.g = 0.5f;
    colour.b = -nan;
    colour.a = 1.0f;
    // Alpha 1 gives FF, green 0.5 gives 80, and the two NaN channels give 00.
    EXPECT_EQ (colour.toARGB (), 0xFF008000u);
}
