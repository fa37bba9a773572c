// SPDX-License-Identifier: GPL-3.0-or-later
// What the program remembers between runs, in an INI file (by default
// $XDG_CONFIG_HOME/ploskvar/ploskvar.conf, that is ~/.config/...). Every
// value is checked as it is read: a missing, damaged or foreign file, or a
// value of the wrong kind or out of range, reads as "nothing remembered".
// Only the keys below (and the dialogs' folders) are kept; anything else in
// the file is dropped at the next write.
//
// Several windows may share the file. Each write happens under a lock and
// reads the file again first: a value this window did not change since its
// start or its last write keeps what the other windows wrote, and the
// recent pictures of all windows are merged, newest first.
#pragma once

#include <QMap>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

#include "desktop/qt/folders.h"

namespace setting_keys {
inline constexpr const char* ZoomChoice = "nastavitve/velikost";
inline constexpr const char* ProjectionChoice = "nastavitve/projekcije";
inline constexpr const char* ProjectionsShown = "pogled/projekcije";
inline constexpr const char* ProjectionScale = "pogled/merilo";
inline constexpr const char* ShowPoints = "orodja/tocke";
inline constexpr const char* CrossHair = "orodja/kriz";
inline constexpr const char* Rate = "rotacija/hitrost";
inline constexpr const char* Step = "rotacija/korak";
inline constexpr const char* Faces = "ploskev/prikaz";
inline constexpr const char* FaceColour = "ploskev/barva";
inline constexpr const char* HiddenDashed = "ploskev/crtkano";
inline constexpr const char* Position = "okno/polozaj";
inline constexpr const char* Recent = "slike/zadnje";
}  // namespace setting_keys

class Settings : public FolderMemory {
public:
    // A larger file is not ours: it is not read at all.
    static constexpr long long MaxFileSize = 1 << 20;
    // How many dialogs' folders are kept at most.
    static constexpr int MaxFolders = 32;

    explicit Settings(QString file = DefaultFile());

    static QString DefaultFile();
    QString File() const { return file_; }
    // False when the file could not be read as settings at the start; it
    // is then ignored, and kept aside at the first write.
    bool Readable() const { return readable_; }

    std::optional<int> Int(const char* key, int min, int max) const;
    std::optional<bool> Bool(const char* key) const;
    std::optional<QPoint> Point(const char* key) const;
    std::vector<std::string> Paths(const char* key) const;

    void SetInt(const char* key, int value);
    void SetBool(const char* key, bool value);
    void SetPoint(const char* key, QPoint value);
    // The list as this window now has it (the recent pictures, newest
    // first). What changed since the list it last gave or got is what counts
    // at the merge: the pictures it put in front, and those it removed.
    // After a write, Paths() is the merged list, and the window's own list
    // is to be that.
    void SetPaths(const char* key, const std::vector<std::string>& paths);
    // The values set so far are where this window starts, not changes of
    // its own: another window's later change to them is kept at the merge.
    void MarkUnchanged();
    // Writes the file now, merged with what other windows wrote meanwhile.
    // A damaged or foreign file is first kept aside as "<file>.damaged"
    // (then ".damaged.1", ...), so nothing in it is lost.
    void WriteMerged();

    std::string LastFolder(const std::string& dialog) const override;
    void RememberFolder(const std::string& dialog, const std::string& folder) override;

    // Our values in a file's bytes, each one string or, for a list, its
    // items; a value of the wrong kind or out of range is left out. Empty
    // and not `ours` when the bytes are not settings of ours.
    using Values = QMap<QString, QStringList>;
    struct Parsed {
        bool ours = true;
        Values values;
    };
    static Parsed Parse(const QByteArray& bytes);
    // The bytes WriteMerged writes for `values` (only our keys of them).
    static QByteArray Layout(const Values& values);

private:
    struct ListChange {
        bool use;  // true: moved to the front; false: removed
        std::string path;
    };
    void Set(const char* key, const QString& value);

    QString file_;
    bool readable_ = true;
    Values values_;  // as this window has them
    Values synced_;  // this window's values at the start or the last write
    QMap<QString, std::vector<std::string>> lastGiven_;
    QMap<QString, std::vector<ListChange>> listChanges_;
};
