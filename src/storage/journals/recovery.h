// SPDX-License-Identifier: GPL-3.0-or-later
// Recovery after a crash: each window writes every change of its history to
// a journal of its own in the state folder, and a window that starts later
// finds the journals of windows that are gone and can replay them.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "core/model/history.h"
#include "core/model/record.h"

namespace recovery {

// "Obnovitev slike", "&Obnovi" and "&Zavrzi" in the interface's language.
std::string QuestionTitle();
std::string RestoreButton();
std::string DiscardButton();

// "Po nepricakovanem koncu je ostala neshranjena slika NAME, spremenjena
// 25. 12. 2026 ob 14:05. Jo zelite obnoviti?", in local time; NAME is the
// file's name or "brez imena".
std::string QuestionText(const std::string& pictureName, int64_t changedSeconds);
// The message for a journal that cannot be read, kept aside as `keptAs`.
std::string UnreadableText(const std::string& keptAs);
// "Obnovitev po nepricakovanem koncu ni mogoca: REASON": this window's
// journal cannot be written.
std::string OffText(const std::string& reason);

// Set to "every" for a journal that is durable when each step returns.
inline constexpr const char* PaceVariable = "PLOSKVAR_RECOVERY_SYNC";

enum class Op : uint8_t { Step = 1, Fold = 2, Undo = 3, Redo = 4 };

// One change of the history, as the journal holds it.
struct Change {
    Op op = Op::Step;
    StepKind kind{};
    int64_t time = 0;  // seconds since 1970
    std::vector<uint8_t> runs;
};

struct Contents {
    std::string name;  // the picture's file, "" for none
    RecordBytes base{};
    bool baseSaved = true;  // false: the base is not the file's record
    int64_t started = 0;
    std::vector<Change> changes;  // every complete entry after the start
    bool tailDamaged = false;     // bytes after the last complete entry
    // When the picture last changed: the last change's time, else the start.
    int64_t Changed() const { return changes.empty() ? started : changes.back().time; }
};

// False when the journal's start cannot be read: nothing in it can be used.
bool Parse(std::span<const uint8_t> bytes, Contents& out);

// `history` := the journal's base as saved under its name, then each change
// in turn, through the history's own calls (so its log writes them again).
// Stops before a change that does not fit; returns how many were applied.
std::size_t Replay(const Contents& journal, History& history);

// This window's journal. The file is locked for the life of the object,
// which tells a live window's journal from that of one that is gone. The
// UI thread only copies each change into a queue; a writer thread writes
// and syncs it, within a second.
class Journal final : public HistoryLog {
public:
    // When what is queued reaches the disk: within a second, or before each step returns.
    enum class Pace { Batched, EveryStep };

    // Starts the writer; the file appears in `folder` with the first
    // Started. The pace comes from PLOSKVAR_RECOVERY_SYNC.
    explicit Journal(std::string folder);
    Journal(std::string folder, Pace mode);
    // Writes out and syncs what is queued and stops; the file stays, as
    // after a crash, unless Remove was called.
    ~Journal() override;
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Blocks until everything queued so far is durable.
    void Flush() override;
    // A clean end: the writer stops and the file goes.
    void Remove();
    // An end with unsaved work: what is queued is written and synced, the
    // writer stops and takes no more; the file stays for the next start.
    void Keep();
    // The file, once the writer has made it ("" before).
    std::string Path() const;
    // The writer's last error, "" when none.
    std::string Error() const;
    // Called once, on the writer's thread (or now, when it already failed),
    // with the reason of the first failure to write the journal.
    void OnFailure(std::function<void(const std::string&)> report);

    void Started(const RecordBytes& committed, const std::string& name, bool saved) override;
    void BeginBatch() override { batch_ = true; }
    void EndBatch() override;
    void Stepped(StepKind kind, std::span<const uint8_t> runs) override;
    void Folded(std::span<const uint8_t> runs) override;
    void Undone() override;
    void Redone() override;

private:
    void Queue(uint8_t op, uint8_t kind, std::span<const uint8_t> a, std::span<const uint8_t> b = {});
    void Run();
    void Write(std::vector<uint8_t>& work, std::vector<uint8_t>& out);
    bool Supersede(std::span<const uint8_t> header);
    void Fail(const std::string& what);

    const std::string folder_;
    const Pace mode_;
    mutable std::mutex m_;
    std::condition_variable wake_, synced_;
    std::vector<uint8_t> pending_;  // queued entries, length and payload, not yet checksummed
    uint64_t queued_ = 0, done_ = 0;
    bool stop_ = false;
    std::string path_, error_;
    std::function<void(const std::string&)> onFailure_;
    bool reported_ = false;
    bool batch_ = false;  // the UI thread's alone
    // The writer's alone:
    int fd_ = -1;
    uint64_t good_ = 0;                // the file's length up to its last whole entry
    std::vector<uint8_t> retry_;       // entries not yet written
    std::vector<uint8_t> startRetry_;  // a start not yet written
    std::thread writer_;
};

// A journal left by a window that is gone, locked while this object lives
// so no other window offers it at the same time.
class Orphan {
public:
    Orphan(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
    ~Orphan();
    Orphan(Orphan&& other) noexcept;
    Orphan& operator=(Orphan&& other) noexcept;

    const std::string& Path() const { return path_; }
    bool readable = false;
    Contents contents;

    // "&Zavrzi", or a replay that has been taken in: the file goes.
    void Remove();
    // Moves the file aside as PATH.damaged (PATH.damaged.2 ... when that
    // exists) and returns the new path, "" when it could not be moved.
    std::string KeepAside();

private:
    std::string path_;
    int fd_ = -1;
};

// The journals in `folder` whose windows are gone and that hold changes not
// saved, newest first; unreadable ones are among them. Journals with
// nothing unsaved and writers' leftovers of a window that is gone are
// removed.
std::vector<Orphan> FindOrphans(const std::string& folder);

}  // namespace recovery
