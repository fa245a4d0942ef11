/*
 * Keeps a textured rectangle as four vertices rewritten in place, numbered top left 0, top right
 * 1, bottom right 2, bottom left 3. Vertex 0 is the fixed corner from which sizes are set and
 * measured. initRegion stores which part of the texture is shown, and setUvRect maps 0..1
 * coordinates onto that part, so setFrame, fitUvToSize and drawPart need not know where the region
 * lies in its sheet. Position and anchor belong to the transform, which the quad either owns or
 * borrows.
 */
#include "engine/media/quad.h"

#include <algorithm>
#include <cmath>

#include "engine/media/renderer.h"

namespace ZEK
{
namespace
{
constexpr uint32_t kQuadStateWord = 0x2432; // blending, anisotropic filter, textured, triangles
}

ZS_TEXTURE_REGION ZS_TEXTURE_REGION::whole (ZS_TEXTURE* texture)
{
    ZS_TEXTURE_REGION region;
    region.texture = texture;
    if (texture)
    {
        region.width = float (texture->width);
        region.height = float (texture->height);
    }
    return region;
}

ZC_QUAD::ZC_QUAD ()
{
    vertexStorage = new ZS_VERTEX[4];
    for (int i = 0; i < 4; ++i)
        vertexStorage[i].color = 0;
    setVertices (vertexStorage, 4);
    // The index list is shared and not owned, so the destructor frees the vertices alone.
    setIndices (g_quadIndices, 6);
    renderState = ZS_RENDER_STATE (kQuadStateWord);
}

ZC_QUAD::ZC_QUAD (ZS_TEXTURE* newTexture, ZS_TRANSFORM* newTransform) : ZC_QUAD ()
{
    const ZS_TEXTURE_REGION region = ZS_TEXTURE_REGION::whole (newTexture);
    initRegion (&region, newTransform);
}

ZC_QUAD::~ZC_QUAD ()
{
    delete[] vertexStorage;
    if (ownsTransform)
        delete transform;
}

int ZC_QUAD::init (ZS_TEXTURE* newTexture, ZS_TRANSFORM* newTransform)
{
    const ZS_TEXTURE_REGION region = ZS_TEXTURE_REGION::whole (newTexture);
    initRegion (&region, newTransform);
    return 1;
}

int ZC_QUAD::initRegion (const ZS_TEXTURE_REGION* region, ZS_TRANSFORM* newTransform)
{
    // Tested before anything is written, so a refused call leaves the quad as it was.
    if (!region || !region->texture)
        return -1;
    texture = region->texture;
    rotated = region->rotated;
    // Handed the transform it holds already, the quad keeps it as it is:
    // deleting it first would leave the quad on freed memory.
    if (!newTransform || newTransform != transform)
    {
        // A borrowed transform is left to its owner. With a null argument the quad gets a new
        // transform of its own, and the old position, anchor and parent are gone.
        if (ownsTransform)
            delete transform;
        ownsTransform = newTransform == nullptr;
        transform = newTransform ? newTransform : new ZS_TRANSFORM;
    }
    regionMin.set (region->left, region->top);
    regionMax.set (region->right, region->bottom);
    setSize (region->width, region->height);
    // Needs regionMin, regionMax and rotated, all set above.
    setUvRect (0.0f, 0.0f, 1.0f, 1.0f);
    setColor (0xFFFFFFFFu);
    return 1;
}

void ZC_QUAD::setUvRect (float a, float b, float c, float d)
{
    const float du = regionMax.x - regionMin.x;
    const float dv = regionMax.y - regionMin.y;
    // For a region from u 0.5 to 0.75, s = 0.5 gives 0.5 + 0.25 * 0.5 = 0.625.
    auto put = [this, du, dv] (int i, float s, float t) {
        vertices[i].u = regionMin.x + du * s;
        vertices[i].v = regionMin.y + dv * t;
    };
    if (!rotated)
    {
        put (0, a, b);
        put (1, c, b);
        put (2, c, d);
        put (3, a, d);
    }
    else
    {
        // The picture's x runs up the region's v and its y runs along u. For the whole picture,
        // vertex 0 takes the region's bottom left (0, 1) and vertex 1 its top left (0, 0).
        put (0, b, 1.0f - a);
        put (1, b, 1.0f - c);
        put (2, d, 1.0f - c);
        put (3, d, 1.0f - a);
    }
}

void ZC_QUAD::setFrame (int columns, int rows, int index, bool resizeToCell)
{
    // Grid counts come from data; a 0 would divide by zero.
    columns = std::max (columns, 1);
    rows = std::max (rows, 1);
    // In a grid of 4 columns and 2 rows, index 5 is column 1, row 1, so the cell spans u 0.25 to
    // 0.5 and v 0.5 to 1.
    const int column = index % columns;
    const int row = index / columns;
    const float cellU = 1.0f / float (columns);
    const float cellV = 1.0f / float (rows);
    const float uMin = float (column) / float (columns);
    const float vMin = float (row) / float (rows);
    setUvRect (uMin, vMin, uMin + cellU, vMin + cellV);
    // A width of 128 in 4 columns becomes 32, and a second call with true makes it 8, so an
    // animation resizes on one frame only.
    if (resizeToCell)
        setSize ((vertices[1].x - vertices[0].x) / float (columns), (vertices[2].y - vertices[0].y) / float (rows));
}

void ZC_QUAD::fitUvToSize ()
{
    if (!texture || texture->width <= 0 || texture->height <= 0)
        return;
    const float w = vertices[1].x - vertices[0].x;
    const float h = vertices[2].y - vertices[0].y;
    // Fractions of a pixel are dropped. With the whole texture as region, a width of 100.7 over 64
    // texels gives 100 / 64 = 1.5625, past 1, where the texture repeats if the sampler wraps.
    setUvRect (0.0f, 0.0f, std::trunc (w) / float (texture->width), std::trunc (h) / float (texture->height));
}

void ZC_QUAD::setSize (float width, float height)
{
    vertices[1].x = vertices[2].x = vertices[0].x + width;
    vertices[2].y = vertices[3].y = vertices[0].y + height;
}

void ZC_QUAD::setSize (const ZS_VECTOR2f& size)
{
    setSize (size.x, size.y);
}

void ZC_QUAD::setWidth (float width)
{
    vertices[1].x = vertices[2].x = vertices[0].x + width;
}

void ZC_QUAD::setHotSpot (int code, float dx, float dy)
{
    float x = 0, y = 0;
    // Without a transform, or when hotSpotPoint refuses the code, the anchor keeps its value.
    if (!transform || !hotSpotPoint (code, vertices[1].x - vertices[0].x, vertices[3].y - vertices[0].y, x, y))
        return;
    transform->anchor.x = x + dx;
    transform->anchor.y = y + dy;
}

void ZC_QUAD::setAlpha (float alpha)
{
    const uint32_t a = unitToByte (alpha) << 24;
    // The mask keeps red, green and blue and replaces the top byte only.
    for (int i = 0; i < 4; ++i)
        vertices[i].color = (vertices[i].color & 0x00FFFFFFu) | a;
}

void ZC_QUAD::drawPart (float x, float y, float uMin, float vMin, float uMax, float vMax, int width, int height)
{
    if (!transform)
        return;
    // Position, texture coordinates, size and anchor all stay changed after the draw, so a quad
    // used this way keeps nothing of its earlier layout.
    transform->position.x = x;
    transform->position.y = y;
    setUvRect (uMin, vMin, uMax, vMax);
    setSize (float (width), float (height));
    transform->anchor.x = 0.0f;
    transform->anchor.y = 0.0f;
    draw ();
}
}
