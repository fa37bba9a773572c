// SPDX-License-Identifier: GPL-3.0-or-later
// The settings fuzzer's findings and seeds, replayed with its own check, and
// the check's verdicts on files known to be wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz_files.h"
#include "settings_check.h"

namespace {

namespace fs = std::filesystem;

TEST(SettingsFuzzReplay, EverySeedAndFindingKeepsTheCheck)
{
    for (const char* folder : {"corpus-settings", "regressions-settings"}) {
        const fs::path dir = fs::path(PLOSKVAR_FUZZ_DIR) / folder;
        ASSERT_TRUE(fs::is_directory(dir)) << dir;
        const std::vector<fs::path> files = fuzzfiles::FilesIn(dir);
        if (std::string(folder) == "corpus-settings") {
            EXPECT_FALSE(files.empty());
        }
        for (const fs::path& f : files) {
            const std::vector<uint8_t> bytes = fuzzfiles::Contents(f);
            EXPECT_EQ(settings_check::Check(bytes.data(), bytes.size()), "") << f.filename();
        }
    }
}

// The check's own reference: values the loader must never keep.
TEST(SettingsFuzzReplay, TheCheckRefusesWhatIsNotOurs)
{
    const struct {
        const char* key;
        QStringList value;
    } wrong[] = {
        {"tuje/kljuc", {"1"}},
        {"rotacija/hitrost", {"6"}},
        {"rotacija/korak", {"-1"}},
        {"nastavitve/velikost", {"01"}},
        {"orodja/tocke", {"yes"}},
        {"okno/polozaj", {"1,100001"}},
        {"slike/zadnje", {"relative.3dg"}},
        {"slike/zadnje", {"/a.3dg", "/a.3dg"}},
        {"mape/Odpri sliko", {"/tmp"}},
        {"mape/Odpri_sliko", {"tmp"}},
    };
    for (const auto& w : wrong)
        EXPECT_NE(settings_check::CheckValue(w.key, w.value), "") << w.key << " " << w.value.join('|').toStdString();
    EXPECT_EQ(settings_check::CheckValue("slike/zadnje", {"/a.3dg", "/b.3dg"}), "");
}

}  // namespace
