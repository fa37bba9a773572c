// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes held in memory saved as a whole file through fileops::Save (the
// settings; a picture, an export or a bitmap call fileops::Save itself):
// they replace the file at `path` as a whole, or not at all.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// Returns "" or the text for the error box (the file step's failure).
[[nodiscard]] std::string WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes);
