// SPDX-License-Identifier: GPL-3.0-or-later
// The rollback journal of saves written in place. Before the first byte of
// a file changes, the bytes that will be overwritten, the old length and a
// checksum go to $XDG_STATE_HOME/ploskvar/save-*.journal (synced with its
// folder); the saving process holds a lock on it until the file is written
// and synced, then removes it. A journal nobody holds belongs to a save that
// died: the next open, save or --info of the file, or the window's start,
// puts the old bytes back and says so once.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

using SaveReport = std::function<void(const std::string&)>;

// Rolls back every save in the state folder whose process died in the
// middle, and reports each once; returns how many were rolled back.
int RollBackInterruptedSaves(const SaveReport& report);

// Where the rollbacks found by an open or a save, and the saves that could
// write no journal, are said. Standard error until set; an empty one restores that.
void SetSaveReport(SaveReport report);

namespace savejournal {

// $XDG_STATE_HOME/ploskvar, else ~/.local/state/ploskvar; "" when neither is known.
std::string Folder();

// Makes `path` and the folders above it (mode 0700); 0 or an error number.
int MakeFolders(const std::string& path);

std::string InterruptedText(const std::string& name);
std::string NoJournalText(const std::string& name);

// Says `text` where SetSaveReport put it.
void Say(const std::string& text);

// Before the file at `path` (described by `info`, symlinks followed) is
// read or saved: rolls back a dead save of it and says so.
void RollBackFile(const std::string& path, const struct stat& info);

// 16 random hex digits.
std::string UniqueHex();

// A key of this user's, kept in the state folder, that marks a hidden file
// as made by one of our saves (a process-local one when there is no folder).
std::array<uint8_t, 32> Key();

// One save in place of the open file `target`.
class Entry {
public:
    Entry() = default;
    ~Entry();  // an entry neither finished nor kept is removed
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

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
