/*
 * Draws shapes and other canvases into a block of RGBA bytes and encodes the result as a PNG. The
 * fill step samples a shape to find how much of a pixel it covers, the draw step takes the
 * coverage from the source's alpha, and both hand the pixel to blend, which mixes it with what is
 * there and stores it. Later calls land on top of earlier ones, so the order of drawing matters.
 * The shape builders return functions that hold copies of their parameters, so a shape can outlive
 * its builder's call and be nested in another.
 */
#include "tools/art/canvas.h"

#include <algorithm>
#include <cmath>

#include <stb/stb_image_write.h>

namespace art
{
// The sizes are widened before they are multiplied, so the product is not limited to int. They
// must not be negative, as the cast would make them huge.
Canvas::Canvas (int width, int height)
    : m_width (width), m_height (height), m_pixels (static_cast<size_t> (width) * static_cast<size_t> (height) * 4u, 0)
{
}

Rgba Canvas::at (int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return Rgba {0, 0, 0, 0};
    // Rows follow each other without padding, four bytes a pixel: with a width of 10, pixel (3, 2)
    // starts at byte (2 * 10 + 3) * 4 = 92.
    const uint8_t* p = &m_pixels[(static_cast<size_t> (y) * static_cast<size_t> (m_width) + static_cast<size_t> (x)) * 4u];
    return Rgba {p[0], p[1], p[2], p[3]};
}

void Canvas::set (int x, int y, Rgba c)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    uint8_t* p = &m_pixels[(static_cast<size_t> (y) * static_cast<size_t> (m_width) + static_cast<size_t> (x)) * 4u];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Canvas::blend (int x, int y, Rgba c, float coverage)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || coverage <= 0.0f)
        return;
    float sa = (c.a / 255.0f) * std::min (coverage, 1.0f);
    Rgba d = at (x, y);
    float da = d.a / 255.0f;
    float oa = sa + da * (1.0f - sa);
    // Both layers are fully transparent here, and mix would divide by zero.
    if (oa <= 0.0f)
        return;
    // Weights both colours by their alpha, then divides by the result's alpha to get a straight
    // colour again. White at coverage 0.5 over opaque black gives 127.5, stored as 128; over a
    // transparent pixel the colour stays white and only the alpha is halved.
    auto mix = [&] (uint8_t s, uint8_t t) {
        float v = (s * sa + t * da * (1.0f - sa)) / oa;
        return static_cast<uint8_t> (std::clamp (std::lround (v), 0L, 255L));
    };
    set (x, y, Rgba {mix (c.r, d.r), mix (c.g, d.g), mix (c.b, d.b),
                     static_cast<uint8_t> (std::clamp (std::lround (oa * 255.0f), 0L, 255L))});
}

void Canvas::fill (int x0, int y0, int x1, int y1, const Shape& shape, Rgba c)
{
    x0 = std::max (x0, 0);
    y0 = std::max (y0, 0);
    x1 = std::min (x1, m_width);
    y1 = std::min (y1, m_height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            // Samples lie at 0.125, 0.375, 0.625 and 0.875 of the pixel in each direction; 8 hits
            // of 16 give a coverage of 0.5.
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    if (shape (x + (sx + 0.5f) / 4.0f, y + (sy + 0.5f) / 4.0f))
                        ++inside;
            if (inside == 16)
                blend (x, y, c, 1.0f);
            else if (inside > 0)
                blend (x, y, c, inside / 16.0f);
        }
}

void Canvas::draw (const Canvas& other, int x, int y)
{
    for (int j = 0; j < other.height (); ++j)
        for (int i = 0; i < other.width (); ++i)
        {
            Rgba c = other.at (i, j);
            if (c.a == 0)
                continue;
            Rgba full = c;
            full.a = 255;
            blend (x + i, y + j, full, c.a / 255.0f);
        }
}

namespace
{
void appendBytes (void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<uint8_t>*> (context);
    const auto* bytes = static_cast<const uint8_t*> (data);
    out->insert (out->end (), bytes, bytes + size);
}
}

std::vector<uint8_t> Canvas::png () const
{
    std::vector<uint8_t> out;
    // The stride is exactly one row of pixels. On failure the result is empty, which callers can
    // test.
    if (!stbi_write_png_to_func (appendBytes, &out, m_width, m_height, 4, m_pixels.data (), m_width * 4))
        out.clear ();
    return out;
}

Shape roundedRect (float x0, float y0, float x1, float y1, float radius)
{
    return [=] (float x, float y) {
        if (x < x0 || x >= x1 || y < y0 || y >= y1)
            return false;
        // The nearest point of the rectangle shrunk by radius. With a box from 0 to 20 and radius
        // 5, (1, 1) is measured from (5, 5): 32 > 25, so it is outside. Each side must be at least
        // twice the radius, or the clamp limits cross.
        float cx = std::clamp (x, x0 + radius, x1 - radius);
        float cy = std::clamp (y, y0 + radius, y1 - radius);
        float dx = x - cx, dy = y - cy;
        return dx * dx + dy * dy <= radius * radius;
    };
}

Shape circle (float cx, float cy, float radius)
{
    return [=] (float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius; };
}

Shape ring (float cx, float cy, float inner, float outer)
{
    return [=] (float x, float y) {
        float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return d <= outer * outer && d >= inner * inner;
    };
}

Shape roundedFrame (float x0, float y0, float x1, float y1, float radius, float width)
{
    Shape outer = roundedRect (x0, y0, x1, y1, radius);
    // The smaller inner radius keeps the band equally wide round the corners; a width above the
    // radius gives square inner corners.
    Shape inner = roundedRect (x0 + width, y0 + width, x1 - width, y1 - width, std::max (radius - width, 0.0f));
    return [=] (float x, float y) { return outer (x, y) && !inner (x, y); };
}

Shape polygon (std::vector<float> xy)
{
    return [xy = std::move (xy)] (float x, float y) {
        bool inside = false;
        size_t n = xy.size () / 2;
        // j trails i and starts at the last point, which closes the outline. An empty list skips
        // the loop.
        for (size_t i = 0, j = n - 1; i < n; j = i++)
        {
            float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
            // Counts edges crossed to the right of the point. A level edge fails the first test,
            // so the division by yj - yi is not reached with zero.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
                inside = !inside;
        }
        return inside;
    };
}

Shape star (float cx, float cy, float outer, float inner, int points)
{
    std::vector<float> xy;
    const double pi = 3.141592653589793;
    for (int i = 0; i < points * 2; ++i)
    {
        // Since y grows downwards, -pi / 2 points up. Five points give ten corners 36 degrees
        // apart, outer and inner in turn.
        double angle = -pi / 2.0 + pi * i / points;
        float r = (i % 2 == 0) ? outer : inner;
        xy.push_back (cx + r * static_cast<float> (std::cos (angle)));
        xy.push_back (cy + r * static_cast<float> (std::sin (angle)));
    }
    return polygon (std::move (xy));
}
}
