// Opening a full picture file (800 points, 1600 lines) with its redraw, and
// saving one over an existing file, through the commands the buttons run;
// beside a bare read of the record followed by the floor's redraw, and a
// bare write of the record over the old file.
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "bench_pictures.h"
#include "io/commands.h"
#include "io/picfile.h"
#include "model/editor_state.h"
#include "model/record.h"

namespace {

using namespace bench;

constexpr int W = 684, H = 407;

// Answers every file dialog with one path.
class PathDialogs : public SilentDialogs {
public:
    std::string path;
    std::optional<ChosenFile> OpenFile(const FileDialogSpec&) override { return ChosenFile{path, false}; }
    std::optional<ChosenFile> SaveFile(const FileDialogSpec&) override { return ChosenFile{path, false}; }
    void Error(const std::string& text) override { failed = text; }
    std::string failed;
};

TSlika FullPicture()
{
    TSlika p = MakeFigure(LongLines, W, H);
    p.OrientCentred = 1;
    return p;
}

// The full picture as a file in `dir`; "" (and the benchmark skipped) when
// it cannot be written.
std::string WriteFullPicture(const QTemporaryDir& dir, benchmark::State& state)
{
    const std::string path = dir.filePath("full.3dg").toStdString();
    if (WritePicture(path, FullPicture()).empty()) return path;
    state.SkipWithError("cannot write the picture file");
    return "";
}

void BM_OpenAndRedraw(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string path = WriteFullPicture(dir, state);
    if (path.empty()) return;
    BenchEnv env(W, H, true);
    PathDialogs dialogs;
    dialogs.path = path;
    env.dialogs = &dialogs;
    EditorState st;
    for (auto _ : state) {
        OpenCommand(st, env);
        benchmark::DoNotOptimize(st.Pic.ScreenX[MaxPoints]);
    }
    if (!dialogs.failed.empty()) state.SkipWithError(dialogs.failed.c_str());
}

// read(2) of the whole record into a buffer, then the floor's redraw of the
// same picture.
void BM_BareReadAndFloorRedraw(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string path = WriteFullPicture(dir, state);
    if (path.empty()) return;
    BenchEnv env(W, H, true);
    EditorState st;
    st.Pic = FullPicture();
    Settle(st, env);
    Floor floor(W, H, env.Layout(), true);
    std::vector<char> buf(RecordSize);
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        const ssize_t n = ::read(fd, buf.data(), buf.size());
        ::close(fd);
        benchmark::DoNotOptimize(n);
        floor.Redraw(st);
        benchmark::DoNotOptimize(floor.Main().constBits());
    }
}

void BM_SaveOverOldFile(benchmark::State& state)
{
    QTemporaryDir dir;
    BenchEnv env(W, H, true);
    PathDialogs dialogs;
    dialogs.path = dir.filePath("full.3dg").toStdString();
    env.dialogs = &dialogs;
    EditorState st;
    st.Pic = FullPicture();
    CommitPicture(st);
    SaveCommand(st, env);  // the old file every later save replaces
    for (auto _ : state) {
        st.Modified = true;
        SaveCommand(st, env);
        benchmark::DoNotOptimize(st.Modified);
    }
    if (!dialogs.failed.empty()) state.SkipWithError(dialogs.failed.c_str());
}

// write(2) of the record over the old file in place: no temporary file,
// no rename, so a failure half way would lose the old picture.
void BM_BareWriteOverOldFile(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("full.3dg").toStdString();
    std::vector<char> buf(RecordSize, 1);
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const ssize_t n = ::write(fd, buf.data(), buf.size());
        ::close(fd);
        benchmark::DoNotOptimize(n);
    }
}

BENCHMARK(BM_OpenAndRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareReadAndFloorRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveOverOldFile)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_BareWriteOverOldFile)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::RatioReporter reporter({{"BM_OpenAndRedraw", "BM_BareReadAndFloorRedraw"},
                                   {"BM_SaveOverOldFile", "BM_BareWriteOverOldFile"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
