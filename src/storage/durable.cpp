// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/durable.h"

#include <QCryptographicHash>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>  // renameat2
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <thread>

namespace durable {

namespace {

// There is no terminating zero, so sizeof Magic is exactly the length written and compared.
constexpr char Magic[8] = {'P', 'L', 'S', 'K', 'V', 'J', 'R', 'N'};

// Loops because getrandom may deliver fewer bytes than asked or be interrupted by a signal. On
// false the buffer may be partly filled.
bool Random(uint8_t* into, std::size_t size)
{
    while (size > 0) {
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

// Reads the lowest byte first, whatever the machine's own order: 34 12 in hex gives 0x1234. The
// result holds at most 8 bytes.
uint64_t Get(const uint8_t* p, int bytes)
{
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t{p[i]} << (8 * i);
    return v;
}

}  // namespace

// Zero means success to the callers, so a failure that left errno at zero is reported as EIO.
int LastError() { return errno != 0 ? errno : EIO; }

// Writes all of `size` or returns an error; a short write goes on from where it stopped. After an
// error some of the bytes may already be in the file.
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

// Reaching the end of the file early is not an error: the result is 0 with `got` below `size`, so
// a caller that needs every byte must compare the two.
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

// Unlike WriteAt, this writes at the descriptor's own position and moves it, so the order of calls
// decides the layout.
int Append(int fd, const uint8_t* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return LastError();
        }
        if (n == 0) return EIO;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

int SyncFolder(int dirfd)
{
    // Some file systems cannot sync a folder at all.
    return ::fsync(dirfd) == 0 || errno == EINVAL || errno == EROFS ? 0 : LastError();
}

int SyncFolder(const std::string& folder)
{
    // A folder we may not read cannot be synced; its entries did not change then.
    const Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.Valid()) return 0;
    return SyncFolder(fd.Get());
}

int MakeFolders(const std::string& path)
{
    // Creates each leading part in turn: "/a/b" makes "/a", then "/a/b". Starting at 1 skips the
    // root slash.
    for (std::size_t at = 1; at <= path.size(); ++at) {
        if (at != path.size() && path[at] != '/') continue;
        const std::string part = path.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return LastError();
    }
    struct stat info {};
    // EEXIST above may have come from a plain file of that name, so the end result is checked
    // here.
    if (::stat(path.c_str(), &info) != 0) return LastError();
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

std::string StateFolder()
{
    // A relative value is ignored, as it would depend on the current folder. With neither variable
    // usable the result is empty, which UserKey takes as having no folder.
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/') return std::string(state) + "/ploskvar";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/state/ploskvar";
    return {};
}

bool EndsWith(std::string_view s, std::string_view tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::vector<std::string> Names(int dirfd, std::string_view prefix, std::string_view suffix)
{
    std::vector<std::string> names;
    // closedir closes the descriptor it was given, so a duplicate is handed over and the caller's
    // stays open. The two share one read position.
    const int copy = ::dup(dirfd);
    if (copy < 0) return names;
    DIR* d = ::fdopendir(copy);
    if (!d) {
        ::close(copy);
        return names;
    }
    // From the start, also when this descriptor was read before.
    ::rewinddir(d);
    while (const dirent* e = ::readdir(d)) {
        const std::string_view n = e->d_name;
        if (n.substr(0, prefix.size()) == prefix && EndsWith(n, suffix)) names.emplace_back(n);
    }
    ::closedir(d);
    return names;
}

Locked TryLock(int fd)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Locked::Yes;
    // Busy means another open of the file holds the lock and a retry may succeed; LockWithin gives
    // up at once on Failed.
    return errno == EWOULDBLOCK ? Locked::Busy : Locked::Failed;
}

Locked LockWithin(int fd, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const Locked got = TryLock(fd);
        // The lock is tried before the time is checked, so a limit of zero still makes one
        // attempt.
        if (got != Locked::Busy || std::chrono::steady_clock::now() >= end) return got;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::string KeepAside(const std::string& path, int firstNumber)
{
    // The first round, one below firstNumber, tries the name without a number. With firstNumber 2
    // the names are ".damaged", ".damaged.2" and so on up to ".damaged.999"; then the result is
    // empty.
    for (int n = firstNumber - 1; n < firstNumber + 998; ++n) {
        std::string to = path + ".damaged";
        if (n >= firstNumber) to += '.' + std::to_string(n);
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return to;
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) return {};
        // A file system without the flag: a hard link never replaces a file.
        if (::link(path.c_str(), to.c_str()) == 0) {
            ::unlink(path.c_str());
            return to;
        }
        if (errno == EEXIST) continue;
        return {};
    }
    return {};
}

std::string RandomHex()
{
    uint64_t v = 0;
    if (!Random(reinterpret_cast<uint8_t*>(&v), sizeof v)) v = static_cast<uint64_t>(::getpid()) << 32 ^ ::clock();
    char b[17];
    // Leading zeros keep the text at 16 digits, which with the terminator fill the 17 bytes.
    std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(v));
    return b;
}

std::array<uint8_t, 32> UserKey()
{
    using Key = std::array<uint8_t, 32>;
    static std::mutex m;
    static std::string keyFolder;
    static Key key{};
    static bool ready = false;
    const std::lock_guard<std::mutex> lock(m);
    const std::string folder = StateFolder();
    // The key is kept per folder, so a change of the environment variables makes the next call
    // look it up again. The mutex covers the whole lookup, so threads of one process agree on the
    // key.
    if (ready && keyFolder == folder) return key;
    keyFolder = folder;
    ready = true;
    bool found = false;
    if (!folder.empty() && MakeFolders(folder) == 0) {
        const Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        // O_EXCL lets just one process create the file; any other fails here and reads the
        // existing key below.
        int fd = dir.Valid() ? ::openat(dir.Get(), "save-key", O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)
                             : -1;
        if (fd >= 0) {
            Key fresh{};
            // Written whole and synced before it is trusted: a half key is refused below.
            if (Random(fresh.data(), fresh.size()) && WriteAt(fd, fresh.data(), fresh.size(), 0) == 0 &&
                ::fsync(fd) == 0) {
                key = fresh;
                found = true;
            }
            ::close(fd);
        } else if (dir.Valid() && (fd = ::openat(dir.Get(), "save-key", O_RDONLY | O_NOFOLLOW | O_CLOEXEC)) >= 0) {
            Key got{};
            std::size_t n = 0;
            struct stat info {};
            // An existing key counts only if this user owns the file and all 32 bytes could be
            // read.
            if (::fstat(fd, &info) == 0 && info.st_uid == ::geteuid() &&
                ReadAt(fd, got.data(), got.size(), 0, n) == 0 && n == got.size()) {
                key = got;
                found = true;
            }
            ::close(fd);
        }
    }
    // A key drawn here is not written to the file, so it lasts only within this process.
    if (!found && !Random(key.data(), key.size())) {
        const QByteArray fixed = QCryptographicHash::hash({}, QCryptographicHash::Sha256);
        std::memcpy(key.data(), fixed.constData(), key.size());
    }
    return key;
}

uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t crc)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Inverting at both ends lets a checksum be continued: passing the result for one block as
    // `crc` with the next block gives the checksum of both joined.
    uint32_t c = crc ^ 0xFFFFFFFFu;
    for (const uint8_t b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void Put(std::vector<uint8_t>& out, uint64_t v, int bytes)
{
    // Lowest byte first, the order Get reads: 0x1234 in 4 bytes becomes 34 12 00 00 in hex.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Put(std::vector<uint8_t>& out, std::span<const uint8_t> bytes)
{
    out.insert(out.end(), bytes.begin(), bytes.end());
}

bool Cursor::Take(uint64_t& v, int bytes)
{
    // On a short input neither the position nor `v` changes.
    if (Left() < static_cast<std::size_t>(bytes)) return false;
    v = Get(in_.data() + at_, bytes);
    at_ += static_cast<std::size_t>(bytes);
    return true;
}

bool Cursor::Take(std::span<const uint8_t>& s, uint64_t n)
{
    if (Left() < n) return false;
    // This is a view into the input, not a copy, so the underlying bytes must outlive it. `n` was
    // compared at full width above, so the narrowing cast loses nothing.
    s = in_.subspan(at_, static_cast<std::size_t>(n));
    at_ += static_cast<std::size_t>(n);
    return true;
}

void PutHeader(std::vector<uint8_t>& out, Kind kind)
{
    const std::size_t at = out.size();
    out.insert(out.end(), Magic, Magic + sizeof Magic);
    Put(out, static_cast<uint32_t>(kind), 4);
    Put(out, FrameVersion, 4);
    // The checksum covers the 8 magic bytes, the kind and the version, 16 bytes in all, and so
    // lands at offset 16, where FrameReader::Header looks for it.
    Put(out, Crc32(std::span(out).subspan(at, 16)), 4);
}

void PutEntry(std::vector<uint8_t>& out, std::span<const uint8_t> payload)
{
    const std::size_t at = out.size();
    // Holds the place of the length, which CloseEntry fills in once the payload is there.
    Put(out, 0, 4);
    Put(out, payload);
    CloseEntry(out, at);
}

// `at` is where the four length bytes were reserved, and the payload must run from there to the
// end of `out`. With `at` 20 and 34 bytes in `out`, the length is 10. The checksum is taken after
// the length is filled in, so it covers both.
void CloseEntry(std::vector<uint8_t>& out, std::size_t at)
{
    const std::size_t length = out.size() - at - 4;
    for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(length >> (8 * i));
    Put(out, Crc32(std::span(out).subspan(at)), 4);
}

bool FrameReader::Header(Kind kind)
{
    // A refused header leaves the position at 0; only an accepted one moves it to the first entry.
    at_ = 0;
    if (file_.size() < HeaderSize || std::memcmp(file_.data(), Magic, sizeof Magic) != 0) return false;
    if (Get(file_.data() + 16, 4) != Crc32(file_.first(16))) return false;
    if (Get(file_.data() + 8, 4) != static_cast<uint32_t>(kind) || Get(file_.data() + 12, 4) != FrameVersion)
        return false;
    at_ = HeaderSize;
    return true;
}

// Steps over one entry and returns its payload as a view into the file's bytes. Torn leaves the
// position and `payload` unchanged, so at_ still marks the end of the last whole entry.
FrameReader::Next FrameReader::Take(std::span<const uint8_t>& payload, std::size_t maxLength)
{
    const std::size_t left = file_.size() - at_;
    if (left == 0) return Next::End;
    if (left < EntryOverhead) return Next::Torn;
    const std::size_t length = Get(file_.data() + at_, 4);
    // The length is not yet covered by a checked sum, so it is bounded before use. Subtracting
    // from `left`, which is at least EntryOverhead here, cannot wrap, while adding to a huge
    // length could.
    if (length > maxLength || left - EntryOverhead < length) return Next::Torn;
    const auto framed = file_.subspan(at_, 4 + length);
    if (Crc32(framed) != Get(file_.data() + at_ + 4 + length, 4)) return Next::Torn;
    payload = framed.subspan(4);
    at_ += EntryOverhead + length;
    return Next::Entry;
}

bool StartsLikeHeader(std::span<const uint8_t> bytes)
{
    // Input shorter than the magic is compared as far as it goes, so a header cut off after three
    // bytes still matches, and so does empty input.
    const std::size_t n = std::min(bytes.size(), sizeof Magic);
    return n == 0 || std::memcmp(bytes.data(), Magic, n) == 0;
}

}  // namespace durable
