// SPDX-License-Identifier: GPL-3.0-or-later
// The 14448-byte little-endian layout of a picture, in one place.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "core/model/slika.h"

using RecordBytes = std::array<uint8_t, RecordSize>;

// Byte offsets of the fields, as in a .3dg file.
namespace RecordOffset {
constexpr int Reserved1 = 0;
constexpr int X = 17;
constexpr int Y = 1619;
constexpr int Z = 3221;
constexpr int ScreenX = 4823;
constexpr int ScreenY = 6425;
constexpr int PointCount = 8027;
constexpr int LineCount = 8029;
constexpr int SavedPointCount = 8031;
constexpr int Lines = 8033;  // line i (1-based) at Lines + 4 (i - 1)
constexpr int Reserved2 = 14433;
constexpr int SavedLineCount = 14442;
constexpr int OrientCentred = 14444;
constexpr int Reserved3 = 14446;
}  // namespace RecordOffset

RecordBytes EncodeRecord(const TSlika& pic);
TSlika DecodeRecord(std::span<const uint8_t, RecordSize> bytes);

// A record the editor can work on without leaving its arrays: counts within
// the capacities and every counted line's ends inside the point table.
bool IsUsablePicture(const TSlika& pic);
