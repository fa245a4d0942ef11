/*
 * Implements the arithmetic, text parsing and number conversions of the engine's value types. The
 * parse methods split their text at blanks and change the value only when enough pieces are there.
 * Transforms form a tree through their parent pointers: compose walks up to the root and folds
 * each parent's scale, position and rotation into the child, while worldToLocal and toLocalSpace
 * take a point the other way. Colours pass between packed bytes and floats, where arithmetic may
 * leave 0..1 until packing limits it again.
 */
#include "engine/data/math.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "engine/data/strings.h"

namespace
{
constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831855f;

std::deque<std::string> pieces (const std::string& text)
{
    return ZEK::splitString (text, ' ', true);
}

float toFloat (const std::string& piece)
{
    // atof gives 0 for a piece that does not start with a number, so a malformed piece reads as 0
    // and is not reported.
    return static_cast<float> (std::atof (piece.c_str ()));
}

// Turns (x, y) by angle about (cx, cy).
void turnAbout (float& x, float& y, float cx, float cy, float angle)
{
    const float c = std::cos (angle);
    const float s = std::sin (angle);
    // Both offsets are taken before x is overwritten, because the new y needs the old x. Turning
    // (3, 1) about (1, 1) by a quarter turn gives offsets (2, 0) and the result (1, 3).
    const float dx = x - cx;
    const float dy = y - cy;
    x = dx * c - dy * s + cx;
    y = dy * c + dx * s + cy;
}
} // namespace

// ---- ZS_POINTi ----

ZS_POINTi::ZS_POINTi (int32_t x, int32_t y) : x (x), y (y) {}

void ZS_POINTi::parse (const std::string& text)
{
    const std::deque<std::string> p = pieces (text);
    if (p.size () < 2)
        return;
    x = std::atoi (p[0].c_str ());
    y = std::atoi (p[1].c_str ());
}

ZS_POINTi ZS_POINTi::operator- (const ZS_POINTi& other) const
{
    return ZS_POINTi (x - other.x, y - other.y);
}

// ---- ZS_VECTOR2f ----

ZS_VECTOR2f::ZS_VECTOR2f (float s) : x (s), y (s) {}

ZS_VECTOR2f::ZS_VECTOR2f (float x, float y) : x (x), y (y) {}

ZS_VECTOR2f::ZS_VECTOR2f (const std::string& text)
{
    parse (text);
}

void ZS_VECTOR2f::setZero ()
{
    x = 0.0f;
    y = 0.0f;
}

void ZS_VECTOR2f::set (float nx, float ny)
{
    x = nx;
    y = ny;
}

const char* ZS_VECTOR2f::toString () const
{
    // Two floats of up to 39 integer digits, three decimals each.
    thread_local char buffer[128];
    // Each number needs at most 44 characters (sign, 39 digits, point, 3 decimals), so with the
    // blank and the terminator 90 bytes are enough.
    std::snprintf (buffer, sizeof buffer, "%.*f %.*f", 3, static_cast<double> (x), 3, static_cast<double> (y));
    return buffer;
}

void ZS_VECTOR2f::parse (const std::string& text)
{
    const std::deque<std::string> p = pieces (text);
    if (p.size () < 2)
        return;
    x = toFloat (p[0]);
    y = toFloat (p[1]);
}

float ZS_VECTOR2f::length () const
{
    return std::sqrt (x * x + y * y);
}

float ZS_VECTOR2f::normalize ()
{
    const float l = length ();
    // Dividing by a zero length would turn both components into NaN.
    if (l == 0.0f)
        return 0.0f;
    x /= l;
    y /= l;
    return l;
}

void ZS_VECTOR2f::rotate (float a)
{
    const float c = std::cos (a);
    const float s = std::sin (a);
    // Both results are computed before either is stored, since each needs the old x and y. A
    // quarter turn takes (1, 0) to (0, 1).
    const float nx = x * c - y * s;
    const float ny = x * s + y * c;
    x = nx;
    y = ny;
}

ZS_VECTOR2f ZS_VECTOR2f::abs () const
{
    return ZS_VECTOR2f (std::fabs (x), std::fabs (y));
}

ZS_VECTOR2f ZS_VECTOR2f::operator+ (const ZS_VECTOR2f& v) const { return ZS_VECTOR2f (x + v.x, y + v.y); }
ZS_VECTOR2f ZS_VECTOR2f::operator- (const ZS_VECTOR2f& v) const { return ZS_VECTOR2f (x - v.x, y - v.y); }
ZS_VECTOR2f ZS_VECTOR2f::operator* (float s) const { return ZS_VECTOR2f (x * s, y * s); }
ZS_VECTOR2f ZS_VECTOR2f::operator/ (float s) const { return ZS_VECTOR2f (x / s, y / s); }

ZS_VECTOR2f& ZS_VECTOR2f::operator+= (const ZS_VECTOR2f& v)
{
    x += v.x;
    y += v.y;
    return *this;
}

ZS_VECTOR2f& ZS_VECTOR2f::operator+= (float s)
{
    x += s;
    y += s;
    return *this;
}

ZS_VECTOR2f& ZS_VECTOR2f::operator-= (const ZS_VECTOR2f& v)
{
    x -= v.x;
    y -= v.y;
    return *this;
}

ZS_VECTOR2f& ZS_VECTOR2f::operator*= (float s)
{
    x *= s;
    y *= s;
    return *this;
}

bool ZS_VECTOR2f::operator!= (const ZS_VECTOR2f& v) const
{
    return x != v.x || y != v.y;
}

// ---- ZS_VECTOR3f ----

ZS_VECTOR3f::ZS_VECTOR3f (const std::string& text)
{
    parseString (text);
}

void ZS_VECTOR3f::set (float nx, float ny, float nz)
{
    x = nx;
    y = ny;
    z = nz;
}

float ZS_VECTOR3f::length () const
{
    return std::sqrt (x * x + y * y + z * z);
}

void ZS_VECTOR3f::parse (const char* text)
{
    if (text != nullptr)
        parseString (text);
}

void ZS_VECTOR3f::parseString (const std::string& text)
{
    const std::deque<std::string> p = pieces (text);
    if (p.size () < 3)
        return;
    set (toFloat (p[0]), toFloat (p[1]), toFloat (p[2]));
}

ZS_VECTOR3f ZS_VECTOR3f::operator- () const
{
    ZS_VECTOR3f r;
    r.set (-x, -y, -z);
    return r;
}

ZS_VECTOR3f ZS_VECTOR3f::operator- (const ZS_VECTOR3f& v) const
{
    ZS_VECTOR3f r;
    r.set (x - v.x, y - v.y, z - v.z);
    return r;
}

// ---- ZS_TRANSFORM ----

ZS_TRANSFORM::ZS_TRANSFORM ()
{
    // A plain ZS_VECTOR3f starts at zero, and compose multiplies by the parent's scale, so without
    // this a new node would shrink its children to nothing.
    scale.set (1.0f, 1.0f, 1.0f);
}

void ZS_TRANSFORM::setPosition (float x, float y, float z) { position.set (x, y, z); }
void ZS_TRANSFORM::setPosition (const ZS_VECTOR3f& p) { position = p; }

void ZS_TRANSFORM::setPosition (const ZS_VECTOR2f& p)
{
    position.x = p.x;
    position.y = p.y;
}

void ZS_TRANSFORM::setAnchor (float x, float y, float z) { anchor.set (x, y, z); }
void ZS_TRANSFORM::setScale (float x, float y, float z) { scale.set (x, y, z); }
void ZS_TRANSFORM::setRotationZ (float a) { rotation.z = a; }
void ZS_TRANSFORM::setRotation (float x, float y, float z) { rotation.set (x, y, z); }
void ZS_TRANSFORM::setRotation (const ZS_VECTOR3f& r) { rotation = r; }

void ZS_TRANSFORM::move (float dx, float dy)
{
    position.x += dx;
    position.y += dy;
}

ZS_VECTOR2f ZS_TRANSFORM::getPosition2D () const { return ZS_VECTOR2f (position.x, position.y); }
const ZS_VECTOR3f& ZS_TRANSFORM::getPosition () const { return position; }
const ZS_VECTOR3f& ZS_TRANSFORM::getRotation () const { return rotation; }

// Applies the parent's scale, then its position, then its rotation; the order matters. A child at
// (10, 0) under a root at (100, 50) with scale 2 and a quarter turn goes to (20, 0), then (120,
// 50), then (100, 70).
ZS_TRANSFORM& ZS_TRANSFORM::compose (ZS_TRANSFORM& out, bool skipPosition, bool skipRotation, bool skipScale) const
{
    // The copy includes the anchor, which no parent alters, and the parent pointer. The result is
    // therefore already in world terms but still points to its parent; composing it again would
    // apply the parents twice.
    out = *this;
    if (parent == nullptr)
        return out;

    ZS_TRANSFORM p;
    // Recurses up to the root, without skip flags whatever this call was given. The parent chain
    // must not contain a loop, or this never ends.
    parent->compose (p);

    if (!skipScale)
    {
        out.scale.x *= p.scale.x;
        out.scale.y *= p.scale.y;
        out.scale.z *= p.scale.z;
        // The child's offset is measured in the parent's units, so it is scaled too, before the
        // parent's position is added.
        out.position.x *= p.scale.x;
        out.position.y *= p.scale.y;
    }
    if (!skipPosition)
    {
        out.position.x += p.position.x;
        out.position.y += p.position.y;
    }
    // Leaving here also skips the turn of the position below, so the parent's rotation neither
    // adds to the angle nor swings the node around it.
    if (skipRotation)
        return out;
    // The pivot is the parent's world position, so the offset must already have been added to it.
    if (p.rotation.z != 0.0f)
        turnAbout (out.position.x, out.position.y, p.position.x, p.position.y, p.rotation.z);
    out.rotation.x += p.rotation.x;
    out.rotation.y += p.rotation.y;
    out.rotation.z += p.rotation.z;
    return out;
}

void ZS_TRANSFORM::parse (const char* text)
{
    if (text != nullptr)
        parseString (text);
}

void ZS_TRANSFORM::parseString (const std::string& text)
{
    const std::deque<std::string> p = pieces (text);
    // All twelve or nothing: a text with eleven numbers leaves position, anchor, rotation and
    // scale as they were.
    if (p.size () < 12)
        return;
    position.set (toFloat (p[0]), toFloat (p[1]), toFloat (p[2]));
    anchor.set (toFloat (p[3]), toFloat (p[4]), toFloat (p[5]));
    rotation.set (toFloat (p[6]), toFloat (p[7]), toFloat (p[8]));
    scale.set (toFloat (p[9]), toFloat (p[10]), toFloat (p[11]));
}

// For a root at (100, 50) without rotation and with anchor (8, 8), the point (110, 50) becomes
// (18, 8).
void ZS_TRANSFORM::worldToLocal (float& x, float& y) const
{
    float ax = position.x;
    float ay = position.y;
    float r = rotation.z;
    if (parent != nullptr)
    {
        // Repeats compose's steps for just the x, y and z angle needed here; a change to the order
        // there has to be made here as well.
        ZS_TRANSFORM p;
        parent->compose (p);
        ax = p.position.x + position.x * p.scale.x;
        ay = p.position.y + position.y * p.scale.y;
        if (p.rotation.z != 0.0f)
            turnAbout (ax, ay, p.position.x, p.position.y, p.rotation.z);
        r = p.rotation.z + rotation.z;
    }
    // The negative angle undoes the node's world rotation, about the same pivot that is subtracted
    // below.
    if (r != 0.0f)
        turnAbout (x, y, ax, ay, -r);
    x = x - ax + anchor.x;
    y = y - ay + anchor.y;
}

// ---- ZS_COLORb ----

ZS_COLORb::ZS_COLORb (uint32_t argb) : argb (argb) {}

// Each byte is widened before the shift, because a uint8_t would become a signed int and an alpha
// of 128 or more would run into its sign bit. (255, 0, 128, 64) packs to 0xFF008040.
ZS_COLORb::ZS_COLORb (uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue)
    : argb ((uint32_t (alpha) << 24) | (uint32_t (red) << 16) | (uint32_t (green) << 8) | uint32_t (blue))
{
}

uint32_t ZS_COLORb::toARGB () const
{
    return argb;
}

void ZS_COLORb::parse (const std::string& text)
{
    const std::deque<std::string> p = pieces (text);
    if (p.size () < 4)
        return;
    // The mask keeps the low byte instead of limiting the number: 300 becomes 44 and -1 becomes
    // 255.
    auto byte = [] (const std::string& piece) { return static_cast<uint8_t> (std::atoi (piece.c_str ()) & 0xFF); };
    *this = ZS_COLORb (byte (p[0]), byte (p[1]), byte (p[2]), byte (p[3]));
}

namespace ZEK
{
// ---- ZS_COLORf ----

namespace
{
constexpr float kByteToUnit = 0.003921569f; // 1 / 255
} // namespace

ZS_COLORf::ZS_COLORf (uint32_t argb)
    : r (static_cast<float> ((argb >> 16) & 255) * kByteToUnit),
      g (static_cast<float> ((argb >> 8) & 255) * kByteToUnit),
      b (static_cast<float> (argb & 255) * kByteToUnit),
      a (static_cast<float> ((argb >> 24) & 255) * kByteToUnit)
{
}

// Undoes the constructor above: a byte of 128 becomes about 0.50196, and times 255 plus 0.5 that
// is about 128.5, cut back to 128.
uint32_t ZS_COLORf::toARGB () const
{
    return (unitToByte (a) << 24) | (unitToByte (r) << 16) | (unitToByte (g) << 8) | unitToByte (b);
}

// Channels are not limited here: a difference may be negative, which fading from a bright to a
// dark colour relies on. Only toARGB brings them into range.
ZS_COLORf ZS_COLORf::operator- (const ZS_COLORf& c) const
{
    ZS_COLORf out;
    out.r = r - c.r;
    out.g = g - c.g;
    out.b = b - c.b;
    out.a = a - c.a;
    return out;
}

ZS_COLORf ZS_COLORf::operator+ (const ZS_COLORf& c) const
{
    ZS_COLORf out;
    out.r = r + c.r;
    out.g = g + c.g;
    out.b = b + c.b;
    out.a = a + c.a;
    return out;
}

ZS_COLORf& ZS_COLORf::operator+= (const ZS_COLORf& c)
{
    *this = *this + c;
    return *this;
}

ZS_COLORf ZS_COLORf::operator* (float s) const
{
    ZS_COLORf out;
    out.r = r * s;
    out.g = g * s;
    out.b = b * s;
    out.a = a * s;
    return out;
}

bool ZS_COLORf::operator!= (const ZS_COLORf& c) const
{
    return r != c.r || g != c.g || b != c.b || a != c.a;
}

// ---- free helpers ----

float angleBetween (const ZS_VECTOR2f& a, const ZS_VECTOR2f& b)
{
    // The product of the lengths divides the dot product below, so a zero vector has to leave
    // before that.
    const float p = a.length () * b.length ();
    if (p == 0.0f)
        return kTwoPi;
    // Rounding can push the ratio of nearly parallel vectors past +-1, where
    // acos has no value.
    const float ratio = std::clamp ((a.x * b.x + a.y * b.y) / p, -1.0f, 1.0f);
    const float t = std::acos (ratio);
    // acos gives only 0..pi, so the sign of the cross product picks the side. From (1, 0) to (0,
    // 1) it is positive and the angle is pi / 2; to (0, -1) it is negative and the angle is 3 pi /
    // 2. Equal directions give 0 here and end at the full turn below.
    if (a.x * b.y - a.y * b.x > 0.0f)
        return t;
    return kPi - t + kPi;
}

float distance (const ZS_VECTOR2f& a, const ZS_VECTOR2f& b)
{
    return (a - b).length ();
}

// Spares walking the parents again when several points are mapped through one transform. Given the
// full result of compose, it agrees with worldToLocal up to rounding.
void toLocalSpace (float& x, float& y, const ZS_TRANSFORM& composed)
{
    if (composed.rotation.z != 0.0f)
        turnAbout (x, y, composed.position.x, composed.position.y, -composed.rotation.z);
    x = x - composed.position.x + composed.anchor.x;
    y = y - composed.position.y + composed.anchor.y;
}

ZS_COLORb parseHexColor (const std::string& text)
{
    // strtoul is 64-bit here; the colour word is 32-bit, so anything beyond
    // it saturates as a 32-bit strtoul would.
    const char* s = text.c_str ();
    // strtoull skips blanks by itself; they are skipped here so that the sign can be seen.
    while (std::isspace (static_cast<unsigned char> (*s)))
        ++s;
    const bool negative = *s == '-';
    // strtoull sets errno on overflow but does not reset it on success, so an old ERANGE would be
    // mistaken for a new one.
    errno = 0;
    const unsigned long long v = std::strtoull (s, nullptr, 16);
    if (errno == ERANGE)
        return ZS_COLORb (0xFFFFFFFFu);
    // strtoull accepts a minus sign and negates in 64 bits, which would make any small negative
    // number look too large. For "-2" the magnitude is 2, which passes the limit, and the cast
    // below keeps 0xFFFFFFFE.
    const unsigned long long magnitude = negative ? 0ULL - v : v;
    if (magnitude > 0xFFFFFFFFull)
        return ZS_COLORb (0xFFFFFFFFu);
    return ZS_COLORb (static_cast<uint32_t> (v));
}

float lerp (float a, float b, float t)
{
    // The end values are returned directly because b - a is rounded, so the formula at t = 1 could
    // miss b slightly.
    if (t == 0.0f)
        return a;
    if (t == 1.0f)
        return b;
    return (b - a) * t + a;
}

ZS_VECTOR3f lerp3 (const ZS_VECTOR3f& from, const ZS_VECTOR3f& to, float t)
{
    if (t <= 0.0f)
        return from;
    if (t >= 1.0f)
        return to;
    ZS_VECTOR3f r;
    r.set ((to.x - from.x) * t + from.x, (to.y - from.y) * t + from.y, (to.z - from.z) * t + from.z);
    return r;
}

float clamp (float v, float lo, float hi)
{
    // lo is tested first, so it wins if lo is greater than hi and v is not above lo. A NaN v fails
    // both tests and comes out as hi.
    if (lo >= v)
        return lo;
    if (v < hi)
        return v;
    return hi;
}

bool isPointInRect (const ZS_POINTi& p, int left, int top, int right, int bottom)
{
    return left < p.x && p.x < right && top < p.y && p.y < bottom;
}

uint32_t unitToByte (float v)
{
    // The first test also takes NaN.
    if (!(v > 0.0f))
        return 0;
    if (v >= 1.0f)
        return 255;
    // Adding 0.5 makes the cut round to the nearest byte: 0.5 gives 127.5 + 0.5 = 128.
    return static_cast<uint32_t> (v * 255.0f + 0.5f);
}

int truncToInt (double v)
{
    if (std::isnan (v))
        return 0;
    // A double holds both int limits exactly, so these tests are exact, and they catch the
    // infinities too. The cast then sees only values that fit: 3e9 stops at 2147483647, and -2.9
    // becomes -2.
    if (v <= double (INT_MIN))
        return INT_MIN;
    if (v >= double (INT_MAX))
        return INT_MAX;
    return static_cast<int> (v);
}

int clampToI32 (int64_t v)
{
    // The sum must already be formed in 64 bits by the caller: 2147483647 + 1 then arrives intact
    // and is held at 2147483647.
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int> (v);
}
} // namespace ZEK
