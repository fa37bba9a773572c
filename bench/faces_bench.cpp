// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the faces of full pictures (800 points, 1600 lines): the mesh and
// the chords of the drawing benchmarks, and a closed revolution of 800
// points; each also turned off the axes and rounded to whole units, so that
// no plane of it is one of the axis planes. Goal: at most 2 ms each. And
// the points with most lines: a star and a fan of 799 spokes round one
// point, whose every pair of spokes is a corner.
#include <benchmark/benchmark.h>

#include "bench_pictures.h"
#include "core/faces/faces.h"

namespace {

using namespace bench;

// A profile of 20 points from the axis out and back, turned in 40 steps:
// 800 points, 760 meridian segments and 800 parallel segments.
TSlika FullRevolution()
{
    TSlika pic;
    constexpr int Profile = 20, Steps = 40;
    for (int j = 0; j < Steps; ++j) {
        const double t = 2 * std::numbers::pi * j / Steps;
        for (int i = 0; i < Profile; ++i) {
            const double r = 150 * std::sin(std::numbers::pi * i / (Profile - 1));
            AddPoint(pic, i * 15.0, r * std::cos(t), r * std::sin(t));
        }
    }
    for (int j = 0; j < Steps; ++j)
        for (int i = 1; i < Profile; ++i) AddLine(pic, j * Profile + i, j * Profile + i + 1);
    for (int j = 0; j < Steps; ++j)
        for (int i = 1; i <= Profile; ++i) AddLine(pic, j * Profile + i, (j + 1) % Steps * Profile + i);
    return pic;
}

TSlika Spokes(bool rim)
{
    TSlika pic;
    AddPoint(pic, 0, 0, 0);
    constexpr int Spokes = MaxPoints - 1;
    for (int i = 0; i < Spokes; ++i) {
        const double t = 2 * std::numbers::pi * i / Spokes;
        AddPoint(pic, 300 * std::cos(t), 300 * std::sin(t), 0);
        AddLine(pic, 1, i + 2);
        if (rim) AddLine(pic, i + 2, (i + 1) % Spokes + 2);
    }
    return pic;
}

// Turned by 0.5 about z and 0.7 about x.
TSlika Tilted(TSlika pic)
{
    const double ca = std::cos(0.5), sa = std::sin(0.5), cb = std::cos(0.7), sb = std::sin(0.7);
    for (int p = 1; p <= pic.PointCount; ++p) {
        const double x = pic.X[p], y = pic.Y[p], z = pic.Z[p];
        const double x1 = ca * x - sa * y, y1 = sa * x + ca * y;
        pic.X[p] = Round16(x1);
        pic.Y[p] = Round16(cb * y1 - sb * z);
        pic.Z[p] = Round16(sb * y1 + cb * z);
    }
    return pic;
}

void Run(benchmark::State& state, const TSlika& pic)
{
    int faces = 0;
    for (auto _ : state) {
        FaceSet fs = FindFaces(pic);
        faces = fs.Count();
        benchmark::DoNotOptimize(fs);
    }
    state.counters["faces"] = faces;
    state.counters["points"] = pic.PointCount;
    state.counters["lines"] = pic.LineCount;
}

void BM_FacesOfMesh(benchmark::State& state) { Run(state, MakeFigure(Mesh, 1920, 1080)); }
void BM_FacesOfChords(benchmark::State& state) { Run(state, MakeFigure(LongLines, 1920, 1080)); }
void BM_FacesOfRevolution(benchmark::State& state) { Run(state, FullRevolution()); }
void BM_FacesOfTiltedMesh(benchmark::State& state) { Run(state, Tilted(MakeFigure(Mesh, 1920, 1080))); }
void BM_FacesOfTiltedChords(benchmark::State& state) { Run(state, Tilted(MakeFigure(LongLines, 1920, 1080))); }
void BM_FacesOfTiltedRevolution(benchmark::State& state) { Run(state, Tilted(FullRevolution())); }
void BM_FacesOfStar(benchmark::State& state) { Run(state, Spokes(false)); }
void BM_FacesOfFan(benchmark::State& state) { Run(state, Spokes(true)); }

BENCHMARK(BM_FacesOfMesh)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FacesOfChords)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FacesOfRevolution)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FacesOfTiltedMesh)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FacesOfTiltedChords)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FacesOfTiltedRevolution)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FacesOfStar)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FacesOfFan)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
