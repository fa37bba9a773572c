// SPDX-License-Identifier: GPL-3.0-or-later
// One scene of every primitive and pen the views use, clipped and not:
// drawn at each scale by the device-pixel tests, and at scale 1 compared
// with the pixels the canvas drew before it had a scale.
#pragma once

#include <array>
#include <random>

#include "core/raster/canvas.h"

inline void DrawScene(Canvas& c)
{
    std::mt19937 rng(37);
    auto coord = [&](int size) { return std::uniform_int_distribution<int>(-size / 4, size + size / 4)(rng); };
    const int w = c.Width(), h = c.Height();
    const std::array<Color, 4> colours{clBlack, clBlue, clRed, clGreen};
    for (int i = 0; i < 120; ++i) {
        c.pen.color = colours[i % 4];
        c.pen.mode = i % 3 == 0 ? PenMode::NotXor : PenMode::Copy;
        c.pen.style = i % 7 == 0 ? PenStyle::Dash : PenStyle::Solid;
        c.pen.width = 1;
        c.MoveTo(coord(w), coord(h));
        c.LineTo(coord(w), coord(h));
        c.LineTo(coord(w), coord(h));
    }
    std::array<Segment, 40> segments{};
    for (Segment& s : segments) {
        s.x0 = coord(w);
        s.y0 = coord(h);
        s.x1 = s.x0 + std::uniform_int_distribution<int>(-9, 9)(rng);
        s.y1 = s.y0 + std::uniform_int_distribution<int>(-9, 9)(rng);
    }
    c.pen = Pen{};
    c.Segments(segments);
    std::array<Box, 30> boxes{};
    for (Box& b : boxes) {
        b.x1 = coord(w);
        b.y1 = coord(h);
        b.x2 = b.x1 + 4;
        b.y2 = b.y1 + 4;
    }
    c.pen.color = clRed;
    c.Rectangles(boxes);
    for (int i = 0; i < 12; ++i) {
        c.pen.width = 1 + i % 3;
        c.pen.mode = i % 2 ? PenMode::NotXor : PenMode::Copy;
        c.pen.style = i % 4 == 3 ? PenStyle::Dash : PenStyle::Solid;
        c.pen.color = colours[i % 4];
        c.Rectangle(coord(w), coord(h), coord(w), coord(h));
        c.pen.width = 1;
        c.Ellipse(coord(w), coord(h), coord(w), coord(h));
    }
}
