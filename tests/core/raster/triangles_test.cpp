// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "core/raster/canvas.h"

namespace {

constexpr Color A = 0x102030, B = 0x405060;

int Count(const Canvas& c, Color colour)
{
    int n = 0;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) n += c.Pixel(x, y) == colour;
    return n;
}

ShadedTriangle T(int x0, int y0, int x1, int y1, int x2, int y2, Color c, float d = 0)
{
    return ShadedTriangle{{x0, x1, x2}, {y0, y1, y2}, {d, d, d}, c};
}

struct Quad {
    int x[4], y[4];
    int area;  // pixels whose centre lies inside
};

class SharedEdge : public ::testing::TestWithParam<Quad> {};

// A quadrilateral cut along a diagonal: every pixel inside is filled by
// exactly one of the two halves, none twice, none left out.
TEST_P(SharedEdge, EachPixelOnce)
{
    const Quad& q = GetParam();
    int firstArea = 0;
    for (int diagonal = 0; diagonal < 2; ++diagonal) {
        Canvas c(64, 64);
        const int a = diagonal, b = diagonal + 1, d = diagonal + 2, e = (diagonal + 3) % 4;
        const ShadedTriangle both[] = {T(q.x[a], q.y[a], q.x[b], q.y[b], q.x[d], q.y[d], A),
                                       T(q.x[a], q.y[a], q.x[d], q.y[d], q.x[e], q.y[e], B)};
        Canvas first(64, 64), second(64, 64);
        first.Triangles({both, 1});
        second.Triangles({both + 1, 1});
        c.Triangles(both);
        const int area = Count(first, A) + Count(second, B);
        if (q.area >= 0) {
            EXPECT_EQ(area, q.area) << "diagonal " << diagonal;
        }
        if (diagonal == 0) firstArea = area;
        EXPECT_EQ(area, firstArea) << "both cuts fill the same pixels";
        EXPECT_EQ(Count(c, A) + Count(c, B), area);
    }
}

INSTANTIATE_TEST_SUITE_P(Quads, SharedEdge,
                         ::testing::Values(Quad{{2, 12, 12, 2}, {2, 2, 9, 9}, 70},       // axis-aligned 10 x 7
                                           Quad{{10, 20, 10, 0}, {0, 10, 20, 10}, 200},  // a diamond
                                           // a skew one: both cuts fill as many
                                           Quad{{3, 40, 33, 1}, {1, 5, 37, 30}, -1}));

TEST(Triangles, NearerWinsWhateverTheOrder)
{
    const ShadedTriangle nearFirst[] = {T(0, 0, 30, 0, 0, 30, A, 1), T(0, 0, 30, 0, 0, 30, B, 5)};
    const ShadedTriangle farFirst[] = {T(0, 0, 30, 0, 0, 30, B, 5), T(0, 0, 30, 0, 0, 30, A, 1)};
    Canvas c1(40, 40), c2(40, 40);
    c1.Triangles(nearFirst);
    c2.Triangles(farFirst);
    EXPECT_EQ(c1.Image(), c2.Image());
    EXPECT_EQ(Count(c1, B), 0);
    EXPECT_GT(Count(c1, A), 0);
}

// Two triangles through one another: each pixel takes the nearer surface,
// so the colour changes where they cut.
TEST(Triangles, CrossingSurfacesSplitAtTheirCut)
{
    // A slopes from depth 0 at x = 0 to 40 at x = 40; B stands at depth 20.
    ShadedTriangle a{{0, 40, 0}, {0, 0, 40}, {0, 40, 0}, A};
    ShadedTriangle b{{0, 40, 40}, {0, 0, 40}, {20, 20, 20}, B};
    ShadedTriangle both[] = {a, b};
    Canvas c(40, 40);
    c.Triangles(both);
    EXPECT_EQ(c.Pixel(5, 2), A);   // A at depth 5.5
    EXPECT_EQ(c.Pixel(30, 2), B);  // A at depth 30.5 lies behind B
    EXPECT_EQ(c.Pixel(19, 1), A);  // 19.5 < 20
    EXPECT_EQ(c.Pixel(20, 1), B);  // 20.5 > 20
}

// Lines keep the pixels of Segments where nothing hides them, and lose
// them (or every other run of three) behind a triangle.
TEST(DepthSegments, SamePixelsAsSegmentsOrHidden)
{
    const Segment lines[] = {{-5, 3, 70, 50}, {2, 60, 60, 1}, {10, 10, 10, 50}, {0, 20, 63, 20}};
    Canvas plain(64, 64);
    plain.Segments(lines);
    std::vector<DepthSegment> deep;
    for (const Segment& s : lines) deep.push_back({s.x0, s.y0, s.x1, s.y1, 10, 10});

    Canvas open(64, 64);
    open.Triangles({});
    open.DepthSegments(deep, HiddenLines::Hide);
    EXPECT_EQ(open.Image(), plain.Image());

    // A white triangle in front of the lines' lower half.
    const ShadedTriangle wall[] = {T(-10, 30, 100, 30, -10, 200, clWhite, 0),
                                   T(100, 30, 100, 200, -10, 200, clWhite, 0)};
    Canvas hidden(64, 64), dashed(64, 64);
    hidden.Triangles(wall);
    hidden.DepthSegments(deep, HiddenLines::Hide);
    dashed.Triangles(wall);
    dashed.DepthSegments(deep, HiddenLines::Dash);
    int shownAbove = 0, dashedBelow = 0, plainBelow = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool ink = plain.Pixel(x, y) == clBlack;
            if (y < 30) {
                EXPECT_EQ(hidden.Pixel(x, y), plain.Pixel(x, y));
                EXPECT_EQ(dashed.Pixel(x, y), plain.Pixel(x, y));
                shownAbove += ink;
            } else {
                EXPECT_EQ(hidden.Pixel(x, y), clWhite);
                if (dashed.Pixel(x, y) == clBlack) {
                    EXPECT_TRUE(ink);
                    ++dashedBelow;
                }
                plainBelow += ink;
            }
        }
    EXPECT_GT(shownAbove, 0);
    EXPECT_GT(dashedBelow, plainBelow / 3);
    EXPECT_LT(dashedBelow, plainBelow * 2 / 3);
}

// A line on a triangle's surface, its edge, stays in front of it however
// steep the surface.
TEST(DepthSegments, EdgesOfATriangleStayOnIt)
{
    for (float slope : {0.f, 1.f, 8.f, 60.f}) {
        const ShadedTriangle t[] = {{{5, 55, 5}, {5, 5, 55}, {0, 50 * slope, 0}, A}};
        const DepthSegment edges[] = {{5, 5, 55, 5, 0, 50 * slope}, {55, 5, 5, 55, 50 * slope, 0}, {5, 55, 5, 5, 0, 0}};
        Canvas c(64, 64), plain(64, 64);
        c.Triangles(t);
        c.DepthSegments(edges, HiddenLines::Hide);
        const Segment flat[] = {{5, 5, 55, 5}, {55, 5, 5, 55}, {5, 55, 5, 5}};
        plain.Segments(flat);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (plain.Pixel(x, y) == clBlack) {
                    EXPECT_EQ(c.Pixel(x, y), clBlack) << x << "," << y << " slope " << slope;
                }
    }
}

}  // namespace

namespace {

// On a screen of twice the pixels the faces and the lines they leave are
// drawn at the device's resolution: nearly every logical pixel shows what
// it shows at scale 1 (only pixels along an edge may differ), and a
// visible line covers its logical pixels' device pixels.
TEST(Triangles, AtTwiceTheScaleAsAtOne)
{
    const ShadedTriangle wall[] = {T(4, 4, 60, 10, 10, 58, A, 0), T(60, 10, 58, 60, 10, 58, B, 0)};
    const DepthSegment lines[] = {{0, 32, 64, 32, 5, 5}, {32, 0, 32, 64, -5, -5}};
    Canvas one(64, 64), two(64, 64);
    two.SetScale(2);
    for (Canvas* c : {&one, &two}) {
        c->Triangles(wall);
        c->DepthSegments(lines, HiddenLines::Hide);
    }
    int same = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) same += one.Pixel(x, y) == two.Pixel(x, y);
    EXPECT_GT(same, 64 * 64 * 95 / 100);
    // The line in front crosses the faces whole; the one behind is hidden.
    for (int y = 0; y < 64; ++y) EXPECT_EQ(two.Pixel(32, y), clBlack) << y;
    EXPECT_NE(two.Pixel(20, 32), clBlack);
    const QImage& device = two.Image();
    ASSERT_EQ(device.width(), 128);
    EXPECT_EQ(device.pixel(64, 40) & 0xFFFFFF, clBlack);
    EXPECT_EQ(device.pixel(65, 40) & 0xFFFFFF, clBlack) << "one logical pixel wide";
}

}  // namespace
