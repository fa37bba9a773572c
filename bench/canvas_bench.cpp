// SPDX-License-Identifier: GPL-3.0-or-later
// Lines into a window-sized image: our canvas against QPainter, plain,
// clipped and in not-xor raster op. Counters report the cost per drawn pixel.
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "core/raster/canvas.h"

namespace {

// Draws one fixed list of 1000 segments through Canvas and through QPainter at two window sizes.
// Lines builds the segments and their pixel counts on its first call, outside the timed loops, and
// both benchmark functions then share them, so the results compare the same work. An iteration
// draws the whole list into an image that is kept from one iteration to the next, and Report turns
// the pixel count into time per pixel.
struct Seg {
    int x0, y0, x1, y1;
};

// Mostly inside, some crossing the edges, a few far outside.
std::vector<Seg> MakeLines(int w, int h)
{
    // The fixed seed gives the same lines on each run with one standard library; another library
    // may map the generator's numbers to ranges differently.
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> xs(-w / 4, w + w / 4), ys(-h / 4, h + h / 4), far(-30000, 30000);
    std::vector<Seg> v;
    for (int i = 0; i < 1000; ++i) {
        if (i % 20 == 19)
            v.push_back({far(rng), far(rng), far(rng), far(rng)});
        else
            v.push_back({xs(rng), ys(rng), xs(rng), ys(rng)});
    }
    return v;
}

// Pixels the lines put into the image, for the per-pixel counters: a plain
// walk of every line pixel, each checked against the image.
long long PixelsDrawn(const std::vector<Seg>& lines, int w, int h)
{
    long long total = 0;
    for (const Seg& s : lines) {
        const long long dx = std::llabs(static_cast<long long>(s.x1) - s.x0);
        const long long dy = std::llabs(static_cast<long long>(s.y1) - s.y0);
        const int sx = s.x1 >= s.x0 ? 1 : -1, sy = s.y1 >= s.y0 ? 1 : -1;
        const bool xMajor = dx >= dy;
        // For a segment of no length n is 0, so the loop that divides by 2 * n does not run.
        const long long n = std::max(dx, dy), dmin = xMajor ? dy : dx;
        for (long long i = 0; i < n; ++i) {
            // Rounds the minor offset to the nearest pixel, halves up. For dx 5 and dy 2 the
            // offsets are 0, 0, 1, 1, 2, and the end point is left out.
            const long long k = (2 * i * dmin + n) / (2 * n);
            const long long x = s.x0 + sx * (xMajor ? i : k), y = s.y0 + sy * (xMajor ? k : i);
            total += x >= 0 && y >= 0 && x < w && y < h;
        }
    }
    return total;
}

void Report(benchmark::State& state, long long pixels)
{
    state.counters["px"] = benchmark::Counter(static_cast<double>(pixels));
    // Rate and invert together give time / (pixels * iterations), in seconds: 20 million pixels in
    // 0.04 s come out as 2e-9, printed as 2n.
    state.counters["ns/px"] = benchmark::Counter(static_cast<double>(pixels) * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

const std::vector<Seg>& Lines(int w, int h, long long* pixels)
{
    static std::vector<Seg> small = MakeLines(684, 407), big = MakeLines(1920, 1080);
    static long long smallPx = PixelsDrawn(small, 684, 407), bigPx = PixelsDrawn(big, 1920, 1080);
    // Width alone picks the set, so a size added to SIZES needs its own set here; otherwise it
    // gets the 1920 x 1080 lines.
    const bool isSmall = w == 684;
    *pixels = isSmall ? smallPx : bigPx;
    (void)h;
    return isSmall ? small : big;
}

void BM_Canvas(benchmark::State& state, PenMode mode)
{
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    long long pixels = 0;
    const auto& lines = Lines(w, h, &pixels);
    Canvas c(w, h);
    c.pen.mode = mode;
    for (auto _ : state) {
        for (const Seg& s : lines) {
            c.MoveTo(s.x0, s.y0);
            c.LineTo(s.x1, s.y1);
        }
        benchmark::DoNotOptimize(c.Image().constBits());
    }
    Report(state, pixels);
}

enum class QtWay { Plain, Clipped, NotXor };

void BM_QPainter(benchmark::State& state, QtWay way)
{
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    long long pixels = 0;
    const auto& lines = Lines(w, h, &pixels);
    QImage img(w, h, QImage::Format_RGB32);
    // A new QImage has undefined pixels, and the not-xor mode reads them.
    img.fill(Qt::white);
    for (auto _ : state) {
        // The painter is set up and ended inside the timed loop, so its cost is spread over the
        // 1000 lines.
        QPainter p(&img);
        p.setPen(QPen(Qt::black, 0));
        if (way == QtWay::Clipped) p.setClipRect(img.rect());
        // Black ink inverts the pixel under it in this mode, so pixels are read as well as
        // written.
        if (way == QtWay::NotXor) p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        for (const Seg& s : lines) p.drawLine(s.x0, s.y0, s.x1, s.y1);
        p.end();
        benchmark::DoNotOptimize(img.constBits());
    }
    Report(state, pixels);
}

#define SIZES ->Args({684, 407})->Args({1920, 1080})->Unit(benchmark::kMicrosecond)
BENCHMARK_CAPTURE(BM_Canvas, copy, PenMode::Copy) SIZES;
BENCHMARK_CAPTURE(BM_Canvas, notxor, PenMode::NotXor) SIZES;
BENCHMARK_CAPTURE(BM_QPainter, plain, QtWay::Plain) SIZES;
BENCHMARK_CAPTURE(BM_QPainter, cliprect, QtWay::Clipped) SIZES;
BENCHMARK_CAPTURE(BM_QPainter, notxor, QtWay::NotXor) SIZES;

}  // namespace

BENCHMARK_MAIN();
