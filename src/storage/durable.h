// SPDX-License-Identifier: GPL-3.0-or-later
// The small kit that our own durable files are written and read with (the
// saves, both journals, the remembered settings): exact error numbers, one
// frame format, one checksum, one lock, one way to keep a file aside.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace durable {

// errno, never 0: a failure is never called a success.
int LastError();

// A descriptor that closes itself.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { Reset(); }
    Fd(Fd&& other) noexcept : fd_(other.Release()) {}
    Fd& operator=(Fd&& other) noexcept
    {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    void Reset(int fd = -1)
    {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    int Release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes and reports the close's own failure.
    int Close()
    {
        const int fd = Release();
        return fd >= 0 && ::close(fd) != 0 ? LastError() : 0;
    }

private:
    int fd_ = -1;
};

// Loops that end only when all is done or with the error number: 0 or errno.
int WriteAt(int fd, const uint8_t* data, std::size_t size, off_t at);
// Reads until `size` bytes are in or the file ends; `got` says how many.
int ReadAt(int fd, uint8_t* into, std::size_t size, off_t at, std::size_t& got);
// Writes at the descriptor's position (an append for O_APPEND).
int Append(int fd, const uint8_t* data, std::size_t size);

// Makes a folder's entries durable; 0 where that cannot be done or is not needed.
int SyncFolder(const std::string& folder);
int SyncFolder(int dirfd);
// Makes `path` and the folders above it (mode 0700); 0 or an error number.
int MakeFolders(const std::string& path);
// $XDG_STATE_HOME/ploskvar, else ~/.local/state/ploskvar; "" when neither is known.
std::string StateFolder();
// The names in the folder `dirfd` that start with `prefix` and end with `suffix`.
std::vector<std::string> Names(int dirfd, std::string_view prefix, std::string_view suffix);
bool EndsWith(std::string_view s, std::string_view tail);

// flock, exclusive. TryLock never waits; LockWithin waits at most `limit`.
enum class Locked { Yes, Busy, Failed };
Locked TryLock(int fd);
Locked LockWithin(int fd, std::chrono::milliseconds limit);

// Moves `path` to the first free "PATH.damaged", then "PATH.damaged.N" from
// N = `firstNumber` on, never over a file that exists; the new path, "" when
// it could not be moved. (The settings count from 1, the journals from 2, as
// the names already on users' disks do.)
std::string KeepAside(const std::string& path, int firstNumber);

// 16 random hex digits.
std::string RandomHex();
// A key of this user's, kept in the state folder, that marks a hidden file
// as made by one of our saves (a process-local one when there is no folder).
std::array<uint8_t, 32> UserKey();

// The one checksum: CRC-32 (IEEE), continued from `crc` when given.
uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t crc = 0);

// Little-endian fields, whatever the machine.
void Put(std::vector<uint8_t>& out, uint64_t v, int bytes);
void Put(std::vector<uint8_t>& out, std::span<const uint8_t> bytes);

class Cursor {
public:
    explicit Cursor(std::span<const uint8_t> in) : in_(in) {}
    bool Take(uint64_t& v, int bytes);
    bool Take(std::span<const uint8_t>& s, uint64_t n);
    std::size_t Left() const { return in_.size() - at_; }

private:
    std::span<const uint8_t> in_;
    std::size_t at_ = 0;
};

// The frame format of our journals. A file is a header, then entries:
//   header: "PLSKVJRN", kind (4), version (4), CRC-32 of those 16 bytes (4)
//   entry:  payload length (4), payload, CRC-32 of length and payload (4)
enum class Kind : uint32_t { SaveJournal = 1, RecoveryJournal = 2 };
inline constexpr uint32_t FrameVersion = 2;
inline constexpr std::size_t HeaderSize = 20;
inline constexpr std::size_t EntryOverhead = 8;

void PutHeader(std::vector<uint8_t>& out, Kind kind);
// Frames `payload` as one entry.
void PutEntry(std::vector<uint8_t>& out, std::span<const uint8_t> payload);
// Frames the `length` bytes that follow a 4-byte gap at `at` in `out`: fills
// the length in and appends the checksum.
void CloseEntry(std::vector<uint8_t>& out, std::size_t at);

class FrameReader {
public:
    explicit FrameReader(std::span<const uint8_t> file) : file_(file) {}
    // Whether the file starts with a good header of `kind` in this version.
    bool Header(Kind kind);
    enum class Next { Entry, End, Torn };
    // The next entry's payload, at most `maxLength` bytes long; Torn for a
    // cut, a longer or a damaged entry (nothing after it is read).
    Next Take(std::span<const uint8_t>& payload, std::size_t maxLength);
    std::size_t Offset() const { return at_; }

private:
    std::span<const uint8_t> file_;
    std::size_t at_ = 0;
};

// Whether `bytes` begin like a frame header (all of them, when shorter).
bool StartsLikeHeader(std::span<const uint8_t> bytes);

}  // namespace durable
