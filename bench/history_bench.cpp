// SPDX-License-Identifier: GPL-3.0-or-later
// The step history: memory of 100 000 one-point drags, and the time of one
// undo and one redo of the biggest steps (a revolution to the full 800
// points, and a step that changes every byte of a full record), each with
// and without the redraw that follows it.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <QGuiApplication>

#include <random>
#include <string>

#include "bench_pictures.h"
#include "edit/mouse.h"
#include "edit/undo.h"
#include "effects/revolve.h"
#include "model/editor_state.h"
#include "pairs.h"

namespace {

using namespace bench;

constexpr int W = 684, H = 407;
constexpr int Drags = 100000;

std::size_t HeapInUse() { return mallinfo2().uordblks; }

// 100 000 drags of one point each, as a release commits them: the point's
// x and y, and where the drag drew it, then CommitStep. The record is full.
void BM_OneStepDrags(benchmark::State& state)
{
    BenchEnv env(W, H, false);
    for (auto _ : state) {
        state.PauseTiming();
        auto st = std::make_unique<EditorState>();
        st->Pic = MakeFigure(LongLines, W, H);
        Settle(*st, env);
        st->history.Reset(st->PicRef);
        std::mt19937 rng(7);
        const std::size_t heapBefore = HeapInUse();
        state.ResumeTiming();
        for (int i = 0; i < Drags; ++i) {
            BeginStep(*st);
            const int p = 1 + static_cast<int>(rng() % MaxPoints);
            const int dx = static_cast<int>(rng() % 41) - 20, dy = static_cast<int>(rng() % 41) - 20;
            st->Pic.X[p] = To16(st->Pic.X[p] + dx);
            st->Pic.Y[p] = To16(st->Pic.Y[p] + dy);
            st->Pic.ScreenX[p] = To16(st->Pic.ScreenX[p] + dx);
            st->Pic.ScreenY[p] = To16(st->Pic.ScreenY[p] + dy);
            CommitStep(*st, StepKind::Drag);
        }
        state.PauseTiming();
        const std::size_t heap = HeapInUse() - heapBefore;
        state.counters["steps"] = static_cast<double>(st->history.UndoCount());
        state.counters["bytes_per_step"] = static_cast<double>(st->history.MemoryUsed()) / Drags;
        state.counters["heap_per_step"] = static_cast<double>(heap) / Drags;
        state.counters["heap_MB"] = static_cast<double>(heap) / (1 << 20);
        st.reset();
        state.ResumeTiming();
    }
    state.counters["us_per_step"] =
        benchmark::Counter(static_cast<double>(Drags) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The same drags through the real press, move and release on a small
// figure, whose redraws are cheap: the bytes a real gesture leaves.
void BM_RealDragSteps(benchmark::State& state)
{
    constexpr int Real = 2000;
    BenchEnv env(W, H, false);
    for (auto _ : state) {
        EditorState st;
        for (int i = 1; i <= 10; ++i) {
            st.Pic.X[i] = static_cast<int16_t>(i * 30 - 150);
            st.Pic.Y[i] = static_cast<int16_t>((i % 3) * 40 - 40);
            st.Pic.Lines[i] = TCrta{static_cast<int16_t>(i), static_cast<int16_t>(i % 10 + 1)};
        }
        st.Pic.PointCount = 10;
        st.Pic.LineCount = 10;
        Settle(st, env);
        st.history.Reset(st.PicRef);
        for (int i = 0; i < Real; ++i) {
            const int p = 1 + i % 10;
            const int x = st.Pic.ScreenX[p], y = st.Pic.ScreenY[p];
            const int d = (i & 1) ? 7 : -7;
            MouseDown(st, env, MouseButton::Left, {}, x, y);
            MouseMove(st, env, {}, x + d, y);
            MouseUp(st, env, MouseButton::Left, {}, x + d, y);
        }
        state.counters["steps"] = static_cast<double>(st.history.UndoCount());
        state.counters["bytes_per_step"] =
            static_cast<double>(st.history.MemoryUsed()) / static_cast<double>(st.history.UndoCount());
    }
}

// A profile of 16 points turned in 50 steps: 800 points, 1550 lines, the
// most a revolution of the whole figure makes of a full record.
void Revolution(EditorState& st, BenchEnv& env)
{
    for (int i = 1; i <= 16; ++i) {
        st.Pic.X[i] = static_cast<int16_t>(i * 20 - 170);
        st.Pic.Y[i] = static_cast<int16_t>(-60 - (i % 4) * 10);
        st.Pic.Lines[i] = TCrta{static_cast<int16_t>(i), static_cast<int16_t>(i + 1)};
    }
    st.Pic.PointCount = 16;
    st.Pic.LineCount = 15;
    Settle(st, env);
    st.history.Reset(st.PicRef);
    st.AxisY = 0;
    RevolveFigure(st, env, 50, true);
}

// Two full records that differ in every byte they can: the largest step.
void EveryByte(EditorState& st, BenchEnv& env)
{
    st.Pic = MakeFigure(LongLines, W, H);
    Settle(st, env);
    st.history.Reset(st.PicRef);
    BeginStep(st);
    TSlika other = MakeFigure(Mesh, W, H);
    for (int p = 0; p <= MaxPoints; ++p) {
        other.ScreenX[p] = static_cast<int16_t>(~st.Pic.ScreenX[p]);
        other.ScreenY[p] = static_cast<int16_t>(~st.Pic.ScreenY[p]);
    }
    st.Pic = other;
    CommitStep(st, StepKind::NewPicture);
}

using Setup = void (*)(EditorState&, BenchEnv&);

void Counters(benchmark::State& state, const EditorState& st)
{
    state.counters["points"] = st.Pic.PointCount;
    state.counters["lines"] = st.Pic.LineCount;
    state.counters["step_bytes"] = static_cast<double>(st.history.MemoryUsed());
}

// The history alone: the runs applied and the record decoded.
void BM_HistoryUndoRedo(benchmark::State& state, Setup setup)
{
    BenchEnv env(W, H, true);
    EditorState st;
    setup(st, env);
    for (auto _ : state) {
        benchmark::DoNotOptimize(st.history.Undo());
        benchmark::DoNotOptimize(st.history.Redo());
    }
    Counters(state, st);
    state.counters["per_op_us"] = benchmark::Counter(2.0 * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The commands as the menu runs them: history, copies, selection, centre,
// view and the full redraw.
void BM_UndoRedoCommand(benchmark::State& state, Setup setup)
{
    BenchEnv env(W, H, true);
    EditorState st;
    setup(st, env);
    for (auto _ : state) {
        UndoCommand(st, env);
        RedoCommand(st, env);
    }
    Counters(state, st);
    state.counters["per_op_us"] = benchmark::Counter(2.0 * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The redraws the commands end with: the picture before the step and the
// picture after it in turn, as undo and redo leave them.
void BM_RedrawAll(benchmark::State& state, Setup setup)
{
    BenchEnv env(W, H, true);
    EditorState st;
    setup(st, env);
    const TSlika after = st.Pic;
    UndoCommand(st, env);
    const TSlika before = st.Pic;
    for (auto _ : state) {
        st.Pic = before;
        RedrawAll(st, env);
        st.Pic = after;
        RedrawAll(st, env);
    }
    Counters(state, st);
    state.counters["per_op_us"] = benchmark::Counter(2.0 * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_OneStepDrags)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealDragSteps)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HistoryUndoRedo, revolution, Revolution)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HistoryUndoRedo, every_byte, EveryByte)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_UndoRedoCommand, revolution, Revolution)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_UndoRedoCommand, every_byte, EveryByte)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RedrawAll, revolution, Revolution)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RedrawAll, every_byte, EveryByte)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return bench::RunBenchmarks(argc, argv);
}
