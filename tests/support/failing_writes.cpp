// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into the real program: the file named by PLOSKVAR_FAIL_WRITES_TO
// (the file there when the program starts) takes about half of the first
// write made to it, and every later write fails with EIO, as a disk that goes bad
// in the middle of a save. With PLOSKVAR_STOP_HALF_WAY set the program
// stops itself (SIGSTOP) right after that half instead, a save caught in
// the middle for its parent to look at and kill. Writes to every other
// file go through.
#include <dlfcn.h>
#include <errno.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace {

struct Target {
    bool known = false;
    dev_t dev = 0;
    ino_t ino = 0;
};

const Target& TheTarget()
{
    static const Target target = [] {
        Target t;
        struct stat info {};
        const char* path = std::getenv("PLOSKVAR_FAIL_WRITES_TO");
        if (path && ::stat(path, &info) == 0) t = {true, info.st_dev, info.st_ino};
        return t;
    }();
    return target;
}

bool IsTarget(int fd)
{
    const Target& t = TheTarget();
    struct stat info {};
    return t.known && ::fstat(fd, &info) == 0 && info.st_dev == t.dev && info.st_ino == t.ino;
}

std::atomic<int> writes{0};

// How many bytes of `count` this write to the target may take: of the first
// the whole pages in its first half (a write that the kernel stops, as a
// kill -9 does, stops between pages; the saves here start at offset 0),
// half of it when that is under a page; none after it (-1).
ssize_t Allowed(size_t count)
{
    if (writes++ != 0) return -1;
    const size_t pages = count / 2 / 4096 * 4096;
    return static_cast<ssize_t>(pages ? pages : count / 2);
}

// After the half: stopped here when asked to.
ssize_t Written(ssize_t n)
{
    if (writes == 1 && std::getenv("PLOSKVAR_STOP_HALF_WAY")) ::raise(SIGSTOP);
    return n;
}

template <typename F>
F Next(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t count)
{
    static const auto real = Next<ssize_t (*)(int, const void*, size_t)>("write");
    if (IsTarget(fd)) {
        const ssize_t n = Allowed(count);
        if (n <= 0) return errno = EIO, -1;
        return Written(real(fd, data, static_cast<size_t>(n)));
    }
    return real(fd, data, count);
}

ssize_t pwrite(int fd, const void* data, size_t count, off_t at)
{
    static const auto real = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    if (IsTarget(fd)) {
        const ssize_t n = Allowed(count);
        if (n <= 0) return errno = EIO, -1;
        return Written(real(fd, data, static_cast<size_t>(n), at));
    }
    return real(fd, data, count, at);
}

ssize_t pwrite64(int fd, const void* data, size_t count, off_t at) { return pwrite(fd, data, count, at); }

ssize_t writev(int fd, const struct iovec* parts, int n)
{
    static const auto real = Next<ssize_t (*)(int, const struct iovec*, int)>("writev");
    if (IsTarget(fd) && n > 0) return write(fd, parts[0].iov_base, parts[0].iov_len);
    return real(fd, parts, n);
}

ssize_t pwritev(int fd, const struct iovec* parts, int n, off_t at)
{
    static const auto real = Next<ssize_t (*)(int, const struct iovec*, int, off_t)>("pwritev");
    if (IsTarget(fd) && n > 0) return pwrite(fd, parts[0].iov_base, parts[0].iov_len, at);
    return real(fd, parts, n, at);
}

ssize_t pwritev64(int fd, const struct iovec* parts, int n, off_t at) { return pwritev(fd, parts, n, at); }

}  // extern "C"
