// POSIX file steps with exact error numbers, and the save that keeps a
// file's identity and never leaves it torn, with the test seam in front.
#include "io/fileops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>

namespace fileops {

namespace {

constexpr int OpKinds = 6;
// Inside only: the new file could not take the old one's identity.
constexpr int NeedsCopy = -100;

struct FaultState {
    std::vector<Fault> faults;
    std::array<int, OpKinds> calls{};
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

int Locate(const std::string& path, Place& place)
{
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

// An unnamed file in `dirfd` where the file system allows it, else our
// hidden name created afresh. `named` says which.
int CreateTemporary(int dirfd, const std::string& tmpName, mode_t mode, Fd& out, bool& named)
{
    const int fd = ::openat(dirfd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (fd >= 0) {
        out.Reset(fd);
        named = false;
        return 0;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT) return LastError();
    const int nfd = ::openat(dirfd, tmpName.c_str(), O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, mode);
    if (nfd < 0) return LastError();
    out.Reset(nfd);
    named = true;
    return 0;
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
    NewFile(int dirfd, std::string tmpName) : dirfd_(dirfd), tmpName_(std::move(tmpName)) {}
    ~NewFile()
    {
        fd_.Reset();
        if (tmpLinked_) ::unlinkat(dirfd_, tmpName_.c_str(), 0);
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    int Create(mode_t mode) { return CreateTemporary(dirfd_, tmpName_, mode, fd_, tmpLinked_); }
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
            int e = LinkUnnamed(fd_.Get(), dirfd_, tmpName_);
            if (e == EEXIST) {
                ::unlinkat(dirfd_, tmpName_.c_str(), 0);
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

int ReadUndo(Job& job, Undo& undo)
{
    undo.size = job.info.st_size;
    undo.head.resize(static_cast<std::size_t>(std::min<off_t>(undo.size, static_cast<off_t>(job.bytes.size()))));
    std::size_t got = 0;
    if (const int e = ReadAt(job.old.Get(), undo.head.data(), undo.head.size(), 0, got)) return e;
    if (got != undo.head.size()) return EIO;  // shrank under us
    return 0;
}

// No copy can be made beside the file: one write of the new bytes, then
// the sync; the smallest window a crash can hit.
int SaveInPlaceSingle(Job& job)
{
    if (const int e = Materialise(job)) return e;
    Undo undo;
    if (const int e = Planned(Op::Read)) return e;
    if (const int e = ReadUndo(job, undo)) return e;
    bool restored = true;
    if (const int e = WriteInPlace(job, undo, restored)) return e;
    if (const int e = Planned(Op::Close)) return e;  // the data is synced; the close cannot lose it
    return job.old.Close();
}

// Hard links, or an identity a new file cannot take: a complete synced copy
// of the old file is named `name~` first, the file is written in place, and
// the copy goes once the new bytes are synced. A crash in between leaves the
// copy, with all the old content, beside the file.
int SaveInPlaceWithCopy(Job& job, const std::string& tmpName, Method& how)
{
    if (const int e = Materialise(job)) return e;
    const std::string copyLeaf = job.place.leaf + "~";
    NewFile copy(job.dirfd, tmpName);
    if (const int e = Planned(Op::Open)) return e;
    if (const int e = copy.Create(0600)) {
        if (!NoRightToCreate(e)) return e;
        how = Method::InPlaceSingle;
        return SaveInPlaceSingle(job);
    }
    Undo undo;
    if (const int e = ReadUndo(job, undo)) return e;
    if (const int e = Planned(Op::Read)) return e;
    if (const int e = Planned(Op::Write)) return e;
    if (const int e = CopyKeepingHoles(job.old.Get(), copy.Get(), 0, job.info.st_size)) return e;
    if (const int e = Planned(Op::Flush)) return e;
    if (::fsync(copy.Get()) != 0) return LastError();
    if (const int e = Planned(Op::Commit)) return e;
    // A free copy name is taken in one step, so a kill leaves no hidden file.
    if (const int e = copy.Name(copyLeaf, false)) return e;
    auto dropCopy = [&] {
        ::unlinkat(job.dirfd, copyLeaf.c_str(), 0);
        SyncFolder(job.place.folder);
    };
    // The file is touched only once its copy is sure to be found.
    int e = SyncFolder(job.place.folder);
    if (!e) e = Planned(Op::Close);
    if (!e) e = copy.Close();
    if (e) {
        dropCopy();
        return e;
    }
    bool restored = true;
    e = WriteInPlace(job, undo, restored);
    // A copy is the only whole old file when the undo failed too: it stays.
    if (!e || restored) dropCopy();
    if (e) return e;
    job.old.Close();  // synced already
    return 0;
}

// The usual case: a complete new file with the old one's identity takes
// its place by rename (or takes a free name by link), so the name always
// holds a whole file.
int SaveReplacing(Job& job, bool exists, const std::string& tmpName, Method& how)
{
    NewFile out(job.dirfd, tmpName);
    // A new file gets the mode, group and ACL every new file in the folder gets.
    mode_t mode = 0666;
    if (exists) mode = 0600;
    // A planned failure is reported as it is; only a real refusal to create
    // a file in the folder turns to the write in place.
    if (const int e = Planned(Op::Open)) return e;
    int e = out.Create(mode);
    if (e) {
        if (!exists || !NoRightToCreate(e)) return e;
        how = Method::InPlaceSingle;
        return SaveInPlaceSingle(job);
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
        return "Read beyond end of file";
    case NotRegular:
        return "Datoteka ni navadna datoteka: " + name;
    case ENOENT:
        return "File not found";
    case ENAMETOOLONG:
    case EINVAL:
    case ENOTDIR:
        return "Invalid filename";
    case EMFILE:
    case ENFILE:
        return "Too many open files";
    // A folder where a file was expected is refused like a file one may
    // not touch, as the old desktop did.
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return "File access denied";
    case ENOSPC:
    case EDQUOT:
        return "Disk full";
    default:
        return "I/O error " + std::to_string(error);
    }
}

void InstallFaults(std::vector<Fault> faults)
{
    State().faults = std::move(faults);
    State().calls.fill(0);
}

void ResetFaults() { InstallFaults({}); }

int Calls(Op op) { return State().calls[static_cast<int>(op)]; }

std::string TemporaryName(const std::string& leaf)
{
    // Room for the additions within the usual 255-byte name limit. Built by
    // appending: GCC 12 at -O3 warns falsely (-Wrestrict) on "." + string.
    std::string name = ".";
    name.append(leaf, 0, 200);
    name += ".ploskvar-save";
    return name;
}

std::string CopyName(const std::string& path) { return path + "~"; }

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

int Reader::Size(uint64_t& size) const
{
    size = 0;
    if (fd_ < 0) return EBADF;
    struct stat info {};
    if (::fstat(fd_, &info) != 0) return LastError();
    size = static_cast<uint64_t>(info.st_size);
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

int SaveJob(const std::string& path, Job& job, Method* how)
{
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
    }

    // A save killed at the moment its new file had a name leaves that name.
    const std::string tmpName = TemporaryName(job.place.leaf);
    struct stat stale {};
    if (::fstatat(job.dirfd, tmpName.c_str(), &stale, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(stale.st_mode))
        ::unlinkat(job.dirfd, tmpName.c_str(), 0);

    int e = 0;
    if (exists && job.info.st_nlink > 1) {
        used = Method::InPlaceCopy;
        e = SaveInPlaceWithCopy(job, tmpName, used);
    } else {
        e = SaveReplacing(job, exists, tmpName, used);
        if (e == NeedsCopy) {
            used = Method::InPlaceCopy;
            e = SaveInPlaceWithCopy(job, tmpName, used);
        }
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
