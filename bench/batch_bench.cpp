// SPDX-License-Identifier: GPL-3.0-or-later
// --export-dir of 1 000 full pictures to SVG, each figure timed in turn with
// its reference in one benchmark:
//   BatchGrouped~BatchOneByOne/disk/jobs:J/fs:F  the grouped save against
//       the loop of single conversions the batch was before (two syncs a
//       file), on the disk; J threads (0: one per core), F 1 for syncfs.
//   BatchJobs~BatchOneJob/ram/jobs:N  N threads against one, on a RAM disk:
//       the ratio is 1 / speed-up.
//   BatchTightJobs~BatchTightOneJob/ram/jobs:N  what the machine allows: the
//       same reads, conversions and writes by the tightest loop of N threads
//       against one (each output one open, write and close; no staging,
//       naming or syncs).
//   BatchConvertJobs~BatchConvertOneJob/jobs:N  the conversions alone, of
//       pictures read beforehand, no files: the cores' own scaling.
//   BatchFilesJobs~BatchFilesOneJob/ram/jobs:N  the files alone: the tight
//       loop's reads and writes, of outputs converted beforehand.
//   BatchJobs~BatchTightJobs/ram/jobs:N  the batch against that tight loop
//       with as many threads: what the batch's own structure costs.
//   BatchProcessJobs~BatchProcessOneJob/ram/jobs:N  whole processes of the
//       real program, as a user runs it: `ploskvar --export-dir` with
//       --jobs N against --jobs 1 (each includes the process's start).
// The disk folder is $BATCH_BENCH_DISK (default: the working folder), the
// RAM disk $BATCH_BENCH_RAM (default: /dev/shm).
#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench_pictures.h"
#include "cli/cli.h"
#include "core/model/record.h"
#include "pairs.h"
#include "storage/writefile.h"

namespace {

constexpr int BatchSize = 1000;

// A folder of 1 000 inputs, each a full picture turned a little.
class Inputs {
public:
    explicit Inputs(const QString& under) : dir_(under + "/ploskvar-batch-XXXXXX")
    {
        if (!dir_.isValid()) return;
        TSlika base = bench::MakeFigure(bench::LongLines, 684, 386);
        for (int i = 0; i < BatchSize; ++i) {
            TSlika pic = base;
            for (int p = 1; p <= pic.PointCount; ++p) pic.X[p] = static_cast<int16_t>(pic.X[p] + i % 7);
            const std::string name = Path("in" + std::to_string(i) + ".3dg");
            if (!WriteFileAtomically(name, EncodeRecord(pic)).empty()) return;
            names.push_back(name);
        }
    }
    bool Valid() const { return names.size() == BatchSize; }
    std::string Path(const std::string& name) const
    {
        return dir_.filePath(QString::fromStdString(name)).toStdString();
    }

    std::vector<std::string> names;

private:
    QTemporaryDir dir_;
};

Inputs& OnDisk()
{
    static Inputs inputs(qEnvironmentVariableIsEmpty("BATCH_BENCH_DISK") ? QString(".")
                                                                         : qEnvironmentVariable("BATCH_BENCH_DISK"));
    return inputs;
}

bool IsRamDisk(const QString& path)
{
    struct statfs info {};
    constexpr long TmpfsMagic = 0x01021994;
    return ::statfs(path.toLocal8Bit().constData(), &info) == 0 && info.f_type == TmpfsMagic;
}

Inputs* InRam()
{
    static const QString where =
        qEnvironmentVariableIsEmpty("BATCH_BENCH_RAM") ? QString("/dev/shm") : qEnvironmentVariable("BATCH_BENCH_RAM");
    static std::unique_ptr<Inputs> inputs = IsRamDisk(where) ? std::make_unique<Inputs>(where) : nullptr;
    return inputs.get();
}

// The inputs on the RAM disk, or nullptr with the benchmark marked skipped.
Inputs* InRamOrSkip(benchmark::State& state)
{
    Inputs* in = InRam();
    if (in && in->Valid()) return in;
    state.SkipWithError("no RAM disk (set BATCH_BENCH_RAM to a tmpfs folder)");
    return nullptr;
}

std::FILE* Nowhere()
{
    static std::FILE* f = std::fopen("/dev/null", "w");
    return f;
}

CliRequest Request(const Inputs& in, const std::string& out, unsigned jobs)
{
    CliRequest r;
    r.mode = CliMode::ExportDir;
    r.inputs = in.names;
    r.output = in.Path(out);
    r.format = ExportFormat::Svg;
    r.jobs = jobs;
    return r;
}

// A pair's two runs on the RAM disk: into `name`-many on the benchmark's
// number of threads, and into `name`-one on one.
struct ManyAndOne {
    Inputs& in;
    unsigned jobs;
    CliRequest many, one;
};

std::optional<ManyAndOne> OnRamDisk(benchmark::State& state, const std::string& name)
{
    Inputs* in = InRamOrSkip(state);
    if (!in) return std::nullopt;
    const auto jobs = static_cast<unsigned>(state.range(0));
    return ManyAndOne{*in, jobs, Request(*in, name + "-many", jobs), Request(*in, name + "-one", 1)};
}

// The batch as it was: one conversion after another, each its own save.
bool OneByOne(const CliRequest& r)
{
    bool ok = true;
    for (const std::string& in : r.inputs) {
        const std::string out = r.output + "/" + std::filesystem::path(in).stem().string() + ".svg";
        ok = ConvertFile(in, out, *r.format, r.options).empty() && ok;
    }
    return ok;
}

// Runs `work(i)` for every input on `threads` threads taking the inputs in turn.
template <class Work>
void OnThreads(std::size_t n, unsigned threads, const Work& work)
{
    std::atomic<std::size_t> next{0};
    auto loop = [&] {
        for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < n;) work(i);
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(loop);
    loop();
    for (std::thread& t : pool) t.join();
}

// One output of the tight loops: one open, write and close.
bool WritePlain(const CliRequest& r, std::size_t i, const std::vector<uint8_t>& bytes)
{
    const std::string out = r.output + "/" + std::filesystem::path(r.inputs[i]).stem().string() + ".svg";
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    const bool written = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    if (fd >= 0) ::close(fd);
    return written;
}

// The tightest loop for the batch's output: read, convert, one plain write.
bool Tight(const CliRequest& r, unsigned threads)
{
    std::filesystem::create_directories(r.output);
    std::atomic<bool> ok{true};
    OnThreads(r.inputs.size(), threads, [&](std::size_t i) {
        TSlika pic;
        std::string error = ReaderFor(r.inputs[i])(r.inputs[i], pic);
        const std::vector<uint8_t> bytes = ExportBytes(pic, *r.format, r.options, error);
        if (!WritePlain(r, i, bytes) || !error.empty()) ok = false;
    });
    return ok;
}

// The same reads and writes with the outputs converted beforehand.
bool FilesOnly(const CliRequest& r, unsigned threads, const std::vector<std::vector<uint8_t>>& outputs)
{
    std::filesystem::create_directories(r.output);
    std::atomic<bool> ok{true};
    OnThreads(r.inputs.size(), threads, [&](std::size_t i) {
        TSlika pic;
        const std::string error = ReaderFor(r.inputs[i])(r.inputs[i], pic);
        if (!WritePlain(r, i, outputs[i]) || !error.empty()) ok = false;
    });
    return ok;
}

bench::Steps GroupedAgainstOneByOne(benchmark::State& state)
{
    Inputs& in = OnDisk();
    if (!in.Valid()) {
        state.SkipWithError("cannot write the inputs");
        return {};
    }
    const CliRequest grouped = Request(in, "grouped", static_cast<unsigned>(state.range(0)));
    const CliRequest single = Request(in, "single", 1);
    std::filesystem::create_directories(single.output);
    batchsave::Options save;
    save.durability = state.range(1) ? batchsave::Durability::FileSystem : batchsave::Durability::Files;
    auto ok = std::make_shared<bool>(true);
    return {[=] { *ok = ConvertMany(grouped, Nowhere(), save) == ExitOk && *ok; },
            [=] { *ok = OneByOne(single) && *ok; }, [ok] { return *ok; }};
}

bench::Steps JobsAgainstOne(benchmark::State& state)
{
    const auto runs = OnRamDisk(state, "batch");
    if (!runs) return {};
    auto ok = std::make_shared<bool>(true);
    return {[=, many = runs->many] { *ok = ConvertMany(many, Nowhere()) == ExitOk && *ok; },
            [=, one = runs->one] { *ok = ConvertMany(one, Nowhere()) == ExitOk && *ok; }, [ok] { return *ok; }};
}

bench::Steps TightAgainstOne(benchmark::State& state)
{
    const auto runs = OnRamDisk(state, "tight");
    if (!runs) return {};
    auto ok = std::make_shared<bool>(true);
    return {[=, many = runs->many, jobs = runs->jobs] { *ok = Tight(many, jobs) && *ok; },
            [=, one = runs->one] { *ok = Tight(one, 1) && *ok; }, [ok] { return *ok; }};
}

bench::Steps ConvertAgainstOne(benchmark::State& state)
{
    Inputs* in = InRamOrSkip(state);
    if (!in) return {};
    auto pictures = std::make_shared<std::vector<TSlika>>(in->names.size());
    for (std::size_t i = 0; i < pictures->size(); ++i)
        if (!ReaderFor(in->names[i])(in->names[i], (*pictures)[i]).empty()) {
            state.SkipWithError("cannot read the inputs");
            return {};
        }
    auto convert = [pictures](unsigned threads) {
        std::atomic<std::size_t> bytes{0};
        OnThreads(pictures->size(), threads, [&](std::size_t i) {
            std::string error;
            bytes += ExportBytes((*pictures)[i], ExportFormat::Svg, {}, error).size();
        });
        benchmark::DoNotOptimize(bytes.load());
    };
    const auto jobs = static_cast<unsigned>(state.range(0));
    return {[=] { convert(jobs); }, [=] { convert(1); }, [] { return true; }};
}

bench::Steps FilesAgainstOne(benchmark::State& state)
{
    const auto runs = OnRamDisk(state, "files");
    if (!runs) return {};
    const std::vector<std::string>& names = runs->in.names;
    auto outputs = std::make_shared<std::vector<std::vector<uint8_t>>>(names.size());
    for (std::size_t i = 0; i < outputs->size(); ++i) {
        TSlika pic;
        std::string error = ReaderFor(names[i])(names[i], pic);
        (*outputs)[i] = ExportBytes(pic, ExportFormat::Svg, {}, error);
        if (!error.empty()) {
            state.SkipWithError("cannot read or convert the inputs");
            return {};
        }
    }
    auto ok = std::make_shared<bool>(true);
    return {[=, many = runs->many, jobs = runs->jobs] { *ok = FilesOnly(many, jobs, *outputs) && *ok; },
            [=, one = runs->one] { *ok = FilesOnly(one, 1, *outputs) && *ok; }, [ok] { return *ok; }};
}

bench::Steps JobsAgainstTight(benchmark::State& state)
{
    Inputs* in = InRamOrSkip(state);
    if (!in) return {};
    const auto jobs = static_cast<unsigned>(state.range(0));
    const CliRequest ours = Request(*in, "batch-many", jobs);
    const CliRequest tight = Request(*in, "tight-many", jobs);
    auto ok = std::make_shared<bool>(true);
    return {[=] { *ok = ConvertMany(ours, Nowhere()) == ExitOk && *ok; }, [=] { *ok = Tight(tight, jobs) && *ok; },
            [ok] { return *ok; }};
}

// One run of the program as a user starts it; true when it ends with status 0.
bool RunProgram(const CliRequest& r)
{
    std::vector<std::string> args = {PLOSKVAR_EXECUTABLE,   "--export-dir", r.output, "--format", "svg", "--jobs",
                                     std::to_string(r.jobs)};
    args.insert(args.end(), r.inputs.begin(), r.inputs.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    const bool started = ::posix_spawn(&child, argv[0], &quiet, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&quiet);
    int status = 0;
    return started && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bench::Steps ProcessAgainstOne(benchmark::State& state)
{
    const auto runs = OnRamDisk(state, "process");
    if (!runs) return {};
    auto ok = std::make_shared<bool>(true);
    return {[=, many = runs->many] { *ok = RunProgram(many) && *ok; },
            [=, one = runs->one] { *ok = RunProgram(one) && *ok; }, [ok] { return *ok; }};
}

// A pair on the RAM disk for each of `jobs` thread counts.
void OverJobs(const char* figure, const char* reference, bench::Steps (*steps)(benchmark::State&),
              std::initializer_list<int> jobs)
{
    auto* b = bench::Pair(figure, reference, steps)->ArgName("jobs");
    for (const int n : jobs) b->Arg(n);
    b->Iterations(2)->UseRealTime();
}

void Register()
{
    bench::Pair("BatchGrouped", "BatchOneByOne", GroupedAgainstOneByOne)
        ->ArgNames({"jobs", "fs"})
        ->Args({1, 0})
        ->Args({1, 1})
        ->Args({0, 0})
        ->Iterations(2)
        ->UseRealTime();
    OverJobs("BatchJobs", "BatchOneJob", JobsAgainstOne, {2, 4, 8});
    OverJobs("BatchTightJobs", "BatchTightOneJob", TightAgainstOne, {2, 4, 8});
    OverJobs("BatchConvertJobs", "BatchConvertOneJob", ConvertAgainstOne, {8});
    OverJobs("BatchFilesJobs", "BatchFilesOneJob", FilesAgainstOne, {8});
    OverJobs("BatchJobs", "BatchTightJobs", JobsAgainstTight, {1, 8});
    OverJobs("BatchProcessJobs", "BatchProcessOneJob", ProcessAgainstOne, {8});
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The floors run with the allocator the batch sets, from their first
    // repetition on, whichever benchmark comes first.
    KeepBatchBuffers();
    Register();
    return bench::RunPairs(argc, argv);
}
