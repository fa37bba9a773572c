// SPDX-License-Identifier: GPL-3.0-or-later
// The interface's language and the translators that give it.
#pragma once

#include <QStringList>

enum class Language { Slovenian, English };

// The first of the user's languages (most wanted first, as
// QLocale::uiLanguages lists them) that the program speaks; Slovenian, the
// designed interface, for any other list and for the C locale.
Language InterfaceLanguage(const QStringList& uiLanguages);

// Installs the translators of the system locale's interface language once:
// for Slovenian Qt's own catalogue and our few texts it lacks, for English
// our catalogue. Later calls do nothing.
void InstallTranslations();
// The same for a given language (tests of Qt's dialogs in Slovenian).
void InstallTranslations(Language language);

// The language InstallTranslations chose (Slovenian before it ran).
Language CurrentLanguage();
