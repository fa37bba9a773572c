// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/qt/languages.h"

#include <gtest/gtest.h>

TEST(InterfaceLanguage, TheFirstLanguageSpokenWinsAndEnglishIsForTheRest)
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
        {{"de-DE", "fr"}, Language::English},  // none spoken: English, not the design's Slovenian
        {{"de-DE"}, Language::English},
        {{"de-DE", "sl"}, Language::Slovenian},
        {{"C"}, Language::Slovenian},  // the C locale is the design
        {{"POSIX"}, Language::Slovenian},
        {{}, Language::Slovenian},
        {{"eng"}, Language::English},  // another language's code
    };
    for (const auto& c : cases)
        EXPECT_EQ(InterfaceLanguage(c.languages), c.expected) << c.languages.join(",").toStdString();
}

TEST(FoldDiacritics, GivesTheInterfacesOrthography)
{
    EXPECT_EQ(FoldDiacritics(QString::fromUtf8("Išči v: Prekliči, Širina, Ležeče, ČŠŽ ćđ")),
              "Isci v: Preklici, Sirina, Lezece, CSZ cd");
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
