// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/writefile.h"

#include "storage/fileops.h"

// Saves through fileops::Save, dropping any old tail, and turns its error number into text.
std::string WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes)
{
    const int e = fileops::Save(path, bytes, fileops::Tail::Drop);
    return e ? fileops::ErrorText(e, path) : std::string{};
}
