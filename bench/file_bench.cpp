// Opening a full picture file (800 points, 1600 lines) with its redraw, and
// saving one over an existing file, through the commands the buttons run.
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "io/commands.h"
#include "io/picfile.h"
#include "model/editor_state.h"
#include "model/env.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"

namespace {

// Answers every file dialog with one path and goes on at every warning.
class PathDialogs : public Dialogs {
public:
    std::string path;
    std::optional<ChosenFile> OpenFile(const FileDialogSpec&) override { return ChosenFile{path, false}; }
    std::optional<ChosenFile> SaveFile(const FileDialogSpec&) override { return ChosenFile{path, false}; }
    std::unique_ptr<Printer> Print() override { return nullptr; }
    std::string InputBox(const std::string&, const std::string&, const std::string& preset) override
    {
        return preset;
    }
    void Information(const std::string&) override {}
    void Error(const std::string& text) override { failed = text; }
    int ShowModal(QWidget&) override { return 2; }
    std::string failed;
};

class BenchEnv : public Env {
public:
    BenchEnv() : main_(684, 386), proj_(228, 200)
    {
        layout_.clientWidth = 684;
        layout_.clientHeight = 386;
    }
    Canvas& MainCanvas() override { return main_; }
    Canvas& ProjCanvas(ProjWindow) override { return proj_; }
    DrawingLayout Layout() const override { return layout_; }
    bool OrientCentred() const override { return orient_; }
    bool ShowPoints() const override { return true; }
    bool CrossHair() const override { return false; }
    bool ProjectionsShown() const override { return false; }
    void SetStatus(const std::string&) override {}
    Dialogs& Dlg() override { return dialogs; }
    void AxisPicked() override {}
    int AskLost(const std::string&) override { return 5; }
    void SetCaption(const std::string&) override {}
    void SetOrientCentred(bool checked) override { orient_ = checked; }

    PathDialogs dialogs;

private:
    Canvas main_, proj_;
    DrawingLayout layout_;
    bool orient_ = true;
};

// A full picture: a ring of 800 points in depth, 1600 lines.
TSlika FullPicture()
{
    TSlika p;
    p.PointCount = MaxPoints;
    for (int i = 1; i <= MaxPoints; ++i) {
        const double a = i * 0.0785;
        p.X[i] = static_cast<int16_t>(std::lround(150 * std::cos(a)));
        p.Y[i] = static_cast<int16_t>(std::lround(120 * std::sin(a)));
        p.Z[i] = static_cast<int16_t>((i % 40) * 5);
    }
    p.LineCount = MaxLines;
    for (int i = 1; i <= MaxLines; ++i) {
        const int a = (i - 1) % MaxPoints + 1;
        p.Lines[i] = {static_cast<int16_t>(a), static_cast<int16_t>(i <= MaxPoints ? a % MaxPoints + 1 : (a + 39) % MaxPoints + 1)};
    }
    p.OrientCentred = 1;
    return p;
}

void BM_OpenAndRedrawFullPicture(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("full.3dg").toStdString();
    if (!WritePicture(path, FullPicture()).empty()) {
        state.SkipWithError("cannot write the picture file");
        return;
    }
    BenchEnv env;
    env.dialogs.path = path;
    EditorState st;
    for (auto _ : state) {
        OpenCommand(st, env);
        benchmark::DoNotOptimize(st.Pic.ScreenX[MaxPoints]);
    }
    if (!env.dialogs.failed.empty()) state.SkipWithError(env.dialogs.failed.c_str());
}
BENCHMARK(BM_OpenAndRedrawFullPicture)->Unit(benchmark::kMicrosecond);

void BM_SaveFullPictureOverOldFile(benchmark::State& state)
{
    QTemporaryDir dir;
    BenchEnv env;
    env.dialogs.path = dir.filePath("full.3dg").toStdString();
    EditorState st;
    st.Pic = FullPicture();
    CommitPicture(st);
    SaveCommand(st, env);  // the old file every later save replaces
    for (auto _ : state) {
        st.Modified = true;
        SaveCommand(st, env);
        benchmark::DoNotOptimize(st.Modified);
    }
    if (!env.dialogs.failed.empty()) state.SkipWithError(env.dialogs.failed.c_str());
}
BENCHMARK(BM_SaveFullPictureOverOldFile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
