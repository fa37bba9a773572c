// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/qt/languages.h"

#include <gtest/gtest.h>

TEST(InterfaceLanguage, TheFirstLanguageSpokenWinsAndSlovenianIsTheDefault)
{
    const struct {
        QStringList languages;
        Language expected;
    } cases[] = {
        {{"en-US", "en"}, Language::English},
        {{"en_GB"}, Language::English},
        {{"EN"}, Language::English},
        {{"sl-SI", "sl"}, Language::Slovenian},
        {{"de-DE", "en-US"}, Language::English},  // German is not spoken, English next
        {{"sl", "en"}, Language::Slovenian},
        {{"de-DE", "fr"}, Language::Slovenian},  // none spoken: the designed interface
        {{"C"}, Language::Slovenian},
        {{}, Language::Slovenian},
        {{"eng"}, Language::Slovenian},  // another language's code
    };
    for (const auto& c : cases)
        EXPECT_EQ(InterfaceLanguage(c.languages), c.expected) << c.languages.join(",").toStdString();
}

// A region, an encoding or a variant after the language, with either
// separator, still names it; English after each shows that it was seen.
TEST(InterfaceLanguage, ARegionOrEncodingAfterTheLanguageStillNamesIt)
{
    const struct {
        QStringList languages;
        Language expected;
    } cases[] = {
        {{"sl_SI", "en"}, Language::Slovenian},       {{"sl-SI", "en"}, Language::Slovenian},
        {{"sl_SI.UTF-8", "en"}, Language::Slovenian}, {{"SL_si", "en"}, Language::Slovenian},
        {{"en_GB.UTF-8"}, Language::English},         {{"en-Latn-GB"}, Language::English},
        {{"de_AT", "en_GB"}, Language::English},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InterfaceLanguage(c.languages), c.expected) << c.languages.join(",").toStdString();
}
