/*
 * Checks the geometry and state that quads and sprites hand to the renderer: corner positions,
 * texture coordinates, anchors, colours and who owns the transform. Most checks read the mesh's
 * own vertices and transform right after a call. The drawing tests instead go through the
 * fixture's renderer and read back the batched vertices, which shows how parent, own and temporary
 * placement combine. Much of the input is deliberately bad, such as null regions, zero grid counts
 * and hot spot codes outside the table, because such values must leave the mesh unchanged or fall
 * back to a defined result.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>

#include "engine/media/quad.h"
#include "engine/media/sprite.h"
#include "engine/shell/input.h"
#include "tests/media/sprite_fixture.h"

namespace
{
using Mesh = SpriteFixture;
using ZEK::ZC_MESH;
using ZEK::ZC_QUAD;
using ZEK::ZS_TEXTURE_REGION;

// Takes the edges in the order left, top, right, bottom, as texture coordinates. Width and height
// are the region's size in pixels and are not derived from the edges, so a half-width region still
// measures 64 x 32 by default.
ZS_TEXTURE_REGION region (ZS_TEXTURE* texture, float left, float top, float right, float bottom, bool rotated,
                          float width = 64, float height = 32)
{
    // Filled by position, and the struct's order is top, right, left, bottom, unlike the
    // parameters. Reordering either side without the other would still compile, since all four are
    // floats.
    return ZS_TEXTURE_REGION {texture, width, height, top, right, left, bottom, rotated};
}

// Taking the array by reference lets callers pass a braced list. The pairs run clockwise from the
// top-left corner: top-left, top-right, bottom-right, bottom-left.
void expectUv (const ZS_VERTEX* v, const float (&uv)[4][2], const char* what)
{
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ (v[i].u, uv[i][0]) << what << " vertex " << i;
        EXPECT_FLOAT_EQ (v[i].v, uv[i][1]) << what << " vertex " << i;
    }
}

TEST_F (Mesh, QuadStartsEmptyThenShowsAWholeTextureOrRefusesNone)
{
    ZC_QUAD empty;
    // The counts are asserted first because the checks below read that many elements through bare
    // pointers.
    ASSERT_EQ (empty.vertexCount, 4);
    ASSERT_EQ (empty.indexCount, 6);
    // Two triangles that share the diagonal from vertex 0 to vertex 2.
    EXPECT_EQ (std::vector<unsigned short> (empty.indices, empty.indices + 6),
               (std::vector<unsigned short> {0, 1, 2, 0, 2, 3}));
    for (int i = 0; i < 4; ++i)
    {
        const ZS_VERTEX& v = empty.vertices[i];
        EXPECT_TRUE (v.x == 0 && v.y == 0 && v.z == 0 && v.u == 0 && v.v == 0 && v.color == 0) << i;
    }
    EXPECT_EQ (empty.texture, nullptr);
    EXPECT_EQ (empty.transform, nullptr);
    EXPECT_EQ (empty.renderState.word (), 0x2432u);

    // Without a region or a texture nothing changes.
    const ZS_TEXTURE_REGION noTexture = region (nullptr, 0, 0, 1, 1, false);
    // A null region and a region without a texture are both refused with -1, and the quad keeps
    // its null transform and zero size.
    EXPECT_EQ (empty.initRegion (nullptr, nullptr), -1);
    EXPECT_EQ (empty.initRegion (&noTexture, nullptr), -1);
    EXPECT_EQ (empty.transform, nullptr);
    EXPECT_EQ (empty.vertices[2].x, 0.0f);

    ZS_TEXTURE* texture = renderer->createTexture (64, 32);
    // With no transform given, the quad makes one of its own, takes its size from the texture and
    // turns white and opaque.
    ZC_QUAD whole (texture, nullptr);
    EXPECT_EQ (whole.texture, texture);
    ASSERT_NE (whole.transform, nullptr);
    EXPECT_TRUE (whole.ownsTransform);
    EXPECT_FLOAT_EQ (whole.vertices[2].x, 64);
    EXPECT_FLOAT_EQ (whole.vertices[2].y, 32);
    expectUv (whole.vertices, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, "whole");
    EXPECT_EQ (whole.getColor (), 0xFFFFFFFFu);

    // A given transform is used, not owned (the quad's destructor leaves it).
    ZS_TRANSFORM given;
    // given is declared after whole, so it is destroyed first. A quad that still counted it as its
    // own would later free an object on the stack.
    EXPECT_EQ (whole.init (texture, &given), 1);
    EXPECT_EQ (whole.transform, &given);
    EXPECT_FALSE (whole.ownsTransform);

    ZC_MESH bare;
    EXPECT_EQ (bare.setTexture (texture), -1);
    EXPECT_EQ (bare.texture, nullptr);
    // Unlike the bare mesh above, a quad that is set up accepts a null texture: the call succeeds
    // and clears the textured flag, and a later texture sets it again.
    EXPECT_EQ (whole.setTexture (nullptr), 1);
    EXPECT_EQ (whole.renderState.textured, 0u);
    EXPECT_EQ (whole.setTexture (texture), 1);
    EXPECT_EQ (whole.renderState.textured, 1u);
}

TEST_F (Mesh, QuadUvRectIsRelativeToItsRegionTurnedOrNot)
{
    ZS_TEXTURE* texture = renderer->createTexture (64, 32);
    // rect is left, top, right, bottom as fractions of the region; uv is the expected result in
    // the whole texture. In a turned region the quad's x runs up the region's v and its y runs
    // along u. For the turned part, corner (0.5, 0) gives u = 0.25 + 0 x 0.5 = 0.25 and v = 1 -
    // 0.5 x 0.5 = 0.75.
    struct Case
    {
        const char* what;
        ZS_TEXTURE_REGION area;
        float rect[4];
        float uv[4][2];
    } cases[] = {
        {"plain", region (texture, 0.5f, 0, 1, 1, false), {0, 0, 1, 1}, {{0.5f, 0}, {1, 0}, {1, 1}, {0.5f, 1}}},
        // The region's bottom-left texel at the quad's top-left corner, its
        // top-left texel at the top-right corner.
        {"turned", region (texture, 0.5f, 0, 1, 1, true), {0, 0, 1, 1}, {{0.5f, 1}, {0.5f, 0}, {1, 0}, {1, 1}}},
        {"turned part",
         region (texture, 0.25f, 0.5f, 0.75f, 1, true),
         {0.5f, 0, 1, 0.5f},
         {{0.25f, 0.75f}, {0.25f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.75f}}},
    };
    for (const Case& c : cases)
    {
        ZC_QUAD quad;
        ASSERT_EQ (quad.initRegion (&c.area, nullptr), 1);
        quad.setUvRect (c.rect[0], c.rect[1], c.rect[2], c.rect[3]);
        expectUv (quad.vertices, c.uv, c.what);
    }
}

// setFrame takes columns, rows, a cell index and whether to shrink the quad to the size of one
// cell.
TEST_F (Mesh, QuadFrameIsACellOfTheRegionAndZeroCountsAreOne)
{
    ZS_TEXTURE* texture = renderer->createTexture (64, 32);
    const ZS_TEXTURE_REGION right = region (texture, 0.5f, 0, 1, 1, false);
    ZC_QUAD quad;
    ASSERT_EQ (quad.initRegion (&right, nullptr), 1);
    // Column 2, row 1 of a 4 x 1 grid: rows past the grid are not clamped.
    quad.setFrame (4, 1, 6, false);
    // A column is 0.5 / 4 = 0.125 wide, so column 6 % 4 = 2 starts at 0.5 + 0.25 = 0.75. Row 6 / 4
    // = 1 starts one full region height down, at v = 1.
    expectUv (quad.vertices, {{0.75f, 1}, {0.875f, 1}, {0.875f, 2}, {0.75f, 2}}, "4 x 1, cell 6");
    EXPECT_FLOAT_EQ (quad.vertices[2].x, 64);

    // Each resizing call divides the current size again.
    quad.setFrame (4, 2, 0, true);
    // 64 / 4 and 32 / 2 both give 16. The same call again gives 4 x 8, so a caller that changes
    // frames repeatedly should ask for the resize once.
    EXPECT_FLOAT_EQ (quad.vertices[2].x, 16);
    EXPECT_FLOAT_EQ (quad.vertices[2].y, 16);
    quad.setFrame (4, 2, 0, true);
    EXPECT_FLOAT_EQ (quad.vertices[1].x, 4);
    EXPECT_FLOAT_EQ (quad.vertices[3].y, 8);

    // Counts from data of 0 or less would divide by zero: they count as 1.
    for (const int columns : {0, -3})
    {
        // With both counts taken as 1, the cell is as wide as the region and index 1 falls in
        // column 0, so u runs over the full 0.5 to 1. Dividing by 1 also leaves the width at 4.
        quad.setFrame (columns, 0, 1, true);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE (std::isfinite (quad.vertices[i].u) && std::isfinite (quad.vertices[i].v)) << columns;
        EXPECT_FLOAT_EQ (quad.vertices[0].u, 0.5f);
        EXPECT_FLOAT_EQ (quad.vertices[1].u, 1.0f);
        EXPECT_FLOAT_EQ (quad.vertices[2].x, 4);
    }

    // One texel per pixel: 20 x 8 pixels of a 64 x 32 texture, from the
    // region's origin.
    quad.setSize (20.5f, 8);
    // The width counts as 20, without its fraction: 20 / 64 = 0.3125 of the region's u span of 0.5
    // is 0.15625, so u ends at 0.65625. For v, 8 / 32 of a span of 1 is 0.25.
    quad.fitUvToSize ();
    expectUv (quad.vertices, {{0.5f, 0}, {0.65625f, 0}, {0.65625f, 0.25f}, {0.5f, 0.25f}}, "fit");
}

TEST_F (Mesh, HotSpotNamesAndTheirPoints)
{
    const struct
    {
        const char* name;
        int code;
    } names[] = {{"HS_UL", 0}, {"HS_MU", 1}, {"HS_UR", 2}, {"HS_ML", 3}, {"HS_MID", 4}, {"HS_MR", 5},
                 {"HS_DL", 6}, {"HS_MD", 7}, {"HS_DR", 8}, {"hs_dl", 4}, {"HS_DL ", 4}, {"", 4},
                 {"8", 4}};
    // Names match exactly, including case and length. Whatever else comes in, a digit or an empty
    // string included, falls back to 4, the middle.
    for (const auto& n : names)
        EXPECT_EQ (ZEK::hotSpotFromName (n.name), n.code) << '"' << n.name << '"';

    ZS_TEXTURE* texture = renderer->createTexture (40, 20);
    ZC_QUAD quad (texture, nullptr);
    ZEK::G_SPRITE sprite;
    sprite.setSize (40, 20);
    // Codes run row by row over a 3 x 3 grid: x is code % 3 half widths and y is code / 3 half
    // heights. Code 5 is column 2, row 1, so (40, 10).
    const float points[9][2] = {{0, 0}, {20, 0}, {40, 0}, {0, 10}, {20, 10}, {40, 10}, {0, 20}, {20, 20}, {40, 20}};
    for (int code = 0; code < 9; ++code)
    {
        // The two extra arguments are added to the point, so code 8 ends at (41, 18).
        quad.setHotSpot (code, 1, -2);
        EXPECT_FLOAT_EQ (quad.transform->anchor.x, points[code][0] + 1) << code;
        EXPECT_FLOAT_EQ (quad.transform->anchor.y, points[code][1] - 2) << code;
        sprite.setHotSpot (code, 0, 0);
        EXPECT_FLOAT_EQ (sprite.transform->anchor.x, points[code][0]) << code;
        EXPECT_FLOAT_EQ (sprite.transform->anchor.y, points[code][1]) << code;
        // The qualified name calls the base class version directly, even if a derived one exists.
        // The y offset goes from -2 back to 0, so the check below fails if this call does nothing.
        quad.ZC_MESH::setHotSpot (code, 0, 0);
        EXPECT_FLOAT_EQ (quad.transform->anchor.y, points[code][1]) << code;
    }

    // Codes from data outside 0-8 have no point: nothing moves, and nothing
    // is read outside the table. The sprite still keeps the code.
    for (const int code : {-1, 9, INT_MIN, INT_MAX})
    {
        // The loop above left both anchors at (40, 20), from code 8. A call that wrongly applied
        // the offsets would move them by 5.
        quad.setHotSpot (code, 5, 5);
        quad.ZC_MESH::setHotSpot (code, 5, 5);
        sprite.setHotSpot (code, 5, 5);
        EXPECT_FLOAT_EQ (quad.transform->anchor.x, 40) << code;
        EXPECT_FLOAT_EQ (sprite.transform->anchor.x, 40) << code;
        EXPECT_FLOAT_EQ (sprite.transform->anchor.y, 20) << code;
        EXPECT_EQ (sprite.hotSpot, code);
        // Resizing while an out-of-range code is stored must not move the anchor either. The size
        // is then put back for the next code.
        sprite.setSize (10, 10);
        EXPECT_FLOAT_EQ (sprite.transform->anchor.x, 40) << code;
        sprite.setSize (40, 20);
    }
}

TEST_F (Mesh, MouseIsOverABoxCentredOnTheComposedPosition)
{
    // Not passed to isMouseOverMesh, yet its mousePosition decides the answer, so the object has
    // to stay alive during the checks.
    ZCInput input;
    ZS_TEXTURE* texture = renderer->createTexture (20, 10);
    ZS_TRANSFORM parent, own;
    parent.setPosition (60, 0, 0);
    own.parent = &parent;
    own.setPosition (40, 100, 0);
    own.setRotationZ (1.0f); // not considered
    // 20 x 10 at (100, 100) once composed: x 90..110, y 95..105.
    ZC_QUAD quad (texture, &own);
    const struct
    {
        int x, y;
        // Edges count as inside on both sides: 90 and 110 hit, 89 and 111 miss.
        bool over;
    } cases[] = {{90, 95, true}, {110, 105, true}, {100, 100, true}, {111, 100, false},
                 {89, 100, false}, {100, 94, false}, {100, 106, false}};
    for (const auto& c : cases)
    {
        input.mousePosition = ZS_POINTi (c.x, c.y);
        EXPECT_EQ (ZEK::isMouseOverMesh (&quad), c.over) << c.x << ", " << c.y;
    }
    ZC_QUAD noTransform;
    // An empty quad has zero size at the origin, where the mouse is put, so the false answer has
    // to come from the missing transform and not from the distance.
    input.mousePosition = ZS_POINTi (0, 0);
    EXPECT_FALSE (ZEK::isMouseOverMesh (&noTransform));
    EXPECT_FALSE (ZEK::isMouseOverMesh (nullptr));
}

TEST_F (Mesh, DrawsComposeTheirTransformsAndAMeshWithoutOneAddsNothing)
{
    ZS_TEXTURE* texture = renderer->createTexture (8, 8);
    ZS_TRANSFORM parent, own;
    parent.setPosition (100, 0, 0);
    own.parent = &parent;
    own.setPosition (10, 20, 0);
    ZC_QUAD quad (texture, &own);

    // Three ways of placing the same quad: draw composes the parent, 100 + 10 = 110; drawLocal
    // uses the quad's own transform alone, 10; drawRaw applies no transform of its own.
    quad.draw (0, 0, 0);
    quad.drawLocal ();
    quad.setPosition (1, 2, 0);
    quad.drawRaw (); // keeps the model matrix of drawLocal
    const std::vector<ZS_VERTEX> v = drawnVertices ();
    // The three draws share a texture and state and end up in one batch: 3 x 4 vertices and 3 x 6
    // indices.
    ASSERT_EQ (v.size (), 12u);
    EXPECT_FLOAT_EQ (v[0].x, 110);
    EXPECT_FLOAT_EQ (v[0].y, 20);
    EXPECT_FLOAT_EQ (v[4].x, 10);
    // Still 10 and not 1, so the position set just before drawRaw was not picked up.
    EXPECT_FLOAT_EQ (v[8].x, 10);
    EXPECT_FLOAT_EQ (v[10].y, 28);
    EXPECT_EQ (draws ()[0].texture, texture->texture);
    EXPECT_EQ (draws ()[0].indices.size (), 18u);
    EXPECT_EQ (renderer->getState ().word (), 0x2432u);

    // A quad whose region never loaded has no transform: nothing to place it by.
    ZC_QUAD failed;
    ASSERT_EQ (failed.initRegion (nullptr, nullptr), -1);
    failed.draw ();
    failed.drawAt (5, 5, 0, 1, 1);
    failed.drawPart (0, 0, 0, 0, 1, 1, 8, 8);
    // None of the three draw calls may add vertices, or dereference the missing transform on the
    // way.
    EXPECT_EQ (renderer->getBatchVertexCount (), 0);
}

TEST_F (Mesh, DrawAtTakesScaleXForAZeroScaleYAndPutsTheTransformBackExactly)
{
    ZS_TEXTURE* texture = renderer->createTexture (10, 10);
    ZC_QUAD quad (texture, nullptr);
    ZS_TRANSFORM& t = *quad.transform;
    t.setPosition (1, 2, 3);
    t.setRotation (0.1f, 0.2f, 0.3f);
    // A y scale of 0 is deliberate: restoring through the rule that replaces a zero y scale with
    // the x scale would turn it into 2.
    t.setScale (2, 0, 5);
    t.setAnchor (1, 1, 0);
    const ZS_TRANSFORM before = t;

    quad.drawAt (100, 50, 0, 3, 0);
    const std::vector<ZS_VERTEX> v = drawnVertices ();
    ASSERT_EQ (v.size (), 4u);
    // (vertex - anchor) x (3, 3) + (100, 50), no turn, z 0.
    EXPECT_FLOAT_EQ (v[0].x, 97);
    // From the anchor (1, 1), corner 0 gives 50 + (0 - 1) x 3 = 47, and the opposite corner 50 +
    // (10 - 1) x 3 = 77. The rotation and position set earlier play no part.
    EXPECT_FLOAT_EQ (v[0].y, 47);
    EXPECT_FLOAT_EQ (v[2].x, 127);
    EXPECT_FLOAT_EQ (v[2].y, 77);
    EXPECT_FLOAT_EQ (v[2].z, 0);

    // Position z, scale z and the y scale of 0 are the owner's: all kept.
    EXPECT_EQ (std::memcmp (&t, &before, sizeof t), 0);
    EXPECT_FLOAT_EQ (t.position.z, 3);
    EXPECT_FLOAT_EQ (t.scale.y, 0);
    EXPECT_FLOAT_EQ (t.scale.z, 5);
}

TEST_F (Mesh, GivenItsOwnTransformAQuadOrSpriteKeepsIt)
{
    ZS_TEXTURE* texture = renderer->createTexture (16, 16);
    ZC_QUAD quad (texture, nullptr);
    ZS_TRANSFORM* own = quad.transform;
    own->setPosition (7, 8, 0);
    const ZS_TEXTURE_REGION whole = ZS_TEXTURE_REGION::whole (texture);
    // Passing a quad the transform it already owns is the risky case: freeing the old one before
    // storing the new would leave a dangling pointer. The pointer, the ownership flag and the
    // position must all survive.
    ASSERT_EQ (quad.initRegion (&whole, own), 1);
    EXPECT_EQ (quad.transform, own);
    EXPECT_TRUE (quad.ownsTransform); // still freed by the quad, once
    EXPECT_FLOAT_EQ (quad.transform->position.x, 7);

    ZEK::G_SPRITE sprite;
    ZS_TRANSFORM* spriteOwn = sprite.transform;
    spriteOwn->setPosition (3, 4, 0);
    // The same rule for a sprite, through setTransform. A different transform, as further down, is
    // borrowed instead and clears the ownership flag.
    sprite.setTransform (spriteOwn);
    EXPECT_EQ (sprite.transform, spriteOwn);
    EXPECT_TRUE (sprite.ownsTransform);
    EXPECT_FLOAT_EQ (sprite.transform->position.y, 4);

    ZS_TRANSFORM shared;
    sprite.setTransform (&shared);
    EXPECT_EQ (sprite.transform, &shared);
    EXPECT_FALSE (sprite.ownsTransform);
}

TEST_F (Mesh, ColoursAlphaAndUvOffsets)
{
    ZS_TEXTURE* texture = renderer->createTexture (16, 16);
    ZC_QUAD quad (texture, nullptr);
    quad.setColor (0x80102030u);
    EXPECT_EQ (quad.getColor (), 0x80102030u);
    ASSERT_NE (quad.getVertexColorPtr (3), nullptr);
    *quad.getVertexColorPtr (3) = 0x11223344u;
    EXPECT_EQ (quad.vertices[3].color, 0x11223344u);
    // Only indices 0 to 3 have a vertex; outside that range the result is null, which callers have
    // to check before writing.
    EXPECT_EQ (quad.getVertexColorPtr (4), nullptr);
    EXPECT_EQ (quad.getVertexColorPtr (-1), nullptr);

    // Alpha is clamped to 0..1, scaled by 255 and rounded: 0.5 gives 127.5 and so 128, 0.2 gives
    // 51. Just the top byte is replaced, which is why vertex 3 keeps its separate colour 0x223344.
    const struct
    {
        float alpha;
        uint32_t byte;
    } alphas[] = {{2, 255}, {1, 255}, {0.5f, 128}, {0.2f, 51}, {0, 0}, {-1, 0}};
    for (const auto& a : alphas)
    {
        quad.setAlpha (a.alpha);
        EXPECT_EQ (quad.vertices[0].color, a.byte << 24 | 0x102030u) << a.alpha;
        EXPECT_EQ (quad.vertices[3].color, a.byte << 24 | 0x223344u) << a.alpha;
    }

    // The offset is added to all four corners without wrapping or clamping, so values below 0 and
    // above 1 remain.
    quad.offsetUv (0.25f, -0.5f);
    expectUv (quad.vertices, {{0.25f, -0.5f}, {1.25f, -0.5f}, {1.25f, 0.5f}, {0.25f, 0.5f}}, "offset");
    quad.setAdditive (true);
    // Differs from the default word 0x2432 in a single bit, so additive blending leaves the rest
    // of the state alone.
    EXPECT_EQ (quad.renderState.word (), 0x2436u);
}

// Splits the text at single blanks and needs at least four pieces; a fifth is ignored. A piece is
// read up to its first character that is not part of a number, so 1.5x gives 1.5 and abc gives 0.
TEST (ParseFloat4, TakesTheFirstFourPiecesOrNothing)
{
    const struct
    {
        const char* text;
        bool read;
        float out[4];
    } cases[] = {
        {"1 2 3 4", true, {1, 2, 3, 4}},
        {"0.5 0.25 1 0.75 9", true, {0.5f, 0.25f, 1, 0.75f}},
        {"1.5x -2 abc .25", true, {1.5f, -2, 0, 0.25f}},
        {"1  2 3", true, {1, 0, 2, 3}}, // an empty piece between two blanks reads as 0
        {"1 2 3", false, {-7, -7, -7, -7}},
        {"", false, {-7, -7, -7, -7}},
        {nullptr, false, {-7, -7, -7, -7}},
    };
    for (const auto& c : cases)
    {
        // The starting value -7 appears in none of the texts, so a failed parse that wrote even
        // one element would be noticed.
        float out[4] = {-7, -7, -7, -7};
        EXPECT_EQ (ZEK::parseFloat4 (out, c.text), c.read) << (c.text ? c.text : "null");
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ (out[i], c.out[i]) << (c.text ? c.text : "null") << " piece " << i;
    }
}
}
