// The file operations of the picture file code, behind one thin seam so that
// tests can make the N-th open, read, write, flush, commit or close fail.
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
// NotRegular a pipe, device or socket where a file was expected.
constexpr int ShortRead = -1;
constexpr int NotRegular = -2;

// The text the error box shows for a failed file step; `name` is the file
// as the user chose it, for the failures that name it.
std::string ErrorText(int error, const std::string& name = {});

enum class Op { Open, Read, Write, Flush, Commit, Close };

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
    Replaced,      // a complete new file renamed over the name (or linked as a new name)
    InPlaceCopy,   // written in place while a synced copy of the old file lay beside it
    InPlaceSingle  // written in place with one write: no copy could be made beside it
};

// Writes `bytes` as the start of the regular file at `path` (a symlink is
// followed and kept) and syncs the file and its folder before returning 0.
// The file keeps its owner, group, mode, ACLs, extended attributes and hard
// links. A failure leaves the old file and the folder as they were. Counts:
// Open (old file, then the new or copy file), Read and Write (each step),
// Flush (each sync of data), Commit (the step that names the new file or
// the copy), Close (the old file, or the copy once it is named).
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

// The hidden name a save gives its new file for the moment before it takes
// the place of the old one; a stale one is removed by the next save.
std::string TemporaryName(const std::string& leaf);
// The copy of the old file kept while a file is written in place.
std::string CopyName(const std::string& path);

}  // namespace fileops
