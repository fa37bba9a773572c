// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/journals/save_journal.h"

#include <QCryptographicHash>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>  // renameat2
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <vector>

#include "core/ports/texts.h"
#include "storage/durable.h"

namespace savejournal {

namespace {

using durable::LastError;
using durable::WriteAt;

// The format before the frames: magic, the fields below, SHA-256 of all before it.
constexpr char OldMagic[8] = {'P', 'L', 'S', 'V', 'J', 'R', 'N', '1'};
constexpr const char* Suffix = ".journal";
// A journal still being written, before it takes its name.
constexpr const char* PartSuffix = ".part";
// A journal whose file's name was gone at a start.
constexpr const char* GoneSuffix = ".gone";
// How many journals one start judges at most, so that its cost stays
// bounded however many there are; the opens find their own always.
constexpr std::size_t PerStart = 16;
// The old and the new bytes go in entries of at most this size each, so a
// journal is checked and applied a piece at a time.
constexpr std::size_t Chunk = std::size_t{1} << 20;
// The new bytes are kept as the SHA-256 of each sector of 512 bytes: a
// write from offset 0 that stops leaves the sectors before it new, the ones
// after it old, and at most one between.
constexpr std::size_t Page = 512;
constexpr std::size_t HashChunk = 32 * (Chunk / Page);  // the hashes of one chunk
constexpr std::size_t MaxPath = 4096;
// The fields entry of a framed journal with its path (and, in the old
// format, everything up to the old bytes) fit in this.
constexpr std::size_t HeadRead = 256 + MaxPath;

using Digest = std::array<uint8_t, 32>;

// The old format's checksum and its new bytes' fingerprint.
class Sha256 {
public:
    void Add(std::span<const uint8_t> a)
    {
        h_.addData(QByteArrayView(reinterpret_cast<const char*>(a.data()), static_cast<qsizetype>(a.size())));
    }
    Digest Result()
    {
        const QByteArray r = h_.result();
        Digest d{};
        std::memcpy(d.data(), r.constData(), d.size());
        return d;
    }

private:
    QCryptographicHash h_{QCryptographicHash::Sha256};
};

// What tells one file from another that later got the same inode number.
struct Identity {
    uint64_t dev = 0, ino = 0;
    int64_t bornSec = 0;
    uint32_t bornNsec = 0;
    bool operator==(const Identity&) const = default;
};

bool IdentityOf(int fd, Identity& id)
{
    struct statx sx {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &sx) != 0) return false;
    id.dev = (static_cast<uint64_t>(sx.stx_dev_major) << 32) | sx.stx_dev_minor;
    id.ino = sx.stx_ino;
    if (sx.stx_mask & STATX_BTIME) {
        id.bornSec = sx.stx_btime.tv_sec;
        id.bornNsec = sx.stx_btime.tv_nsec;
    }
    return true;
}

std::string Hex(uint64_t v)
{
    char b[17];
    std::snprintf(b, sizeof b, "%llx", static_cast<unsigned long long>(v));
    return b;
}

// All journals of one file start with the same name, so an open finds its
// own without reading the others.
std::string PrefixOf(uint64_t dev, uint64_t ino) { return "save-" + Hex(dev) + "-" + Hex(ino) + "-"; }

uint64_t DevOf(const struct stat& info)
{
    return (static_cast<uint64_t>(major(info.st_dev)) << 32) | minor(info.st_dev);
}

// A save journal's fields; the old and the new bytes stay in the file and
// are read a chunk at a time.
struct Contents {
    Identity id;
    std::string path;
    uint64_t oldLength = 0, freshLength = 0, finalLength = 0;
    uint64_t oldSize = 0;    // old bytes kept, from offset 0
    uint64_t freshSize = 0;  // bytes of the new pages' hashes (none in the old format)
    Digest tailHash{};       // the old bytes after oldSize up to oldLength, which the save never writes
    bool framed = true;
    Digest freshHash{};  // the old format's fingerprint of the new bytes
    uint64_t oldAt = 0;  // where the old bytes (their first entry when framed) begin
    uint64_t freshAt = 0;
};

uint64_t Chunks(uint64_t size, uint64_t piece = Chunk) { return (size + piece - 1) / piece; }
uint64_t PageHashes(uint64_t freshLength) { return 32 * Chunks(freshLength, Page); }

// The sizes agree with each other as a save writes them: an export keeps
// all its old bytes and ends at the new length; a picture keeps the ones
// it overwrites and ends at the longer length. Nothing else is applied.
bool Consistent(const Contents& r)
{
    if (r.path.empty() || r.path.size() > MaxPath || r.path.find('\0') != std::string::npos) return false;
    if (r.framed && r.freshSize != PageHashes(r.freshLength)) return false;
    if (r.finalLength != r.freshLength && r.finalLength != std::max(r.oldLength, r.freshLength)) return false;
    return r.oldSize == r.oldLength ||
           (r.oldSize == r.freshLength && r.freshLength < r.oldLength && r.finalLength == r.oldLength);
}

void PutFields(std::vector<uint8_t>& out, const Contents& r)
{
    durable::Put(out, r.id.dev, 8);
    durable::Put(out, r.id.ino, 8);
    durable::Put(out, static_cast<uint64_t>(r.id.bornSec), 8);
    durable::Put(out, r.id.bornNsec, 4);
    durable::Put(out, r.oldLength, 8);
    durable::Put(out, r.freshLength, 8);
    durable::Put(out, r.finalLength, 8);
    durable::Put(out, r.oldSize, 8);
    durable::Put(out, r.freshSize, 8);
    durable::Put(out, r.tailHash);
    durable::Put(out, r.path.size(), 4);
    durable::Put(out, std::span(reinterpret_cast<const uint8_t*>(r.path.data()), r.path.size()));
}

void PutChunks(std::vector<uint8_t>& out, std::span<const uint8_t> bytes, std::size_t piece)
{
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        durable::PutEntry(out, bytes.subspan(at, std::min(piece, bytes.size() - at)));
}

Digest HashOf(std::span<const uint8_t> bytes)
{
    Sha256 h;
    h.Add(bytes);
    return h.Result();
}

// Header, the fields, the old bytes' entries, the new pages' hashes' entries.
std::vector<uint8_t> Encode(const Contents& r, std::span<const uint8_t> old, std::span<const uint8_t> fresh)
{
    std::vector<uint8_t> hashes;
    hashes.reserve(PageHashes(fresh.size()));
    for (std::size_t at = 0; at < fresh.size(); at += Page)
        durable::Put(hashes, HashOf(fresh.subspan(at, std::min(Page, fresh.size() - at))));
    std::vector<uint8_t> out;
    out.reserve(durable::HeaderSize + 160 + r.path.size() + old.size() + hashes.size() +
                durable::EntryOverhead * (Chunks(old.size()) + Chunks(hashes.size(), HashChunk)));
    durable::PutHeader(out, durable::Kind::SaveJournal);
    const std::size_t at = out.size();
    durable::Put(out, 0, 4);
    PutFields(out, r);
    durable::CloseEntry(out, at);
    PutChunks(out, old, Chunk);
    PutChunks(out, hashes, HashChunk);
    return out;
}

// The fields from the journal's first bytes, and the size the whole must
// have: false when they do not fit together or with the file's `size`.
bool DecodeHead(std::span<const uint8_t> head, uint64_t size, Contents& r)
{
    durable::FrameReader frames(head);
    std::span<const uint8_t> fields, path, tail;
    uint64_t born = 0, nsec = 0, pathSize = 0;
    if (frames.Header(durable::Kind::SaveJournal)) {
        if (frames.Take(fields, HeadRead) != durable::FrameReader::Next::Entry) return false;
        durable::Cursor c(fields);
        if (!c.Take(r.id.dev, 8) || !c.Take(r.id.ino, 8) || !c.Take(born, 8) || !c.Take(nsec, 4) ||
            !c.Take(r.oldLength, 8) || !c.Take(r.freshLength, 8) || !c.Take(r.finalLength, 8) ||
            !c.Take(r.oldSize, 8) || !c.Take(r.freshSize, 8) || !c.Take(tail, 32) || !c.Take(pathSize, 4) ||
            !c.Take(path, pathSize) || c.Left() != 0)
            return false;
        r.framed = true;
        std::memcpy(r.tailHash.data(), tail.data(), tail.size());
        r.oldAt = frames.Offset();
        // Sizes first, so no sum below can wrap.
        if (r.oldSize > size || r.freshSize > size) return false;
        r.freshAt = r.oldAt + r.oldSize + durable::EntryOverhead * Chunks(r.oldSize);
        if (r.freshAt + r.freshSize + durable::EntryOverhead * Chunks(r.freshSize, HashChunk) != size) return false;
    } else {
        if (head.size() < sizeof OldMagic || std::memcmp(head.data(), OldMagic, sizeof OldMagic) != 0) return false;
        durable::Cursor c(head.subspan(sizeof OldMagic));
        std::span<const uint8_t> hash;
        if (!c.Take(r.id.dev, 8) || !c.Take(r.id.ino, 8) || !c.Take(born, 8) || !c.Take(nsec, 4) ||
            !c.Take(r.oldLength, 8) || !c.Take(r.freshLength, 8) || !c.Take(r.finalLength, 8) || !c.Take(hash, 32) ||
            !c.Take(pathSize, 4) || pathSize > MaxPath || !c.Take(path, pathSize) || !c.Take(r.oldSize, 8))
            return false;
        r.framed = false;
        std::memcpy(r.freshHash.data(), hash.data(), hash.size());
        r.oldAt = sizeof OldMagic + 84 + 4 + pathSize + 8;
        if (r.oldSize > size || r.oldAt + r.oldSize + 32 != size) return false;
    }
    r.id.bornSec = static_cast<int64_t>(born);
    r.id.bornNsec = static_cast<uint32_t>(nsec);
    r.path.assign(path.begin(), path.end());
    return Consistent(r);
}

// Reads one piece of the old (or new) bytes: [at, at + want) where `at` is
// a multiple of Chunk; false when its entry is damaged.
bool ReadPiece(int fd, const Contents& r, bool fresh, uint64_t at, std::vector<uint8_t>& out)
{
    const uint64_t size = fresh ? r.freshSize : r.oldSize;
    const std::size_t piece = fresh ? HashChunk : Chunk;
    const std::size_t want = static_cast<std::size_t>(std::min<uint64_t>(piece, size - at));
    out.resize(want);
    std::size_t got = 0;
    if (!r.framed)
        return durable::ReadAt(fd, out.data(), want, static_cast<off_t>(r.oldAt + at), got) == 0 && got == want;
    const uint64_t entry = (fresh ? r.freshAt : r.oldAt) + (at / piece) * (piece + durable::EntryOverhead);
    std::vector<uint8_t> framed(want + durable::EntryOverhead);
    if (durable::ReadAt(fd, framed.data(), framed.size(), static_cast<off_t>(entry), got) != 0 || got != framed.size())
        return false;
    durable::FrameReader frames(framed);
    std::span<const uint8_t> payload;
    if (frames.Take(payload, want) != durable::FrameReader::Next::Entry || payload.size() != want) return false;
    std::memcpy(out.data(), payload.data(), want);
    return true;
}

// The old format's SHA-256 over all before its last 32 bytes, a chunk at a time.
bool OldChecksumHolds(int fd, uint64_t size)
{
    Sha256 h;
    std::vector<uint8_t> piece(Chunk);
    for (uint64_t at = 0; at < size - 32; at += Chunk) {
        const std::size_t want = static_cast<std::size_t>(std::min<uint64_t>(Chunk, size - 32 - at));
        std::size_t got = 0;
        if (durable::ReadAt(fd, piece.data(), want, static_cast<off_t>(at), got) != 0 || got != want) return false;
        h.Add({piece.data(), want});
    }
    Digest stored{};
    std::size_t got = 0;
    if (durable::ReadAt(fd, stored.data(), stored.size(), static_cast<off_t>(size - 32), got) != 0 || got != 32)
        return false;
    return h.Result() == stored;
}

// What the file is now, held against the journal.
enum class State { Finished, AsTheSaveLeftIt, ChangedSince, Unreadable };

// The file's length, when it lies between the old and the final one (no
// save leaves it elsewhere); else the state that settles: changed since the
// save, or unreadable.
std::optional<State> LengthBetween(int target, const Contents& r, uint64_t& length)
{
    struct stat info {};
    if (::fstat(target, &info) != 0) return State::Unreadable;
    length = static_cast<uint64_t>(info.st_size);
    const uint64_t lo = std::min(r.oldLength, r.finalLength), hi = std::max(r.oldLength, r.finalLength);
    if (length < lo || length > hi) return State::ChangedSince;
    return std::nullopt;
}

// The file's bytes [at, at + want) into `now`, and the old bytes the journal
// holds from `at` into `old` (none past them).
bool ReadChunk(int journal, int target, const Contents& r, uint64_t at, std::size_t want, std::vector<uint8_t>& now,
               std::vector<uint8_t>& old)
{
    now.resize(want);
    std::size_t got = 0;
    if (durable::ReadAt(target, now.data(), want, static_cast<off_t>(at), got) != 0 || got != want) return false;
    old.clear();
    return at >= r.oldSize || ReadPiece(journal, r, false, at, old);
}

// Finished: the file holds the new bytes at the final length. As the save
// left it: its length between the old and the final one, and each byte the
// old or the new byte at its place (where the journal knows them: the old
// format kept only the new bytes' hash, so there a byte the save wrote may
// be anything). Anything else was changed after the save died.
State JudgeOld(int journal, int target, const Contents& r)
{
    uint64_t length = 0;
    if (const auto settled = LengthBetween(target, r, length)) return *settled;
    bool fresh = length == r.finalLength, leftBySave = true;
    Sha256 hash;
    std::vector<uint8_t> old, neu, now;
    const uint64_t span = std::min(length, std::max(r.oldSize, r.framed ? r.freshSize : r.freshLength));
    for (uint64_t at = 0; at < span && (fresh || leftBySave); at += Chunk) {
        const std::size_t want = static_cast<std::size_t>(std::min<uint64_t>(Chunk, span - at));
        if (!ReadChunk(journal, target, r, at, want, now, old)) return State::Unreadable;
        neu.clear();
        if (r.framed && at < r.freshSize && !ReadPiece(journal, r, true, at, neu)) return State::Unreadable;
        if (!r.framed && at < r.freshLength)
            hash.Add(std::span<const uint8_t>(now).first(
                static_cast<std::size_t>(std::min<uint64_t>(want, r.freshLength - at))));
        for (std::size_t i = 0; i < want; ++i) {
            const uint64_t pos = at + i;
            const bool isNew = r.framed ? i < neu.size() && now[i] == neu[i] : pos < r.freshLength;
            const bool isOld = i < old.size() ? now[i] == old[i] : pos < r.oldLength;
            if (r.framed && pos < r.freshSize && now[i] != neu[i]) fresh = false;
            if (!isNew && !isOld) leftBySave = false;
        }
    }
    if (fresh && r.framed) fresh = length >= r.freshSize;
    if (fresh && !r.framed) fresh = length >= r.freshLength && span >= r.freshLength && hash.Result() == r.freshHash;
    if (fresh) return State::Finished;
    return leftBySave ? State::AsTheSaveLeftIt : State::ChangedSince;
}

// SHA-256 of the file's bytes [from, to), a chunk at a time.
bool HashRange(int fd, uint64_t from, uint64_t to, Digest& out)
{
    Sha256 h;
    std::vector<uint8_t> piece(static_cast<std::size_t>(std::min<uint64_t>(Chunk, to - from)));
    for (uint64_t at = from; at < to; at += Chunk) {
        const std::size_t want = static_cast<std::size_t>(std::min<uint64_t>(Chunk, to - at));
        std::size_t got = 0;
        if (durable::ReadAt(fd, piece.data(), want, static_cast<off_t>(at), got) != 0 || got != want) return false;
        h.Add({piece.data(), want});
    }
    out = h.Result();
    return true;
}

// Finished: the file holds the new bytes at the final length. As the save
// left it: its length between the old and the final one, each sector of
// the new bytes' range the new sector or the old bytes there but one, where
// the write stopped, after which none is new only; the rest the old bytes.
// Anything else was changed after the save died.
State Judge(int journal, int target, const Contents& r)
{
    if (!r.framed) return JudgeOld(journal, target, r);
    uint64_t length = 0;
    if (const auto settled = LengthBetween(target, r, length)) return *settled;
    bool fresh = length == r.finalLength && length >= r.freshLength, leftBySave = true;
    if (r.oldSize < r.oldLength) {
        // The tail no save writes must be as it was.
        Digest tail{};
        if (length < r.oldLength) return State::ChangedSince;
        if (!HashRange(target, r.oldSize, r.oldLength, tail)) return State::Unreadable;
        if (tail != r.tailHash) return State::ChangedSince;
    }
    std::vector<uint8_t> old, hashes, now;
    bool stopped = false;  // the sector where the write stopped is behind
    const uint64_t span = std::min(length, std::max(r.oldSize, r.freshLength));
    // Whether [from, to) of the file (`now` from `at`) holds the old bytes.
    auto isOld = [&](uint64_t at, uint64_t from, uint64_t to) {
        for (uint64_t i = from; i < to; ++i) {
            const std::size_t k = static_cast<std::size_t>(i - at);
            if (i < r.oldSize ? now[k] != old[k] : i >= r.oldLength) return false;
        }
        return true;
    };
    for (uint64_t at = 0; at < span && (fresh || leftBySave); at += Chunk) {
        const std::size_t want = static_cast<std::size_t>(std::min<uint64_t>(Chunk, span - at));
        if (!ReadChunk(journal, target, r, at, want, now, old)) return State::Unreadable;
        hashes.clear();
        if (at < r.freshLength && !ReadPiece(journal, r, true, at / Page * 32, hashes)) return State::Unreadable;
        const uint64_t end = at + want;
        for (uint64_t o = at; o < end; o += Page) {
            const uint64_t pageEnd = std::min<uint64_t>(o + Page, end);
            bool isNew = false;
            if (o < r.freshLength) {
                const uint64_t newEnd = std::min<uint64_t>(o + Page, r.freshLength);
                const std::size_t h = static_cast<std::size_t>((o - at) / Page * 32);
                if (newEnd <= pageEnd && h + 32 <= hashes.size()) {
                    const Digest d = HashOf(std::span<const uint8_t>(now).subspan(
                        static_cast<std::size_t>(o - at), static_cast<std::size_t>(newEnd - o)));
                    isNew = std::memcmp(d.data(), hashes.data() + h, d.size()) == 0 && isOld(at, newEnd, pageEnd);
                }
                if (!isNew) fresh = false;
            }
            const bool wasOld = isOld(at, o, pageEnd);
            if (isNew && !wasOld && stopped) leftBySave = false;  // new after where it stopped
            if (!isNew && !wasOld) {
                if (stopped) leftBySave = false;
                stopped = true;
            }
        }
    }
    if (fresh) return State::Finished;
    return leftBySave ? State::AsTheSaveLeftIt : State::ChangedSince;
}

// The old bytes back, a chunk at a time, then the old length, synced.
bool Restore(int journal, int target, const Contents& r)
{
    std::vector<uint8_t> piece;
    for (uint64_t at = 0; at < r.oldSize; at += Chunk) {
        if (!ReadPiece(journal, r, false, at, piece)) return false;
        if (WriteAt(target, piece.data(), piece.size(), static_cast<off_t>(at)) != 0) return false;
    }
    return ::ftruncate(target, static_cast<off_t>(r.oldLength)) == 0 && ::fsync(target) == 0;
}

}  // namespace

namespace {

std::mutex& ReportMutex()
{
    static std::mutex m;
    return m;
}

SaveReport& Reporter()
{
    static SaveReport report;
    return report;
}

// Whether the file under `name` in `dir` is still the open `fd`: a journal
// removed by its save (or by another rollback) is left alone.
bool StillNamed(int dir, const std::string& name, int fd)
{
    struct stat open {
    }, named{};
    if (::fstat(fd, &open) != 0 || open.st_nlink == 0) return false;
    if (::fstatat(dir, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) return false;
    return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

enum class Outcome {
    None,          // nothing to do, or left for later
    Busy,          // another process holds it past the time limit
    Finished,      // the save had finished: the journal went
    RolledBack,    // the old bytes are back
    ChangedSince,  // the file was changed after the save died: kept aside, file untouched
    Damaged,       // the journal cannot be used: kept aside, the file may be torn
    Gone           // the file's name is gone: said, set aside for the opens of other links
};

std::chrono::milliseconds& WaitLimit()
{
    static std::chrono::milliseconds limit{10000};
    return limit;
}

// Why a journal was kept aside, said with the file's name.
using Sayer = std::function<void(const std::string&)>;

// One journal in `dir`. `target` is the file when the caller has it open
// (then `shown` is its name, and a journal locked by another process is
// waited for); -1 at the window's start: the path the journal names, and
// only journals that can be judged are touched.
Outcome Settle(int dir, const std::string& name, int target, const std::string& shown, const Sayer& say)
{
    const bool opened = target >= 0;
    const durable::Fd fd(::openat(dir, name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    auto damaged = [&] {
        if (!opened) return Outcome::None;  // the open of its file will name it
        const std::string aside = durable::KeepAside(durable::StateFolder() + "/" + name, 2);
        say(DamagedText(shown, aside));
        return Outcome::Damaged;
    };
    if (!fd.Valid()) return errno == ENOENT ? Outcome::None : damaged();  // a symlink, a FIFO without reader...
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) return Outcome::None;
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) return damaged();
    const durable::Locked locked = opened ? durable::LockWithin(fd.Get(), WaitLimit()) : durable::TryLock(fd.Get());
    if (locked == durable::Locked::Busy) return opened ? Outcome::Busy : Outcome::None;  // its save may still run
    if (locked != durable::Locked::Yes || !StillNamed(dir, name, fd.Get())) return Outcome::None;
    // Its size again, now that nobody writes it.
    if (::fstat(fd.Get(), &info) != 0) return Outcome::None;
    const auto size = static_cast<uint64_t>(info.st_size);

    // The head first: nothing larger is read before the sizes check out.
    std::vector<uint8_t> head(static_cast<std::size_t>(std::min<uint64_t>(size, HeadRead)));
    std::size_t got = 0;
    if (durable::ReadAt(fd.Get(), head.data(), head.size(), 0, got) != 0 || got != head.size()) return damaged();
    Contents r;
    if (!DecodeHead(head, size, r) || (!r.framed && !OldChecksumHolds(fd.Get(), size))) return damaged();

    // Its file is no longer under its name: said once, then the start no
    // longer reads it. An open of another link of the file still finds it.
    auto setAside = [&](bool tell) {
        const std::string gone = name + GoneSuffix;
        if (::renameat2(dir, name.c_str(), dir, gone.c_str(), RENAME_NOREPLACE) == 0 && tell) say(GoneText(r.path));
        return Outcome::Gone;
    };
    durable::Fd own;
    if (!opened) {
        own.Reset(::open(r.path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        // A relative path (an older journal) says nothing about the file from here.
        if (!own.Valid() && (errno == ENOENT || errno == ENOTDIR) && r.path[0] == '/') return setAside(true);
        if (!own.Valid()) return Outcome::None;
        target = own.Get();
    }
    Identity id;
    if (!IdentityOf(target, id)) return Outcome::None;
    if (id != r.id) {
        // Another file under the journal's name, never touched: the start
        // sets the journal aside without a word (an open of another link of
        // its file still finds it). An open's file with the journal's inode
        // but another birth means the journal's file was deleted and its
        // inode taken again: gone for good, the journal goes.
        if (!opened) return r.path[0] == '/' ? setAside(false) : Outcome::None;
        if (id.dev != r.id.dev || id.ino != r.id.ino) return Outcome::None;
        ::unlinkat(dir, name.c_str(), 0);
        return Outcome::Gone;
    }
    const std::string& file = opened ? shown : r.path;
    switch (Judge(fd.Get(), target, r)) {
        case State::Finished: ::unlinkat(dir, name.c_str(), 0); return Outcome::Finished;
        case State::Unreadable: return damaged();
        case State::ChangedSince: {
            const std::string aside = durable::KeepAside(durable::StateFolder() + "/" + name, 2);
            say(ChangedText(file, aside));
            return Outcome::ChangedSince;
        }
        case State::AsTheSaveLeftIt: break;
    }
    if (!Restore(fd.Get(), target, r)) return Outcome::None;
    // Said before the journal goes: a rollback killed in between is done and said again.
    say(InterruptedText(file));
    ::unlinkat(dir, name.c_str(), 0);
    return Outcome::RolledBack;
}

int OpenFolder(bool create)
{
    const std::string folder = durable::StateFolder();
    if (folder.empty()) return -1;
    if (create && durable::MakeFolders(folder) != 0) return -1;
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// The journals in the state folder whose names start with `prefix`.
std::vector<std::string> Journals(int dir, const std::string& prefix) { return durable::Names(dir, prefix, Suffix); }

// An open's own journals: also those a start set aside as gone.
std::vector<std::string> JournalsOf(int dir, const std::string& prefix)
{
    std::vector<std::string> names = Journals(dir, prefix);
    for (std::string& n : durable::Names(dir, prefix, std::string(Suffix) + GoneSuffix)) names.push_back(std::move(n));
    return names;
}

}  // namespace

std::string InterruptedText(const std::string& name)
{
    return Tr("Files", "Shranjevanje datoteke ") + name +
           Tr("Files", " je bilo prekinjeno; povrnjena je prejsnja vsebina.");
}

std::string ChangedText(const std::string& name, const std::string& keptAs)
{
    return Tr("Files", "Datoteka ") + name +
           Tr("Files",
              " je bila spremenjena po prekinjenem shranjevanju; pustili smo jo, kot je. Dnevnik je shranjen kot ") +
           keptAs + ".";
}

std::string DamagedText(const std::string& name, const std::string& keptAs)
{
    return Tr("Files", "Dnevnika za povrnitev datoteke ") + name +
           Tr("Files", " ni mogoce uporabiti; datoteka je morda poskodovana. Dnevnik je shranjen kot ") + keptAs + ".";
}

std::string GoneText(const std::string& name)
{
    return Tr("Files", "Shranjevanje datoteke ") + name +
           Tr("Files",
              " je bilo prekinjeno, datoteke pod tem imenom pa ni vec; njenega dnevnika ob zagonu ne beremo vec.");
}

std::string NoJournalText(const std::string& name)
{
    return Tr("Files", "Dnevnika za povrnitev ni bilo mogoce zapisati; datoteka ") + name +
           Tr("Files", " je shranjena brez zascite pred prekinitvijo.");
}

void Say(const std::string& text)
{
    SaveReport report;
    {
        const std::lock_guard<std::mutex> lock(ReportMutex());
        report = Reporter();
    }
    if (report) {
        report(text);
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}

// Journals whose save died while writing them, before their file was
// touched: they go (the lock tells them from one still being written).
void RemoveParts(int dir, const std::string& prefix)
{
    for (const std::string& n : durable::Names(dir, prefix, std::string(Suffix) + PartSuffix)) {
        const durable::Fd fd(::openat(dir, n.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat info {};
        if (!fd.Valid() || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        if (durable::TryLock(fd.Get()) == durable::Locked::Yes && StillNamed(dir, n, fd.Get()))
            ::unlinkat(dir, n.c_str(), 0);
    }
}

bool RollBackFile(const std::string& path, const struct stat& info)
{
    const durable::Fd dir(OpenFolder(false));
    if (!dir.Valid()) return true;
    const std::string prefix = PrefixOf(DevOf(info), info.st_ino);
    RemoveParts(dir.Get(), prefix);
    const std::vector<std::string> names = JournalsOf(dir.Get(), prefix);
    if (names.empty()) return true;
    const durable::Fd target(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!target.Valid()) return true;
    bool free = true;
    for (const std::string& n : names)
        if (Settle(dir.Get(), n, target.Get(), path, Say) == Outcome::Busy) free = false;
    return free;
}

void SetWaitLimit(std::chrono::milliseconds limit) { WaitLimit() = limit; }

// ---- Guard ----

Guard::~Guard() { Finish(); }

int Guard::Begin(int target, const std::string& name, std::span<const uint8_t> old, off_t oldLength,
                 std::span<const uint8_t> fresh, off_t finalLength)
{
    Contents r;
    if (!IdentityOf(target, r.id)) return LastError();
    // Absolute, so that a start in another folder finds the file.
    r.path = name;
    if (!name.empty() && name[0] != '/') {
        char here[4096];
        if (::getcwd(here, sizeof here)) r.path = std::string(here) + "/" + name;
    }
    r.oldLength = static_cast<uint64_t>(oldLength);
    r.freshLength = fresh.size();
    r.finalLength = static_cast<uint64_t>(finalLength);
    r.oldSize = old.size();
    r.freshSize = PageHashes(fresh.size());
    if (r.oldSize < r.oldLength && !HashRange(target, r.oldSize, r.oldLength, r.tailHash)) return LastError();
    const std::vector<uint8_t> bytes = Encode(r, old, fresh);

    const int dir = OpenFolder(true);
    if (dir < 0) return errno ? errno : ENOENT;
    // Written whole and synced under a name no reader looks at, then named:
    // a journal under its name is complete, so one that does not check out
    // is damage.
    std::string part;
    int e = 0;
    for (int tries = 0; tries < 8; ++tries) {
        name_ = PrefixOf(r.id.dev, r.id.ino) + durable::RandomHex() + Suffix;
        part = name_ + PartSuffix;
        fd_ = ::openat(dir, part.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ >= 0 || errno != EEXIST) break;
    }
    if (fd_ < 0) {  // NOLINT(bugprone-branch-clone): each failed call reports its error alike
        e = LastError();
    } else if (durable::TryLock(fd_) != durable::Locked::Yes) {
        e = EAGAIN;
    } else if ((e = WriteAt(fd_, bytes.data(), bytes.size(), 0)) == 0 && ::fsync(fd_) != 0) {
        e = LastError();
    } else if (!e && ::renameat2(dir, part.c_str(), dir, name_.c_str(), RENAME_NOREPLACE) != 0) {
        e = LastError();
    } else if (!e) {
        e = durable::SyncFolder(dir);
        if (e) ::unlinkat(dir, name_.c_str(), 0);
    }
    if (e && fd_ >= 0) {
        ::unlinkat(dir, part.c_str(), 0);
        ::close(fd_);
        fd_ = -1;
    }
    if (!e) {
        // The folder's path, for the removal.
        name_ = durable::StateFolder() + "/" + name_;
    }
    ::close(dir);
    return e;
}

void Guard::Finish()
{
    if (fd_ < 0) return;
    // Removed while still locked, so no rollback can take it in between. Not
    // synced: should the removal be lost, the journal finds the new bytes
    // in place and goes without acting.
    ::unlink(name_.c_str());
    ::close(fd_);
    fd_ = -1;
}

void Guard::Keep()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace savejournal

int RollBackInterruptedSaves(const SaveReport& report)
{
    using namespace savejournal;
    const durable::Fd dir(OpenFolder(false));
    if (!dir.Valid()) return 0;
    const Sayer say = report ? Sayer(report) : Sayer(Say);
    RemoveParts(dir.Get(), "save-");
    int count = 0;
    std::vector<std::string> names = Journals(dir.Get(), "save-");
    // A few at random each start: every journal is judged in the end.
    if (names.size() > PerStart) {
        std::shuffle(names.begin(), names.end(), std::mt19937_64(std::random_device{}()));
        names.resize(PerStart);
    }
    for (const std::string& n : names)
        if (Settle(dir.Get(), n, -1, {}, say) == Outcome::RolledBack) ++count;
    return count;
}

void SetSaveReport(SaveReport report)
{
    const std::lock_guard<std::mutex> lock(savejournal::ReportMutex());
    savejournal::Reporter() = std::move(report);
}
