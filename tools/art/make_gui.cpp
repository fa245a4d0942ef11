// make_gui RECIPE OUTDIR --font-dir DIR
//
// Draws the interface pictures its recipe names, one <picture kind=".."> each:
// the mouse pointer, the tutorial's pointer, the ear tile and line, a pack's felt background, particle
// sprites, the loading screen's pictures and splashes, the widgets' five-column
// pictures (buttons, check boxes), the list and line boxes' panel,
// selection bar and text field, flat pictures of one colour, the page dots
// and the value widgets' (two-part tracks and bars, a slider's thumb, the
// 13-column slider), the trophy medals, the shop's item icons, the lock of a
// cell that cannot be opened yet and the HUD's animation strips (frames
// filling from empty to full, the bowling pins).
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

// The tutorial's pointer: a broad arrow pointing down, its tip at the middle
// of the bottom edge, where the overlay puts the thing it points at. Drawn
// on a 64 x 64 grid scaled to the canvas.
void pointer (Canvas& c, const pugi::xml_node& p)
{
    Rgba fillColor = color (p, "color", Rgba {250, 200, 60, 255});
    Rgba edge = color (p, "edge", Rgba {0, 0, 0, 255});
    const float sx = static_cast<float> (c.width ()) / 64.0f, sy = static_cast<float> (c.height ()) / 64.0f;
    auto scaledPolygon = [&] (std::vector<float> xy) {
        for (size_t i = 0; i < xy.size (); ++i)
            xy[i] *= i % 2 == 0 ? sx : sy;
        return polygon (std::move (xy));
    };
    // The inner outline lies 3 units inside the outer one.
    c.fill (0, 0, c.width (), c.height (), scaledPolygon ({20, 2, 44, 2, 44, 32, 60, 32, 32, 62, 4, 32, 20, 32}), edge);
    c.fill (0, 0, c.width (), c.height (),
            scaledPolygon ({23, 5, 41, 5, 41, 35, 53.1f, 35, 32, 57.6f, 10.9f, 35, 23, 35}), fillColor);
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

// One colour all over ("r g b [a]"): a picture that windows stretch and tint.
void solid (Canvas& c, const pugi::xml_node& p)
{
    const Rgba col = color (p, "color");
    for (int y = 0; y < c.height (); ++y)
        for (int x = 0; x < c.width (); ++x)
            c.set (x, y, col);
}

// line centred on cx, cy at scale, narrowed to room pixels when wider, over
// its shadow offset pixels down and to the right.
void drawShadowedText (Canvas& c, const TrueTypeFont& font, const std::string& line, float scale, float cx, float cy,
                       float room, float offset, Rgba col, Rgba shadow)
{
    int box[4];
    font.textBox (line, scale, box);
    if (box[2] - box[0] > room && room > 0.0f)
    {
        scale *= room / static_cast<float> (box[2] - box[0]);
        font.textBox (line, scale, box);
    }
    const float left = cx - (box[2] - box[0]) / 2.0f - box[0];
    const float base = cy - (box[3] - box[1]) / 2.0f - box[1];
    font.drawText (c, line, left + offset, base + offset, scale, shadow);
    font.drawText (c, line, left, base, scale, col);
}

void logo (Canvas& c, const pugi::xml_node& p, const Arguments& args)
{
    TrueTypeFont font (args.fontDir + "/" + text (p, "font"));
    const Rgba col = color (p, "color"), shadow = color (p, "shadow", Rgba {0, 0, 0, 160});
    drawShadowedText (c, font, text (p, "text"), font.scaleForHeight (c.height () * 0.7f), c.width () / 2.0f,
                      c.height () / 2.0f, c.width () - 8.0f, 3.0f, col, shadow);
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

// The widget pictures: five equal columns, one per state, each drawn on a
// canvas of its own from the normal look restyled.
constexpr int kWidgetColumns = 5;

enum class Look
{
    normal,
    hover,    // lighter
    pressed,  // darker
    disabled, // grey
};

Rgba mixed (Rgba a, Rgba b, float k)
{
    return Rgba {channel (a.r + (b.r - a.r) * k), channel (a.g + (b.g - a.g) * k), channel (a.b + (b.b - a.b) * k),
                 a.a};
}

Rgba restyled (Rgba c, Look look)
{
    switch (look)
    {
    case Look::normal:
        break;
    case Look::hover:
        return mixed (c, Rgba {255, 244, 214, 255}, 0.2f); // towards a warm white
    case Look::pressed:
        return scaled (c, 0.75f);
    case Look::disabled:
    {
        // The brightness kept, the colour gone, the contrast softened.
        float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
        uint8_t v = channel (grey + (150.0f - grey) * 0.35f);
        return Rgba {v, v, v, c.a};
    }
    }
    return c;
}

// Within half of width of the polyline through xy (x, y pairs).
Shape stroke (std::vector<float> xy, float width)
{
    return [xy = std::move (xy), r = width / 2.0f] (float x, float y) {
        for (size_t i = 2; i + 1 < xy.size (); i += 2)
        {
            float ax = xy[i - 2], ay = xy[i - 1], dx = xy[i] - ax, dy = xy[i + 1] - ay;
            float t = std::clamp (((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
            float ex = x - ax - t * dx, ey = y - ay - t * dy;
            if (ex * ex + ey * ey <= r * r)
                return true;
        }
        return false;
    };
}

void fillAll (Canvas& c, const Shape& shape, Rgba col)
{
    c.fill (0, 0, c.width (), c.height (), shape, col);
}

// Strokes of the polylines with a dark edge around them, the edges first so
// that no edge crosses a stroke.
void edged (Canvas& c, std::initializer_list<std::vector<float>> lines, float width, Rgba col, Rgba edge)
{
    for (const std::vector<float>& xy : lines)
        fillAll (c, stroke (xy, width + 2.5f), edge);
    for (const std::vector<float>& xy : lines)
        fillAll (c, stroke (xy, width), col);
}

// A bevelled, rounded face: light along the top and left, shadow along the
// bottom and right (the other way round when pressed), a soft gloss over
// the upper part; the middle is the flat face colour. mark "cross" puts an
// X on it, "<" and ">" an arrowhead.
void buttonFace (Canvas& c, const pugi::xml_node& p, Look look)
{
    Rgba face = restyled (color (p, "face"), look);
    Rgba edge = restyled (color (p, "edge", Rgba {60, 35, 15, 255}), look);
    Rgba light = mixed (face, Rgba {255, 240, 200, 255}, 0.45f), shadow = scaled (face, 0.6f);
    if (look == Look::pressed)
        std::swap (light, shadow);
    float w = static_cast<float> (c.width ()), h = static_cast<float> (c.height ());
    float side = std::min (w, h), r = side * 0.22f, bevel = std::max (2.0f, side * 0.06f);
    fillAll (c, roundedRect (0.5f, 0.5f, w - 0.5f, h - 0.5f, r), edge);
    fillAll (c, roundedRect (2.0f, 2.0f, w - 2.0f, h - 2.0f, r - 1.5f), light);
    fillAll (c, roundedRect (2.0f + bevel, 2.0f + bevel, w - 2.0f, h - 2.0f, r - 1.5f), shadow);
    Shape inner = roundedRect (2.0f + bevel, 2.0f + bevel, w - 2.0f - bevel, h - 2.0f - bevel, r - 1.5f - bevel);
    fillAll (c, inner, face);
    if (look != Look::pressed)
    {
        int end = static_cast<int> (h * 0.42f);
        for (int y = 0; y < end; ++y)
            c.fill (0, y, c.width (), y + 1, inner,
                    Rgba {255, 255, 255, channel (60.0f * (1.0f - static_cast<float> (y) / static_cast<float> (end)))});
    }
    std::string mark = p.attribute ("mark").as_string ("none");
    if (mark == "cross")
    {
        Rgba ink = restyled (color (p, "mark_color", Rgba {250, 236, 170, 255}), look);
        float cx = w / 2.0f, cy = h / 2.0f, arm = side * 0.2f;
        edged (c, {{cx - arm, cy - arm, cx + arm, cy + arm}, {cx + arm, cy - arm, cx - arm, cy + arm}},
               side * 0.13f, ink, edge);
    }
    else if (mark == "<" || mark == ">")
    {
        // A filled arrowhead over the centre, so that the centre shows the
        // mark's colour in every state.
        Rgba ink = restyled (color (p, "mark_color", Rgba {250, 236, 170, 255}), look);
        float cx = w / 2.0f, cy = h / 2.0f, arm = side * 0.22f, dir = mark == "<" ? 1.0f : -1.0f;
        std::vector<float> head = {cx - dir * arm, cy, cx + dir * arm * 0.7f, cy - arm, cx + dir * arm * 0.7f, cy + arm};
        fillAll (c, polygon (head), ink);
        head.insert (head.end (), {head[0], head[1]});
        fillAll (c, stroke (head, 2.0f), edge);
    }
    else if (mark != "none")
        throw RecipeError ("unknown button mark \"" + mark + "\" (none, cross, <, >)");
}

// A sunken well in a gold rim; the middle is the flat box colour.
void checkBox (Canvas& c, const pugi::xml_node& p, Look look)
{
    Rgba box = restyled (color (p, "box"), look);
    Rgba edge = restyled (color (p, "edge", Rgba {60, 35, 15, 255}), look);
    Rgba rim = restyled (color (p, "rim", Rgba {200, 160, 90, 255}), look);
    float w = static_cast<float> (c.width ()), h = static_cast<float> (c.height ());
    float side = std::min (w, h), r = side * 0.18f, well = std::max (4.0f, side * 0.14f);
    fillAll (c, roundedRect (0.5f, 0.5f, w - 0.5f, h - 0.5f, r), edge);
    fillAll (c, roundedRect (2.0f, 2.0f, w - 2.0f, h - 2.0f, r - 1.5f), rim);
    float x0 = well, y0 = well, x1 = w - well, y1 = h - well, wr = std::max (r - well, 1.0f);
    fillAll (c, roundedRect (x0 - 1.0f, y0 - 1.0f, x1 + 1.0f, y1 + 1.0f, wr + 1.0f), scaled (rim, 0.55f));
    fillAll (c, roundedRect (x0, y0, x1, y1, wr), scaled (box, 0.8f));
    fillAll (c, roundedRect (x0, y0 + 2.0f, x1, y1, wr), box);
}

// The tick alone, to be drawn over a box: clear around it.
void tick (Canvas& c, const pugi::xml_node& p)
{
    Rgba ink = color (p, "tick", Rgba {30, 110, 55, 255});
    Rgba edge = color (p, "edge", Rgba {60, 35, 15, 255});
    float w = static_cast<float> (c.width ()), h = static_cast<float> (c.height ());
    edged (c, {{w * 0.2f, h * 0.47f, w * 0.38f, h * 0.67f, w * 0.76f, h * 0.24f}}, std::min (w, h) * 0.17f, ink, edge);
}

// button5: normal, hover, pressed, a clear column, disabled.
// checkbox5: normal, hover, pressed, the tick on transparency, a clear column.
void widget (Canvas& c, const pugi::xml_node& p, bool button)
{
    if (c.width () % kWidgetColumns != 0)
        throw RecipeError ("the picture's width is not a multiple of 5 columns");
    const int cw = c.width () / kWidgetColumns;
    const Look looks[3] = {Look::normal, Look::hover, Look::pressed};
    for (int column = 0; column < kWidgetColumns; ++column)
    {
        Canvas cell (cw, c.height ());
        if (column < 3)
            button ? buttonFace (cell, p, looks[column]) : checkBox (cell, p, looks[column]);
        else if (column == 3 && !button)
            tick (cell, p);
        else if (column == 4 && button)
            buttonFace (cell, p, Look::disabled);
        c.draw (cell, column * cw, 0);
    }
}

// The list and line boxes' pictures. panel: a rounded rectangle of the fill
// colour in a border of the edge colour. bar: the selection bar, a rounded
// band lighter at its top, darker at its bottom, with a thin rim. field: a
// text-field background, a flat face in a dark border with a shadowed inner
// edge along its top and left.
void panel (Canvas& c, const pugi::xml_node& p)
{
    Rgba fill = color (p, "fill"), edge = color (p, "edge", Rgba {60, 35, 15, 255});
    float w = static_cast<float> (c.width ()), h = static_cast<float> (c.height ());
    float r = static_cast<float> (number (p, "radius", 0.0, 256.0, std::min (w, h) * 0.08));
    float border = static_cast<float> (number (p, "border", 1.0, 64.0, 3.0));
    fillAll (c, roundedRect (0.5f, 0.5f, w - 0.5f, h - 0.5f, r), edge);
    fillAll (c, roundedRect (border, border, w - border, h - border, std::max (r - border, 0.0f)), fill);
}

void bar (Canvas& c, const pugi::xml_node& p)
{
    Rgba fill = color (p, "fill"), edge = color (p, "edge", scaled (fill, 0.6f));
    float w = static_cast<float> (c.width ()), h = static_cast<float> (c.height ());
    float r = h * 0.3f;
    fillAll (c, roundedRect (0.5f, 0.5f, w - 0.5f, h - 0.5f, r), edge);
    Shape inner = roundedRect (2.0f, 2.0f, w - 2.0f, h - 2.0f, r - 1.5f);
    for (int y = 0; y < c.height (); ++y)
    {
        float k = static_cast<float> (y) / static_cast<float> (std::max (c.height () - 1, 1));
        c.fill (0, y, c.width (), y + 1, inner, scaled (fill, 1.15f - 0.3f * k));
    }
}

void field (Canvas& c, const pugi::xml_node& p)
{
    Rgba fill = color (p, "fill"), edge = color (p, "edge", Rgba {60, 35, 15, 255});
    Rgba shadow = color (p, "shadow", scaled (fill, 0.7f));
    float w = static_cast<float> (c.width ()), h = static_cast<float> (c.height ());
    float r = std::min (w, h) * 0.12f;
    fillAll (c, roundedRect (0.5f, 0.5f, w - 0.5f, h - 0.5f, r), edge);
    fillAll (c, roundedRect (2.0f, 2.0f, w - 2.0f, h - 2.0f, r - 1.5f), shadow);
    fillAll (c, roundedRect (4.0f, 4.0f, w - 2.0f, h - 2.0f, r - 2.5f), fill);
}

// Page dots: two square frames side by side, a disc in each; the first
// (the current page's) bright, the second dim.
void dots (Canvas& c, const pugi::xml_node& p)
{
    if (c.width () % 2 != 0)
        throw RecipeError ("the picture's width is not two equal frames");
    Rgba bright = color (p, "bright", Rgba {250, 236, 170, 255});
    Rgba dim = color (p, "dim", Rgba {110, 90, 60, 200});
    Rgba edge = color (p, "edge", Rgba {60, 35, 15, 255});
    const int fw = c.width () / 2;
    const float r = std::min (fw, c.height ()) * 0.36f, cy = c.height () / 2.0f;
    for (int f = 0; f < 2; ++f)
    {
        const float cx = fw * f + fw / 2.0f;
        c.fill (fw * f, 0, fw * (f + 1), c.height (), circle (cx, cy, r + 1.2f), edge);
        c.fill (fw * f, 0, fw * (f + 1), c.height (), circle (cx, cy, r), f == 0 ? bright : dim);
    }
}

// The value widgets' pictures.

// A bar with a dark edge and a flat middle; a gloss over its upper part
// unless flat (strips drawn across the picture stay symmetric).
void bar (Canvas& c, int x0, int y0, int x1, int y1, Rgba face, Rgba edge, bool gloss)
{
    float w = static_cast<float> (x1 - x0), h = static_cast<float> (y1 - y0);
    float r = std::min (w, h) * 0.5f;
    Shape outer = roundedRect (x0 + 0.5f, y0 + 0.5f, x1 - 0.5f, y1 - 0.5f, r);
    Shape inner = roundedRect (x0 + 2.0f, y0 + 2.0f, x1 - 2.0f, y1 - 2.0f, std::max (r - 1.5f, 0.5f));
    c.fill (x0, y0, x1, y1, outer, edge);
    c.fill (x0, y0, x1, y1, inner, face);
    if (!gloss)
        return;
    int end = y0 + static_cast<int> (h * 0.4f);
    for (int y = y0 + 2; y < end; ++y)
        c.fill (x0, y, x1, y + 1, inner,
                Rgba {255, 255, 255, channel (70.0f * (1.0f - static_cast<float> (y - y0) / (end - y0)))});
}

// two_part: the empty track or background on the left half, the filled one
// on the right, the same shape, so that a part of the right half can lie
// over the left from its left edge.
void twoPart (Canvas& c, const pugi::xml_node& p)
{
    if (c.width () % 2 != 0)
        throw RecipeError ("a two-part picture's width is not even");
    Rgba edge = color (p, "edge", Rgba {60, 35, 15, 255});
    int half = c.width () / 2;
    bar (c, 0, 0, half, c.height (), color (p, "empty"), edge, false);
    bar (c, half, 0, c.width (), c.height (), color (p, "filled"), edge, true);
}

// knob: a rounded, bevelled thumb.
void knob (Canvas& c, const pugi::xml_node& p)
{
    Rgba face = color (p, "face"), edge = color (p, "edge", Rgba {60, 35, 15, 255});
    float w = static_cast<float> (c.width ()), h = static_cast<float> (c.height ());
    float r = std::min (w, h) * 0.4f;
    fillAll (c, roundedRect (0.5f, 0.5f, w - 0.5f, h - 0.5f, r), edge);
    fillAll (c, roundedRect (2.0f, 2.0f, w - 2.0f, h - 2.0f, r - 1.5f), mixed (face, Rgba {255, 240, 200, 255}, 0.45f));
    fillAll (c, roundedRect (4.0f, 4.0f, w - 2.0f, h - 2.0f, r - 1.5f), scaled (face, 0.6f));
    fillAll (c, roundedRect (4.0f, 4.0f, w - 4.0f, h - 4.0f, r - 3.5f), face);
    // Grip lines across the middle, clear of the centre.
    for (float y : {h * 0.5f - 5.0f, h * 0.5f + 5.0f})
        fillAll (c, stroke ({w * 0.3f, y, w * 0.7f, y}, 1.5f), scaled (face, 0.7f));
}

// A round button with a sign on it: "-" or "+".
void signButton (Canvas& c, Rgba face, Rgba ink, Rgba edge, bool plus, Look look)
{
    face = restyled (face, look);
    ink = restyled (ink, look);
    edge = restyled (edge, look);
    float w = static_cast<float> (c.width ()), h = static_cast<float> (c.height ());
    float cx = w / 2.0f, cy = h / 2.0f, r = std::min (w, h) * 0.46f;
    fillAll (c, circle (cx, cy, r), edge);
    fillAll (c, circle (cx, cy, r - 1.5f), look == Look::pressed ? scaled (face, 0.8f) : face);
    float arm = r * 0.5f;
    if (plus)
        edged (c, {{cx - arm, cy, cx + arm, cy}, {cx, cy - arm, cx, cy + arm}}, r * 0.28f, ink, edge);
    else
        edged (c, {{cx - arm, cy, cx + arm, cy}}, r * 0.28f, ink, edge);
}

// A piece of the track: a strip of the colour along x (caps, open on the
// side that meets the middle) or along y (the tiled middle and fill).
enum class Strip
{
    startCap, // rounded on the left
    endCap,   // rounded on the right
    along,    // the whole column's height, across x
};

void trackStrip (Canvas& c, Rgba face, Rgba edge, Strip strip)
{
    float w = static_cast<float> (c.width ()), h = static_cast<float> (c.height ());
    if (strip == Strip::along)
    {
        float x0 = w * 0.3f, x1 = w * 0.7f;
        fillAll (c, polygon ({x0 - 1.5f, 0, x1 + 1.5f, 0, x1 + 1.5f, h, x0 - 1.5f, h}), edge);
        fillAll (c, polygon ({x0, 0, x1, 0, x1, h, x0, h}), face);
        return;
    }
    float y0 = h * 0.3f, y1 = h * 0.7f, r = (y1 - y0) / 2.0f + 1.5f;
    // The rounded end lies inside the column, the open one runs past its edge.
    float left = strip == Strip::startCap ? w * 0.25f : -r * 2.0f;
    float right = strip == Strip::startCap ? w + r * 2.0f : w * 0.75f;
    fillAll (c, roundedRect (left - 1.5f, y0 - 1.5f, right + 1.5f, y1 + 1.5f, r), edge);
    fillAll (c, roundedRect (left, y0, right, y1, r - 1.5f), face);
}

// slider13: thirteen equal columns: the minus button normal, hover and
// pressed; the plus button likewise; the thumb likewise; the start cap, the
// middle, the end cap and the fill. Every column's centre is a flat colour
// of its own (the caps and the middle are the track colour a little lighter
// or darker), so that a drawn piece tells which column it shows.
void slider13 (Canvas& c, const pugi::xml_node& p)
{
    constexpr int kColumns13 = 13;
    if (c.width () % kColumns13 != 0)
        throw RecipeError ("the picture's width is not a multiple of 13 columns");
    const int cw = c.width () / kColumns13;
    Rgba face = color (p, "face"), edge = color (p, "edge", Rgba {60, 35, 15, 255});
    Rgba minus = color (p, "minus"), plus = color (p, "plus"), thumb = color (p, "thumb");
    Rgba track = color (p, "track"), filled = color (p, "fill");
    const Look looks[3] = {Look::normal, Look::hover, Look::pressed};
    for (int column = 0; column < kColumns13; ++column)
    {
        Canvas cell (cw, c.height ());
        if (column < 6)
            signButton (cell, face, column < 3 ? minus : plus, edge, column >= 3, looks[column % 3]);
        else if (column < 9)
        {
            Look look = looks[column - 6];
            float w = static_cast<float> (cw), h = static_cast<float> (c.height ());
            float r = std::min (w, h) * 0.42f;
            fillAll (cell, circle (w / 2.0f, h / 2.0f, r), restyled (edge, look));
            fillAll (cell, circle (w / 2.0f, h / 2.0f, r - 1.5f), restyled (thumb, look));
        }
        else if (column == 9)
            trackStrip (cell, mixed (track, Rgba {255, 255, 255, 255}, 0.08f), edge, Strip::startCap);
        else if (column == 10)
            trackStrip (cell, track, edge, Strip::along);
        else if (column == 11)
            trackStrip (cell, scaled (track, 0.92f), edge, Strip::endCap);
        else
            trackStrip (cell, filled, edge, Strip::along);
        c.draw (cell, column * cw, 0);
    }
}

// The HUD's pictures.

// frames: N equal cells in a row, cell k filled k / (N - 1) of the way, so
// that an animation over them runs from empty to full. grow "bar" fills a
// rounded bar from its left end; "disc" fills a disc from its centre out.
void frames (Canvas& c, const pugi::xml_node& p)
{
    const int n = integer (p, "frames", 2, 256);
    if (c.width () % n != 0)
        throw RecipeError ("the picture's width is not a multiple of its frames");
    const std::string grow = p.attribute ("grow").as_string ("bar");
    if (grow != "bar" && grow != "disc")
        throw RecipeError ("unknown grow \"" + grow + "\" (bar, disc)");
    const Rgba empty = color (p, "empty"), filled = color (p, "filled");
    const Rgba edge = color (p, "edge", Rgba {60, 35, 15, 255});
    const int cw = c.width () / n;
    const float w = static_cast<float> (cw), h = static_cast<float> (c.height ());
    for (int k = 0; k < n; ++k)
    {
        Canvas cell (cw, c.height ());
        const float share = static_cast<float> (k) / static_cast<float> (n - 1);
        if (grow == "bar")
        {
            const float r = std::min (w, h) * 0.5f;
            const Shape inner = roundedRect (2.0f, 2.0f, w - 2.0f, h - 2.0f, std::max (r - 1.5f, 0.5f));
            fillAll (cell, roundedRect (0.5f, 0.5f, w - 0.5f, h - 0.5f, r), edge);
            fillAll (cell, inner, empty);
            // Whole pixels of the inner width, so that the share is exact.
            const int end = 2 + static_cast<int> (std::lround ((w - 4.0f) * share));
            cell.fill (0, 0, end, cell.height (), inner, filled);
        }
        else
        {
            const float cx = w / 2.0f, cy = h / 2.0f, r = std::min (w, h) * 0.5f - 0.5f;
            fillAll (cell, circle (cx, cy, r), edge);
            fillAll (cell, circle (cx, cy, r - 1.5f), empty);
            if (k > 0)
                fillAll (cell, circle (cx, cy, (r - 1.5f) * share), filled);
        }
        c.draw (cell, k * cw, 0);
    }
}

// pins: eleven square cells in a row; cell k lights k of the ten dots of a
// bowling triangle (the head pin at the bottom, the back row of four at the
// top), the head pin first, then row by row towards the back.
void pins (Canvas& c, const pugi::xml_node& p)
{
    constexpr int kCells = 11;
    if (c.width () != kCells * c.height ())
        throw RecipeError ("the picture is not 11 square cells wide");
    const Rgba lit = color (p, "lit"), dim = color (p, "dim");
    const Rgba edge = color (p, "edge", Rgba {60, 35, 15, 255});
    const float s = static_cast<float> (c.height ());
    const float step = s / 4.6f, r = step * 0.36f;
    // Row 0 holds the head pin; row i holds i + 1 pins, centred.
    std::vector<std::pair<float, float>> centres;
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i <= row; ++i)
            centres.emplace_back (s / 2.0f + (static_cast<float> (i) - static_cast<float> (row) / 2.0f) * step,
                                  s - step * 0.8f - static_cast<float> (row) * step * 0.87f);
    for (int k = 0; k < kCells; ++k)
        for (size_t pin = 0; pin < centres.size (); ++pin)
        {
            const float x = static_cast<float> (k) * s + centres[pin].first, y = centres[pin].second;
            const int x0 = k * c.height (), x1 = x0 + c.height ();
            c.fill (x0, 0, x1, c.height (), circle (x, y, r + 1.2f), edge);
            c.fill (x0, 0, x1, c.height (), circle (x, y, r), static_cast<int> (pin) < k ? lit : dim);
        }
}

// medal: a disc of the colour in a rim 40% darker, a star embossed in its
// middle; the trophy windows show it got or, grey, locked.
void medal (Canvas& c, const pugi::xml_node& p)
{
    Rgba face = color (p, "color");
    float cx = c.width () / 2.0f, cy = c.height () / 2.0f;
    float r = static_cast<float> (number (p, "radius", 1.0, 2048.0, 40.0));
    fillAll (c, circle (cx, cy, r), scaled (face, 0.6f));
    fillAll (c, circle (cx, cy, r * 0.84f), face);
    fillAll (c, star (cx, cy, r * 0.55f, r * 0.23f, 5), scaled (face, 0.8f));
    fillAll (c, star (cx, cy - 1.5f, r * 0.55f, r * 0.23f, 5), mixed (face, Rgba {255, 255, 255, 255}, 0.25f));
}

// icon: a rounded square of the colour with a white symbol on it: joker a
// star, shuffle two crossing arrows, undo an arrow bending back, slots three
// card slots side by side.
void icon (Canvas& c, const pugi::xml_node& p)
{
    Rgba face = color (p, "color");
    const Rgba white {255, 255, 255, 255};
    const Rgba edge = scaled (face, 0.55f);
    float w = static_cast<float> (c.width ()), h = static_cast<float> (c.height ());
    float s = std::min (w, h), cx = w / 2.0f, cy = h / 2.0f, line = s * 0.08f;
    fillAll (c, roundedRect (0.5f, 0.5f, w - 0.5f, h - 0.5f, s * 0.2f), edge);
    fillAll (c, roundedRect (3.0f, 3.0f, w - 3.0f, h - 3.0f, s * 0.2f - 2.5f), face);
    // An arrowhead at (x, y) pointing along (dx, dy), a unit vector.
    auto head = [&] (float x, float y, float dx, float dy) {
        float a = s * 0.13f;
        fillAll (c, polygon ({x + dx * a, y + dy * a, x - dx * a * 0.6f - dy * a, y - dy * a * 0.6f + dx * a,
                              x - dx * a * 0.6f + dy * a, y - dy * a * 0.6f - dx * a}),
                 white);
    };
    std::string symbol = text (p, "symbol");
    if (symbol == "joker")
        fillAll (c, star (cx, cy + s * 0.02f, s * 0.34f, s * 0.14f, 5), white);
    else if (symbol == "shuffle")
    {
        float x0 = s * 0.2f, x1 = s * 0.68f, y0 = s * 0.3f, y1 = s * 0.7f;
        fillAll (c, stroke ({x0, y0, x1, y1}, line), white);
        fillAll (c, stroke ({x0, y1, x1, y0}, line), white);
        const float k = 1.0f / std::sqrt (2.0f);
        head (x1 + s * 0.04f, y1 + s * 0.04f, k, k);
        head (x1 + s * 0.04f, y0 - s * 0.04f, k, -k);
    }
    else if (symbol == "undo")
    {
        // Most of a circle, open at the top left, the arrow at its end.
        std::vector<float> arc;
        float r = s * 0.24f;
        for (int i = 0; i <= 24; ++i)
        {
            double angle = kPi * (-0.1 + 1.35 * i / 24.0);
            arc.push_back (cx + r * static_cast<float> (std::cos (angle)));
            arc.push_back (cy + s * 0.04f - r * static_cast<float> (std::sin (angle)));
        }
        fillAll (c, stroke (arc, line), white);
        float ex = arc[arc.size () - 2], ey = arc.back ();
        head (ex, ey + s * 0.06f, 0.0f, 1.0f);
    }
    else if (symbol == "slots")
    {
        float cw = s * 0.18f, ch = s * 0.42f, gap = s * 0.05f, x = cx - 1.5f * cw - gap, y = cy - ch / 2.0f;
        for (int i = 0; i < 3; ++i, x += cw + gap)
        {
            fillAll (c, roundedRect (x, y, x + cw, y + ch, s * 0.03f), white);
            fillAll (c, roundedRect (x + line * 0.6f, y + line * 0.6f, x + cw - line * 0.6f, y + ch - line * 0.6f, 1.0f),
                     face);
        }
    }
    else
        throw RecipeError ("unknown icon symbol \"" + symbol + "\" (joker, shuffle, undo, slots)");
}

// The splash pictures' layers.

// Composites src over c with src's centre at (cx, cy), turned by degrees
// clockwise; each pixel samples src bilinearly on premultiplied colours, so
// that the turned edges stay smooth.
void drawTurned (Canvas& c, const Canvas& src, float cx, float cy, float degrees)
{
    const double angle = degrees * kPi / 180.0;
    const float cs = static_cast<float> (std::cos (angle)), sn = static_cast<float> (std::sin (angle));
    const float hw = src.width () / 2.0f, hh = src.height () / 2.0f;
    const float reach = std::sqrt (hw * hw + hh * hh) + 2.0f;
    auto sample = [&] (int x, int y, float k, float sum[4]) {
        if (x < 0 || y < 0 || x >= src.width () || y >= src.height () || k <= 0.0f)
            return;
        const Rgba p = src.at (x, y);
        const float a = p.a * k;
        sum[0] += p.r * a, sum[1] += p.g * a, sum[2] += p.b * a, sum[3] += a;
    };
    const int y0 = static_cast<int> (std::floor (cy - reach)), y1 = static_cast<int> (std::ceil (cy + reach));
    const int x0 = static_cast<int> (std::floor (cx - reach)), x1 = static_cast<int> (std::ceil (cx + reach));
    for (int y = std::max (y0, 0); y < std::min (y1, c.height ()); ++y)
        for (int x = std::max (x0, 0); x < std::min (x1, c.width ()); ++x)
        {
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            const float u = cs * dx + sn * dy + hw - 0.5f, v = -sn * dx + cs * dy + hh - 0.5f;
            const int iu = static_cast<int> (std::floor (u)), iv = static_cast<int> (std::floor (v));
            const float fu = u - iu, fv = v - iv;
            float sum[4] = {0, 0, 0, 0};
            sample (iu, iv, (1 - fu) * (1 - fv), sum);
            sample (iu + 1, iv, fu * (1 - fv), sum);
            sample (iu, iv + 1, (1 - fu) * fv, sum);
            sample (iu + 1, iv + 1, fu * fv, sum);
            if (sum[3] < 0.5f)
                continue;
            c.blend (x, y, Rgba {channel (sum[0] / sum[3]), channel (sum[1] / sum[3]), channel (sum[2] / sum[3]), 255},
                     std::min (sum[3] / 255.0f, 1.0f));
        }
}

// A glyph of the font, its box (not its advance) centred on (cx, cy) and
// height pixels high; turned over when turned.
void drawGlyph (Canvas& c, const TrueTypeFont& font, int codepoint, float height, float cx, float cy, Rgba ink,
                bool turned)
{
    const GlyphBitmap probe = font.glyph (codepoint, 1.0f);
    if (probe.height <= 0)
        throw RecipeError ("the font " + font.path () + " has no outline for U+" + std::to_string (codepoint));
    blendCentred (c, font.glyph (codepoint, height / static_cast<float> (probe.height)), cx, cy, ink, turned);
}

struct SplashFonts
{
    const Arguments& args;
    // Read once each, by file name.
    std::vector<std::pair<std::string, std::unique_ptr<TrueTypeFont>>> loaded;

    const TrueTypeFont& get (const std::string& name)
    {
        for (const auto& [file, font] : loaded)
            if (file == name)
                return *font;
        loaded.emplace_back (name, std::make_unique<TrueTypeFont> (args.fontDir + "/" + name));
        return *loaded.back ().second;
    }
};

// card: a playing card face up, centred on x y and turned angle degrees
// clockwise, over a soft shadow: the rank in the top-left corner with a small
// suit under it, the same turned over in the bottom-right one, a large suit
// in the middle. suit is spade, heart, club or diamond (red: heart, diamond).
void splashCard (Canvas& c, const pugi::xml_node& layer, SplashFonts& fonts)
{
    static const struct
    {
        const char* name;
        int glyph;
        bool red;
    } kSuits[] = {{"spade", 0x2660, false}, {"heart", 0x2665, true}, {"club", 0x2663, false}, {"diamond", 0x2666, true}};
    const std::string suitName = text (layer, "suit");
    const auto* suit = std::find_if (std::begin (kSuits), std::end (kSuits),
                                     [&] (const auto& row) { return suitName == row.name; });
    if (suit == std::end (kSuits))
        throw RecipeError ("unknown card suit \"" + suitName + "\" (spade, heart, club, diamond)");
    const std::string rank = text (layer, "rank");
    const int w = integer (layer, "width", 16, 1024, 96), h = integer (layer, "height", 16, 1024, 134);
    const float x = static_cast<float> (number (layer, "x", -4096.0, 4096.0));
    const float y = static_cast<float> (number (layer, "y", -4096.0, 4096.0));
    const float angle = static_cast<float> (number (layer, "angle", -360.0, 360.0, 0.0));
    const Rgba face = color (layer, "face", Rgba {250, 248, 240, 255});
    const Rgba ink = suit->red ? color (layer, "red", Rgba {200, 30, 40, 255}) : color (layer, "black", Rgba {25, 25, 30, 255});
    const TrueTypeFont& rankFont = fonts.get (layer.attribute ("rank_font").as_string ("DejaVuSans-Bold.ttf"));
    const TrueTypeFont& pipFont = fonts.get (layer.attribute ("pip_font").as_string ("DejaVuSans.ttf"));

    const float fw = static_cast<float> (w), fh = static_cast<float> (h), radius = fw * 0.08f;
    Canvas shadow (w, h);
    fillAll (shadow, roundedRect (0.0f, 0.0f, fw, fh, radius), Rgba {0, 0, 0, 70});
    drawTurned (c, shadow, x + fw * 0.05f, y + fw * 0.07f, angle);
    drawTurned (c, shadow, x + fw * 0.03f, y + fw * 0.04f, angle);

    Canvas card (w, h);
    fillAll (card, roundedRect (0.5f, 0.5f, fw - 0.5f, fh - 0.5f, radius), Rgba {120, 115, 105, 255});
    fillAll (card, roundedRect (1.5f, 1.5f, fw - 1.5f, fh - 1.5f, radius - 1.0f), face);
    const float rankHeight = fh * 0.15f, margin = fw * 0.07f;
    const float scale = rankFont.scaleForHeight (rankHeight * 1.35f);
    int box[4];
    rankFont.textBox (rank, scale, box);
    const float tw = static_cast<float> (box[2] - box[0]), th = static_cast<float> (box[3] - box[1]);
    const float cornerX = margin + std::max (tw, rankHeight * 0.6f) / 2.0f;
    rankFont.drawText (card, rank, cornerX - tw / 2.0f - box[0], margin - box[1], scale, ink);
    rankFont.drawText (card, rank, fw - cornerX - tw / 2.0f - box[0], fh - margin - th - box[1], scale, ink, true);
    const float small = rankHeight * 0.7f, smallY = margin + th + small * 0.75f;
    drawGlyph (card, pipFont, suit->glyph, small, cornerX, smallY, ink, false);
    drawGlyph (card, pipFont, suit->glyph, small, fw - cornerX, fh - smallY, ink, true);
    drawGlyph (card, pipFont, suit->glyph, fh * 0.34f, fw / 2.0f, fh / 2.0f, ink, false);
    drawTurned (c, card, x, y, angle);
}

// text: one line of the font (single-byte characters) centred on x y, size
// pixels from its ascent to its descent, in color over a shadow; shrunk to
// fit within the picture's width less margin on each side.
void splashText (Canvas& c, const pugi::xml_node& layer, SplashFonts& fonts)
{
    const TrueTypeFont& font = fonts.get (text (layer, "font"));
    const std::string line = text (layer, "text");
    const float size = static_cast<float> (number (layer, "size", 4.0, 1024.0));
    const float x = static_cast<float> (number (layer, "x", -4096.0, 4096.0));
    const float y = static_cast<float> (number (layer, "y", -4096.0, 4096.0));
    const float margin = static_cast<float> (number (layer, "margin", 0.0, 1024.0, 24.0));
    const Rgba col = color (layer, "color"), shadow = color (layer, "shadow", Rgba {0, 0, 0, 150});
    drawShadowedText (c, font, line, font.scaleForHeight (size), x, y, c.width () - 2.0f * margin,
                      std::max (1.0f, size * 0.04f), col, shadow);
}

// splash: a picture made of its layers, drawn in order (gradient and felt
// cover the whole picture, with the attributes of those kinds; card and
// text as above), inside a frame of the frame colour frame_width pixels wide.
void splash (Canvas& c, const pugi::xml_node& p, const Arguments& args)
{
    SplashFonts fonts {args, {}};
    int layers = 0;
    for (pugi::xml_node layer : p.children ())
    {
        if (layer.type () != pugi::node_element)
            continue;
        const std::string name = layer.name ();
        if (name == "gradient")
            gradient (c, layer);
        else if (name == "felt")
            felt (c, layer);
        else if (name == "card")
            splashCard (c, layer, fonts);
        else if (name == "text")
            splashText (c, layer, fonts);
        else
            throw RecipeError ("unknown splash layer <" + name + "> (gradient, felt, card, text)");
        ++layers;
    }
    if (layers == 0)
        throw RecipeError ("a splash without layers");
    const Rgba frame = color (p, "frame", Rgba {255, 255, 255, 255});
    const int width = integer (p, "frame_width", 0, 64, 6);
    for (int y = 0; y < c.height (); ++y)
        for (int x = 0; x < c.width (); ++x)
            if (x < width || y < width || x >= c.width () - width || y >= c.height () - width)
                c.set (x, y, frame);
}

// lock: a padlock, the mark of a cell that cannot be opened yet: a shackle
// (an arch over the body) of the shackle colour, a rounded body of the body
// colour with a keyhole, both in a dark edge; clear around them.
void lock (Canvas& c, const pugi::xml_node& p)
{
    const Rgba body = color (p, "body"), shackle = color (p, "shackle");
    const Rgba edge = color (p, "edge", Rgba {60, 35, 15, 255});
    const float w = static_cast<float> (c.width ()), h = static_cast<float> (c.height ());
    const float bodyTop = h * 0.45f, cx = w / 2.0f;
    // The arch: half a circle over two short legs into the body.
    const float r = w * 0.27f, archY = h * 0.3f, line = std::max (2.0f, w * 0.12f);
    std::vector<float> arch;
    arch.insert (arch.end (), {cx - r, bodyTop + line});
    for (int i = 0; i <= 24; ++i)
    {
        const double angle = kPi * (1.0 - i / 24.0);
        arch.push_back (cx + r * static_cast<float> (std::cos (angle)));
        arch.push_back (archY - r * static_cast<float> (std::sin (angle)));
    }
    arch.insert (arch.end (), {cx + r, bodyTop + line});
    fillAll (c, stroke (arch, line + 3.0f), edge);
    fillAll (c, stroke (arch, line), shackle);
    const float radius = w * 0.12f;
    fillAll (c, roundedRect (1.0f, bodyTop, w - 1.0f, h - 1.0f, radius), edge);
    fillAll (c, roundedRect (2.5f, bodyTop + 1.5f, w - 2.5f, h - 2.5f, radius - 1.5f), scaled (body, 0.7f));
    fillAll (c, roundedRect (2.5f, bodyTop + 1.5f, w - 4.5f, h - 4.5f, radius - 1.5f), body);
    // The keyhole: a disc over a tapering slot.
    const float holeY = bodyTop + (h - bodyTop) * 0.42f, hole = w * 0.1f;
    fillAll (c, circle (cx, holeY, hole), edge);
    fillAll (c, polygon ({cx - hole * 0.5f, holeY, cx + hole * 0.5f, holeY, cx + hole * 0.8f, holeY + hole * 2.6f,
                          cx - hole * 0.8f, holeY + hole * 2.6f}),
             edge);
}

void drawPicture (const pugi::xml_node& p, const Arguments& args)
{
    std::string kind = text (p, "kind");
    std::string out = outputPath (args.outDir, text (p, "out"));
    Canvas c (integer (p, "width", 1, 4096), integer (p, "height", 1, 4096));
    if (kind == "cursor")
        cursor (c, p);
    else if (kind == "pointer")
        pointer (c, p);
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
    else if (kind == "solid")
        solid (c, p);
    else if (kind == "splash")
        splash (c, p, args);
    else if (kind == "logo")
        logo (c, p, args);
    else if (kind == "spinner")
        spinner (c, p);
    else if (kind == "dots")
        dots (c, p);
    else if (kind == "button5" || kind == "checkbox5")
        widget (c, p, kind == "button5");
    else if (kind == "panel")
        panel (c, p);
    else if (kind == "bar")
        bar (c, p);
    else if (kind == "field")
        field (c, p);
    else if (kind == "two_part")
        twoPart (c, p);
    else if (kind == "knob")
        knob (c, p);
    else if (kind == "slider13")
        slider13 (c, p);
    else if (kind == "frames")
        frames (c, p);
    else if (kind == "pins")
        pins (c, p);
    else if (kind == "medal")
        medal (c, p);
    else if (kind == "icon")
        icon (c, p);
    else if (kind == "lock")
        lock (c, p);
    else
        throw RecipeError ("unknown picture kind \"" + kind + "\"");
    writePng (out, c);
}

void makeGui (const Arguments& args)
{
    pugi::xml_document recipe;
    loadRecipe (recipe, args.recipe, "gui");
    makeEach (recipe.document_element (), "picture", [&] (const pugi::xml_node& p) { drawPicture (p, args); });
}
}

int main (int argc, char** argv)
{
    return art::toolMain (argc, argv, "make_gui", "make_gui RECIPE OUTDIR --font-dir DIR", true, makeGui);
}
