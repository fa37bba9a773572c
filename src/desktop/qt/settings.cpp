// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/qt/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>
#include <span>
#include <utility>

#include "commands/recent.h"
#include "storage/settings_file.h"
#include "storage/writefile.h"

namespace {

namespace keys = setting_keys;

// The format of our own keys; a file without it is another program's.
constexpr const char* FormatKey = "ploskvar/format";
// Parse takes a file only when its format key holds exactly this value. With any other value
// WriteMerged puts the file aside and starts from an empty set.
constexpr const char* FormatValue = "1";
// An array rather than a pointer, because Find takes the prefix length from sizeof: 6 with the
// closing zero, so 5 characters are skipped.
constexpr char FolderPrefix[] = "mape/";
constexpr int MaxFolderName = 64;
constexpr int MaxPath = 4096;
// Far beyond any screen is not a position we wrote.
constexpr int MaxCoordinate = 100000;

// The kind decides how Checked tests and rewrites a value; min and max, both inclusive, count for
// Int alone.
enum class Kind { Int, Bool, Point, Paths, Folder };
struct Key {
    const char* name;
    Kind kind;
    int min = 0, max = 0;
};

// The one list of fixed keys. Parse, Set and Layout all look names up here through Find, so a key
// without an entry is neither read, stored nor written.
constexpr Key Keys[] = {
    {keys::ZoomChoice, Kind::Int, 0, 1},
    {keys::ProjectionChoice, Kind::Int, 0, 1},
    {keys::ProjectionsShown, Kind::Bool},
    {keys::ProjectionScale, Kind::Int, 0, 2},
    {keys::ShowPoints, Kind::Bool},
    {keys::CrossHair, Kind::Bool},
    {keys::Rate, Kind::Int, 0, 5},  // the six rates of the list
    {keys::Step, Kind::Int, 0, 4},  // its five angles
    {keys::Position, Kind::Point},
    {keys::Recent, Kind::Paths},
    {keys::Faces, Kind::Bool},
    {keys::FaceColour, Kind::Int, 0, 5},  // the six colours of the list
    {keys::HiddenDashed, Kind::Bool},
};
// Shared by all the folder keys. Its name is only the prefix, so code that handles a found key
// must go on using the full key string and not this name.
constexpr Key FolderKind{FolderPrefix, Kind::Folder};

bool IsFolderName(QStringView name)
{
    // The same limits that FolderKey keeps to, so a name it makes from a title that is not empty
    // is accepted here. The ASCII test is needed because isLetterOrNumber also takes letters of
    // other scripts.
    if (name.isEmpty() || name.size() > MaxFolderName) return false;
    return std::all_of(name.begin(), name.end(),
                       [](QChar c) { return c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('_')); });
}

// Returns a pointer into the constant tables, valid for the whole run, or null for a key that is
// not ours.
const Key* Find(const QString& name)
{
    for (const Key& k : Keys)
        if (name == QLatin1String(k.name)) return &k;
    if (name.startsWith(QLatin1String(FolderPrefix)) && IsFolderName(QStringView(name).mid(sizeof(FolderPrefix) - 1)))
        return &FolderKind;
    return nullptr;
}

QString FolderKey(const std::string& dialog)
{
    // Titles may hold anything; keys stay plain.
    QString name = QString::fromStdString(dialog).left(MaxFolderName);
    // "Open file" becomes "mape/Open_file". Titles that differ only in replaced characters, or
    // after the first 64, share one key. An empty title gives the bare prefix, which Find refuses,
    // so nothing is stored for it.
    for (QChar& c : name)
        if (c.unicode() >= 128 || !c.isLetterOrNumber()) c = QLatin1Char('_');
    return FolderPrefix + name;
}

// Digits with an optional minus, nothing around them.
std::optional<int> StrictInt(QStringView text, int min, int max)
{
    // Seven characters are enough for "-100000", the longest number within our ranges, and too few
    // to overflow an int.
    if (text.isEmpty() || text.size() > 7) return std::nullopt;
    bool ok = false;
    const int n = text.toInt(&ok);
    // toInt is more lenient than the file may be, taking "+5" for instance, so the characters
    // after an optional minus are tested one by one.
    const QStringView digits = text.front() == QLatin1Char('-') ? text.mid(1) : text;
    const auto plainDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    if (!ok || digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), plainDigit)) return std::nullopt;
    if (n < min || n > max) return std::nullopt;
    return n;
}

std::optional<QPoint> StrictPoint(const QString& text)
{
    // Blanks around either number are allowed: "12, -3" gives the point (12, -3). A missing or a
    // third number refuses the whole text.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2) return std::nullopt;
    const auto x = StrictInt(parts[0].trimmed(), -MaxCoordinate, MaxCoordinate);
    const auto y = StrictInt(parts[1].trimmed(), -MaxCoordinate, MaxCoordinate);
    if (!x || !y) return std::nullopt;
    return QPoint(*x, *y);
}

// Absolute paths only, at most MaxPath UTF-16 units long and without a zero character, which would
// cut the path short in system calls.
bool IsPath(const QString& p) { return p.startsWith(QLatin1Char('/')) && p.size() <= MaxPath && !p.contains(QChar(0)); }

// The value as kept: checked, and for the recent list cleaned the way the
// list itself keeps paths.
std::optional<QStringList> Checked(const Key& key, const QStringList& items)
{
    switch (key.kind) {
        case Kind::Int: {
            const auto n = items.size() == 1 ? StrictInt(items[0], key.min, key.max) : std::nullopt;
            if (!n) return std::nullopt;
            // Written anew from the number, so "007" is kept as "7" and equal values compare as
            // equal texts.
            return QStringList{QString::number(*n)};
        }
        case Kind::Bool:
            if (items.size() != 1 || (items[0] != QLatin1String("true") && items[0] != QLatin1String("false")))
                return std::nullopt;
            return items;
        case Kind::Point: {
            // The point must arrive as a single item. An unquoted 12,-3 in the file splits into
            // two items and is refused, which is why EscapedItem quotes commas.
            const auto p = items.size() == 1 ? StrictPoint(items[0]) : std::nullopt;
            if (!p) return std::nullopt;
            return QStringList{QString("%1,%2").arg(p->x()).arg(p->y())};
        }
        case Kind::Folder:
            if (items.size() != 1 || !IsPath(items[0])) return std::nullopt;
            return items;
        case Kind::Paths: {
            std::vector<std::string> paths;
            // A bad path is dropped alone and the others stay. The result can therefore be an
            // empty list, which Parse and Layout both leave out.
            for (const QString& p : items)
                if (IsPath(p)) paths.push_back(p.toStdString());
            const RecentPictures list(paths);
            QStringList out;
            for (const std::string& p : list.Paths()) out << QString::fromStdString(p);
            return out;
        }
    }
    return std::nullopt;
}

// ---- The file's layout: QSettings' INI format, for our kinds of values ----

constexpr bool IsHex(char32_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// One value: items split at unquoted commas, each plain or quoted text with
// backslash escapes; an unquoted ';' starts a comment. Nothing when it is
// not a value of ours.
std::optional<QStringList> ParseValue(QStringView raw)
{
    // Worked on as UTF-32, so that a character outside the basic plane is one step of the loop and
    // one value of a hex escape.
    const std::u32string chars = raw.trimmed().toString().toStdU32String();
    QStringList items;
    QString item;
    // For a  , b the first item has grown to "a  " while keep is 1, so finishItem cuts it to "a".
    // Inside quotes keep follows each character and the blanks stay.
    qsizetype keep = 0;  // the item's length without trailing blanks outside quotes
    bool quoted = false;
    auto finishItem = [&] {
        item.truncate(keep);
        items << item;
        item.clear();
        keep = 0;
    };
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        // A quote only switches the mode and is not part of the text. An escaped one does not get
        // here, since the backslash branch below takes it along.
        if (c == '"') {
            quoted = !quoted;
            keep = item.size();
            continue;
        }
        if (!quoted && c == ',') {
            finishItem();
            continue;
        }
        if (!quoted && c == ';') break;
        if (!quoted && (c == ' ' || c == '\t') && item.size() == 0) continue;
        char32_t out = c;
        if (c == '\\') {
            // A backslash as the last character has nothing to escape, and the whole value is
            // refused.
            if (++i == chars.size()) return std::nullopt;
            switch (chars[i]) {
                case 'a': out = '\a'; break;
                case 'b': out = '\b'; break;
                case 'f': out = '\f'; break;
                case 'n': out = '\n'; break;
                case 'r': out = '\r'; break;
                case 't': out = '\t'; break;
                case 'v': out = '\v'; break;
                case '\\':
                case '"':
                case '\'':
                case '?': out = chars[i]; break;
                case 'x': {
                    char32_t v = 0;
                    std::size_t digits = 0;
                    // Takes as many hex digits as follow: \x1b is 1 * 16 + 11 = 27. The limit is
                    // tested after each digit, so v cannot overflow however long the run is.
                    while (i + 1 < chars.size() && IsHex(chars[i + 1])) {
                        const char32_t d = chars[++i];
                        v = v * 16 + (d <= '9' ? d - '0' : (d | 0x20) - 'a' + 10);
                        if (v > 0x10FFFF) return std::nullopt;
                        ++digits;
                    }
                    // No digits, a zero character and the surrogate halves do not stand for a
                    // character of text.
                    if (digits == 0 || v == 0 || (v >= 0xD800 && v <= 0xDFFF)) return std::nullopt;
                    out = v;
                    break;
                }
                default: return std::nullopt;
            }
        }
        item += QString::fromUcs4(&out, 1);
        // Tests the raw character c and not out, so a tab written as \t counts as content and
        // survives the trimming, while a plain tab outside quotes does not.
        if (quoted || (c != ' ' && c != '\t')) keep = item.size();
    }
    if (quoted) return std::nullopt;
    // The last item has no comma after it. An empty value thus gives one empty item, not an empty
    // list.
    finishItem();
    // A leading '@' marks a typed value, "@@" a plain '@'; of the typed ones
    // only the empty list is ours.
    for (QString& entry : items) {
        // "@@home" is read as "@home", undoing what EscapedItem adds.
        if (entry.startsWith(QLatin1String("@@")))
            entry.remove(0, 1);
        else if (entry.startsWith(QLatin1Char('@')))
            return items.size() == 1 && entry == QLatin1String("@Invalid()") ? std::optional(QStringList{})
                                                                             : std::nullopt;
    }
    return items;
}

QString EscapedItem(const QString& item)
{
    QString out;
    // ParseValue trims blanks outside quotes, so an item that starts or ends with one must be
    // quoted to come back whole.
    bool quote = item.startsWith(QLatin1Char(' ')) || item.endsWith(QLatin1Char(' ')) ||
                 item.startsWith(QLatin1Char('\t')) || item.endsWith(QLatin1Char('\t'));
    bool afterHex = false;
    for (const char32_t c : item.toStdU32String()) {
        const bool wasAfterHex = afterHex;
        afterHex = false;
        switch (c) {
            case '\a': out += QLatin1String("\\a"); continue;
            case '\b': out += QLatin1String("\\b"); continue;
            case '\t': out += QLatin1String("\\t"); continue;
            case '\n': out += QLatin1String("\\n"); continue;
            case '\v': out += QLatin1String("\\v"); continue;
            case '\f': out += QLatin1String("\\f"); continue;
            case '\r': out += QLatin1String("\\r"); continue;
            case '\\': out += QLatin1String("\\\\"); continue;
            case '"': out += QLatin1String("\\\""); continue;
            case ',':
            case ';':
            // Unquoted, a comma would split the item and a semicolon would cut off the rest as a
            // comment. These characters need no escape, only the quotes around the item.
            case '=': quote = true; break;
            default: break;
        }
        // A hex escape runs on over hex digits, so a digit after one is
        // escaped too.
        if (c < 0x20 || (wasAfterHex && IsHex(c))) {
            // For the character 1 followed by "b" this writes \x1\x62. A plain b would be read as
            // part of the escape, giving \x1b, which is 27.
            out += QLatin1String("\\x") + QString::number(static_cast<uint>(c), 16);
            afterHex = true;
            continue;
        }
        out += QString::fromUcs4(&c, 1);
    }
    if (out.startsWith(QLatin1Char('@'))) out.prepend(QLatin1Char('@'));
    return quote ? QLatin1Char('"') + out + QLatin1Char('"') : out;
}

QString EscapedValue(const QStringList& items)
{
    if (items.isEmpty()) return QStringLiteral("@Invalid()");
    QStringList escaped;
    for (const QString& item : items) escaped << EscapedItem(item);
    // The blank after the comma is skipped by ParseValue as a leading blank of the next item.
    return escaped.join(QLatin1String(", "));
}

// ---- The file itself: storage/settings_file.h ----

struct FileBytes {
    bool exists = false;
    bool regular = false;
    QByteArray bytes;
};

FileBytes ReadSmallFile(const QString& path)
{
    const settingsfile::Contents read =
        settingsfile::Read(QFile::encodeName(path).toStdString(), static_cast<std::size_t>(Settings::MaxFileSize));
    return {read.exists, read.regular,
            QByteArray(reinterpret_cast<const char*>(read.bytes.data()), static_cast<qsizetype>(read.bytes.size()))};
}

std::vector<std::string> StdPaths(const QStringList& list)
{
    std::vector<std::string> out;
    for (const QString& p : list) out.push_back(p.toStdString());
    return out;
}

// Whether part[from..] appears in `whole` in the same order.
bool InOrder(const std::vector<std::string>& part, size_t from, const std::vector<std::string>& whole)
{
    // Each match uses up its place in whole, because j moves on together with i. An empty rest,
    // with from at the end of part, is in order, which is what ends the search in SetPaths.
    size_t j = 0;
    for (size_t i = from; i < part.size(); ++i, ++j) {
        while (j < whole.size() && whole[j] != part[i]) ++j;
        if (j == whole.size()) return false;
    }
    return true;
}

}  // namespace

Settings::Parsed Settings::Parse(const QByteArray& bytes)
{
    // Returned for anything that does not have our layout. The flag lets callers tell such a file
    // from one of ours that holds no valid values.
    Parsed notOurs{false, {}};
    if (bytes.contains('\0')) return notOurs;
    QMap<QString, QByteArray> raw;  // our keys' text, the last line of each
    QByteArray section;
    // Either line-end character closes a line; "\r\n" yields an extra empty line, which is
    // skipped. The start always moves past the end found, so the loop finishes even without a
    // final newline.
    for (qsizetype start = 0; start <= bytes.size();) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') ++end;
        const QByteArray line = bytes.mid(start, end - start).trimmed();
        start = end + 1;
        if (line.isEmpty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            const qsizetype close = line.indexOf(']');
            if (close < 0) return notOurs;
            section = line.mid(1, close - 1).trimmed();
            // QSettings writes keys without a section under [General], so such keys get no prefix.
            if (section == "General") section.clear();
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (eq < 0) return notOurs;
        const QByteArray name = line.left(eq).trimmed();
        const QString key = QString::fromUtf8(section.isEmpty() ? name : section + '/' + name);
        // Unknown keys are passed over without harm to the rest, whereas a line that has no "="
        // and is neither a comment nor a section refuses the whole file. A repeated key keeps its
        // last line.
        if (key == QLatin1String(FormatKey) || Find(key)) raw[key] = line.mid(eq + 1);
    }
    // Decoding is strict and done value by value, so a broken byte in one setting loses that
    // setting alone.
    auto text = [](const QByteArray& value) -> std::optional<QStringList> {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8(value);
        if (utf8.hasError()) return std::nullopt;
        return ParseValue(decoded);
    };
    const auto format = raw.constFind(QLatin1String(FormatKey));
    // A format value that cannot be read compares as unequal too, so it refuses the file like a
    // wrong one.
    if (format == raw.cend() || text(*format) != QStringList{QLatin1String(FormatValue)}) return notOurs;

    Parsed out;
    int folders = 0;
    for (auto it = raw.cbegin(); it != raw.cend(); ++it) {
        const Key* key = Find(it.key());
        if (!key) continue;
        const auto items = text(it.value());
        const auto value = items ? Checked(*key, *items) : std::nullopt;
        if (!value || value->isEmpty()) continue;
        // Counted only after the value has passed its checks, so bad entries do not use up places.
        // The map is sorted, so the folders kept are the first MaxFolders by key.
        if (key->kind == Kind::Folder && ++folders > MaxFolders) continue;
        out.values[it.key()] = *value;
    }
    return out;
}

QByteArray Settings::Layout(const Values& values)
{
    // Sorted maps give sections and keys a fixed order, so equal values give equal bytes.
    QMap<QString, QMap<QString, QString>> sections;
    const QString format = QLatin1String(FormatKey);
    sections[format.section('/', 0, 0)][format.section('/', 1)] = QLatin1String(FormatValue);
    int folders = 0;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const Key* key = Find(it.key());
        if (!key) continue;
        // The same checks and folder limit as in Parse, so that what is written here is accepted
        // when it is read again.
        const auto value = Checked(*key, it.value());
        if (!value || value->isEmpty()) continue;
        if (key->kind == Kind::Folder && ++folders > MaxFolders) continue;
        sections[it.key().section('/', 0, 0)][it.key().section('/', 1)] = EscapedValue(*value);
    }
    QByteArray out;
    for (auto s = sections.cbegin(); s != sections.cend(); ++s) {
        if (!out.isEmpty()) out += '\n';
        out += '[' + s.key().toUtf8() + "]\n";
        for (auto k = s->cbegin(); k != s->cend(); ++k) out += k.key().toUtf8() + '=' + k.value().toUtf8() + '\n';
    }
    return out;
}

Settings::Settings(QString file) : file_(std::move(file))
{
    const FileBytes read = ReadSmallFile(file_);
    // A file that exists but is not ours leaves the values empty and readable_ false; a file that
    // does not exist leaves readable_ as it was initialised.
    if (read.exists) {
        const Parsed parsed = read.regular ? Parse(read.bytes) : Parsed{false, {}};
        readable_ = parsed.ours;
        values_ = parsed.values;
    }
    // The state as loaded. WriteMerged compares values_ with it to find what this window changed.
    synced_ = values_;
    // Gives SetPaths the loaded list to compare with, so its first call records only real
    // differences.
    for (const Key& k : Keys)
        if (k.kind == Kind::Paths) lastGiven_[k.name] = StdPaths(values_.value(k.name));
}

QString Settings::DefaultFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/ploskvar/ploskvar.conf";
}

std::optional<int> Settings::Int(const char* key, int min, int max) const
{
    // A key without a value gives an empty list here, so it ends as nothing, just like a value
    // outside the caller's range.
    const QStringList v = values_.value(key);
    if (v.size() != 1) return std::nullopt;
    return StrictInt(v[0], min, max);
}

std::optional<bool> Settings::Bool(const char* key) const
{
    const QStringList v = values_.value(key);
    if (v == QStringList{"true"}) return true;
    if (v == QStringList{"false"}) return false;
    return std::nullopt;
}

std::optional<QPoint> Settings::Point(const char* key) const
{
    const QStringList v = values_.value(key);
    if (v.size() != 1) return std::nullopt;
    return StrictPoint(v[0]);
}

std::vector<std::string> Settings::Paths(const char* key) const { return StdPaths(values_.value(key)); }

void Settings::Set(const char* key, const QString& value)
{
    // Only our keys, and only values they can hold.
    const Key* k = Find(key);
    if (!k) return;
    // A value that fails its check is ignored and the earlier one stays, e.g. a point with a
    // coordinate of 200000.
    if (const auto checked = Checked(*k, {value})) values_[key] = *checked;
}

void Settings::SetInt(const char* key, int value) { Set(key, QString::number(value)); }
void Settings::SetBool(const char* key, bool value) { Set(key, value ? "true" : "false"); }
void Settings::SetPoint(const char* key, QPoint value) { Set(key, QString("%1,%2").arg(value.x()).arg(value.y())); }

// Turns the new list into removals and uses against the list of the last call. WriteMerged replays
// these on the file's list, so paths from other windows are not simply written over.
void Settings::SetPaths(const char* key, const std::vector<std::string>& paths)
{
    const Key* k = Find(key);
    if (!k || k->kind != Kind::Paths) return;
    std::vector<std::string> now;
    for (const std::string& p : paths)
        if (IsPath(QString::fromStdString(p))) now.push_back(p);
    now = RecentPictures(now).Paths();
    std::vector<std::string>& before = lastGiven_[key];
    std::vector<ListChange>& changes = listChanges_[key];
    // Gone from a list that is not full: removed (from a full one it may
    // only have dropped off the end).
    if (now.size() < static_cast<size_t>(RecentPictures::Capacity))
        for (const std::string& p : before)
            if (std::find(now.begin(), now.end(), p) == now.end()) changes.push_back({false, p});
    // The front that is not in the earlier order was put there, the first
    // last.
    size_t front = 0;
    while (!InOrder(now, front, before)) ++front;
    // From [A, B] to [D, E, A], B is recorded as removed and front stops at 2, since A alone is in
    // the earlier order. Then E and D are recorded, in that order. The loop counts down with i--
    // in its test because i is unsigned.
    for (size_t i = front; i-- > 0;) changes.push_back({true, now[i]});
    before = now;
    QStringList list;
    for (const std::string& p : now) list << QString::fromStdString(p);
    values_[key] = list;
}

// Values set so far, the path lists aside, no longer count as this window's changes, so
// WriteMerged leaves the file's values for them. Recorded list changes stay pending.
void Settings::MarkUnchanged() { synced_ = values_; }

void Settings::WriteMerged()
{
    QDir().mkpath(QFileInfo(file_).absolutePath());
    // Lives to the end of the method, so reading, merging and writing all happen under it.
    // Released after the read, two windows could start from the same content and the later one
    // would undo the earlier one's changes.
    const settingsfile::Lock lock(QFile::encodeName(file_).toStdString());
    // What the other windows wrote since, unless it is not ours.
    Values merged;
    const FileBytes read = ReadSmallFile(file_);
    if (read.exists) {
        const Parsed parsed = read.regular ? Parse(read.bytes) : Parsed{false, {}};
        if (parsed.ours)
            merged = parsed.values;
        else
            settingsfile::KeepAside(QFile::encodeName(file_).toStdString());
    }
    // The keys of both states, so that one dropped from values_ since the last synchronisation is
    // visited too and removed from the file.
    QStringList keys = values_.keys() + synced_.keys();
    keys.removeDuplicates();
    for (const QString& key : keys) {
        const Key* k = Find(key);
        // If this window loaded 2 and another has written 4, the 4 stays as long as this window
        // still holds 2; had it changed to 3, the 3 would be written. The other window's value is
        // not taken into values_.
        if (!k || k->kind == Kind::Paths || values_.value(key) == synced_.value(key)) continue;
        if (values_.contains(key))
            merged[key] = values_.value(key);
        else
            merged.remove(key);
    }
    // The lists: this window's changes again on the file's list, which is
    // then the list of every window.
    for (const Key& k : Keys) {
        if (k.kind != Kind::Paths) continue;
        RecentPictures list(StdPaths(merged.value(k.name)));
        for (const ListChange& c : listChanges_.value(k.name)) c.use ? list.Use(c.path) : list.Remove(c.path);
        // The merged list is also the base for the next SetPaths. A path added by another window
        // counts as removed if the next list lacks it and is not full.
        lastGiven_[k.name] = list.Paths();
        QStringList paths;
        for (const std::string& p : list.Paths()) paths << QString::fromStdString(p);
        merged[k.name] = paths;
        values_[k.name] = paths;
    }
    // The changes are in the merged lists now; replaying them next time could bring back a path
    // another window has removed since.
    listChanges_.clear();
    const QByteArray bytes = Layout(merged);
    (void)WriteFileAtomically(QFile::encodeName(file_).toStdString(),
                              std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size()));
    synced_ = values_;
    readable_ = true;
}

std::string Settings::LastFolder(const std::string& dialog) const
{
    const QStringList v = values_.value(FolderKey(dialog));
    // A remembered folder that has since gone, or is no directory now, gives an empty string. The
    // stored value itself is left alone.
    if (v.size() != 1 || !IsPath(v[0]) || !QFileInfo(v[0]).isDir()) return {};
    return v[0].toStdString();
}

void Settings::RememberFolder(const std::string& dialog, const std::string& folder)
{
    // An empty folder does not erase the remembered one.
    if (folder.empty()) return;
    const QString key = FolderKey(dialog);
    // Set does the checking, so a relative path is dropped. The temporary bytes of the key live
    // until the call returns.
    Set(key.toUtf8().constData(), QString::fromStdString(folder));
}
