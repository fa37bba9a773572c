// SPDX-License-Identifier: GPL-3.0-or-later
// The rollback journal of saves written in place. Before the first byte of
// a file changes, the bytes that will be overwritten, the old length and the
// new bytes' hash go to $XDG_STATE_HOME/ploskvar/save-*.journal, one entry
// of the kit's frame format (storage/durable.h), synced with its folder; the
// saving process holds a lock on it until the file is written and synced,
// then removes it. A journal nobody holds belongs to a save that died: the
// next open, save or --info of the file, or the window's start, puts the old
// bytes back and says so once. Journals of the format before the frames
// are still read.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

using SaveReport = std::function<void(const std::string&)>;

// Rolls back saves in the state folder whose process died in the middle,
// and reports each once; returns how many were rolled back. A start judges
// a few journals at random (16), so its cost stays bounded; an open or a
// save of a file always settles that file's own.
int RollBackInterruptedSaves(const SaveReport& report);

// Where the rollbacks found by an open or a save, and the saves that could
// write no journal, are said. Standard error until set; an empty one restores that.
void SetSaveReport(SaveReport report);

namespace savejournal {

std::string InterruptedText(const std::string& name);
// The file was changed after its save died: it was left alone and its
// journal kept aside as `keptAs`.
std::string ChangedText(const std::string& name, const std::string& keptAs);
// The file the journal names is gone from its name: said once at a start.
std::string GoneText(const std::string& name);
// The journal of the file is damaged or not ours: kept aside as `keptAs`.
std::string DamagedText(const std::string& name, const std::string& keptAs);
std::string NoJournalText(const std::string& name);

// Says `text` where SetSaveReport put it.
void Say(const std::string& text);

// Before the file at `path` (described by `info`, symlinks followed) is
// read or saved: rolls back a dead save of it and says so. A journal of it
// that another process holds (a save or a rollback running) is waited for;
// false when one is still held after the limit: the file is not to be read.
[[nodiscard]] bool RollBackFile(const std::string& path, const struct stat& info);
// How long RollBackFile waits for a journal another process holds (10 s; for the tests).
void SetWaitLimit(std::chrono::milliseconds limit);

// The journal that guards one save in place of the open file `target`.
class Guard {
public:
    Guard() = default;
    ~Guard();  // a journal neither finished nor kept is removed
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

    // Writes and syncs the journal: `old` are the target's bytes from
    // offset 0 that the save changes or cuts, `oldLength` its size now;
    // `fresh` the bytes it writes from offset 0 and `finalLength` its size
    // after. 0 or an error number; nothing was written then.
    int Begin(int target, const std::string& name, std::span<const uint8_t> old, off_t oldLength,
              std::span<const uint8_t> fresh, off_t finalLength);
    // The target holds the new bytes, synced: the journal goes.
    void Finish();
    // The target could not be put back: the journal stays for the next open.
    void Keep();

private:
    int fd_ = -1;
    std::string name_;
};

}  // namespace savejournal
