/*
 * Keeps a four-vertex quad in step with its size, hot spot and texture. The constructors,
 * copyFrom, restoreTexture and releaseTexture meet in attachTexture, which builds the vertices on
 * its first call and gives an unsized sprite the size of a real texture. Changes of size or
 * texture end in setHotSpot, which measures the quad and moves the transform's anchor. The default
 * texture marks the unloaded state, for which no repository reference is held.
 */
#include "engine/media/sprite.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <pugixml.hpp>

#include "engine/data/strings.h"
#include "engine/io/repository.h"
#include "engine/media/quad.h"
#include "engine/media/renderer.h"
#include "engine/shell/framework_state.h"

namespace ZEK
{
namespace
{
constexpr uint32_t kSpriteStateWord = 0x2432; // blending, anisotropic filter, textured, triangles

// What a sprite shows while not loaded; null before there is a renderer.
ZS_TEXTURE* defaultTexture ()
{
    return ZCRenderer::s_instance ? ZCRenderer::s_instance->getDefaultTexture () : nullptr;
}
}

bool parseFloat4 (float out[4], const char* text)
{
    if (!text)
        return false;
    const std::deque<std::string> pieces = splitString (text, ' ', true);
    if (pieces.size () < 4)
        return false;
    for (int i = 0; i < 4; ++i)
        out[i] = stringToFloat (pieces[size_t (i)]);
    return true;
}

G_SPRITE::G_SPRITE ()
{
    // The transform comes first: attachTexture ends by setting its anchor and would skip that
    // without one.
    transform = new ZS_TRANSFORM;
    renderState = ZS_RENDER_STATE (kSpriteStateWord);
    attachTexture (defaultTexture ());
}

G_SPRITE::G_SPRITE (const std::string& name) : G_SPRITE ()
{
    textureName = name;
}

G_SPRITE::G_SPRITE (const pugi::xml_node& description) : G_SPRITE ()
{
    G_SPRITE::load (description);
}

G_SPRITE::G_SPRITE (const G_SPRITE& other) : ZC_MESH ()
{
    copyFrom (other);
    // copyFrom leaves the default texture attached, so restoreTexture finds the copy unloaded and
    // acquires a reference of its own.
    if (other.isLoaded ())
        G_SPRITE::restoreTexture ();
}

G_SPRITE& G_SPRITE::operator= (const G_SPRITE& other)
{
    if (this == &other)
        return *this;
    // Must run while the vertices and transform still exist: it applies the hot spot again,
    // reading the former and writing the latter.
    releaseTexture ();
    if (ownsTransform)
        delete transform;
    transform = nullptr;
    delete[] vertexStorage;
    vertexStorage = nullptr;
    clearGeometry ();
    copyFrom (other);
    if (other.isLoaded ())
        restoreTexture ();
    return *this;
}

G_SPRITE::~G_SPRITE ()
{
    // Only the reference goes back: a transform that is not owned may
    // already be gone, so no hot spot is applied on the way out.
    if (isLoaded () && g_repository)
        g_repository->releaseTexture (texture);
    if (ownsTransform)
        delete transform;
    delete[] vertexStorage;
}

// Overwrites the transform pointer without freeing it, so the caller must have dealt with the old
// one. Size and hot spot are copied before attachTexture, which lays out the quad from them.
void G_SPRITE::copyFrom (const G_SPRITE& other)
{
    ownsTransform = other.ownsTransform;
    if (other.transform && other.ownsTransform)
        transform = new ZS_TRANSFORM (*other.transform);
    else
        transform = other.transform;
    renderState = other.renderState;
    textureName = other.textureName;
    size = other.size;
    hotSpot = other.hotSpot;
    // Fresh white vertices with full texture coordinates: the source's tint
    // and frame are its own.
    attachTexture (defaultTexture ());
}

bool G_SPRITE::load (const pugi::xml_node& description)
{
    if (description.empty ())
        return false;
    if (const pugi::xml_node file = description.child ("FILE"))
        textureName = file.text ().get ();
    else if (const pugi::xml_attribute name = description.attribute ("TEXTURE"))
        textureName = name.value ();
    if (const pugi::xml_node node = description.child ("HOT_SPOT"))
        setHotSpot (hotSpotFromName (node.text ().get ()), 0.0f, 0.0f);
    if (const pugi::xml_node node = description.child ("POS"); node && transform)
    {
        const ZS_VECTOR2f position (std::string (node.text ().get ()));
        transform->setPosition (position.x, position.y, 0.0f);
    }
    // Its position and anchor replace those set by POS and HOT_SPOT; a SIZE child then sets the
    // anchor from the hot spot once more.
    if (const pugi::xml_node node = description.child ("TRANSFORM"); node && transform)
        transform->parse (node.text ().get ());
    if (const pugi::xml_node node = description.child ("SIZE"))
        setSize (ZS_VECTOR2f (std::string (node.text ().get ())));
    if (const pugi::xml_node node = description.child ("COLOR"))
    {
        ZS_COLORb color (getColor ());
        color.parse (node.text ().get ());
        setColor (color.argb);
    }
    if (const pugi::xml_node node = description.child ("TEXEL"))
    {
        float uv[4];
        if (parseFloat4 (uv, node.text ().get ()))
            setUvRect (uv);
    }
    return true;
}

bool G_SPRITE::isLoaded () const
{
    // Compares pointers instead of keeping a flag. Before there is a renderer the default is null,
    // so any texture counts as loaded.
    return texture && texture != defaultTexture ();
}

void G_SPRITE::restoreTexture ()
{
    // A second acquire while loaded would take a reference that the single release never returns.
    if (isLoaded () || textureName.empty () || !g_repository)
        return;
    // A null result leaves the sprite unloaded, so the next call tries again.
    attachTexture (g_repository->acquireTexture (textureName.c_str ()));
}

void G_SPRITE::releaseTexture ()
{
    if (!isLoaded ())
        return;
    if (g_repository)
        g_repository->releaseTexture (texture);
    // The size stays: a quad that took 64 by 32 from its texture keeps it for the next one.
    attachTexture (defaultTexture ());
}

void G_SPRITE::attachTexture (ZS_TEXTURE* t)
{
    texture = t;
    if (!vertexStorage)
    {
        vertexStorage = new ZS_VERTEX[4];
        // Corners go round the quad from the origin: u is 1 at vertices 1 and 2, v at 2 and 3.
        // setUvRect and spanFromVertex0 rely on this order.
        const float xy[4][2] = {{0, 0}, {size.x, 0}, {size.x, size.y}, {0, size.y}};
        for (int i = 0; i < 4; ++i)
        {
            vertexStorage[i].x = xy[i][0];
            vertexStorage[i].y = xy[i][1];
            vertexStorage[i].color = 0xFFFFFFFFu;
            vertexStorage[i].u = float (i == 1 || i == 2);
            vertexStorage[i].v = float (i >= 2);
        }
        setVertices (vertexStorage, 4);
        setIndices (g_quadIndices, 6);
    }
    // One side at -1 is enough to replace both: setWidth (100) on an unsized sprite leaves (100,
    // -1), and a 64 by 32 texture then makes it 64 by 32.
    if (t && t != defaultTexture () && (size.x == -1.0f || size.y == -1.0f))
    {
        size.set (float (t->width), float (t->height));
        spanFromVertex0 (size.x, size.y);
    }
    setHotSpot (hotSpot, 0.0f, 0.0f);
}

void G_SPRITE::setTextureName (const std::string& name)
{
    if (isLoaded ())
    {
        releaseTexture ();
        textureName = name;
        restoreTexture ();
    }
    else
    {
        textureName = name;
    }
}

void G_SPRITE::draw (int, int, int)
{
    ZCRenderer* const renderer = ZCRenderer::s_instance;
    if (transform && renderer)
    {
        ZS_TRANSFORM world;
        transform->compose (world);
        renderer->setModelTransform (&world);
    }
    drawRaw ();
}

void G_SPRITE::setHotSpot (int code, float dx, float dy)
{
    hotSpot = code;
    float x = 0, y = 0;
    if (!transform || !hotSpotPoint (code, vertices[1].x - vertices[0].x, vertices[3].y - vertices[0].y, x, y))
        return;
    // The offsets are not stored; the next change of size or texture puts the anchor back on the
    // bare point.
    transform->anchor.x = x + dx;
    transform->anchor.y = y + dy;
}

void G_SPRITE::spanFromVertex0 (float width, float height)
{
    vertices[1].x = vertices[2].x = vertices[0].x + width;
    vertices[2].y = vertices[3].y = vertices[0].y + height;
}

void G_SPRITE::setSize (float width, float height)
{
    size.set (width, height);
    spanFromVertex0 (width, height);
    setHotSpot (hotSpot, 0.0f, 0.0f);
}

void G_SPRITE::setSize (const ZS_VECTOR2f& newSize)
{
    setSize (newSize.x, newSize.y);
}

void G_SPRITE::setWidth (float width)
{
    size.x = width;
    vertices[1].x = vertices[2].x = vertices[0].x + width;
    setHotSpot (hotSpot, 0.0f, 0.0f);
}

void G_SPRITE::setUvRect (float uMin, float vMin, float uMax, float vMax)
{
    const float uv[4][2] = {{uMin, vMin}, {uMax, vMin}, {uMax, vMax}, {uMin, vMax}};
    for (int i = 0; i < 4; ++i)
    {
        vertices[i].u = uv[i][0];
        vertices[i].v = uv[i][1];
    }
}

void G_SPRITE::setUvRect (const float uv[4])
{
    setUvRect (uv[0], uv[1], uv[2], uv[3]);
}

float* G_SPRITE::getUvRect (float out[4]) const
{
    out[0] = vertices[0].u;
    out[1] = vertices[0].v;
    out[2] = vertices[2].u;
    out[3] = vertices[2].v;
    return out;
}

void G_SPRITE::setFrame (int columns, int rows, int index)
{
    // Grid counts come from data; a 0 would divide by zero.
    columns = std::max (columns, 1);
    rows = std::max (rows, 1);
    // With 4 columns and 2 rows, index 5 is column 1, row 1: u 0.25 to 0.5, v 0.5 to 1. The index
    // is not limited: 8 would start at v = 1.
    const float uMin = float (index % columns) / float (columns);
    const float vMin = float (index / columns) / float (rows);
    setUvRect (uMin, vMin, uMin + 1.0f / float (columns), vMin + 1.0f / float (rows));
}

void G_SPRITE::fitUvToSize ()
{
    if (!texture || texture->width <= 0 || texture->height <= 0)
        return;
    const float w = vertices[1].x - vertices[0].x;
    const float h = vertices[3].y - vertices[0].y;
    // Fractions of a pixel are dropped: a quad 64.5 by 32 on a 128 by 128 texture gets u up to 0.5
    // and v up to 0.25.
    setUvRect (0.0f, 0.0f, std::trunc (w) / float (texture->width), std::trunc (h) / float (texture->height));
}

void G_SPRITE::setAlpha (float alpha)
{
    // Alpha is the top byte of the colour, so the tint below it survives: 0xFF336699 with byte
    // 0x80 becomes 0x80336699.
    const uint32_t a = unitToByte (alpha) << 24;
    for (int i = 0; i < 4; ++i)
        vertices[i].color = (vertices[i].color & 0x00FFFFFFu) | a;
}

void G_SPRITE::setColor (const unsigned& argb)
{
    // Replaces alpha too, undoing an earlier setAlpha.
    for (int i = 0; i < 4; ++i)
        vertices[i].color = argb;
}

unsigned* G_SPRITE::getColor (unsigned* out) const
{
    if (out)
        *out = vertices[0].color;
    return out;
}

void G_SPRITE::setTransform (ZS_TRANSFORM* newTransform)
{
    // Handed the transform it holds already, the sprite keeps it: freeing it
    // first would leave the sprite on freed memory.
    if (newTransform == transform)
        return;
    if (ownsTransform)
        delete transform;
    // The hot spot is not applied here: the given transform keeps its anchor until the next
    // setHotSpot or change of size or texture.
    transform = newTransform;
    ownsTransform = false;
}
}
