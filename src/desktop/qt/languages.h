// SPDX-License-Identifier: GPL-3.0-or-later
// The interface's language and the translators that give it.
#pragma once

#include <QString>
#include <QStringList>

enum class Language { Slovenian, English };

// The first of the user's languages (most wanted first, as
// QLocale::uiLanguages lists them) that the program speaks, the C locale
// counting as Slovenian (the designed interface); English when none is.
Language InterfaceLanguage(const QStringList& uiLanguages);

// Slovenian text in the interface's orthography: c, s, z for the letters
// with diacritics (Qt's catalogue has them, our texts never).
QString FoldDiacritics(QString text);

// Installs the translators of the system locale's interface language once:
// for Slovenian Qt's own catalogue and our few texts it lacks, for English
// our catalogue. Later calls do nothing.
void InstallTranslations();
// The same for a given language (tests of Qt's dialogs in Slovenian).
void InstallTranslations(Language language);

// Before the application starts, in the C locale (the designed Slovenian
// interface): Slovenia's dates and times for Qt's dialogs (their file
// lists and calendars read the system locale), not the C locale's English.
void UseSlovenianFormatsInTheCLocale();

// The language InstallTranslations chose (Slovenian before it ran).
Language CurrentLanguage();
