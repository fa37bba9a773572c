// One rotation frame at full capacity (800 points, 1600 lines): our canvas
// against the same three draws done with QPainter on a QImage. The run
// ends with a table of the ratios.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "model/editor_state.h"
#include "model/env.h"
#include "model/numeric.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "rotation/rotate.h"
#include "view/mainview.h"

namespace {

class SilentDialogs : public Dialogs {
public:
    std::optional<ChosenFile> OpenFile(const FileDialogSpec&) override { return std::nullopt; }
    std::optional<ChosenFile> SaveFile(const FileDialogSpec&) override { return std::nullopt; }
    std::unique_ptr<Printer> Print() override { return nullptr; }
    std::string InputBox(const std::string&, const std::string&, const std::string& preset) override { return preset; }
    void Information(const std::string&) override {}
    void Error(const std::string&) override {}
    int ShowModal(QWidget&) override { return 2; }
};

class BenchEnv : public Env {
public:
    BenchEnv(int w, int h, bool points) : main(w, h), naris(228, 200), stranski(228, 200), tloris(228, 200), points_(points)
    {
        layout_.clientWidth = w;
        layout_.clientHeight = h;
    }
    Canvas& MainCanvas() override { return main; }
    Canvas& ProjCanvas(ProjWindow w) override
    {
        return w == ProjWindow::Naris ? naris : w == ProjWindow::Stranski ? stranski : tloris;
    }
    DrawingLayout Layout() const override { return layout_; }
    bool OrientCentred() const override { return true; }
    bool ShowPoints() const override { return points_; }
    bool CrossHair() const override { return false; }
    bool ProjectionsShown() const override { return true; }
    void SetStatus(const std::string&) override {}
    Dialogs& Dlg() override { return dialogs_; }
    void AxisPicked() override {}
    int AskLost(const std::string&) override { return 5; }
    void SetCaption(const std::string&) override {}
    void SetOrientCentred(bool) override {}

    Canvas main, naris, stranski, tloris;

private:
    DrawingLayout layout_;
    SilentDialogs dialogs_;
    bool points_;
};

enum Figure { LongLines = 0, Mesh = 1 };

void AddPoint(TSlika& pic, double x, double y, double z)
{
    const int p = ++pic.PointCount;
    pic.X[p] = Round16(x);
    pic.Y[p] = Round16(y);
    pic.Z[p] = Round16(z);
}

void AddLine(TSlika& pic, int a, int b)
{
    if (pic.LineCount >= MaxLines) std::abort();
    pic.Lines[++pic.LineCount] = TCrta{static_cast<int16_t>(a), static_cast<int16_t>(b)};
}

// A full record sized to the drawing area of a w x h window.
TSlika MakeFigure(Figure f, int w, int h)
{
    TSlika pic;
    const double r = 0.4 * std::min(w - 175, h - 60);
    if (f == LongLines) {
        // Points on a tilted ring, each joined to the two points across it.
        for (int i = 0; i < MaxPoints; ++i) {
            const double t = 2 * std::numbers::pi * i / MaxPoints;
            AddPoint(pic, r * std::cos(t), r * std::sin(t), 0.5 * r * std::sin(3 * t));
        }
        for (int i = 1; i <= MaxPoints; ++i) {
            AddLine(pic, i, (i + 399) % MaxPoints + 1);
            AddLine(pic, i, (i + 400) % MaxPoints + 1);
        }
    } else {
        // A 40 x 20 grid of short edges with its diagonals to fill 1600.
        const int cols = 40, rows = 20;
        const double step = 2 * r / cols;
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < cols; ++i)
                AddPoint(pic, (i - cols / 2) * step, (j - rows / 2) * step, 0.3 * r * std::sin(i * 0.3) * std::cos(j * 0.4));
        auto id = [&](int i, int j) { return j * cols + i + 1; };
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < cols; ++i) {
                if (i + 1 < cols) AddLine(pic, id(i, j), id(i + 1, j));
                if (j + 1 < rows) AddLine(pic, id(i, j), id(i, j + 1));
            }
        for (int j = 0; j + 1 < rows && pic.LineCount < MaxLines; ++j)
            for (int i = 0; i + 1 < cols && pic.LineCount < MaxLines; ++i) AddLine(pic, id(i, j), id(i + 1, j + 1));
    }
    return pic;
}

struct Setup {
    EditorState st;
    std::unique_ptr<BenchEnv> env;
};

Setup Prepare(const benchmark::State& state)
{
    Setup s;
    const int w = static_cast<int>(state.range(1)), h = static_cast<int>(state.range(2));
    s.env = std::make_unique<BenchEnv>(w, h, state.range(3) != 0);
    s.st.Pic = MakeFigure(static_cast<Figure>(state.range(0)), w, h);
    ComputeCenter(s.st, true);
    CenterView(s.st);
    RedrawAll(s.st, *s.env);
    return s;
}

void Turn(EditorState& st)
{
    st.AngleXY += 0.05;
    st.AngleXZ += 0.03;
    st.AngleYZ += 0.02;
}

void BM_RotateFrame(benchmark::State& state)
{
    Setup s = Prepare(state);
    for (auto _ : state) {
        Turn(s.st);
        RotatePicture(s.st, *s.env, true);
        benchmark::DoNotOptimize(s.env->main.Image().constBits());
    }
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
        const DrawingLayout lay = s.env->Layout();
        clip_ = QRect(0, 0, lay.clientWidth, lay.clientHeight);
    }

    void Draw(EditorState& st)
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

    const QImage& Image() const { return main_; }

private:
    void Main(QPainter& p, EditorState& st, TSlika& pic, Qt::GlobalColor color)
    {
        const int ox = (clip_.width() - 175) / 2 - RoundEven(st.CenterX + ObliqueFactor * st.CenterZ);
        const int oy = (clip_.height() - 21 + 33) / 2 - RoundEven(st.CenterY - ObliqueFactor * st.CenterZ);
        for (int i = 0; i <= pic.PointCount; ++i) {
            pic.ScreenX[i] = Round16(pic.X[i] + ObliqueFactor * pic.Z[i] + ox);
            pic.ScreenY[i] = Round16(pic.Y[i] - ObliqueFactor * pic.Z[i] + oy);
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
    QRect clip_;
    bool points_;
};

void BM_QPainterFrame(benchmark::State& state)
{
    Setup s = Prepare(state);
    PainterFrame frame(s);
    for (auto _ : state) {
        Turn(s.st);
        frame.Draw(s.st);
        benchmark::DoNotOptimize(frame.Image().constBits());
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
BENCHMARK(BM_QPainterFrame)->Apply(Configs);

// Prints the usual table, then ours / QPainter for each configuration.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            const std::string name = r.benchmark_name();
            const auto slash = name.find('/');
            times_[name.substr(slash)][name.substr(0, slash)] = r.GetAdjustedRealTime();
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-44s %10s %10s %7s\n", "configuration", "ours us", "QPainter", "ratio");
        for (const auto& [config, t] : times_) {
            const auto ours = t.find("BM_RotateFrame"), painter = t.find("BM_QPainterFrame");
            if (ours == t.end() || painter == t.end()) continue;
            std::printf("%-44s %10.1f %10.1f %6.1f%%\n", config.c_str(), ours->second, painter->second,
                        100 * ours->second / painter->second);
        }
    }

private:
    std::map<std::string, std::map<std::string, double>> times_;
};

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
