// SPDX-License-Identifier: GPL-3.0-or-later
// The save that writes the file itself, the bytes it changes journalled first.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "storage/fileops_internal.h"
#include "storage/save_journal.h"

namespace fileops::detail {

namespace {

class MemorySink : public Sink {
public:
    explicit MemorySink(std::vector<uint8_t>& into) : into_(into) {}
    int Write(std::span<const uint8_t> bytes) override
    {
        into_.insert(into_.end(), bytes.begin(), bytes.end());
        return 0;
    }

private:
    std::vector<uint8_t>& into_;
};

// Writing in place needs the whole content before the file is touched.
int Materialise(Job& job)
{
    if (!job.produce) return 0;
    MemorySink sink(job.produced);
    if (const int e = (*job.produce)(sink)) return e;
    job.bytes = job.produced;
    job.produce = nullptr;
    return 0;
}

// The old file's first bytes, kept in memory so a failed write in place
// can be undone.
struct Undo {
    std::vector<uint8_t> head;
    off_t size = 0;
};

int RestoreInPlace(int fd, const Undo& undo)
{
    if (const int e = WriteAt(fd, undo.head.data(), undo.head.size(), 0)) return e;
    if (::ftruncate(fd, undo.size) != 0) return LastError();
    return ::fsync(fd) == 0 ? 0 : LastError();
}

// The write in place itself: the new bytes, the sync, and for an export
// the cut to their size. A failure before the cut puts the old bytes back
// (`restored` says whether that worked); after the cut only the copy can.
int WriteInPlace(Job& job, const Undo& undo, bool& restored)
{
    restored = true;
    const int fd = job.old.Get();
    int e = Planned(Op::Write);
    if (!e) e = WriteAt(fd, job.bytes.data(), job.bytes.size(), 0);
    if (!e) e = Planned(Op::Flush);
    if (!e && ::fsync(fd) != 0) e = LastError();
    if (e) {
        restored = RestoreInPlace(fd, undo) == 0;
        return e;
    }
    const auto size = static_cast<off_t>(job.bytes.size());
    if (job.tail == Tail::Drop && undo.size > size) {
        if (::ftruncate(fd, size) != 0) {
            e = LastError();
            restored = RestoreInPlace(fd, undo) == 0;  // nothing was cut
            return e;
        }
        if (::fsync(fd) != 0) {
            restored = false;
            return LastError();
        }
    }
    return 0;
}

// The old bytes a save in place changes: the ones it overwrites, and for
// an export also the ones its cut drops.
int ReadUndo(Job& job, Undo& undo)
{
    undo.size = job.info.st_size;
    const off_t changed =
        job.tail == Tail::Drop ? undo.size : std::min<off_t>(undo.size, static_cast<off_t>(job.bytes.size()));
    undo.head.resize(static_cast<std::size_t>(changed));
    std::size_t got = 0;
    if (const int e = ReadAt(job.old.Get(), undo.head.data(), undo.head.size(), 0, got)) return e;
    if (got != undo.head.size()) return EIO;  // shrank under us
    return 0;
}

}  // namespace

int SaveInPlace(Job& job, Method& how)
{
    if (const int e = Materialise(job)) return e;
    Undo undo;
    if (const int e = Planned(Op::Read)) return e;
    if (const int e = ReadUndo(job, undo)) return e;
    const auto size = static_cast<off_t>(job.bytes.size());
    const off_t finalSize = job.tail == Tail::Drop ? size : std::max(undo.size, size);
    // Past a file-size limit neither the write nor putting the old bytes
    // back would get through: refused before anything changes.
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<rlim_t>(std::max(undo.size, size)) > limit.rlim_cur)
        return EFBIG;
    savejournal::Entry journal;
    if (journal.Begin(job.old.Get(), job.place.folder + "/" + job.place.leaf, undo.head, undo.size, job.bytes,
                      finalSize) == 0) {
        how = Method::InPlaceCopy;
    } else {
        how = Method::InPlaceSingle;
        savejournal::Say(savejournal::NoJournalText(job.shown));
    }
    // Planned before the write: once the new bytes are synced, the close cannot lose them.
    if (const int e = Planned(Op::Close)) return e;
    bool restored = true;
    if (const int e = WriteInPlace(job, undo, restored)) {
        // Only what was put back ends the journal; else the next open rolls back.
        if (!restored) journal.Keep();
        return e;
    }
    journal.Finish();
    job.old.Close();
    return 0;
}

}  // namespace fileops::detail
