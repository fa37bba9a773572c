// POSIX reads (exact error numbers) and QSaveFile writes (the old file is
// replaced only by a complete new one), with the test seam in front.
#include "io/fileops.h"

#include <QSaveFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

namespace fileops {

namespace {

constexpr int OpKinds = 6;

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

// Qt reports failures without a number now and then; never call one a success.
int LastError()
{
    return errno != 0 ? errno : EIO;
}

}  // namespace

std::string ErrorText(int error)
{
    switch (error) {
    case ShortRead:
        return "Read beyond end of file";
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

// ---- Reader ----

Reader::~Reader()
{
    if (fd_ >= 0) ::close(fd_);
}

int Reader::Open(const std::string& path)
{
    if (const int e = Planned(Op::Open)) return e;
    if (fd_ >= 0) return EINVAL;
    // Non-blocking, so a pipe given as a name cannot hang the program.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return LastError();
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int e = LastError();
        ::close(fd);
        return e;
    }
    if (S_ISDIR(info.st_mode)) {
        ::close(fd);
        return EISDIR;
    }
    fd_ = fd;
    regular_ = S_ISREG(info.st_mode);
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
            if (errno == EAGAIN) break;  // an empty pipe: nothing more to read
            return LastError();
        }
        got += static_cast<std::size_t>(n);
    }
    return 0;
}

int Reader::SeekTo(long long offset)
{
    if (fd_ < 0) return EBADF;
    if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) return LastError();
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

// ---- AtomicWriter ----

AtomicWriter::AtomicWriter() = default;

AtomicWriter::~AtomicWriter() { Cancel(); }

int AtomicWriter::Open(const std::string& path)
{
    if (const int e = Planned(Op::Open)) return e;
    if (file_) return EINVAL;
    // QSaveFile refuses these itself, but without an error number.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return EISDIR;
        if (::access(path.c_str(), W_OK) != 0) return LastError();
    } else if (errno != ENOENT) {
        return LastError();
    }
    auto file = std::make_unique<QSaveFile>(QString::fromStdString(path));
    file->setDirectWriteFallback(false);  // never write into the old file itself
    errno = 0;
    if (!file->open(QIODevice::WriteOnly)) return LastError();
    file_ = std::move(file);
    return 0;
}

int AtomicWriter::Write(const uint8_t* data, std::size_t size)
{
    if (const int e = Planned(Op::Write)) return e;
    if (!file_) return EBADF;
    errno = 0;
    const qint64 n = file_->write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    return n == static_cast<qint64>(size) ? 0 : LastError();
}

int AtomicWriter::Flush()
{
    if (const int e = Planned(Op::Flush)) return e;
    if (!file_) return EBADF;
    errno = 0;
    return file_->flush() ? 0 : LastError();
}

int AtomicWriter::Commit()
{
    if (const int e = Planned(Op::Commit)) {
        Cancel();
        return e;
    }
    if (!file_) return EBADF;
    errno = 0;
    const bool ok = file_->commit();
    const int e = ok ? 0 : LastError();
    file_.reset();  // after a failed commit QSaveFile has removed its temporary file
    return e;
}

void AtomicWriter::Cancel()
{
    if (!file_) return;
    file_->cancelWriting();
    file_.reset();  // destroying an uncommitted QSaveFile removes the temporary file
}

}  // namespace fileops
