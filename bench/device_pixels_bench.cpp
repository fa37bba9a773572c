// SPDX-License-Identifier: GPL-3.0-or-later
// The views at a screen's device pixels (ratio 2): the rotation frame and
// the animation tick against the tight floor at the same device size (the
// least work for the same pixels, checked before and after timing), and
// the one-point drag move against a full redraw at ratio 1 and at ratio 2,
// whose two ratios are to stay alike.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <memory>

#include "bench_pictures.h"
#include "core/edit/mouse.h"
#include "core/model/editor_state.h"
#include "core/model/numeric.h"
#include "core/rotation/animation.h"
#include "core/rotation/rotate.h"
#include "core/view/mainview.h"
#include "pairs.h"

namespace {

using namespace bench;

// One line at ratio 2 with the canvas's pixels (see Canvas::DeviceLine):
// every device column of it holds two pixels from ceil(N / den), N growing
// by a constant a column, so one remainder walks it; written straight, with
// no pen, dash or report.
inline void DeviceLine2(uint32_t* bits, qsizetype stride, int w, int h, int x0, int y0, int x1, int y1, uint32_t ink)
{
    const long long dx = static_cast<long long>(x1) - x0, dy = static_cast<long long>(y1) - y0;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const long long dmaj = xMajor ? dx : dy, dmin = xMajor ? dy : dx;
    const long long n = std::llabs(dmaj);
    // A line without length has no pixels, and den below would be 0.
    if (n == 0) return;
    const long long maj0 = xMajor ? x0 : y0, min0 = xMajor ? y0 : x0;
    const bool forward = dmaj > 0;
    // The end pixel is excluded in either direction. With maj0 10 and n 3, a forward line covers
    // device columns 20 to 25 (logical 10 to 12) and a backward one 16 to 21 (logical 8 to 10).
    const long long lo = forward ? 2 * maj0 : 2 * (maj0 - n + 1);
    const long long hi = forward ? 2 * (maj0 + n) : 2 * (maj0 + 1);
    const long long majSize = xMajor ? w : h, minSize = xMajor ? h : w;
    // Clipping along the major axis first means that columns outside the image cost nothing,
    // however far the line reaches.
    const long long from = std::max(lo, 0LL), to = std::min(hi, majSize);
    if (from >= to) return;
    // Units of a quarter device pixel: the scale is 2 = 4 / 2.
    const long long m = forward ? dmin : -dmin;
    // step / den is the slope m / n, the minor movement for one device column walked upwards.
    const long long den = 4 * n, step = 4 * m;
    // n1 / den is the line's centre in column `from`, less one and a half pixels; its ceiling is
    // the first of the two pixels whose centres lie in a band two wide. For (0,0) to (4,2), n1 is
    // -12, den 16 and step 8, and q runs 0, 0, 1, 1, 2, 2, 3, 3.
    const long long n1 = (8 * min0 - 2) * n + ((2 * from + 1) * 2 - (2 * maj0 + 1) * 4) * m;
    // Integer division truncates towards zero, which is already the ceiling for a negative v: -20
    // / 16 gives -1. A positive v needs the d - 1 added first: 17 / 16 gives 2. d must be
    // positive.
    auto ceilDiv = [](long long v, long long d) { return v >= 0 ? (v + d - 1) / d : -((-v) / d); };
    long long q = ceilDiv(n1, den);
    // r = q * den - N stays within 0 to den - 1. As |step| is at most den, one correction a column
    // is enough to restore that.
    long long r = q * den - n1;
    // With the two strides swapped, the same loops serve flat and steep lines.
    const qsizetype stepMaj = xMajor ? 1 : stride, stepMin = xMajor ? stride : 1;
    // q moves by at most one a column and one way only: its ends bound it.
    const long long qLast = ceilDiv(n1 + (to - from - 1) * step, den);
    // The 2 is the height of the pixel pair: q + 1 must still be a valid index.
    if (std::min(q, qLast) >= 0 && std::max(q, qLast) + 2 <= minSize) {
        // Both pixels of every column inside: no check.
        uint32_t* p = bits + from * stepMaj + q * stepMin;
        for (long long i = from; i < to; ++i) {
            p[0] = ink;
            p[stepMin] = ink;
            p += stepMaj;
            r -= step;
            // N has passed q * den, so the pair moves one pixel on; p moves with it because this
            // loop does not track q.
            if (r < 0) {
                r += den;
                p += stepMin;
            } else if (r >= den) {
                // The line runs the other way and the pair is a whole pixel too far, so it moves
                // back.
                r -= den;
                p -= stepMin;
            }
        }
        return;
    }
    for (long long i = from; i < to; ++i) {
        // Cuts the pair to the image: q = -1 leaves just pixel 0, and a pair wholly outside gives
        // an empty range.
        const long long j1 = std::max(q, 0LL), j2 = std::min(q + 2, minSize);
        uint32_t* c = bits + i * stepMaj + j1 * stepMin;
        for (long long j = j1; j < j2; ++j, c += stepMin) *c = ink;
        // The remainder is walked through columns that draw nothing too, so q is right when the
        // line enters the image.
        r -= step;
        if (r < 0) {
            r += den;
            ++q;
        } else if (r >= den) {
            r -= den;
            --q;
        }
    }
}

// The tight floor at ratio 2: the frame's pixels in images of the device's
// size, each logical marker pixel its 2 x 2 device pixels.
class DeviceFloor {
public:
    // Takes its sizes from the window's images, so the canvases must have their scale set before
    // this is built. The three projections share the size of naris.
    explicit DeviceFloor(const BenchEnv& env)
        : main_(env.surface.main.Image().size(), QImage::Format_RGB32),
          layout_(env.surface.Layout()),
          points_(env.surface.ShowPoints())
    {
        main_.fill(0xFFFFFFFFu);
        for (QImage& p : proj_) {
            p = QImage(env.surface.naris.Image().size(), QImage::Format_RGB32);
            p.fill(0xFFFFFFFFu);
        }
        // The projections are centred in logical pixels, which the device-sized images no longer
        // tell.
        logicalProj_ = QSize(env.surface.naris.Width(), env.surface.naris.Height());
    }

    // Expects the images to show PicShown. That picture is wiped by drawing it in white and the
    // new one drawn over it; in the other order the white lines would cut gaps where old and new
    // cross.
    void RotateFrame(EditorState& st, bool refresh)
    {
        RotateFrom(st.PicRef, st.Pic, st.AngleXY, st.AngleXZ, st.AngleYZ);
        const uint32_t black = 0xFF000000u, white = 0xFFFFFFFFu;
        MainView(st, st.PicShown, white);
        MainView(st, st.Pic, black);
        // Without a refresh the projection images keep their old picture while PicShown moves on,
        // so later wiping would miss it. AgainstFloor therefore passes one fixed value for a
        // floor's whole life.
        if (refresh) {
            Ortho(st, st.PicShown, white);
            Ortho(st, st.Pic, black);
        }
        st.PicShown = st.Pic;
    }
    // Gives the floor a known starting picture, since RotateFrame can only change what is already
    // there.
    void Redraw(EditorState& st)
    {
        main_.fill(0xFFFFFFFFu);
        MainView(st, st.Pic, 0xFF000000u);
        for (QImage& p : proj_) p.fill(0xFFFFFFFFu);
        Ortho(st, st.Pic, 0xFF000000u);
    }
    const QImage& Main() const { return main_; }
    const QImage& Proj(int w) const { return proj_[w]; }

private:
    // The factor is fixed at 2, as in DeviceLine2, so this class fits no other ratio.
    long long Device(long long v) const { return 2 * v; }
    // Logical pixels x1..x2-1, y1..y2-1 as their device pixels, clipped.
    static void Fill(QImage& img, long long x1, long long x2, long long y1, long long y2, uint32_t ink)
    {
        x1 = std::max(x1, 0LL), y1 = std::max(y1, 0LL);
        x2 = std::min<long long>(x2, img.width()), y2 = std::min<long long>(y2, img.height());
        // std::fill must not get a reversed range; an empty range of rows simply ends the loop
        // below.
        if (x1 >= x2) return;
        uint32_t* const bits = reinterpret_cast<uint32_t*>(img.bits());
        const qsizetype stride = img.bytesPerLine() / 4;
        for (long long y = y1; y < y2; ++y) std::fill(bits + y * stride + x1, bits + y * stride + x2, ink);
    }
    // Ends are exclusive: columns 5 to 6 become device columns 10 and 11.
    void Block(QImage& img, int x1, int x2, int y1, int y2, uint32_t ink)
    {
        Fill(img, Device(x1), Device(x2), Device(y1), Device(y2), ink);
    }

    void MainView(const EditorState& st, const TSlika& pic, uint32_t ink)
    {
        // The positions are worked out and rounded in logical pixels, as in PlainLoop::MainView.
        // Scaling before the rounding would place points on odd device pixels and break the
        // comparison.
        const int mx = (layout_.clientWidth - layout_.sidePanelWidth) / 2;
        const int my = (layout_.clientHeight - layout_.statusHeight + layout_.buttonPanelHeight) / 2;
        const long dx = RoundEven((st.CenterX + ObliqueFactor * st.CenterZ) * st.Zoom);
        const long dy = RoundEven((st.CenterY - ObliqueFactor * st.CenterZ) * st.Zoom);
        const int ox = To16(mx - dx), oy = To16(my - dy);
        const int n = pic.PointCount;
        // Slot 0 is filled as well, so a line end of 0 reads a position of this picture and not a
        // leftover one.
        for (int p = 0; p <= n; ++p) {
            xs_[p] = Round16((pic.X[p] + ObliqueFactor * pic.Z[p]) * st.Zoom + ox);
            ys_[p] = Round16((pic.Y[p] - ObliqueFactor * pic.Z[p]) * st.Zoom + oy);
        }
        uint32_t* const bits = reinterpret_cast<uint32_t*>(main_.bits());
        const qsizetype stride = main_.bytesPerLine() / 4;
        for (int i = 1; i <= pic.LineCount; ++i) {
            const TCrta l = pic.Lines[i];
            DeviceLine2(bits, stride, main_.width(), main_.height(), xs_[l.A], ys_[l.A], xs_[l.B], ys_[l.B], ink);
        }
        // Markers come after all the lines, because their white middles must cover the lines that
        // meet there.
        if (!points_) return;
        // A 4 x 4 outline around a white 2 x 2 middle, in logical pixels.
        for (int p = 1; p <= n; ++p) {
            // A point at (50, 60) gets logical pixels 48 to 51 by 58 to 61, which are device
            // pixels 96 to 103 by 116 to 123.
            const int x = xs_[p] - 2, y = ys_[p] - 2;
            Block(main_, x + 1, x + 3, y + 1, y + 3, 0xFFFFFFFFu);
            Block(main_, x, x + 4, y, y + 1, ink);
            Block(main_, x, x + 4, y + 3, y + 4, ink);
            Block(main_, x, x + 1, y + 1, y + 3, ink);
            Block(main_, x + 3, x + 4, y + 1, y + 3, ink);
        }
    }

    void Ortho(const EditorState& st, const TSlika& pic, uint32_t ink)
    {
        const double s = st.OrthoScale;
        const int n = pic.PointCount;
        const int hw = logicalProj_.width() / 2, hh = logicalProj_.height() / 2;
        const int cx = Round16(hw - s * st.CenterX), cy = Round16(hh - s * st.CenterY);
        // Z runs across in one window and down in another, so it needs an offset from half the
        // width and one from half the height.
        const int czh = Round16(hw - s * st.CenterZ), czv = Round16(hh - s * st.CenterZ);
        // The coordinates are projected once here and shared by the three windows, where
        // PlainLoop::Ortho projects them again for each.
        for (int p = 0; p <= n; ++p) {
            ax_[p] = Round16(s * pic.X[p] + cx);
            ay_[p] = Round16(s * pic.Y[p] + cy);
            azh_[p] = Round16(s * pic.Z[p] + czh);
            azv_[p] = Round16(s * pic.Z[p] + czv);
        }
        // Windows in the order of proj_: X across and Y down, Z across and Y down, X across and Z
        // down.
        const int16_t* hs[3] = {ax_, azh_, ax_};
        const int16_t* vs[3] = {ay_, ay_, azv_};
        for (int win = 0; win < 3; ++win) {
            QImage& img = proj_[win];
            const int16_t* H = hs[win];
            const int16_t* V = vs[win];
            // The point squares are drawn whatever points_ says, point 0 included, each 4 x 4
            // device pixels.
            for (int p = 0; p <= n; ++p) Block(img, H[p] - 1, H[p] + 1, V[p] - 1, V[p] + 1, ink);
            uint32_t* const bits = reinterpret_cast<uint32_t*>(img.bits());
            const qsizetype stride = img.bytesPerLine() / 4;
            for (int i = 1; i <= pic.LineCount; ++i) {
                const TCrta l = pic.Lines[i];
                DeviceLine2(bits, stride, img.width(), img.height(), H[l.A], V[l.A], H[l.B], V[l.B], ink);
            }
        }
    }

    QImage main_;
    QImage proj_[3];
    QSize logicalProj_;
    DrawingLayout layout_;
    bool points_;
    // One slot more than MaxPoints, as points are numbered from 1.
    int16_t xs_[MaxPoints + 1], ys_[MaxPoints + 1];
    int16_t ax_[MaxPoints + 1], ay_[MaxPoints + 1], azh_[MaxPoints + 1], azv_[MaxPoints + 1];
};

struct Setup {
    EditorState st;
    std::unique_ptr<BenchEnv> env;
};

// Arguments: figure, logical width and height, markers, ratio in hundredths.
std::unique_ptr<Setup> Prepare(const benchmark::State& state)
{
    // The order matters: the scale is set before Settle draws, so the first frame is already at
    // the device size that DeviceFloor copies. The figure itself is sized to the logical window.
    auto s = std::make_unique<Setup>();
    const int w = static_cast<int>(state.range(1)), h = static_cast<int>(state.range(2));
    s->env = std::make_unique<BenchEnv>(w, h, state.range(3) != 0);
    // Benchmark arguments are integers, so 200 stands for a ratio of 2.0.
    const double ratio = static_cast<double>(state.range(4)) / 100.0;
    for (Canvas* c :
         {&s->env->surface.main, &s->env->surface.naris, &s->env->surface.stranski, &s->env->surface.tloris})
        c->SetScale(ratio);
    s->st.Pic = MakeFigure(static_cast<Figure>(state.range(0)), w, h);
    Settle(s->st, *s->env);
    return s;
}

void Turn(EditorState& st)
{
    st.AngleXY += 0.05;
    st.AngleXZ += 0.03;
    st.AngleYZ += 0.02;
}

// `tick`: the animation timer's step (the kept planes turned, the
// projection windows left to their refresh); else a rotation button's frame.
Steps AgainstFloor(benchmark::State& state, bool tick)
{
    // The closures outlive this function, so they share ownership of the setup, the state and the
    // floor.
    auto s = std::shared_ptr<Setup>(Prepare(state));
    // A copy of the settled state: both sides start from the same picture and angles, then advance
    // separately without moving each other.
    auto st = std::make_shared<EditorState>(s->st);
    auto floor = std::make_shared<DeviceFloor>(*s->env);
    // The first RotateFrame wipes PicShown, so that picture must be on the images by then. For
    // ticks this is also what the projections are compared with.
    floor->Redraw(*st);
    const std::array<PlaneDrive, 3> planes{PlaneDrive{true, 3}, PlaneDrive{true, 2}, PlaneDrive{false, 0}};
    auto ours = [s, tick, planes] {
        if (tick)
            AnimationTick(s->st, planes);
        else
            Turn(s->st);
        RotatePicture(s->st, s->env->surface, !tick);
        benchmark::DoNotOptimize(s->env->surface.main.Image().constBits());
    };
    auto theirs = [floor, st, tick, planes] {
        if (tick)
            AnimationTick(*st, planes);
        else
            Turn(*st);
        floor->RotateFrame(*st, !tick);
        benchmark::DoNotOptimize(floor->Main().constBits());
    };
    // One untimed frame on each side, so that a floor doing different work is rejected before it
    // is timed.
    ours();
    theirs();
    if (!SamePixels(*floor, *s->env)) {
        state.SkipWithError("the floor's pixels differ from the program's");
        return {};
    }
    // The closing check compares the last frames, so it holds only if both sides have run equally
    // often.
    return {ours, theirs, [floor, s] { return SamePixels(*floor, *s->env); }};
}

// One point of the full figure dragged by a pixel a move, against a full
// redraw of the same picture, at the ratio given.
Steps DragAgainstRedraw(benchmark::State& state)
{
    auto s = std::shared_ptr<Setup>(Prepare(state));
    // A second setup, so the picture being redrawn is not changed by the drag.
    auto redraw = std::shared_ptr<Setup>(Prepare(state));
    EditorState& st = s->st;
    // Selections are numbered from 1, hence the increment first. The selection must be in place
    // before CollectSelLines.
    st.Sel[++st.SelCount] = 400;
    CollectSelLines(st);
    st.PicShown = st.Pic;
    // Puts the editor in the middle of a drag anchored at (300, 200), without a mouse press.
    st.Tool = Tool::Select;
    st.Dragging = true;
    st.FirstStep = true;
    st.AnchorX = 300;
    st.AnchorY = 200;
    // The first move is made here, untimed, because FirstStep is still set for it.
    MouseMove(st, s->env->surface, s->env->prompter, {}, 301, 200);
    auto x = std::make_shared<int>(301);
    // The pointer goes from 301 to 340 and then back to 301, so one move in forty jumps 39 pixels.
    // The position is shared so that it lasts from call to call.
    auto ours = [s, x] {
        *x = *x == 340 ? 301 : *x + 1;
        MouseMove(s->st, s->env->surface, s->env->prompter, {}, *x, 200);
        benchmark::DoNotOptimize(s->env->surface.main.Image().constBits());
    };
    auto theirs = [redraw] {
        RedrawAll(redraw->st, redraw->env->surface);
        benchmark::DoNotOptimize(redraw->env->surface.main.Image().constBits());
    };
    // No pixel check: the dragged picture and the redrawn one differ.
    return {ours, theirs, nullptr};
}

void Frames(benchmark::internal::Benchmark* b)
{
    // The names and values follow the order in which Prepare reads them by index.
    b->ArgNames({"figure", "w", "h", "markers", "ratio"});
    for (int f : {LongLines, Mesh})
        for (auto [w, h] : {std::pair{684, 407}, std::pair{1920, 1080}})
            for (int m : {0, 1}) b->Args({f, w, h, m, 200});
}

void Drags(benchmark::internal::Benchmark* b)
{
    // Ratio 100 is possible here because no DeviceFloor takes part; the two ratios differ in
    // nothing else.
    b->ArgNames({"figure", "w", "h", "markers", "ratio"});
    for (int f : {LongLines, Mesh})
        for (int ratio : {100, 200}) b->Args({f, 684, 407, 1, ratio});
}

void Register()
{
    // The lambdas fix `tick`, so one function serves both pairs. The setups are built when a
    // benchmark runs, not while it is registered.
    Pair("RotateFrame", "DeviceFloor", [](benchmark::State& s) { return AgainstFloor(s, false); })->Apply(Frames);
    Pair("AnimationTick", "DeviceFloor", [](benchmark::State& s) { return AgainstFloor(s, true); })->Apply(Frames);
    Pair("DragMove", "RedrawAll", DragAgainstRedraw)->Apply(Drags);
}

}  // namespace

int main(int argc, char** argv)
{
    // Must come before the application object, which reads the variable when it is constructed. A
    // platform already chosen by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Register();
    return bench::RunPairs(argc, argv);
}
