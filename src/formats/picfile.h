// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing .3dg picture files: one 14448-byte record, no header.
#pragma once

#include <QCoreApplication>

#include <cstdint>
#include <span>
#include <string>

#include "core/model/slika.h"

inline constexpr const char* InvalidPictureText = QT_TRANSLATE_NOOP("Files", "Datoteka ne vsebuje veljavne slike.");

// The picture held by the bytes of a file: its first record, refused when
// the file is shorter than one record or when the record's counts or
// counted line ends would lead the editor outside its arrays. `into` is
// left alone on a refusal. Returns "" or the text for the error box.
[[nodiscard]] std::string PictureFromBytes(std::span<const uint8_t> bytes, TSlika& into);

// Reads the first record of the file at `path` into `into` through
// PictureFromBytes; `into` is left alone on failure. Returns "" or the text
// for the error box.
[[nodiscard]] std::string ReadPicture(const std::string& path, TSlika& into);

// Writes `pic` as the first record of the file at `path`, keeping whatever
// an existing file holds beyond its first record and the file's identity
// (fileops::Save). A failure leaves it byte for byte as it was; anything
// but a regular file is refused. Returns "" or the text for the error box.
[[nodiscard]] std::string WritePicture(const std::string& path, const TSlika& pic);
