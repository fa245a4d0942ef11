// make_gui RECIPE OUTDIR --font-dir DIR
//
// Draws the interface pictures its recipe names, one <picture kind=".."> each:
// the pointer, the ear tile and line, a pack's felt background, particle
// sprites and the loading screen's pictures.
#include <cmath>
#include <string>

#include "tools/art/recipe.h"
#include "tools/art/true_type.h"

namespace
{
using namespace art;

constexpr double kPi = 3.141592653589793;

// A small seeded generator: the same seed, the same pictures.
struct Noise
{
    uint32_t state;
    float next ()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float> (state & 0xFFFFFF) / 16777216.0f;
    }
};

uint8_t channel (float v)
{
    return static_cast<uint8_t> (std::lround (std::clamp (v, 0.0f, 255.0f)));
}

Rgba scaled (Rgba c, float k)
{
    return Rgba {channel (c.r * k), channel (c.g * k), channel (c.b * k), c.a};
}

void cursor (Canvas& c, const pugi::xml_node& p)
{
    Rgba fillColor = color (p, "color", Rgba {255, 255, 255, 255});
    Rgba edge = color (p, "edge", Rgba {0, 0, 0, 255});
    // An arrow with its tip on the top-left pixel: the hot spot of the pointer.
    std::vector<float> outer = {0, 0, 0, 26, 7, 20, 11.5f, 30, 16, 28, 11.5f, 18.5f, 20, 18.5f};
    std::vector<float> inner = {1.5f, 3.5f, 1.5f, 22.5f, 7.5f, 17, 12.3f, 27.5f, 14, 26.8f, 9.3f, 17, 16.5f, 17};
    c.fill (0, 0, c.width (), c.height (), polygon (outer), edge);
    c.fill (0, 0, c.width (), c.height (), polygon (inner), fillColor);
}

void earTile (Canvas& c, const pugi::xml_node& p)
{
    Rgba a = color (p, "a"), b = color (p, "b");
    float w = static_cast<float> (c.width ()), h = static_cast<float> (c.height ());
    // Whole periods across the tile, so that it repeats without a seam.
    for (int y = 0; y < c.height (); ++y)
        for (int x = 0; x < c.width (); ++x)
        {
            float u = static_cast<float> (std::sin (2.0 * kPi * (x / w + y / h)) * 0.5 + 0.5);
            float v = static_cast<float> (std::sin (2.0 * kPi * 2.0 * (x / w - y / h)) * 0.5 + 0.5);
            float k = 0.6f * u + 0.4f * v;
            c.set (x, y, Rgba {channel (a.r + (b.r - a.r) * k), channel (a.g + (b.g - a.g) * k),
                               channel (a.b + (b.b - a.b) * k), 255});
        }
}

void earLine (Canvas& c, const pugi::xml_node& p)
{
    Rgba a = color (p, "a"), b = color (p, "b");
    float w = static_cast<float> (c.width ());
    for (int x = 0; x < c.width (); ++x)
    {
        // Light in the middle, dark at both sides.
        float k = 1.0f - std::fabs ((x + 0.5f) / w * 2.0f - 1.0f);
        Rgba col {channel (a.r + (b.r - a.r) * k), channel (a.g + (b.g - a.g) * k), channel (a.b + (b.b - a.b) * k), 255};
        for (int y = 0; y < c.height (); ++y)
            c.set (x, y, col);
    }
}

// A base colour with seeded grain, darker towards the corners.
void felt (Canvas& c, const pugi::xml_node& p)
{
    Rgba base = color (p, "color");
    Noise noise {static_cast<uint32_t> (integer (p, "seed", 1, 0x7FFFFFFF, 1))};
    float grain = static_cast<float> (number (p, "grain", 0.0, 0.5, 0.06));
    float vignette = static_cast<float> (number (p, "vignette", 0.0, 1.0, 0.35));
    float cx = c.width () / 2.0f, cy = c.height () / 2.0f;
    float far = std::sqrt (cx * cx + cy * cy);
    for (int y = 0; y < c.height (); ++y)
        for (int x = 0; x < c.width (); ++x)
        {
            float d = std::sqrt ((x - cx) * (x - cx) + (y - cy) * (y - cy)) / far;
            float k = (1.0f - vignette * d * d) * (1.0f + grain * (noise.next () * 2.0f - 1.0f));
            c.set (x, y, scaled (base, k));
        }
}

// A round, soft-edged dot of the colour, fading to transparent.
void glow (Canvas& c, Rgba col, float power)
{
    float cx = c.width () / 2.0f, cy = c.height () / 2.0f, r = std::min (cx, cy);
    for (int y = 0; y < c.height (); ++y)
        for (int x = 0; x < c.width (); ++x)
        {
            float d = std::sqrt ((x + 0.5f - cx) * (x + 0.5f - cx) + (y + 0.5f - cy) * (y + 0.5f - cy)) / r;
            if (d < 1.0f)
                c.blend (x, y, col, std::pow (1.0f - d, power));
        }
}

void particle (Canvas& c, const pugi::xml_node& p, const std::string& kind)
{
    Rgba col = color (p, "color", Rgba {255, 255, 255, 255});
    float cx = c.width () / 2.0f, cy = c.height () / 2.0f, r = std::min (cx, cy);
    if (kind == "particle_dot")
        glow (c, col, 1.5f);
    else if (kind == "particle_spark")
    {
        glow (c, col, 3.0f);
        c.fill (0, 0, c.width (), c.height (), polygon ({cx - 1.0f, 0, cx + 1.0f, 0, cx + 1.0f, 2 * cy, cx - 1.0f, 2 * cy}),
                Rgba {col.r, col.g, col.b, 200});
        c.fill (0, 0, c.width (), c.height (), polygon ({0, cy - 1.0f, 2 * cx, cy - 1.0f, 2 * cx, cy + 1.0f, 0, cy + 1.0f}),
                Rgba {col.r, col.g, col.b, 200});
    }
    else
    {
        glow (c, Rgba {col.r, col.g, col.b, 110}, 2.0f);
        c.fill (0, 0, c.width (), c.height (), star (cx, cy, r * 0.95f, r * 0.4f, 5), col);
    }
}

// Dark at the top, lighter at the bottom.
void gradient (Canvas& c, const pugi::xml_node& p)
{
    Rgba top = color (p, "top"), bottom = color (p, "bottom");
    for (int y = 0; y < c.height (); ++y)
    {
        float k = static_cast<float> (y) / static_cast<float> (std::max (c.height () - 1, 1));
        Rgba col {channel (top.r + (bottom.r - top.r) * k), channel (top.g + (bottom.g - top.g) * k),
                  channel (top.b + (bottom.b - top.b) * k), 255};
        for (int x = 0; x < c.width (); ++x)
            c.set (x, y, col);
    }
}

void logo (Canvas& c, const pugi::xml_node& p, const Arguments& args)
{
    TrueTypeFont font (args.fontDir + "/" + text (p, "font"));
    std::string title = text (p, "text");
    Rgba col = color (p, "color"), shadow = color (p, "shadow", Rgba {0, 0, 0, 160});
    float scale = font.scaleForHeight (c.height () * 0.7f);
    int box[4];
    font.textBox (title, scale, box);
    if (box[2] - box[0] > c.width () - 8)
    {
        scale *= static_cast<float> (c.width () - 8) / static_cast<float> (box[2] - box[0]);
        font.textBox (title, scale, box);
    }
    float x = (c.width () - (box[2] - box[0])) / 2.0f - box[0];
    float base = (c.height () - (box[3] - box[1])) / 2.0f - box[1];
    font.drawText (c, title, x + 3.0f, base + 3.0f, scale, shadow);
    font.drawText (c, title, x, base, scale, col);
}

// frames cells in a row, each a ring of dots with the bright one a step on.
void spinner (Canvas& c, const pugi::xml_node& p)
{
    int frames = integer (p, "frames", 1, 64);
    if (c.width () % frames != 0)
        throw RecipeError ("the picture's width is not a multiple of its frames");
    Rgba col = color (p, "color", Rgba {255, 255, 255, 255});
    int fw = c.width () / frames;
    float r = std::min (fw, c.height ()) * 0.34f, dot = std::min (fw, c.height ()) * 0.1f;
    const int dots = 8;
    for (int f = 0; f < frames; ++f)
        for (int i = 0; i < dots; ++i)
        {
            double angle = -kPi / 2.0 + 2.0 * kPi * i / dots;
            float x = fw * f + fw / 2.0f + r * static_cast<float> (std::cos (angle));
            float y = c.height () / 2.0f + r * static_cast<float> (std::sin (angle));
            // The bright dot moves on each frame; the ones behind it fade.
            int behind = ((i - f * dots / frames) % dots + dots) % dots;
            uint8_t a = static_cast<uint8_t> (255 - behind * 26);
            c.fill (fw * f, 0, fw * (f + 1), c.height (), circle (x, y, dot), Rgba {col.r, col.g, col.b, a});
        }
}

void drawPicture (const pugi::xml_node& p, const Arguments& args)
{
    std::string kind = text (p, "kind");
    std::string out = outputPath (args.outDir, text (p, "out"));
    Canvas c (integer (p, "width", 1, 4096), integer (p, "height", 1, 4096));
    if (kind == "cursor")
        cursor (c, p);
    else if (kind == "ear_tile")
        earTile (c, p);
    else if (kind == "ear_line")
        earLine (c, p);
    else if (kind == "felt")
        felt (c, p);
    else if (kind == "particle_dot" || kind == "particle_spark" || kind == "particle_star")
        particle (c, p, kind);
    else if (kind == "gradient")
        gradient (c, p);
    else if (kind == "logo")
        logo (c, p, args);
    else if (kind == "spinner")
        spinner (c, p);
    else
        throw RecipeError ("unknown picture kind \"" + kind + "\"");
    writePng (out, c);
}

void makeGui (const Arguments& args)
{
    pugi::xml_document recipe;
    loadRecipe (recipe, args.recipe, "gui");
    int n = 0;
    for (pugi::xml_node p : recipe.document_element ().children ("picture"))
        drawPicture (p, args), ++n;
    if (n == 0)
        throw RecipeError ("no <picture> entries");
}
}

int main (int argc, char** argv)
{
    art::Arguments args;
    if (!art::parseArguments (argc, argv, "make_gui RECIPE OUTDIR --font-dir DIR", true, args))
        return 2;
    return art::runTool ("make_gui", args.recipe, makeGui, args);
}
