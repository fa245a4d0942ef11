// A four-vertex mesh that shows a rectangular region of a texture, the
// region possibly stored turned by 90 degrees in a packed sheet: the
// work-horse of widgets, cards, fonts and particles.
#pragma once

#include "engine/data/math.h"
#include "engine/media/mesh.h"

namespace ZEK
{
// A region of a texture handed to a quad. u and v run 0..1 over the texture.
struct ZS_TEXTURE_REGION
{
    ZS_TEXTURE* texture = nullptr;
    float width = 0.0f;  // pixels the quad spans
    float height = 0.0f;
    float top = 0.0f;    // v of the top edge
    float right = 1.0f;  // u of the right edge
    float left = 0.0f;   // u of the left edge
    float bottom = 1.0f; // v of the bottom edge
    // The region holds the picture turned by 90 degrees counter-clockwise
    // (the picture's top edge runs up the region's left edge).
    bool rotated = false;

    // {texture, its width, its height, 0, 1, 0, 1, false}; sizes 0 for null.
    static ZS_TEXTURE_REGION whole (ZS_TEXTURE* texture);
};

class ZC_QUAD : public ZC_MESH
{
public:
    bool ownsTransform = false;
    ZS_VECTOR2f regionMin {0.0f, 0.0f}; // u of the left edge, v of the top edge
    ZS_VECTOR2f regionMax {1.0f, 1.0f}; // u of the right edge, v of the bottom edge
    bool rotated = false;

    // Four all-zero vertices (position, colour, texture coordinates), the
    // shared index list, no texture, no transform, state 0x2432.
    ZC_QUAD ();
    // As above, then initRegion with the whole texture (not null).
    ZC_QUAD (ZS_TEXTURE* texture, ZS_TRANSFORM* transform);
    // Frees the vertices and, when owned, the transform.
    ~ZC_QUAD ();
    ZC_QUAD (const ZC_QUAD&) = delete;
    ZC_QUAD& operator= (const ZC_QUAD&) = delete;

    // initRegion with the whole texture; always 1.
    int init (ZS_TEXTURE* texture, ZS_TRANSFORM* transform);
    // Shows the region at its size, white, texture coordinates 0..1 over the
    // region. A given transform is used, not owned; without one the quad
    // makes its own. -1 (nothing changed) for a null region or texture.
    int initRegion (const ZS_TEXTURE_REGION* region, ZS_TRANSFORM* transform);
    // Texture coordinates relative to the region (0..1 = the whole region).
    void setUvRect (float uMin, float vMin, float uMax, float vMax);
    // One cell of a columns x rows grid over the region (index mod columns,
    // index / columns; rows past the grid are not clamped). resizeToCell
    // divides the current size by the grid each call. Counts below 1 are 1.
    void setFrame (int columns, int rows, int index, bool resizeToCell);
    // One texel per pixel from the region's origin (tiled fills).
    void fitUvToSize ();
    // Moves vertices 1-3 to span the size from vertex 0; the anchor stays.
    void setSize (float width, float height);
    void setSize (const ZS_VECTOR2f& size);
    void setWidth (float width);
    // As the mesh's, with height = vertex 3 y - vertex 0 y; not stored.
    void setHotSpot (int code, float dx, float dy);
    // Alpha byte of the four vertices, as unitToByte gives it (NaN counts as 0).
    void setAlpha (float alpha);
    // Moves to (x, y), shows the uv rectangle at width x height anchored at
    // its top-left corner, and draws: one glyph of the simple font.
    void drawPart (float x, float y, float uMin, float vMin, float uMax, float vMax, int width, int height);
};
}
