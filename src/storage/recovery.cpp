// SPDX-License-Identifier: GPL-3.0-or-later
// Journal layout, little-endian:
//   start: "PLSKVREC", version (4), name length (4), name, base record
//          (14448), time (8), CRC-32 of all before it (4)
//   entry: op (1), step kind (1), 0 (2), runs length (4), time (8), runs,
//          CRC-32 of the entry before it (4)
// The start is written to a new file that replaces the old one only once it
// is synced, so a journal is never without a readable start of its own.
#include "storage/recovery.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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
#include "storage/fileops_internal.h"
#include "storage/save_journal.h"

namespace recovery {

namespace {

// Keeps a crash journal of unsaved picture changes and finds the journals that dead windows left
// behind. The UI thread appends entries to a queue in memory under m_; one writer thread swaps
// that queue out, adds checksums, writes and syncs, so fd_ belongs to the writer until it is
// joined. A new start replaces the file as a whole, and the entries after it build on its base
// record in order. FindOrphans uses the file lock to tell dead windows from live ones and hands
// over each journal it can claim; Parse takes the bytes apart, and Replay runs the entries through
// a History to rebuild the picture with its undo steps.
constexpr char Magic[8] = {'P', 'L', 'S', 'K', 'V', 'R', 'E', 'C'};
constexpr uint32_t Version = 1;
// Op 1, kind 1, zero 2, length 4 and time 8 bytes make 16. The queue in memory uses the same head,
// so Write can copy an entry to the file unchanged and only append its checksum.
constexpr std::size_t EntryHead = 16;
// Started cuts longer names to this and Parse refuses longer ones, so both ends must keep the same
// limit.
constexpr std::size_t MaxName = 1 << 16;
constexpr uint8_t StartOp = 0;  // in the queue only: a new start
constexpr const char* Prefix = "recovery-";
constexpr const char* Suffix = ".journal";
constexpr const char* NewSuffix = ".journal.new";

// The static is built once, on first use, and C++ makes that initialisation thread-safe; the
// writer thread and a caller of Parse may both get here first.
const std::array<uint32_t, 256>& CrcTable()
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    return table;
}

// The usual reflected CRC-32 with inverted start and end values: empty input gives 0 and the text
// "123456789" gives CBF43926.
uint32_t Crc32(const uint8_t* p, std::size_t n)
{
    const auto& t = CrcTable();
    uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) c = t[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Low byte first whatever the machine's own order: the value 0x0102 in 4 bytes becomes 02 01 00
// 00. Get reads the same order back.
void Put(std::vector<uint8_t>& out, uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint64_t Get(const uint8_t* p, int bytes)
{
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t{p[i]} << (8 * i);
    return v;
}

int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

bool EndsWith(const std::string& s, const char* end)
{
    const std::size_t n = std::strlen(end);
    // The size test comes first, since the subtraction would wrap around on a string shorter than
    // the ending.
    return s.size() >= n && s.compare(s.size() - n, n, end) == 0;
}

bool WriteAll(int fd, const uint8_t* p, std::size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take only part of the bytes; the loop goes on from where it stopped.
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

bool ReadWhole(int fd, std::vector<uint8_t>& out)
{
    out.clear();
    uint8_t buffer[65536];
    for (;;) {
        // The offset is the number of bytes collected so far, so an interrupted or short read
        // resumes without gap or repeat, and the descriptor's own position is left alone.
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
    // The bound is the size of a start with an empty name, 16 + 14448 + 12 = 14476 bytes. From
    // there on an unreadable file may hold real content and is not taken for a cut one.
    if (bytes.size() >= sizeof Magic + 8 + RecordSize + 12) return false;
    // Fewer than 8 bytes are compared with just as much of the magic, so a file cut inside the
    // magic still matches.
    const std::size_t n = std::min(bytes.size(), sizeof Magic);
    return std::memcmp(bytes.data(), Magic, n) == 0;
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
    // Pads to two digits, so five past nine reads 09:05.
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    // Day, month, year, hour and minute.
    const QString date = QCoreApplication::translate("Recovery", "%1. %2. %3 ob %4:%5")
                             .arg(local.tm_mday)
                             .arg(local.tm_mon + 1)
                             .arg(local.tm_year + 1900)
                             .arg(two(local.tm_hour), two(local.tm_min));
    // Both values go into one arg call, which fills the places in a single pass; chained calls
    // would also replace a "%2" that happens to stand in the picture's name.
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

// False means the start itself cannot be used. Damage after a good start still gives true: the
// entries before it are kept and tailDamaged is set.
bool Parse(std::span<const uint8_t> bytes, Contents& out)
{
    out = Contents{};
    const std::size_t fixed = sizeof Magic + 8;
    if (bytes.size() < fixed || std::memcmp(bytes.data(), Magic, sizeof Magic) != 0) return false;
    if (Get(bytes.data() + 8, 4) != Version) return false;
    const std::size_t nameLength = Get(bytes.data() + 12, 4);
    if (nameLength > MaxName) return false;
    // The 12 are the time and the checksum. A name of 5 bytes gives 16 + 5 + 14448 + 12 = 14481,
    // with the time at 14469 and the checksum at 14477.
    const std::size_t startSize = fixed + nameLength + RecordSize + 12;
    if (bytes.size() < startSize) return false;
    if (Crc32(bytes.data(), startSize - 4) != Get(bytes.data() + startSize - 4, 4)) return false;
    out.name.assign(reinterpret_cast<const char*>(bytes.data() + fixed), nameLength);
    std::memcpy(out.base.data(), bytes.data() + fixed + nameLength, RecordSize);
    out.started = static_cast<int64_t>(Get(bytes.data() + startSize - 12, 8));

    std::size_t at = startSize;
    // An entry without runs takes 20 bytes, one with 20 bytes of runs 40. The loop leaves at the
    // first entry that does not hold, because later ones build on it and their place in the file
    // is known only through its length.
    while (bytes.size() - at >= EntryHead + 4) {
        const uint8_t* p = bytes.data() + at;
        const std::size_t length = Get(p + 4, 4);
        // The length comes from the file, so it is checked against the bytes left before the
        // checksum is read at a place that depends on it.
        if (length > std::size_t{RecordSize} * 2 || bytes.size() - at - EntryHead - 4 < length) break;
        if (Crc32(p, EntryHead + length) != Get(p + EntryHead + length, 4)) break;
        const uint8_t op = p[0];
        if (op < static_cast<uint8_t>(Op::Step) || op > static_cast<uint8_t>(Op::Redo)) break;
        if (p[1] > static_cast<uint8_t>(LastStepKind)) break;
        Entry e;
        e.op = static_cast<Op>(op);
        e.kind = static_cast<StepKind>(p[1]);
        e.time = static_cast<int64_t>(Get(p + 8, 8));
        e.runs.assign(p + EntryHead, p + EntryHead + length);
        out.entries.push_back(std::move(e));
        at += EntryHead + length + 4;
    }
    out.tailDamaged = at != bytes.size();
    return true;
}

// Returns how many entries were applied before the first that does not fit. An unusable base gives
// 0 and leaves the history untouched.
std::size_t Replay(const Contents& journal, History& history)
{
    // The record bytes of the picture as it stands after the last applied entry; the next entry's
    // runs are applied to exactly these.
    RecordBytes now = journal.base;
    const TSlika start = DecodeRecord(now);
    if (!IsUsablePicture(start)) return 0;
    history.Reset(start);
    history.MarkSaved(journal.name);
    std::size_t applied = 0;
    for (const Entry& e : journal.entries) {
        if (e.op == Op::Undo || e.op == Op::Redo) {
            const bool back = e.op == Op::Undo;
            if (back ? !history.CanUndo() : !history.CanRedo()) break;
            // Undo and redo carry no runs, so the bytes are encoded again from the picture the
            // history returns; otherwise the next step would build on the wrong record.
            now = EncodeRecord(back ? history.Undo() : history.Redo());
        } else {
            // Works on a copy, so runs that fail halfway or give an unusable picture leave the
            // last good state in place.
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
          // Only the exact value "every" makes each change wait for its sync; unset or anything
          // else means batched.
          const char* v = std::getenv(SyncVariable);
          return v && std::strcmp(v, "every") == 0 ? Sync::EveryStep : Sync::Batched;
      }())
{
}

Journal::Journal(std::string folder, Sync mode) : folder_(std::move(folder)), mode_(mode)
{
    // Reserved before the thread starts, as from then on the buffer is shared and needs m_.
    pending_.reserve(1 << 16);
    writer_ = std::thread([this] { Run(); });
}

Journal::~Journal() { Keep(); }

// Ends the writer but leaves the file in place. The writer empties the queue before it returns,
// and closing the descriptor frees the lock, so FindOrphans can then claim the journal.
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
    // The target is fixed on entry, so changes queued during the wait do not prolong it. Reaching
    // it means the entries were handled, not that the disk took them: a failed write also counts,
    // and Error tells.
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
    // A batch already taken may still be creating the file, so path_ and fd_ are final only after
    // the join.
    if (writer_.joinable()) writer_.join();
    // The name goes while the lock is still held; closed first, the journal would for a moment
    // look like that of a dead window.
    if (!path_.empty()) ::unlink(path_.c_str());
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    path_.clear();
}

std::string Journal::Path() const
{
    // The writer thread changes path_ in Supersede, hence the lock for a plain read.
    std::lock_guard lock(m_);
    return path_;
}

std::string Journal::Error() const
{
    std::lock_guard lock(m_);
    return error_;
}

void Journal::Started(const RecordBytes& committed, const std::string& name)
{
    const auto* text = reinterpret_cast<const uint8_t*>(name.data());
    // Name and record go into one entry without a length for the name; Write gets it back by
    // subtracting RecordSize.
    Queue(StartOp, 0, {text, std::min(name.size(), MaxName)}, committed);
}

void Journal::Stepped(StepKind kind, std::span<const uint8_t> runs)
{
    Queue(static_cast<uint8_t>(Op::Step), static_cast<uint8_t>(kind), runs);
}

void Journal::Folded(std::span<const uint8_t> runs) { Queue(static_cast<uint8_t>(Op::Fold), 0, runs); }
void Journal::Undone() { Queue(static_cast<uint8_t>(Op::Undo), 0, {}); }
void Journal::Redone() { Queue(static_cast<uint8_t>(Op::Redo), 0, {}); }

// The UI thread's whole share: the entry's head and bytes appended to the
// queue, whose buffer the writer hands back, so no allocation in the end.
void Journal::Queue(uint8_t op, uint8_t kind, std::span<const uint8_t> a, std::span<const uint8_t> b)
{
    std::unique_lock lock(m_);
    // After Keep or Remove the writer is ending, so later changes are dropped without a word.
    if (stop_) return;
    const std::size_t length = a.size() + b.size();
    const std::size_t at = pending_.size();
    pending_.resize(at + EntryHead + length);
    // Taken only after the resize, which may move the buffer.
    uint8_t* p = pending_.data() + at;
    const uint64_t time = static_cast<uint64_t>(Now());
    p[0] = op;
    p[1] = kind;
    p[2] = p[3] = 0;
    for (int i = 0; i < 4; ++i) p[4 + i] = static_cast<uint8_t>(length >> (8 * i));
    for (int i = 0; i < 8; ++i) p[8 + i] = static_cast<uint8_t>(time >> (8 * i));
    if (!a.empty()) std::memcpy(p + EntryHead, a.data(), a.size());
    if (!b.empty()) std::memcpy(p + EntryHead + a.size(), b.data(), b.size());
    // The running number of this entry; done_ reaches it once the batch that contains it has been
    // handled.
    const uint64_t mine = ++queued_;
    lock.unlock();
    wake_.notify_one();
    if (mode_ == Sync::EveryStep) {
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
            // An empty queue after the wait means stop_ is set, so the thread leaves only when
            // nothing is pending. Setting done_ releases waiters whose entries Remove threw away.
            if (pending_.empty()) {
                done_ = queued_;
                synced_.notify_all();
                return;
            }
            // The emptied work buffer goes back as the new queue and keeps its capacity. Swap and
            // count share one lock, so upTo covers exactly the entries taken; entries queued
            // during the write wait for the next round.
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
// own, then syncs.
void Journal::Write(std::vector<uint8_t>& work, std::vector<uint8_t>& out)
{
    out.clear();
    std::size_t at = 0;
    auto flush = [&] {
        // Without an open journal, before the first start or after a failed one, the bytes are
        // discarded: they would have no base to build on.
        if (fd_ >= 0 && !out.empty() && !WriteAll(fd_, out.data(), out.size())) Fail("write");
        out.clear();
    };
    while (at + EntryHead <= work.size()) {
        const uint8_t* p = work.data() + at;
        const std::size_t length = Get(p + 4, 4);
        // With step A, a start and step B in one batch, A is dropped, the start makes a new file,
        // and B is then written to that file.
        if (p[0] == StartOp) {
            // What was queued before a new start is superseded with it.
            out.clear();
            std::vector<uint8_t> head(Magic, Magic + sizeof Magic);
            const std::size_t nameLength = length - RecordSize;
            Put(head, Version, 4);
            Put(head, nameLength, 4);
            // Name and record already lie side by side in the queue, in file order; the time
            // follows from the entry's head.
            head.insert(head.end(), p + EntryHead, p + EntryHead + length);
            head.insert(head.end(), p + 8, p + 16);
            Put(head, Crc32(head.data(), head.size()), 4);
            Supersede(head);
        } else {
            out.insert(out.end(), p, p + EntryHead + length);
            Put(out, Crc32(p, EntryHead + length), 4);
        }
        at += EntryHead + length;
    }
    flush();
    // One sync covers the whole batch, however many entries it holds.
    if (fd_ >= 0 && ::fdatasync(fd_) != 0) Fail("sync");
}

void Journal::Supersede(std::span<const uint8_t> head)
{
    // Read without the lock, since only this thread changes path_ while it runs.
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
        // Taken only here because Fail locks m_ itself.
        std::lock_guard lock(m_);
        path_.clear();
    };
    if (savejournal::MakeFolders(folder_) != 0) return drop("folder");
    // O_EXCL refuses a name that already exists, so no other file is overwritten, and 0600 keeps
    // the picture readable by its owner only.
    const int fd = ::open(fresh.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return drop("create");
    // Locked before it takes the journal's name: no moment shows it unowned.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !WriteAll(fd, head.data(), head.size()) || ::fdatasync(fd) != 0 ||
        ::rename(fresh.c_str(), path.c_str()) != 0) {
        ::unlink(fresh.c_str());
        ::close(fd);
        return drop("start");
    }
    // The rename is lasting only once the folder is synced too.
    fileops::detail::SyncFolder(folder_);
    if (fd_ >= 0) ::close(fd_);
    // The file position stands right after the start, so the entries that follow are appended
    // there.
    fd_ = fd;
    std::lock_guard lock(m_);
    path_ = path;
}

void Journal::Fail(const std::string& what)
{
    std::lock_guard lock(m_);
    error_ = what + ": " + std::strerror(errno);
}

// --- journals of windows that are gone ----------------------------------

Orphan::~Orphan()
{
    // Closing frees the lock and leaves the file, so an orphan that was neither removed nor kept
    // aside can be found again.
    if (fd_ >= 0) ::close(fd_);
}

Orphan::Orphan(Orphan&& other) noexcept
    : readable(other.readable), contents(std::move(other.contents)), path_(std::move(other.path_)), fd_(other.fd_)
{
    // The descriptor has one owner; left in both, the first destructor would close it and drop the
    // lock under the other.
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

// Returns the new path, or an empty string when linking fails for another reason than a taken
// name, or all 999 names are taken. The names run .damaged, .damaged.2, .damaged.3; FindOrphans
// passes over them because of their ending.
std::string Orphan::KeepAside()
{
    for (int n = 1; n < 1000; ++n) {
        std::string aside = path_;
        aside += ".damaged";
        if (n > 1) aside += '.' + std::to_string(n);
        // A hard link never replaces a file that exists.
        if (::link(path_.c_str(), aside.c_str()) == 0) {
            ::unlink(path_.c_str());
            return aside;
        }
        if (errno != EEXIST) return {};
    }
    return {};
}

std::vector<Orphan> FindOrphans(const std::string& folder)
{
    std::vector<Orphan> found;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return found;
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name.rfind(Prefix, 0) == 0 && (EndsWith(name, Suffix) || EndsWith(name, NewSuffix))) names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());

    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        // O_NOFOLLOW makes the open fail on a symbolic link, so only files of this folder itself
        // are judged.
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        struct stat opened {
        }, named{};
        // Locked: its window lives. Replaced since it was opened: a new start
        // of a live window, which holds that one.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) ||
            ::lstat(path.c_str(), &named) != 0 || opened.st_ino != named.st_ino || opened.st_dev != named.st_dev) {
            ::close(fd);
            continue;
        }
        // From here the orphan owns the descriptor, and each continue below closes it through the
        // destructor.
        Orphan orphan(path, fd);
        std::vector<uint8_t> bytes;
        if (EndsWith(name, NewSuffix)) {
            // A start that never took the journal's name.
            orphan.Remove();
            continue;
        }
        // A read error says nothing about the content, so the file stays for a later search.
        if (!ReadWhole(fd, bytes)) continue;
        orphan.readable = Parse(bytes, orphan.contents);
        if (!orphan.readable && IsCutStart(bytes)) {
            orphan.Remove();
            continue;
        }
        if (orphan.readable) {
            // Replays into a throwaway history only to see where the entries end; at the saved
            // mark there is no change to offer.
            History scratch;
            Replay(orphan.contents, scratch);
            if (scratch.AtSaved()) {
                orphan.Remove();
                continue;
            }
        }
        found.push_back(std::move(orphan));
    }
    // Latest change first; equal times keep the order by name from the sort above.
    std::stable_sort(found.begin(), found.end(),
                     [](const Orphan& a, const Orphan& b) { return a.contents.Changed() > b.contents.Changed(); });
    return found;
}

}  // namespace recovery
