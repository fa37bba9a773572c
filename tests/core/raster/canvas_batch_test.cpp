// SPDX-License-Identifier: GPL-3.0-or-later
// The batch entries against the one-at-a-time calls they stand for: the
// same pixels, and the same pen position and dash phase afterwards.
#include "core/raster/canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <vector>

namespace {

struct PenCase {
    PenMode mode;
    PenStyle style;
    int width;
};

const PenCase PenCases[] = {
    {PenMode::Copy, PenStyle::Solid, 1},  {PenMode::NotXor, PenStyle::Solid, 1}, {PenMode::Copy, PenStyle::Dash, 1},
    {PenMode::NotXor, PenStyle::Dash, 1}, {PenMode::Copy, PenStyle::Solid, 2},   {PenMode::NotXor, PenStyle::Solid, 3},
};

// A background that not-xor can tell apart from white.
void Scribble(Canvas& c)
{
    c.pen = Pen{};
    c.pen.color = 0x336699;
    for (int y = 0; y < c.Height(); y += 5) {
        c.MoveTo(0, y);
        c.LineTo(c.Width(), y + 3);
    }
}

void UsePen(Canvas& c, const PenCase& p)
{
    c.pen.color = 0xC04010;
    c.pen.mode = p.mode;
    c.pen.style = p.style;
    c.pen.width = p.width;
}

// Mostly near and inside the image, some far off, a few at the ends of int.
int Coord(std::mt19937& rng, int size)
{
    const int kind = static_cast<int>(rng() % 20);
    if (kind == 0) return rng() % 2 ? INT_MAX - static_cast<int>(rng() % 3) : INT_MIN + static_cast<int>(rng() % 3);
    if (kind <= 2) return static_cast<int>(rng() % 4001) - 2000;
    return static_cast<int>(rng() % static_cast<unsigned>(size + 20)) - 10;
}

// Short ones like a mesh's, and any.
std::vector<Segment> RandomSegments(std::mt19937& rng, int w, int h, int n)
{
    std::vector<Segment> v;
    for (int i = 0; i < n; ++i) {
        Segment s{Coord(rng, w), Coord(rng, h), 0, 0};
        if (rng() % 2 && s.x0 > -1000 && s.x0 < 1000 && s.y0 > -1000 && s.y0 < 1000) {
            s.x1 = s.x0 + static_cast<int>(rng() % 15) - 7;
            s.y1 = s.y0 + static_cast<int>(rng() % 15) - 7;
        } else {
            s.x1 = Coord(rng, w);
            s.y1 = Coord(rng, h);
        }
        v.push_back(s);
    }
    return v;
}

TEST(CanvasBatch, SegmentsDrawWhatMoveToLineToDraws)
{
    std::mt19937 rng(20240611);
    for (auto [w, h] : {std::pair{684, 407}, std::pair{228, 200}, std::pair{37, 1}, std::pair{0, 0}})
        for (const PenCase& p : PenCases)
            for (int round = 0; round < 6; ++round) {
                const std::vector<Segment> segs = RandomSegments(rng, w, h, 1 + static_cast<int>(rng() % 300));
                Canvas one(w, h), batch(w, h);
                Scribble(one);
                Scribble(batch);
                UsePen(one, p);
                UsePen(batch, p);
                // A pen position and phase left over from before the batch.
                one.MoveTo(3, 4);
                one.LineTo(8, 4);
                batch.MoveTo(3, 4);
                batch.LineTo(8, 4);
                for (const Segment& s : segs) {
                    one.MoveTo(s.x0, s.y0);
                    one.LineTo(s.x1, s.y1);
                }
                batch.Segments(segs);
                ASSERT_EQ(one.Image(), batch.Image()) << w << "x" << h << " round " << round;
                // Going on from where the batch stopped, dash phase included.
                one.LineTo(w / 2, h / 2);
                batch.LineTo(w / 2, h / 2);
                ASSERT_EQ(one.Image(), batch.Image()) << w << "x" << h << " round " << round << " after";
            }
}

TEST(CanvasBatch, EmptyBatchesLeaveThePenWhereItWas)
{
    Canvas one(50, 40), batch(50, 40);
    for (Canvas* c : {&one, &batch}) {
        c->pen.style = PenStyle::Dash;
        c->MoveTo(2, 3);
        c->LineTo(14, 3);
    }
    batch.Segments({});
    batch.Rectangles({});
    one.LineTo(40, 30);
    batch.LineTo(40, 30);
    EXPECT_EQ(one.Image(), batch.Image());
}

TEST(CanvasBatch, RectanglesDrawWhatRectangleDraws)
{
    std::mt19937 rng(77);
    for (auto [w, h] : {std::pair{684, 407}, std::pair{228, 200}, std::pair{5, 3}, std::pair{0, 0}})
        for (const PenCase& p : PenCases)
            for (int round = 0; round < 6; ++round) {
                std::vector<Box> boxes;
                const int n = 1 + static_cast<int>(rng() % 200);
                for (int i = 0; i < n; ++i) {
                    const int x = Coord(rng, w), y = Coord(rng, h);
                    if (rng() % 3 && x > -1000 && x < 1000 && y > -1000 && y < 1000) {
                        // markers: 2 x 2, 4 x 4, 6 x 6 about a point
                        const int k = 1 + static_cast<int>(rng() % 3);
                        boxes.push_back(Box{x - k, y - k, x + k, y + k});
                    } else {
                        boxes.push_back(Box{x, y, Coord(rng, w), Coord(rng, h)});
                    }
                }
                Canvas one(w, h), batch(w, h);
                Scribble(one);
                Scribble(batch);
                UsePen(one, p);
                UsePen(batch, p);
                for (const Box& b : boxes) one.Rectangle(b.x1, b.y1, b.x2, b.y2);
                batch.Rectangles(boxes);
                ASSERT_EQ(one.Image(), batch.Image()) << w << "x" << h << " round " << round;
            }
}

// The projection markers, 2 x 2, and the main view's, 4 x 4, packed along
// every edge and corner, with the thin pens that take the short way and the
// wider ones that do not.
TEST(CanvasBatch, SmallMarkersAtTheEdgesDrawWhatRectangleDraws)
{
    for (auto [w, h] :
         {std::pair{228, 200}, std::pair{2, 2}, std::pair{3, 1}, std::pair{1, 5}, std::pair{4, 4}, std::pair{5, 7}})
        for (int size : {2, 4})
            for (int width : {0, 1, 2})
                for (PenMode mode : {PenMode::Copy, PenMode::NotXor}) {
                    std::vector<Box> boxes;
                    for (int y = -5; y <= h + 2; ++y)
                        for (int x = -5; x <= w + 2; ++x) {
                            if (x > 3 && x < w - 6 && y > 3 && y < h - 6 && (x + y) % 7) continue;
                            boxes.push_back((x + y) % 2 ? Box{x + size, y + size, x, y}
                                                        : Box{x, y, x + size, y + size});
                        }
                    Canvas one(w, h), batch(w, h);
                    Scribble(one);
                    Scribble(batch);
                    for (Canvas* c : {&one, &batch}) {
                        c->pen.color = 0xC04010;
                        c->pen.mode = mode;
                        c->pen.width = width;
                    }
                    for (const Box& b : boxes) one.Rectangle(b.x1, b.y1, b.x2, b.y2);
                    batch.Rectangles(boxes);
                    ASSERT_EQ(one.Image(), batch.Image()) << w << "x" << h << " size " << size << " width " << width;
                }
}

// Every short line, in each direction, inside and across the edges: the
// table the batch places them from against the walk of LineTo.
TEST(CanvasBatch, ShortSegmentsDrawWhatTheWalkDraws)
{
    for (auto [w, h] : {std::pair{40, 30}, std::pair{9, 9}, std::pair{1, 12}})
        for (PenMode mode : {PenMode::Copy, PenMode::NotXor}) {
            std::vector<Segment> segs;
            for (int dy = -10; dy <= 10; ++dy)
                for (int dx = -10; dx <= 10; ++dx)
                    for (auto [x, y] :
                         {std::pair{w / 2, h / 2}, std::pair{0, 0}, std::pair{w - 1, h - 1}, std::pair{3, h - 2}})
                        segs.push_back(Segment{x, y, x + dx, y + dy});
            Canvas one(w, h), batch(w, h);
            Scribble(one);
            Scribble(batch);
            for (Canvas* c : {&one, &batch}) {
                c->pen.color = 0xC04010;
                c->pen.mode = mode;
            }
            // A few at a time, so not-xor leaves something to compare.
            for (size_t from = 0; from < segs.size(); from += 5) {
                const size_t to = std::min(segs.size(), from + 5);
                for (size_t i = from; i < to; ++i) {
                    one.MoveTo(segs[i].x0, segs[i].y0);
                    one.LineTo(segs[i].x1, segs[i].y1);
                }
                batch.Segments({segs.data() + from, to - from});
                ASSERT_EQ(one.Image(), batch.Image()) << w << "x" << h << " segment " << from;
                // The dash phase the batch leaves behind.
                for (Canvas* c : {&one, &batch}) c->pen.style = PenStyle::Dash;
                one.LineTo(w / 3, h / 3);
                batch.LineTo(w / 3, h / 3);
                ASSERT_EQ(one.Image(), batch.Image()) << w << "x" << h << " segment " << from << " after";
                for (Canvas* c : {&one, &batch}) c->pen.style = PenStyle::Solid;
            }
        }
}

}  // namespace
