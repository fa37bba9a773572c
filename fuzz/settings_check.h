// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as the settings file: the loader keeps only our keys with values
// in their ranges, keeps nothing of a file that is not ours, writes back
// what it read and nothing else, and reads its own writing the same. The
// keys and ranges here are written out again on purpose, so a loader that
// let another key in or widened a range shows. Shared by the fuzzer and the
// replay test of its findings.
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <string>

#include "desktop/qt/settings.h"

namespace settings_check {

struct Range {
    const char* key;
    int min, max;
};

inline constexpr Range Ints[] = {
    {"nastavitve/velikost", 0, 1}, {"nastavitve/projekcije", 0, 1}, {"pogled/merilo", 0, 2},
    {"rotacija/hitrost", 0, 5},    {"rotacija/korak", 0, 4},
};
inline constexpr const char* Bools[] = {"pogled/projekcije", "orodja/tocke", "orodja/kriz"};

inline bool IsAbsolute(const QString& s) { return !s.isEmpty() && s[0] == QLatin1Char('/') && s.size() <= 4096; }

inline bool IsInt(const QString& s, int min, int max)
{
    bool ok = false;
    const int n = s.toInt(&ok);
    return ok && n >= min && n <= max && s == QString::number(n);
}

// "" or what is wrong with one value.
inline std::string CheckValue(const QString& key, const QStringList& v)
{
    for (const Range& r : Ints)
        if (key == QLatin1String(r.key))
            return v.size() == 1 && IsInt(v[0], r.min, r.max) ? "" : "an integer out of its range";
    for (const char* b : Bools)
        if (key == QLatin1String(b))
            return v == QStringList{"true"} || v == QStringList{"false"} ? "" : "a yes/no that is neither";
    if (key == QLatin1String("okno/polozaj")) {
        const QStringList xy = v.size() == 1 ? v[0].split(',') : QStringList{};
        return xy.size() == 2 && IsInt(xy[0], -100000, 100000) && IsInt(xy[1], -100000, 100000)
                   ? ""
                   : "a position off every screen";
    }
    if (key == QLatin1String("slike/zadnje")) {
        QStringList distinct = v;
        if (v.isEmpty() || v.size() > 8 || distinct.removeDuplicates() != 0)
            return "a recent list of the wrong length or with repeats";
        for (const QString& p : v)
            if (!IsAbsolute(p)) return "a recent picture that is no absolute path";
        return "";
    }
    if (key.startsWith(QLatin1String("mape/"))) {
        const QString name = key.mid(5);
        if (name.isEmpty() || name.size() > 64) return "a folder key of the wrong length";
        for (QChar c : name)
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
                return "a folder key with other characters";
        return v.size() == 1 && IsAbsolute(v[0]) ? "" : "a folder that is no absolute path";
    }
    return "an unknown key kept";
}

inline std::string CheckValues(const Settings::Values& values)
{
    int folders = 0;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const std::string wrong = CheckValue(it.key(), it.value());
        if (!wrong.empty()) return wrong + ": " + it.key().toStdString();
        if (it.key().startsWith(QLatin1String("mape/")) && ++folders > Settings::MaxFolders) return "too many folders";
    }
    return "";
}

inline std::string Check(const uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const Settings::Parsed parsed = Settings::Parse(bytes);
    if (!parsed.ours && !parsed.values.isEmpty()) return "values kept from a file that is not ours";
    if (const std::string wrong = CheckValues(parsed.values); !wrong.empty()) return wrong;
    const QByteArray written = Settings::Layout(parsed.values);
    const Settings::Parsed again = Settings::Parse(written);
    if (!again.ours || again.values != parsed.values) return "the written file reads back otherwise";

    // The same through a real file: what is read, and what the write leaves.
    static QTemporaryDir dir;
    const QString file = dir.filePath("ploskvar.conf");
    for (const QString& old : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden)) QFile::remove(dir.filePath(old));
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return "";  // nothing to check
    }
    Settings s(file);
    if (s.Readable() != parsed.ours) return "the file and its bytes read differently";
    for (const Range& r : Ints)
        if (const auto n = s.Int(r.key, INT32_MIN, INT32_MAX); n && (*n < r.min || *n > r.max))
            return "an integer out of its range";
    s.WriteMerged();
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return "the write left no file";
    const Settings::Parsed after = Settings::Parse(f.readAll());
    if (!after.ours || after.values != parsed.values) return "the write changed what was read";
    if (!parsed.ours && !QFile::exists(file + ".damaged")) return "a file not ours was not kept aside";
    return "";
}

}  // namespace settings_check
