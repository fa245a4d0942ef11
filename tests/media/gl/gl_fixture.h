// A real window with the renderer on OpenGL, for the tests that read frames back.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdint>
#include <vector>

#include "engine/media/renderer.h"
#include "engine/os/gl_window.h"
#include "engine/os/video.h"

class GlRendererTest : public ::testing::Test
{
protected:
    static constexpr int kWidth = 1024, kHeight = 768;

    // One window for the whole program: the window layer keeps windows to the end.
    static inline void* window = nullptr;
    ZCRenderer* renderer = nullptr;

    void SetUp () override
    {
        if (!window)
        {
            // The caller may choose x11 under Xvfb; unset means the offscreen driver.
            setenv ("SDL_VIDEODRIVER", "offscreen", 0);
            ASSERT_TRUE (os::startVideo ());
            os::requestGlFramebuffer ();
            window = os::createWindow ("gl test", kWidth, kHeight, true);
        }
        ASSERT_NE (window, nullptr);
        ASSERT_TRUE (os::windowHasOpenGL (window));
        os::showWindow (window);
        renderer = new ZCRenderer;
        ASSERT_EQ (renderer->init (window, 0.1f, 0.0f), 1) << "no OpenGL context on driver " << os::videoDriver ();
        renderer->getDevice ()->setPacing (false);
        renderer->setClearColor (0xFF000000);
    }

    void TearDown () override
    {
        delete renderer;
        renderer = nullptr;
    }

    // The frame as drawn by draw(), read back before the present.
    template <typename Draw>
    std::vector<uint32_t> frame (Draw draw)
    {
        std::vector<uint32_t> pixels (size_t (kWidth) * kHeight, 0);
        EXPECT_EQ (renderer->beginFrame (), 1);
        draw ();
        renderer->flush ();
        EXPECT_TRUE (renderer->getDevice ()->captureFrame (pixels.data (), kWidth, kHeight));
        renderer->endFrame ();
        return pixels;
    }

    static uint32_t at (const std::vector<uint32_t>& pixels, int x, int y)
    {
        return pixels[size_t (y) * kWidth + size_t (x)];
    }

    // Each of red, green and blue within tolerance.
    static ::testing::AssertionResult near (uint32_t got, uint32_t want, int tolerance)
    {
        for (int shift : {16, 8, 0})
        {
            const int a = int ((got >> shift) & 0xFF), b = int ((want >> shift) & 0xFF);
            if (std::abs (a - b) > tolerance)
                return ::testing::AssertionFailure () << std::hex << "got " << (got & 0xFFFFFF) << ", want "
                                                      << (want & 0xFFFFFF);
        }
        return ::testing::AssertionSuccess ();
    }

    // An axis-aligned quad with texture coordinates u0..u1, v 0..1.
    void quad (float x, float y, float w, float h, ZS_TEXTURE* texture, uint32_t word, uint32_t color = 0xFFFFFFFF,
               float u0 = 0.0f, float u1 = 1.0f)
    {
        ZS_VERTEX v[4];
        const float xy[4][2] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        for (int k = 0; k < 4; ++k)
        {
            v[k].x = xy[k][0];
            v[k].y = xy[k][1];
            v[k].color = color;
            v[k].u = (k == 1 || k == 2) ? u1 : u0;
            v[k].v = k >= 2 ? 1.0f : 0.0f;
        }
        const unsigned short indices[6] = {0, 1, 2, 0, 2, 3};
        const ZS_RENDER_STATE state (word);
        renderer->addPrimitives (v, texture, &state, 4, indices, 6);
    }
};
