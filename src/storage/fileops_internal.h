// SPDX-License-Identifier: GPL-3.0-or-later
// What the pieces of the save share (storage/fileops.cpp, save_in_place.cpp,
// file_identity.cpp, hidden_names.cpp and the batch save); not for use elsewhere.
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

#include "storage/durable.h"
#include "storage/fileops.h"

namespace fileops::detail {

// The fault seam: counts the call and answers the planned failure for it, if any.
int InjectedFault(Op op);

using durable::Fd;
using durable::LastError;
using durable::ReadAt;
using durable::SyncFolder;
using durable::WriteAt;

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
// The same for the files `leaves` of the folder `dirfd`, with one reading
// of the folder (the batch's outputs).
void RemoveOurLeftovers(int dirfd, const std::vector<std::string>& leaves);

// Hard links, an identity a new file cannot take, or a folder where no new
// file can be made: the file itself is written, with the bytes it loses in
// the rollback journal first, so a crash at any moment leaves the old or
// the new content once the next open has rolled back. Where no journal can
// be written the save says so and makes one write and a sync.
int SaveInPlace(Job& job, Method& how);

}  // namespace fileops::detail
