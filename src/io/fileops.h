// The file operations of the picture file code, behind one thin seam so that
// tests can make the N-th open, read, write, flush, commit or close fail.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QSaveFile;

namespace fileops {

// Every operation returns 0 on success or the operating system's error
// number; ShortRead marks a file that ended before the bytes asked for.
constexpr int ShortRead = -1;

// The text the error box shows for a failed file step.
std::string ErrorText(int error);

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

// A file opened for reading. Counts: Open, Read (each call), Close.
class Reader {
public:
    Reader() = default;
    ~Reader();  // closes quietly when Close was not called
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    int Open(const std::string& path);
    // Reads until `size` bytes are in or the file ends; `got` says how many.
    int Read(uint8_t* into, std::size_t size, std::size_t& got);
    // Moves the read position to `offset` (not counted: it cannot fail on
    // an open regular file).
    int SeekTo(long long offset);
    // True when the open file is a regular file (not a pipe or a device).
    bool IsRegular() const { return regular_; }
    int Close();

private:
    int fd_ = -1;
    bool regular_ = false;
};

// A file replaced as a whole: written to a temporary file in the same
// folder that takes the target's place on Commit, keeping the target's
// permissions. Until Commit succeeds the target is untouched, and a writer
// dropped without Commit leaves no temporary file behind.
// Counts: Open, Write (each call), Flush, Commit.
class AtomicWriter {
public:
    AtomicWriter();
    ~AtomicWriter();
    AtomicWriter(const AtomicWriter&) = delete;
    AtomicWriter& operator=(const AtomicWriter&) = delete;

    int Open(const std::string& path);
    int Write(const uint8_t* data, std::size_t size);
    int Flush();
    int Commit();
    // Drops the temporary file; the target stays as it was.
    void Cancel();

private:
    std::unique_ptr<QSaveFile> file_;
};

}  // namespace fileops
