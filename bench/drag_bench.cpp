// Cost of one drag move against the selection size, in a full picture with
// the projection windows shown, beside one full redraw of the same picture.
#include <benchmark/benchmark.h>

#include <memory>

#include "edit/mouse.h"
#include "model/editor_state.h"
#include "model/env.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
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

// The main window at its design size with the projection windows shown.
class BenchEnv : public Env {
public:
    BenchEnv() : main(684, 386), naris(228, 200), stranski(228, 200), tloris(228, 200)
    {
        layout.clientWidth = 684;
        layout.clientHeight = 386;
    }
    Canvas& MainCanvas() override { return main; }
    Canvas& ProjCanvas(ProjWindow w) override
    {
        return w == ProjWindow::Naris ? naris : w == ProjWindow::Stranski ? stranski : tloris;
    }
    DrawingLayout Layout() const override { return layout; }
    bool OrientCentred() const override { return true; }
    bool ShowPoints() const override { return true; }
    bool CrossHair() const override { return false; }
    bool ProjectionsShown() const override { return true; }
    void SetStatus(const std::string&) override {}
    Dialogs& Dlg() override { return dialogs; }
    void AxisPicked() override {}
    int AskLost(const std::string&) override { return 2; }
    void SetCaption(const std::string&) override {}
    void SetOrientCentred(bool) override {}

    Canvas main, naris, stranski, tloris;
    DrawingLayout layout;
    SilentDialogs dialogs;
};

// 800 points on a 40 x 20 grid, 1600 lines: rows, columns and diagonals.
void FillPicture(EditorState& st)
{
    TSlika& pic = st.Pic;
    for (int i = 0; i < MaxPoints; ++i) {
        pic.X[i + 1] = static_cast<int16_t>(-300 + 15 * (i % 40));
        pic.Y[i + 1] = static_cast<int16_t>(-150 + 15 * (i / 40));
        pic.Z[i + 1] = static_cast<int16_t>((i * 37) % 200 - 100);
    }
    pic.PointCount = MaxPoints;
    int k = 0;
    for (int p = 1; p < MaxPoints && k < MaxLines; ++p) pic.Lines[++k] = {static_cast<int16_t>(p), static_cast<int16_t>(p + 1)};
    for (int p = 1; p + 40 <= MaxPoints && k < MaxLines; ++p)
        pic.Lines[++k] = {static_cast<int16_t>(p), static_cast<int16_t>(p + 40)};
    for (int p = 1; k < MaxLines; ++p) pic.Lines[++k] = {static_cast<int16_t>(p), static_cast<int16_t>(p + 41)};
    pic.LineCount = MaxLines;
    ComputeCenter(st, true);
    CommitPicture(st);
}

void BM_DragMove(benchmark::State& state)
{
    BenchEnv env;
    EditorState st;
    FillPicture(st);
    RedrawAll(st, env);
    const int selected = static_cast<int>(state.range(0));
    // Spread the selection over the grid.
    for (int i = 0; i < selected; ++i) st.Sel[++st.SelCount] = static_cast<int16_t>(1 + i * MaxPoints / selected);
    CollectSelLines(st);
    st.PicShown = st.Pic;
    st.Tool = ToolSelect;
    st.Dragging = true;
    st.FirstStep = true;
    st.AnchorX = 300;
    st.AnchorY = 200;
    MouseMove(st, env, {}, 301, 200);  // the first move erases in white
    int step = 0;
    for (auto _ : state) {
        MouseMove(st, env, {}, 300 + (step & 7), 200 + (step & 3));
        ++step;
        benchmark::ClobberMemory();
    }
    state.counters["lines"] = st.SelLineCount;
}
BENCHMARK(BM_DragMove)->Arg(1)->Arg(10)->Arg(100)->Arg(800)->Unit(benchmark::kMicrosecond);

void BM_RedrawAll(benchmark::State& state)
{
    BenchEnv env;
    EditorState st;
    FillPicture(st);
    for (auto _ : state) {
        RedrawAll(st, env);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RedrawAll)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
