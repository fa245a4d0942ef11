/*
 * Checks the render-state word, the matrices and the camera by value, then drives the renderer's
 * batch against a recording device. Meshes with the same texture and an equal word gather in
 * shared buffers until a difference, a full buffer, flush or endFrame draws them. The expectations
 * then read the recorded draws, locks and device states. Device state carries over from one add to
 * the next, so the order of adds within a test matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "tests/media/recording_fixture.h"

namespace
{
constexpr float kPi = std::numbers::pi_v<float>;
// Sums from its fields: blend is bit 1 (0x2), filter 3 starts at bit 4 (0x30), textured is bit 10
// (0x400) and primitive 2 starts at bit 12 (0x2000).
constexpr uint32_t kQuadWord = 0x2432; // blend, filter 3, textured, triangles, camera 0

// --- values ---

TEST (RenderState, FieldsSitWhereTheWordSaysAndEqualityStopsAtBit17)
{
    const ZS_RENDER_STATE s (kQuadWord);
    EXPECT_EQ (s.opaque, 0u);
    EXPECT_EQ (s.blend, 1u);
    EXPECT_EQ (s.filter, 3u);
    EXPECT_EQ (s.textured, 1u);
    EXPECT_EQ (s.primitive, 2u);
    EXPECT_EQ (s.camera, 0u);
    EXPECT_EQ (s.word (), kQuadWord);
    EXPECT_EQ (ZS_RENDER_STATE ().word (), 0u);

    for (int bit = 0; bit < 32; ++bit)
    {
        const ZS_RENDER_STATE other (kQuadWord ^ (1u << bit));
        EXPECT_EQ (other != s, bit <= 17) << "bit " << bit;
        EXPECT_EQ (other == s, bit > 17) << "bit " << bit;
    }
}

// Treats the point as a row vector with z = 0 and w = 1, which is why the translation is read from
// row 3.
void transformPoint (const ZS_MATRIXf& m, float x, float y, float& ox, float& oy)
{
    ox = x * m.m[0][0] + y * m.m[1][0] + m.m[3][0];
    oy = x * m.m[0][1] + y * m.m[1][1] + m.m[3][1];
}

TEST (Matrix, FromTransformMovesAnchorScalesTurnsAndPlaces)
{
    ZS_TRANSFORM t;
    t.setAnchor (16, 16, 5);
    t.setPosition (100, 50, 0);
    ZS_MATRIXf m;
    m.fromTransform (t);
    float x, y;
    // Without scale or turn a point goes to point - anchor + position: 0 - 16 + 100 = 84 and 0 -
    // 16 + 50 = 34. The anchor itself lands on the position.
    transformPoint (m, 0, 0, x, y);
    EXPECT_FLOAT_EQ (x, 84);
    EXPECT_FLOAT_EQ (y, 34);
    transformPoint (m, 16, 16, x, y);
    EXPECT_FLOAT_EQ (x, 100);
    EXPECT_FLOAT_EQ (y, 50);
    EXPECT_FLOAT_EQ (m.m[3][2], 0.0f); // the anchor's z is not used

    // Scale (2, 3) before a quarter turn: (10, 1) - anchor (10, 0) = (0, 1),
    // scaled (0, 3), turned (x, y) -> (-y, x) = (-3, 0), placed (97, 50).
    t.setAnchor (10, 0, 0);
    t.setScale (2, 3, 1);
    t.setRotationZ (kPi / 2);
    m.identity ();
    m.fromTransform (t);
    transformPoint (m, 10, 1, x, y);
    EXPECT_NEAR (x, 97, 1e-4f);
    EXPECT_NEAR (y, 50, 1e-4f);
    transformPoint (m, 11, 0, x, y); // (1, 0) -> (2, 0) -> (0, 2)
    EXPECT_NEAR (x, 100, 1e-4f);
    EXPECT_NEAR (y, 52, 1e-4f);
}

TEST (Matrix, RotateAppliesXThenYThenZAndMultiplyPutsOtherFirst)
{
    const float a = 0.7f, c = std::cos (a), s = std::sin (a);
    ZS_MATRIXf z;
    z.rotate (0, 0, a);
    const float rz[4][4] = {{c, s, 0, 0}, {-s, c, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_FLOAT_EQ (z.m[i][j], rz[i][j]);

    // Swapping the two single rotations would give another matrix, so the comparison fixes the
    // order. The tolerance covers different rounding on the two paths.
    ZS_MATRIXf x, y, both, expected;
    x.rotate (0.3f, 0, 0);
    y.rotate (0, 0.5f, 0);
    both.rotate (0.3f, 0.5f, 0);
    // M := Ry x (Rx x I): other x this with this = Rx, other = Ry.
    x.multiply (expected, y);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR (both.m[i][j], expected.m[i][j], 1e-6f);
}

TEST (Camera, ResetLooksAtTheLogicalScreenFromItsHeight)
{
    // The eye sits over the middle, at 1024 / 2 and 768 / 2. Its height equals 384 / tan (22.5
    // degrees), the distance from which 768 units span 45 degrees.
    ZCCamera camera (1024, 768);
    EXPECT_FLOAT_EQ (camera.eye.x, 512);
    EXPECT_FLOAT_EQ (camera.eye.y, 384);
    EXPECT_NEAR (camera.eye.z, 927.058f, 1e-3f);
    // The view is the translation by -eye.
    EXPECT_FLOAT_EQ (camera.view.m[0][0], 1);
    EXPECT_FLOAT_EQ (camera.view.m[1][1], 1);
    EXPECT_FLOAT_EQ (camera.view.m[2][2], 1);
    EXPECT_FLOAT_EQ (camera.view.m[3][0], -512);
    EXPECT_FLOAT_EQ (camera.view.m[3][1], -384);
    EXPECT_NEAR (camera.view.m[3][2], -927.058f, 1e-3f);
}

// --- the batch on a recording device ---

class Batch : public RecordingRendererTest
{
protected:
    // A failed ASSERT here keeps the test body from running, so tests can count on a started
    // renderer and an open frame. The log is cleared last, which keeps the calls made during
    // set-up out of their expectations.
    void SetUp () override
    {
        RecordingRendererTest::SetUp ();
        ASSERT_EQ (start (), 1);
        texture = renderer->createTexture (4, 4);
        other = renderer->createTexture (4, 4);
        ASSERT_EQ (renderer->beginFrame (), 1);
        device ().clearLog ();
    }

    // Uses no indices, and the default word has primitive field 0, a point list. One vertex is
    // then one primitive, which lets tests meet a capacity to the exact vertex.
    void addPoints (int count, uint32_t word = 0x0002)
    {
        std::vector<ZS_VERTEX> v (static_cast<size_t> (count));
        const ZS_RENDER_STATE state (word);
        renderer->addPrimitives (v.data (), nullptr, &state, count, nullptr, 0);
    }

    // Reads the device's present value, not one kept with a draw, so it shows what the latest add
    // applied even before a flush.
    uint32_t sampler (GpuSamplerState s) { return device ().samplerStates[int (s)]; }
    uint32_t render (GpuRenderState s) { return device ().renderStates[int (s)]; }

    ZS_TEXTURE* texture = nullptr;
    ZS_TEXTURE* other = nullptr;
};

TEST_F (Batch, EqualQuadsShareOneIndexedDraw)
{
    ZS_TRANSFORM t;
    t.setPosition (100, 50, 0);
    // A new model transform does not split the batch, because positions are already transformed
    // when they reach the buffer. Null drops the transform for the second quad.
    renderer->setModelTransform (&t);
    add (Quad (0, 0), texture, kQuadWord);
    renderer->setModelTransform (nullptr);
    add (Quad (20, 0), texture, kQuadWord);
    renderer->endFrame ();

    ASSERT_EQ (draws ().size (), 1u);
    const RecordedDraw& d = draws ()[0];
    EXPECT_TRUE (d.indexed);
    EXPECT_EQ (d.primitive, GpuPrimitive::TriangleList);
    EXPECT_EQ (d.primitiveCount, 4u);
    EXPECT_EQ (d.vertexCount, 8u);
    EXPECT_EQ (d.indices, (std::vector<uint16_t> {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    EXPECT_EQ (d.texture, texture->texture);
    EXPECT_EQ (d.stride, 36u);
    EXPECT_EQ (d.vertexFormat, 0x152u);
    // Positions went through the model matrix of their time; the rest is copied.
    ASSERT_EQ (d.vertexBytes.size (), 8u * 36u);
    ZS_VERTEX v[8];
    std::memcpy (v, d.vertexBytes.data (), sizeof v);
    EXPECT_FLOAT_EQ (v[2].x, 116);
    EXPECT_FLOAT_EQ (v[2].y, 66);
    EXPECT_FLOAT_EQ (v[2].u, 1);
    EXPECT_FLOAT_EQ (v[6].x, 36);
    EXPECT_EQ (v[6].color, 0xFFFFFFFFu);
    // The world transform is camera 0's view (bit 17 clear).
    EXPECT_FLOAT_EQ (d.transforms[int (GpuTransform::World)].m[3][0], -512);
    // A quad takes 4 x 36 = 144 vertex bytes and 6 x 2 = 12 index bytes, hence the second quad's
    // offsets. Only the first vertex lock may discard: doing so again would throw away vertices
    // still waiting to be drawn.
    EXPECT_EQ (device ().count ("lock vertex 0 144 discard"), 1);
    EXPECT_EQ (device ().count ("lock vertex 144 144 nooverwrite"), 1);
    EXPECT_EQ (device ().count ("lock index 12 12 nooverwrite"), 1);
}

TEST_F (Batch, TextureOrComparedBitsSplitTheBatch)
{
    const struct
    {
        const char* what;
        bool otherTexture;
        uint32_t secondWord;
        size_t draws;
    } cases[] = {
        {"same", false, kQuadWord, 1},
        {"new texture", true, kQuadWord, 2},
        {"camera bit", false, kQuadWord | 1u << 17, 2},
        {"flag bit 3", false, kQuadWord | 1u << 3, 2},
        {"antialias bit only", false, kQuadWord | 1u << 18, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Also drops the draw left by the previous case's closing add, which would otherwise be
        // counted here.
        device ().clearLog ();
        add (Quad (), texture, kQuadWord);
        // A differing mesh forces out the pending one and is drawn by flush itself, giving 2; an
        // equal one joins it, giving 1.
        add (Quad (), c.otherTexture ? other : texture, c.secondWord);
        renderer->flush ();
        EXPECT_EQ (draws ().size (), c.draws);
        // Back to the first word for the next case.
        add (Quad (), texture, kQuadWord);
        renderer->flush ();
    }
}

TEST_F (Batch, UntexturedWordBindsNothing)
{
    add (Quad (), texture, kQuadWord & ~(1u << 10));
    renderer->flush ();
    ASSERT_EQ (draws ().size (), 1u);
    EXPECT_EQ (draws ()[0].texture, nullptr);
    EXPECT_EQ (device ().count ("setTexture 0 texture"), 0);
}

TEST_F (Batch, VertexCapacityFlushesOnlyWhenExceeded)
{
    // 8190 + 4 = 8194 passes the 8192 vertices that fit, so the waiting points are drawn first and
    // the 4 start a new batch.
    addPoints (8190);
    addPoints (4);
    renderer->flush ();
    ASSERT_EQ (draws ().size (), 2u);
    EXPECT_EQ (draws ()[0].primitiveCount, 8190u);
    EXPECT_EQ (draws ()[1].primitiveCount, 4u);

    device ().clearLog ();
    // 8188 + 4 = 8192 fills the buffer exactly and stays one draw. The 4 vertices flushed just
    // before must no longer count, or this batch would not fit.
    addPoints (8188);
    addPoints (4);
    renderer->flush ();
    ASSERT_EQ (draws ().size (), 1u);
    EXPECT_EQ (draws ()[0].primitiveCount, 8192u);
    EXPECT_EQ (draws ()[0].primitive, GpuPrimitive::PointList);
    EXPECT_EQ (device ().badBufferLocks, 0);
}

TEST_F (Batch, PrimitiveFieldChoosesWhatIsDrawn)
{
    // The quad's 6 indices make 6 points, 3 lines or 2 triangles. Value 3 is points with sprites
    // switched on; value 5 still issues a draw, but with a count of 0.
    const struct
    {
        uint32_t primitive;
        GpuPrimitive type;
        unsigned count; // of 6 indices
        uint32_t pointSprites;
    } cases[] = {
        {0, GpuPrimitive::PointList, 6, 0},    {1, GpuPrimitive::LineList, 3, 0},
        {2, GpuPrimitive::TriangleList, 2, 0}, {3, GpuPrimitive::PointList, 6, 1},
        {5, GpuPrimitive::TriangleList, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.primitive);
        device ().clearLog ();
        add (Quad (), nullptr, 0x0002 | c.primitive << 12);
        renderer->flush ();
        ASSERT_EQ (draws ().size (), 1u);
        EXPECT_EQ (draws ()[0].primitive, c.type);
        EXPECT_EQ (draws ()[0].primitiveCount, c.count);
        EXPECT_EQ (render (GpuRenderState::PointSpriteEnable), c.pointSprites);
    }
}

TEST_F (Batch, WordFieldsReachTheDevice)
{
    // Bit 2 turns the destination factor to One. Bit 18 is ignored when words are compared, yet it
    // still reaches the device with the others.
    add (Quad (), nullptr, 0x0002 | 1u << 2 | 1u << 9 | 1u << 11 | 1u << 18);
    EXPECT_EQ (render (GpuRenderState::DestBlend), uint32_t (GpuBlend::One));
    EXPECT_EQ (render (GpuRenderState::SrcBlend), uint32_t (GpuBlend::SrcAlpha));
    EXPECT_EQ (render (GpuRenderState::ZEnable), 1u);
    EXPECT_EQ (render (GpuRenderState::Lighting), 1u);
    EXPECT_EQ (render (GpuRenderState::NormalizeNormals), 0u);
    EXPECT_EQ (render (GpuRenderState::SpecularEnable), 1u);
    EXPECT_EQ (render (GpuRenderState::AntialiasedLineEnable), 1u);
    EXPECT_EQ (render (GpuRenderState::MultisampleAntialias), 1u);

    const auto wrap = uint32_t (GpuAddress::Wrap), clamp = uint32_t (GpuAddress::Clamp);
    // The row is the two-bit field at bit 15: its low bit wraps U, its high bit wraps V, and W
    // wraps when either does. So 2 gives clamp, wrap, wrap.
    const uint32_t expected[4][3] = {{clamp, clamp, clamp}, {wrap, clamp, wrap}, {clamp, wrap, wrap}, {wrap, wrap, wrap}};
    for (uint32_t a = 0; a < 4; ++a)
    {
        SCOPED_TRACE (a);
        add (Quad (), nullptr, 0x0002 | a << 15);
        EXPECT_EQ (sampler (GpuSamplerState::AddressU), expected[a][0]);
        EXPECT_EQ (sampler (GpuSamplerState::AddressV), expected[a][1]);
        EXPECT_EQ (sampler (GpuSamplerState::AddressW), expected[a][2]);
    }
    EXPECT_EQ (render (GpuRenderState::DestBlend), uint32_t (GpuBlend::InvSrcAlpha));
    EXPECT_FALSE (renderer->applyState (&renderer->getState ()));
}

TEST_F (Batch, FailedLockDropsTheWholeMesh)
{
    for (bool indexLock : {false, true})
    {
        SCOPED_TRACE (indexLock ? "index lock" : "vertex lock");
        device ().clearLog ();
        add (Quad (), texture, kQuadWord);
        (indexLock ? device ().failNextIndexLock : device ().failNextVertexLock) = true;
        // Whichever lock fails, no part of this quad may stay, so the counts hold at the first
        // quad's 4 and 6. A leftover vertex would shift the next mesh against its indices.
        add (Quad (50, 50), texture, kQuadWord);
        EXPECT_EQ (renderer->getBatchVertexCount (), 4);
        EXPECT_EQ (renderer->getBatchIndexCount (), 6);
        add (Quad (100, 100), texture, kQuadWord);
        renderer->flush ();
        ASSERT_EQ (draws ().size (), 1u);
        EXPECT_EQ (draws ()[0].vertexCount, 8u);
        EXPECT_EQ (draws ()[0].indices, (std::vector<uint16_t> {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
        ZS_VERTEX v[8];
        std::memcpy (v, draws ()[0].vertexBytes.data (), sizeof v);
        // Vertex 4 has x = 100, not 50: the third quad took the place the dropped one would have
        // had.
        EXPECT_FLOAT_EQ (v[4].x, 100);
    }
}

// Opaque switches blending off behind the blend bit: the next word that
// wants blending must get it back. Filters 4-15 change nothing, so a later
// point filter must still be set.
TEST_F (Batch, BlendAndFilterFollowTheDeviceNotThePreviousWord)
{
    // Opaque and blend are both set, and opaque wins. The next word has the same blend bit, so
    // comparing that bit alone would see no change and leave blending off.
    add (Quad (), nullptr, 0x0003);
    EXPECT_EQ (render (GpuRenderState::AlphaBlendEnable), 0u);
    add (Quad (), nullptr, 0x0002 | 1u << 3);
    EXPECT_EQ (render (GpuRenderState::AlphaBlendEnable), 1u);

    const auto point = uint32_t (GpuFilter::Point), linear = uint32_t (GpuFilter::Linear);
    add (Quad (), nullptr, 0x0002 | 2u << 4);
    EXPECT_EQ (sampler (GpuSamplerState::MinFilter), linear);
    add (Quad (), nullptr, 0x0002 | 7u << 4);
    EXPECT_EQ (sampler (GpuSamplerState::MinFilter), linear);
    add (Quad (), nullptr, 0x0002 | 0u << 4);
    EXPECT_EQ (sampler (GpuSamplerState::MinFilter), point);
    EXPECT_EQ (sampler (GpuSamplerState::MagFilter), point);
}

TEST_F (Batch, AnisotropicFilterFollowsEachCapability)
{
    // Capabilities are read from options at start, so a new renderer is needed. The textures made
    // in SetUp went with the old one, which is why the quad has none.
    delete renderer;
    options.caps = GpuCaps {8.0f, true, false};
    renderer = new ZCRenderer;
    ASSERT_EQ (start (), 1);
    ASSERT_EQ (renderer->beginFrame (), 1);
    add (Quad (), nullptr, 0x0002 | 3u << 4);
    EXPECT_EQ (sampler (GpuSamplerState::MinFilter), uint32_t (GpuFilter::Anisotropic));
    EXPECT_EQ (sampler (GpuSamplerState::MagFilter), uint32_t (GpuFilter::Linear));
    EXPECT_EQ (sampler (GpuSamplerState::MaxAnisotropy), 8u);
}

TEST_F (Batch, IndexCapacityFlushesAndOversizedMeshesAreRefused)
{
    std::vector<ZS_VERTEX> v (ZCRenderer::kVertexCapacity + 1);
    std::vector<unsigned short> idx (ZCRenderer::kIndexCapacity + 1, 0);
    const ZS_RENDER_STATE word (0x2002);

    // 100 vertices with 24,000 indices, then 600 more: the second mesh would
    // pass the index buffer's end, so the first is drawn before it.
    renderer->addPrimitives (v.data (), nullptr, &word, 100, idx.data (), 24000);
    renderer->addPrimitives (v.data (), nullptr, &word, 4, idx.data (), 600);
    renderer->flush ();
    ASSERT_EQ (draws ().size (), 2u);
    // 24,000 / 3 = 8000 and 600 / 3 = 200. With only 104 vertices in total, it is the index count
    // that forces the split.
    EXPECT_EQ (draws ()[0].primitiveCount, 8000u);
    EXPECT_EQ (draws ()[1].primitiveCount, 200u);
    EXPECT_EQ (device ().badBufferLocks, 0);

    device ().clearLog ();
    testing::internal::CaptureStderr ();
    // Each call goes one past a single limit, first in vertices, then in indices. Such a mesh
    // would not fit even an empty buffer, so it is refused whole, before a lock.
    renderer->addPrimitives (v.data (), nullptr, &word, ZCRenderer::kVertexCapacity + 1, nullptr, 0);
    renderer->addPrimitives (v.data (), nullptr, &word, 4, idx.data (), ZCRenderer::kIndexCapacity + 1);
    const std::string err = testing::internal::GetCapturedStderr ();
    renderer->flush ();
    EXPECT_TRUE (draws ().empty ());
    EXPECT_EQ (device ().count ("lock"), 0);
    EXPECT_NE (err.find ("8193 vertices"), std::string::npos) << err;

    // Exactly full buffers still go in one piece.
    renderer->addPrimitives (v.data (), nullptr, &word, ZCRenderer::kVertexCapacity, idx.data (),
                             ZCRenderer::kIndexCapacity);
    renderer->flush ();
    ASSERT_EQ (draws ().size (), 1u);
    EXPECT_EQ (draws ()[0].primitiveCount, unsigned (ZCRenderer::kIndexCapacity / 3));
    EXPECT_EQ (device ().badBufferLocks, 0);
}

TEST_F (Batch, NullStateOrEmptyMeshAddsNothing)
{
    // No state, no vertices and a vertex count of 0 are tried in turn. An empty batch must not
    // issue a draw at endFrame either.
    Quad q;
    renderer->addPrimitives (q.v, texture, nullptr, 4, q.i, 6);
    const ZS_RENDER_STATE word (kQuadWord);
    renderer->addPrimitives (nullptr, texture, &word, 4, q.i, 6);
    renderer->addPrimitives (q.v, texture, &word, 0, nullptr, 0);
    EXPECT_EQ (renderer->getBatchVertexCount (), 0);
    renderer->endFrame ();
    EXPECT_TRUE (draws ().empty ());
}
}
