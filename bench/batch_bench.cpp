// SPDX-License-Identifier: GPL-3.0-or-later
// --export-dir of 1 000 full pictures to SVG, each figure timed in turn with
// its reference in one benchmark:
//   BatchGrouped~BatchOneByOne/disk/jobs:J/fs:F  the grouped save against
//       the loop of single conversions the batch was before (two syncs a
//       file), on the disk; J threads (0: one per core), F 1 for syncfs.
//   BatchJobs~BatchOneJob/ram/jobs:N  N threads against one, on a RAM disk:
//       the ratio is 1 / speed-up.
// The disk folder is $BATCH_BENCH_DISK (default: the working folder), the
// RAM disk $BATCH_BENCH_RAM (default: /dev/shm).
#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sys/vfs.h>

#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/cli.h"
#include "bench_pictures.h"
#include "io/writefile.h"
#include "model/record.h"
#include "pairs.h"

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
    std::string Path(const std::string& name) const { return dir_.filePath(QString::fromStdString(name)).toStdString(); }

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
    save.sync = state.range(1) ? batchsave::Sync::FileSystem : batchsave::Sync::Files;
    auto ok = std::make_shared<bool>(true);
    return {[=] { *ok = ConvertMany(grouped, Nowhere(), save) == ExitOk && *ok; },
            [=] { *ok = OneByOne(single) && *ok; }, [ok] { return *ok; }};
}

bench::Steps JobsAgainstOne(benchmark::State& state)
{
    Inputs* in = InRam();
    if (!in || !in->Valid()) {
        state.SkipWithError("no RAM disk (set BATCH_BENCH_RAM to a tmpfs folder)");
        return {};
    }
    const CliRequest many = Request(*in, "many", static_cast<unsigned>(state.range(0)));
    const CliRequest one = Request(*in, "one", 1);
    auto ok = std::make_shared<bool>(true);
    return {[=] { *ok = ConvertMany(many, Nowhere()) == ExitOk && *ok; },
            [=] { *ok = ConvertMany(one, Nowhere()) == ExitOk && *ok; }, [ok] { return *ok; }};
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
    bench::Pair("BatchJobs", "BatchOneJob", JobsAgainstOne)
        ->ArgName("jobs")
        ->Arg(2)
        ->Arg(4)
        ->Arg(8)
        ->Iterations(2)
        ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Register();
    return bench::RunPairs(argc, argv);
}
