// A quad whose texture is named and taken from the resource repository on
// demand, read from an XML description, with a hot spot that says which point
// of the sprite its position refers to.
//
// A sprite is either not loaded (it shows the renderer's default texture and
// its name says what to acquire) or loaded (it holds one repository
// reference). Owners call restoreTexture when they need the picture and
// releaseTexture when they no longer do.
#pragma once

#include <string>

#include "engine/data/math.h"
#include "engine/media/mesh.h"

namespace pugi
{
class xml_node;
}

namespace ZEK
{
// Description (an element of any name; every child optional, applied in this order):
//   FILE       the texture name (else the element's attribute TEXTURE)
//   HOT_SPOT   a hot-spot name
//   POS        "x y": transform position (x, y, 0)
//   TRANSFORM  twelve numbers: position, anchor, rotation, scale
//   SIZE       "w h"; the hot spot is applied again to the new size
//   COLOR      "alpha red green blue", 0-255: every vertex
//   TEXEL      "uMin vMin uMax vMax": absolute texture coordinates (fewer numbers: ignored)
class G_SPRITE : public ZC_MESH
{
public:
    std::string textureName; // a resource name
    ZS_VECTOR2f size {-1.0f, -1.0f}; // -1: taken from the texture once one is attached
    int hotSpot = HS_MID;
    bool ownsTransform = true;

    // Empty name, a transform of its own, the default texture.
    G_SPRITE ();
    // The same with the name set; nothing is acquired yet.
    explicit G_SPRITE (const std::string& textureName);
    // The default construction, then this class's load.
    explicit G_SPRITE (const pugi::xml_node& description);
    // Copies ownership, the transform (deep when owned), state word, name,
    // size and hot spot onto fresh white vertices with full texture
    // coordinates; a source that holds a texture makes the copy acquire its
    // own reference.
    G_SPRITE (const G_SPRITE& other);
    G_SPRITE& operator= (const G_SPRITE& other);
    // Releases a held texture; frees an owned transform and the vertices.
    virtual ~G_SPRITE ();

    // Reads the description; false (nothing changed) for an empty node. Does
    // not acquire the texture.
    virtual bool load (const pugi::xml_node& description);
    // Not loaded and named: acquires the texture from the repository.
    virtual void restoreTexture ();
    // Loaded: gives the texture back and shows the default texture.
    virtual void releaseTexture ();

    // Shows t; the first call makes the four vertices. A real texture gives
    // its size to a sprite whose size is -1; the hot spot is applied again.
    void attachTexture (ZS_TEXTURE* t);
    // True while the sprite holds a texture other than the default one.
    bool isLoaded () const;
    // A held texture is released, the name changed and the new one acquired.
    void setTextureName (const std::string& name);

    // The transform composed with its parents (when there is one) becomes
    // the model matrix; then the mesh goes to the batch. Arguments unused.
    void draw (int = 0, int = 0, int = 0);
    // Stores the code; anchor := its point + (dx, dy), height = vertex 3 y -
    // vertex 0 y. A code outside 0-8 is stored but moves nothing.
    void setHotSpot (int code, float dx, float dy);
    // Stores the size, spans it from vertex 0 and applies the hot spot again.
    void setSize (float width, float height);
    void setSize (const ZS_VECTOR2f& size);
    void setWidth (float width);
    float getWidth () const { return size.x; }
    float getHeight () const { return size.y; }
    // Absolute texture coordinates: vertex 0 (uMin, vMin) ... vertex 3 (uMin, vMax).
    void setUvRect (float uMin, float vMin, float uMax, float vMax);
    void setUvRect (const float uv[4]);
    // u, v of vertex 0, then u, v of vertex 2.
    float* getUvRect (float out[4]) const;
    // Cell (index mod columns, index / columns) of a grid over the whole
    // texture. Counts below 1 are 1.
    void setFrame (int columns, int rows, int index);
    // One texel per pixel from the texture's origin.
    void fitUvToSize ();
    void setAlpha (float alpha);
    void setColor (const unsigned& argb);
    using ZC_MESH::getColor;
    unsigned* getColor (unsigned* out) const;
    // Uses transform without owning it; an owned one is freed first (unless
    // it is the one given).
    void setTransform (ZS_TRANSFORM* transform);

private:
    void copyFrom (const G_SPRITE& other);
    void spanFromVertex0 (float width, float height);
};

// Splits text at blanks; with at least four pieces the first four become
// out[0..3] (each its longest leading decimal number, 0 when none) and true
// is returned; with fewer, out is unchanged and false is returned.
bool parseFloat4 (float out[4], const char* text);
}
