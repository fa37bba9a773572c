// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line fuzzer's seeds and findings replayed through its check,
// and the check's own decoders on known cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "cli_check.h"
#include "fuzz_files.h"

namespace {

namespace fs = std::filesystem;

// Feeds each stored input of the two folders to cli_check::Check, where an empty string means that
// nothing was found, and then tests the decoders of that check on strings with known meanings.
TEST(CliFuzzReplay, EverySeedAndFindingKeepsTheChecks)
{
    for (const char* folder : {"corpus-cli", "regressions-cli"}) {
        const fs::path dir = fs::path(PLOSKVAR_FUZZ_DIR) / folder;
        ASSERT_TRUE(fs::is_directory(dir)) << dir;
        const std::vector<fs::path> files = fuzzfiles::FilesIn(dir);
        for (const fs::path& file : files) {
            const std::vector<uint8_t> bytes = fuzzfiles::Contents(file);
            EXPECT_EQ(cli_check::Check(bytes.data(), bytes.size()), "") << file;
        }
        // A loop over no files would pass unseen, so the seeds must exist; the folder of findings
        // may be empty.
        if (std::string(folder) == "corpus-cli") {
            EXPECT_FALSE(files.empty());
        }
    }
}

TEST(CliFuzzReplay, TheDecodersReadWhatBashAndJsonMean)
{
    EXPECT_EQ(cli_check::ReadShellWord("'a'$'\\n''b'"), "a\nb");
    // Octal 351 is 3*64 + 5*8 + 1 = 233, the byte 0xE9.
    EXPECT_EQ(cli_check::ReadShellWord("''$'\\351''x'"), "\xe9x");
    EXPECT_EQ(cli_check::ReadShellWord("'it'\\''s'"), "it's");
    EXPECT_EQ(cli_check::ReadShellWord("'open"), std::nullopt);
    // The lone surrogate DCE9 stands for a raw byte: DCE9 - DC00 = E9.
    EXPECT_EQ(cli_check::ReadJsonString("\"a\\u000ab\\udce9\\\"\""), "a\nb\xe9\"");
    EXPECT_EQ(cli_check::ReadJsonString("\"raw\ncontrol\""), std::nullopt);
    EXPECT_TRUE(cli_check::ValidUtf8("caf\xc3\xa9"));
    // In turn: a lead byte alone, an overlong slash, a surrogate, a value above 10FFFF and a cut
    // sequence.
    for (const char* bad : {"\xe9", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xc3"})
        EXPECT_FALSE(cli_check::ValidUtf8(bad)) << bad;
    EXPECT_FALSE(cli_check::Clean("a\xc2\x85"));
    EXPECT_TRUE(cli_check::Clean("a\xc2\xa0"));
}

}  // namespace
