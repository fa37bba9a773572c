// SPDX-License-Identifier: GPL-3.0-or-later
// The save of every file but our journals (the picture, exports, bitmaps,
// the settings; a batch's grouped outputs in storage/batch_save.h), and
// the reads of pictures and imports, behind one thin fault seam so that tests can make the N-th open, read, write,
// flush, name or close fail.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace fileops {

// Every operation returns 0 on success or the operating system's error
// number; ShortRead marks a file that ended before the bytes asked for,
// NotRegular a pipe, device or socket where a file was expected,
// ForeignLink a symlink another user planted in a folder everyone may write,
// JournalBusy a file whose save or rollback another process still runs.
constexpr int ShortRead = -1;
constexpr int NotRegular = -2;
constexpr int ForeignLink = -3;
constexpr int JournalBusy = -4;

// The text the error box shows for a failed file step; `name` is the file
// as the user chose it, for the failures that name it.
std::string ErrorText(int error, const std::string& name = {});

// Name: the step that gives the finished new file its name (rename or link).
enum class Op { Open, Read, Write, Flush, Name, Close };

// A planned failure: the `nth` call of kind `op` counted from installation
// (1 = the first) fails with `error`; a persistent one also fails every
// later call of that kind.
struct Fault {
    Op op = Op::Open;
    int nth = 1;
    int error = EIO;
    bool persistent = false;
};

void InstallFaults(std::vector<Fault> faults);  // also restarts the counts
void ResetFaults();
// Calls of `op` made since the last InstallFaults/ResetFaults.
int Calls(Op op);

// Installs faults for one scope and removes them again at its end.
class FaultScope {
public:
    explicit FaultScope(std::vector<Fault> faults) { InstallFaults(std::move(faults)); }
    ~FaultScope() { ResetFaults(); }
    FaultScope(const FaultScope&) = delete;
    FaultScope& operator=(const FaultScope&) = delete;
};

// A regular file opened for reading; anything else is refused before it is
// opened. Counts: Open, Read (each call), Close.
class Reader {
public:
    Reader() = default;
    ~Reader();  // closes quietly when Close was not called
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    int Open(const std::string& path);
    // Reads until `size` bytes are in or the file ends; `got` says how many.
    int Read(uint8_t* into, std::size_t size, std::size_t& got);
    // The open file's size by fstat.
    int Size(uint64_t& size) const;
    int Close();

private:
    int fd_ = -1;
};

// What an existing file beyond the new bytes becomes.
enum class Tail { Keep, Drop };

// How a save reached the disk (for the tests and the notes).
enum class Method {
    Replaced,           // a complete new file renamed over the name (or linked as a new name)
    InPlaceJournalled,  // written in place while the bytes it changed lay in the synced rollback journal
    InPlaceSingle       // written in place with one write: no journal could be written
};

// Writes `bytes` as the start of the regular file at `path` (a symlink is
// followed and kept, unless another user planted it in a sticky folder
// everyone may write) and syncs the file and its folder before returning 0.
// The file keeps its owner, group, mode, ACLs, extended attributes and hard
// links. A failure leaves the old file and the folder as they were; a
// crash leaves the old or the new content once the next open or save has
// rolled back (storage/save_journal.h). No file this save did not make is
// removed, replaced or cut. Counts: Open (old file, then the new file),
// Read and Write (each step), Flush (each sync of data), Name (the step
// that names the new file), Close (the old file).
int Save(const std::string& path, std::span<const uint8_t> bytes, Tail tail, Method* how = nullptr);

// Where a producer writes the new content, in order.
class Sink {
public:
    virtual ~Sink() = default;
    virtual int Write(std::span<const uint8_t> bytes) = 0;  // 0 or an error number
};
// Save with content made while it is written, so a large file need not be
// held in memory twice; the same rules and counts as above (the producer's
// writes count as one Write). `produce` returns 0 or an error number.
int Save(const std::string& path, const std::function<int(Sink&)>& produce, Tail tail, Method* how = nullptr);

// A fresh hidden name for a save's new file in the moment before it takes
// the place of the file `leaf`: the leaf's first 200 bytes at most, a part
// of its own and a mark made with this user's key, so a stale one left by
// a killed save is known as ours and removed by the next save of the leaf.
std::string TemporaryName(const std::string& leaf);
bool IsOurTemporaryName(const std::string& leaf, const std::string& name);
// The part of `leaf` a hidden name begins with.
std::string LeafPart(const std::string& leaf);

// A file-size limit (ulimit -f) then makes a write fail with EFBIG, said
// like any other failure, instead of ending the program.
void IgnoreFileSizeSignal();

}  // namespace fileops
