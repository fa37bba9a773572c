// SPDX-License-Identifier: GPL-3.0-or-later
// The seeds and findings of the OBJ and DXF reader fuzzers replayed through
// the normal build with the fuzzers' own checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>
#include <vector>

#include "drawing_check.h"
#include "edit_check.h"
#include "export_check.h"
#include "fuzz_files.h"

namespace {

namespace fs = std::filesystem;

// Every file of the fuzz folder `name` passes `check` (an empty message); a
// required folder (the seeds) must exist and hold files.
template <class Check>
void Replay(const char* name, bool required, Check check)
{
    const fs::path folder = fs::path(PLOSKVAR_FUZZ_DIR) / name;
    if (!fs::is_directory(folder)) {
        ASSERT_FALSE(required) << folder;
        return;
    }
    const std::vector<fs::path> files = fuzzfiles::FilesIn(folder);
    if (required) {
        EXPECT_FALSE(files.empty()) << folder;
    }
    for (const fs::path& file : files) EXPECT_EQ(check(fuzzfiles::Contents(file)), "") << file;
}

struct Folder {
    const char* name;
    DrawingFormat format;
    bool required;  // the seeds are; findings appear only when there are some
};

class DrawingFuzzReplay : public ::testing::TestWithParam<Folder> {};

TEST_P(DrawingFuzzReplay, EveryFileKeepsTheReaderChecks)
{
    Replay(GetParam().name, GetParam().required, [this](const std::vector<uint8_t>& bytes) {
        return drawing_check::Check(bytes.data(), bytes.size(), GetParam().format);
    });
}

INSTANTIATE_TEST_SUITE_P(Folders, DrawingFuzzReplay,
                         ::testing::Values(Folder{"corpus-obj", DrawingFormat::Obj, true},
                                           Folder{"corpus-dxf", DrawingFormat::Dxf, true},
                                           Folder{"regressions-obj", DrawingFormat::Obj, false},
                                           Folder{"regressions-dxf", DrawingFormat::Dxf, false}),
                         [](const auto& p) {
                             std::string n = p.param.name;
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

// The editing and export round-trip fuzzers' seeds and findings.
struct Sequences {
    const char* name;
    std::string (*check)(const uint8_t*, std::size_t);
    bool required;
};

class SequenceFuzzReplay : public ::testing::TestWithParam<Sequences> {};

TEST_P(SequenceFuzzReplay, EveryFileKeepsItsChecks)
{
    Replay(GetParam().name, GetParam().required,
           [this](const std::vector<uint8_t>& bytes) { return GetParam().check(bytes.data(), bytes.size()); });
}

INSTANTIATE_TEST_SUITE_P(Folders, SequenceFuzzReplay,
                         ::testing::Values(Sequences{"corpus-edit", edit_check::Check, true},
                                           Sequences{"regressions-edit", edit_check::Check, false},
                                           Sequences{"corpus-export", export_check::Check, true},
                                           Sequences{"regressions-export", export_check::Check, false}),
                         [](const auto& p) {
                             std::string n = p.param.name;
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

// The checks themselves see a fault: a picture whose DXF lost its
// orientation layer would read back with an extra point.
TEST(ExportCheck, SeesALineToTheOrientationPointReadAsAFigurePoint)
{
    const std::vector<uint8_t> bytes = {1, 0, 0, 3, 0, 4, 0, 5, 0, 9, 0, 9, 0, 9, 0, 1, 0, 0, 1};
    EXPECT_EQ(export_check::Check(bytes.data(), bytes.size()), "");
    const TSlika pic = export_check::PictureOf(bytes.data(), bytes.size());
    ASSERT_EQ(pic.PointCount, 1);
    ASSERT_EQ(pic.LineCount, 1);
    // Every occurrence of the layer's name turned into layer 0.
    std::ostringstream plain;
    const std::string dxf = DxfText(pic);
    const std::string_view layer = DxfOrientationLayer;
    for (std::size_t from = 0;;) {
        const std::size_t at = dxf.find(layer, from);
        plain << dxf.substr(from, at == std::string::npos ? std::string::npos : at - from);
        if (at == std::string::npos) break;
        plain << '0';
        from = at + layer.size();
    }
    const ImportResult r = ImportDrawingText(plain.str(), DrawingFormat::Dxf, false);
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.picture.PointCount, 2);
}

}  // namespace
