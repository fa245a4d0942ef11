// What the renderer's one batch is made of: the vertex every mesh hands over,
// the render-state word that says how it is drawn, the 4 x 4 matrix with the
// node-transform rule, and the camera whose view is the batch's world
// transform. The batch operations themselves are ZCRenderer's (renderer.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/data/math.h"
#include "engine/gpu/gpu_matrix.h"

// One vertex, 36 bytes as the device reads it. Coordinates are logical pixels
// (origin top-left, y down); u and v run 0..1 across the texture, v = 0 at the top.
struct ZS_VERTEX
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float nx = 0.0f, ny = 0.0f, nz = 0.0f;
    uint32_t color = 0xFFFFFFFFu; // 0xAARRGGBB
    float u = 0.0f, v = 0.0f;
};

static_assert (sizeof (ZS_VERTEX) == 36, "ZS_VERTEX is the device's 36-byte vertex");
static_assert (offsetof (ZS_VERTEX, nx) == 12 && offsetof (ZS_VERTEX, color) == 24 && offsetof (ZS_VERTEX, u) == 28,
               "ZS_VERTEX field offsets");

// How a mesh is drawn: one 32-bit word of fields, bit 0 the lowest. Meshes,
// quads, sprites and fonts start from 0x2432.
struct ZS_RENDER_STATE
{
    uint32_t opaque : 1;     // 0 -> 1 switches blending off
    uint32_t blend : 1;      // alpha blending
    uint32_t additive : 1;   // destination factor ONE instead of inverse source alpha
    uint32_t flag3 : 1;      // compared, no device effect
    uint32_t filter : 4;     // 0, 1 point; 2 linear; 3 anisotropic where supported; 4-15 no change
    uint32_t flag8 : 1;      // compared, no device effect
    uint32_t depth : 1;      // Z buffering
    uint32_t textured : 1;   // the batch binds its texture
    uint32_t lighting : 1;
    uint32_t primitive : 3;  // 0 points, 1 lines, 2 triangles, 3 point sprites, 4-7 nothing
    uint32_t addressing : 2; // 0 clamp u v; 1 wrap u; 2 wrap v; 3 wrap both
    uint32_t camera : 1;     // the world transform from camera 1 (1) or camera 0 (0)
    uint32_t antialias : 1;  // antialiased lines; not compared
    uint32_t unused : 13;

    ZS_RENDER_STATE ();
    explicit ZS_RENDER_STATE (uint32_t word);
    uint32_t word () const;

    // Over bits 0-17: antialias and the bits above do not count.
    bool operator== (const ZS_RENDER_STATE& other) const;
    bool operator!= (const ZS_RENDER_STATE& other) const;
};

static_assert (sizeof (ZS_RENDER_STATE) == 4, "ZS_RENDER_STATE is one word");

// Row-major, used with row vectors: a point is v x M, translation in the fourth row.
struct ZS_MATRIXf : GpuMatrix
{
    void identity ();
    // out := other x this; returns out.
    ZS_MATRIXf& multiply (ZS_MATRIXf& out, const ZS_MATRIXf& other) const;
    // For each angle of x, y, z in that order that is not exactly 0:
    // M := R x M (R the rotation about that axis, radians).
    void rotate (float x, float y, float z);
    // M := T(-anchor.x, -anchor.y, 0) x S(scale) x rotate(rotation) x T(position) x M:
    // a vertex is moved so that the anchor is at the origin, scaled, turned
    // about z, then y, then x, and moved to the position.
    void fromTransform (const ZS_TRANSFORM& transform);
};

// A camera looking down +z at the plane z = 0 from the distance at which a
// 45-degree vertical field of view shows height pixels.
class ZCCamera
{
public:
    ZS_MATRIXf view;
    ZS_VECTOR3f eye;
    ZS_VECTOR3f look;
    ZS_VECTOR3f up;
    ZS_VECTOR3f right;

    ZCCamera (float width, float height);
    // Eye at (w / 2, h / 2, (h / 2) / tan (pi / 8)), looking along +z, up +y, right +x.
    void reset (float width, float height);
    // Normalises look, rebuilds right and up from it and rewrites the view matrix.
    void updateView ();
};
