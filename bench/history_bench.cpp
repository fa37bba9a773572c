// SPDX-License-Identifier: GPL-3.0-or-later
// The step history: memory of 100 000 one-point drags, and the time of one
// undo and one redo of the biggest steps (a revolution to the full 800
// points, and a step that changes every byte of a full record), each with
// and without the redraw that follows it. The recovery journal: what a step
// costs the UI thread, and a 25 fps animation with a step in every frame,
// with the journal and without it.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include <random>
#include <string>

#include "bench_pictures.h"
#include "commands/undo.h"
#include "core/edit/mouse.h"
#include "core/effects/revolve.h"
#include "core/model/editor_state.h"
#include "core/rotation/rotate.h"
#include "pairs.h"
#include "storage/journals/recovery.h"

namespace {

using namespace bench;

constexpr int W = 684, H = 407;
constexpr int Drags = 100000;

std::size_t HeapInUse() { return mallinfo2().uordblks; }

// 100 000 drags of one point each, as a release commits them: the point's
// x and y, and where the drag drew it, then EndStep. The record is full.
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
            EndStep(*st, StepKind::Drag);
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
            MouseDown(st, env.surface, env.prompter, MouseButton::Left, {}, x, y);
            MouseMove(st, env.surface, env.prompter, {}, x + d, y);
            MouseUp(st, env.surface, env.prompter, MouseButton::Left, {}, x + d, y);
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
    RevolveFigure(st, env.surface, env.prompter, 50, true);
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
    EndStep(st, StepKind::NewPicture);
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
        UndoCommand(st, env.surface, env.host);
        RedoCommand(st, env.surface, env.host);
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
    UndoCommand(st, env.surface, env.host);
    const TSlika before = st.Pic;
    for (auto _ : state) {
        st.Pic = before;
        RedrawAll(st, env.surface);
        st.Pic = after;
        RedrawAll(st, env.surface);
    }
    Counters(state, st);
    state.counters["per_op_us"] = benchmark::Counter(2.0 * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One point of a full figure moved: the smallest step there is.
void OneDrag(EditorState& st, BenchEnv& env)
{
    st.Pic = MakeFigure(LongLines, W, H);
    Settle(st, env);
    // From the figure as drawn, so the step holds the one point alone.
    CommitPicture(st);
    st.history.Reset(st.PicRef);
    BeginStep(st);
    st.Pic.X[400] = To16(st.Pic.X[400] + 9);
    st.Pic.ScreenX[400] = To16(st.Pic.ScreenX[400] + 9);
    EndStep(st, StepKind::Drag);
}

// The runs of the last step, as the history hands them to its log.
struct LastStep : HistoryLog {
    std::vector<uint8_t> runs;
    StepKind kind{};
    void Started(const RecordBytes&, const std::string&, bool) override {}
    void Stepped(StepKind k, std::span<const uint8_t> r) override
    {
        kind = k;
        runs.assign(r.begin(), r.end());
    }
    void Folded(std::span<const uint8_t>) override {}
    void Undone() override {}
    void Redone() override {}
};

using Clock = std::chrono::steady_clock;
double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double Quantile(std::vector<double> v, double q)
{
    if (v.empty()) return 0;
    const auto at = v.begin() + static_cast<std::ptrdiff_t>(q * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), at, v.end());
    return *at;
}

// What the UI thread pays for the journal per step: the step's runs copied
// into the queue and the writer woken. Between steps the writer syncs, as
// it has time to between a user's steps.
void BM_JournalStepOnUiThread(benchmark::State& state, Setup setup)
{
    BenchEnv env(W, H, true);
    EditorState st;
    LastStep last;
    st.history.SetLog(&last);
    setup(st, env);
    QTemporaryDir dir;
    recovery::Journal journal(dir.path().toStdString(), recovery::Journal::Pace::Batched);
    journal.Started(st.history.Committed(), "", true);
    journal.Flush();
    std::vector<double> samples;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        journal.Stepped(last.kind, last.runs);
        const auto t1 = Clock::now();
        samples.push_back(Micros(t1 - t0));
        state.PauseTiming();
        journal.Flush();
        state.ResumeTiming();
    }
    state.counters["run_bytes"] = static_cast<double>(last.runs.size());
    state.counters["median_us"] = Quantile(samples, 0.5);
    state.counters["p99_us"] = Quantile(samples, 0.99);
    state.counters["max_us"] = *std::max_element(samples.begin(), samples.end());
}

// A 25 fps animation of the full revolution with a one-point drag committed
// in every frame, once with the journal syncing behind it and once
// without, frame by frame in turn so both see the same load. A frame's
// lateness: from its tick to the end of its work.
void BM_AnimationWithJournal(benchmark::State& state)
{
    constexpr int Frames = 250;                             // each side, 10 s of animation
    constexpr auto Period = std::chrono::milliseconds(20);  // the two sides in turn: 40 ms each
    QTemporaryDir dir;
    struct Side {
        BenchEnv env{W, H, true};
        EditorState st;
        std::vector<double> late;
    } sides[2];
    recovery::Journal journal(dir.path().toStdString(), recovery::Journal::Pace::Batched);
    for (Side& s : sides) Revolution(s.st, s.env);
    sides[0].st.history.SetLog(&journal);
    MarkSaved(sides[0].st);
    for (auto _ : state) {
        auto tick = Clock::now();
        for (int f = 0; f < 2 * Frames; ++f) {
            tick += Period;
            std::this_thread::sleep_until(tick);
            Side& s = sides[f % 2];
            BeginStep(s.st);
            const int p = 1 + (f / 2) % 800;
            s.st.Pic.X[p] = To16(s.st.Pic.X[p] + ((f & 2) ? 1 : -1));
            EndStep(s.st, StepKind::Drag);
            s.st.AngleXY += 0.05;
            RotatePicture(s.st, s.env.surface, false);
            s.late.push_back(Micros(Clock::now() - tick) / 1000.0);
        }
    }
    const char* names[2] = {"journal", "none"};
    for (int i = 0; i < 2; ++i) {
        const std::vector<double>& late = sides[i].late;
        state.counters[std::string(names[i]) + "_median_ms"] = Quantile(late, 0.5);
        state.counters[std::string(names[i]) + "_p99_ms"] = Quantile(late, 0.99);
        state.counters[std::string(names[i]) + "_max_ms"] = *std::max_element(late.begin(), late.end());
        state.counters[std::string(names[i]) + "_over_40ms"] =
            static_cast<double>(std::count_if(late.begin(), late.end(), [](double ms) { return ms > 40; }));
    }
    journal.Remove();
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
BENCHMARK_CAPTURE(BM_JournalStepOnUiThread, one_drag, OneDrag)->Iterations(400)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_JournalStepOnUiThread, revolution, Revolution)->Iterations(400)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_JournalStepOnUiThread, every_byte, EveryByte)->Iterations(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnimationWithJournal)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return bench::RunBenchmarks(argc, argv);
}
