// SPDX-License-Identifier: GPL-3.0-or-later
// Journal layout: the kit's frames (storage/durable.h), kind
// RecoveryJournal; every payload starts op (1), step kind (1), 0 (2), time
// (8), little-endian:
//   the first entry, the start: op 0, then the name and the base record
//   (14448); its step kind is 1 when the base is not the named file's record
//   each later change: op 1-4 (step, fold, undo, redo), then its runs
// The start is written to a new file that replaces the old one only once it
// is synced, so a journal is never without a readable start of its own.
// Journals of the format before the frames ("PLSKVREC") are still read.
#include "storage/journals/recovery.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>

#include "core/ports/texts.h"
#include "storage/durable.h"

namespace recovery {

namespace {

// The format before the frames:
//   start: "PLSKVREC", version 1 (4), name length (4), name, base record
//          (14448), time (8), CRC-32 of all before it (4)
//   entry: op (1), step kind (1), 0 (2), runs length (4), time (8), runs,
//          CRC-32 of the entry before it (4)
constexpr char OldMagic[8] = {'P', 'L', 'S', 'K', 'V', 'R', 'E', 'C'};
constexpr uint32_t OldVersion = 1;
constexpr std::size_t OldEntryHead = 16;
constexpr std::size_t OldStartMin = sizeof OldMagic + 8 + RecordSize + 12;

// A payload's head: op, kind, 0, 0, time.
constexpr std::size_t ChangeHead = 12;
constexpr std::size_t MaxName = 1 << 16;
constexpr std::size_t MaxChange = ChangeHead + std::size_t{RecordSize} * 2;
constexpr std::size_t NewStartMin = durable::HeaderSize + durable::EntryOverhead + ChangeHead + RecordSize;
constexpr uint8_t StartOp = 0;
constexpr const char* Prefix = "recovery-";
constexpr const char* Suffix = ".journal";
constexpr const char* NewSuffix = ".journal.new";

using durable::EndsWith;

uint64_t Get(const uint8_t* p, int bytes)
{
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t{p[i]} << (8 * i);
    return v;
}

uint32_t Crc32(const uint8_t* p, std::size_t n) { return durable::Crc32({p, n}); }

int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

bool ReadWhole(int fd, std::vector<uint8_t>& out)
{
    out.clear();
    uint8_t buffer[65536];
    for (;;) {
        const ssize_t r = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(out.size()));
        if (r < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (r == 0) return true;
        out.insert(out.end(), buffer, buffer + r);
    }
}

// The start holds only part of a start, or nothing: the window that began
// writing it had no change yet.
bool IsCutStart(std::span<const uint8_t> bytes)
{
    if (bytes.size() < NewStartMin && durable::StartsLikeHeader(bytes)) return true;
    const std::size_t n = std::min(bytes.size(), sizeof OldMagic);
    return bytes.size() < OldStartMin && n > 0 && std::memcmp(bytes.data(), OldMagic, n) == 0;
}

bool ValidOp(uint8_t op, uint8_t kind)
{
    return op >= static_cast<uint8_t>(Op::Step) && op <= static_cast<uint8_t>(Op::Redo) &&
           kind <= static_cast<uint8_t>(LastStepKind);
}

// A journal of the format before the frames, as today's program left it.
bool ParseOld(std::span<const uint8_t> bytes, Contents& out)
{
    const std::size_t fixed = sizeof OldMagic + 8;
    if (bytes.size() < fixed || std::memcmp(bytes.data(), OldMagic, sizeof OldMagic) != 0) return false;
    if (Get(bytes.data() + 8, 4) != OldVersion) return false;
    const std::size_t nameLength = Get(bytes.data() + 12, 4);
    if (nameLength > MaxName) return false;
    const std::size_t startSize = fixed + nameLength + RecordSize + 12;
    if (bytes.size() < startSize) return false;
    if (Crc32(bytes.data(), startSize - 4) != Get(bytes.data() + startSize - 4, 4)) return false;
    out.name.assign(reinterpret_cast<const char*>(bytes.data() + fixed), nameLength);
    std::memcpy(out.base.data(), bytes.data() + fixed + nameLength, RecordSize);
    out.started = static_cast<int64_t>(Get(bytes.data() + startSize - 12, 8));

    std::size_t at = startSize;
    while (bytes.size() - at >= OldEntryHead + 4) {
        const uint8_t* p = bytes.data() + at;
        const std::size_t length = Get(p + 4, 4);
        if (length > std::size_t{RecordSize} * 2 || bytes.size() - at - OldEntryHead - 4 < length) break;
        if (Crc32(p, OldEntryHead + length) != Get(p + OldEntryHead + length, 4)) break;
        if (!ValidOp(p[0], p[1])) break;
        Change c;
        c.op = static_cast<Op>(p[0]);
        c.kind = static_cast<StepKind>(p[1]);
        c.time = static_cast<int64_t>(Get(p + 8, 8));
        c.runs.assign(p + OldEntryHead, p + OldEntryHead + length);
        out.changes.push_back(std::move(c));
        at += OldEntryHead + length + 4;
    }
    out.tailDamaged = at != bytes.size();
    return true;
}

}  // namespace

std::string QuestionTitle() { return Tr("Recovery", "Obnovitev slike"); }
std::string RestoreButton() { return Tr("Recovery", "&Obnovi"); }
std::string DiscardButton() { return Tr("Recovery", "&Zavrzi"); }

std::string QuestionText(const std::string& pictureName, int64_t changedSeconds)
{
    const std::string name = pictureName.empty() ? Tr("Recovery", "brez imena") : pictureName;
    const std::time_t t = static_cast<std::time_t>(changedSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    // Day, month, year, hour and minute.
    const QString date = QCoreApplication::translate("Recovery", "%1. %2. %3 ob %4:%5")
                             .arg(local.tm_mday)
                             .arg(local.tm_mon + 1)
                             .arg(local.tm_year + 1900)
                             .arg(two(local.tm_hour), two(local.tm_min));
    return QCoreApplication::translate("Recovery",
                                       "Po nepricakovanem koncu je ostala neshranjena slika %1, spremenjena %2. "
                                       "Jo zelite obnoviti?")
        .arg(QString::fromStdString(name), date)
        .toStdString();
}

std::string UnreadableText(const std::string& keptAs)
{
    return QCoreApplication::translate("Recovery", "Zapisa za obnovitev slike ni mogoce prebrati. Shranjen je kot %1.")
        .arg(QString::fromStdString(keptAs))
        .toStdString();
}

std::string OffText(const std::string& reason)
{
    return QCoreApplication::translate("Recovery", "Obnovitev po nepricakovanem koncu ni mogoca: %1")
        .arg(QString::fromStdString(reason))
        .toStdString();
}

bool Parse(std::span<const uint8_t> bytes, Contents& out)
{
    out = Contents{};
    durable::FrameReader frames(bytes);
    if (!frames.Header(durable::Kind::RecoveryJournal)) return ParseOld(bytes, out);
    using Next = durable::FrameReader::Next;
    std::span<const uint8_t> p;
    if (frames.Take(p, ChangeHead + MaxName + RecordSize) != Next::Entry) return false;
    if (p.size() < ChangeHead + RecordSize || p[0] != StartOp) return false;
    const std::size_t nameLength = p.size() - ChangeHead - RecordSize;
    out.started = static_cast<int64_t>(Get(p.data() + 4, 8));
    out.baseSaved = p[1] == 0;
    out.name.assign(reinterpret_cast<const char*>(p.data() + ChangeHead), nameLength);
    std::memcpy(out.base.data(), p.data() + ChangeHead + nameLength, RecordSize);
    Next next;
    while ((next = frames.Take(p, MaxChange)) == Next::Entry) {
        if (p.size() < ChangeHead || !ValidOp(p[0], p[1])) {
            next = Next::Torn;
            break;
        }
        Change c;
        c.op = static_cast<Op>(p[0]);
        c.kind = static_cast<StepKind>(p[1]);
        c.time = static_cast<int64_t>(Get(p.data() + 4, 8));
        c.runs.assign(p.begin() + ChangeHead, p.end());
        out.changes.push_back(std::move(c));
    }
    out.tailDamaged = next != Next::End;
    return true;
}

std::size_t Replay(const Contents& journal, History& history)
{
    RecordBytes now = journal.base;
    const TSlika start = DecodeRecord(now);
    if (!IsUsablePicture(start)) return 0;
    if (journal.baseSaved) {
        history.Reset(start);
        history.MarkSaved(journal.name);
    } else {
        history.ResetUnsaved(start, journal.name);
    }
    std::size_t applied = 0;
    for (const Change& e : journal.changes) {
        if (e.op == Op::Undo || e.op == Op::Redo) {
            const bool back = e.op == Op::Undo;
            if (back ? !history.CanUndo() : !history.CanRedo()) break;
            now = EncodeRecord(back ? history.Undo() : history.Redo());
        } else {
            RecordBytes next = now;
            if (!History::ApplyRuns(e.runs, next)) break;
            const TSlika pic = DecodeRecord(next);
            if (!IsUsablePicture(pic)) break;
            if (e.op == Op::Step)
                history.EndStep(pic, e.kind);
            else
                history.CatchUp(pic);
            now = next;
        }
        ++applied;
    }
    return applied;
}

// --- the writer ---------------------------------------------------------

Journal::Journal(std::string folder)
    : Journal(std::move(folder), [] {
          const char* v = std::getenv(PaceVariable);
          return v && std::strcmp(v, "every") == 0 ? Pace::EveryStep : Pace::Batched;
      }())
{
}

Journal::Journal(std::string folder, Pace mode) : folder_(std::move(folder)), mode_(mode)
{
    // A folder that cannot be made is known at once, before any step.
    if (const int e = durable::MakeFolders(folder_)) {
        errno = e;
        Fail("folder");
    }
    pending_.reserve(1 << 16);
    writer_ = std::thread([this] { Run(); });
}

Journal::~Journal() { Keep(); }

void Journal::Keep()
{
    {
        std::lock_guard lock(m_);
        stop_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable()) writer_.join();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void Journal::Flush()
{
    std::unique_lock lock(m_);
    const uint64_t target = queued_;
    synced_.wait(lock, [&] { return done_ >= target || !writer_.joinable(); });
}

void Journal::Remove()
{
    {
        std::lock_guard lock(m_);
        stop_ = true;
        pending_.clear();
    }
    wake_.notify_all();
    if (writer_.joinable()) writer_.join();
    if (!path_.empty()) ::unlink(path_.c_str());
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    path_.clear();
}

std::string Journal::Path() const
{
    std::lock_guard lock(m_);
    return path_;
}

std::string Journal::Error() const
{
    std::lock_guard lock(m_);
    return error_;
}

void Journal::Started(const RecordBytes& committed, const std::string& name, bool saved)
{
    const auto* text = reinterpret_cast<const uint8_t*>(name.data());
    Queue(StartOp, saved ? 0 : 1, {text, std::min(name.size(), MaxName)}, committed);
}

void Journal::EndBatch()
{
    batch_ = false;
    if (mode_ == Pace::EveryStep) Flush();
}

void Journal::Stepped(StepKind kind, std::span<const uint8_t> runs)
{
    Queue(static_cast<uint8_t>(Op::Step), static_cast<uint8_t>(kind), runs);
}

void Journal::Folded(std::span<const uint8_t> runs) { Queue(static_cast<uint8_t>(Op::Fold), 0, runs); }
void Journal::Undone() { Queue(static_cast<uint8_t>(Op::Undo), 0, {}); }
void Journal::Redone() { Queue(static_cast<uint8_t>(Op::Redo), 0, {}); }

// The UI thread's whole share: the entry's length, head and bytes appended
// to the queue, whose buffer the writer hands back, so no allocation in the
// end. The writer adds the checksum.
void Journal::Queue(uint8_t op, uint8_t kind, std::span<const uint8_t> a, std::span<const uint8_t> b)
{
    std::unique_lock lock(m_);
    if (stop_) return;
    const std::size_t length = ChangeHead + a.size() + b.size();
    const std::size_t at = pending_.size();
    pending_.resize(at + 4 + length);
    uint8_t* p = pending_.data() + at;
    const uint64_t time = static_cast<uint64_t>(Now());
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(length >> (8 * i));
    p[4] = op;
    p[5] = kind;
    p[6] = p[7] = 0;
    for (int i = 0; i < 8; ++i) p[8 + i] = static_cast<uint8_t>(time >> (8 * i));
    if (!a.empty()) std::memcpy(p + 4 + ChangeHead, a.data(), a.size());
    if (!b.empty()) std::memcpy(p + 4 + ChangeHead + a.size(), b.data(), b.size());
    const uint64_t mine = ++queued_;
    lock.unlock();
    wake_.notify_one();
    if (mode_ == Pace::EveryStep && !batch_) {
        lock.lock();
        synced_.wait(lock, [&] { return done_ >= mine; });
    }
}

void Journal::Run()
{
    // Behind the UI thread when the cores are busy: the sync can wait a little.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
    std::vector<uint8_t> work, out;
    work.reserve(1 << 16);
    for (;;) {
        uint64_t upTo = 0;
        {
            std::unique_lock lock(m_);
            wake_.wait(lock, [&] { return stop_ || !pending_.empty(); });
            if (pending_.empty()) {
                done_ = queued_;
                synced_.notify_all();
                return;
            }
            std::swap(work, pending_);
            upTo = queued_;
        }
        Write(work, out);
        work.clear();
        {
            std::lock_guard lock(m_);
            done_ = upTo;
        }
        synced_.notify_all();
    }
}

// Checksums the queued entries and writes them, a start to a file of its
// own, then syncs. What could not be written (a full disk for a moment) is
// never followed by later entries: the file is cut back to its last whole
// entry and the bytes are tried again with the next write.
void Journal::Write(std::vector<uint8_t>& work, std::vector<uint8_t>& out)
{
    out.swap(retry_);
    retry_.clear();
    std::size_t at = 0;
    auto start = [&] {
        if (Supersede(startRetry_)) startRetry_.clear();
    };
    if (!startRetry_.empty()) start();
    while (at + 4 + ChangeHead <= work.size()) {
        const uint8_t* p = work.data() + at;
        const std::size_t framed = 4 + Get(p, 4);
        const std::span<const uint8_t> entry(p, framed);
        if (p[4] == StartOp) {
            // What was queued before a new start is superseded with it.
            out.clear();
            startRetry_.clear();
            durable::PutHeader(startRetry_, durable::Kind::RecoveryJournal);
            durable::Put(startRetry_, entry);
            durable::Put(startRetry_, durable::Crc32(entry), 4);
            start();
        } else {
            durable::Put(out, entry);
            durable::Put(out, durable::Crc32(entry), 4);
        }
        at += framed;
    }
    if (out.empty()) return;
    if (fd_ < 0 || !startRetry_.empty()) {
        // No start written yet: the entries wait for it.
        if (!startRetry_.empty()) retry_.swap(out);
        out.clear();
        return;
    }
    if (durable::Append(fd_, out.data(), out.size()) != 0) {
        Fail("write");
        if (::ftruncate(fd_, static_cast<off_t>(good_)) == 0) ::lseek(fd_, static_cast<off_t>(good_), SEEK_SET);
        retry_.swap(out);
    } else if (::fdatasync(fd_) != 0) {
        Fail("sync");
        good_ += out.size();
    } else {
        good_ += out.size();
    }
    out.clear();
}

bool Journal::Supersede(std::span<const uint8_t> head)
{
    std::string path = path_;
    if (path.empty()) {
        // A name no other window has: this process and a random number.
        std::random_device device;
        char name[96];
        std::snprintf(name, sizeof name, "%s%ld-%08x%s", Prefix, static_cast<long>(::getpid()), device(), Suffix);
        path = folder_ + "/" + name;
    }
    const std::string fresh = path.substr(0, path.size() - std::strlen(Suffix)) + NewSuffix;
    // Without a start of its own the old journal would take entries that
    // build on another record: it goes (what it held is saved or was let go).
    auto drop = [&](const char* what) {
        Fail(what);
        if (fd_ >= 0) {
            ::unlink(path.c_str());
            ::close(fd_);
            fd_ = -1;
        }
        std::lock_guard lock(m_);
        path_.clear();
        return false;
    };
    if (const int e = durable::MakeFolders(folder_)) {
        errno = e;
        return drop("folder");
    }
    const int fd = ::open(fresh.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return drop("create");
    // Locked before it takes the journal's name: no moment shows it unowned.
    if (durable::TryLock(fd) != durable::Locked::Yes || durable::Append(fd, head.data(), head.size()) != 0 ||
        ::fdatasync(fd) != 0 || ::rename(fresh.c_str(), path.c_str()) != 0) {
        const int e = errno;
        ::unlink(fresh.c_str());
        ::close(fd);
        errno = e;
        return drop("start");
    }
    durable::SyncFolder(folder_);
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    good_ = head.size();
    std::lock_guard lock(m_);
    path_ = path;
    return true;
}

void Journal::Fail(const std::string& what)
{
    const std::string error = what + ": " + std::strerror(errno != 0 ? errno : EIO);
    std::function<void(const std::string&)> report;
    {
        std::lock_guard lock(m_);
        error_ = error;
        if (!reported_) report = onFailure_;
        reported_ = true;
    }
    if (report) report(error);
}

void Journal::OnFailure(std::function<void(const std::string&)> report)
{
    std::string pending;
    std::function<void(const std::string&)> call;
    {
        std::lock_guard lock(m_);
        onFailure_ = std::move(report);
        call = onFailure_;
        if (reported_) pending = error_;
    }
    // A failure before it was set (the first start) is said now.
    if (!pending.empty() && call) call(pending);
}

// --- journals of windows that are gone ----------------------------------

Orphan::~Orphan()
{
    if (fd_ >= 0) ::close(fd_);
}

Orphan::Orphan(Orphan&& other) noexcept
    : readable(other.readable), contents(std::move(other.contents)), path_(std::move(other.path_)), fd_(other.fd_)
{
    other.fd_ = -1;
}

Orphan& Orphan::operator=(Orphan&& other) noexcept
{
    if (this == &other) return *this;
    if (fd_ >= 0) ::close(fd_);
    readable = other.readable;
    contents = std::move(other.contents);
    path_ = std::move(other.path_);
    fd_ = other.fd_;
    other.fd_ = -1;
    return *this;
}

void Orphan::Remove()
{
    if (fd_ < 0) return;
    ::unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
}

std::string Orphan::KeepAside() { return durable::KeepAside(path_, 2); }

std::vector<Orphan> FindOrphans(const std::string& folder)
{
    std::vector<Orphan> found;
    const durable::Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.Valid()) return found;
    std::vector<std::string> names = durable::Names(dir.Get(), Prefix, Suffix);
    for (std::string& n : durable::Names(dir.Get(), Prefix, NewSuffix)) names.push_back(std::move(n));
    std::sort(names.begin(), names.end());

    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        struct stat opened {
        }, named{};
        // Locked: its window lives. Replaced since it was opened: a new start
        // of a live window, which holds that one.
        if (durable::TryLock(fd) != durable::Locked::Yes || ::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) ||
            ::lstat(path.c_str(), &named) != 0 || opened.st_ino != named.st_ino || opened.st_dev != named.st_dev) {
            ::close(fd);
            continue;
        }
        Orphan orphan(path, fd);
        std::vector<uint8_t> bytes;
        if (EndsWith(name, NewSuffix)) {
            // A start that never took the journal's name.
            orphan.Remove();
            continue;
        }
        if (!ReadWhole(fd, bytes)) continue;
        orphan.readable = Parse(bytes, orphan.contents);
        if (!orphan.readable && IsCutStart(bytes)) {
            orphan.Remove();
            continue;
        }
        if (orphan.readable) {
            History scratch;
            Replay(orphan.contents, scratch);
            if (scratch.AtSaved()) {
                orphan.Remove();
                continue;
            }
        }
        found.push_back(std::move(orphan));
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Orphan& a, const Orphan& b) { return a.contents.Changed() > b.contents.Changed(); });
    return found;
}

}  // namespace recovery
