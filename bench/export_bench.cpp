// SPDX-License-Identifier: GPL-3.0-or-later
// Export of a full picture (800 points, 1600 lines) per format, and a batch
// of 1 000 pictures to SVG beside the floor: reading each input and writing
// bytes of the same size through the same atomic path, with no conversion.
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench_pictures.h"
#include "cli/cli.h"
#include "core/model/record.h"
#include "formats/export.h"
#include "pairs.h"
#include "storage/fileops.h"
#include "storage/writefile.h"

namespace {

// Times export at three depths: a whole export to disk, the building of the bytes alone, and a
// batch of files converted one by one, set against a plain read and write of the same number of
// files. Every benchmark draws on one shared picture and one shared temporary folder, both made on
// first use. The two batch benchmarks also share their input files, fetched ahead of the timed
// loop so that making them is not measured.
constexpr int BatchSize = 1000;

const TSlika& FullPicture()
{
    static const TSlika pic = bench::MakeFigure(bench::LongLines, 684, 386);
    return pic;
}

QTemporaryDir& Folder()
{
    // Lives until the program exits, when its destructor removes the folder with all inputs and
    // outputs in it.
    static QTemporaryDir dir;
    return dir;
}

std::string PathIn(const std::string& name) { return Folder().filePath(QString::fromStdString(name)).toStdString(); }

void BM_Export(benchmark::State& state, ExportFormat f)
{
    ExportOptions o;
    const std::string path = PathIn(std::string("full.") + ExtensionOf(f));
    // Every pass writes to the same path, so from the second pass on the export meets an existing
    // file. An empty string from ExportPicture means success.
    for (auto _ : state)
        if (!ExportPicture(FullPicture(), f, o, path).empty()) state.SkipWithError("export failed");
}
BENCHMARK_CAPTURE(BM_Export, obj, ExportFormat::Obj)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, dxf, ExportFormat::Dxf)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, svg, ExportFormat::Svg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, pdf, ExportFormat::Pdf)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, png, ExportFormat::Png)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, bmp, ExportFormat::Bmp)->Unit(benchmark::kMillisecond);

// The bytes alone, without the file: what each format costs to build.
// The write beside it is the disk's, the same for every format.
void BM_ExportBytes(benchmark::State& state, ExportFormat f)
{
    ExportOptions o;
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(ExportBytes(FullPicture(), f, o, error));
}
BENCHMARK_CAPTURE(BM_ExportBytes, obj, ExportFormat::Obj)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExportBytes, dxf, ExportFormat::Dxf)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExportBytes, svg, ExportFormat::Svg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExportBytes, pdf, ExportFormat::Pdf)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExportBytes, png, ExportFormat::Png)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExportBytes, bmp, ExportFormat::Bmp)->Unit(benchmark::kMillisecond);

// 1 000 inputs, each a full picture turned a little, and the size of the
// SVG each becomes.
const std::vector<std::string>& BatchInputs()
{
    // The static initialiser runs once, so whichever batch benchmark comes first pays for the
    // files and the other reuses them.
    static const std::vector<std::string> inputs = [] {
        std::vector<std::string> names;
        for (int i = 0; i < BatchSize; ++i) {
            TSlika pic = FullPicture();
            // Points count from 1. Each X grows by i % 7, so input 9 is shifted by 2 and input 14
            // equals input 0: seven different pictures in all.
            for (int p = 1; p <= pic.PointCount; ++p) pic.X[p] = static_cast<int16_t>(pic.X[p] + i % 7);
            const std::string name = PathIn("in" + std::to_string(i) + ".3dg");
            const RecordBytes bytes = EncodeRecord(pic);
            // There is no benchmark state here to report a failure to, so a failed write ends the
            // program.
            if (!WriteFileAtomically(name, bytes).empty()) std::abort();
            names.push_back(name);
        }
        return names;
    }();
    return inputs;
}

void BM_BatchToSvg(benchmark::State& state)
{
    const auto& inputs = BatchInputs();
    ExportOptions o;
    for (auto _ : state)
        for (int i = 0; i < BatchSize; ++i)
            if (!ConvertFile(inputs[i], PathIn("out" + std::to_string(i) + ".svg"), ExportFormat::Svg, o).empty())
                state.SkipWithError("conversion failed");
    // Counts pictures, not passes: 3 passes give 3000 items, and the reported rate is pictures per
    // second.
    state.SetItemsProcessed(state.iterations() * BatchSize);
}
BENCHMARK(BM_BatchToSvg)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BatchFloorReadWrite(benchmark::State& state)
{
    const auto& inputs = BatchInputs();
    // Built once from the unshifted picture before timing starts, so the loop writes ready bytes
    // and every output has the same length.
    const std::string svg = SvgText(FullPicture(), ViewKind::Main, 1.0);
    const std::vector<uint8_t> outBytes(svg.begin(), svg.end());
    std::vector<uint8_t> in(RecordSize);
    for (auto _ : state)
        for (int i = 0; i < BatchSize; ++i) {
            fileops::Reader r;
            std::size_t got = 0;
            // A nonzero result means failure, and the chain stops at the first one: nothing is
            // read unless the open succeeded.
            if (r.Open(inputs[i]) || r.Read(in.data(), in.size(), got) || r.Close()) state.SkipWithError("read");
            if (!WriteFileAtomically(PathIn("floor" + std::to_string(i) + ".svg"), outBytes).empty())
                state.SkipWithError("write");
        }
    state.SetItemsProcessed(state.iterations() * BatchSize);
}
BENCHMARK(BM_BatchFloorReadWrite)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
