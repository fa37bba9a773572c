// SPDX-License-Identifier: GPL-3.0-or-later
// One rotation frame and one full redraw at full capacity (800 points, 1600
// lines), each timed in turn with a reference: the tight floor (the least
// work for the same pixels), the old plain loop, and QPainter after
// setClipRect. Pictures scaled to the window at three window sizes, and the
// picture of the smallest window on all three (the window alone grows).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <memory>
#include <type_traits>

#include "bench_pictures.h"
#include "core/model/editor_state.h"
#include "core/model/numeric.h"
#include "core/rotation/rotate.h"
#include "core/view/mainview.h"
#include "pairs.h"
#include "tight_floor.h"

namespace {

using namespace bench;

// The program's side of a pair. env is a pointer because the canvas size is known only once the
// benchmark's arguments are read.
struct Setup {
    EditorState st;
    std::unique_ptr<BenchEnv> env;
};

// Arguments: figure, canvas width and height, markers, picture scaled to
// the window (else made for 684 x 407).
std::unique_ptr<Setup> Prepare(const benchmark::State& state)
{
    auto s = std::make_unique<Setup>();
    const int w = static_cast<int>(state.range(1)), h = static_cast<int>(state.range(2));
    s->env = std::make_unique<BenchEnv>(w, h, state.range(3) != 0);
    const bool scaled = state.range(4) != 0;
    // With the last argument 0 the picture keeps its 684 x 407 size while w and h still set the
    // canvas, so any change in time then comes from the window alone.
    s->st.Pic = MakeFigure(static_cast<Figure>(state.range(0)), scaled ? w : 684, scaled ? h : 407);
    Settle(s->st, *s->env);
    return s;
}

// Each side of a pair steps its own EditorState. Equal starting angles and the same additions,
// made equally often, give bit-equal sums, and the pixel comparison after the timed steps depends
// on that.
void Turn(EditorState& st)
{
    st.AngleXY += 0.05;
    st.AngleXZ += 0.03;
    st.AngleYZ += 0.02;
}

// The same frame with QPainter: the main view's projection and the three
// orthographic projections worked out alike, drawn black, white, black.
class PainterFrame {
public:
    explicit PainterFrame(const Setup& s)
        : main_(s.env->surface.main.Width(), s.env->surface.main.Height(), QImage::Format_RGB32),
          points_(s.env->surface.ShowPoints())
    {
        // A QImage made from a size has uninitialised pixels, so each canvas is whitened here;
        // Rotate only draws over what is there and doesn't clear.
        main_.fill(Qt::white);
        for (QImage& p : proj_) {
            p = QImage(228, 200, QImage::Format_RGB32);
            p.fill(Qt::white);
        }
        layout_ = s.env->surface.Layout();
        clip_ = QRect(0, 0, layout_.clientWidth, layout_.clientHeight);
    }

    // Draws the new picture, wipes the one last shown by drawing it in white, then draws the new
    // one again, because the white lines cut gaps where old and new cross. PicShown is updated
    // last: the main view and the three projections all need the old picture for their white pass.
    void Rotate(EditorState& st)
    {
        RotateFrom(st.PicRef, st.Pic, st.AngleXY, st.AngleXZ, st.AngleYZ);
        {
            QPainter p(&main_);
            p.setClipRect(clip_);
            Main(p, st, st.Pic, Qt::black);
            Main(p, st, st.PicShown, Qt::white);
            Main(p, st, st.Pic, Qt::black);
        }
        for (int w = 0; w < 3; ++w) {
            QPainter p(&proj_[w]);
            p.setClipRect(proj_[w].rect());
            Ortho(p, st, w, st.Pic, Qt::black);
            Ortho(p, st, w, st.PicShown, Qt::white);
            Ortho(p, st, w, st.Pic, Qt::black);
        }
        st.PicShown = st.Pic;
    }

    void Redraw(EditorState& st)
    {
        {
            QPainter p(&main_);
            p.setClipRect(clip_);
            p.fillRect(clip_, Qt::white);
            Main(p, st, st.Pic, Qt::black);
        }
        for (int w = 0; w < 3; ++w) {
            QPainter p(&proj_[w]);
            p.setClipRect(proj_[w].rect());
            p.fillRect(proj_[w].rect(), Qt::white);
            Ortho(p, st, w, st.Pic, Qt::black);
        }
    }

private:
    // The screen coordinates are stored in pic itself, so it can't be const. They come from the
    // present centre and zoom, so the white pass covers the old picture only while those are
    // unchanged since it was drawn; Turn changes nothing but angles.
    void Main(QPainter& p, EditorState& st, TSlika& pic, Qt::GlobalColor color)
    {
        const int mx = (layout_.clientWidth - layout_.sidePanelWidth) / 2;
        const int my = (layout_.clientHeight - layout_.statusHeight + layout_.buttonPanelHeight) / 2;
        // ox and oy bring the projected centre to the middle of the drawing area. The offset is
        // rounded to a whole number first, and each point is rounded again after it is added.
        const int ox = mx - RoundEven((st.CenterX + ObliqueFactor * st.CenterZ) * st.Zoom);
        const int oy = my - RoundEven((st.CenterY - ObliqueFactor * st.CenterZ) * st.Zoom);
        for (int i = 0; i <= pic.PointCount; ++i) {
            pic.ScreenX[i] = Round16((pic.X[i] + ObliqueFactor * pic.Z[i]) * st.Zoom + ox);
            pic.ScreenY[i] = Round16((pic.Y[i] - ObliqueFactor * pic.Z[i]) * st.Zoom + oy);
        }
        p.setPen(QPen(color, 0));
        p.setBrush(Qt::NoBrush);
        for (int i = 1; i <= pic.LineCount; ++i) {
            const TCrta l = pic.Lines[i];
            p.drawLine(pic.ScreenX[l.A], pic.ScreenY[l.A], pic.ScreenX[l.B], pic.ScreenY[l.B]);
        }
        if (!points_) return;
        p.setBrush(Qt::white);
        // An outlined drawRect covers one pixel more than its size, so 3 x 3 paints 4 x 4 pixels,
        // from x - 2 to x + 1. The white brush hides the lines beneath, and in the white pass
        // outline and inside both vanish.
        for (int i = 1; i <= pic.PointCount; ++i) p.drawRect(pic.ScreenX[i] - 2, pic.ScreenY[i] - 2, 3, 3);
    }

    void Ortho(QPainter& p, const EditorState& st, int w, const TSlika& pic, Qt::GlobalColor color)
    {
        const double s = st.OrthoScale;
        // Window 0 shows X across and Y down, window 1 Z and Y, window 2 X and Z.
        auto h = [&](int i) { return w == 1 ? pic.Z[i] : pic.X[i]; };
        auto v = [&](int i) { return w == 2 ? pic.Z[i] : pic.Y[i]; };
        // 114 and 100 are the middle of the 228 x 200 image. With scale 0.5 and CenterX 10, ch is
        // 114 - 5 = 109, and a point with X 10 lands on 5 + 109 = 114.
        const int ch = Round16(114 - s * (w == 1 ? st.CenterZ : st.CenterX));
        const int cv = Round16(100 - s * (w == 2 ? st.CenterZ : st.CenterY));
        p.setPen(QPen(color, 0));
        p.setBrush(color);
        for (int i = 0; i <= pic.PointCount; ++i)
            p.drawRect(Round16(s * h(i) + ch) - 1, Round16(s * v(i) + cv) - 1, 1, 1);
        for (int i = 1; i <= pic.LineCount; ++i) {
            const TCrta l = pic.Lines[i];
            p.drawLine(Round16(s * h(l.A) + ch), Round16(s * v(l.A) + cv), Round16(s * h(l.B) + ch),
                       Round16(s * v(l.B) + cv));
        }
    }

    QImage main_;
    QImage proj_[3];
    DrawingLayout layout_;
    QRect clip_;
    bool points_;
};

// The program's frame (or redraw) against a loop that must end with the
// same pixels: checked after one step before timing and again after the
// timed steps.
template <class Ref>
Steps AgainstLoop(benchmark::State& state, bool frame, bool refresh, std::function<void(Ref&, EditorState&)> step)
{
    // Shared pointers, since the step functions returned in Steps outlive this call and must keep
    // the setup, the state and the reference alive.
    auto s = std::shared_ptr<Setup>(Prepare(state));
    auto st = std::make_shared<EditorState>(s->st);
    auto ref = std::make_shared<Ref>(s->env->surface.main.Width(), s->env->surface.main.Height(),
                                     s->env->surface.Layout(), s->env->surface.ShowPoints());
    ref->Redraw(*st);
    auto ours = [s, frame, refresh] {
        if (frame) {
            Turn(s->st);
            RotatePicture(s->st, s->env->surface, refresh);
        } else {
            RedrawAll(s->st, s->env->surface);
        }
        benchmark::DoNotOptimize(s->env->surface.main.Image().constBits());
    };
    auto theirs = [ref, st, step, frame] {
        if (frame) Turn(*st);
        step(*ref, *st);
        benchmark::DoNotOptimize(ref->Main().constBits());
    };
    ours();
    theirs();
    // Both sides have taken one untimed step by now. On a mismatch the empty Steps tells callers,
    // such as the walk pairs in Register, that there is nothing to time.
    if (!SamePixels(*ref, *s->env)) {
        state.SkipWithError("the reference's pixels differ from the program's");
        return {};
    }
    return {ours, theirs, [ref, s] { return SamePixels(*ref, *s->env); }};
}

// Built like AgainstLoop but without a pixel check before or after timing: the third member is
// null, so this pair compares times only.
Steps AgainstPainter(benchmark::State& state, bool frame)
{
    auto s = std::shared_ptr<Setup>(Prepare(state));
    auto st = std::make_shared<EditorState>(s->st);
    auto painter = std::make_shared<PainterFrame>(*s);
    auto ours = [s, frame] {
        if (frame) {
            Turn(s->st);
            RotatePicture(s->st, s->env->surface, true);
        } else {
            RedrawAll(s->st, s->env->surface);
        }
        benchmark::DoNotOptimize(s->env->surface.main.Image().constBits());
    };
    auto theirs = [painter, st, frame] {
        if (frame) {
            Turn(*st);
            painter->Rotate(*st);
        } else {
            painter->Redraw(*st);
        }
    };
    return {ours, theirs, nullptr};
}

// The floor keeps the fastest of its walks (see the Tight~ pairs below).
using Tight = TightFloor<Walk::Best>;

// Pictures scaled to the window, at the three sizes, with and without markers.
void Scaled(benchmark::internal::Benchmark* b)
{
    // The names follow the order in which Prepare reads range(0) to range(4). Two figures, three
    // sizes and two marker settings give 12 argument sets.
    b->ArgNames({"figure", "w", "h", "markers", "scaled"});
    for (int f : {LongLines, Mesh})
        for (auto [w, h] : {std::pair{684, 407}, std::pair{1920, 1080}, std::pair{3840, 2160}})
            for (int m : {0, 1}) b->Args({f, w, h, m, 1});
}

// The 684 x 407 picture with markers in the three windows.
void SameFigure(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"figure", "w", "h", "markers", "scaled"});
    for (int f : {LongLines, Mesh})
        for (auto [w, h] : {std::pair{684, 407}, std::pair{1920, 1080}, std::pair{3840, 2160}})
            b->Args({f, w, h, 1, 0});
}

// QPainter takes 10-30 x as long: the smallest window only.
void Small(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"figure", "w", "h", "markers", "scaled"});
    for (int f : {LongLines, Mesh})
        for (int m : {0, 1}) b->Args({f, 684, 407, m, 1});
}

void Register()
{
    using B = benchmark::internal::Benchmark;
    auto frame = [](bool refresh, int passes) {
        return [refresh, passes](benchmark::State& s) {
            return AgainstLoop<Tight>(
                s, true, refresh, [refresh, passes](Tight& f, EditorState& st) { f.RotateFrame(st, refresh, passes); });
        };
    };
    // Scaled has 12 argument sets and SameFigure 6, so each of these four pairs is applied to 18.
    for (void (*configs)(B*) : {Scaled, SameFigure}) {
        Pair("RotateFrame", "TightFloor3", frame(true, 3))->Apply(configs);
        Pair("RotateFrame", "TightFloor2", frame(true, 2))->Apply(configs);
        Pair("RotateFrameDefault", "TightFloor3Default", frame(false, 3))->Apply(configs);
        Pair("RedrawAll", "TightFloor", [](benchmark::State& s) {
            return AgainstLoop<Tight>(s, false, true, [](Tight& f, EditorState& st) { f.Redraw(st); });
        })->Apply(configs);
    }
    Pair("RotateFrame", "PlainLoop3", [](benchmark::State& s) {
        return AgainstLoop<PlainLoop>(s, true, true, [](PlainLoop& f, EditorState& st) { f.RotateFrame(st); });
    })->Apply(Scaled);
    Pair("RedrawAll", "PlainLoop", [](benchmark::State& s) {
        return AgainstLoop<PlainLoop>(s, false, true, [](PlainLoop& f, EditorState& st) { f.Redraw(st); });
    })->Apply(Scaled);
    // Which walk the floor keeps: the kept one against the other two, each
    // checked against the program before it is timed.
    auto walks = [](auto first, auto second) {
        // The two arguments matter only for their types: the walk is read from decltype at compile
        // time, so this lambda needs no capture.
        return [](benchmark::State& s) {
            using A = TightFloor<decltype(first)::value>;
            using C = TightFloor<decltype(second)::value>;
            const Steps a = AgainstLoop<A>(s, true, true, [](A& f, EditorState& st) { f.RotateFrame(st, true, 2); });
            if (!a.ours) return Steps{};
            const Steps c = AgainstLoop<C>(s, true, true, [](C& f, EditorState& st) { f.RotateFrame(st, true, 2); });
            if (!c.ours) return Steps{};
            // Only the two reference steps are kept, so the program isn't timed here. Its picture
            // stays at the first step while the references turn on, so the comparison made by
            // AgainstLoop would no longer hold, and null is passed.
            return Steps{a.ref, c.ref, nullptr};
        };
    };
    using Best = std::integral_constant<Walk, Walk::Best>;
    Pair("TightFloor2", "TightMasked2", walks(Best{}, std::integral_constant<Walk, Walk::Masked>{}))->Apply(Scaled);
    Pair("TightFloor2", "TightBranch2", walks(Best{}, std::integral_constant<Walk, Walk::Branch>{}))->Apply(Scaled);
    Pair("TightFloor2", "TightSpans2", walks(Best{}, std::integral_constant<Walk, Walk::Spans>{}))->Apply(Scaled);
    Pair("RotateFrame", "QPainterFrame", [](benchmark::State& s) { return AgainstPainter(s, true); })->Apply(Small);
    Pair("RedrawAll", "QPainterRedraw", [](benchmark::State& s) { return AgainstPainter(s, false); })->Apply(Small);
}

}  // namespace

int main(int argc, char** argv)
{
    // The platform plugin is chosen when QGuiApplication is constructed, so the variable has to be
    // set before that. A value already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Register();
    return bench::RunPairs(argc, argv);
}
