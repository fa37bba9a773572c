// SPDX-License-Identifier: GPL-3.0-or-later
// End to end in the real window on an X server (scripts/bench.sh starts
// Xvfb): from the handler to the pixels on the server. One step is the
// handler (AnimateRotation for a rotation tick, the drawing area's mouse-move
// handler for a drag move), then the repaint it asked for, done at once,
// and QGuiApplication::sync(), which returns when the server has taken
// everything. Each step is timed in turn with a reference in the same
// window: the same tick with the whole windows repainted (what was done
// before the canvas reported what it touched), or a full redraw with a full
// repaint. Drawing areas of 684 x 407, 1920 x 1080 and 3840 x 2160 with the
// pictures scaled to them; the projection windows shown.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

#include <cstdlib>
#include <memory>

#include "bench_pictures.h"
#include "core/model/editor_state.h"
#include "core/view/mainview.h"
#include "desktop/forms/front_window.h"
#include "desktop/forms/settings_dialog.h"
#include "desktop/forms/side_window.h"
#include "desktop/forms/top_window.h"
#include "desktop/main_window/main_window.h"
#include "desktop/widgets/canvaswidget.h"
#include "desktop/widgets/projwindow.h"
#include "desktop/widgets/radiogroup.h"
#include "pairs.h"
#include "scripted_window_dialogs.h"

namespace {

using namespace bench;

// Arguments: figure, drawing area width and height, projection windows
// refreshed during rotation, picture scaled to the drawing area (else the
// picture of the 684 x 407 area).
class Window {
public:
    Window(const benchmark::State& state)
        : main_(SilentWindowDialogs()),
          figure_(static_cast<Figure>(state.range(0))),
          w_(static_cast<int>(state.range(1))),
          h_(static_cast<int>(state.range(2)))
    {
        main_.show();
        Flush();
        const QSize frame = main_.size() - main_.DrawArea->size();
        main_.resize(w_ + frame.width(), h_ + frame.height());
        main_.SettingsForm()->ProjectionRefreshChoice()->SetItemIndex(state.range(3) ? 0 : 1);
        main_.ProjectionsAction->trigger();  // the projection windows
        main_.st.Pic = state.range(4) ? MakeFigure(figure_, w_, h_) : MakeFigure(figure_, 684, 407);
        ComputeCenter(main_.st, main_.Drawing().OrientCentred());
        CenterView(main_.st);
        CommitPicture(main_.st);
        FullRedraw();
        main_.XYKeepCheck->setChecked(true);
        main_.XZKeepCheck->setChecked(true);
        main_.XYAngleBar->setValue(3);
        main_.XZAngleBar->setValue(2);
        FullRedraw();
    }

    ~Window()
    {
        if (dragging_) Mouse(QEvent::MouseButtonRelease, pressed_, Qt::NoButton);
        main_.XYKeepCheck->setChecked(false);
        main_.XZKeepCheck->setChecked(false);
        main_.RotationTimer->stop();
    }

    bool SizeTaken() const { return main_.DrawArea->width() == w_ && main_.DrawArea->height() == h_; }

    // What the repaint asked for, painted now, then the server's answer.
    static void Flush()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QCoreApplication::sendPostedEvents();
        QGuiApplication::sync();
    }

    // Every window painted whole, as before only what changed was repainted.
    void RepaintAll()
    {
        main_.DrawArea->repaint();
        for (ProjectionWindow* p : Projections()) p->view()->repaint();
        QGuiApplication::sync();
    }

    void Tick()
    {
        main_.AnimateRotation();
        Flush();
    }

    void TickRepaintingAll()
    {
        main_.AnimateRotation();
        RepaintAll();
        QCoreApplication::sendPostedEvents();
    }

    void FullRedraw()
    {
        RedrawAll(main_.st, main_.Drawing());
        RepaintAll();
        QCoreApplication::sendPostedEvents();
    }

    // Presses on point `p` (after selecting all points when `all`), so
    // every later move drags.
    void Press(int p, bool all)
    {
        EditorState& st = main_.st;
        st.SelCount = 0;
        if (all)
            for (int i = 1; i <= st.Pic.PointCount; ++i) st.Sel[++st.SelCount] = static_cast<int16_t>(i);
        pressed_ = QPoint(st.Pic.ScreenX[p], st.Pic.ScreenY[p]);
        Mouse(QEvent::MouseButtonPress, pressed_, Qt::LeftButton);
        dragging_ = true;
        Flush();
    }

    // One move of the drag, alternately one and two pixels off the press.
    void DragMove()
    {
        step_ = !step_;
        Mouse(QEvent::MouseMove, pressed_ + QPoint(step_ ? 1 : 2, step_ ? 2 : 1), Qt::NoButton);
        Flush();
    }

    int PointCount() const { return main_.st.Pic.PointCount; }

private:
    std::array<ProjectionWindow*, 3> Projections() { return {main_.FrontForm, main_.SideForm, main_.TopForm}; }

    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(at), QPointF(main_.DrawArea->mapToGlobal(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : (button == Qt::NoButton ? Qt::LeftButton : button),
                      held, Qt::NoModifier);
        QApplication::sendEvent(main_.DrawArea, &e);
    }

    MainWindow main_;
    Figure figure_;
    int w_, h_;
    QPoint pressed_;
    bool dragging_ = false;
    bool step_ = false;
};

std::shared_ptr<Window> Open(benchmark::State& state)
{
    auto w = std::make_shared<Window>(state);
    if (!w->SizeTaken()) {
        state.SkipWithError("the window system did not give the drawing area its size");
        return nullptr;
    }
    return w;
}

Steps TickAgainstFullRepaint(benchmark::State& state)
{
    auto w = Open(state);
    if (!w) return {};
    return {[w] { w->Tick(); }, [w] { w->TickRepaintingAll(); }, nullptr};
}

// A drag move of one point, or of all of them, against a full redraw, or
// against the least any step to the server costs: nothing to paint, one
// round trip.
Steps DragAgainst(benchmark::State& state, bool all, bool roundTrip)
{
    auto w = Open(state);
    if (!w) return {};
    w->Press(all ? w->PointCount() / 2 : 1, all);
    if (roundTrip) return {[w] { w->DragMove(); }, [] { Window::Flush(); }, nullptr};
    return {[w] { w->DragMove(); }, [w] { w->FullRedraw(); }, nullptr};
}

void Sizes(benchmark::internal::Benchmark* b, bool refreshArg)
{
    b->ArgNames({"figure", "w", "h", "refresh", "scaled"});
    for (int scaled : {1, 0})
        for (int f : {LongLines, Mesh})
            for (auto [w, h] : {std::pair{684, 407}, std::pair{1920, 1080}, std::pair{3840, 2160}})
                for (int r : {0, 1})
                    if ((refreshArg || r == 0) && (scaled || w > 684)) b->Args({f, w, h, r, scaled});
    b->UseRealTime();
}

void Register()
{
    Pair("WindowTick", "WindowTickFullRepaint", TickAgainstFullRepaint)->Apply([](auto* b) { Sizes(b, true); });
    Pair("WindowDragOne", "WindowRedrawFull", [](benchmark::State& s) {
        return DragAgainst(s, false, false);
    })->Apply([](auto* b) { Sizes(b, false); });
    Pair("WindowDragOne", "WindowRoundTrip", [](benchmark::State& s) {
        return DragAgainst(s, false, true);
    })->Apply([](auto* b) { Sizes(b, false); });
    Pair("WindowDragAll", "WindowRedrawFull", [](benchmark::State& s) {
        return DragAgainst(s, true, false);
    })->Apply([](auto* b) { Sizes(b, false); });
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Ploskvar");
    Register();
    return bench::RunPairs(argc, argv);
}
