// SPDX-License-Identifier: GPL-3.0-or-later
// POSIX file steps with exact error numbers, and the save that keeps a
// file's identity and never leaves it torn, with the test seam in front.
#include "storage/fileops.h"

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <deque>

#include "core/ports/texts.h"
#include "storage/fileops_internal.h"
#include "storage/journals/save_journal.h"

namespace fileops {

namespace detail {

namespace {

constexpr int OpKinds = 6;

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

}  // namespace

int InjectedFault(Op op)
{
    FaultState& s = State();
    const int n = ++s.calls[static_cast<int>(op)];
    for (const Fault& f : s.faults) {
        if (f.op != op) continue;
        if (n == f.nth || (f.persistent && n > f.nth)) return f.error;
    }
    return 0;
}

}  // namespace detail

using namespace detail;

namespace {

// Inside only: the new file could not take the old one's identity.
constexpr int NeedsCopy = -100;

// 0 for a regular file, EISDIR for a folder, NotRegular for anything else.
int KindOf(const struct stat& info)
{
    if (S_ISDIR(info.st_mode)) return EISDIR;
    return S_ISREG(info.st_mode) ? 0 : NotRegular;
}

// Copies [at, end) of `from` to the same place in `to` by plain reads and writes.
int CopyPlain(int from, int to, off_t at, off_t end)
{
    std::vector<uint8_t> chunk(std::size_t{256} * 1024);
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

bool NoRightToCreate(int e) { return e == EACCES || e == EPERM || e == EROFS; }

bool EndsWith(const std::string& s, const char* tail) { return durable::EndsWith(s, tail); }

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A link planted by someone else in a folder everyone may write (as /tmp)
// is not followed, as the kernel's protected_symlinks would refuse it: the
// link's owner must be the folder's owner or the one saving. The path is
// walked one component at a time, so every link met on the way is judged,
// not only the last one.
int CheckLinks(const std::string& path)
{
    std::deque<std::string> rest;
    auto push = [&rest](const std::string& p) {
        std::vector<std::string> parts;
        std::size_t at = 0;
        while (at <= p.size()) {
            const std::size_t slash = std::min(p.find('/', at), p.size());
            parts.push_back(p.substr(at, slash - at));
            at = slash + 1;
        }
        rest.insert(rest.begin(), parts.begin(), parts.end());
    };
    // The walked part, resolved: "" is the root.
    std::string done = !path.empty() && path[0] == '/' ? "" : ".";
    push(path);
    int hops = 0;
    while (!rest.empty()) {
        const std::string c = rest.front();
        rest.pop_front();
        if (c.empty() || c == ".") continue;
        if (c == "..") {
            if (done == "." || EndsWith(done, "/..") || done == "..")
                done += "/..";
            else if (!done.empty())
                done = FolderOf(done) == "/" ? "" : FolderOf(done);
            continue;
        }
        const std::string at = done + "/" + c;
        struct stat link {};
        if (::lstat(at.c_str(), &link) != 0) return 0;  // the open will say why
        if (!S_ISLNK(link.st_mode)) {
            done = at;
            continue;
        }
        if (++hops > 40) return ELOOP;
        const std::string folder = done.empty() ? "/" : done;
        struct stat dir {};
        if (::stat(folder.c_str(), &dir) != 0) return 0;
        if ((dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH) && link.st_uid != dir.st_uid &&
            link.st_uid != ::geteuid())
            return ForeignLink;
        std::vector<char> target(static_cast<std::size_t>(PATH_MAX) + 1);
        const ssize_t n = ::readlink(at.c_str(), target.data(), target.size() - 1);
        if (n < 0) return 0;
        const std::string to(target.data(), static_cast<std::size_t>(n));
        if (!to.empty() && to[0] == '/') done = "";
        push(to);
    }
    return 0;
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
    if (const int e = InjectedFault(Op::Open)) return e;
    int e = out.Create(mode);
    if (e) {
        if (!exists || !NoRightToCreate(e)) return e;
        return SaveInPlace(job, how);
    }
    if (exists && CopyIdentity(job.old.Get(), job.info, out.Get()) != 0) {
        how = Method::InPlaceJournalled;
        return NeedsCopy;
    }
    if ((e = InjectedFault(Op::Write)) != 0) return e;
    off_t written = static_cast<off_t>(job.bytes.size());
    if (job.produce) {
        FdSink sink(out.Get());
        if ((e = (*job.produce)(sink)) != 0) return e;
        written = sink.at;
    } else if ((e = WriteAt(out.Get(), job.bytes.data(), job.bytes.size(), 0)) != 0) {
        return e;
    }
    if (exists && job.tail == Tail::Keep) {
        if ((e = InjectedFault(Op::Read)) != 0) return e;
        const auto from = written;
        if (job.info.st_size > from) {
            if ((e = InjectedFault(Op::Write)) != 0) return e;
            if ((e = CopyKeepingHoles(job.old.Get(), out.Get(), from, job.info.st_size)) != 0) return e;
        }
    }
    if (exists) {
        e = InjectedFault(Op::Close);
        const int closed = job.old.Close();
        if (e || (e = closed) != 0) return e;
    }
    if ((e = InjectedFault(Op::Flush)) != 0) return e;
    if (::fsync(out.Get()) != 0) return LastError();
    if ((e = InjectedFault(Op::Name)) != 0) return e;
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
        case ShortRead: return Tr("Files", "Read beyond end of file");
        case NotRegular: return Tr("Files", "Datoteka ni navadna datoteka: ") + name;
        case ENOENT: return Tr("Files", "File not found");
        case ENAMETOOLONG:
        case EINVAL:
        case ENOTDIR: return Tr("Files", "Invalid filename");
        case EMFILE:
        case ENFILE: return Tr("Files", "Too many open files");
        // A folder where a file was expected is refused like a file one may
        // not touch, as the old desktop did.
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR: return Tr("Files", "File access denied");
        case ENOSPC:
        case EDQUOT: return Tr("Files", "Disk full");
        case EFBIG: return Tr("Files", "Datoteka bi presegla dovoljeno velikost: ") + name;
        case ELOOP: return Tr("Files", "Prevec simbolnih povezav: ") + name;
        case JournalBusy:
            return Tr("Files", "Datoteko shranjuje ali povraca drug program; poskusite znova pozneje: ") + name;
        case ForeignLink:
            return Tr("Files", "Shranjevanje skozi simbolno povezavo drugega uporabnika v skupni mapi je zavrnjeno: ") +
                   name;
        default: return Tr("Files", "I/O error ") + std::to_string(error);
    }
}

void InstallFaults(std::vector<Fault> faults)
{
    State().faults = std::move(faults);
    for (auto& c : State().calls) c = 0;
}

void ResetFaults() { InstallFaults({}); }

int Calls(Op op) { return State().calls[static_cast<int>(op)]; }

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
    if (const int e = InjectedFault(Op::Open)) return e;
    if (fd_ >= 0) return EINVAL;
    // Judged before opening: opening a device or a pipe can already do something.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return LastError();
    if (const int e = KindOf(info)) return e;
    if (!savejournal::RollBackFile(path, info)) return JournalBusy;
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
    if (const int e = InjectedFault(Op::Read)) return e;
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
    const int planned = InjectedFault(Op::Close);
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
        if (const int e = InjectedFault(Op::Open)) return e;
        const std::string real = job.place.folder + "/" + job.place.leaf;
        job.old.Reset(::open(real.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW));
        if (!job.old.Valid()) return LastError();
        // The name may have been given to something else since the stat.
        if (::fstat(job.old.Get(), &job.info) != 0) return LastError();
        if (const int e = KindOf(job.info)) return e;
        // A save of it that died half way is undone before anything is read.
        if (!savejournal::RollBackFile(real, job.info)) return JournalBusy;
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
