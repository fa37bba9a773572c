// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/qt/languages.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

Language chosen = Language::Slovenian;

// Qt's Slovenian catalogue in the interface's orthography, without
// diacritics, so a dialog of Qt's with our texts in it reads as one.
class FoldedTranslator : public QTranslator {
public:
    explicit FoldedTranslator(QObject* parent) : QTranslator(parent) {}
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override
    {
        return FoldDiacritics(QTranslator::translate(context, source, disambiguation, n));
    }
};

// Kept for the whole run; an unloadable file leaves Qt's English.
void Install(const QString& file, const QString& folder, bool fold = false)
{
    QTranslator* translator =
        fold ? new FoldedTranslator(QCoreApplication::instance()) : new QTranslator(QCoreApplication::instance());
    if (translator->load(file, folder))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

}  // namespace

Language InterfaceLanguage(const QStringList& uiLanguages)
{
    if (uiLanguages.isEmpty()) return Language::Slovenian;
    for (const QString& name : uiLanguages) {
        const QString language = name.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
        if (language == QLatin1String("sl") || language == QLatin1String("c") || language == QLatin1String("posix"))
            return Language::Slovenian;
        if (language == QLatin1String("en")) return Language::English;
    }
    // Nobody reads the design's Slovenian by chance: English for the rest.
    return Language::English;
}

QString FoldDiacritics(QString text)
{
    static const std::pair<char16_t, char16_t> folds[] = {
        {u'č', u'c'}, {u'š', u's'}, {u'ž', u'z'}, {u'ć', u'c'}, {u'đ', u'd'},
        {u'Č', u'C'}, {u'Š', u'S'}, {u'Ž', u'Z'}, {u'Ć', u'C'}, {u'Đ', u'D'},
    };
    for (const auto& [from, to] : folds) text.replace(QChar(from), QChar(to));
    return text;
}

Language CurrentLanguage() { return chosen; }

void UseSlovenianFormatsInTheCLocale()
{
    auto value = [](const char* name) { return qEnvironmentVariable(name); };
    auto first = [&](const char* name) {
        for (const QString& v : {value("LC_ALL"), value(name), value("LANG")})
            if (!v.isEmpty()) return v;
        return QString();
    };
    auto isC = [](const QString& v) {
        return v.isEmpty() || v == QLatin1String("C") || v == QLatin1String("POSIX") ||
               v.startsWith(QLatin1String("C."));
    };
    const QString language = value("LANGUAGE");
    if (!isC(first("LC_MESSAGES")) || !isC(first("LC_TIME"))) return;
    if (!language.isEmpty() && !language.startsWith(QLatin1String("sl"))) return;  // Qt reads it, C or not
    // LC_ALL would hide LC_TIME: the same locale, said category by category.
    if (const QString all = value("LC_ALL"); !all.isEmpty()) {
        for (const char* category : {"LC_CTYPE", "LC_NUMERIC", "LC_COLLATE", "LC_MONETARY", "LC_MESSAGES", "LC_PAPER",
                                     "LC_NAME", "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"})
            qputenv(category, all.toUtf8());
        qunsetenv("LC_ALL");
    }
    qputenv("LC_TIME", "sl_SI.UTF-8");
}

void InstallTranslations() { InstallTranslations(InterfaceLanguage(QLocale::system().uiLanguages())); }

void InstallTranslations(Language language)
{
    static bool installed = false;
    if (installed || !QCoreApplication::instance()) return;
    installed = true;
    chosen = language;
    if (chosen == Language::English) {
        // Names (of file types, months) in the interface's language; the
        // system's formats stay.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::system().territory()));
        Install(QStringLiteral("ploskvar_en"), QStringLiteral(":/i18n"));
        return;
    }
    // Names (of file types, months) in Slovenian in Qt's dialogs too.
    QLocale::setDefault(QLocale(QLocale::Slovenian, QLocale::Slovenia));
    // Qt's own dialogs; installed last, our texts for what Qt's catalogue
    // lacks or words otherwise are looked up first.
    Install(QStringLiteral("qt_sl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath), true);
    Install(QStringLiteral("ploskvar_qt_sl"), QStringLiteral(":/i18n"));
}
