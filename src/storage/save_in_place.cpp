// SPDX-License-Identifier: GPL-3.0-or-later
// The save journalled in place: it writes the file itself, the bytes it
// changes in the rollback journal first.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "storage/fileops_internal.h"
#include "storage/journals/save_journal.h"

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

// The bytes a save in place changes or cuts, kept in memory so a failed
// write in place can be undone.
struct OldBytes {
    std::vector<uint8_t> head;
    off_t size = 0;
};

int RestoreInPlace(int fd, const OldBytes& oldBytes)
{
    if (const int e = WriteAt(fd, oldBytes.head.data(), oldBytes.head.size(), 0)) return e;
    if (::ftruncate(fd, oldBytes.size) != 0) return LastError();
    return ::fsync(fd) == 0 ? 0 : LastError();
}

// The write in place itself: the new bytes, the sync, and for an export
// the cut to their size. A failure before the cut puts the old bytes back
// (`restored` says whether that worked); after the cut only the copy can.
int WriteInPlace(Job& job, const OldBytes& oldBytes, bool& restored)
{
    restored = true;
    const int fd = job.old.Get();
    int e = InjectedFault(Op::Write);
    if (!e) e = WriteAt(fd, job.bytes.data(), job.bytes.size(), 0);
    if (!e) e = InjectedFault(Op::Flush);
    if (!e && ::fsync(fd) != 0) e = LastError();
    if (e) {
        restored = RestoreInPlace(fd, oldBytes) == 0;
        return e;
    }
    const auto size = static_cast<off_t>(job.bytes.size());
    if (job.tail == Tail::Drop && oldBytes.size > size) {
        if (::ftruncate(fd, size) != 0) {
            e = LastError();
            restored = RestoreInPlace(fd, oldBytes) == 0;  // nothing was cut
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
int ReadOldBytes(Job& job, OldBytes& oldBytes)
{
    oldBytes.size = job.info.st_size;
    const off_t changed =
        job.tail == Tail::Drop ? oldBytes.size : std::min<off_t>(oldBytes.size, static_cast<off_t>(job.bytes.size()));
    oldBytes.head.resize(static_cast<std::size_t>(changed));
    std::size_t got = 0;
    if (const int e = ReadAt(job.old.Get(), oldBytes.head.data(), oldBytes.head.size(), 0, got)) return e;
    if (got != oldBytes.head.size()) return EIO;  // shrank under us
    return 0;
}

}  // namespace

int SaveInPlace(Job& job, Method& how)
{
    if (const int e = Materialise(job)) return e;
    OldBytes oldBytes;
    if (const int e = InjectedFault(Op::Read)) return e;
    if (const int e = ReadOldBytes(job, oldBytes)) return e;
    const auto size = static_cast<off_t>(job.bytes.size());
    const off_t finalSize = job.tail == Tail::Drop ? size : std::max(oldBytes.size, size);
    // Past a file-size limit neither the write nor putting the old bytes
    // back would get through: refused before anything changes.
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<rlim_t>(std::max(oldBytes.size, size)) > limit.rlim_cur)
        return EFBIG;
    savejournal::Guard journal;
    if (journal.Begin(job.old.Get(), job.place.folder + "/" + job.place.leaf, oldBytes.head, oldBytes.size, job.bytes,
                      finalSize) == 0) {
        how = Method::InPlaceJournalled;
    } else {
        how = Method::InPlaceSingle;
        savejournal::Say(savejournal::NoJournalText(job.shown));
    }
    // Failed before the write: once the new bytes are synced, the close cannot lose them.
    if (const int e = InjectedFault(Op::Close)) return e;
    bool restored = true;
    if (const int e = WriteInPlace(job, oldBytes, restored)) {
        // Only what was put back ends the journal; else the next open rolls back.
        if (!restored) journal.Keep();
        return e;
    }
    journal.Finish();
    job.old.Close();
    return 0;
}

}  // namespace fileops::detail
