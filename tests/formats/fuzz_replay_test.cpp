// SPDX-License-Identifier: GPL-3.0-or-later
// Every input the fuzzers found, and their seeds, replayed through the
// normal build with the fuzzers' own checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz_files.h"
#include "picture_check.h"
#include "render_check.h"
#include "text_check.h"

namespace {

namespace fs = std::filesystem;

using fuzzfiles::Contents;
using fuzzfiles::FilesIn;

// Replays stored fuzz files through check functions that return an empty string when all is well
// and a message otherwise. Each ReplayCase pairs a folder with one check, and FuzzReplay runs that
// check over every file FilesIn lists there. Two further tests guard the replay itself: one holds
// the text check's reference to known answers, the other loads named seeds and compares the
// loader's exact error text.
struct ReplayCase {
    const char* folder;
    std::string (*check)(const uint8_t*, std::size_t);
    const char* name;
    bool mustHaveFiles;  // a findings folder may still be empty
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the struct's raw bytes.
void PrintTo(const ReplayCase& c, std::ostream* os) { *os << c.folder << " through " << c.name; }

class FuzzReplay : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(FuzzReplay, EveryFileKeepsTheFuzzerChecks)
{
    const ReplayCase& c = GetParam();
    const fs::path folder = fs::path(PLOSKVAR_FUZZ_DIR) / c.folder;
    // The folder has to exist even where mustHaveFiles is false; that flag only permits it to be
    // empty.
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    const std::vector<fs::path> files = FilesIn(folder);
    // With no files the loop below checks nothing and would pass, so a folder of seeds must not be
    // empty.
    if (c.mustHaveFiles) {
        EXPECT_FALSE(files.empty());
    }
    for (const fs::path& file : files) {
        const std::vector<uint8_t> bytes = Contents(file);
        // For an empty file the size is 0 and the pointer may be null, so a check must not read
        // before looking at the size.
        EXPECT_EQ(c.check(bytes.data(), bytes.size()), "") << file.filename();
    }
}

// The same folder may appear with more than one check. No name generator is given, so the tests
// are named by position, and inserting a case renames those after it.
INSTANTIATE_TEST_SUITE_P(Folders, FuzzReplay,
                         ::testing::Values(ReplayCase{"regressions", picture_check::Check, "loader", true},
                                           ReplayCase{"corpus", picture_check::Check, "loader", true},
                                           ReplayCase{"regressions", render_check::Check, "render", true},
                                           ReplayCase{"corpus", render_check::Check, "render", true},
                                           ReplayCase{"regressions-render", render_check::Check, "render", false},
                                           ReplayCase{"regressions-render", picture_check::Check, "loader", false},
                                           ReplayCase{"corpus-text", text_check::Check, "text", true},
                                           ReplayCase{"regressions-text", text_check::Check, "text", false}));

// The text check itself: its reference and its verdicts on known cases, so
// a reference that agreed with a broken parser would show here.
TEST(TextCheck, ReferenceReadsTheTypedNumbers)
{
    // An empty optional means the text must be refused. Leading spaces, one sign and leading zeros
    // are accepted; a trailing space or a tab is not. The limits are those of 32 bits, though the
    // value is held in 64 so that overflow can be told apart.
    const struct {
        const char* text;
        std::optional<int64_t> value;
    } cases[] = {
        {"1", 1},
        {"15", 15},
        {"  -20", -20},
        {"+7", 7},
        {"0042", 42},
        {"2147483647", 2147483647LL},
        {"-2147483648", -2147483648LL},
        {"2147483648", {}},
        {"-2147483649", {}},
        {"1x", {}},
        {"", {}},
        {" ", {}},
        {"+-3", {}},
        {"- 3", {}},
        {"3 ", {}},
        {"\t3", {}},
        {"99999999999999999999999", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(text_check::Reference(c.text), c.value);
        // strlen leaves out the terminating zero, so the check sees only the typed characters.
        EXPECT_EQ(text_check::Check(reinterpret_cast<const uint8_t*>(c.text), std::strlen(c.text)), "");
    }
    // 65544 - 65536 = 8, and in the next line -32769 + 65536 = 32767.
    EXPECT_EQ(text_check::Wrap16(65537 + 7), 8);
    EXPECT_EQ(text_check::Wrap16(-32769), 32767);
}

// The seeds stand for the bounds; make sure they still say what they mean.
TEST(FuzzSeeds, BoundsJustInsideLoadAndJustOutsideAreRefused)
{
    // An empty error means the seed must load; otherwise the text has to match exactly.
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
        // No verdict below may come from an empty buffer. A failure here ends the whole test, so
        // later seeds are not tried.
        ASSERT_FALSE(bytes.empty());
        // A new picture for each seed, so nothing loaded from one file carries over to the next.
        TSlika pic;
        EXPECT_EQ(PictureFromBytes(bytes, pic), c.error);
    }
}

}  // namespace
