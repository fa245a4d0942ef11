#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <string>
#include <mutex>
#include <thread>

#include "engine/gpu/frame_pacer.h"
#include "tests/common/time_limit.h"
#include "tests/media/gl/gl_fixture.h"

namespace
{
using GlRenderer = GlRendererTest;

constexpr uint32_t kPointWord = 0x2402;    // blend, filter 0, textured, triangles
constexpr uint32_t kTexturedWord = 0x2432; // the drawables' word (filter 3)
constexpr uint32_t kRectWord = 0x2032;     // untextured

ZS_TEXTURE* solidTexture (ZCRenderer& renderer, int w, int h, const std::vector<uint32_t>& pixels)
{
    ZS_TEXTURE* t = renderer.createTexture (w, h);
    if (t)
        t->upload (pixels.data ());
    return t;
}

TEST_F (GlRenderer, ClearsAndFillsWithTheGivenColours)
{
    renderer->setClearColor (0xFF336699);
    auto pixels = frame ([] {});
    EXPECT_TRUE (near (at (pixels, 0, 0), 0x336699, 1));
    EXPECT_TRUE (near (at (pixels, 1023, 767), 0x336699, 1));

    pixels = frame ([&] { quad (0, 0, 1024, 768, nullptr, kRectWord, 0xFFFF0000); });
    EXPECT_TRUE (near (at (pixels, 512, 384), 0xFF0000, 0));
    EXPECT_TRUE (near (at (pixels, 1023, 0), 0xFF0000, 0));
    EXPECT_TRUE (near (at (pixels, 0, 767), 0xFF0000, 0));
    EXPECT_EQ (glGetError (), GLenum (GL_NO_ERROR));
}

TEST_F (GlRenderer, PointFilteredTexelsLandInTheirCorners)
{
    ZS_TEXTURE* t = solidTexture (*renderer, 2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
    ASSERT_NE (t, nullptr);
    const auto pixels = frame ([&] { quad (100, 100, 64, 64, t, kPointWord); });
    EXPECT_TRUE (near (at (pixels, 101, 101), 0xFF0000, 0));
    EXPECT_TRUE (near (at (pixels, 162, 101), 0x00FF00, 0));
    EXPECT_TRUE (near (at (pixels, 101, 162), 0x0000FF, 0));
    EXPECT_TRUE (near (at (pixels, 162, 162), 0xFFFFFF, 0));
}

TEST_F (GlRenderer, BlendModesOverAKnownBackground)
{
    const uint32_t background = 0xFF204060;
    const uint32_t texel = 0x80C08040;
    ZS_TEXTURE* t = solidTexture (*renderer, 4, 4, std::vector<uint32_t> (16, texel));
    ASSERT_NE (t, nullptr);
    renderer->setClearColor (background);
    const auto pixels = frame ([&] {
        quad (0, 0, 64, 64, t, kTexturedWord);                        // normal
        quad (100, 0, 64, 64, t, kTexturedWord | 1u << 2);            // additive
        quad (200, 0, 64, 64, nullptr, kRectWord, 0x80FF0000);        // untextured
        quad (300, 0, 64, 64, t, kTexturedWord, 0xFF808080);          // tinted
    });
    const auto channel = [] (uint32_t c, int shift) { return float ((c >> shift) & 0xFF); };
    const float a = 128.0f / 255.0f;
    for (int shift : {16, 8, 0})
    {
        const float bg = channel (background, shift), tx = channel (texel, shift);
        const float want[4] = {tx * a + bg * (1 - a), std::min (255.0f, tx * a + bg),
                               channel (0xFF0000, shift) * a + bg * (1 - a),
                               tx * (128.0f / 255.0f) * a + bg * (1 - a)};
        for (int i = 0; i < 4; ++i)
        {
            const float got = channel (at (pixels, i * 100 + 32, 32), shift);
            EXPECT_NEAR (got, want[i], 2.0f) << "quad " << i << " channel shift " << shift;
        }
    }
}

TEST_F (GlRenderer, WrapRepeatsWhereClampHoldsTheEdge)
{
    ZS_TEXTURE* t = solidTexture (*renderer, 2, 1, {0xFFFF0000, 0xFF00FF00});
    ASSERT_NE (t, nullptr);
    // u runs 0..2 over 128 pixels: pixel 80 is u = 1.25.
    const auto pixels = frame ([&] {
        quad (0, 0, 128, 16, t, kPointWord, 0xFFFFFFFF, 0.0f, 2.0f);                 // clamp
        quad (0, 100, 128, 16, t, kPointWord | 3u << 15, 0xFFFFFFFF, 0.0f, 2.0f);    // wrap u and v
    });
    EXPECT_TRUE (near (at (pixels, 16, 8), 0xFF0000, 0));
    EXPECT_TRUE (near (at (pixels, 80, 8), 0x00FF00, 0));
    EXPECT_TRUE (near (at (pixels, 16, 108), 0xFF0000, 0));
    EXPECT_TRUE (near (at (pixels, 80, 108), 0xFF0000, 0));
    EXPECT_TRUE (near (at (pixels, 112, 108), 0x00FF00, 0));
}

TEST_F (GlRenderer, LightingTexturingAndPointSpritesFollowEachDraw)
{
    constexpr uint32_t kLit = 1u << 11;
    constexpr uint32_t kPointListWord = 0x0402;   // blend, filter 0, textured, points
    constexpr uint32_t kPointSpriteWord = 0x3402; // the same as point sprites
    // 3 x 3 red, the centre texel green: a one-pixel point sprite samples its middle.
    std::vector<uint32_t> texels (9, 0xFFFF0000);
    texels[4] = 0xFF00FF00;
    ZS_TEXTURE* t = solidTexture (*renderer, 3, 3, texels);
    ASSERT_NE (t, nullptr);
    renderer->setClearColor (0xFF808080);
    const auto point = [&] (float x, float y, uint32_t word) {
        ZS_VERTEX v; // u, v = 0: the corner texel
        v.x = x + 0.5f;
        v.y = y + 0.5f;
        const ZS_RENDER_STATE state (word);
        renderer->addPrimitives (&v, t, &state, 1, nullptr, 0);
    };
    // Each draw changes what the one before set, and is then undone.
    const auto pixels = frame ([&] {
        quad (0, 0, 32, 32, t, kPointWord | kLit);
        quad (100, 0, 32, 32, t, kPointWord);
        quad (200, 0, 32, 32, nullptr, kRectWord | kLit, 0xFF0000FF);
        quad (300, 0, 32, 32, nullptr, kRectWord, 0xFF0000FF);
        point (400, 10, kPointListWord);
        point (410, 10, kPointSpriteWord);
        point (420, 10, kPointListWord);
        quad (500, 0, 32, 32, t, kPointWord);
    });
    const struct
    {
        int x, y;
        uint32_t want;
        const char* what;
    } cases[] = {
        {16, 16, 0x000000, "lit texture: black"},
        {116, 16, 0x00FF00, "unlit again: the centre texel"},
        {101, 1, 0xFF0000, "unlit again: the corner texel"},
        {216, 16, 0x000000, "lit, untextured: black"},
        {316, 16, 0x0000FF, "unlit, untextured: the vertex colour"},
        {400, 10, 0xFF0000, "point: the vertex's texel"},
        {410, 10, 0x00FF00, "point sprite: the middle of the texture"},
        {420, 10, 0xFF0000, "point after the sprite: the vertex's texel"},
        {401, 10, 0x808080, "beside the point: the background"},
        {516, 16, 0x00FF00, "triangles after points: their own coordinates"},
        {501, 1, 0xFF0000, "triangles after points: the corner texel"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE (near (at (pixels, c.x, c.y), c.want, 1)) << c.what;
    EXPECT_EQ (glGetError (), GLenum (GL_NO_ERROR));
}

TEST_F (GlRenderer, DepthTestsAgainstWhatTheFrameDrewSinceItsClear)
{
    constexpr uint32_t kDepthWord = kRectWord | 1u << 9;
    // A 200 x 200 square about the centre at z (smaller z is farther).
    const auto square = [&] (float z, uint32_t color, uint32_t word) {
        ZS_VERTEX v[4];
        const float xy[4][2] = {{412, 284}, {612, 284}, {612, 484}, {412, 484}};
        for (int k = 0; k < 4; ++k)
        {
            v[k].x = xy[k][0];
            v[k].y = xy[k][1];
            v[k].z = z;
            v[k].color = color;
        }
        const unsigned short indices[6] = {0, 1, 2, 0, 2, 3};
        const ZS_RENDER_STATE state (word);
        renderer->addPrimitives (v, nullptr, &state, 4, indices, 6);
    };
    auto pixels = frame ([&] {
        square (0, 0xFFFF0000, kDepthWord);
        square (-200, 0xFF00FF00, kDepthWord); // behind the red one
    });
    EXPECT_TRUE (near (at (pixels, 512, 384), 0xFF0000, 0)) << "the farther square is hidden";
    // A new frame starts from a cleared depth buffer, also when its first
    // draws do not test depth.
    pixels = frame ([&] {
        square (0, 0xFF0000FF, kRectWord);
        square (-200, 0xFF00FF00, kDepthWord);
    });
    EXPECT_TRUE (near (at (pixels, 512, 384), 0x00FF00, 0)) << "last frame's depth is gone";
    pixels = frame ([&] { square (-200, 0xFFFFFF00, kDepthWord); });
    EXPECT_TRUE (near (at (pixels, 512, 384), 0xFFFF00, 0)) << "a frame of depth-tested draws only";
    EXPECT_EQ (glGetError (), GLenum (GL_NO_ERROR));
}

TEST_F (GlRenderer, QuadCoversExactlyItsPixels)
{
    const auto pixels = frame ([&] {
        quad (0, 0, 16, 16, nullptr, kRectWord, 0xFFFFFFFF);
        quad (600, 500, 16, 16, nullptr, kRectWord, 0xFFFFFFFF);
    });
    for (int ox : {0, 600})
    {
        const int oy = ox ? 500 : 0;
        for (int y = oy; y < oy + 18; ++y)
            for (int x = ox; x < ox + 18; ++x)
            {
                const bool inside = x < ox + 16 && y < oy + 16;
                ASSERT_TRUE (near (at (pixels, x, y), inside ? 0xFFFFFF : 0, 0)) << x << "," << y;
            }
        if (ox)
        {
            EXPECT_TRUE (near (at (pixels, ox - 1, oy), 0, 0));
            EXPECT_TRUE (near (at (pixels, ox, oy - 1), 0, 0));
        }
    }
}

TEST_F (GlRenderer, TexturesMadeOnAnotherThreadShowAfterTheNextBegin)
{
    struct Handover
    {
        std::mutex lock;
        ZS_TEXTURE* ready = nullptr;           // filled, not yet drawn
        uint32_t readyColor = 0;
        std::vector<ZS_TEXTURE*> done;         // drawn, to be released by the worker
        std::atomic<bool> stop {false};
        std::atomic<int> made {0};
    } h;
    std::thread worker ([&] {
        uint32_t n = 0;
        while (!h.stop)
        {
            std::vector<ZS_TEXTURE*> done;
            bool wanted = false;
            {
                std::lock_guard<std::mutex> guard (h.lock);
                done.swap (h.done);
                wanted = h.ready == nullptr;
            }
            for (ZS_TEXTURE* t : done)
                EXPECT_EQ (renderer->releaseTexture (t), 1);
            if (!wanted)
            {
                std::this_thread::yield ();
                continue;
            }
            ++n;
            const uint32_t color = 0xFF000000u | (n * 0x2F1B07u & 0xFFFFFF);
            ZS_TEXTURE* t = renderer->createTexture (8, 8);
            if (!t)
                continue;
            t->upload (std::vector<uint32_t> (64, color).data ());
            ++h.made;
            std::lock_guard<std::mutex> guard (h.lock);
            h.ready = t;
            h.readyColor = color;
        }
    });

    // A hundred frames at least, and on until more than ten of them drew a
    // texture of the worker's, however slowly a busy machine runs it.
    int shown = 0;
    const auto end = std::chrono::steady_clock::now () + zctest::timeLimit (std::chrono::seconds (60));
    for (int f = 0; f < 100 || (shown <= 10 && std::chrono::steady_clock::now () < end); ++f)
    {
        ZS_TEXTURE* t = nullptr;
        uint32_t color = 0;
        {
            std::lock_guard<std::mutex> guard (h.lock);
            std::swap (t, h.ready);
            color = h.readyColor;
        }
        std::vector<uint32_t> pixels (size_t (kWidth) * kHeight);
        ASSERT_EQ (renderer->beginFrame (), 1);
        if (t)
            quad (10, 10, 32, 32, t, kPointWord);
        renderer->flush ();
        ASSERT_TRUE (renderer->getDevice ()->captureFrame (pixels.data (), kWidth, kHeight));
        renderer->endFrame ();
        if (t)
        {
            EXPECT_TRUE (near (at (pixels, 20, 20), color, 0)) << "frame " << f;
            ++shown;
            std::lock_guard<std::mutex> guard (h.lock);
            h.done.push_back (t);
        }
    }
    h.stop = true;
    worker.join ();
    {
        std::lock_guard<std::mutex> guard (h.lock);
        for (ZS_TEXTURE* t : h.done)
            EXPECT_EQ (renderer->releaseTexture (t), 1);
        if (h.ready)
        {
            EXPECT_EQ (renderer->releaseTexture (h.ready), 1);
        }
    }
    EXPECT_GT (shown, 10);
    EXPECT_EQ (renderer->getLiveTextureCount (), 1);
    // Let the device drop what was released, then look for GL errors.
    ASSERT_EQ (renderer->beginFrame (), 1);
    renderer->endFrame ();
    EXPECT_EQ (glGetError (), GLenum (GL_NO_ERROR));
}

// The resident set in KiB, from the kernel's account of this process.
long residentKb ()
{
    std::ifstream status ("/proc/self/status");
    for (std::string key; status >> key;)
    {
        long kb = 0;
        if (key == "VmRSS:" && status >> kb)
            return kb;
    }
    return -1;
}

// The address sanitizer's quarantine and shadow memory swamp the resident
// set, so the memory figures are read in the normal build only.
#if defined(__SANITIZE_ADDRESS__)
#define SKIP_UNDER_ASAN() GTEST_SKIP () << "resident-set figures under the address sanitizer"
#else
#define SKIP_UNDER_ASAN() (void) 0
#endif

// A present is where the frame's commands go out: a back buffer that is
// never shown (a pbuffer) must not keep every earlier frame's draws queued.
TEST_F (GlRenderer, PresentedFramesLeaveNothingQueued)
{
    SKIP_UNDER_ASAN ();
    ZS_TEXTURE* red = solidTexture (*renderer, 4, 4, std::vector<uint32_t> (16, 0xFFFF0000));
    ZS_TEXTURE* blue = solidTexture (*renderer, 4, 4, std::vector<uint32_t> (16, 0xFF0000FF));
    ASSERT_TRUE (red && blue);
    // Two textures in turn, every 50 quads: 20 draw calls a frame.
    const auto frames = [&] (int count) {
        for (int f = 0; f < count; ++f)
        {
            ASSERT_EQ (renderer->beginFrame (), 1);
            for (int i = 0; i < 1000; ++i)
                quad (float (i % 10) * 100.0f, float (i % 7) * 100.0f, 120.0f, 120.0f, (i / 50) % 2 ? red : blue, kPointWord);
            renderer->endFrame ();
        }
    };
    frames (10);
    const long before = residentKb ();
    frames (60);
    const long grown = residentKb () - before;
    ASSERT_GE (before, 0);
    EXPECT_LT (grown, 24 * 1024) << "KiB more after 60 frames of 20 draws";
    EXPECT_EQ (renderer->releaseTexture (red), 1);
    EXPECT_EQ (renderer->releaseTexture (blue), 1);
}

// At most one frame stays in flight, whatever a swap does with the commands
// (a pbuffer's sends nothing on): once the next frame is presented, all of a
// frame's commands have run. The wait for it is bounded at a second, so a
// present that took that long proves nothing either way.
TEST_F (GlRenderer, AFrameHasRunOnceTheNextIsPresented)
{
    using Clock = std::chrono::steady_clock;
    // Enough blended full-screen fills that the frame is not over by itself
    // before the next one is presented.
    ASSERT_EQ (renderer->beginFrame (), 1);
    for (int i = 0; i < 200; ++i)
        quad (0.0f, 0.0f, 1024.0f, 768.0f, nullptr, kRectWord, 0x80FF0000);
    renderer->flush ();
    GLsync marker = glFenceSync (GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    ASSERT_NE (marker, nullptr);
    renderer->endFrame ();

    ASSERT_EQ (renderer->beginFrame (), 1);
    const Clock::time_point start = Clock::now ();
    renderer->endFrame ();
    const Clock::duration presenting = Clock::now () - start;
    GLint status = 0;
    glGetSynciv (marker, GL_SYNC_STATUS, 1, nullptr, &status);
    glDeleteSync (marker);
    if (presenting < std::chrono::seconds (1))
    {
        EXPECT_EQ (status, GL_SIGNALED) << "the frame before the last present has not run";
    }
    EXPECT_EQ (glGetError (), GLenum (GL_NO_ERROR));
}

// The drawables' anisotropic filter comes out linear on GL: one level,
// drawn near its size, gains nothing from more samples of it.
TEST_F (GlRenderer, AnisotropicRequestsSampleOnce)
{
    ZS_TEXTURE* t = solidTexture (*renderer, 4, 4, std::vector<uint32_t> (16, 0xFF0000FF));
    ASSERT_NE (t, nullptr);
    const auto pixels = frame ([&] { quad (10, 10, 64, 64, t, kTexturedWord); });
    EXPECT_TRUE (near (at (pixels, 40, 40), 0x0000FF, 0));
    GLint bound = 0;
    glGetIntegerv (GL_SAMPLER_BINDING, &bound);
    ASSERT_NE (bound, 0);
    GLfloat level = 0.0f;
    glGetSamplerParameterfv (GLuint (bound), GL_TEXTURE_MAX_ANISOTROPY, &level);
    EXPECT_EQ (level, 1.0f);
    EXPECT_EQ (renderer->releaseTexture (t), 1);
}

// Once GL has a texture's pixels the device keeps no copy of its own; a
// later upload still replaces the whole picture.
TEST_F (GlRenderer, UploadedTexturesLeaveNoCopyBehind)
{
    SKIP_UNDER_ASAN ();
    constexpr int kCount = 32, kSide = 512; // 32 MiB of pixels
    const long before = residentKb ();
    std::vector<ZS_TEXTURE*> textures;
    for (int i = 0; i < kCount; ++i)
        textures.push_back (solidTexture (*renderer, kSide, kSide, std::vector<uint32_t> (kSide * kSide, 0xFF00FF00)));
    frame ([&] {
        for (ZS_TEXTURE* t : textures)
            quad (0, 0, 8, 8, t, kPointWord);
    });
    // Freed heap blocks stay resident until the allocator gives them back.
    malloc_trim (0);
    const long grown = residentKb () - before;
    ASSERT_GE (before, 0);
    // GL's copy is 32 MiB, with the software rasterizer's own overhead
    // about 50; the device's copy would add 32 more.
    EXPECT_LT (grown, 64 * 1024) << "KiB more for 32 MiB of textures";

    textures[0]->upload (std::vector<uint32_t> (kSide * kSide, 0xFFFF0000).data ());
    const auto pixels = frame ([&] { quad (100, 100, 64, 64, textures[0], kPointWord); });
    EXPECT_TRUE (near (at (pixels, 130, 130), 0xFF0000, 0));
    for (ZS_TEXTURE* t : textures)
        EXPECT_EQ (renderer->releaseTexture (t), 1);
}

// Paced, presents never come faster than 60 a second: each slot begins at
// least one slot, less the slack, after the one before, however loaded the
// machine is. Unpaced, nothing holds them: some run of as many presents ends
// sooner than pacing ever allows (a busy machine may need a few runs).
TEST_F (GlRenderer, PacingHoldsPresentsToSixtyASecondAndOffItHoldsNone)
{
    using Clock = std::chrono::steady_clock;
    constexpr int kPresents = 30;
    const auto run = [&] {
        const auto start = Clock::now ();
        for (int i = 0; i < kPresents; ++i)
        {
            EXPECT_EQ (renderer->beginFrame (), 1);
            renderer->endFrame ();
        }
        return Clock::now () - start;
    };
    const auto least = (kPresents - 1) * (gpu::FramePacer::kSlot - gpu::FramePacer::kSlack);
    renderer->getDevice ()->setPacing (true);
    const auto paced = run ();
    EXPECT_GE (paced, least) << std::chrono::duration<double> (paced).count () << " s";
    renderer->getDevice ()->setPacing (false);
    EXPECT_TRUE (zctest::waitFor ([&] { return run () < least; }, std::chrono::seconds (30), {}))
        << "no run of " << kPresents << " unpaced presents was quicker than pacing allows";
}
}
