// SPDX-License-Identifier: GPL-3.0-or-later
// Importing a drawing of 800 points and 1600 lines (the picture's capacity)
// from an OBJ file in the export's layout and from a DXF file of LINE
// entities, as written and fitted; and the whole "&Uvozi..." step of the
// window, the redraw included. The goal is at most 5 ms for the import.
// Then hostile drawings near the 64 MiB cap, each accepted or refused: the
// goal is at most 0.5 s and 100 MB peak for every one. The peak is the
// whole resident high-water mark (VmHWM) of a process that
// imports the file once (this program started again to do only that),
// beside that of the same process importing nothing.
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench_pictures.h"
#include "commands/import_command.h"
#include "formats/import.h"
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
    std::string s =
        "# Ploskvar wire-frame\n# 800 points, 1600 lines\n# axes: x right, y up, z toward the viewer\n"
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
        if (!ImportPath(st, env.surface, env.prompter, env.host, path, {})) state.SkipWithError("import refused");
    }
}

// ---- hostile drawings near the cap ----

struct Hostile {
    const char* name;
    const char* file;  // its extension chooses the reader
    std::function<void(std::string&)> write;
    bool refused;  // what the import must answer
};

constexpr std::size_t Cap = 64u << 20;

void Repeat(std::string& s, const std::string& piece, std::size_t times)
{
    s.reserve(s.size() + piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) s += piece;
}

const std::vector<Hostile>& HostileDrawings()
{
    static const std::vector<Hostile> all = {
        // One face of 16.5 M vertex numbers over three vertices: 33 MB.
        {"FaceOf16MNumbers", "f.obj",
         [](std::string& s) {
             s = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf";
             Repeat(s, " 1 2 3", 5'500'000);
             s += '\n';
         },
         false},
        // One polyline of 16 M numbers.
        {"LineOf16MNumbers", "l.obj",
         [](std::string& s) {
             s = "v 0 0 0\nv 1 0 0\nv 0 1 0\nl";
             Repeat(s, " 1 2 3 2", 4'000'000);
             s += '\n';
         },
         false},
        // One polyline over 5 M continuation lines.
        {"FiveMContinuations", "c.obj",
         [](std::string& s) {
             s = "v 0 0 0\nv 1 0 0\nv 0 1 0\nl 1 \\\n";
             Repeat(s, "2 \\\n3 \\\n1 \\\n2 \\\n1 \\\n", 1'000'000);
             s += "3\n";
         },
         false},
        // 2 M distinct vertices: refused at the 801st.
        {"TwoMDistinctVertices", "v.obj",
         [](std::string& s) {
             char b[48];
             for (int i = 0; i < 2'000'000; ++i) {
                 std::snprintf(b, sizeof b, "v %d %d %d\n", i % 1000, i / 1000, i % 7);
                 s += b;
             }
         },
         true},
        // 64 MiB of one vertex repeated: 8 M vertices, one point.
        {"EightMSameVertices", "s.obj", [](std::string& s) { Repeat(s, "v 0 0 0\n", Cap / 8); }, false},
        // A lightweight polyline of 2.5 M distinct vertices: refused.
        {"LwPolylineOf2_5MVertices", "p.dxf",
         [](std::string& s) {
             s = "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n90\n2500000\n70\n1\n";
             char b[48];
             for (int i = 0; i < 2'500'000; ++i) {
                 std::snprintf(b, sizeof b, "10\n%d\n20\n%d\n", i % 1000, i / 1000);
                 s += b;
             }
             s += "0\nENDSEC\n0\nEOF\n";
         },
         true},
        // The same length of polyline over four places: read to the end.
        {"LwPolylineOf2_5MSame", "q.dxf",
         [](std::string& s) {
             s = "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n70\n1\n";
             Repeat(s, "10\n0\n20\n0\n10\n9\n20\n0\n10\n9\n20\n9\n10\n0\n20\n9\n", 625'000);
             s += "0\nENDSEC\n0\nEOF\n";
         },
         false},
        // A polyline with 3 M VERTEX records over four places, read three times.
        {"PolylineOf3MVertices", "m.dxf",
         [](std::string& s) {
             s = "0\nSECTION\n2\nENTITIES\n0\nPOLYLINE\n70\n1\n";
             Repeat(s, "0\nVERTEX\n10\n0\n20\n1\n0\nVERTEX\n10\n1\n20\n1\n", 1'500'000);
             s += "0\nSEQEND\n0\nENDSEC\n0\nEOF\n";
         },
         false},
    };
    return all;
}

// The files are written once, so every child process starts as small as
// the benchmark itself.
std::string HostilePath(const Hostile& h)
{
    static QTemporaryDir dir;
    const std::string path = dir.filePath(h.file).toStdString();
    if (!QFileInfo::exists(QString::fromStdString(path))) {
        std::string text;
        h.write(text);
        if (text.size() > Cap) text.resize(Cap);
        std::ofstream(path, std::ios::binary) << text;
    }
    return path;
}

// The resident high-water mark of a fresh process (this program started
// again with --probe) that imports `path` once, or does nothing for "", in MB.
double ProbePeakMB(const std::string& path, bool fit)
{
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execl("/proc/self/exe", "import_bench", "--probe", path.c_str(), fit ? "1" : "0", nullptr);
        ::_exit(127);
    }
    ::close(fds[1]);
    char buffer[64] = {};
    const ssize_t got = ::read(fds[0], buffer, sizeof buffer - 1);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return got > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? std::atof(buffer) / 1024 : -1;
}

// The probe itself: no application, no benchmark library at work. The
// peak is the memory's own high-water mark (VmHWM, in kB): ru_maxrss would
// carry the parent's over fork and exec.
int Probe(const char* path, bool fit)
{
    if (*path) benchmark::DoNotOptimize(ImportDrawing(path, fit));
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            std::printf("%ld\n", std::atol(line.c_str() + 6));
            return 0;
        }
    }
    return 1;
}

// The reference: the file read into memory and every line end found, the
// least any reader of the whole file does.
std::size_t ReadAndCountLines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string text(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    std::size_t lines = 0;
    for (const char* p = text.data();
         (p = static_cast<const char*>(std::memchr(p, '\n', text.data() + text.size() - p))); ++p)
        ++lines;
    return lines;
}

void BM_HostileDrawing(benchmark::State& state, std::size_t index, bool fit)
{
    const Hostile& h = HostileDrawings()[index];
    const std::string path = HostilePath(h);
    const ImportResult first = ImportDrawing(path, fit);
    if (first.Ok() == h.refused) {
        state.SkipWithError(("unexpected answer: " + (first.Ok() ? std::string("accepted") : first.error)).c_str());
        return;
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, ref{};
    bool swap = false;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (swap)
            benchmark::DoNotOptimize(ReadAndCountLines(path));
        else
            benchmark::DoNotOptimize(ImportDrawing(path, fit));
        const auto t1 = Clock::now();
        if (swap)
            benchmark::DoNotOptimize(ImportDrawing(path, fit));
        else
            benchmark::DoNotOptimize(ReadAndCountLines(path));
        const auto t2 = Clock::now();
        (swap ? ref : ours) += t1 - t0;
        (swap ? ours : ref) += t2 - t1;
        swap = !swap;
    }
    auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    state.counters["ours_ms"] = benchmark::Counter(ms(ours), benchmark::Counter::kAvgIterations);
    state.counters["read_ms"] = benchmark::Counter(ms(ref), benchmark::Counter::kAvgIterations);
    state.counters["file_MB"] = static_cast<double>(QFileInfo(QString::fromStdString(path)).size()) / (1 << 20);
    state.counters["peak_MB"] = ProbePeakMB(path, fit);
    state.counters["idle_MB"] = ProbePeakMB("", fit);
    state.counters["refused"] = first.Ok() ? 0 : 1;
}

void RegisterHostile()
{
    for (std::size_t i = 0; i < HostileDrawings().size(); ++i) {
        for (const bool fit : {false, true}) {
            const std::string name =
                std::string("BM_HostileDrawing/") + HostileDrawings()[i].name + (fit ? "/fitted" : "");
            benchmark::RegisterBenchmark(name.c_str(), [i, fit](benchmark::State& s) { BM_HostileDrawing(s, i, fit); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
        }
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
    if (argc == 4 && std::strcmp(argv[1], "--probe") == 0) return Probe(argv[2], std::strcmp(argv[3], "1") == 0);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    RegisterHostile();
    return bench::RunBenchmarks(argc, argv);
}
