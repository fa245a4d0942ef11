// The batch's parts: the render-state word, the matrix and the camera.
#include "engine/media/batch.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace
{
constexpr uint32_t kComparedBits = (1u << 18) - 1; // bits 0-17

float dot (const ZS_VECTOR3f& a, const ZS_VECTOR3f& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

ZS_VECTOR3f cross (const ZS_VECTOR3f& a, const ZS_VECTOR3f& b)
{
    ZS_VECTOR3f r;
    r.set (a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    return r;
}

void normalise (ZS_VECTOR3f& v)
{
    const float length = v.length ();
    if (length != 0.0f)
        v.set (v.x / length, v.y / length, v.z / length);
}

// M := R x M where R turns in the plane of axes a and b (rows a and b of R
// are (c, s) and (-s, c) in those columns).
void rotateRows (ZS_MATRIXf& m, int a, int b, float c, float s)
{
    for (int j = 0; j < 4; ++j)
    {
        const float ra = m.m[a][j], rb = m.m[b][j];
        m.m[a][j] = c * ra + s * rb;
        m.m[b][j] = -s * ra + c * rb;
    }
}

// M := T(x, y, z) x M.
void translate (ZS_MATRIXf& m, float x, float y, float z)
{
    for (int j = 0; j < 4; ++j)
        m.m[3][j] += x * m.m[0][j] + y * m.m[1][j] + z * m.m[2][j];
}
}

// --- ZS_RENDER_STATE ---

ZS_RENDER_STATE::ZS_RENDER_STATE ()
{
    std::memset (static_cast<void*> (this), 0, sizeof *this);
}

ZS_RENDER_STATE::ZS_RENDER_STATE (uint32_t word)
{
    std::memcpy (static_cast<void*> (this), &word, sizeof word);
}

uint32_t ZS_RENDER_STATE::word () const
{
    uint32_t w;
    std::memcpy (&w, this, sizeof w);
    return w;
}

bool ZS_RENDER_STATE::operator== (const ZS_RENDER_STATE& other) const
{
    return ((word () ^ other.word ()) & kComparedBits) == 0;
}

bool ZS_RENDER_STATE::operator!= (const ZS_RENDER_STATE& other) const
{
    return !(*this == other);
}

// --- ZS_MATRIXf ---

void ZS_MATRIXf::identity ()
{
    static_cast<GpuMatrix&> (*this) = GpuMatrix ();
}

ZS_MATRIXf& ZS_MATRIXf::multiply (ZS_MATRIXf& out, const ZS_MATRIXf& other) const
{
    static_cast<GpuMatrix&> (out) = gpu::multiply (other, *this);
    return out;
}

void ZS_MATRIXf::rotate (float x, float y, float z)
{
    // About x: rows 1, 2 are (0, c, s), (0, -s, c). About y: rows 0, 2 are
    // (c, 0, -s), (s, 0, c), which is the (c, s) pattern for the pair (2, 0).
    // About z: rows 0, 1 are (c, s, 0), (-s, c, 0).
    if (x != 0.0f)
        rotateRows (*this, 1, 2, std::cos (x), std::sin (x));
    if (y != 0.0f)
        rotateRows (*this, 2, 0, std::cos (y), std::sin (y));
    if (z != 0.0f)
        rotateRows (*this, 0, 1, std::cos (z), std::sin (z));
}

void ZS_MATRIXf::fromTransform (const ZS_TRANSFORM& t)
{
    translate (*this, t.position.x, t.position.y, t.position.z);
    rotate (t.rotation.x, t.rotation.y, t.rotation.z);
    const float scale[3] = {t.scale.x, t.scale.y, t.scale.z};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            m[i][j] *= scale[i];
    translate (*this, -t.anchor.x, -t.anchor.y, 0.0f);
}

// --- ZCCamera ---

ZCCamera::ZCCamera (float width, float height)
{
    view.identity ();
    reset (width, height);
}

void ZCCamera::reset (float width, float height)
{
    eye.set (width / 2.0f, height / 2.0f, (height / 2.0f) / std::tan (std::numbers::pi_v<float> / 8.0f));
    look.set (0.0f, 0.0f, 1.0f);
    up.set (0.0f, 1.0f, 0.0f);
    right.set (1.0f, 0.0f, 0.0f);
    view.m[0][3] = view.m[1][3] = view.m[2][3] = 0.0f;
    updateView ();
}

void ZCCamera::updateView ()
{
    normalise (look);
    right = cross (up, look);
    normalise (right);
    up = cross (look, right);
    normalise (up);
    view.m[0][0] = right.x; view.m[0][1] = up.x; view.m[0][2] = look.x; view.m[0][3] = 0.0f;
    view.m[1][0] = right.y; view.m[1][1] = up.y; view.m[1][2] = look.y; view.m[1][3] = 0.0f;
    view.m[2][0] = right.z; view.m[2][1] = up.z; view.m[2][2] = look.z; view.m[2][3] = 0.0f;
    view.m[3][0] = -dot (eye, right);
    view.m[3][1] = -dot (eye, up);
    view.m[3][2] = -dot (eye, look);
    view.m[3][3] = 1.0f;
}
