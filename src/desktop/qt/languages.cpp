// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/qt/languages.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

Language chosen = Language::Slovenian;

// Kept for the whole run; an unloadable file leaves Qt's English.
void Install(const QString& file, const QString& folder)
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(file, folder))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

}  // namespace

Language InterfaceLanguage(const QStringList& uiLanguages)
{
    for (const QString& name : uiLanguages) {
        const QString language = name.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
        if (language == QLatin1String("sl")) return Language::Slovenian;
        if (language == QLatin1String("en")) return Language::English;
    }
    return Language::Slovenian;
}

Language CurrentLanguage() { return chosen; }

void InstallTranslations() { InstallTranslations(InterfaceLanguage(QLocale::system().uiLanguages())); }

void InstallTranslations(Language language)
{
    static bool installed = false;
    if (installed || !QCoreApplication::instance()) return;
    installed = true;
    chosen = language;
    if (chosen == Language::English) {
        Install(QStringLiteral("ploskvar_en"), QStringLiteral(":/i18n"));
        return;
    }
    // Qt's own dialogs; installed last, our texts for what Qt's catalogue
    // lacks or words otherwise are looked up first.
    Install(QStringLiteral("qt_sl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    Install(QStringLiteral("ploskvar_qt_sl"), QStringLiteral(":/i18n"));
}
