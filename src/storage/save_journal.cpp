// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/save_journal.h"

#include <QCryptographicHash>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "core/ports/texts.h"
#include "storage/fileops_internal.h"

namespace savejournal {

namespace {

using Digest = std::array<uint8_t, 32>;

// Keeps one checksummed record per in-place save, so that a write cut short can be undone from the
// old bytes. Begin encodes the record, locks its file and syncs it before the target may change;
// Finish removes it, while Keep leaves it unlocked on disk. RollBackFile looks up the records of
// one file by device and inode, RollBackInterruptedSaves goes through the whole folder, and both
// pass each name to Settle, which decides between leaving, removing and restoring. The flock held
// through the journal's descriptor is what separates a running save from a dead one. Key and the
// report callback are process-wide state, each behind its own mutex.
constexpr char Magic[8] = {'P', 'L', 'S', 'V', 'J', 'R', 'N', '1'};
constexpr const char* Suffix = ".journal";

using fileops::detail::LastError;
using fileops::detail::WriteAt;

// Hashes `a` and then `b` as one run of bytes, with no separator between them. Digest has exactly
// the 32 bytes SHA-256 gives, so the copy fills it.
Digest Sha256(std::span<const uint8_t> a, std::span<const uint8_t> b = {})
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(QByteArrayView(reinterpret_cast<const char*>(a.data()), static_cast<qsizetype>(a.size())));
    h.addData(QByteArrayView(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size())));
    const QByteArray r = h.result();
    Digest d{};
    std::memcpy(d.data(), r.constData(), d.size());
    return d;
}

// What tells one file from another that later got the same inode number.
struct Identity {
    uint64_t dev = 0, ino = 0;
    int64_t bornSec = 0;
    uint32_t bornNsec = 0;
    bool operator==(const Identity&) const = default;
};

// Asks about the open descriptor itself, through the empty path, so a rename cannot switch the
// file. Expects a fresh `id`: without a birth time those fields keep their zeros, and the
// comparison then rests on device and inode alone.
bool IdentityOf(int fd, Identity& id)
{
    struct statx sx {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &sx) != 0) return false;
    id.dev = (static_cast<uint64_t>(sx.stx_dev_major) << 32) | sx.stx_dev_minor;
    id.ino = sx.stx_ino;
    if (sx.stx_mask & STATX_BTIME) {
        id.bornSec = sx.stx_btime.tv_sec;
        id.bornNsec = sx.stx_btime.tv_nsec;
    }
    return true;
}

// No leading zeros, so 255 gives "ff"; 16 digits and the terminator fit the 17 bytes.
std::string Hex(uint64_t v)
{
    char b[17];
    std::snprintf(b, sizeof b, "%llx", static_cast<unsigned long long>(v));
    return b;
}

// All journals of one file start with the same name, so an open finds its
// own without reading the others.
std::string PrefixOf(uint64_t dev, uint64_t ino) { return "save-" + Hex(dev) + "-" + Hex(ino) + "-"; }

// Must pack the device as IdentityOf does, or PrefixOf would build a name that no journal has.
// Major 8, minor 1 gives 0x800000001.
uint64_t DevOf(const struct stat& info)
{
    return (static_cast<uint64_t>(major(info.st_dev)) << 32) | minor(info.st_dev);
}

bool EndsWith(const std::string& s, const char* tail)
{
    const std::size_t n = std::strlen(tail);
    // The length test comes first: for a shorter string the subtraction would wrap round and
    // compare would throw.
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// Reads up to `size` bytes from offset 0. A shorter file is no error here: `into` shrinks to what
// came, so callers that need an exact length check it themselves.
int ReadAll(int fd, std::vector<uint8_t>& into, std::size_t size)
{
    into.resize(size);
    std::size_t got = 0;
    const int e = fileops::detail::ReadAt(fd, into.data(), size, 0, got);
    into.resize(got);
    return e;
}

// Little-endian fields, whatever the machine.
void Put(std::vector<uint8_t>& out, uint64_t v, int bytes = 8)
{
    // Lowest byte first: 0x0102 in 4 bytes becomes 02 01 00 00.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Walks the journal's body without passing its end. A Take that finds too few bytes returns false
// and leaves the position where it was.
class Cursor {
public:
    explicit Cursor(std::span<const uint8_t> in) : in_(in) {}
    bool Take(uint64_t& v, int bytes = 8)
    {
        if (left() < static_cast<std::size_t>(bytes)) return false;
        v = 0;
        for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(in_[at_ + static_cast<std::size_t>(i)]) << (8 * i);
        at_ += static_cast<std::size_t>(bytes);
        return true;
    }
    bool Take(std::span<const uint8_t>& s, uint64_t n)
    {
        // Compared with what is left rather than by adding to `at_`, since a huge `n` from the
        // file could wrap the sum.
        if (left() < n) return false;
        s = in_.subspan(at_, static_cast<std::size_t>(n));
        at_ += static_cast<std::size_t>(n);
        return true;
    }
    std::size_t left() const { return in_.size() - at_; }

private:
    std::span<const uint8_t> in_;
    std::size_t at_ = 0;
};

// `old` only points at bytes held elsewhere: the caller's in Begin, the buffer read from disk in
// Settle. That buffer must outlive the record.
struct Record {
    Identity id;
    std::string path;
    uint64_t oldLength = 0, freshLength = 0, finalLength = 0;
    Digest freshHash{};
    std::span<const uint8_t> old;
};

// The order and widths here must match Decode field by field. The fixed parts take 136 bytes, the
// path and the old bytes come on top, and the closing checksum covers everything before it, the
// magic included.
std::vector<uint8_t> Encode(const Record& r)
{
    std::vector<uint8_t> out(Magic, Magic + sizeof Magic);
    Put(out, r.id.dev);
    Put(out, r.id.ino);
    Put(out, static_cast<uint64_t>(r.id.bornSec));
    Put(out, r.id.bornNsec, 4);
    Put(out, r.oldLength);
    Put(out, r.freshLength);
    Put(out, r.finalLength);
    out.insert(out.end(), r.freshHash.begin(), r.freshHash.end());
    Put(out, r.path.size(), 4);
    out.insert(out.end(), r.path.begin(), r.path.end());
    Put(out, r.old.size());
    out.insert(out.end(), r.old.begin(), r.old.end());
    const Digest sum = Sha256(out);
    out.insert(out.end(), sum.begin(), sum.end());
    return out;
}

// False for anything but a complete journal with a good checksum.
bool Decode(std::span<const uint8_t> in, Record& r)
{
    if (in.size() < sizeof Magic + 32 || std::memcmp(in.data(), Magic, sizeof Magic) != 0) return false;
    const auto body = in.first(in.size() - 32);
    const Digest sum = Sha256(body);
    if (std::memcmp(sum.data(), in.data() + body.size(), sum.size()) != 0) return false;
    Cursor c(body.subspan(sizeof Magic));
    uint64_t born = 0, nsec = 0, pathSize = 0, oldSize = 0;
    std::span<const uint8_t> hash, path;
    // The order of the tests matters, as each size is read before the bytes it measures. Bytes
    // left over at the end also make the journal invalid.
    if (!c.Take(r.id.dev) || !c.Take(r.id.ino) || !c.Take(born) || !c.Take(nsec, 4) || !c.Take(r.oldLength) ||
        !c.Take(r.freshLength) || !c.Take(r.finalLength) || !c.Take(hash, 32) || !c.Take(pathSize, 4) ||
        !c.Take(path, pathSize) || !c.Take(oldSize) || !c.Take(r.old, oldSize) || c.left() != 0)
        return false;
    r.id.bornSec = static_cast<int64_t>(born);
    r.id.bornNsec = static_cast<uint32_t>(nsec);
    std::memcpy(r.freshHash.data(), hash.data(), 32);
    r.path.assign(path.begin(), path.end());
    // The old bytes start at offset 0 of the old file, so there cannot be more of them than it was
    // long.
    return r.old.size() <= r.oldLength;
}

bool Random(uint8_t* into, std::size_t size)
{
    while (size > 0) {
        // getrandom may give fewer bytes than asked or be interrupted by a signal, hence the loop
        // until `size` is used up.
        const ssize_t n = ::getrandom(into, size, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        into += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

int MakeFolders(const std::string& path)
{
    // Makes each level in turn, starting past a leading slash: "/a/b" makes "/a" at 2 and "/a/b"
    // at 4.
    for (std::size_t at = 1; at <= path.size(); ++at) {
        if (at != path.size() && path[at] != '/') continue;
        const std::string part = path.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return LastError();
    }
    struct stat info {};
    // EEXIST is also what mkdir says when a plain file has the name, so the end result is checked
    // to be a folder.
    if (::stat(path.c_str(), &info) != 0) return LastError();
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

std::string UniqueHex()
{
    uint64_t v = 0;
    // Without random bytes the process id and clock stand in. Such a value may repeat, which Begin
    // meets by creating its file with O_EXCL and trying again.
    if (!Random(reinterpret_cast<uint8_t*>(&v), sizeof v)) v = static_cast<uint64_t>(::getpid()) << 32 ^ ::clock();
    char b[17];
    std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(v));
    return b;
}

namespace {

std::mutex& ReportMutex()
{
    static std::mutex m;
    return m;
}

// To be read or replaced only while ReportMutex is held.
SaveReport& Reporter()
{
    static SaveReport report;
    return report;
}

// Whether the file under `name` in `dir` is still the open `fd`: a journal
// removed by its save (or by another rollback) is left alone.
bool StillNamed(int dir, const std::string& name, int fd)
{
    struct stat open {
    }, named{};
    if (::fstat(fd, &open) != 0 || open.st_nlink == 0) return false;
    if (::fstatat(dir, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) return false;
    return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// Tells a save that finished, but left its journal, from one cut short. With 40 new bytes over a
// 100-byte file whose tail is dropped, finalLength is 40: a file still 100 long has missed the cut
// and is rolled back. With the tail kept finalLength is 100, and the first 40 bytes are hashed.
bool HoldsFresh(int target, const Record& r)
{
    struct stat info {};
    if (::fstat(target, &info) != 0 || static_cast<uint64_t>(info.st_size) != r.finalLength) return false;
    std::vector<uint8_t> now;
    if (ReadAll(target, now, static_cast<std::size_t>(r.freshLength)) != 0 || now.size() != r.freshLength) return false;
    return Sha256(now) == r.freshHash;
}

// None also covers a journal that was removed without restoring anything; only RolledBack is
// reported to the user.
enum class Outcome { None, RolledBack };

// One journal in `dir`: left alone while its save lives or when its file
// cannot be reached; removed when damaged or when the save had finished;
// otherwise the old bytes go back. `target` is the file when the caller has
// it open (-1: the path the journal names).
Outcome Settle(int dir, const std::string& name, int target, std::string& path)
{
    // O_NONBLOCK keeps a FIFO under this name from stalling the open, and O_NOFOLLOW refuses a
    // symlink.
    const int fd = ::openat(dir, name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Outcome::None;
    Outcome outcome = Outcome::None;
    struct stat info {};
    std::vector<uint8_t> bytes;
    Record r;
    int own = -1;
    do {
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) break;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) break;  // its save is still running
        // The save may have finished between the open and the lock, leaving this descriptor on a
        // file already removed.
        if (!StillNamed(dir, name, fd)) break;
        if (ReadAll(fd, bytes, static_cast<std::size_t>(info.st_size)) != 0) break;
        // Damaged: it was being written, so its file was never touched.
        if (!Decode(bytes, r)) {
            ::unlinkat(dir, name.c_str(), 0);
            break;
        }
        if (target < 0) {
            // The path comes from the journal, so the last part may not be a symlink. If the file
            // cannot be opened, the journal stays for another time.
            own = ::open(r.path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            if (own < 0) break;
            target = own;
        }
        Identity id;
        // Another file may have taken the path or the inode number since; the old bytes must not
        // go into it.
        if (!IdentityOf(target, id) || id != r.id) break;
        path = r.path;
        if (HoldsFresh(target, r)) {
            ::unlinkat(dir, name.c_str(), 0);
            break;
        }
        // The old bytes go back, the length follows, the sync comes next, and the journal is
        // removed last. A failure or crash on the way leaves the journal, and the same steps can
        // be run again. If a 40-byte file had grown to 100, 40 bytes are written and the rest is
        // cut off.
        if (WriteAt(target, r.old.data(), r.old.size(), 0) != 0) break;
        if (::ftruncate(target, static_cast<off_t>(r.oldLength)) != 0 || ::fsync(target) != 0) break;
        ::unlinkat(dir, name.c_str(), 0);
        outcome = Outcome::RolledBack;
    } while (false);
    // Only a descriptor opened here is closed; one passed in stays with the caller.
    if (own >= 0) ::close(own);
    ::close(fd);
    return outcome;
}

// The journals in the state folder whose names start with `prefix`.
std::vector<std::string> Journals(int dir, const std::string& prefix)
{
    // Names are collected before any is settled, so removals do not disturb the listing.
    std::vector<std::string> names;
    // closedir closes the descriptor it was given, so it gets a copy and `dir` stays usable. The
    // two share one read position: a second listing needs a newly opened folder.
    const int copy = ::dup(dir);
    if (copy < 0) return names;
    DIR* d = ::fdopendir(copy);
    if (!d) {
        ::close(copy);
        return names;
    }
    while (const dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n.compare(0, prefix.size(), prefix) == 0 && EndsWith(n, Suffix)) names.push_back(n);
    }
    ::closedir(d);
    return names;
}

// Returns -1 when no folder is known, or it cannot be made or opened. Rollbacks pass false, so
// merely looking for journals creates nothing.
int OpenFolder(bool create)
{
    const std::string folder = Folder();
    if (folder.empty()) return -1;
    if (create && MakeFolders(folder) != 0) return -1;
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

std::string Folder()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    // A relative value is ignored and the next choice tried, so the folder does not depend on the
    // working directory.
    if (state && state[0] == '/') return std::string(state) + "/ploskvar";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/state/ploskvar";
    return {};
}

std::string InterruptedText(const std::string& name)
{
    return Tr("Files", "Shranjevanje datoteke ") + name +
           Tr("Files", " je bilo prekinjeno; povrnjena je prejsnja vsebina.");
}

std::string NoJournalText(const std::string& name)
{
    return Tr("Files", "Dnevnika za povrnitev ni bilo mogoce zapisati; datoteka ") + name +
           Tr("Files", " je shranjena brez zascite pred prekinitvijo.");
}

void Say(const std::string& text)
{
    // Copied under the lock and called after it is released, so a callback may itself call Say or
    // SetSaveReport without a deadlock.
    SaveReport report;
    {
        const std::lock_guard<std::mutex> lock(ReportMutex());
        report = Reporter();
    }
    if (report) {
        report(text);
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}

void RollBackFile(const std::string& path, const struct stat& info)
{
    const int dir = OpenFolder(false);
    if (dir < 0) return;
    const std::vector<std::string> names = Journals(dir, PrefixOf(DevOf(info), info.st_ino));
    if (!names.empty()) {
        // Opened only when a journal with this file's numbers exists. Symlinks are followed here,
        // and Settle still compares the identity, in case the path changed after `info` was taken.
        const int target = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (target >= 0) {
            for (const std::string& n : names) {
                std::string stored;
                if (Settle(dir, n, target, stored) == Outcome::RolledBack) Say(InterruptedText(path));
            }
            ::close(target);
        }
    }
    ::close(dir);
}

std::array<uint8_t, 32> Key()
{
    static std::mutex m;
    static std::string keyFolder;
    static Digest key{};
    static bool ready = false;
    const std::lock_guard<std::mutex> lock(m);
    const std::string folder = Folder();
    // The key is kept per folder: should the environment name another folder later, it is looked
    // up again.
    if (ready && keyFolder == folder) return key;
    keyFolder = folder;
    // Set before the lookup, so a failed one is not retried and the process keeps one key for that
    // folder.
    ready = true;
    const int dir = OpenFolder(true);
    bool found = false;
    if (dir >= 0) {
        // O_EXCL lets just one process create the key; the others fail here and read the existing
        // file below.
        int fd = ::openat(dir, "save-key", O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            Digest fresh{};
            // Written whole and synced before it is trusted: a half key is refused below.
            if (Random(fresh.data(), fresh.size()) && WriteAt(fd, fresh.data(), fresh.size(), 0) == 0 &&
                ::fsync(fd) == 0) {
                key = fresh;
                found = true;
            }
            ::close(fd);
        } else if ((fd = ::openat(dir, "save-key", O_RDONLY | O_NOFOLLOW | O_CLOEXEC)) >= 0) {
            std::vector<uint8_t> got;
            struct stat info {};
            if (::fstat(fd, &info) == 0 && info.st_uid == ::geteuid() && ReadAll(fd, got, key.size()) == 0 &&
                got.size() == key.size()) {
                std::memcpy(key.data(), got.data(), key.size());
                found = true;
            }
            ::close(fd);
        }
        ::close(dir);
    }
    // With no usable key file, a random key serves this process alone.
    if (!found && !Random(key.data(), key.size())) key = Sha256({});
    return key;
}

// ---- Entry ----

Entry::~Entry() { Finish(); }

int Entry::Begin(int target, const std::string& name, std::span<const uint8_t> old, off_t oldLength,
                 std::span<const uint8_t> fresh, off_t finalLength)
{
    Record r;
    // Taken from the open target, not from `name`, so the record describes the very file that will
    // be written.
    if (!IdentityOf(target, r.id)) return LastError();
    r.path = name;
    r.oldLength = static_cast<uint64_t>(oldLength);
    r.freshLength = fresh.size();
    r.finalLength = static_cast<uint64_t>(finalLength);
    r.freshHash = Sha256(fresh);
    r.old = old;
    const std::vector<uint8_t> bytes = Encode(r);

    const int dir = OpenFolder(true);
    if (dir < 0) return errno ? errno : ENOENT;
    int e = 0;
    // Only a name already in use is worth another try; any other error ends the loop at once.
    for (int tries = 0; tries < 8; ++tries) {
        name_ = PrefixOf(r.id.dev, r.id.ino) + UniqueHex() + Suffix;
        fd_ = ::openat(dir, name_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ >= 0 || errno != EEXIST) break;
    }
    if (fd_ < 0) {  // NOLINT(bugprone-branch-clone): each failed call reports its error alike
        e = LastError();
    } else if (::flock(fd_, LOCK_EX | LOCK_NB) != 0 || !StillNamed(dir, name_, fd_)) {
        // A rollback took it in the moment before the lock: never ours then.
        ::close(fd_);
        fd_ = -1;
        e = EAGAIN;
    } else if ((e = WriteAt(fd_, bytes.data(), bytes.size(), 0)) == 0 && ::fsync(fd_) != 0) {
        e = LastError();
    } else if (!e && ::fsync(dir) != 0 && errno != EINVAL) {
        // The folder is synced as well, or the journal's name could be lost in a crash. EINVAL,
        // from a file system that cannot sync folders, is accepted.
        e = LastError();
    }
    // A failed Begin leaves no journal of its own. After a lost lock `fd_` is already -1, so the
    // name is not touched.
    if (e && fd_ >= 0) {
        ::unlinkat(dir, name_.c_str(), 0);
        ::close(fd_);
        fd_ = -1;
    }
    if (!e) {
        // The folder's path, for the removal.
        name_ = Folder() + "/" + name_;
    }
    ::close(dir);
    return e;
}

void Entry::Finish()
{
    // Makes the destructor's call harmless after Finish, Keep or a failed Begin.
    if (fd_ < 0) return;
    // Removed while still locked, so no rollback can take it in between. Not
    // synced: should the removal be lost, the journal finds the new bytes
    // in place and goes without acting.
    ::unlink(name_.c_str());
    ::close(fd_);
    fd_ = -1;
}

void Entry::Keep()
{
    // Closing gives up the lock, which lets a later Settle take the journal. With `fd_` at -1 the
    // destructor no longer removes it.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace savejournal

int RollBackInterruptedSaves(const SaveReport& report)
{
    using namespace savejournal;
    const int dir = OpenFolder(false);
    if (dir < 0) return 0;
    int count = 0;
    // The key file also starts with "save-", but lacks the suffix and is passed over.
    for (const std::string& n : Journals(dir, "save-")) {
        std::string path;
        // `path` is sure to be filled only when a rollback took place.
        if (Settle(dir, n, -1, path) != Outcome::RolledBack) continue;
        ++count;
        if (report) {
            report(InterruptedText(path));
        } else {
            Say(InterruptedText(path));
        }
    }
    ::close(dir);
    return count;
}

void SetSaveReport(SaveReport report)
{
    // Waits for a Say that is copying the callback, not for one already running it.
    const std::lock_guard<std::mutex> lock(savejournal::ReportMutex());
    savejournal::Reporter() = std::move(report);
}
