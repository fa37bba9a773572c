// SPDX-License-Identifier: GPL-3.0-or-later
// Rotation with faces (yellow, hidden lines left out) of a closed
// revolution at full capacity (800 points, 1560 lines, 760 faces), scaled
// to the window: one frame against the solid floor, the tightest loop this
// file can write for the same filled, shaded and hidden pixels of the main
// view and the three projection windows; and the animation tick (the
// angles stepped, then the frame) at 1920 x 1080 against its 40 ms period.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "bench_pictures.h"
#include "core/faces/faces.h"
#include "core/rotation/animation.h"
#include "core/rotation/rotate.h"
#include "core/view/mainview.h"
#include "core/view/projection.h"
#include "core/view/solid_view.h"
#include "pairs.h"

namespace {

using namespace bench;

constexpr FaceLook Yellow{true, FaceColour::Rumena, false};

// A profile of 20 points from the axis out and back, turned in 40 steps.
TSlika FullRevolution(int w, int h)
{
    TSlika pic;
    // At 1920 x 1080, r is 0.4 * min(1745, 1020) = 408, the axis runs from -387.6 to 387.6 and the
    // radius peaks near 203. At i = 0 and i = 19 the sine is zero or nearly so, so the 40 points
    // at each end fall together on the axis.
    const double r = 0.4 * std::min(w - 175, h - 60);
    constexpr int Profile = 20, Steps = 40;
    for (int j = 0; j < Steps; ++j) {
        const double t = 2 * std::numbers::pi * j / Steps;
        for (int i = 0; i < Profile; ++i) {
            const double radius = 0.5 * r * std::sin(std::numbers::pi * i / (Profile - 1));
            AddPoint(pic, (i - (Profile - 1) / 2.0) * r / Profile * 2, radius * std::cos(t), radius * std::sin(t));
        }
    }
    // Point numbers start at 1, so step j holds points j * 20 + 1 to j * 20 + 20. These are 40 x
    // 19 = 760 lines along the profile; the next loop adds 40 x 20 = 800 around the axis, where %
    // Steps joins the last step to the first, such as 781 to 1.
    for (int j = 0; j < Steps; ++j)
        for (int i = 1; i < Profile; ++i) AddLine(pic, j * Profile + i, j * Profile + i + 1);
    for (int j = 0; j < Steps; ++j)
        for (int i = 1; i <= Profile; ++i) AddLine(pic, j * Profile + i, (j + 1) % Steps * Profile + i);
    return pic;
}

void Turn(EditorState& st)
{
    st.AngleXY += 0.05;
    st.AngleXZ += 0.03;
    st.AngleYZ += 0.02;
}

// The floor: white, then each view's triangles into a depth buffer over
// their box, then the lines tested against it, then the projections'
// markers; the same arithmetic as the canvas, with no pens, hooks,
// batches or checks of a pen's mode.
class SolidFloor {
public:
    SolidFloor(int w, int h, const DrawingLayout& layout) : layout_(layout)
    {
        views_[0].Make(w, h);
        for (int i = 1; i < 4; ++i) views_[i].Make(228, 200);
    }

    // Rotates, then draws the four views in turn. xs_, ys_ and ds_ are refilled for each view, so
    // a view must be drawn before the next one is placed.
    void Frame(EditorState& st)
    {
        RotateFrom(st.PicRef, st.Pic, st.AngleXY, st.AngleXZ, st.AngleYZ);
        const TSlika& pic = st.Pic;
        // The faces hold point numbers, not coordinates, so the set found for PicRef serves the
        // turned points in Pic.
        const FaceSet& faces = FacesOf(st.PicRef);
        const int n = PointCountOf(pic);
        // The main view.
        const ViewPlacement v = PlaceMainView(st, layout_);
        for (int p = 0; p <= n; ++p) {
            xs_[p] = PlaceCoord(v.scale, PlaneH(ViewKind::Main, pic.X[p], pic.Y[p], pic.Z[p]), v.originX);
            ys_[p] = PlaceCoord(v.scale, PlaneV(ViewKind::Main, pic.X[p], pic.Y[p], pic.Z[p]), v.originY);
            ds_[p] = static_cast<float>(v.scale * pic.Z[p]);
        }
        views_[0].Draw(pic, faces, xs_, ys_, ds_, ViewKind::Main, false);
        // The front, side and top windows: x-y, z-y, x-z, centred.
        const double s = st.OrthoScale;
        const ViewKind kinds[3] = {ViewKind::Naris, ViewKind::Stranski, ViewKind::Tloris};
        for (int w = 0; w < 3; ++w) {
            View& view = views_[1 + w];
            const int ch = Round16(view.w / 2 - s * (w == 1 ? st.CenterZ : st.CenterX));
            const int cv = Round16(view.h / 2 - s * (w == 2 ? st.CenterZ : st.CenterY));
            for (int p = 0; p <= n; ++p) {
                const int hc = w == 1 ? pic.Z[p] : pic.X[p], vc = w == 2 ? pic.Z[p] : pic.Y[p];
                xs_[p] = PlaceCoord(s, hc, ch);
                ys_[p] = PlaceCoord(s, vc, cv);
                // The depth is the coordinate the window leaves out: Z from the front, X from the
                // side, Y from the top. Smaller values count as nearer.
                ds_[p] = static_cast<float>(s * (w == 0 ? pic.Z[p] : w == 1 ? pic.X[p] : pic.Y[p]));
            }
            view.Draw(pic, faces, xs_, ys_, ds_, kinds[w], true);
        }
        st.PicShown = st.Pic;
    }

    const QImage& Image(int i) const { return views_[i].image; }

private:
    // depth and owner have rows w apart, image rows are stride pixels apart. Infinity in depth
    // marks a pixel that no triangle covers. owner holds the index of the triangle in front, used
    // to look up slack; Draw doesn't clear it, so it may be read only where this frame's depth is
    // finite. Its 16 bits limit the triangles to 65536.
    struct View {
        QImage image;
        int w = 0, h = 0;
        qsizetype stride = 0;
        std::vector<float> depth;
        std::vector<uint16_t> owner;
        std::vector<float> slack;
        std::vector<uint32_t> shade;

        void Make(int width, int height)
        {
            image = QImage(width, height, QImage::Format_RGB32);
            image.fill(0xFFFFFFFFu);
            w = width;
            h = height;
            stride = image.bytesPerLine() / 4;
            depth.assign(static_cast<std::size_t>(w) * h, std::numeric_limits<float>::infinity());
            owner.assign(depth.size(), 0);
        }

        void Draw(const TSlika& pic, const FaceSet& faces, const int16_t* xs, const int16_t* ys, const float* ds,
                  ViewKind kind, bool markers)
        {
            uint32_t* bits = reinterpret_cast<uint32_t*>(image.bits());
            for (int y = 0; y < h; ++y) std::fill_n(bits + y * stride, w, 0xFFFFFFFFu);
            shade.resize(faces.Count());
            // The direction of sight. In the main view x + f z and y - f z, with f the
            // ObliqueFactor, don't change along (-f, f, 1), so that direction is seen end on, and
            // l is its length. The other windows look along one axis.
            const double l = std::sqrt(1 + 2 * ObliqueFactor * ObliqueFactor);
            const double vx = kind == ViewKind::Main ? -ObliqueFactor / l : kind == ViewKind::Stranski ? 1 : 0;
            const double vy = kind == ViewKind::Main ? ObliqueFactor / l : kind == ViewKind::Tloris ? 1 : 0;
            const double vz = kind == ViewKind::Main ? 1 / l : kind == ViewKind::Naris ? 1 : 0;
            for (int f = 0; f < faces.Count(); ++f) {
                const int m = faces.CornerCount(f);
                const int16_t* c = faces.Corners(f);
                // Summing over the edges gives the normal of a polygon with any number of corners,
                // its length twice the area. For the square (0,0), (1,0), (1,1), (0,1) at z = 1,
                // nz adds 0, 0, 2 and 0. Coinciding neighbours add nothing.
                double nx = 0, ny = 0, nz = 0;
                for (int i = 0; i < m; ++i) {
                    const int a = c[i], b = c[(i + 1) % m];
                    nx += double(pic.Y[a] - pic.Y[b]) * (pic.Z[a] + pic.Z[b]);
                    ny += double(pic.Z[a] - pic.Z[b]) * (pic.X[a] + pic.X[b]);
                    nz += double(pic.X[a] - pic.X[b]) * (pic.Y[a] + pic.Y[b]);
                }
                const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
                // Corners all on one line give a zero normal; the test on len then shades with 0
                // instead of dividing by zero.
                shade[f] = ShadeFace(FaceBaseColour(Yellow.colour), len > 0 ? (nx * vx + ny * vy + nz * vz) / len : 0);
            }
            // The depth over the triangles' box.
            long long bx1 = w, by1 = h, bx2 = 0, by2 = 0;
            // The box is half open, hence the + 1, and starts inverted, so without triangles it
            // stays empty.
            for (const auto& t : faces.triangles)
                for (int16_t p : t) {
                    bx1 = std::min<long long>(bx1, xs[p]);
                    by1 = std::min<long long>(by1, ys[p]);
                    bx2 = std::max<long long>(bx2, xs[p] + 1LL);
                    by2 = std::max<long long>(by2, ys[p] + 1LL);
                }
            bx1 = std::max(bx1, 0LL), by1 = std::max(by1, 0LL);
            bx2 = std::min<long long>(bx2, w), by2 = std::min<long long>(by2, h);
            // Only the box is reset. Depths outside it may be left from an earlier frame, so Line
            // has to test the box before it reads depth.
            for (long long y = by1; y < by2; ++y)
                std::fill_n(depth.data() + y * w + bx1, std::max(0LL, bx2 - bx1),
                            std::numeric_limits<float>::infinity());
            slack.resize(faces.triangles.size());
            for (std::size_t ti = 0; ti < faces.triangles.size(); ++ti)
                Triangle(faces.triangles[ti], xs, ys, ds, shade[faces.triangleFace[ti]], ti, bits, bx1, by1, bx2, by2);
            // The lines, each pixel against the depth.
            for (int i = 1; i <= LineCountOf(pic); ++i) {
                const TCrta& e = pic.Lines[i];
                if (!LineEndsWithin(e)) continue;
                Line(xs[e.A], ys[e.A], xs[e.B], ys[e.B], ds[e.A], ds[e.B], bits, bx1, by1, bx2, by2);
            }
            if (!markers) return;
            // Markers go on last and without a depth test, 2 x 2 pixels from x - 1 to x, each
            // clipped to the canvas. Point 0 gets one too.
            for (int p = 0; p <= PointCountOf(pic); ++p)
                for (int y = ys[p] - 1; y <= ys[p]; ++y)
                    for (int x = xs[p] - 1; x <= xs[p]; ++x)
                        if (x >= 0 && y >= 0 && x < w && y < h) bits[y * stride + x] = 0xFF000000u;
        }

        // b must be positive. Plain division cuts toward zero, so negatives are handled apart: for
        // -7 and 4, FloorDiv gives -(10 / 4) = -2 and CeilDiv -(7 / 4) = -1.
        static long long FloorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
        static long long CeilDiv(long long a, long long b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); }

        // Solves the three edge conditions of each row for its first and last pixel, then tests
        // depth along that span. Spans stay inside the box, which lies within the canvas, so the
        // pixel loop needs no bounds check.
        void Triangle(const std::array<int16_t, 3>& t, const int16_t* xs, const int16_t* ys, const float* ds,
                      uint32_t colour, std::size_t ti, uint32_t* bits, long long bx1, long long by1, long long bx2,
                      long long by2)
        {
            long long x[3] = {xs[t[0]], xs[t[1]], xs[t[2]]}, y[3] = {ys[t[0]], ys[t[1]], ys[t[2]]};
            float d[3] = {ds[t[0]], ds[t[1]], ds[t[2]]};
            long long area = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
            // A triangle seen edge on or collapsed covers no pixel, and returning here avoids a
            // division by zero below.
            if (area == 0) {
                slack[ti] = 0;
                return;
            }
            // With a positive area the inside is where the three edge functions are positive, so
            // one set of tests serves both windings. The depths must be swapped along with their
            // corners.
            if (area < 0) {
                std::swap(x[1], x[2]), std::swap(y[1], y[2]), std::swap(d[1], d[2]);
                area = -area;
            }
            const double gx =
                ((d[1] - d[0]) * double(y[2] - y[0]) - (d[2] - d[0]) * double(y[1] - y[0])) / double(area);
            const double gy =
                ((d[2] - d[0]) * double(x[1] - x[0]) - (d[1] - d[0]) * double(x[2] - x[0])) / double(area);
            // Face depth is taken at pixel centres, half a pixel off the corner coordinates that
            // line depths start from, and the difference grows with the plane's slope. With gx = 2
            // and gy = 0 the slack is 1.5 + 0.5 = 2. Without it a face could hide parts of its own
            // edges.
            slack[ti] = static_cast<float>(0.75 * (std::abs(gx) + std::abs(gy)) + 0.5);
            long long c0[3], k[3];
            bool zero[3];
            for (int i = 0; i < 3; ++i) {
                const int j = (i + 1) % 3;
                const long long ex = 2 * (x[j] - x[i]), ey = 2 * (y[j] - y[i]);
                // Decides who owns a pixel centre exactly on an edge: left and top edges do. Two
                // triangles on either side of a shared edge run along it in opposite directions,
                // so exactly one of them takes the pixel.
                zero[i] = ey < 0 || (ey == 0 && ex > 0);
                // e(px) at row py: ex (2 py + 1 - 2 y) - ey (1 - 2 x) - 2 ey px
                c0[i] = -ey * (1 - 2 * x[i]) - ex * 2 * y[i] + ex;
                k[i] = 2 * ey;
                (void)ex;
            }
            const long long exs[3] = {2 * (x[1] - x[0]), 2 * (x[2] - x[1]), 2 * (x[0] - x[2])};
            const long long ty1 = std::max(by1, std::min({y[0], y[1], y[2]}));
            const long long ty2 = std::min(by2 - 1, std::max({y[0], y[1], y[2]}));
            const long long xlo = std::max(bx1, std::min({x[0], x[1], x[2]}));
            const long long xhi = std::min(bx2 - 1, std::max({x[0], x[1], x[2]}));
            const uint32_t ink = 0xFF000000u | colour;
            for (long long py = ty1; py <= ty2; ++py) {
                long long lo = xlo, hi = xhi;
                for (int i = 0; i < 3 && lo <= hi; ++i) {
                    // Whole numbers, so no rounding. For corners (0,0), (4,0), (0,4) and row 1,
                    // the slanted edge has c = 48 - 16 = 32 and k = 16 and isn't owned, so hi = 2
                    // - 1 = 1; the left edge has c = 8 and k = -16 and is owned, so lo = 0. Pixels
                    // 0 and 1 are filled.
                    const long long c = c0[i] + exs[i] * 2 * py;
                    // A level edge takes or rejects the whole row; hi = lo - 1 empties the span
                    // and ends the loop.
                    if (k[i] == 0) {
                        if (c < 0 || (c == 0 && !zero[i])) hi = lo - 1;
                    } else if (k[i] > 0) {
                        hi = std::min(hi, zero[i] ? FloorDiv(c, k[i]) : CeilDiv(c, k[i]) - 1);
                    } else {
                        lo = std::max(lo, zero[i] ? CeilDiv(-c, -k[i]) : FloorDiv(-c, -k[i]) + 1);
                    }
                }
                if (lo > hi) continue;
                const double row = d[0] + gx * (static_cast<double>(lo) + 0.5 - static_cast<double>(x[0])) +
                                   gy * (static_cast<double>(py) + 0.5 - static_cast<double>(y[0]));
                float* dp = depth.data() + py * w;
                uint16_t* op = owner.data() + py * w;
                uint32_t* pp = bits + py * stride;
                for (long long px = lo; px <= hi; ++px) {
                    // Counted from the start of the span instead of added up, so rounding errors
                    // don't pile up. At equal depth the triangle drawn first stays.
                    const float z = static_cast<float>(row + gx * static_cast<double>(px - lo));
                    if (z < dp[px]) {
                        dp[px] = z;
                        op[px] = static_cast<uint16_t>(ti);
                        pp[px] = ink;
                    }
                }
            }
        }

        // Walks the longer axis and steps the other each time rem reaches 2n. For dx = 5 and dy =
        // 2 the minor offsets are 0, 0, 1, 1, 2. The end point is left out, and a line of zero
        // length draws nothing, which also keeps n = 0 out of the division.
        void Line(int x0, int y0, int x1, int y1, float d0, float d1, uint32_t* bits, long long bx1, long long by1,
                  long long bx2, long long by2)
        {
            const long long dx = std::llabs(static_cast<long long>(x1) - x0),
                            dy = std::llabs(static_cast<long long>(y1) - y0);
            const bool xMajor = dx >= dy;
            const long long n = xMajor ? dx : dy, dmin = xMajor ? dy : dx;
            const int sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
            long long rem = n, minor = 0;
            for (long long i = 0; i < n; ++i) {
                const long long px = xMajor ? x0 + sx * i : x0 + sx * minor;
                const long long py = xMajor ? y0 + sy * minor : y0 + sy * i;
                rem += 2 * dmin;
                if (rem >= 2 * n) rem -= 2 * n, ++minor;
                // This skip comes after rem has advanced, so a line that enters from outside the
                // canvas keeps its course.
                if (px < 0 || py < 0 || px >= w || py >= h) continue;
                if (px >= bx1 && px < bx2 && py >= by1 && py < by2) {
                    const std::size_t at = static_cast<std::size_t>(py * w + px);
                    const float z = depth[at];
                    // Infinity is tested first, as owner means nothing there. Otherwise the line's
                    // depth, interpolated by i / n, may lie behind the face by up to that
                    // triangle's slack.
                    if (z != std::numeric_limits<float>::infinity() &&
                        !(d0 + (static_cast<double>(d1) - d0) * static_cast<double>(i) / static_cast<double>(n) <=
                          static_cast<double>(z) + slack[owner[at]]))
                        continue;
                }
                bits[py * stride + px] = 0xFF000000u;
            }
        }
    };

    DrawingLayout layout_;
    View views_[4];
    int16_t xs_[MaxPoints + 1], ys_[MaxPoints + 1];
    float ds_[MaxPoints + 1];
};

struct Setup {
    EditorState st, floorState;
    std::unique_ptr<BenchEnv> env;
    std::unique_ptr<SolidFloor> floor;
};

std::unique_ptr<Setup> Prepare(int w, int h)
{
    auto s = std::make_unique<Setup>();
    // No markers in the main view, matching the false that Frame passes to Draw for it.
    s->env = std::make_unique<BenchEnv>(w, h, false);
    s->env->surface.faces = Yellow;
    s->st.Pic = FullRevolution(w, h);
    Settle(s->st, *s->env);
    // Copied after Settle, so both sides start from the same picture and angles.
    s->floorState = s->st;
    s->floor = std::make_unique<SolidFloor>(w, h, s->env->surface.Layout());
    return s;
}

// Image numbers follow the kinds array in Frame: 1 front, 2 side, 3 top. A change of order there
// must be made here too.
bool SamePixels(const Setup& s)
{
    const FakeSurface& f = s.env->surface;
    return s.floor->Image(0) == f.main.Image() && s.floor->Image(1) == f.naris.Image() &&
           s.floor->Image(2) == f.stranski.Image() && s.floor->Image(3) == f.tloris.Image();
}

Steps FrameAgainstFloor(benchmark::State& state)
{
    auto s = std::shared_ptr<Setup>(Prepare(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    // One frame each, then the pixels must agree before anything is timed.
    Turn(s->st);
    RotatePicture(s->st, s->env->surface, true);
    Turn(s->floorState);
    s->floor->Frame(s->floorState);
    if (!SamePixels(*s)) {
        state.SkipWithError("the floor drew other pixels than the program");
        return {};
    }
    Steps steps;
    steps.ours = [s] {
        Turn(s->st);
        RotatePicture(s->st, s->env->surface, true);
    };
    steps.ref = [s] {
        Turn(s->floorState);
        s->floor->Frame(s->floorState);
    };
    steps.stillSame = [s] { return SamePixels(*s); };
    return steps;
}

// The timer's tick: the kept angles stepped, the frame drawn with faces.
void BM_AnimationTickWithFaces(benchmark::State& state)
{
    auto s = Prepare(1920, 1080);
    // AnimationTick moves the angles here in place of Turn. No floor step runs beside it, so the
    // result is a plain time to hold against the 40 ms period.
    const std::array<PlaneDrive, 3> drives{{{true, 10}, {true, 7}, {false, 0}}};
    for (auto _ : state) {
        AnimationTick(s->st, drives);
        RotatePicture(s->st, s->env->surface, true);
    }
    state.counters["faces"] = FacesOf(s->st.PicRef).Count();
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Width then height, as FrameAgainstFloor reads range(0) and range(1).
    Pair("RotateFrameFaces", "SolidFloor", FrameAgainstFloor)->Args({3840, 2160})->Args({1920, 1080});
    benchmark::RegisterBenchmark("AnimationTickWithFaces/1920x1080", BM_AnimationTickWithFaces)
        ->Unit(benchmark::kMillisecond);
    return bench::RunPairs(argc, argv);
}
