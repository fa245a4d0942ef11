// The plain drawable every mesh-like object is made of: vertices, 16-bit
// indices, a texture, the render-state word and a node transform, with the
// calls that hand it to the renderer's batch. Also the hot-spot codes that
// say which point of a drawable its position refers to, and the mouse hit
// test of a mesh.
#pragma once

#include <string>

#include "engine/data/math.h"
#include "engine/media/batch.h"

struct ZS_TEXTURE;

namespace ZEK
{
// Which point of a drawable its transform's position places: code = row x 3
// + column, rows top / middle / bottom, columns left / centre / right.
enum HOT_SPOT : int
{
    HS_UL = 0,  // (0, 0)
    HS_MU = 1,  // (w / 2, 0)
    HS_UR = 2,  // (w, 0)
    HS_ML = 3,  // (0, h / 2)
    HS_MID = 4, // (w / 2, h / 2)
    HS_MR = 5,  // (w, h / 2)
    HS_DL = 6,  // (0, h)
    HS_MD = 7,  // (w / 2, h)
    HS_DR = 8   // (w, h)
};

// The code of a name ("HS_UL" ... "HS_DR", exact case); 4 for any other text.
int hotSpotFromName (const std::string& name);

// The anchor of a code on a w x h drawable into x, y; false (nothing written)
// for a code outside 0-8.
bool hotSpotPoint (int code, float width, float height, float& x, float& y);

// The index list of every four-vertex mesh: triangles 0-1-2 and 0-2-3.
extern const unsigned short g_quadIndices[6];

// Four-vertex meshes order their vertices top-left, top-right, bottom-right,
// bottom-left, vertex 0 at the mesh's own origin. The vertex and index fields
// only point: whoever derives from the mesh owns the storage, which is why a
// mesh is not copied.
class ZC_MESH
{
public:
    ZS_VERTEX* vertices = nullptr;
    int vertexCount = 0;
    const unsigned short* indices = nullptr;
    int indexCount = 0;
    ZS_TEXTURE* texture = nullptr;
    ZS_RENDER_STATE renderState;
    ZS_TRANSFORM* transform = nullptr; // may be null: then draw and drawAt add nothing
    ZS_VERTEX* vertexStorage = nullptr; // the block the deriving class allocated and frees

    ZC_MESH () = default;
    ZC_MESH (const ZC_MESH&) = delete;
    ZC_MESH& operator= (const ZC_MESH&) = delete;

    void clearGeometry ();
    void setVertices (ZS_VERTEX* vertices, int count);
    void setIndices (const unsigned short* indices, int count);

    // The transform composed along its parents becomes the model matrix, then
    // the mesh goes to the batch. Without a transform nothing is drawn. The
    // arguments are not used (callers pass 0).
    void draw (int = 0, int = 0, int = 0);
    // As draw with the mesh's own transform, parents left out; without a
    // transform the model matrix stays as it is.
    void drawLocal ();
    // Only adds the mesh to the batch; the model matrix stays as it is.
    void drawRaw ();
    // Draws once at (x, y), turned by angle about z and scaled (scaleY 0
    // means scaleX), as drawLocal does; the transform is then exactly as
    // before. Without a transform nothing is drawn.
    void drawAt (float x, float y, float angle, float scaleX, float scaleY);

    void setColor (unsigned argb);           // every vertex
    unsigned getColor () const;              // vertex 0's; 0 without vertices
    unsigned* getVertexColorPtr (int i);     // null outside the vertices
    void offsetUv (float du, float dv);      // adds to u and v of every vertex (scrolling fills)
    void setPosition (float x, float y, float z); // on the transform, when there is one
    void setRotation (float angle);               // about z, on the transform

    // -1 without vertices; else stores the texture, sets the textured bit for
    // a texture and clears it for null: 1.
    int setTexture (ZS_TEXTURE* texture);
    void setAdditive (bool additive);
    // Anchor := the code's point + (dx, dy), with width = vertex 1 x - vertex
    // 0 x and height = vertex 2 y - vertex 0 y. Codes outside 0-8 move nothing.
    void setHotSpot (int code, float dx, float dy);
};

// True when the mouse lies within the mesh's w x h box centred on the
// position of its transform composed along its parents (scale and rotation
// not considered), edges included. False without a transform, vertices or
// mouse.
bool isMouseOverMesh (const ZC_MESH* mesh);
// The same test for the point x, y.
bool isPointOverMesh (const ZC_MESH* mesh, float x, float y);
}
