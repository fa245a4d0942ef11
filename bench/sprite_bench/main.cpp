// sprite_bench [--sprites N] [--seconds S]: how many rotated 32 x 32 sprites
// a second the engine's renderer draws, against SDL2's own batching renderer
// doing the same work in the same process. Both draw 1024 x 768 frames (vsync
// and pacing off) from one 256 x 256 atlas: clear, draw every sprite, present,
// read back one pixel so that the frame is really finished.
//
// The engine runs twice: with the drawables' own word, whose filter asks for
// anisotropic sampling where the device has it, and with linear filtering,
// which is what SDL2's linear scale mode samples with; only the second
// compares like with like.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <vector>

#include "engine/media/renderer.h"
#include "engine/os/gl_window.h"
#include "engine/os/video.h"

namespace
{
// The atlas is 256 / 32 = 8 cells wide and high. The literal 8 and 64 further down rest on that
// and have to change with these sizes.
constexpr int kWidth = 1024, kHeight = 768, kAtlas = 256, kSprite = 32;
using Clock = std::chrono::steady_clock;

// x and y are the centre of the sprite on the screen, angle is in radians and spin is what each
// frame adds to it.
struct Sprite
{
    float x, y, angle, spin;
    int cell; // which 32 x 32 cell of the atlas
};

// The seed is fixed, so every run of the program and each of its three measurements start from the
// same field.
std::vector<Sprite> makeSprites (int count)
{
    std::vector<Sprite> sprites (static_cast<size_t> (count));
    uint32_t seed = 12345;
    // A linear congruential generator that wraps modulo 2^32. Dropping the low eight bits leaves
    // 24, which a float holds exactly, so the result runs from 0 up to but not including 1, and
    // the cell below stays within 0 to 63.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return float (seed >> 8) / float (1u << 24);
    };
    for (Sprite& s : sprites)
    {
        s.x = next () * kWidth;
        s.y = next () * kHeight;
        s.angle = next () * 6.2831853f;
        s.spin = (next () - 0.5f) * 0.1f;
        s.cell = int (next () * 64) % 64;
    }
    return sprites;
}

std::vector<uint32_t> makeAtlas ()
{
    std::vector<uint32_t> pixels (size_t (kAtlas) * kAtlas);
    // Opaque ARGB with the column in red, the row in green and their exclusive or in blue: x = 3,
    // y = 5 gives 0xFF030506.
    for (int y = 0; y < kAtlas; ++y)
        for (int x = 0; x < kAtlas; ++x)
            pixels[size_t (y) * kAtlas + size_t (x)] =
                0xFF000000u | uint32_t (x) << 16 | uint32_t (y) << 8 | uint32_t ((x ^ y) & 0xFF);
    return pixels;
}

// Frames until seconds have passed; returns sprites a second.
template <typename Frame>
double measure (int sprites, double seconds, Frame frame)
{
    frame (); // warm-up: first uploads, shader compilation
    int frames = 0;
    const auto start = Clock::now ();
    double elapsed = 0;
    // The clock is read after each whole frame, so the last one may run past the limit, but it
    // counts in both frames and elapsed. At least one frame is timed. 10,000 sprites over 300
    // frames in 3 s give 1,000,000.
    do
    {
        frame ();
        ++frames;
        elapsed = std::chrono::duration<double> (Clock::now () - start).count ();
    } while (elapsed < seconds);
    return double (sprites) * frames / elapsed;
}

constexpr uint32_t kDrawableWord = 0x2432; // blending, anisotropic filter, textured, triangles
constexpr uint32_t kLinearWord = 0x2422;   // the same with the linear filter

// Works on its own copy of the sprites, so the angles it advances do not carry over into the next
// measurement. Returns -1 when the window or the renderer cannot be set up, which main turns into
// exit code 3.
double runEngine (std::vector<Sprite> sprites, double seconds, uint32_t stateWord)
{
    os::requestGlFramebuffer ();
    void* window = os::createWindow ("sprite_bench engine", kWidth, kHeight, true);
    if (!window)
        return -1;
    os::showWindow (window);
    ZCRenderer renderer;
    if (renderer.init (window, 0.1f, 0.0f) != 1)
        return -1;
    renderer.getDevice ()->setPacing (false);
    renderer.setClearColor (0xFF000000);
    ZS_TEXTURE* atlas = renderer.createTexture (kAtlas, kAtlas);
    atlas->upload (makeAtlas ().data ());
    const ZS_RENDER_STATE word (stateWord);
    const unsigned short indices[6] = {0, 1, 2, 0, 2, 3};
    ZS_TRANSFORM transform;
    transform.setAnchor (kSprite / 2, kSprite / 2, 0);
    const double rate = measure (int (sprites.size ()), seconds, [&] {
        renderer.beginFrame ();
        for (Sprite& s : sprites)
        {
            s.angle += s.spin;
            transform.setPosition (s.x, s.y, 0);
            transform.setRotationZ (s.angle);
            renderer.setModelTransform (&transform);
            // Cell 10 is column 2, row 1, so u0 = 0.25 and v0 = 0.125.
            const float u0 = float (s.cell % 8) / 8, v0 = float (s.cell / 8) / 8, d = 1.0f / 8;
            ZS_VERTEX v[4];
            // The corners go round the square in the same order in xy and uv, and the indices
            // above cut it into the triangles 0 1 2 and 0 2 3.
            const float xy[4][2] = {{0, 0}, {kSprite, 0}, {kSprite, kSprite}, {0, kSprite}};
            const float uv[4][2] = {{u0, v0}, {u0 + d, v0}, {u0 + d, v0 + d}, {u0, v0 + d}};
            for (int k = 0; k < 4; ++k)
            {
                v[k].x = xy[k][0];
                v[k].y = xy[k][1];
                v[k].u = uv[k][0];
                v[k].v = uv[k][1];
            }
            renderer.addPrimitives (v, atlas, &word, 4, indices, 6);
        }
        renderer.endFrame ();
        uint8_t pixel[4];
        glReadPixels (0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    });
    renderer.releaseTexture (atlas);
    return rate;
}

double runSdl (std::vector<Sprite> sprites, double seconds)
{
    // The hints are set before SDL_CreateRenderer because SDL reads them while it creates the
    // renderer; set later, they would not change this one.
    SDL_SetHint (SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint (SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint (SDL_HINT_RENDER_VSYNC, "0");
    SDL_Window* window = SDL_CreateWindow ("sprite_bench sdl2", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
    if (!window)
        return -1;
    SDL_Renderer* renderer = SDL_CreateRenderer (window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer)
    {
        // Printed before the window is destroyed, since another SDL call could replace the error
        // text.
        std::fprintf (stderr, "sprite_bench: SDL2 renderer: %s\n", SDL_GetError ());
        SDL_DestroyWindow (window);
        return -1;
    }
    SDL_Texture* atlas = SDL_CreateTexture (renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kAtlas, kAtlas);
    const std::vector<uint32_t> pixels = makeAtlas ();
    SDL_UpdateTexture (atlas, nullptr, pixels.data (), kAtlas * 4);
    SDL_SetTextureBlendMode (atlas, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode (atlas, SDL_ScaleModeLinear);
    const SDL_FPoint centre {kSprite / 2.0f, kSprite / 2.0f};
    const double rate = measure (int (sprites.size ()), seconds, [&] {
        SDL_SetRenderDrawColor (renderer, 0, 0, 0, 255);
        SDL_RenderClear (renderer);
        for (Sprite& s : sprites)
        {
            s.angle += s.spin;
            const SDL_Rect source {(s.cell % 8) * kSprite, (s.cell / 8) * kSprite, kSprite, kSprite};
            // SDL places a sprite by its top left corner and turns it in degrees, so half a sprite
            // is taken off the centre and the shared radians are converted in the call: 0.5 rad is
            // about 28.65 degrees.
            const SDL_FRect target {s.x - kSprite / 2.0f, s.y - kSprite / 2.0f, float (kSprite), float (kSprite)};
            SDL_RenderCopyExF (renderer, atlas, &source, &target, double (s.angle) * 180.0 / std::numbers::pi,
                               &centre, SDL_FLIP_NONE);
        }
        SDL_RenderPresent (renderer);
        const SDL_Rect one {0, 0, 1, 1};
        uint32_t pixel = 0;
        SDL_RenderReadPixels (renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    });
    // The texture belongs to the renderer and the renderer draws to the window, so they are
    // destroyed in that order.
    SDL_DestroyTexture (atlas);
    SDL_DestroyRenderer (renderer);
    SDL_DestroyWindow (window);
    return rate;
}
}

int main (int argc, char** argv)
{
    int sprites = 10000;
    double seconds = 3.0;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp (argv[i], "--sprites") == 0 && i + 1 < argc)
            sprites = std::atoi (argv[++i]);
        else if (std::strcmp (argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::atof (argv[++i]);
        else
        {
            std::fprintf (stderr, "usage: sprite_bench [--sprites N] [--seconds S]\n");
            return 1;
        }
    }
    // atoi and atof return 0 for text that is no number, so such arguments end here too. Written
    // as !(seconds > 0), the test also rejects NaN, with which measure would stop after one timed
    // frame.
    if (sprites <= 0 || !(seconds > 0))
    {
        std::fprintf (stderr, "sprite_bench: N and S must be positive\n");
        return 1;
    }
    // The last argument, 0, keeps a driver already chosen in the environment. The variable has to
    // be in place before the video starts.
    setenv ("SDL_VIDEODRIVER", "offscreen", 0);
    if (!os::startVideo ())
        return 3;
    const std::vector<Sprite> field = makeSprites (sprites);
    const double engine = runEngine (field, seconds, kDrawableWord);
    const double linear = runEngine (field, seconds, kLinearWord);
    const double sdl = runSdl (field, seconds);
    if (engine <= 0 || linear <= 0 || sdl <= 0)
    {
        std::fprintf (stderr, "sprite_bench: no OpenGL on driver %s\n", os::videoDriver ());
        return 3;
    }
    std::printf ("sprites %d, driver %s\n", sprites, os::videoDriver ());
    std::printf ("engine: %.0f sprites/s\n", engine);
    std::printf ("sdl2: %.0f sprites/s\n", sdl);
    std::printf ("ratio engine/sdl2: %.2f\n", engine / sdl);
    std::printf ("engine (same filtering): %.0f sprites/s\n", linear);
    std::printf ("ratio engine/sdl2 (same filtering): %.2f\n", linear / sdl);
    return 0;
}
