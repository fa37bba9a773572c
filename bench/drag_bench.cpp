// SPDX-License-Identifier: GPL-3.0-or-later
// One drag move against the selection size in a full picture with markers
// and the projection windows shown, timed in turn with Qt's own not-xor
// raster op doing the same erase and redraw of the dragged lines, and with
// one full redraw of the same picture. Both figures: Qt's cost goes with the
// pixels, ours with the lines as well.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <memory>

#include "bench_pictures.h"
#include "core/edit/mouse.h"
#include "core/model/editor_state.h"
#include "core/model/numeric.h"
#include "core/view/mainview.h"
#include "pairs.h"

namespace {

using namespace bench;

constexpr int W = 684, H = 407;

// A full figure with `selected` points spread over it, pressed and moved
// once, so every timed move is a not-xor erase and redraw.
void PrepareDrag(EditorState& st, BenchEnv& env, Figure figure, int selected)
{
    st.Pic = MakeFigure(figure, W, H);
    Settle(st, env);
    for (int i = 0; i < selected; ++i) st.Sel[++st.SelCount] = static_cast<int16_t>(1 + i * MaxPoints / selected);
    CollectSelLines(st);
    st.PicShown = st.Pic;
    st.Tool = Tool::Select;
    st.Dragging = true;
    st.FirstStep = true;
    st.AnchorX = 300;
    st.AnchorY = 200;
    MouseMove(st, env.surface, env.prompter, {}, 301, 200);  // the first move erases in white
}

// The same move with QPainter in RasterOp_NotSourceXorDestination: the
// selected points re-projected, their lines and projection markers erased
// and drawn again in the main view and the three windows.
class QtNotXorDrag {
public:
    QtNotXorDrag(const EditorState& st, const DrawingLayout& layout)
        : main_(W, H, QImage::Format_RGB32), layout_(layout)
    {
        main_.fill(Qt::white);
        for (QImage& p : proj_) {
            p = QImage(228, 200, QImage::Format_RGB32);
            p.fill(Qt::white);
        }
        base_ = st.Pic;
    }

    void Move(EditorState& st, int ox, int oy)
    {
        Draw(st);
        for (int i = 1; i <= st.SelCount; ++i) {
            const int p = st.Sel[i];
            st.Pic.X[p] = To16(base_.X[p] + ox);
            st.Pic.Y[p] = To16(base_.Y[p] + oy);
        }
        Draw(st);
    }

    const QImage& Image() const { return main_; }

private:
    void Draw(EditorState& st)
    {
        TSlika& pic = st.Pic;
        const int mx = (layout_.clientWidth - layout_.sidePanelWidth) / 2;
        const int my = (layout_.clientHeight - layout_.statusHeight + layout_.buttonPanelHeight) / 2;
        const int ox = mx - RoundEven((st.CenterX + ObliqueFactor * st.CenterZ) * st.Zoom);
        const int oy = my - RoundEven((st.CenterY - ObliqueFactor * st.CenterZ) * st.Zoom);
        for (int i = 1; i <= st.SelCount; ++i) {
            const int p = st.Sel[i];
            pic.ScreenX[p] = Round16((pic.X[p] + ObliqueFactor * pic.Z[p]) * st.Zoom + ox);
            pic.ScreenY[p] = Round16((pic.Y[p] - ObliqueFactor * pic.Z[p]) * st.Zoom + oy);
        }
        {
            QPainter p(&main_);
            p.setClipRect(0, 0, W, H);
            p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
            p.setPen(QPen(Qt::black, 0));
            for (int i = 1; i <= st.SelLineCount; ++i) {
                const TCrta l = pic.Lines[st.SelLines[i]];
                p.drawLine(pic.ScreenX[l.A], pic.ScreenY[l.A], pic.ScreenX[l.B], pic.ScreenY[l.B]);
            }
        }
        const double s = st.OrthoScale;
        for (int w = 0; w < 3; ++w) {
            auto h = [&](int i) { return w == 1 ? pic.Z[i] : pic.X[i]; };
            auto v = [&](int i) { return w == 2 ? pic.Z[i] : pic.Y[i]; };
            const int ch = Round16(114 - s * (w == 1 ? st.CenterZ : st.CenterX));
            const int cv = Round16(100 - s * (w == 2 ? st.CenterZ : st.CenterY));
            QPainter p(&proj_[w]);
            p.setClipRect(proj_[w].rect());
            p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
            p.setPen(QPen(Qt::black, 0));
            p.setBrush(Qt::black);
            for (int i = 1; i <= st.SelCount; ++i) {
                const int q = st.Sel[i];
                p.drawRect(Round16(s * h(q) + ch) - 1, Round16(s * v(q) + cv) - 1, 1, 1);
            }
            for (int i = 1; i <= st.SelLineCount; ++i) {
                const TCrta l = pic.Lines[st.SelLines[i]];
                p.drawLine(Round16(s * h(l.A) + ch), Round16(s * v(l.A) + cv), Round16(s * h(l.B) + ch),
                           Round16(s * v(l.B) + cv));
            }
        }
    }

    QImage main_;
    QImage proj_[3];
    DrawingLayout layout_;
    TSlika base_;
};

// A prepared drag of `selected` points of the figure, one move a step.
struct Drag {
    BenchEnv env{W, H, true};
    EditorState st;
    int step = 0;
    void Move()
    {
        MouseMove(st, env.surface, env.prompter, {}, 300 + (step & 7), 200 + (step & 3));
        ++step;
        benchmark::ClobberMemory();
    }
};

std::shared_ptr<Drag> MakeDrag(const benchmark::State& state)
{
    auto d = std::make_shared<Drag>();
    PrepareDrag(d->st, d->env, static_cast<Figure>(state.range(0)), static_cast<int>(state.range(1)));
    return d;
}

Steps AgainstQt(benchmark::State& state)
{
    auto d = MakeDrag(state);
    auto qtState = std::make_shared<EditorState>(d->st);
    auto qt = std::make_shared<QtNotXorDrag>(*qtState, d->env.surface.Layout());
    auto step = std::make_shared<int>(0);
    state.counters["lines"] = d->st.SelLineCount;
    return {[d] { d->Move(); },
            [qt, qtState, step] {
                qt->Move(*qtState, *step & 7, *step & 3);
                ++*step;
                benchmark::DoNotOptimize(qt->Image().constBits());
            },
            nullptr};
}

Steps AgainstRedraw(benchmark::State& state)
{
    auto d = MakeDrag(state);
    auto r = std::make_shared<Drag>();
    r->st.Pic = MakeFigure(static_cast<Figure>(state.range(0)), W, H);
    Settle(r->st, r->env);
    return {[d] { d->Move(); },
            [r] {
                RedrawAll(r->st, r->env.surface);
                benchmark::ClobberMemory();
            },
            nullptr};
}

void DragConfigs(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"figure", "selected"});
    for (int f : {LongLines, Mesh})
        for (int n : {1, 10, 100, 800}) b->Args({f, n});
}

void Register()
{
    Pair("DragMove", "QtNotXorDrag", AgainstQt)->Apply(DragConfigs);
    Pair("DragMove", "RedrawAll", AgainstRedraw)
        ->ArgNames({"figure", "selected"})
        ->Args({LongLines, 1})
        ->Args({Mesh, 1})
        ->Args({LongLines, 800})
        ->Args({Mesh, 800});
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Register();
    return bench::RunPairs(argc, argv);
}
