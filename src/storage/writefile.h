// SPDX-License-Identifier: GPL-3.0-or-later
// Every file the program writes goes through here: the bytes replace the
// file at `path` as a whole, or not at all.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// Returns "" or the text for the error box (the file step's failure).
[[nodiscard]] std::string WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes);
