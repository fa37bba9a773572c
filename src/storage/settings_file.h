// SPDX-License-Identifier: GPL-3.0-or-later
// The remembered settings' file on the durable-file kit: read small and
// never blocking, locked beside while a window merges and writes it, kept
// aside when it is not ours. What is in it is the desktop's business
// (desktop/qt/settings.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "storage/durable.h"

namespace settingsfile {

struct Contents {
    bool exists = false;
    bool regular = false;  // a regular file of at most the limit
    std::vector<uint8_t> bytes;
};

// Never blocks and never reads more than `limit` bytes: a FIFO, a device, a
// folder or a larger file is left unread.
Contents Read(const std::string& path, std::size_t limit);

// Moves the file to the first free "<file>.damaged", "<file>.damaged.1", ...
void KeepAside(const std::string& path);

// An exclusive lock on "<file>.lock" while it lives. A lock another program
// holds for long is waited for three seconds, then the write goes ahead.
class Lock {
public:
    explicit Lock(const std::string& file);

private:
    durable::Fd fd_;
};

}  // namespace settingsfile
