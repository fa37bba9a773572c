// SPDX-License-Identifier: GPL-3.0-or-later
// The canvas at a screen's device pixel ratio: lines one logical pixel
// thick at the device's resolution, drawing twice in not-xor restoring the
// image, changes reported in logical pixels, and at scale 1 the pixels the
// canvas drew before it had a scale.
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <utility>

#include "core/raster/canvas.h"
#include "scene.h"

namespace {

// Draws with Canvas at scale 1 and at the ratios listed at the end, and checks the result in two
// units: device pixels taken from Image() and logical pixels read through Pixel(). A scaled canvas
// gets its scale before anything is drawn on it. Logical positions become device positions by
// ceil(v * s - 0.5), and device pixels go back by dividing and rounding down. Random shapes come
// from generators with fixed seeds, so a failing shape returns on the next run. Rgb brings two
// images to one format, because QImage counts images of different formats as unequal.
QImage Rgb(const QImage& i) { return i.convertToFormat(QImage::Format_RGB32); }

TEST(DevicePixels, AtScaleOneTheSceneIsAsBefore)
{
    const QImage before(PLOSKVAR_RASTER_DATA "/scene_at_scale_one.png");
    // A picture that cannot be loaded is a null image, so the test stops here rather than report
    // differing pixels.
    ASSERT_FALSE(before.isNull());
    Canvas c(160, 120);
    DrawScene(c);
    EXPECT_TRUE(Rgb(c.Image()) == Rgb(before));
}

class AtScale : public ::testing::TestWithParam<double> {};

TEST_P(AtScale, TheImageHasTheDevicesSizeAndTheSizeStaysLogical)
{
    const double s = GetParam();
    Canvas c(160, 120);
    c.SetScale(s);
    EXPECT_EQ(c.Width(), 160);
    EXPECT_EQ(c.Height(), 120);
    // Device pixels whose middles lie inside.
    auto device = [s](int v) { return static_cast<int>(std::ceil(v * s - 0.5)); };
    EXPECT_EQ(c.Image().width(), device(160));
    EXPECT_EQ(c.Image().height(), device(120));
    // A new size must keep the scale already set. At 1.5 the height 77 ends at 115.5, just where
    // device row 115 has its middle, so that row is left out: ceil(115.5 - 0.5) = 115.
    c.SetSize(101, 77);
    EXPECT_EQ(c.Image().size(), QSize(device(101), device(77)));
}

TEST_P(AtScale, DrawingTwiceInNotXorRestoresTheImage)
{
    Canvas c(160, 120);
    c.SetScale(GetParam());
    DrawScene(c);  // a varied ground
    const QImage ground = c.Image().copy();
    std::mt19937 rng(5);
    auto v = [&](int size) { return std::uniform_int_distribution<int>(-40, size + 40)(rng); };
    for (int round = 0; round < 2; ++round) {
        std::mt19937 again(11);
        // v draws from rng by reference, so a fresh generator of seed 11 makes both rounds produce
        // the same shapes. The second round inverts the same pixels again.
        rng = again;
        c.pen = Pen{};
        c.pen.mode = PenMode::NotXor;
        for (int i = 0; i < 60; ++i) {
            // Both styles meet both widths: dashes are 1 wide at i = 0 and 2 wide at i = 3.
            c.pen.style = i % 3 ? PenStyle::Solid : PenStyle::Dash;
            c.pen.width = 1 + i % 2;
            c.MoveTo(v(160), v(120));
            c.LineTo(v(160), v(120));
            c.Rectangle(v(160), v(120), v(160), v(120));
            c.Ellipse(v(160), v(120), v(160), v(120));
        }
    }
    EXPECT_TRUE(c.Image() == ground);
}

// Each device column (row, for steep lines) a line covers holds the device
// pixels of one logical pixel across, and every pixel lies next to the
// line's pixels at scale 1: the same line, finer.
TEST_P(AtScale, LinesAreOneLogicalPixelThickAlongTheLineOfScaleOne)
{
    const double s = GetParam();
    std::mt19937 rng(23);
    auto v = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int i = 0; i < 200; ++i) {
        // The ends stay at least two pixels inside the canvas, so the border never thins a line
        // that is measured below.
        const int x0 = v(2, 97), y0 = v(2, 77), x1 = v(2, 97), y1 = v(2, 77);
        Canvas one(100, 80), fine(100, 80);
        fine.SetScale(s);
        one.MoveTo(x0, y0);
        one.LineTo(x1, y1);
        fine.MoveTo(x0, y0);
        fine.LineTo(x1, y1);
        std::set<std::pair<int, int>> near;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 100; ++x)
                if (one.Pixel(x, y) != clWhite)
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) near.insert({x + dx, y + dy});
        const QImage img = fine.Image();
        // A line at exactly 45 degrees is measured by column.
        const bool xMajor = std::abs(x1 - x0) >= std::abs(y1 - y0);
        std::vector<int> across(static_cast<size_t>(xMajor ? img.width() : img.height()), 0);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                // The mask drops the alpha byte that QImage::pixel returns above the colour.
                if ((img.pixel(x, y) & 0xFFFFFF) == clWhite) continue;
                ++across[static_cast<size_t>(xMajor ? x : y)];
                const int lx = static_cast<int>(std::floor(x / s)), ly = static_cast<int>(std::floor(y / s));
                ASSERT_TRUE(near.count({lx, ly}))
                    << "device " << x << "," << y << " of line " << x0 << "," << y0 << " - " << x1 << "," << y1;
            }
        for (int count : across)
            if (count) {
                // Columns the line does not reach hold 0 and are passed over. At 1.25 and 1.5 the
                // bounds allow 1 or 2 device pixels; at 2 and 3 they meet, so the count must be
                // exact.
                EXPECT_GE(count, static_cast<int>(std::floor(s)));
                EXPECT_LE(count, static_cast<int>(std::ceil(s)));
            }
    }
}

// The change hook speaks logical pixels; every changed device pixel lies in
// the device pixels of the box it reported.
TEST_P(AtScale, ChangesAreReportedInLogicalPixels)
{
    const double s = GetParam();
    Canvas c(120, 90);
    c.SetScale(s);
    Box last{};
    bool reported = false;
    c.SetChangedHook([&](const Box& b) {
        last = b;
        reported = true;
    });
    std::mt19937 rng(3);
    auto v = [&](int size) { return std::uniform_int_distribution<int>(-20, size + 20)(rng); };
    for (int i = 0; i < 80; ++i) {
        const QImage before = c.Image().copy();
        reported = false;
        // The same remainder picks width and shape: lines are 1 wide, rectangles 2 and ellipses 3.
        c.pen.width = 1 + i % 3;
        switch (i % 3) {
            case 0:
                c.MoveTo(v(120), v(90));
                c.LineTo(v(120), v(90));
                break;
            case 1: c.Rectangle(v(120), v(90), v(120), v(90)); break;
            default: c.Ellipse(v(120), v(90), v(120), v(90)); break;
        }
        const QImage after = c.Image();
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x) {
                if (after.pixel(x, y) == before.pixel(x, y)) continue;
                ASSERT_TRUE(reported);
                const int lx = static_cast<int>(std::floor(x / s)), ly = static_cast<int>(std::floor(y / s));
                // The test leaves one logical pixel of slack before the box and takes x2 and y2 as
                // inside: a box from 10 to 20 accepts 9 to 20.
                ASSERT_TRUE(lx >= last.x1 - 1 && lx <= last.x2 && ly >= last.y1 - 1 && ly <= last.y2)
                    << "device " << x << "," << y << " outside " << last.x1 << "," << last.y1 << " " << last.x2 << ","
                    << last.y2;
            }
        // Shapes reach up to 20 pixels past the canvas, but the reported box must end at its edge.
        EXPECT_LE(last.x2, 120);
        EXPECT_LE(last.y2, 90);
    }
}

TEST_P(AtScale, APixelIsReadAtTheMiddleOfItsDevicePixels)
{
    Canvas c(40, 30);
    c.SetScale(GetParam());
    c.pen.color = clBlue;
    c.MoveTo(5, 7);
    c.LineTo(25, 7);
    // At 1.25 logical row 7 is device row 9 alone, from ceil(8.25) = 9 up to ceil(9.5) = 10, and
    // its middle, 7.5 * 1.25 = 9.375, falls in that row.
    EXPECT_EQ(c.Pixel(10, 7), clBlue);
    EXPECT_EQ(c.Pixel(10, 6), clWhite);
    EXPECT_EQ(c.Pixel(10, 8), clWhite);
    EXPECT_EQ(c.Pixel(25, 7), clWhite) << "the end pixel is not drawn";
    // Column 40 is one past the last of this canvas and reads as white.
    EXPECT_EQ(c.Pixel(40, 7), clWhite);
}

// The polygon tool's circle: inside its box's device pixels, a logical
// pixel thick on its middle row, with the device's finer steps.
TEST_P(AtScale, EllipsesAreDrawnAtTheDevicePixels)
{
    const double s = GetParam();
    auto device = [s](int v) { return static_cast<int>(std::ceil(v * s - 0.5)); };
    Canvas c(80, 60), one(80, 60);
    c.SetScale(s);
    c.Ellipse(5, 5, 75, 55);
    one.Ellipse(5, 5, 75, 55);
    const QImage img = Rgb(c.Image());
    int differ = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const bool inked = (img.pixel(x, y) & 0xFFFFFF) != clWhite;
            if (inked) {
                ASSERT_GE(x, device(5));
                ASSERT_LT(x, device(75));
                ASSERT_GE(y, device(5));
                ASSERT_LT(y, device(55));
            }
            // Half a pixel is added to look up the logical pixel under the device pixel's middle.
            // A plain enlargement of the scale 1 circle would give almost no differences here.
            const int lx = static_cast<int>(std::floor((x + 0.5) / s)),
                      ly = static_cast<int>(std::floor((y + 0.5) / s));
            if (inked != (one.Pixel(lx, ly) != clWhite)) ++differ;
        }
    EXPECT_GT(differ, 20) << "no enlargement of the circle at scale 1";
    const int middle = (device(5) + device(55)) / 2;
    int left = 0;
    // Only the left half is counted, so the row crosses the outline once.
    for (int x = 0; x < img.width() / 2; ++x) left += (img.pixel(x, middle) & 0xFFFFFF) != clWhite;
    EXPECT_EQ(left, std::max(1, device(1) - device(0)));
}

// The fractional ratios give neighbouring logical pixels unequal numbers of device pixels; the
// whole ones give them equal numbers.
INSTANTIATE_TEST_SUITE_P(Ratios, AtScale, ::testing::Values(1.25, 1.5, 2.0, 3.0));

}  // namespace
