// One rotation frame and one full redraw at full capacity (800 points, 1600
// lines), each beside the same work done with QPainter after setClipRect and
// beside the floor: bare loops writing the same pixels into the image bits.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <memory>

#include "bench_pictures.h"
#include "model/editor_state.h"
#include "model/numeric.h"
#include "rotation/rotate.h"
#include "view/mainview.h"

namespace {

using namespace bench;

struct Setup {
    EditorState st;
    std::unique_ptr<BenchEnv> env;
};

// Arguments: figure, canvas width and height, markers.
Setup Prepare(const benchmark::State& state)
{
    Setup s;
    const int w = static_cast<int>(state.range(1)), h = static_cast<int>(state.range(2));
    s.env = std::make_unique<BenchEnv>(w, h, state.range(3) != 0);
    s.st.Pic = MakeFigure(static_cast<Figure>(state.range(0)), w, h);
    Settle(s.st, *s.env);
    return s;
}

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
        : main_(s.env->main.Width(), s.env->main.Height(), QImage::Format_RGB32), points_(s.env->ShowPoints())
    {
        main_.fill(Qt::white);
        for (QImage& p : proj_) {
            p = QImage(228, 200, QImage::Format_RGB32);
            p.fill(Qt::white);
        }
        layout_ = s.env->Layout();
        clip_ = QRect(0, 0, layout_.clientWidth, layout_.clientHeight);
    }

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

    const QImage& Image() const { return main_; }

private:
    void Main(QPainter& p, EditorState& st, TSlika& pic, Qt::GlobalColor color)
    {
        const int mx = (layout_.clientWidth - layout_.panel1Width) / 2;
        const int my = (layout_.clientHeight - layout_.statusHeight + layout_.buttonPanelHeight) / 2;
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
        for (int i = 1; i <= pic.PointCount; ++i) p.drawRect(pic.ScreenX[i] - 2, pic.ScreenY[i] - 2, 3, 3);
    }

    void Ortho(QPainter& p, const EditorState& st, int w, const TSlika& pic, Qt::GlobalColor color)
    {
        const double s = st.OrthoScale;
        auto h = [&](int i) { return w == 1 ? pic.Z[i] : pic.X[i]; };
        auto v = [&](int i) { return w == 2 ? pic.Z[i] : pic.Y[i]; };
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

void BM_RotateFrame(benchmark::State& state)
{
    Setup s = Prepare(state);
    for (auto _ : state) {
        Turn(s.st);
        RotatePicture(s.st, *s.env, true);
        benchmark::DoNotOptimize(s.env->main.Image().constBits());
    }
}

void BM_QPainterFrame(benchmark::State& state)
{
    Setup s = Prepare(state);
    PainterFrame frame(s);
    for (auto _ : state) {
        Turn(s.st);
        frame.Rotate(s.st);
        benchmark::DoNotOptimize(frame.Image().constBits());
    }
}

// The floor starts from the program's first drawing and must match its next
// frame pixel for pixel before it is timed.
void BM_FloorFrame(benchmark::State& state)
{
    Setup s = Prepare(state);
    EditorState st = s.st;
    Floor floor(s.env->main.Width(), s.env->main.Height(), s.env->Layout(), s.env->ShowPoints());
    floor.Redraw(st);
    Turn(s.st);
    Turn(st);
    RotatePicture(s.st, *s.env, true);
    floor.RotateFrame(st);
    if (!SamePixels(floor, *s.env)) {
        state.SkipWithError("the floor frame differs from the program's");
        return;
    }
    for (auto _ : state) {
        Turn(st);
        floor.RotateFrame(st);
        benchmark::DoNotOptimize(floor.Main().constBits());
    }
}

void BM_RedrawAll(benchmark::State& state)
{
    Setup s = Prepare(state);
    for (auto _ : state) {
        RedrawAll(s.st, *s.env);
        benchmark::DoNotOptimize(s.env->main.Image().constBits());
    }
}

void BM_QPainterRedraw(benchmark::State& state)
{
    Setup s = Prepare(state);
    PainterFrame frame(s);
    for (auto _ : state) {
        frame.Redraw(s.st);
        benchmark::DoNotOptimize(frame.Image().constBits());
    }
}

void BM_FloorRedraw(benchmark::State& state)
{
    Setup s = Prepare(state);
    Floor floor(s.env->main.Width(), s.env->main.Height(), s.env->Layout(), s.env->ShowPoints());
    floor.Redraw(s.st);
    if (!SamePixels(floor, *s.env)) {
        state.SkipWithError("the floor redraw differs from the program's");
        return;
    }
    for (auto _ : state) {
        floor.Redraw(s.st);
        benchmark::DoNotOptimize(floor.Main().constBits());
    }
}

void Configs(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"figure", "w", "h", "markers"});
    for (int f : {LongLines, Mesh})
        for (auto [w, h] : {std::pair{684, 407}, std::pair{1920, 1080}})
            for (int m : {0, 1}) b->Args({f, w, h, m});
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_RotateFrame)->Apply(Configs);
BENCHMARK(BM_FloorFrame)->Apply(Configs);
BENCHMARK(BM_QPainterFrame)->Apply(Configs);
BENCHMARK(BM_RedrawAll)->Apply(Configs);
BENCHMARK(BM_FloorRedraw)->Apply(Configs);
BENCHMARK(BM_QPainterRedraw)->Apply(Configs);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::RatioReporter reporter({{"BM_RotateFrame", "BM_FloorFrame"},
                                   {"BM_RotateFrame", "BM_QPainterFrame"},
                                   {"BM_RedrawAll", "BM_FloorRedraw"},
                                   {"BM_RedrawAll", "BM_QPainterRedraw"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
