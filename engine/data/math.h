// The engine's small value types: integer points, 2D and 3D float vectors,
// the node transform every drawable composes along its parents, byte and
// float colours, and a few scalar helpers. Their text forms are numbers
// separated by single blanks (C locale).
#pragma once

#include <cstdint>
#include <string>

// Sizes, grid counts, mouse positions.
struct ZS_POINTi
{
    int32_t x = 0;
    int32_t y = 0;

    ZS_POINTi () = default;
    ZS_POINTi (int32_t x, int32_t y);

    // "x y"; the point is unchanged when the text has fewer than 2 pieces.
    void parse (const std::string& text);

    ZS_POINTi operator- (const ZS_POINTi& other) const;
    ZS_POINTi& operator= (const ZS_POINTi& other) = default;
    ZS_POINTi (const ZS_POINTi& other) = default;
};

struct ZS_VECTOR2f
{
    float x = 0.0f;
    float y = 0.0f;

    ZS_VECTOR2f () = default;
    explicit ZS_VECTOR2f (float s);              // (s, s)
    ZS_VECTOR2f (float x, float y);
    explicit ZS_VECTOR2f (const std::string& text); // parse of text, (0, 0) when it fails
    ZS_VECTOR2f (const ZS_VECTOR2f& other) = default;

    void setZero ();
    void set (float x, float y);

    // "x y" with three decimals each, in a per-thread buffer that the
    // thread's next call overwrites.
    const char* toString () const;

    // "x y"; unchanged when the text has fewer than 2 pieces.
    void parse (const std::string& text);

    float length () const;
    // Scales to length 1 and returns the old length; a zero vector stays as it is (returns 0).
    float normalize ();
    // Turns by a radians (counter-clockwise in a y-up frame).
    void rotate (float a);
    // The vector of the components' absolute values.
    ZS_VECTOR2f abs () const;

    ZS_VECTOR2f operator+ (const ZS_VECTOR2f& v) const;
    ZS_VECTOR2f operator- (const ZS_VECTOR2f& v) const;
    ZS_VECTOR2f operator* (float s) const;
    ZS_VECTOR2f operator/ (float s) const;
    ZS_VECTOR2f& operator= (const ZS_VECTOR2f& v) = default;
    ZS_VECTOR2f& operator+= (const ZS_VECTOR2f& v);
    ZS_VECTOR2f& operator+= (float s);           // adds s to both components
    ZS_VECTOR2f& operator-= (const ZS_VECTOR2f& v);
    ZS_VECTOR2f& operator*= (float s);
    // True when x or y differs (also when either is NaN).
    bool operator!= (const ZS_VECTOR2f& v) const;
};

struct ZS_VECTOR3f
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    ZS_VECTOR3f () = default;
    explicit ZS_VECTOR3f (const std::string& text); // parseString of text
    ZS_VECTOR3f (const ZS_VECTOR3f& other) = default;

    void set (float x, float y, float z);
    float length () const;

    // "x y z"; unchanged when the text has fewer than 3 pieces (or is null).
    void parse (const char* text);
    void parseString (const std::string& text);

    ZS_VECTOR3f operator- () const;
    ZS_VECTOR3f operator- (const ZS_VECTOR3f& v) const;
    ZS_VECTOR3f& operator= (const ZS_VECTOR3f& v) = default;
};

// A node's placement relative to its parent. The local matrix is
// translate(position) x rotate(rotation) x scale(scale) x translate(-anchor.x, -anchor.y, 0).
struct ZS_TRANSFORM
{
    ZS_VECTOR3f anchor;       // pivot offset, in the node's unscaled units
    ZS_VECTOR3f rotation;     // radians; 2D code turns about z only
    ZS_VECTOR3f scale;        // (1, 1, 1) by default
    ZS_VECTOR3f position;
    ZS_TRANSFORM* parent = nullptr; // not owned; null for a root

    ZS_TRANSFORM ();
    ZS_TRANSFORM (const ZS_TRANSFORM& other) = default;
    ZS_TRANSFORM& operator= (const ZS_TRANSFORM& other) = default; // parent included

    void setPosition (float x, float y, float z);
    void setPosition (const ZS_VECTOR3f& p);
    void setPosition (const ZS_VECTOR2f& p);     // x and y; z is kept
    void setAnchor (float x, float y, float z);
    void setScale (float x, float y, float z);
    void setRotationZ (float a);
    void setRotation (float x, float y, float z);
    void setRotation (const ZS_VECTOR3f& r);
    void move (float dx, float dy);              // adds to position x and y

    ZS_VECTOR2f getPosition2D () const;
    const ZS_VECTOR3f& getPosition () const;
    const ZS_VECTOR3f& getRotation () const;

    // The node's world transform, composed along its parents, into out
    // (which is returned). The skip flags leave this node's own position
    // offset, rotation or scale out of the composition. Position z is never
    // touched by a parent.
    ZS_TRANSFORM& compose (ZS_TRANSFORM& out, bool skipPosition = false, bool skipRotation = false,
                           bool skipScale = false) const;

    // Twelve numbers: position, anchor, rotation, scale (x y z each);
    // unchanged when the text has fewer pieces (or is null).
    void parse (const char* text);
    void parseString (const std::string& text);

    // Maps a screen point into the node's frame: turned back by the world
    // rotation about the node's world position, then offset so that the
    // world position maps to the anchor. Scale is not undone.
    void worldToLocal (float& x, float& y) const;
};

// The vertex colour: one word 0xAARRGGBB (in memory blue, green, red, alpha).
struct ZS_COLORb
{
    uint32_t argb = 0xFFFFFFFFu;

    ZS_COLORb () = default;
    ZS_COLORb (uint32_t argb);
    ZS_COLORb (uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue);

    uint32_t toARGB () const;

    // "alpha red green blue" in decimal, each cut to its low byte; unchanged
    // when the text has fewer than 4 pieces.
    void parse (const std::string& text);
};

static_assert (sizeof (ZS_COLORb) == 4, "ZS_COLORb is one vertex-colour word");

namespace ZEK
{
// A colour as four floats 0..1, for interpolation.
struct ZS_COLORf
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    ZS_COLORf () = default;
    explicit ZS_COLORf (uint32_t argb);

    // Each channel as unitToByte gives it, packed 0xAARRGGBB.
    uint32_t toARGB () const;

    ZS_COLORf operator- (const ZS_COLORf& c) const;
    ZS_COLORf operator+ (const ZS_COLORf& c) const;
    ZS_COLORf& operator+= (const ZS_COLORf& c);
    ZS_COLORf operator* (float s) const;         // all four channels
    // True when any channel differs (also when one is NaN).
    bool operator!= (const ZS_COLORf& c) const;
};

// The angle that turns a into b, in (0, 2 pi]; 2 pi for equal directions and
// when either vector is zero.
float angleBetween (const ZS_VECTOR2f& a, const ZS_VECTOR2f& b);
float distance (const ZS_VECTOR2f& a, const ZS_VECTOR2f& b);

// worldToLocal's mapping for a transform that is already composed (its
// parent is not followed).
void toLocalSpace (float& x, float& y, const ZS_TRANSFORM& composed);

// The whole text as one hexadecimal number (a leading "0x" allowed), read as
// 0xAARRGGBB; values beyond 32 bits give 0xFFFFFFFF.
ZS_COLORb parseHexColor (const std::string& text);

// Exactly a when t is 0, exactly b when t is 1, else (b - a) t + a; t is not clamped.
float lerp (float a, float b, float t);
// from when t <= 0, to when t >= 1, else per component as lerp.
ZS_VECTOR3f lerp3 (const ZS_VECTOR3f& from, const ZS_VECTOR3f& to, float t);
// lo when v <= lo, hi when v >= hi, else v.
float clamp (float v, float lo, float hi);
// Strictly inside: the edges are outside.
bool isPointInRect (const ZS_POINTi& p, int left, int top, int right, int bottom);

// Numbers read from outside data may be NaN, infinite or beyond any integer,
// and converting such a float to an integer type is undefined: every float
// that becomes an integer (a colour or alpha byte, a size, a pixel position,
// a count) goes through one of these. NaN counts as 0.

// A share 0..1 as a byte: 0 from 0 down, 255 from 1 up, else trunc (v x 255 + 0.5).
uint32_t unitToByte (float v);
// v truncated toward zero; beyond int's range it stops at its ends.
int truncToInt (double v);

// Sums and products of counters and scores from files, taken in 64 bits,
// held in the i32 range.
int clampToI32 (int64_t v);
}
