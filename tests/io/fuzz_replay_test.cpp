// Every input the loader fuzzer found, and its seeds, replayed through the
// normal build with the fuzzer's own checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "picture_check.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> FilesIn(const fs::path& folder)
{
    // The README and names starting with a dot are not inputs. Folder order is unspecified, so the
    // list is sorted to replay the files in the same order on each run.
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.front() != '.' && name != "README.md") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<uint8_t> Contents(const fs::path& file)
{
    // A file that cannot be opened gives an empty vector and no error of its own.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzReplay : public ::testing::TestWithParam<const char*> {};

TEST_P(FuzzReplay, EveryFileKeepsTheLoaderChecks)
{
    const fs::path folder = fs::path(PLOSKVAR_FUZZ_DIR) / GetParam();
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    const std::vector<fs::path> files = FilesIn(folder);
    // An empty folder would otherwise pass without checking anything.
    EXPECT_FALSE(files.empty());
    for (const fs::path& file : files) {
        const std::vector<uint8_t> bytes = Contents(file);
        // EXPECT lets the loop go on, so one run names every file that fails.
        EXPECT_EQ(picture_check::Check(bytes.data(), bytes.size()), "") << file.filename();
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, FuzzReplay, ::testing::Values("regressions", "corpus"));

// The seeds stand for the bounds; make sure they still say what they mean.
TEST(FuzzSeeds, BoundsJustInsideLoadAndJustOutsideAreRefused)
{
    // The seeds come in pairs around a limit: 1600 lines load and 1601 are refused. An end of 801
    // is refused in the last counted line but accepted in an uncounted one. A file one byte short
    // has its own error, while extra bytes at the end are accepted.
    const struct {
        const char* name;
        const char* error;
    } cases[] = {
        {"fresh.3dg", ""},
        {"full.3dg", ""},
        {"points-800.3dg", ""},
        {"points-801.3dg", InvalidPictureText},
        {"points-minus-1.3dg", InvalidPictureText},
        {"lines-1600.3dg", ""},
        {"lines-1601.3dg", InvalidPictureText},
        {"lines-minus-1.3dg", InvalidPictureText},
        {"end-0.3dg", ""},
        {"end-800.3dg", ""},
        {"end-801.3dg", InvalidPictureText},
        {"end-minus-1.3dg", InvalidPictureText},
        {"last-line-end-801.3dg", InvalidPictureText},
        {"uncounted-end-801.3dg", ""},
        {"short-by-one.3dg", "Read beyond end of file"},
        {"longer-20000.3dg", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> bytes = Contents(fs::path(PLOSKVAR_FUZZ_DIR) / "corpus" / c.name);
        // Stops here if the seed is missing, since its empty contents would otherwise be judged as
        // a picture.
        ASSERT_FALSE(bytes.empty());
        TSlika pic;
        EXPECT_EQ(PictureFromBytes(bytes, pic), c.error);
    }
}

}  // namespace
