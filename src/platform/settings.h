// What the program remembers between runs, in an INI file (by default
// $XDG_CONFIG_HOME/ploskvar/ploskvar.conf, that is ~/.config/...). Every
// value is checked as it is read: a missing, damaged or foreign file, or a
// value of the wrong kind or out of range, reads as "nothing remembered".
#pragma once

#include <QPoint>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <string>
#include <vector>

#include "platform/folders.h"

class Settings : public FolderMemory {
public:
    explicit Settings(const QString& file = DefaultFile());

    static QString DefaultFile();
    QString File() const { return file_; }
    // False when the file could not be read as settings; it is then ignored.
    bool Readable() const { return readable_; }

    std::optional<int> Int(const char* key, int min, int max) const;
    std::optional<bool> Bool(const char* key) const;
    std::optional<QPoint> Point(const char* key) const;
    std::vector<std::string> Paths(const char* key) const;

    void SetInt(const char* key, int value);
    void SetBool(const char* key, bool value);
    void SetPoint(const char* key, QPoint value);
    void SetPaths(const char* key, const std::vector<std::string>& paths);
    // Writes the file now. A damaged or foreign file is first kept aside
    // as "<file>.damaged", so nothing in it is lost.
    void Sync();

    std::string LastFolder(const std::string& dialog) const override;
    void RememberFolder(const std::string& dialog, const std::string& folder) override;

private:
    QString file_;
    bool readable_ = true;
    QVariantMap values_;
};
