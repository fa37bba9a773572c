/*
 * Holds the remembered values in one map, filled from the INI file by the constructor and written
 * back whole by Sync. The setters change only the map, so nothing reaches the disk before Sync
 * runs. The getters parse the stored values again at each call and return an empty result for what
 * fails their checks.
 */
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace {

// The format of our own keys; a file without it is another program's.
constexpr const char* FormatKey = "ploskvar/format";
constexpr int Format = 1;

QString FolderKey(const std::string& dialog)
{
    // Titles may hold anything; keys stay plain.
    QString name = QString::fromStdString(dialog);
    // A slash left in the name would open a further group in the INI file. Titles that differ only
    // in replaced characters share a key: "a b" and "a-b" both become "a_b".
    for (QChar& c : name)
        if (!c.isLetterOrNumber()) c = QLatin1Char('_');
    return "mape/" + name;
}

}  // namespace

Settings::Settings(const QString& file) : file_(file)
{
    // A missing file leaves readable_ true, so it counts as empty settings and not as a damaged
    // file.
    if (!QFileInfo::exists(file_)) return;
    const QSettings store(file_, QSettings::IniFormat);
    const QStringList keys = store.allKeys();
    readable_ = store.status() == QSettings::NoError && store.value(FormatKey).toString() == QString::number(Format);
    if (!readable_) return;
    for (const QString& k : keys) values_[k] = store.value(k);
}

QString Settings::DefaultFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/ploskvar/ploskvar.conf";
}

std::optional<int> Settings::Int(const char* key, int min, int max) const
{
    bool ok = false;
    // A missing key gives an empty text, which toInt refuses through ok, so it needs no test of
    // its own.
    const int n = values_.value(key).toString().toInt(&ok);
    if (!ok || n < min || n > max) return std::nullopt;
    return n;
}

std::optional<bool> Settings::Bool(const char* key) const
{
    const QString v = values_.value(key).toString();
    if (v == "true") return true;
    if (v == "false") return false;
    return std::nullopt;
}

std::optional<QPoint> Settings::Point(const char* key) const
{
    // SetPoint's text is quoted in the file because of its comma. An unquoted 10,20 loads as a
    // list, whose toString is empty, and so reads as no point.
    const QStringList parts = values_.value(key).toString().split(',');
    if (parts.size() != 2) return std::nullopt;
    bool okx = false, oky = false;
    const int x = parts[0].trimmed().toInt(&okx);
    const int y = parts[1].trimmed().toInt(&oky);
    // Far beyond any screen is not a position we wrote.
    if (!okx || !oky || x < -100000 || x > 100000 || y < -100000 || y > 100000) return std::nullopt;
    return QPoint(x, y);
}

std::vector<std::string> Settings::Paths(const char* key) const
{
    std::vector<std::string> out;
    for (const QString& p : values_.value(key).toStringList())
        if (QDir::isAbsolutePath(p)) out.push_back(p.toStdString());
    return out;
}

void Settings::SetInt(const char* key, int value) { values_[key] = QString::number(value); }
void Settings::SetBool(const char* key, bool value) { values_[key] = value ? "true" : "false"; }
void Settings::SetPoint(const char* key, QPoint value)
{
    values_[key] = QString("%1,%2").arg(value.x()).arg(value.y());
}
void Settings::SetPaths(const char* key, const std::vector<std::string>& paths)
{
    QStringList list;
    for (const std::string& p : paths) list << QString::fromStdString(p);
    values_[key] = list;
}

void Settings::Sync()
{
    if (!readable_ && QFileInfo::exists(file_)) {
        const QString aside = file_ + ".damaged";
        // QFile::rename does not replace an existing file, so an earlier copy has to go first.
        QFile::remove(aside);
        QFile::rename(file_, aside);
    }
    readable_ = true;
    QDir().mkpath(QFileInfo(file_).absolutePath());
    QSettings store(file_, QSettings::IniFormat);
    // Clearing first drops keys that are in the file but no longer in the map.
    store.clear();
    for (auto it = values_.cbegin(); it != values_.cend(); ++it) store.setValue(it.key(), it.value());
    store.setValue(FormatKey, Format);
    store.sync();
}

std::string Settings::LastFolder(const std::string& dialog) const
{
    const QString folder = values_.value(FolderKey(dialog)).toString();
    // The folder may have been removed or unmounted since it was remembered, so it is looked up
    // again at each call.
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder) || !QFileInfo(folder).isDir()) return {};
    return folder.toStdString();
}

void Settings::RememberFolder(const std::string& dialog, const std::string& folder)
{
    if (folder.empty()) return;
    values_[FolderKey(dialog)] = QString::fromStdString(folder);
}
