// SPDX-License-Identifier: GPL-3.0-or-later
// Pixel probes shared by the view tests.
#pragma once

#include <gtest/gtest.h>

#include "core/raster/canvas.h"

inline int CountNot(const Canvas& c, Color colour)
{
    int n = 0;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) n += c.Pixel(x, y) != colour;
    return n;
}

inline int CountOf(const Canvas& c, Color colour)
{
    int n = 0;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) n += c.Pixel(x, y) == colour;
    return n;
}

// A main-view marker of half-size n drawn with a 1-pixel pen around (sx, sy):
// outline sx-n .. sx+n-1, white inside, white just outside.
inline void ExpectMarker(const Canvas& c, int sx, int sy, int n, Color colour)
{
    SCOPED_TRACE(::testing::Message() << "marker at " << sx << "," << sy);
    EXPECT_EQ(c.Pixel(sx - n, sy - n), colour);
    EXPECT_EQ(c.Pixel(sx + n - 1, sy + n - 1), colour);
    EXPECT_EQ(c.Pixel(sx + n - 1, sy - n), colour);
    EXPECT_EQ(c.Pixel(sx, sy), clWhite);
    EXPECT_EQ(c.Pixel(sx + n, sy + n), clWhite);
    EXPECT_EQ(c.Pixel(sx - n - 1, sy - n - 1), clWhite);
}

// A projection marker: the 2x2 block whose lower right pixel is (px, py).
inline void ExpectBlock(const Canvas& c, int px, int py, Color colour = clBlack)
{
    SCOPED_TRACE(::testing::Message() << "block at " << px << "," << py);
    EXPECT_EQ(c.Pixel(px, py), colour);
    EXPECT_EQ(c.Pixel(px - 1, py - 1), colour);
    EXPECT_EQ(c.Pixel(px - 1, py), colour);
    EXPECT_EQ(c.Pixel(px, py - 1), colour);
    EXPECT_EQ(c.Pixel(px + 1, py), clWhite);
    EXPECT_EQ(c.Pixel(px, py + 1), clWhite);
    EXPECT_EQ(c.Pixel(px - 2, py), clWhite);
}
