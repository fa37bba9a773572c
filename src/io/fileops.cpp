// POSIX file steps with exact error numbers, and the save that keeps a
// file's identity and never leaves it torn, with the test seam in front.
#include "io/fileops.h"

#include <QMessageAuthenticationCode>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstdlib>

#include "io/save_journal.h"
#include "ports/texts.h"

namespace fileops {

namespace {

constexpr int OpKinds = 6;
// Inside only: the new file could not take the old one's identity.
constexpr int NeedsCopy = -100;

// The counts are atomic: a batch reads its inputs from several threads.
struct FaultState {
    std::vector<Fault> faults;
    std::array<std::atomic<int>, OpKinds> calls{};
};

FaultState& State()
{
    static FaultState state;
    return state;
}

// Counts the call and answers the planned failure for it, if any.
int Planned(Op op)
{
    FaultState& s = State();
    const int n = ++s.calls[static_cast<int>(op)];
    for (const Fault& f : s.faults) {
        if (f.op != op) continue;
        if (n == f.nth || (f.persistent && n > f.nth)) return f.error;
    }
    return 0;
}

// Never call a failure a success, even when errno was not set.
int LastError()
{
    return errno != 0 ? errno : EIO;
}

// 0 for a regular file, EISDIR for a folder, NotRegular for anything else.
int KindOf(const struct stat& info)
{
    if (S_ISDIR(info.st_mode)) return EISDIR;
    return S_ISREG(info.st_mode) ? 0 : NotRegular;
}

class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { Reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    void Reset(int fd = -1)
    {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    // Closes and reports the close's own failure.
    int Close()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd >= 0 && ::close(fd) != 0 ? LastError() : 0;
    }

private:
    int fd_ = -1;
};

int WriteAt(int fd, const uint8_t* data, std::size_t size, off_t at)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, at);
        if (n < 0) {
            if (errno == EINTR) continue;
            return LastError();
        }
        if (n == 0) return EIO;
        data += n;
        size -= static_cast<std::size_t>(n);
        at += n;
    }
    return 0;
}

int ReadAt(int fd, uint8_t* into, std::size_t size, off_t at, std::size_t& got)
{
    got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, into + got, size - got, at + static_cast<off_t>(got));
        if (n < 0) {
            if (errno == EINTR) continue;
            return LastError();
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return 0;
}

// Copies [at, end) of `from` to the same place in `to` by plain reads and writes.
int CopyPlain(int from, int to, off_t at, off_t end)
{
    std::vector<uint8_t> chunk(256 * 1024);
    while (at < end) {
        std::size_t got = 0;
        const auto want = static_cast<std::size_t>(std::min<off_t>(end - at, static_cast<off_t>(chunk.size())));
        if (const int e = ReadAt(from, chunk.data(), want, at, got)) return e;
        if (got == 0) return 0;  // the file shrank under us: the rest stays a hole
        if (const int e = WriteAt(to, chunk.data(), got, at)) return e;
        at += static_cast<off_t>(got);
    }
    return 0;
}

// Copies [begin, end) of `from` into `to` at the same offsets, only where the
// source holds data, so holes stay holes; then sets the size to `end`.
int CopyKeepingHoles(int from, int to, off_t begin, off_t end)
{
    off_t at = begin;
    while (at < end) {
        off_t data = ::lseek(from, at, SEEK_DATA);
        if (data < 0) {
            if (errno == ENXIO) break;  // only a hole is left
            data = at;                  // no hole support: copy everything
        }
        if (data >= end) break;
        off_t hole = ::lseek(from, data, SEEK_HOLE);
        if (hole < 0 || hole > end) hole = end;
        off_t in = data;
        off_t out = data;
        while (in < hole) {
            const ssize_t n = ::copy_file_range(from, &in, to, &out, static_cast<std::size_t>(hole - in), 0);
            if (n > 0) continue;
            if (n == 0) break;
            if (errno == EINTR) continue;
            if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EBADF) {
                if (const int e = CopyPlain(from, to, in, hole)) return e;
                break;
            }
            return LastError();
        }
        at = hole;
    }
    return ::ftruncate(to, end) == 0 ? 0 : LastError();
}

std::vector<std::string> XattrNames(int fd, int& error)
{
    error = 0;
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0) {
            if (errno == ENOTSUP) return {};
            error = LastError();
            return {};
        }
        std::vector<char> buffer(static_cast<std::size_t>(size) + 1);
        const ssize_t got = ::flistxattr(fd, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == ERANGE) continue;  // grew in between
            error = LastError();
            return {};
        }
        std::vector<std::string> names;
        for (ssize_t i = 0; i < got;) {
            const std::string name(buffer.data() + i);
            i += static_cast<ssize_t>(name.size()) + 1;
            if (!name.empty()) names.push_back(name);
        }
        return names;
    }
}

// Gives `to` exactly the extended attributes of `from` (ACLs among them:
// they are the system.posix_acl_* attributes). 0 when that worked.
int CopyXattrs(int from, int to)
{
    int e = 0;
    const std::vector<std::string> wanted = XattrNames(from, e);
    if (e) return e;
    // A default ACL of the folder may have given the new file one of its own.
    const std::vector<std::string> present = XattrNames(to, e);
    if (e) return e;
    for (const std::string& name : present) {
        if (std::find(wanted.begin(), wanted.end(), name) != wanted.end()) continue;
        if (::fremovexattr(to, name.c_str()) != 0 && errno != ENODATA) return LastError();
    }
    for (const std::string& name : wanted) {
        std::vector<char> value;
        ssize_t size = 0;
        for (;;) {
            size = ::fgetxattr(from, name.c_str(), nullptr, 0);
            if (size < 0) return LastError();
            value.resize(static_cast<std::size_t>(size) + 1);
            size = ::fgetxattr(from, name.c_str(), value.data(), value.size());
            if (size >= 0) break;
            if (errno != ERANGE) return LastError();
        }
        if (::fsetxattr(to, name.c_str(), value.data(), static_cast<std::size_t>(size), 0) != 0) return LastError();
    }
    return 0;
}

// Makes `to` what `old` is: owner, group, attributes, mode. 0 when all of it held.
int CopyIdentity(int old, const struct stat& info, int to)
{
    struct stat now {};
    if (::fstat(to, &now) != 0) return LastError();
    if ((now.st_uid != info.st_uid || now.st_gid != info.st_gid) && ::fchown(to, info.st_uid, info.st_gid) != 0)
        return LastError();
    if (const int e = CopyXattrs(old, to)) return e;
    // After the owner: a change of owner clears the set-id bits.
    if (::fchmod(to, info.st_mode & 07777) != 0) return LastError();
    return 0;
}

int SyncFolder(const std::string& folder)
{
    // A folder we may not read cannot be synced; its entries did not change then.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    // Some file systems cannot sync a folder at all.
    const int e = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS ? 0 : LastError();
    ::close(fd);
    return e;
}

bool NoRightToCreate(int e) { return e == EACCES || e == EPERM || e == EROFS; }

// Where the file really lives: a symlink is followed, so it stays a link.
struct Place {
    std::string folder;
    std::string leaf;
};

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A link planted by someone else in a folder everyone may write (as /tmp)
// is not followed, as the kernel's protected_symlinks would refuse it: the
// link's owner must be the folder's owner or the one saving.
int CheckLinks(const std::string& path)
{
    std::string at = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat link {};
        if (::lstat(at.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return 0;
        const std::string folder = FolderOf(at);
        struct stat dir {};
        if (::stat(folder.c_str(), &dir) != 0) return 0;  // realpath will say why
        if ((dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH) && link.st_uid != dir.st_uid &&
            link.st_uid != ::geteuid())
            return ForeignLink;
        std::vector<char> target(static_cast<std::size_t>(PATH_MAX) + 1);
        const ssize_t n = ::readlink(at.c_str(), target.data(), target.size() - 1);
        if (n < 0) return 0;
        const std::string to(target.data(), static_cast<std::size_t>(n));
        at = !to.empty() && to[0] == '/' ? to : folder + "/" + to;
    }
    return ELOOP;
}

int Locate(const std::string& path, Place& place)
{
    if (const int e = CheckLinks(path)) return e;
    std::string real = path;
    struct stat link {};
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (!resolved) return LastError();
        real = resolved;
        std::free(resolved);
    }
    const auto slash = real.rfind('/');
    if (slash == std::string::npos) {
        place = {".", real};
    } else {
        place = {slash == 0 ? "/" : real.substr(0, slash), real.substr(slash + 1)};
    }
    if (place.leaf.empty()) return EISDIR;
    return 0;
}

// Tries to take a fresh hidden name a few times: another save may have
// drawn the same one, and a name someone else made is never replaced.
constexpr int NameTries = 8;

// An unnamed file in `dirfd` where the file system allows it, else a fresh
// hidden name of ours created exclusively. `named` says which. Locked while
// it lives, so a leftover of ours is told from a save still running.
int CreateTemporary(int dirfd, const std::string& leaf, std::string& tmpName, mode_t mode, Fd& out, bool& named)
{
    const int fd = ::openat(dirfd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (fd >= 0) {
        out.Reset(fd);
        named = false;
        ::flock(fd, LOCK_EX | LOCK_NB);
        return 0;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT) return LastError();
    for (int tries = 0; tries < NameTries; ++tries) {
        tmpName = TemporaryName(leaf);
        const int nfd = ::openat(dirfd, tmpName.c_str(), O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, mode);
        if (nfd < 0 && errno == EEXIST) continue;
        if (nfd < 0) return LastError();
        out.Reset(nfd);
        named = true;
        ::flock(nfd, LOCK_EX | LOCK_NB);
        return 0;
    }
    return EEXIST;
}

// Gives the unnamed file `fd` the name `name` in `dirfd`.
int LinkUnnamed(int fd, int dirfd, const std::string& name)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), dirfd, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    const int viaProc = LastError();
    if (viaProc == EEXIST) return viaProc;
    if (::linkat(fd, "", dirfd, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
    return viaProc;
}

// A new file (or copy) being made in a folder; gone again unless Name() succeeded.
class NewFile {
public:
    NewFile(int dirfd, std::string leaf) : dirfd_(dirfd), leaf_(std::move(leaf)) {}
    ~NewFile()
    {
        fd_.Reset();
        if (tmpLinked_) ::unlinkat(dirfd_, tmpName_.c_str(), 0);
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    int Create(mode_t mode) { return CreateTemporary(dirfd_, leaf_, tmpName_, mode, fd_, tmpLinked_); }
    int Get() const { return fd_.Get(); }

    // Puts the file under `name`. `replace`: an existing `name` is replaced
    // by rename; otherwise the name must be free and is taken atomically.
    int Name(const std::string& name, bool replace)
    {
        if (!tmpLinked_) {
            if (!replace) {
                const int e = LinkUnnamed(fd_.Get(), dirfd_, name);
                if (e != EEXIST) return e;
            }
            int e = EEXIST;
            for (int tries = 0; tries < NameTries && e == EEXIST; ++tries) {
                tmpName_ = TemporaryName(leaf_);
                e = LinkUnnamed(fd_.Get(), dirfd_, tmpName_);
            }
            if (e) return e;
            tmpLinked_ = true;
        }
        if (::renameat(dirfd_, tmpName_.c_str(), dirfd_, name.c_str()) != 0) return LastError();
        tmpLinked_ = false;
        return 0;
    }
    int Close() { return fd_.Close(); }

private:
    int dirfd_;
    std::string leaf_;
    std::string tmpName_;
    Fd fd_;
    bool tmpLinked_ = false;
};

struct Job {
    std::span<const uint8_t> bytes;
    // Set when the content is made while written; bytes then come from it
    // only where the content is needed as a whole (in place).
    const std::function<int(Sink&)>* produce = nullptr;
    std::vector<uint8_t> produced;
    Tail tail = Tail::Keep;
    Place place;
    std::string shown;  // the name as the user gave it
    int dirfd = -1;
    Fd old;  // the existing file, read and write
    struct stat info {};
};

class FdSink : public Sink {
public:
    explicit FdSink(int fd) : fd_(fd) {}
    int Write(std::span<const uint8_t> bytes) override
    {
        const int e = WriteAt(fd_, bytes.data(), bytes.size(), at);
        if (!e) at += static_cast<off_t>(bytes.size());
        return e;
    }
    off_t at = 0;

private:
    int fd_;
};

class MemorySink : public Sink {
public:
    explicit MemorySink(std::vector<uint8_t>& into) : into_(into) {}
    int Write(std::span<const uint8_t> bytes) override
    {
        into_.insert(into_.end(), bytes.begin(), bytes.end());
        return 0;
    }

private:
    std::vector<uint8_t>& into_;
};

// Writing in place needs the whole content before the file is touched.
int Materialise(Job& job)
{
    if (!job.produce) return 0;
    MemorySink sink(job.produced);
    if (const int e = (*job.produce)(sink)) return e;
    job.bytes = job.produced;
    job.produce = nullptr;
    return 0;
}

// The old file's first bytes, kept in memory so a failed write in place
// can be undone.
struct Undo {
    std::vector<uint8_t> head;
    off_t size = 0;
};

int RestoreInPlace(int fd, const Undo& undo)
{
    if (const int e = WriteAt(fd, undo.head.data(), undo.head.size(), 0)) return e;
    if (::ftruncate(fd, undo.size) != 0) return LastError();
    return ::fsync(fd) == 0 ? 0 : LastError();
}

// The write in place itself: the new bytes, the sync, and for an export
// the cut to their size. A failure before the cut puts the old bytes back
// (`restored` says whether that worked); after the cut only the copy can.
int WriteInPlace(Job& job, const Undo& undo, bool& restored)
{
    restored = true;
    const int fd = job.old.Get();
    int e = Planned(Op::Write);
    if (!e) e = WriteAt(fd, job.bytes.data(), job.bytes.size(), 0);
    if (!e) e = Planned(Op::Flush);
    if (!e && ::fsync(fd) != 0) e = LastError();
    if (e) {
        restored = RestoreInPlace(fd, undo) == 0;
        return e;
    }
    const auto size = static_cast<off_t>(job.bytes.size());
    if (job.tail == Tail::Drop && undo.size > size) {
        if (::ftruncate(fd, size) != 0) {
            e = LastError();
            restored = RestoreInPlace(fd, undo) == 0;  // nothing was cut
            return e;
        }
        if (::fsync(fd) != 0) {
            restored = false;
            return LastError();
        }
    }
    return 0;
}

// The old bytes a save in place changes: the ones it overwrites, and for
// an export also the ones its cut drops.
int ReadUndo(Job& job, Undo& undo)
{
    undo.size = job.info.st_size;
    const off_t changed =
        job.tail == Tail::Drop ? undo.size : std::min<off_t>(undo.size, static_cast<off_t>(job.bytes.size()));
    undo.head.resize(static_cast<std::size_t>(changed));
    std::size_t got = 0;
    if (const int e = ReadAt(job.old.Get(), undo.head.data(), undo.head.size(), 0, got)) return e;
    if (got != undo.head.size()) return EIO;  // shrank under us
    return 0;
}

// Hard links, an identity a new file cannot take, or a folder where no new
// file can be made: the file itself is written, with the bytes it loses in
// the rollback journal first, so a crash at any moment leaves the old or
// the new content once the next open has rolled back. Where no journal can
// be written the save says so and makes one write and a sync.
int SaveInPlace(Job& job, Method& how)
{
    if (const int e = Materialise(job)) return e;
    Undo undo;
    if (const int e = Planned(Op::Read)) return e;
    if (const int e = ReadUndo(job, undo)) return e;
    const auto size = static_cast<off_t>(job.bytes.size());
    const off_t finalSize = job.tail == Tail::Drop ? size : std::max(undo.size, size);
    // Past a file-size limit neither the write nor putting the old bytes
    // back would get through: refused before anything changes.
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<rlim_t>(std::max(undo.size, size)) > limit.rlim_cur)
        return EFBIG;
    savejournal::Entry journal;
    if (journal.Begin(job.old.Get(), job.place.folder + "/" + job.place.leaf, undo.head, undo.size, job.bytes,
                      finalSize) == 0) {
        how = Method::InPlaceCopy;
    } else {
        how = Method::InPlaceSingle;
        savejournal::Say(savejournal::NoJournalText(job.shown));
    }
    // Planned before the write: once the new bytes are synced, the close cannot lose them.
    if (const int e = Planned(Op::Close)) return e;
    bool restored = true;
    if (const int e = WriteInPlace(job, undo, restored)) {
        // Only what was put back ends the journal; else the next open rolls back.
        if (!restored) journal.Keep();
        return e;
    }
    journal.Finish();
    job.old.Close();
    return 0;
}

// The usual case: a complete new file with the old one's identity takes
// its place by rename (or takes a free name by link), so the name always
// holds a whole file.
int SaveReplacing(Job& job, bool exists, Method& how)
{
    NewFile out(job.dirfd, job.place.leaf);
    // A new file gets the mode, group and ACL every new file in the folder gets.
    mode_t mode = 0666;
    if (exists) mode = 0600;
    // A planned failure is reported as it is; only a real refusal to create
    // a file in the folder turns to the write in place.
    if (const int e = Planned(Op::Open)) return e;
    int e = out.Create(mode);
    if (e) {
        if (!exists || !NoRightToCreate(e)) return e;
        return SaveInPlace(job, how);
    }
    if (exists && CopyIdentity(job.old.Get(), job.info, out.Get()) != 0) {
        how = Method::InPlaceCopy;
        return NeedsCopy;
    }
    if ((e = Planned(Op::Write)) != 0) return e;
    off_t written = static_cast<off_t>(job.bytes.size());
    if (job.produce) {
        FdSink sink(out.Get());
        if ((e = (*job.produce)(sink)) != 0) return e;
        written = sink.at;
    } else if ((e = WriteAt(out.Get(), job.bytes.data(), job.bytes.size(), 0)) != 0) {
        return e;
    }
    if (exists && job.tail == Tail::Keep) {
        if ((e = Planned(Op::Read)) != 0) return e;
        const auto from = written;
        if (job.info.st_size > from) {
            if ((e = Planned(Op::Write)) != 0) return e;
            if ((e = CopyKeepingHoles(job.old.Get(), out.Get(), from, job.info.st_size)) != 0) return e;
        }
    }
    if (exists) {
        e = Planned(Op::Close);
        const int closed = job.old.Close();
        if (e || (e = closed) != 0) return e;
    }
    if ((e = Planned(Op::Flush)) != 0) return e;
    if (::fsync(out.Get()) != 0) return LastError();
    if ((e = Planned(Op::Commit)) != 0) return e;
    if ((e = out.Name(job.place.leaf, exists)) != 0) return e;
    // The new file is in place; a failed sync of the folder is still said,
    // since the rename may not outlive a crash.
    if ((e = SyncFolder(job.place.folder)) != 0) return e;
    how = Method::Replaced;
    return 0;
}

}  // namespace

std::string ErrorText(int error, const std::string& name)
{
    switch (error) {
    case ShortRead:
        return Tr("Files", "Read beyond end of file");
    case NotRegular:
        return Tr("Files", "Datoteka ni navadna datoteka: ") + name;
    case ENOENT:
        return Tr("Files", "File not found");
    case ENAMETOOLONG:
    case EINVAL:
    case ENOTDIR:
        return Tr("Files", "Invalid filename");
    case EMFILE:
    case ENFILE:
        return Tr("Files", "Too many open files");
    // A folder where a file was expected is refused like a file one may
    // not touch, as the old desktop did.
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return Tr("Files", "File access denied");
    case ENOSPC:
    case EDQUOT:
        return Tr("Files", "Disk full");
    case EFBIG:
        return Tr("Files", "Datoteka bi presegla dovoljeno velikost: ") + name;
    case ELOOP:
        return Tr("Files", "Prevec simbolnih povezav: ") + name;
    case ForeignLink:
        return Tr("Files", "Shranjevanje skozi simbolno povezavo drugega uporabnika v skupni mapi je zavrnjeno: ") + name;
    default:
        return Tr("Files", "I/O error ") + std::to_string(error);
    }
}

void InstallFaults(std::vector<Fault> faults)
{
    State().faults = std::move(faults);
    for (auto& c : State().calls) c = 0;
}

void ResetFaults() { InstallFaults({}); }

int Calls(Op op) { return State().calls[static_cast<int>(op)]; }

namespace {

constexpr const char* TemporarySuffix = ".ploskvar-save";
constexpr std::size_t MarkDigits = 32;  // 16 of the save's own, 16 of the key's mark

std::string Mark(const std::string& leaf, const std::string& own)
{
    const std::array<uint8_t, 32> key = savejournal::Key();
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256,
                                   QByteArray(reinterpret_cast<const char*>(key.data()), key.size()));
    mac.addData(own.data(), static_cast<qsizetype>(own.size()));
    mac.addData("/", 1);
    mac.addData(leaf.data(), static_cast<qsizetype>(leaf.size()));
    return mac.result().left(8).toHex().toStdString();
}

}  // namespace

std::string LeafPart(const std::string& leaf)
{
    // Room for the additions within the 255-byte name limit; never a cut
    // through a UTF-8 character.
    std::size_t n = std::min<std::size_t>(leaf.size(), 200);
    while (n > 0 && n < leaf.size() && (static_cast<unsigned char>(leaf[n]) & 0xC0) == 0x80) --n;
    return leaf.substr(0, n);
}

std::string TemporaryName(const std::string& leaf)
{
    const std::string own = savejournal::UniqueHex();
    // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on "." + string.
    std::string name = ".";
    name += LeafPart(leaf);
    name += ".";
    name += own;
    name += Mark(leaf, own);
    name += TemporarySuffix;
    return name;
}

bool IsOurTemporaryName(const std::string& leaf, const std::string& name)
{
    const std::string part = LeafPart(leaf);
    const std::size_t suffix = std::char_traits<char>::length(TemporarySuffix);
    if (name.size() != 1 + part.size() + 1 + MarkDigits + suffix) return false;
    if (name[0] != '.' || name.compare(1, part.size(), part) != 0 || name[1 + part.size()] != '.') return false;
    if (name.compare(name.size() - suffix, suffix, TemporarySuffix) != 0) return false;
    const std::string digits = name.substr(2 + part.size(), MarkDigits);
    if (digits.find_first_not_of("0123456789abcdef") != std::string::npos) return false;
    return Mark(leaf, digits.substr(0, MarkDigits / 2)) == digits.substr(MarkDigits / 2);
}

void IgnoreFileSizeSignal()
{
    // Past a file-size limit a write then fails with EFBIG, which is said,
    // instead of the signal ending the program with the unsaved work.
    ::signal(SIGXFSZ, SIG_IGN);
}

// ---- Reader ----

Reader::~Reader()
{
    if (fd_ >= 0) ::close(fd_);
}

int Reader::Open(const std::string& path)
{
    if (const int e = Planned(Op::Open)) return e;
    if (fd_ >= 0) return EINVAL;
    // Judged before opening: opening a device or a pipe can already do something.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return LastError();
    if (const int e = KindOf(info)) return e;
    savejournal::RollBackFile(path, info);
    // Non-blocking, so a pipe put in its place meanwhile cannot hang us.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return LastError();
    int e = ::fstat(fd, &info) == 0 ? KindOf(info) : LastError();
    if (e) {
        ::close(fd);
        return e;
    }
    fd_ = fd;
    return 0;
}

int Reader::Read(uint8_t* into, std::size_t size, std::size_t& got)
{
    got = 0;
    if (const int e = Planned(Op::Read)) return e;
    if (fd_ < 0) return EBADF;
    while (got < size) {
        const ssize_t n = ::read(fd_, into + got, size - got);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return LastError();
        }
        got += static_cast<std::size_t>(n);
    }
    return 0;
}

int Reader::Close()
{
    const int planned = Planned(Op::Close);
    if (fd_ < 0) return planned;
    const int fd = fd_;
    fd_ = -1;
    // The descriptor is released even when a failure is planned.
    const int rc = ::close(fd);
    if (planned) return planned;
    return rc == 0 ? 0 : LastError();
}

// ---- Save ----

namespace {

// A save killed between naming its finished new file and the rename
// leaves it under a hidden name. Only names that carry our key's mark for
// this file, hold a regular file of ours and whose save is not running
// (its lock is free) are removed.
void RemoveOurLeftovers(const Job& job)
{
    std::string prefix = ".";  // appended: GCC 12 warns falsely (-Wrestrict) on "." + string
    prefix += LeafPart(job.place.leaf);
    prefix += ".";
    const int copy = ::openat(job.dirfd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (copy < 0) return;
    DIR* d = ::fdopendir(copy);
    if (!d) {
        ::close(copy);
        return;
    }
    std::vector<std::string> ours;
    while (const dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n.compare(0, prefix.size(), prefix) == 0 && IsOurTemporaryName(job.place.leaf, n)) ours.push_back(n);
    }
    ::closedir(d);
    for (const std::string& n : ours) {
        Fd fd(::openat(job.dirfd, n.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat open {}, named {};
        if (!fd.Valid() || ::fstat(fd.Get(), &open) != 0 || !S_ISREG(open.st_mode) || open.st_uid != ::geteuid())
            continue;
        if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) continue;
        if (::fstatat(job.dirfd, n.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || named.st_ino != open.st_ino ||
            named.st_dev != open.st_dev)
            continue;
        ::unlinkat(job.dirfd, n.c_str(), 0);
    }
}

int SaveJob(const std::string& path, Job& job, Method* how)
{
    job.shown = path;
    Method used = Method::Replaced;
    if (const int e = Locate(path, job.place)) return e;
    bool exists = false;
    if (::stat(path.c_str(), &job.info) == 0) {
        if (const int e = KindOf(job.info)) return e;
        exists = true;
    } else if (errno != ENOENT) {
        return LastError();
    }

    Fd dir(::open(job.place.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!dir.Valid()) return LastError();
    job.dirfd = dir.Get();

    if (exists) {
        if (const int e = Planned(Op::Open)) return e;
        const std::string real = job.place.folder + "/" + job.place.leaf;
        job.old.Reset(::open(real.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW));
        if (!job.old.Valid()) return LastError();
        // The name may have been given to something else since the stat.
        if (::fstat(job.old.Get(), &job.info) != 0) return LastError();
        if (const int e = KindOf(job.info)) return e;
        // A save of it that died half way is undone before anything is read.
        savejournal::RollBackFile(real, job.info);
        if (::fstat(job.old.Get(), &job.info) != 0) return LastError();
    }

    RemoveOurLeftovers(job);

    int e = 0;
    if (exists && job.info.st_nlink > 1) {
        e = SaveInPlace(job, used);
    } else {
        e = SaveReplacing(job, exists, used);
        if (e == NeedsCopy) e = SaveInPlace(job, used);
    }
    if (how) *how = used;
    return e;
}

}  // namespace

int Save(const std::string& path, std::span<const uint8_t> bytes, Tail tail, Method* how)
{
    Job job;
    job.bytes = bytes;
    job.tail = tail;
    return SaveJob(path, job, how);
}

int Save(const std::string& path, const std::function<int(Sink&)>& produce, Tail tail, Method* how)
{
    Job job;
    job.produce = &produce;
    job.tail = tail;
    return SaveJob(path, job, how);
}

}  // namespace fileops
