// The seeds and findings of the OBJ and DXF reader fuzzers replayed through
// the normal build with the fuzzers' own checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "drawing_check.h"

namespace {

namespace fs = std::filesystem;

// One replayed folder under PLOSKVAR_FUZZ_DIR. The format goes to the check together with the
// bytes of each file.
struct Folder {
    const char* name;
    DrawingFormat format;
    bool required;  // the seeds are; findings appear only when there are some
};

class DrawingFuzzReplay : public ::testing::TestWithParam<Folder> {};

TEST_P(DrawingFuzzReplay, EveryFileKeepsTheReaderChecks)
{
    const fs::path folder = fs::path(PLOSKVAR_FUZZ_DIR) / GetParam().name;
    // A missing findings folder ends the test as passed, while a missing seed folder fails it.
    if (!fs::is_directory(folder)) {
        ASSERT_FALSE(GetParam().required) << folder;
        return;
    }
    std::vector<fs::path> files;
    // Only names starting with a dot are left out, so any other file put here, a README included,
    // is replayed as a drawing.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename().string().front() != '.') files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    // A findings folder may exist and be empty; a seed folder may not.
    if (GetParam().required) {
        EXPECT_FALSE(files.empty());
    }
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(drawing_check::Check(bytes.data(), bytes.size(), GetParam().format), "") << file;
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, DrawingFuzzReplay,
                         ::testing::Values(Folder{"corpus-obj", DrawingFormat::Obj, true},
                                           Folder{"corpus-dxf", DrawingFormat::Dxf, true},
                                           Folder{"regressions-obj", DrawingFormat::Obj, false},
                                           Folder{"regressions-dxf", DrawingFormat::Dxf, false}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // gtest allows only letters, digits and underscores in these names,
                             // so "corpus-obj" becomes "corpus_obj".
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

}  // namespace
