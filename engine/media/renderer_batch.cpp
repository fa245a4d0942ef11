// The renderer's batch: meshes gathered while their state and texture
// stay the same, flushed to the device as one draw.
#include "engine/media/renderer.h"

#include <cstdio>

// Vertices already in the batch were transformed when addPrimitives copied them, so a new matrix
// needs no flush. A null transform leaves the identity, and vertices pass unmoved.
void ZCRenderer::setModelTransform (const ZS_TRANSFORM* transform)
{
    model.identity ();
    if (transform)
        model.fromTransform (*transform);
}

// The model matrix is applied here, while copying, so meshes with different transforms can share
// one draw.
void ZCRenderer::addPrimitives (const ZS_VERTEX* vertices, ZS_TEXTURE* texture, const ZS_RENDER_STATE* newState,
                                int vertexCount, const unsigned short* indices, int indexCount)
{
    if (!newState || !ready ("addPrimitives"))
        return;
    if (!vertices || vertexCount <= 0 || indexCount < 0 || (indexCount > 0 && !indices))
        return;
    // Such a mesh would not fit even after a flush, so it is turned away before the batch is
    // touched.
    if (vertexCount > vertexCapacity || indexCount > kIndexCapacity)
    {
        std::fprintf (stderr, "renderer: a mesh of %d vertices and %d indices does not fit the batch; not drawn\n",
                      vertexCount, indexCount);
        return;
    }
    // With 8190 vertices waiting, a mesh of 4 would end at 8194, past the capacity of 8192, so the
    // batch is drawn first and the mesh starts at vertex 0.
    if (*newState != state || texture != currentTexture || batchVertexCount + vertexCount > vertexCapacity ||
        batchIndexCount + indexCount > kIndexCapacity)
    {
        // The flush must come before the changes below, because the gathered meshes are drawn with
        // whatever texture and states the device has at that moment.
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
        // The translation is in row 3: with m[3][0] = 10 and an otherwise identity matrix, x = 5
        // becomes 15.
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
        // Discard at the start of a batch asks for fresh memory; NoOverwrite afterwards promises
        // to leave alone the earlier indices, which the device may still be reading. Offset and
        // size are in bytes, two per index.
        auto* out = indexBuffer ? static_cast<uint16_t*> (indexBuffer->lock (
                                      unsigned (batchIndexCount) * 2, unsigned (indexCount) * 2,
                                      batchIndexCount == 0 ? GpuLock::Discard : GpuLock::NoOverwrite))
                                : nullptr;
        if (!out)
            return;
        // With 100 vertices gathered, the mesh's index 2 becomes 102. The capacity of 8192 keeps
        // the base within 16 bits.
        const auto base = uint16_t (batchVertexCount);
        for (int i = 0; i < indexCount; ++i)
            out[i] = uint16_t (indices[i] + base);
        indexBuffer->unlock ();
        batchIndexCount += indexCount;
    }
    batchVertexCount += vertexCount;
    // flush does not set the vertex format itself and relies on this call.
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
        // Integer division drops an incomplete primitive: 7 entries make 3 lines, and in the
        // triangle case 8 make 2.
        count = n / 2;
        break;
    case 2:
        count = n / 3;
        break;
    default:
        break;
    }
    // The vertices already carry their model transform, so the world slot is free for the camera's
    // matrix.
    device->setTransform (GpuTransform::World, camera->view);
    device->setStreamSource (0, vertexBuffer, kGpuVertexStride);
    if (batchIndexCount)
    {
        device->setIndices (indexBuffer);
        // Base vertex and start index are 0 because addPrimitives has already shifted the indices
        // to their place in the buffer.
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
        // Minification and magnification fall back to linear separately, each by its own
        // capability.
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
        // This turns blending off even when the blend bit is set. If the next word keeps blend and
        // clears opaque, deviceBlend is false against true, so blending comes back on although the
        // bit never changed.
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
    // Primitives 0 and 3 both draw as point lists; this switch is what tells them apart.
    if (s.primitive != state.primitive)
        device->setRenderState (GpuRenderState::PointSpriteEnable, s.primitive == 3 ? 1 : 0);
    if (s.camera != state.camera)
    {
        // flush takes its matrix from camera, so waiting vertices must be drawn before the pointer
        // changes. Coming from addPrimitives, the batch is already empty.
        flush ();
        camera = s.camera ? camera1 : camera0;
        device->setTransform (GpuTransform::Projection, projection);
    }
    const auto address = [] (bool wrap) { return uint32_t (wrap ? GpuAddress::Wrap : GpuAddress::Clamp); };
    // Bit 0 wraps U, bit 1 wraps V, and W wraps for a nonzero value: 1 gives wrap, clamp, wrap.
    device->setSamplerState (0, GpuSamplerState::AddressU, address (s.addressing & 1));
    device->setSamplerState (0, GpuSamplerState::AddressV, address (s.addressing & 2));
    device->setSamplerState (0, GpuSamplerState::AddressW, address (s.addressing != 0));
    device->setRenderState (GpuRenderState::MultisampleAntialias, s.antialias);
    device->setRenderState (GpuRenderState::AntialiasedLineEnable, s.antialias);
    // Stored last, since the comparisons above and the flush on a camera change still need the old
    // word.
    state = s;
    return true;
}
