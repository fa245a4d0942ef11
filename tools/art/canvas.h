// The art tools' drawing surface: straight (not premultiplied) RGBA pixels,
// shapes filled with anti-aliased coverage and composited source-over. Every
// operation is plain integer and float arithmetic in a fixed order, so the
// same calls give the same bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace art
{
struct Rgba
{
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

// True when the point (x, y), in pixels with (0, 0) the top-left corner of
// the top-left pixel, lies inside the shape.
using Shape = std::function<bool (float x, float y)>;

class Canvas
{
public:
    Canvas (int width, int height); // transparent
    int width () const { return m_width; }
    int height () const { return m_height; }
    const std::vector<uint8_t>& pixels () const { return m_pixels; }

    Rgba at (int x, int y) const;
    // Replaces a pixel (no blending); outside the canvas nothing.
    void set (int x, int y, Rgba c);
    // Composites c with its alpha scaled by coverage (0..1) over the pixel.
    void blend (int x, int y, Rgba c, float coverage);
    // Fills the shape within the pixel box [x0, x1) x [y0, y1), each pixel
    // covered by the share of its 4 x 4 sample points inside the shape.
    void fill (int x0, int y0, int x1, int y1, const Shape& shape, Rgba c);
    // Composites another canvas over this one with its top-left at (x, y).
    void draw (const Canvas& other, int x, int y);
    // The PNG file of the canvas (8-bit RGBA).
    std::vector<uint8_t> png () const;

private:
    int m_width, m_height;
    std::vector<uint8_t> m_pixels;
};

// Shapes in pixel coordinates.
Shape roundedRect (float x0, float y0, float x1, float y1, float radius);
Shape circle (float cx, float cy, float radius);
Shape ring (float cx, float cy, float inner, float outer);
// The region between two nested rounded rectangles: the outer one shrunk by
// width on every side is cut out.
Shape roundedFrame (float x0, float y0, float x1, float y1, float radius, float width);
// A closed polygon, even-odd rule.
Shape polygon (std::vector<float> xy);
// A star of the given number of points around (cx, cy), the first at the top.
Shape star (float cx, float cy, float outer, float inner, int points);
}
