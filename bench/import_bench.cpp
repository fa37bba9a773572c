// Importing a drawing of 800 points and 1600 lines (the picture's capacity)
// from an OBJ file in the export's layout and from a DXF file of LINE
// entities, as written and fitted; and the whole "&Uvozi..." step of the
// window, the redraw included. The goal is at most 5 ms for the import.
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "bench_pictures.h"
#include "io/import.h"
#include "io/import_command.h"
#include "pairs.h"

namespace {

using namespace bench;

constexpr int Points = 800, Lines = 1600;

// Point i (0-based) on a turning, rising spiral with six decimals, as a
// CAD program writes them.
void PlaceOf(int i, double& x, double& y, double& z)
{
    const double a = i * 0.37;
    x = std::cos(a) * (40 + i * 0.25) + 0.123456;
    y = std::sin(a) * (40 + i * 0.25) - 0.654321;
    z = i * 0.5 - 200.000001;
}

// Line k: the chain i, i + 1 first, then i, i + 2, then i, i + 3.
void EndsOf(int k, int& a, int& b)
{
    int step = 1;
    while (k >= Points - step) k -= Points - step++;
    a = k;
    b = k + step;
}

std::string ObjText()
{
    std::string s = "# Ploskvar wire-frame\n# 800 points, 1600 lines\n# axes: x right, y up, z toward the viewer\n"
                    "# orientation point\nv 0 0 0\n";
    char buf[96];
    for (int i = 0; i < Points; ++i) {
        double x, y, z;
        PlaceOf(i, x, y, z);
        std::snprintf(buf, sizeof buf, "v %.6f %.6f %.6f\n", x, y, z);
        s += buf;
    }
    for (int k = 0; k < Lines; ++k) {
        int a, b;
        EndsOf(k, a, b);
        std::snprintf(buf, sizeof buf, "l %d %d\n", a + 2, b + 2);
        s += buf;
    }
    return s;
}

std::string DxfText()
{
    std::string s = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n";
    char buf[320];
    for (int k = 0; k < Lines; ++k) {
        int a, b;
        EndsOf(k, a, b);
        double ax, ay, az, bx, by, bz;
        PlaceOf(a, ax, ay, az);
        PlaceOf(b, bx, by, bz);
        std::snprintf(buf, sizeof buf,
                      "  0\nLINE\n  5\n%X\n330\n1F\n100\nAcDbEntity\n  8\n0\n100\nAcDbLine\n"
                      " 10\n%.6f\n 20\n%.6f\n 30\n%.6f\n 11\n%.6f\n 21\n%.6f\n 31\n%.6f\n",
                      0x100 + k, ax, ay, az, bx, by, bz);
        s += buf;
    }
    return s + "  0\nENDSEC\n  0\nEOF\n";
}

std::string Store(const QTemporaryDir& dir, const char* name, const std::string& text)
{
    const std::string path = dir.filePath(name).toStdString();
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

void Check(benchmark::State& state, const ImportResult& r)
{
    if (!r.Ok() || r.picture.PointCount != Points || r.picture.LineCount != Lines)
        state.SkipWithError(("unexpected import: " + r.error).c_str());
}

void BM_ImportFile(benchmark::State& state, const char* name, bool fit)
{
    QTemporaryDir dir;
    const std::string text = std::string(name).ends_with(".obj") ? ObjText() : DxfText();
    const std::string path = Store(dir, name, text);
    Check(state, ImportDrawing(path, fit));
    for (auto _ : state) benchmark::DoNotOptimize(ImportDrawing(path, fit));
    state.counters["file_kB"] = static_cast<double>(text.size()) / 1024;
}

// The window's step: the file read, the picture replaced and committed,
// centred and drawn with its projections.
void BM_ImportPathIntoWindow(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string path = Store(dir, "d.obj", ObjText());
    BenchEnv env(684, 407, true);
    EditorState st;
    for (auto _ : state) {
        st.Modified = false;
        if (!ImportPath(st, env, path, {})) state.SkipWithError("import refused");
    }
}

BENCHMARK_CAPTURE(BM_ImportFile, Obj, "d.obj", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ImportFile, ObjFitted, "d.obj", true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ImportFile, Dxf, "d.dxf", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ImportFile, DxfFitted, "d.dxf", true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ImportPathIntoWindow)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return bench::RunBenchmarks(argc, argv);
}
