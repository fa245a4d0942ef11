#include "engine/media/batch.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "engine/media/renderer.h"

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

// --- the renderer's batch ---

void ZCRenderer::setModelTransform (const ZS_TRANSFORM* transform)
{
    model.identity ();
    if (transform)
        model.fromTransform (*transform);
}

void ZCRenderer::addPrimitives (const ZS_VERTEX* vertices, ZS_TEXTURE* texture, const ZS_RENDER_STATE* newState,
                                int vertexCount, const unsigned short* indices, int indexCount)
{
    if (!newState || !ready ("addPrimitives"))
        return;
    if (!vertices || vertexCount <= 0 || indexCount < 0 || (indexCount > 0 && !indices))
        return;
    if (vertexCount > vertexCapacity || indexCount > kIndexCapacity)
    {
        std::fprintf (stderr, "renderer: a mesh of %d vertices and %d indices does not fit the batch; not drawn\n",
                      vertexCount, indexCount);
        return;
    }
    if (*newState != state || texture != currentTexture || batchVertexCount + vertexCount > vertexCapacity ||
        batchIndexCount + indexCount > kIndexCapacity)
    {
        flush ();
        if (newState->textured && texture)
        {
            device->setTexture (0, texture->texture);
            currentTexture = texture;
        }
        else
        {
            device->setTexture (0, nullptr);
            currentTexture = nullptr;
        }
        applyState (newState);
    }

    // A lock that fails drops the whole mesh: the counts stay, so nothing
    // half-written is ever drawn.
    auto* target = vertexBuffer ? static_cast<ZS_VERTEX*> (vertexBuffer->lock (
                                      unsigned (batchVertexCount) * kGpuVertexStride, unsigned (vertexCount) * kGpuVertexStride,
                                      batchVertexCount == 0 ? GpuLock::Discard : GpuLock::NoOverwrite))
                                : nullptr;
    if (!target)
        return;
    const auto& m = model.m;
    for (int i = 0; i < vertexCount; ++i)
    {
        const ZS_VERTEX& s = vertices[i];
        ZS_VERTEX& d = target[i];
        d.x = s.x * m[0][0] + s.y * m[1][0] + s.z * m[2][0] + m[3][0];
        d.y = s.x * m[0][1] + s.y * m[1][1] + s.z * m[2][1] + m[3][1];
        d.z = s.x * m[0][2] + s.y * m[1][2] + s.z * m[2][2] + m[3][2];
        d.nx = s.nx;
        d.ny = s.ny;
        d.nz = s.nz;
        d.color = s.color;
        d.u = s.u;
        d.v = s.v;
    }
    vertexBuffer->unlock ();

    if (indexCount > 0)
    {
        auto* out = indexBuffer ? static_cast<uint16_t*> (indexBuffer->lock (
                                      unsigned (batchIndexCount) * 2, unsigned (indexCount) * 2,
                                      batchIndexCount == 0 ? GpuLock::Discard : GpuLock::NoOverwrite))
                                : nullptr;
        if (!out)
            return;
        const auto base = uint16_t (batchVertexCount);
        for (int i = 0; i < indexCount; ++i)
            out[i] = uint16_t (indices[i] + base);
        indexBuffer->unlock ();
        batchIndexCount += indexCount;
    }
    batchVertexCount += vertexCount;
    device->setVertexFormat (kGpuVertexFormatBatch);
}

void ZCRenderer::flush ()
{
    if (batchVertexCount == 0)
        return;
    if (!device || !camera || !vertexBuffer)
    {
        batchVertexCount = batchIndexCount = 0;
        return;
    }
    const unsigned n = unsigned (batchIndexCount ? batchIndexCount : batchVertexCount);
    GpuPrimitive type = GpuPrimitive::TriangleList;
    unsigned count = 0;
    switch (state.primitive)
    {
    case 0:
    case 3:
        type = GpuPrimitive::PointList;
        count = n;
        break;
    case 1:
        type = GpuPrimitive::LineList;
        count = n / 2;
        break;
    case 2:
        count = n / 3;
        break;
    default:
        break;
    }
    device->setTransform (GpuTransform::World, camera->view);
    device->setStreamSource (0, vertexBuffer, kGpuVertexStride);
    if (batchIndexCount)
    {
        device->setIndices (indexBuffer);
        device->drawIndexedPrimitive (type, 0, 0, unsigned (batchVertexCount), 0, count);
    }
    else
    {
        device->drawPrimitive (type, 0, count);
    }
    flushedVertexCount += unsigned (batchVertexCount);
    ++flushedDrawCount;
    batchVertexCount = batchIndexCount = 0;
}

void ZCRenderer::setFilters (uint32_t filter)
{
    GpuFilter minF = GpuFilter::Point, magF = GpuFilter::Point;
    if (filter == 2)
    {
        minF = magF = GpuFilter::Linear;
    }
    else if (filter == 3)
    {
        minF = caps.anisotropicMin ? GpuFilter::Anisotropic : GpuFilter::Linear;
        magF = caps.anisotropicMag ? GpuFilter::Anisotropic : GpuFilter::Linear;
    }
    if (minF != deviceMinFilter)
    {
        device->setSamplerState (0, GpuSamplerState::MinFilter, uint32_t (minF));
        deviceMinFilter = minF;
    }
    if (magF != deviceMagFilter)
    {
        device->setSamplerState (0, GpuSamplerState::MagFilter, uint32_t (magF));
        deviceMagFilter = magF;
    }
}

bool ZCRenderer::applyState (const ZS_RENDER_STATE* next)
{
    if (!next || *next == state || !ready ("applyState"))
        return false;
    const ZS_RENDER_STATE& s = *next;

    // Blending and filters are compared with what the device has, not with
    // the previous word: opaque and filters 4-15 make the two differ.
    if (!state.opaque && s.opaque)
    {
        device->setRenderState (GpuRenderState::AlphaBlendEnable, 0);
        deviceBlend = false;
    }
    else if (bool (s.blend) != deviceBlend)
    {
        device->setRenderState (GpuRenderState::AlphaBlendEnable, s.blend);
        deviceBlend = s.blend;
    }
    if (s.additive != state.additive)
        device->setRenderState (GpuRenderState::DestBlend,
                                uint32_t (s.additive ? GpuBlend::One : GpuBlend::InvSrcAlpha));
    if (s.depth != state.depth)
        device->setRenderState (GpuRenderState::ZEnable, s.depth);
    if (s.lighting != state.lighting)
    {
        device->setRenderState (GpuRenderState::Lighting, s.lighting);
        device->setRenderState (GpuRenderState::NormalizeNormals, 0);
        device->setRenderState (GpuRenderState::SpecularEnable, 1);
    }
    if (s.filter <= 3)
        setFilters (s.filter);
    if (s.primitive != state.primitive)
        device->setRenderState (GpuRenderState::PointSpriteEnable, s.primitive == 3 ? 1 : 0);
    if (s.camera != state.camera)
    {
        flush ();
        camera = s.camera ? camera1 : camera0;
        device->setTransform (GpuTransform::Projection, projection);
    }
    const auto address = [] (bool wrap) { return uint32_t (wrap ? GpuAddress::Wrap : GpuAddress::Clamp); };
    device->setSamplerState (0, GpuSamplerState::AddressU, address (s.addressing & 1));
    device->setSamplerState (0, GpuSamplerState::AddressV, address (s.addressing & 2));
    device->setSamplerState (0, GpuSamplerState::AddressW, address (s.addressing != 0));
    device->setRenderState (GpuRenderState::MultisampleAntialias, s.antialias);
    device->setRenderState (GpuRenderState::AntialiasedLineEnable, s.antialias);
    state = s;
    return true;
}
