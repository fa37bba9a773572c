// SPDX-License-Identifier: GPL-3.0-or-later
// The journal fuzzers' seeds and findings, replayed with their own checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "fuzz_files.h"
#include "journal_check.h"

namespace {

namespace fs = std::filesystem;

// Runs each stored input of the two journal fuzzers through the check that belongs to its folder;
// a check answers with an empty string when the input passes, otherwise with text that the failure
// prints.
TEST(JournalFuzzReplay, EverySeedAndFindingKeepsTheChecks)
{
    const struct {
        const char* folder;
        std::string (*check)(const uint8_t*, std::size_t);
        bool seeds;
    } folders[] = {
        {"corpus-recovery", journal_check::Recovery, true},
        {"regressions-recovery", journal_check::Recovery, false},
        {"corpus-save-journal", journal_check::Save, true},
        {"regressions-save-journal", journal_check::Save, false},
    };
    for (const auto& f : folders) {
        const fs::path dir = fs::path(PLOSKVAR_FUZZ_DIR) / f.folder;
        ASSERT_TRUE(fs::is_directory(dir)) << dir;
        const std::vector<fs::path> files = fuzzfiles::FilesIn(dir);
        // A seed folder without files would let the test pass with nothing checked. A findings
        // folder may be empty, but it must exist.
        if (f.seeds) {
            EXPECT_FALSE(files.empty()) << f.folder;
        }
        for (const fs::path& file : files) {
            const std::vector<uint8_t> bytes = fuzzfiles::Contents(file);
            EXPECT_EQ(f.check(bytes.data(), bytes.size()), "") << f.folder << "/" << file.filename();
        }
    }
}

}  // namespace
