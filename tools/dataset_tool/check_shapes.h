// What the window checks share: a window that only loads, and a box on the
// screen.
#pragma once

#include <algorithm>
#include <string>

#include "engine/ui/window.h"

// A window that only loads: its GUI, placed where the window rests; no
// control of it does anything.
class PlainWindow : public ZCWindow
{
public:
    void onButton (int) override {}
};

// A rectangle in screen pixels, edges included; what names it in a report.
struct Box
{
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::string what {};

    bool overlaps (const Box& other) const { return x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1; }
    bool holds (float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
    // Grows to hold other too.
    void take (const Box& other)
    {
        x0 = std::min (x0, other.x0), y0 = std::min (y0, other.y0);
        x1 = std::max (x1, other.x1), y1 = std::max (y1, other.y1);
    }
};
