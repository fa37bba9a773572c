// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/raster/canvas.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using PixelSet = std::set<std::pair<int, int>>;

// Every pixel that differs from white.
PixelSet Inked(const Canvas& c)
{
    // White ink leaves no trace in this set: it holds what shows, not what was written.
    PixelSet s;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
            if (c.Pixel(x, y) != clWhite) s.insert({x, y});
    return s;
}

// Both corners belong to the outline here, while Canvas::Rectangle leaves out its right and bottom
// edge, so Rectangle(8, 8, 12, 12) is compared with Box(8, 8, 11, 11). The name hides the global
// Box type within this namespace, which is why later tests write ::Box.
PixelSet Box(int x1, int y1, int x2, int y2)  // inclusive outline
{
    PixelSet s;
    for (int x = x1; x <= x2; ++x) s.insert({x, y1}), s.insert({x, y2});
    for (int y = y1; y <= y2; ++y) s.insert({x1, y}), s.insert({x2, y});
    return s;
}

// A canvas of varied colours, so not-xor faults cannot hide behind white.
void Scribble(Canvas& c, unsigned seed)
{
    std::mt19937 rng(seed);
    // A line leaves out its end pixel, so going from x to x + 1 colours exactly one. Just the
    // colour is set here: the pen must come in with its default mode, style and width.
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) c.pen.color = rng() & 0xFFFFFF, c.MoveTo(x, y), c.LineTo(x + 1, y);
    c.pen = Pen{};
}

// The line as a plain walk over every pixel of it, each checked against the
// image: pixel i of n = max(|dx|, |dy|) sits at major0 + i and at minor0 +
// floor((2 i dminor + n) / 2n).
PixelSet ReferenceLine(int x0, int y0, int x1, int y1, int w, int h)
{
    PixelSet s;
    // Widened before subtracting, because the distance between two int coordinates may not fit an
    // int.
    const long long dx = std::llabs(static_cast<long long>(x1) - x0), dy = std::llabs(static_cast<long long>(y1) - y0);
    const int sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
    const bool xMajor = dx >= dy;
    const long long n = xMajor ? dx : dy, dmin = xMajor ? dy : dx;
    // Stopping before n leaves out the end pixel. For a line of length zero the loop does not run,
    // which also keeps the division by 2 * n away from zero.
    for (long long i = 0; i < n; ++i) {
        // Rounds to the nearest minor step, with halves going away from the start. From (0, 0) to
        // (2, 1), i = 1 gives (2 + 2) / 4 = 1, so (1, 1) is inked. Drawn back from (2, 1) the same
        // step leads to (1, 0), so the direction of a line matters to its pixels.
        const long long k = (2 * i * dmin + n) / (2 * n);
        const long long x = xMajor ? x0 + sx * i : x0 + sx * k;
        const long long y = xMajor ? y0 + sy * k : y0 + sy * i;
        if (x >= 0 && y >= 0 && x < w && y < h) s.insert({static_cast<int>(x), static_cast<int>(y)});
    }
    return s;
}

TEST(Canvas, StartsWhiteAndReportsOutsidePixelsWhite)
{
    Canvas c(10, 5);
    EXPECT_EQ(c.Width(), 10);
    EXPECT_EQ(c.Height(), 5);
    EXPECT_TRUE(Inked(c).empty());
    EXPECT_EQ(c.Pixel(-1, 0), clWhite);
    EXPECT_EQ(c.Pixel(10, 4), clWhite);
    // A canvas without a size must still accept drawing calls and simply keep nothing.
    Canvas empty;
    empty.MoveTo(0, 0);
    empty.LineTo(10, 10);
    empty.Rectangle(-5, -5, 5, 5);
    empty.Ellipse(-5, -5, 5, 5);
    EXPECT_EQ(empty.Width(), 0);
}

TEST(Canvas, LinesExcludeTheirEndPixelAndKeepThePenPosition)
{
    Canvas c(20, 20);
    c.MoveTo(2, 3);
    c.LineTo(6, 3);
    EXPECT_EQ(Inked(c), (PixelSet{{2, 3}, {3, 3}, {4, 3}, {5, 3}}));
    c.LineTo(6, 6);  // continues from (6, 3)
    // The pixel left out by the first line is the first one of the second. A chain of lines thus
    // inks each joint once, which matters in not-xor mode, where a second pass would undo the
    // first.
    EXPECT_EQ(c.Pixel(6, 3), clBlack);
    EXPECT_EQ(c.Pixel(6, 5), clBlack);
    EXPECT_EQ(c.Pixel(6, 6), clWhite);
    c.Clear();
    c.MoveTo(9, 9);
    c.LineTo(9, 9);
    EXPECT_TRUE(Inked(c).empty()) << "a line of length zero draws nothing";
    c.MoveTo(10, 10);
    c.LineTo(7, 7);
    EXPECT_EQ(Inked(c), (PixelSet{{10, 10}, {9, 9}, {8, 8}}));
}

TEST(Canvas, LineDrawsOnePixelPerMajorStepConnected)
{
    // Shallow and steep lines, one of them drawn backwards, one with a single minor step, and an
    // exact diagonal.
    const int cases[][4] = {{0, 0, 17, 5}, {17, 5, 0, 0}, {3, 19, 8, 0}, {0, 10, 19, 11}, {5, 5, 12, 12}};
    for (const auto& l : cases) {
        Canvas c(20, 20);
        c.MoveTo(l[0], l[1]);
        c.LineTo(l[2], l[3]);
        const PixelSet got = Inked(c);
        // One pixel per step along the longer axis: from (0, 0) to (17, 5) that makes 17, with the
        // end left out.
        EXPECT_EQ(got.size(), static_cast<size_t>(std::max(std::abs(l[2] - l[0]), std::abs(l[3] - l[1]))));
        EXPECT_TRUE(got.count({l[0], l[1]})) << "starts at its first point";
        EXPECT_FALSE(got.count({l[2], l[3]}));
        EXPECT_EQ(got, ReferenceLine(l[0], l[1], l[2], l[3], 20, 20));
    }
}

// Not-xor stores ~(pen ^ pixel) in the 24 colour bits. On white the pen colour comes out as it is,
// a black pen inverts what is there, and a white pen would change nothing. Applying the same pen
// twice gives the old pixel back.
TEST(Canvas, NotXorColourRule)
{
    Canvas c(4, 1);
    c.pen.mode = PenMode::NotXor;
    c.pen.color = clBlue;
    c.MoveTo(0, 0);
    c.LineTo(1, 0);
    EXPECT_EQ(c.Pixel(0, 0), clBlue) << "blue on white stays blue";
    c.pen.color = clBlack;
    c.MoveTo(1, 0);
    c.LineTo(2, 0);
    EXPECT_EQ(c.Pixel(1, 0), clBlack) << "black inverts white";
    c.MoveTo(0, 0);
    c.LineTo(1, 0);
    EXPECT_EQ(c.Pixel(0, 0), 0xFFFF00u) << "black inverts blue";
    c.pen.mode = PenMode::Copy;
    c.pen.color = 0x123456;
    c.MoveTo(2, 0);
    c.LineTo(3, 0);
    c.pen.mode = PenMode::NotXor;
    c.pen.color = clGreen;
    c.MoveTo(2, 0);
    c.LineTo(3, 0);
    EXPECT_EQ(c.Pixel(2, 0), ~(0x123456u ^ clGreen) & 0xFFFFFFu);
    // QImage::pixel returns alpha in the top byte. The inversion must stay out of it: ~(0xFF ^ 0)
    // would turn an opaque pixel transparent.
    EXPECT_EQ(c.Image().pixel(2, 0) >> 24, 0xFFu) << "stays opaque";
}

// The two points are start and end for a line, and opposite corners in either order for a
// rectangle or an ellipse.
struct Figure {
    std::string name;
    // The order counts: ClippingAgreesWithALargerImage casts round % 3 to this type, so a new kind
    // at the front or in the middle changes what it draws.
    enum Kind { Line, Rect, Ellipse } kind;
    int x1, y1, x2, y2;
    int width = 1;
    PenStyle style = PenStyle::Solid;
};

// Sets the width and style of the pen but leaves its mode and colour to the caller, so one figure
// can be drawn under different rules.
void DrawFigure(Canvas& c, const Figure& f)
{
    c.pen.width = f.width;
    c.pen.style = f.style;
    switch (f.kind) {
        case Figure::Line: c.MoveTo(f.x1, f.y1), c.LineTo(f.x2, f.y2); break;
        case Figure::Rect: c.Rectangle(f.x1, f.y1, f.x2, f.y2); break;
        case Figure::Ellipse: c.Ellipse(f.x1, f.y1, f.x2, f.y2); break;
    }
}

// The names are more than labels: the restore test looks for "wholly" and for some full names to
// know which figures draw nothing. Renaming one, or adding a figure that draws nothing, means
// changing that test too.
std::vector<Figure> NotXorFigures()
{
    std::vector<Figure> v = {
        {"line", Figure::Line, 3, 4, 50, 31},
        {"steep line back", Figure::Line, 40, 38, 35, 1},
        {"dash line", Figure::Line, 0, 20, 59, 22, 1, PenStyle::Dash},
        {"line partly outside", Figure::Line, -20, -7, 30, 25},
        {"line far outside", Figure::Line, -30000, 30000, 30000, -30000},
        {"line wholly outside", Figure::Line, -50, -3, 100, -1},
        {"rect", Figure::Rect, 5, 6, 30, 20},
        {"rect reversed", Figure::Rect, 30, 20, 5, 6},
        {"rect width 2", Figure::Rect, 5, 6, 30, 20, 2},
        {"rect dash", Figure::Rect, 2, 3, 50, 35, 1, PenStyle::Dash},
        {"rect dash reversed", Figure::Rect, 50, 3, 2, 35, 1, PenStyle::Dash},
        {"rect width 2 dash", Figure::Rect, 2, 3, 50, 35, 2, PenStyle::Dash},
        {"marker", Figure::Rect, 8, 8, 12, 12, 2},
        {"small block", Figure::Rect, 9, 9, 11, 11},
        {"rect degenerate width", Figure::Rect, 10, 5, 10, 30},
        {"rect degenerate width 2", Figure::Rect, 10, 5, 10, 30, 2},
        {"rect one pixel", Figure::Rect, 10, 5, 11, 6, 2},
        {"rect partly outside", Figure::Rect, -5, -5, 20, 70, 2, PenStyle::Dash},
        {"rect clearing frame", Figure::Rect, -1, -1, 61, 41},
        {"rect huge", Figure::Rect, -30000, -30000, 30000, 30000, 2},
        {"rect wholly outside", Figure::Rect, 70, 50, 90, 60},
        {"rect whole int range", Figure::Rect, INT_MIN, 5, INT_MAX, 30, 2, PenStyle::Dash},
        {"ellipse whole int range", Figure::Ellipse, INT_MIN, INT_MIN, INT_MAX, 20},
        {"ellipse", Figure::Ellipse, 4, 5, 40, 33},
        {"ellipse negative extent", Figure::Ellipse, 30, 30, 10, 10},
        {"ellipse one column", Figure::Ellipse, 10, 2, 11, 30},
        {"ellipse flat", Figure::Ellipse, 2, 10, 50, 12},
        {"ellipse tiny", Figure::Ellipse, 2, 2, 4, 4},
        {"ellipse degenerate", Figure::Ellipse, 5, 5, 5, 20},
        {"ellipse partly outside", Figure::Ellipse, -20, -15, 35, 30},
        {"ellipse huge", Figure::Ellipse, -30000, -30000, 30, 30060},
        {"ellipse wholly outside", Figure::Ellipse, -40, -40, -2, -2},
    };
    // The polygon tool's rubber circle: a square box on the press diagonal.
    for (int x : {0, 5, 13, 21, 28, 33}) v.push_back({"rubber circle", Figure::Ellipse, 20, 20, x, 20 + (x - 20)});
    return v;
}

TEST(Canvas, EveryFigureDrawnTwiceInNotXorRestoresTheImage)
{
    for (const Figure& f : NotXorFigures()) {
        Canvas c(60, 40);
        // Over plain white, a figure that painted its inside white would go unnoticed. Over varied
        // colours it would not be undone by the second drawing.
        Scribble(c, 7);
        // A deep copy, so that later drawing cannot reach it.
        const QImage before = c.Image().copy();
        c.pen.mode = PenMode::NotXor;
        c.pen.color = clBlack;
        DrawFigure(c, f);
        // Noted after the first drawing, since a figure that drew nothing would pass the
        // comparison below without proving anything.
        const bool changed = c.Image() != before;
        DrawFigure(c, f);
        EXPECT_TRUE(c.Image() == before) << f.name;
        // These figures must leave the image alone. The outline of the clearing frame lies at
        // columns -1 and 60 and rows -1 and 40, just outside the 60 x 40 image, and the white
        // brush inside changes nothing under not-xor. An ellipse of zero width is empty, as is the
        // rubber circle with x = 20. The degenerate rectangle of pen width 2 is not in the list
        // because it does leave ink.
        const bool empty = f.name.find("wholly") != std::string::npos || f.name == "rect degenerate width" ||
                           f.name == "ellipse degenerate" || f.name == "rect clearing frame" || f.name == "rect huge" ||
                           (f.kind == Figure::Ellipse && f.x2 == f.x1);
        EXPECT_EQ(changed, !empty) << f.name;
    }
}

TEST(Canvas, RectangleCoversRightAndBottomExcludedWithWhiteBrush)
{
    for (bool reversed : {false, true}) {
        Canvas c(20, 20);
        c.pen.color = clRed;
        c.MoveTo(0, 10);
        c.LineTo(20, 10);  // something for the brush to cover
        // Swapped corners must give the same box, with the larger coordinates still the excluded
        // ones.
        reversed ? c.Rectangle(12, 14, 3, 6) : c.Rectangle(3, 6, 12, 14);
        // The red line inks 20 pixels of row 10. Columns 3 to 11 fall to the box, its two ends
        // becoming part of the outline, so 20 - 9 = 11 remain outside.
        EXPECT_EQ(Inked(c).size(), Box(3, 6, 11, 13).size() + 11 /* the line outside the box */) << reversed;
        for (auto [x, y] : Box(3, 6, 11, 13)) EXPECT_EQ(c.Pixel(x, y), clRed);
        for (int x = 4; x <= 10; ++x) EXPECT_EQ(c.Pixel(x, 10), clWhite) << "brush inside";
        // Column 12 is the excluded right side, so the old line still shows there, as it does at
        // column 2 on the left.
        EXPECT_EQ(c.Pixel(12, 10), clRed);
        EXPECT_EQ(c.Pixel(2, 10), clRed);
    }
}

TEST(Canvas, MarkersAsTheViewsDrawThem)
{
    Canvas c(20, 20);
    // Half-size 2 at (10, 10): a 4 x 4 outline around an empty 2 x 2 middle.
    c.Rectangle(8, 8, 12, 12);
    EXPECT_EQ(Inked(c), Box(8, 8, 11, 11));
    // Width 2 adds a ring outside: a 6 x 6 block with the 2 x 2 middle white.
    c.Clear();
    c.pen.width = 2;
    c.pen.color = clRed;
    c.Rectangle(8, 8, 12, 12);
    PixelSet ring = Box(7, 7, 12, 12);
    // The rings of 20 and 12 pixels share none, so together they ink 32 of the 36 pixels of the
    // block.
    ring.merge(Box(8, 8, 11, 11));
    EXPECT_EQ(Inked(c), ring);
    // The projection windows' 2 x 2 block whose lower right pixel is the point.
    c.Clear();
    c.pen = Pen{};
    c.Rectangle(4, 5, 6, 7);
    // A box two pixels wide and high has no inside left for the brush, so all four pixels are
    // outline.
    EXPECT_EQ(Inked(c), (PixelSet{{4, 5}, {5, 5}, {4, 6}, {5, 6}}));
}

TEST(Canvas, ClearingFramesWhitenEverything)
{
    Canvas c(30, 20);
    Scribble(c, 3);
    c.pen.color = clWhite;
    // Here the white outline covers the border pixels and the brush does the rest. With the frame
    // one pixel larger, as below, the brush alone reaches the whole image and the pen colour no
    // longer matters.
    c.Rectangle(0, 0, 30, 20);
    EXPECT_TRUE(Inked(c).empty());
    Scribble(c, 4);
    c.pen.color = clBlack;
    c.Rectangle(-1, -1, 31, 21);  // the outline falls outside
    EXPECT_TRUE(Inked(c).empty());
}

TEST(Canvas, DashedLinesAndRectanglesHaveGaps)
{
    Canvas c(60, 40);
    c.pen.style = PenStyle::Dash;
    c.MoveTo(0, 5);
    c.LineTo(60, 5);
    int inked = 0, runs = 0;
    for (int x = 0; x < 60; ++x) {
        inked += c.Pixel(x, 5) == clBlack;
        // Counts the start of each inked run: an inked pixel at column 0 or after one that is not
        // inked.
        runs += c.Pixel(x, 5) == clBlack && (x == 0 || c.Pixel(x - 1, 5) != clBlack);
    }
    // The limits are loose on purpose of testing gaps and not the exact pattern: several runs,
    // with ink on more than 20 and fewer than 50 of the 60 pixels.
    EXPECT_GT(runs, 3);
    EXPECT_LT(inked, 50);
    EXPECT_GT(inked, 20);
    c.Clear();
    c.Rectangle(2, 2, 50, 30);
    const size_t dashed = Inked(c).size();
    EXPECT_LT(dashed, Box(2, 2, 49, 29).size());
    // The full outline has 148 pixels, so the dashed one must ink between 50 and 147 of them.
    EXPECT_GT(dashed, Box(2, 2, 49, 29).size() / 3);
}

TEST(Canvas, ClippedLinesMatchThePerPixelReference)
{
    const int W = 50, H = 30;
    // Lines that enter, leave, cross or miss the image, run along its border or just beside it,
    // and cut its corners. Going from (-3, 5) to (3, -1) inks just (0, 2), (1, 1) and (2, 0).
    // Going from (47, 33) to (53, 27) keeps x + y = 80 and so passes outside the corner (49, 29),
    // whose sum is 78.
    const int cases[][4] = {
        {-10, -10, 60, 40},
        {60, 40, -10, -10},
        {-30000, 15, 30000, 15},
        {25, -30000, 25, 30000},
        {-30000, -30000, 30000, 30000},
        {30000, -30000, -30000, 30000},
        {-30000, 3, 30000, 20},
        {-30000, -29990, 30000, 30010},
        {10, -100, 40, 200},
        {-5, 29, 55, 30},
        {0, 0, 50, 0},
        {49, 29, 49, 40},
        {50, 0, 50, 30},
        {-1, -1, -1, 30},
        {-100, -50, -10, -1},
        {5, 31, 45, 31},
        {60, 10, 100, 20},
        {-3, 5, 3, -1},
        {47, 33, 53, 27},
        {0, 29, 49, 0},
        {-32768, 0, 32767, 29},
        {3, 32767, 4, -32768},
    };
    for (const auto& l : cases) {
        Canvas c(W, H);
        c.MoveTo(l[0], l[1]);
        c.LineTo(l[2], l[3]);
        // The reference rounds from the true start of the line even when that lies far outside.
        // Clipping that began the rounding afresh at the image edge would move pixels of slanted
        // lines sideways and fail here.
        EXPECT_EQ(Inked(c), ReferenceLine(l[0], l[1], l[2], l[3], W, H))
            << l[0] << "," << l[1] << " -> " << l[2] << "," << l[3];
    }
}

// Lines spanning the whole int range, whose pixels are known exactly.
TEST(Canvas, LinesAcrossTheWholeIntRange)
{
    const int W = 50, H = 30;
    struct Case {
        int x0, y0, x1, y1;
        PixelSet want;
    };
    // ReferenceLine cannot serve for these lengths: it would take up to 2^32 steps, and 2 * i *
    // dmin would overflow even a long long.
    PixelSet row, diagonal, anti;
    for (int x = 0; x < W; ++x) row.insert({x, 10});
    for (int i = 0; i < H; ++i) diagonal.insert({i, i});
    // This line runs towards (20, 15) with x + y = 35 throughout. The end itself is left out, so t
    // starts at 1, and t = 15 is the last pixel inside, at (35, 0).
    for (int t = 1; t <= 15; ++t) anti.insert({20 + t, 15 - t});
    const Case cases[] = {
        {INT_MIN, 10, INT_MAX, 10, row},
        {INT_MAX, 10, INT_MIN, 10, row},
        {-(1 << 30), -(1 << 30), 1 << 30, 1 << 30, diagonal},
        {INT_MAX, 35 - INT_MAX, 20, 15, anti},
        {INT_MIN, INT_MIN, INT_MIN + 5, INT_MAX, {}},
    };
    for (const Case& c : cases) {
        Canvas canvas(W, H);
        canvas.MoveTo(c.x0, c.y0);
        canvas.LineTo(c.x1, c.y1);
        EXPECT_EQ(Inked(canvas), c.want) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
    }
}

// The same figures on a canvas with a wide margin around: the small one must
// hold exactly the big one's middle, so nothing is lost or shifted by
// clipping (and, with the sanitizers on, nothing is written outside).
TEST(Canvas, ClippingAgreesWithALargerImage)
{
    // Near coordinates run from -150 to 190. Moved by 200 they lie between 50 and 390, well within
    // the big image of 441 x 423, so there the figure is drawn without being cut.
    const int W = 41, H = 23, M = 200;
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> near(-150, 190), far(-30000, 30000);
    for (int round = 0; round < 400; ++round) {
        // Every fifth round takes far coordinates, beyond the big image as well as the small one.
        auto coord = [&] { return round % 5 == 4 ? far(rng) : near(rng); };
        // Braces evaluate their entries from left to right, so the four random coordinates are
        // drawn in a fixed order. The width changes every 3 rounds and the style every 6, so
        // rectangles and ellipses meet both widths and both styles.
        Figure f{"random",
                 static_cast<Figure::Kind>(round % 3),
                 coord(),
                 coord(),
                 coord(),
                 coord(),
                 1 + (round / 3) % 2,
                 (round / 6) % 2 ? PenStyle::Dash : PenStyle::Solid};
        if (f.kind == Figure::Ellipse && round % 5 == 4) continue;  // far ones leave the big image too
        if (f.kind == Figure::Line) f.width = 1;
        Canvas small(W, H), big(W + 2 * M, H + 2 * M);
        for (Canvas* c : {&small, &big}) c->pen.mode = round % 2 ? PenMode::NotXor : PenMode::Copy;
        DrawFigure(small, f);
        Figure shifted = f;
        shifted.x1 += M, shifted.y1 += M, shifted.x2 += M, shifted.y2 += M;
        // A rectangle or ellipse is compared only where the big image holds it with room for the
        // wider pen. Lines are compared in either case, so in the far rounds both sides may be
        // clipped.
        const bool fits =
            f.kind == Figure::Line ||
            (std::min(shifted.x1, shifted.x2) > 2 && std::min(shifted.y1, shifted.y2) > 2 &&
             std::max(shifted.x1, shifted.x2) < big.Width() - 2 && std::max(shifted.y1, shifted.y2) < big.Height() - 2);
        DrawFigure(big, shifted);
        if (!fits) continue;
        // Dashes have to agree too: pixels cut off before a line enters the small image must still
        // advance the dash phase, or the gaps would sit elsewhere than in the big one.
        EXPECT_TRUE(small.Image() == big.Image().copy(M, M, W, H))
            << "round " << round << " kind " << f.kind << " " << f.x1 << "," << f.y1 << " " << f.x2 << "," << f.y2;
    }
}

// Lines and markers wholly inside skip clipping; those across the edge take
// the clipped walk. Both must give the pixels of the same figure drawn in a
// larger image, over a coloured background and in both pen modes.
TEST(Canvas, InsideShortcutsAgreeWithTheClippedWalkOverAnyBackground)
{
    // A margin of 8 just holds the furthest marker: centre -4, half size 3 and one more pixel for
    // the wide pen reach -8, which is column 0 of the larger image.
    const int W = 23, H = 17, M = 8;
    Canvas big(W + 2 * M, H + 2 * M);
    Scribble(big, 11);
    // Rebuilds the middle of the big image pixel by pixel through one-pixel lines. big itself is
    // not drawn on after its scribble, so each round starts from the same background.
    auto copyOf = [&] {
        Canvas c(W, H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) c.pen.color = big.Pixel(x + M, y + M), c.MoveTo(x, y), c.LineTo(x + 1, y);
        c.pen = Pen{};
        return c;
    };
    const QImage background = big.Image().copy();
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> xs(-4, W + 3), ys(-4, H + 3), len(-9, 9);
    for (int round = 0; round < 600; ++round) {
        Canvas small = copyOf();
        Canvas large(W + 2 * M, H + 2 * M);
        // The larger canvas gets the same background in the same way. The mask drops the alpha
        // byte that QImage::pixel returns, as a pen colour has 24 bits.
        for (int y = 0; y < large.Height(); ++y)
            for (int x = 0; x < large.Width(); ++x)
                large.pen.color = background.pixel(x, y) & 0xFFFFFF, large.MoveTo(x, y), large.LineTo(x + 1, y);
        // Starting points reach up to 4 pixels outside the small image, so that some figures lie
        // wholly inside, some cross an edge and some miss it.
        const int x = xs(rng), y = ys(rng);
        const bool marker = round % 2 == 0;
        for (Canvas* c : {&small, &large}) {
            c->pen = Pen{};
            c->pen.mode = round % 3 == 0 ? PenMode::NotXor : PenMode::Copy;
            c->pen.color = round % 5 == 0 ? clRed : clBlack;
            c->pen.width = marker && round % 4 == 0 ? 2 : 1;
        }
        // n is half the size of a marker, 1 to 3. dx and dy may both be 0, in which case neither
        // canvas may change.
        const int n = 1 + round % 3, dx = len(rng), dy = len(rng);
        // ox moves the figure in both directions, since the margin is the same on all four sides.
        auto draw = [&](Canvas& c, int ox) {
            if (marker) {
                c.Rectangle(x - n + ox, y - n + ox, x + n + ox, y + n + ox);
            } else {
                c.MoveTo(x + ox, y + ox);
                c.LineTo(x + dx + ox, y + dy + ox);
            }
        };
        draw(small, 0);
        draw(large, M);
        EXPECT_TRUE(small.Image() == large.Image().copy(M, M, W, H))
            << "round " << round << (marker ? " marker " : " line ") << x << "," << y;
    }
}

TEST(Canvas, EllipseStaysInItsBoxIsClosedAndFilledWhite)
{
    for (const auto& b : std::vector<std::array<int, 4>>{{4, 5, 40, 33},
                                                         {30, 30, 10, 10},
                                                         {2, 10, 50, 14},
                                                         {20, 2, 23, 38},
                                                         {5, 5, 9, 9},
                                                         {5, 5, 10, 10},
                                                         {0, 0, 60, 40}}) {
        Canvas c(60, 40);
        c.pen.color = clRed;
        // A red line across the middle row gives the brush something to cover and shows whether
        // the row outside the ellipse is left alone.
        c.MoveTo(0, (b[1] + b[3]) / 2);
        c.LineTo(60, (b[1] + b[3]) / 2);
        c.pen.color = clBlack;
        c.Ellipse(b[0], b[1], b[2], b[3]);
        // One of the boxes has its corners swapped, so the bounds are sorted before use. x2 and y2
        // are excluded, as for a rectangle.
        const int x1 = std::min(b[0], b[2]), x2 = std::max(b[0], b[2]);
        const int y1 = std::min(b[1], b[3]), y2 = std::max(b[1], b[3]);
        PixelSet outline;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                if (c.Pixel(x, y) == clBlack) {
                    outline.insert({x, y});
                    EXPECT_TRUE(x >= x1 && x < x2 && y >= y1 && y < y2) << x << "," << y;
                }
        // It touches every side of its box.
        auto any = [&](auto pred) {
            for (auto p : outline)
                if (pred(p)) return true;
            return false;
        };
        EXPECT_TRUE(any([&](auto p) { return p.first == x1; }));
        EXPECT_TRUE(any([&](auto p) { return p.first == x2 - 1; }));
        EXPECT_TRUE(any([&](auto p) { return p.second == y1; }));
        EXPECT_TRUE(any([&](auto p) { return p.second == y2 - 1; }));
        // Mirror-symmetric in its box.
        for (auto [x, y] : outline) {
            // The mirror image of column x is x1 + x2 - 1 - x: in the box from 4 to 40, column 4
            // pairs with 39, the last one inside.
            EXPECT_TRUE(outline.count({x1 + x2 - 1 - x, y})) << x << "," << y;
            EXPECT_TRUE(outline.count({x, y1 + y2 - 1 - y})) << x << "," << y;
        }
        // Closed: a fill from the middle stays inside the box.
        const int cx = (x1 + x2 - 1) / 2, cy = (y1 + y2 - 1) / 2;
        // In a small or narrow ellipse the middle may itself be outline, and then there is no
        // inside to fill from.
        if (!outline.count({cx, cy})) {
            PixelSet seen{{cx, cy}};
            std::vector<std::pair<int, int>> todo{{cx, cy}};
            bool escaped = false;
            while (!todo.empty() && !escaped) {
                auto [x, y] = todo.back();
                todo.pop_back();
                // Steps go to the four direct neighbours only. An outline whose pixels touch just
                // at their corners therefore still counts as closed.
                for (auto [nx, ny] : {std::pair{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}}) {
                    // Reaching a pixel outside the box means the fill found a gap, and the outer
                    // loop then stops.
                    if (nx < x1 || ny < y1 || nx >= x2 || ny >= y2) escaped = true;
                    // insert reports whether the pixel was new, so each one enters the list once
                    // and the fill comes to an end.
                    if (outline.count({nx, ny}) || !seen.insert({nx, ny}).second) continue;
                    todo.push_back({nx, ny});
                }
            }
            EXPECT_FALSE(escaped);
        }
        // The red line is covered by the brush inside the outline.
        const int my = (b[1] + b[3]) / 2;
        // An ellipse at most 2 pixels wide would have no column between its sides to look at.
        if (x2 - x1 > 2) {
            EXPECT_EQ(c.Pixel(cx, my), clWhite);
        }
        // The box that fills the canvas has no pixel to its left.
        if (x1 > 0) {
            EXPECT_EQ(c.Pixel(x1 - 1, my), clRed);
        }
    }
}

TEST(Canvas, SetSizeKeepsTheOverlapAndWhitensTheRest)
{
    Canvas c(10, 10);
    c.pen.mode = PenMode::Copy;
    // Leaves a black outline in rows and columns 0 and 9, so that kept, cut and new parts can be
    // told apart after resizing.
    c.Rectangle(0, 0, 10, 10);
    c.SetSize(6, 14);
    EXPECT_EQ(c.Width(), 6);
    EXPECT_EQ(c.Height(), 14);
    EXPECT_EQ(c.Pixel(0, 9), clBlack);
    EXPECT_EQ(c.Pixel(5, 0), clBlack);
    EXPECT_EQ(c.Pixel(5, 9), clBlack);
    // Column 5 is now the last one but was inside the old rectangle. Resizing keeps pixels and
    // draws no new right edge.
    EXPECT_EQ(c.Pixel(5, 5), clWhite);
    for (int x = 0; x < 6; ++x) EXPECT_EQ(c.Pixel(x, 12), clWhite);
    c.SetSize(12, 14);
    // Column 9 exists again but must be white: what was cut off when the canvas shrank may not
    // come back.
    for (int y = 0; y < 14; ++y) EXPECT_EQ(c.Pixel(9, y), clWhite) << "the old right edge was cut off";
    // Negative sizes count as zero.
    c.SetSize(-3, -3);
    EXPECT_EQ(c.Width(), 0);
}

// Pixels are made at the first drawing: until then a canvas has its size,
// reads white and may be resized; what is drawn afterwards and what the
// image shows is as if the pixels had been there from the start.
TEST(Canvas, PixelsMadeAtTheFirstDrawingAreAsIfMadeAtTheStart)
{
    Canvas early(7, 5);
    early.Image();  // made now
    Canvas late(3, 9);
    EXPECT_EQ(late.Width(), 3);
    EXPECT_EQ(late.Pixel(2, 8), clWhite);
    // Resized before anything is drawn, so the pixels made later must follow this size and not the
    // first one.
    late.SetSize(7, 5);
    EXPECT_EQ(late.Height(), 5);
    for (Canvas* c : {&early, &late}) {
        c->pen.mode = PenMode::Copy;
        c->MoveTo(0, 4);
        c->LineTo(6, 0);
    }
    EXPECT_EQ(late.Image().size(), QSize(7, 5));
    EXPECT_EQ(late.Image(), early.Image());
    // Asking for the image of a canvas that was not drawn on must also make its pixels, white and
    // at full size.
    Canvas looked(4, 4);
    EXPECT_EQ(looked.Image().size(), QSize(4, 4));
    EXPECT_EQ(looked.Image().pixel(3, 3) & 0xFFFFFFu, clWhite);
}

// A size the memory cannot hold leaves an empty canvas that draws nothing.
TEST(Canvas, ASizeTooLargeToMakeBecomesAnEmptyCanvas)
{
    constexpr int Huge = std::numeric_limits<int>::max();
    Canvas c(Huge, Huge);
    c.pen.mode = PenMode::Copy;
    c.MoveTo(0, 0);
    c.LineTo(100, 100);
    c.Rectangle(5, 5, 50, 50);
    // The size is read after the drawing calls because pixels are made at the first of them, and
    // that is where a size too large shows.
    EXPECT_EQ(c.Width(), 0);
    EXPECT_EQ(c.Height(), 0);
    EXPECT_TRUE(c.Image().isNull());
    EXPECT_EQ(c.Pixel(10, 10), clWhite);
}

// Each drawing call reports the part of the image it may have changed:
// every changed pixel inside it, nothing outside the image, nothing for a
// call that cannot change anything.
struct TouchCase {
    const char* name;
    std::function<void(Canvas&)> draw;
    // True if the call must change some pixel. If false, a call that leaves the image as it was
    // may not report an area either.
    bool changes;
};

// GoogleTest finds this by argument lookup and prints the name of the case instead of the raw
// bytes of the struct.
void PrintTo(const TouchCase& c, std::ostream* os) { *os << c.name; }

class ChangedArea : public ::testing::TestWithParam<TouchCase> {};

TEST_P(ChangedArea, CoversEveryChangedPixelInsideTheImage)
{
    const TouchCase& tc = GetParam();
    for (PenMode mode : {PenMode::Copy, PenMode::NotXor})
        for (int width : {1, 2, 5}) {
            Canvas c(40, 30);
            // The background is drawn before the hook is set, so it adds nothing to the reports.
            Scribble(c, 7);
            c.pen.mode = mode;
            c.pen.width = width;
            c.pen.color = clRed;
            // The starting point for cases that call LineTo without a MoveTo of their own.
            c.MoveTo(3, 4);
            const QImage before = c.Image().copy();
            std::vector<::Box> calls;
            // One call may report several areas. They are collected here and judged together as
            // their union.
            c.SetChangedHook([&](const ::Box& b) { calls.push_back(b); });
            tc.draw(c);
            const QImage& after = c.Image();
            bool changed = false;
            for (int y = 0; y < c.Height(); ++y)
                for (int x = 0; x < c.Width(); ++x) {
                    // Pixels beyond the old size count as changed, so growing from 40 x 30 to 50 x
                    // 35 must report the new strip. Testing the old bounds first also keeps
                    // pixel() from being asked outside the old image.
                    if (before.rect().contains(x, y) && before.pixel(x, y) == after.pixel(x, y)) continue;
                    changed = true;
                    bool covered = false;
                    // Reports exclude their right and bottom edge: a box with x2 = 40 covers
                    // columns up to 39.
                    for (const ::Box& b : calls) covered = covered || (x >= b.x1 && x < b.x2 && y >= b.y1 && y < b.y2);
                    ASSERT_TRUE(covered) << tc.name << ": pixel " << x << "," << y << " changed outside every report"
                                         << " (mode " << int(mode) << ", width " << width << ")";
                }
            for (const ::Box& b : calls) {
                // Reports must already be clipped to the current size and may not be empty.
                EXPECT_TRUE(b.x1 >= 0 && b.y1 >= 0 && b.x2 <= c.Width() && b.y2 <= c.Height() && b.x1 < b.x2 &&
                            b.y1 < b.y2)
                    << tc.name << ": " << b.x1 << "," << b.y1 << " " << b.x2 << "," << b.y2;
            }
            if (tc.changes) {
                EXPECT_TRUE(changed) << tc.name << ": the case should draw something";
            } else if (!changed) {
                EXPECT_TRUE(calls.empty()) << tc.name << ": nothing visible was drawn";
            }
        }
}

INSTANTIATE_TEST_SUITE_P(
    Calls, ChangedArea,
    ::testing::Values(
        TouchCase{"line down right", [](Canvas& c) { c.LineTo(20, 25); }, true},
        TouchCase{"line up left",
                  [](Canvas& c) {
                      c.MoveTo(39, 29);
                      c.LineTo(0, 0);
                  },
                  true},
        TouchCase{"line leaving the image",
                  [](Canvas& c) {
                      c.MoveTo(-50, 10);
                      c.LineTo(100, 12);
                  },
                  true},
        TouchCase{"line beside the image",
                  [](Canvas& c) {
                      // Stays at least ten rows above the image, far enough that the widest pen,
                      // 5, does not reach it either.
                      c.MoveTo(-50, -10);
                      c.LineTo(100, -12);
                  },
                  false},
        TouchCase{"huge line",
                  [](Canvas& c) {
                      // The distance is larger than an int can hold, yet the line must pass
                      // through the image along x = y.
                      c.MoveTo(INT_MIN, INT_MIN);
                      c.LineTo(INT_MAX, INT_MAX);
                  },
                  true},
        TouchCase{"segments far apart",
                  [](Canvas& c) {
                      // Segments in different corners, the last one starting outside on the left.
                      // Whether they are reported singly or together, every pixel they change has
                      // to be covered.
                      const Segment s[] = {{1, 1, 4, 2}, {30, 20, 38, 28}, {39, 0, 35, 6}, {-5, 29, 6, 29}};
                      c.Segments(s);
                  },
                  true},
        TouchCase{"dashed segments",
                  [](Canvas& c) {
                      c.pen.style = PenStyle::Dash;
                      const Segment s[] = {{0, 15, 39, 15}, {20, 0, 20, 29}};
                      c.Segments(s);
                  },
                  true},
        TouchCase{"rectangle", [](Canvas& c) { c.Rectangle(10, 8, 5, 3); }, true},
        TouchCase{"rectangle past the edges", [](Canvas& c) { c.Rectangle(-1, -1, 30, 20); }, true},
        TouchCase{"markers",
                  [](Canvas& c) {
                      // Markers in the top left corner, hanging over the bottom right one, in the
                      // middle, and wholly outside on the left. The last must not lead to a report
                      // with negative or empty bounds.
                      const ::Box b[] = {{0, 0, 2, 2}, {37, 27, 41, 31}, {18, 12, 22, 16}, {-3, 10, -1, 12}};
                      c.Rectangles(b);
                  },
                  true},
        TouchCase{"ellipse", [](Canvas& c) { c.Ellipse(30, 2, 12, 20); }, true},
        TouchCase{"clear", [](Canvas& c) { c.Clear(); }, true},
        TouchCase{"grow", [](Canvas& c) { c.SetSize(50, 35); }, true}));

}  // namespace
