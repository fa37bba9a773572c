// SPDX-License-Identifier: GPL-3.0-or-later
// What the pieces of the save share (io/fileops*.cpp, the two journals
// and the batch save); not for use elsewhere.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "storage/fileops.h"

namespace fileops::detail {

// Counts the call and answers the planned failure for it, if any.
int Planned(Op op);
// Never call a failure a success, even when errno was not set.
int LastError();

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

int WriteAt(int fd, const uint8_t* data, std::size_t size, off_t at);
int ReadAt(int fd, uint8_t* into, std::size_t size, off_t at, std::size_t& got);
// Makes a folder's entries durable; 0 where that cannot be done or is not needed.
int SyncFolder(const std::string& folder);

// Where the file really lives: a symlink is followed, so it stays a link.
struct Place {
    std::string folder;
    std::string leaf;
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

// Makes `to` what `old` is: owner, group, attributes, mode. 0 when all of it held.
int CopyIdentity(int old, const struct stat& info, int to);

// Tries to take a fresh hidden name a few times: another save may have
// drawn the same one, and a name someone else made is never replaced.
constexpr int NameTries = 8;

// An unnamed file in `dirfd` where the file system allows it, else a fresh
// hidden name of ours created exclusively. `named` says which. Locked while
// it lives, so a leftover of ours is told from a save still running.
int CreateTemporary(int dirfd, const std::string& leaf, std::string& tmpName, mode_t mode, Fd& out, bool& named);
// Gives the unnamed file `fd` the name `name` in `dirfd`.
int LinkUnnamed(int fd, int dirfd, const std::string& name);
// A save killed between naming its finished new file and the rename
// leaves it under a hidden name. Only names that carry our key's mark for
// this file, hold a regular file of ours and whose save is not running
// (its lock is free) are removed.
void RemoveOurLeftovers(const Job& job);

// Hard links, an identity a new file cannot take, or a folder where no new
// file can be made: the file itself is written, with the bytes it loses in
// the rollback journal first, so a crash at any moment leaves the old or
// the new content once the next open has rolled back. Where no journal can
// be written the save says so and makes one write and a sync.
int SaveInPlace(Job& job, Method& how);

}  // namespace fileops::detail
