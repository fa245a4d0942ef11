/*
 * Drives the renderer against a device that logs calls and keeps states, buffers and draws, so
 * that results can be checked without graphics hardware. A test usually sets its options, calls
 * start, steers the device through its cooperative level or a fail flag, and then compares return
 * values with what the device recorded. Options have to be set before start, because the hook
 * passes them to the factory when the renderer asks for one. Where a count or a draw list must
 * cover a single step, the log is cleared just before it. The tests go from frames, resets and
 * device creation to projection and then textures.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/shell/native_window.h"
#include "tests/common/temp_folder.h"
#include "tests/gpu/image_fixtures.h"
#include "tests/media/recording_fixture.h"

namespace
{
using Renderer = RecordingRendererTest;

// beginFrame gives 1 for an opened frame and endFrame 0 for a closed one; either gives -1 out of
// turn. The counts of one show that the refused calls did not reach the device as a second scene
// or present.
TEST_F (Renderer, FramesOpenAndCloseOnlyInTurn)
{
    ASSERT_EQ (start (), 1);
    EXPECT_EQ (renderer->endFrame (), -1);
    EXPECT_EQ (renderer->beginFrame (), 1);
    EXPECT_EQ (renderer->beginFrame (), -1);
    EXPECT_EQ (renderer->endFrame (), 0);
    EXPECT_EQ (renderer->endFrame (), -1);
    EXPECT_EQ (device ().count ("beginScene"), 1);
    EXPECT_EQ (device ().count ("present"), 1);
    EXPECT_EQ (device ().count ("clear ff444444 1 0"), 1);
    // The new colour shows up in the clear of the next frame; setting it needs no reset.
    renderer->setClearColor (0xFF000000);
    EXPECT_EQ (renderer->beginFrame (), 1);
    EXPECT_EQ (device ().count ("clear ff000000 1 0"), 1);
}

// Walks through the two stages of a loss. While the device is Lost, beginFrame only fails; once it
// is NotReset, one beginFrame spends itself on the reset and returns -110 without opening a scene,
// and the frame after that is normal.
TEST_F (Renderer, LostDeviceGivesNoFramesThenResetRestoresEverything)
{
    ASSERT_EQ (start (), 1);
    // A successful init already fires the restore callback once, which is why the count is 2, not
    // 1, after the reset.
    EXPECT_EQ (restoredCalls, 1);
    const int buffersBefore = device ().buffersCreated;
    // Things a reset must put back.
    const ZS_RENDER_STATE drawn (0x2432 | 1u << 11);
    Quad q;
    ASSERT_EQ (renderer->beginFrame (), 1);
    renderer->addPrimitives (q.v, nullptr, &drawn, 4, q.i, 6);
    renderer->endFrame ();
    renderer->getCamera (1)->eye.set (1, 2, 3);

    device ().clearLog ();
    device ().level = GpuCooperativeLevel::Lost;
    // Several tries in a row, to show that repeated calls do not turn into reset attempts while
    // the device is still Lost.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (renderer->beginFrame (), -1);
    EXPECT_EQ (device ().count ("beginScene"), 0);
    EXPECT_EQ (device ().count ("reset"), 0);

    device ().level = GpuCooperativeLevel::NotReset;
    EXPECT_EQ (renderer->beginFrame (), -110);
    EXPECT_EQ (device ().count ("reset"), 1);
    EXPECT_EQ (device ().count ("beginScene"), 0);
    EXPECT_EQ (restoredCalls, 2);
    EXPECT_EQ (renderer->getState ().word (), 0x20002u);
    // Two buffers are created anew, yet only two are live, so the reset must also have released
    // the old pair.
    EXPECT_EQ (device ().buffersCreated, buffersBefore + 2);
    EXPECT_EQ (device ().liveBuffers, 2);
    // The eye was moved to x = 1 above; the reset puts it back at 512, half the logical width of
    // 1024, and leaves camera 1 current.
    EXPECT_FLOAT_EQ (renderer->getCamera (1)->eye.x, 512.0f);
    EXPECT_EQ (renderer->getCamera (), renderer->getCamera (1));

    // The device came back with default states; the renderer set its own again.
    const RecordingDevice& d = device ();
    EXPECT_EQ (d.renderStates[int (GpuRenderState::ZEnable)], 0u);
    EXPECT_EQ (d.renderStates[int (GpuRenderState::Lighting)], 0u);
    EXPECT_EQ (d.renderStates[int (GpuRenderState::AlphaBlendEnable)], 1u);
    EXPECT_EQ (d.renderStates[int (GpuRenderState::SrcBlend)], uint32_t (GpuBlend::SrcAlpha));
    EXPECT_EQ (d.renderStates[int (GpuRenderState::DestBlend)], uint32_t (GpuBlend::InvSrcAlpha));
    EXPECT_EQ (d.renderStates[int (GpuRenderState::CullMode)], uint32_t (GpuCull::None));
    EXPECT_EQ (d.stageStates[int (GpuStageState::ColorOp)], uint32_t (GpuTextureOp::Modulate));
    EXPECT_EQ (d.stageStates[int (GpuStageState::AlphaOp)], uint32_t (GpuTextureOp::Modulate));
    EXPECT_EQ (d.stageStates[int (GpuStageState::ColorArg2)], uint32_t (GpuTextureArg::Diffuse));
    EXPECT_EQ (d.samplerStates[int (GpuSamplerState::MaxAnisotropy)], 16u);
    EXPECT_EQ (d.samplerStates[int (GpuSamplerState::MipFilter)], uint32_t (GpuFilter::None));
    EXPECT_FLOAT_EQ (d.renderStateFloats[int (GpuRenderState::PointScaleC)], 1.0f);
    // The view's -1 flips y so that logical y grows downwards; the projection's 1 at [2][3] copies
    // view depth into w for the perspective divide.
    EXPECT_FLOAT_EQ (d.transforms[int (GpuTransform::View)].m[1][1], -1.0f);
    EXPECT_FLOAT_EQ (d.transforms[int (GpuTransform::Projection)].m[2][3], 1.0f);

    EXPECT_EQ (renderer->beginFrame (), 1);
    EXPECT_EQ (renderer->endFrame (), 0);
}

// A reset is costly and drops device state, so asking for the mode already in use must not cause
// one.
TEST_F (Renderer, DisplayModeResetsOnlyWhenItChanges)
{
    ASSERT_EQ (start (), 1);
    device ().clearLog ();
    renderer->setDisplayMode (1024, 768, false, false);
    EXPECT_EQ (device ().count ("reset"), 0);
    renderer->setDisplayMode (800, 600, false, false);
    EXPECT_EQ (device ().count ("reset 800x600 windowed"), 1);
    // Same size as before: the fullscreen flag alone is enough to count as a change.
    renderer->setDisplayMode (800, 600, true, false);
    EXPECT_EQ (device ().count ("reset 800x600 fullscreen"), 1);
    EXPECT_EQ (device ().params.backBufferFormat, GpuBackBufferFormat::X8R8G8B8);
}

// Attempt k + 1 follows k failures, in the fixed order; six failures leave
// the renderer without a device.
TEST_F (Renderer, DeviceCreationTriesSixCombinationsInOrder)
{
    const RecordingFactory::Attempt order[] = {
        {GpuDeviceType::Hal, GpuVertexProcessing::Hardware}, {GpuDeviceType::Ref, GpuVertexProcessing::Hardware},
        {GpuDeviceType::Hal, GpuVertexProcessing::Mixed},    {GpuDeviceType::Ref, GpuVertexProcessing::Mixed},
        {GpuDeviceType::Hal, GpuVertexProcessing::Software}, {GpuDeviceType::Ref, GpuVertexProcessing::Software},
    };
    // With k = 2 there are three attempts: Hal and Ref with hardware processing fail, then Hal
    // with mixed succeeds. With k = 6 all six fail, no seventh is made, and init returns -1, hence
    // the min.
    for (int k = 0; k <= 6; ++k)
    {
        SCOPED_TRACE (k);
        // Each round needs a renderer that has not been initialised; TearDown deletes the last
        // one.
        delete renderer;
        options.failCreations = k;
        renderer = new ZCRenderer;
        // Captured and thrown away, so that the expected failures do not clutter the test output.
        testing::internal::CaptureStderr ();
        EXPECT_EQ (start (), k < 6 ? 1 : -1);
        testing::internal::GetCapturedStderr ();
        ASSERT_EQ (factory->attempts.size (), size_t (std::min (k + 1, 6)));
        for (size_t i = 0; i < factory->attempts.size (); ++i)
        {
            EXPECT_EQ (factory->attempts[i].type, order[i].type);
            EXPECT_EQ (factory->attempts[i].processing, order[i].processing);
        }
        EXPECT_EQ (renderer->getDevice () != nullptr, k < 6);
    }
}

// Without a device every entry point gives its failure value and touches nothing.
TEST_F (Renderer, WithoutDeviceEveryCallFailsQuietly)
{
    // Two ways to end up without a device: the hook yields no factory at all, or a factory exists
    // but its six creation attempts fail.
    for (bool noGraphics : {true, false})
    {
        SCOPED_TRACE (noGraphics ? "no graphics system" : "no device");
        delete renderer;
        options.failCreations = 6;
        if (noGraphics)
            GpuFactory::setHook ([] { return static_cast<GpuFactory*> (nullptr); });
        renderer = new ZCRenderer;
        testing::internal::CaptureStderr ();
        EXPECT_EQ (start (), -1);
        EXPECT_EQ (renderer->beginFrame (), -1);
        EXPECT_EQ (renderer->endFrame (), -1);
        EXPECT_EQ (renderer->createTexture (4, 4), nullptr);
        // The caller still gets a record it can read a size from: 16 wide, with a null device
        // texture inside.
        ZS_TEXTURE* loaded = renderer->loadTexture ("picture.png");
        ASSERT_NE (loaded, nullptr);
        EXPECT_EQ (loaded->texture, nullptr);
        EXPECT_EQ (loaded->width, 16);
        Quad q;
        add (q, loaded, 0x2432);
        renderer->flush ();
        // The quad was dropped on the way in, not left waiting in the batch for a device.
        EXPECT_EQ (renderer->getBatchVertexCount (), 0);
        renderer->setDisplayMode (800, 600, false, false);
        const std::string err = testing::internal::GetCapturedStderr ();
        EXPECT_NE (err.find ("renderer:"), std::string::npos) << err;
        EXPECT_EQ (renderer->releaseTexture (loaded), -1);
        // Puts the recording hook back; otherwise the second round would again get a null factory
        // and repeat the first case.
        GpuFactory::setHook ([this] {
            factory = new RecordingFactory (options);
            return factory;
        });
    }
}

TEST_F (Renderer, MissingDefaultTextureFailsInit)
{
    // The device exists only inside init: arm its first texture creation,
    // which is the default texture's, as it is made.
    struct FailingFactory : RecordingFactory
    {
        using RecordingFactory::RecordingFactory;
        GpuDevice* createDevice (void* w, GpuDeviceType t, GpuVertexProcessing p, const GpuPresentParams& params) override
        {
            GpuDevice* made = RecordingFactory::createDevice (w, t, p, params);
            device->failTextureCreations = 1;
            return made;
        }
    };
    // Replacing the hook after SetUp has built the renderer still works, because the factory is
    // asked for during init.
    GpuFactory::setHook ([this] {
        factory = new FailingFactory (options);
        return factory;
    });
    testing::internal::CaptureStderr ();
    EXPECT_EQ (start (), -1);
    testing::internal::GetCapturedStderr ();
    // The device was created, but init gives it up again when the default texture fails, so later
    // calls behave as if there had been none.
    EXPECT_EQ (renderer->getDevice (), nullptr);
    EXPECT_EQ (renderer->beginFrame (), -1);
}

// A clear fails after the scene has been opened, so beginFrame must close that scene before it
// returns -1; otherwise the next beginFrame would find one still open.
TEST_F (Renderer, FailedClearEndsTheSceneAndTheNextFrameWorks)
{
    ASSERT_EQ (start (), 1);
    device ().clearLog ();
    device ().failNextClear = true;
    EXPECT_EQ (renderer->beginFrame (), -1);
    EXPECT_EQ (device ().count ("endScene"), 1);
    EXPECT_EQ (renderer->beginFrame (), 1);
    EXPECT_EQ (renderer->endFrame (), 0);

    // Here no scene was opened, so there is nothing to end; the result is 0 rather than -1, and
    // the next frame opens normally.
    device ().failNextBeginScene = true;
    EXPECT_EQ (renderer->beginFrame (), 0);
    EXPECT_EQ (renderer->beginFrame (), 1);
}

// --- geometry ---

struct Pixel
{
    float x, y;
};

// Where the device puts logical point (x, y, z) on a back buffer of w x h,
// through the world, view and projection of the last draw.
Pixel project (const RecordedDraw& draw, float x, float y, float z, int w, int h)
{
    // Points are row vectors, so the matrices multiply in the order world, view, projection.
    const GpuMatrix m = gpu::multiply (gpu::multiply (draw.transforms[0], draw.transforms[1]), draw.transforms[2]);
    float out[4];
    for (int j = 0; j < 4; ++j)
        out[j] = x * m.m[0][j] + y * m.m[1][j] + z * m.m[2][j] + m.m[3][j];
    // After the divide by w, x and y run from -1 to 1 with y up, while pixels start at the top
    // left; hence the 1 - y. The point (0, 0) on a 1920 x 1080 buffer lands at (960, 540).
    return {(out[0] / out[3] + 1.0f) / 2.0f * float (w), (1.0f - out[1] / out[3]) / 2.0f * float (h)};
}

// Checks that the 1024 x 768 logical picture keeps its shape on desktops of other proportions, by
// projecting its corners and centre through the matrices the draw really used.
TEST_F (Renderer, ProjectionMapsLogicalPixelsOntoTheScreen)
{
    ASSERT_EQ (start (), 1);
    EXPECT_NEAR (renderer->getFarPlane (), 1856.5f, 0.05f);
    EXPECT_NEAR (renderer->getCamera (0)->eye.z, 927.058f, 0.001f);
    EXPECT_FLOAT_EQ (renderer->getCamera (0)->eye.x, 512.0f);
    EXPECT_FLOAT_EQ (renderer->getCamera (0)->eye.y, 384.0f);

    g_window = new ZCNativeWindow;
    // The scales are the share of the desktop the picture covers. On 1920 x 1080 it grows by 1080
    // / 768 = 1.40625 to 1440 wide, and 1440 / 1920 = 0.75. On 1280 x 1024 it grows by 1.25 to 960
    // high, and 960 / 1024 = 0.9375.
    const struct
    {
        int desktopWidth, desktopHeight;
        bool fullscreen;
        float scaleX, scaleY;
    } modes[] = {
        {1024, 768, false, 1.0f, 1.0f},
        {1920, 1080, true, 0.75f, 1.0f},
        {1280, 1024, true, 1.0f, 0.9375f},
        {1600, 1200, true, 1.0f, 1.0f},
    };
    for (const auto& mode : modes)
    {
        SCOPED_TRACE (mode.desktopWidth);
        g_window->desktopWidth = mode.desktopWidth;
        g_window->desktopHeight = mode.desktopHeight;
        // A detour through another size, because the rounds all ask for 1024 x 768 and a request
        // equal to the current mode causes no reset.
        renderer->setDisplayMode (1, 1, false, false);
        renderer->setDisplayMode (1024, 768, mode.fullscreen, true);
        EXPECT_FLOAT_EQ (renderer->getAspect ().m[0][0], mode.scaleX);
        EXPECT_FLOAT_EQ (renderer->getAspect ().m[1][1], mode.scaleY);

        device ().clearLog ();
        ASSERT_EQ (renderer->beginFrame (), 1);
        add (Quad (), nullptr, 0x2432);
        renderer->endFrame ();
        ASSERT_EQ (draws ().size (), 1u);
        const int w = mode.desktopWidth, h = mode.desktopHeight;
        // The picture is scaled to fit and centred; the rest are bars.
        const float scale = std::min (float (w) / 1024.0f, float (h) / 768.0f);
        // Bar widths: on 1920 x 1080 left is (1920 - 1440) / 2 = 240 and top is 0; on 1280 x 1024
        // left is 0 and top is (1024 - 960) / 2 = 32.
        const float left = (float (w) - 1024.0f * scale) / 2.0f, top = (float (h) - 768.0f * scale) / 2.0f;
        for (const Pixel& p : {Pixel {0, 0}, Pixel {512, 384}, Pixel {1024, 768}})
        {
            const Pixel s = project (draws ()[0], p.x, p.y, 0.0f, w, h);
            EXPECT_NEAR (s.x, left + p.x * scale, 0.5f) << p.x << "," << p.y;
            EXPECT_NEAR (s.y, top + p.y * scale, 0.5f) << p.x << "," << p.y;
        }
        if (w == 1920)
        {
            // Logical x = -100 lands near 240 - 140.6 = 99.4, inside the left bar: the projection
            // does not squeeze outside points back into the picture.
            EXPECT_LT (project (draws ()[0], -100, 384, 0, w, h).x, left);
        }
        // Positive z is nearer the eye: drawn larger, away from the centre.
        EXPECT_LT (project (draws ()[0], 0, 0, 100, w, h).x, project (draws ()[0], 0, 0, 0, w, h).x);
    }
    delete g_window;
    g_window = nullptr;
}

// --- textures ---

TEST_F (Renderer, DefaultTextureStandsInForWhatDoesNotLoad)
{
    ASSERT_EQ (start (), 1);
    ZS_TEXTURE* def = renderer->getDefaultTexture ();
    ASSERT_NE (def, nullptr);
    EXPECT_EQ (def->width, 16);
    EXPECT_EQ (def->height, 16);
    GpuLockedRect rect;
    // The default texture is 256 zero pixels, fully transparent, so drawing it with alpha blending
    // leaves the picture unchanged.
    ASSERT_TRUE (def->texture->lockRect (0, rect));
    for (int i = 0; i < 16 * 16; ++i)
        EXPECT_EQ (static_cast<const uint32_t*> (rect.bits)[i], 0u);
    def->texture->unlockRect (0);

    const fixtures::Bytes junk = fixtures::undecodable ();
    // A well-formed picture, unlike the junk bytes: this one is turned down for its width of 8193,
    // not for its contents.
    const fixtures::Bytes wide = fixtures::png (8193, 1, std::vector<uint32_t> (8193, 0xFFFFFFFF));
    EXPECT_EQ (renderer->loadTexture (""), def);
    EXPECT_EQ (renderer->loadTexture ("no-such-picture.png"), def);
    EXPECT_EQ (renderer->loadTextureFromMemory (junk.data (), unsigned (junk.size ()), "unnamed"), def);
    EXPECT_EQ (renderer->loadTextureFromMemory (wide.data (), unsigned (wide.size ()), "unnamed"), def);
    // The one live texture is the default itself; failed loads return that shared record and
    // register nothing new.
    EXPECT_EQ (renderer->getLiveTextureCount (), 1);
    EXPECT_EQ (device ().liveTextures (), 1);
}

// 3 x 2 is not a power of two in width, so a loader that rounded sizes up would be caught here.
// The same bytes go through both the memory and the file path.
TEST_F (Renderer, PicturesLoadAtTheirOwnSizeFromMemoryAndFile)
{
    ASSERT_EQ (start (), 1);
    const std::vector<uint32_t> pixels (6, 0x80FF0000);
    const testsupport::TemporaryFolder folder;
    const std::string& dir = folder.path ();
    const struct
    {
        const char* name;
        fixtures::Bytes bytes;
    } cases[] = {{"a.png", fixtures::png (3, 2, pixels)},
                 {"a.bmp", fixtures::bmp (3, 2, pixels)},
                 {"a.tga", fixtures::tga (3, 2, pixels)}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ZS_TEXTURE* fromMemory = renderer->loadTextureFromMemory (c.bytes.data (), unsigned (c.bytes.size ()), "unnamed");
        ASSERT_NE (fromMemory, renderer->getDefaultTexture ());
        EXPECT_EQ (fromMemory->width, 3);
        EXPECT_EQ (fromMemory->height, 2);
        const std::string path = dir + "/" + c.name;
        ASSERT_TRUE (fixtures::writeFile (path, c.bytes));
        ZS_TEXTURE* fromFile = renderer->loadTexture (path.c_str ());
        ASSERT_NE (fromFile, renderer->getDefaultTexture ());
        EXPECT_EQ (fromFile->texture->width (), 3);
        EXPECT_EQ (renderer->releaseTexture (fromMemory), 1);
        EXPECT_EQ (renderer->releaseTexture (fromFile), 1);
    }
    // Both textures of each round were released, which leaves just the default.
    EXPECT_EQ (device ().liveTextures (), 1);
}

TEST_F (Renderer, ReleaseTouchesOnlyRegisteredRecordsOnce)
{
    ASSERT_EQ (start (), 1);
    ZS_TEXTURE* texture = renderer->createTexture (8, 8);
    ASSERT_NE (texture, nullptr);
    EXPECT_EQ (device ().liveTextures (), 2);
    // Shares the device texture of a registered record but lives at another address. Refusing it
    // shows that the look-up goes by the record, not by the texture inside.
    ZS_TEXTURE stranger {texture->texture, 8, 8};

    EXPECT_EQ (renderer->releaseTexture (nullptr), -1);
    EXPECT_EQ (renderer->releaseTexture (renderer->getDefaultTexture ()), -1);
    EXPECT_EQ (renderer->releaseTexture (&stranger), -1);
    EXPECT_FALSE (renderer->destroyTexture (&stranger));
    // Still the default and the created one: none of the refused calls released anything on the
    // device.
    EXPECT_EQ (device ().liveTextures (), 2);

    EXPECT_EQ (renderer->releaseTexture (texture), 1);
    EXPECT_EQ (renderer->releaseTexture (texture), -1); // read after free without the look-up
    EXPECT_FALSE (renderer->destroyTexture (texture));
    EXPECT_EQ (device ().liveTextures (), 1);
    EXPECT_EQ (renderer->getLiveTextureCount (), 1);
    // The default texture is still there and usable.
    ASSERT_EQ (renderer->beginFrame (), 1);
    // Drawing with the default proves that the refused release above left its device texture
    // alive.
    add (Quad (), renderer->getDefaultTexture (), 0x2432);
    renderer->endFrame ();
    ASSERT_EQ (draws ().size (), 1u);
    EXPECT_EQ (draws ()[0].texture, renderer->getDefaultTexture ()->texture);
}

TEST_F (Renderer, UploadHonoursThePitchAndSkipsAFailedLock)
{
    // Makes device rows longer than the picture's, so that a single copy of the whole block would
    // put the second row in the wrong place.
    options.texturePitchPadding = 12;
    ASSERT_EQ (start (), 1);
    ZS_TEXTURE* texture = renderer->createTexture (2, 2);
    ASSERT_NE (texture, nullptr);
    const uint32_t pixels[4] = {0xFF102030, 0x80405060, 0x00708090, 0xFFA0B0C0};

    device ().failNextTextureLock = true;
    // This upload uses up the failed lock. It must return without writing, so the next lock
    // succeeds and finds only zeros.
    texture->upload (pixels);
    GpuLockedRect rect;
    ASSERT_TRUE (texture->texture->lockRect (0, rect));
    // Two pixels of 4 bytes plus 12 of padding give a pitch of 20, so row 1 starts at byte 20, not
    // at byte 8.
    ASSERT_EQ (rect.pitch, 2 * 4 + 12);
    const auto* bytes = static_cast<const uint8_t*> (rect.bits);
    for (int i = 0; i < 2 * rect.pitch; ++i)
        EXPECT_EQ (bytes[i], 0) << i;
    texture->texture->unlockRect (0);

    texture->upload (pixels);
    ASSERT_TRUE (texture->texture->lockRect (0, rect));
    for (int y = 0; y < 2; ++y)
    {
        // bytes still holds the address from the first lock, so these checks rely on the device
        // handing out the same storage each time.
        const auto* row = reinterpret_cast<const uint32_t*> (bytes + y * rect.pitch);
        EXPECT_EQ (row[0], pixels[y * 2]);
        EXPECT_EQ (row[1], pixels[y * 2 + 1]);
        // Bytes 8 to 19 of each row must stay zero: upload may write a row's 8 bytes of pixels and
        // nothing beyond.
        for (int pad = 8; pad < rect.pitch; ++pad)
            EXPECT_EQ (bytes[y * rect.pitch + pad], 0) << "padding of row " << y;
    }
    texture->texture->unlockRect (0);
}

TEST_F (Renderer, LoadingBeforeInitWarnsOnceAndGivesTheFallback)
{
    ZS_TEXTURE* first = renderer->loadTexture ("picture.png");
    ZS_TEXTURE* second = renderer->loadTextureFromMemory ("x", 1, "unnamed");
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first, second);
    EXPECT_EQ (first->texture, nullptr);
    EXPECT_EQ (first->width, 16);
    EXPECT_EQ (first->height, 16);
    // Two loads but one message: the warning is given the first time only.
    ASSERT_EQ (messages.size (), 1u);
    EXPECT_EQ (messages[0], "error: defaultTexture not exist!!!");
    EXPECT_EQ (renderer->releaseTexture (first), -1);
}
}
