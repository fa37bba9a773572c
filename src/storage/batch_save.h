// SPDX-License-Identifier: GPL-3.0-or-later
// Many files saved together: after a crash each one is still its old
// content or its whole new one, as with fileops::Save, but a group's data
// is made durable with one round of syncs before any of it is named, and
// each folder is synced once per group instead of once per file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "storage/fileops.h"

namespace batchsave {

// How the data of a group reaches the disk before the files are named.
enum class Durability {
    Files,      // each file's data, all started at once, then waited for
    FileSystem  // syncfs of each file system the group writes to
};

struct Options {
    Durability durability = Durability::Files;
    // Threads that name the files of a group.
    unsigned threads = 1;
    // For the tests: a planned failure (an error number, or 0) of the data
    // sync of one output, and of the sync of one folder.
    std::function<int(const std::string& path)> dataSyncFault;
    std::function<int(const std::string& folder)> folderSyncFault;
};

// One output written as a file nobody can see yet, or kept for the single
// save when it is anything but a plain new file or a plain file of ours
// (a symlink, hard links, another owner, extended attributes, a tail to
// keep, a folder we may not create in).
class Staged {
public:
    Staged() = default;
    ~Staged();
    Staged(Staged&& other) noexcept;
    Staged& operator=(Staged&& other) noexcept;
    Staged(const Staged&) = delete;
    Staged& operator=(const Staged&) = delete;

    const std::string& Path() const { return path_; }
    // False when the output goes through fileops::Save when it is published.
    bool Grouped() const { return fd_ >= 0; }

private:
    friend Staged Stage(const std::string& path, std::vector<uint8_t> bytes, fileops::Tail tail);
    friend std::vector<int> Publish(std::span<Staged> group, const Options& options);
    friend int Name(Staged& s);
    void Release();

    std::string path_, folder_, leaf_;
    std::string tmp_;             // the hidden name this output has or will take
    std::vector<uint8_t> bytes_;  // only for the single save
    fileops::Tail tail_ = fileops::Tail::Drop;
    int fd_ = -1;
    bool replaces_ = false;   // an old file of that name is replaced
    bool namedTemp_ = false;  // no unnamed files here: it has the hidden name
};

// Writes `bytes` for `path` without making them visible. Safe to call from
// several threads at once, for different paths.
[[nodiscard]] Staged Stage(const std::string& path, std::vector<uint8_t> bytes, fileops::Tail tail);

// Makes the group's data durable, names the files, then syncs each folder
// once; the outputs kept aside are saved one by one. Returns, for each
// output in order, 0 or the error number its failure is reported with: a
// failed data sync fails every output it covers, none of which is named; a
// failed folder sync fails the outputs named in that folder.
std::vector<int> Publish(std::span<Staged> group, const Options& options = {});

// How many outputs one group holds at most: 256, fewer when the limit of
// open files is low.
std::size_t GroupLimit();

// Makes room in the process's descriptor table for two staged groups, so
// that it never grows while a batch's threads run: a table shared by
// several threads grows only after every core has left it (an RCU grace
// period, 5-15 ms on a virtual machine), and every thread opening a file
// waits that long. Call it before the threads start; a failure only costs
// that time.
void ReserveDescriptors();

}  // namespace batchsave
