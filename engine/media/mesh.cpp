/*
 * Keeps a drawable's geometry pointers, texture, render state and transform together and passes
 * them to the renderer. draw and drawLocal set the model matrix and then go through drawRaw, which
 * alone adds primitives; drawAt wraps drawLocal in a temporary transform. Hot spots become an
 * anchor on the transform, worked out from the vertices, so geometry must be set before the hot
 * spot.
 */
#include "engine/media/mesh.h"

#include "engine/media/renderer.h"
#include "engine/shell/input.h"

namespace ZEK
{
const unsigned short g_quadIndices[6] = {0, 1, 2, 0, 2, 3};

namespace
{
// The index of a name is its HOT_SPOT code, so this order must match the enum.
const char* const kHotSpotNames[9] = {"HS_UL", "HS_MU", "HS_UR", "HS_ML", "HS_MID", "HS_MR", "HS_DL", "HS_MD", "HS_DR"};
}

int hotSpotFromName (const std::string& name)
{
    for (int code = 0; code < 9; ++code)
        if (name == kHotSpotNames[code])
            return code;
    return HS_MID;
}

bool hotSpotPoint (int code, float width, float height, float& x, float& y)
{
    // A code from data may be anything; only the nine codes have a point.
    if (code < 0 || code > 8)
        return false;
    // Code 5 on a 40 x 20 drawable: column 5 % 3 = 2 gives x = 40, row 5 / 3 = 1 gives y = 10.
    x = width * 0.5f * float (code % 3);
    y = height * 0.5f * float (code / 3);
    return true;
}

// Drops the pointers and counts only; vertexStorage is left for the deriving class to free.
void ZC_MESH::clearGeometry ()
{
    vertices = nullptr;
    vertexCount = 0;
    indices = nullptr;
    indexCount = 0;
}

void ZC_MESH::setVertices (ZS_VERTEX* newVertices, int count)
{
    vertices = newVertices;
    vertexCount = count;
}

void ZC_MESH::setIndices (const unsigned short* newIndices, int count)
{
    indices = newIndices;
    indexCount = count;
}

// Meshes draw through the one renderer there is; nothing without it.
void ZC_MESH::draw (int, int, int)
{
    ZCRenderer* const renderer = ZCRenderer::s_instance;
    if (!transform || !renderer)
        return;
    ZS_TRANSFORM world;
    transform->compose (world);
    renderer->setModelTransform (&world);
    drawRaw ();
}

void ZC_MESH::drawLocal ()
{
    ZCRenderer* const renderer = ZCRenderer::s_instance;
    if (!renderer)
        return;
    if (transform)
        renderer->setModelTransform (transform);
    drawRaw ();
}

void ZC_MESH::drawRaw ()
{
    if (ZCRenderer* const renderer = ZCRenderer::s_instance)
        renderer->addPrimitives (vertices, texture, &renderState, vertexCount, indices, indexCount);
}

void ZC_MESH::drawAt (float x, float y, float angle, float scaleX, float scaleY)
{
    if (!transform)
        return;
    // Restored whole: z position, z scale and a y scale of 0 are the owner's.
    const ZS_TRANSFORM saved = *transform;
    transform->setPosition (x, y, 0.0f);
    transform->setRotation (0.0f, 0.0f, angle);
    transform->setScale (scaleX, scaleY == 0.0f ? scaleX : scaleY, 1.0f);
    // Has to run before the restore below, while the transform still holds the temporary
    // placement.
    drawLocal ();
    *transform = saved;
}

void ZC_MESH::setColor (unsigned argb)
{
    for (int i = 0; i < vertexCount && vertices; ++i)
        vertices[i].color = argb;
}

unsigned ZC_MESH::getColor () const
{
    return vertexCount > 0 && vertices ? vertices[0].color : 0u;
}

unsigned* ZC_MESH::getVertexColorPtr (int i)
{
    if (!vertices || i < 0 || i >= vertexCount)
        return nullptr;
    return &vertices[i].color;
}

void ZC_MESH::offsetUv (float du, float dv)
{
    for (int i = 0; i < vertexCount && vertices; ++i)
    {
        vertices[i].u += du;
        vertices[i].v += dv;
    }
}

void ZC_MESH::setPosition (float x, float y, float z)
{
    if (transform)
        transform->setPosition (x, y, z);
}

void ZC_MESH::setRotation (float angle)
{
    if (transform)
        transform->setRotationZ (angle);
}

int ZC_MESH::setTexture (ZS_TEXTURE* newTexture)
{
    // Refused before anything is stored, so the old texture and its textured bit stay in step.
    if (!vertices || vertexCount <= 0)
        return -1;
    texture = newTexture;
    renderState.textured = newTexture ? 1u : 0u;
    return 1;
}

void ZC_MESH::setAdditive (bool additive)
{
    renderState.additive = additive ? 1u : 0u;
}

void ZC_MESH::setHotSpot (int code, float dx, float dy)
{
    // Vertices 0 to 2 are read for the size, hence at least three. The anchor is computed once and
    // does not follow later vertex changes.
    if (!transform || !vertices || vertexCount < 3)
        return;
    float x = 0, y = 0;
    if (!hotSpotPoint (code, vertices[1].x - vertices[0].x, vertices[2].y - vertices[0].y, x, y))
        return;
    transform->anchor.x = x + dx;
    transform->anchor.y = y + dy;
}

bool isPointOverMesh (const ZC_MESH* mesh, float x, float y)
{
    if (!mesh || !mesh->transform || !mesh->vertices || mesh->vertexCount < 3)
        return false;
    ZS_TRANSFORM world;
    mesh->transform->compose (world);
    const float w = mesh->vertices[1].x - mesh->vertices[0].x;
    const float h = mesh->vertices[2].y - mesh->vertices[0].y;
    // A 40 x 20 mesh at (100, 50) covers x from 80 to 120 and y from 40 to 60.
    const float left = world.position.x - w / 2;
    const float top = world.position.y - h / 2;
    return left <= x && x <= left + w && top <= y && y <= top + h;
}

bool isMouseOverMesh (const ZC_MESH* mesh)
{
    return g_mousePosition && isPointOverMesh (mesh, float (g_mousePosition->x), float (g_mousePosition->y));
}
}
