// SPDX-License-Identifier: GPL-3.0-or-later
// What must hold for any bytes given to the picture loader: a refusal
// changes nothing and is right about the file, and a loaded picture stays
// inside the record and encodes back to the bytes it came from. Shared by
// the fuzzer and the replay test of its findings.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/model/record.h"
#include "formats/picfile.h"

namespace picture_check {

// The record's layout, written out here instead of taken from the program's
// constants, so that a wrong offset cannot agree with itself.
namespace layout {
constexpr int Size = 14448;
constexpr int Points = 800, Lines = 1600;  // table capacities; point 0 and line 1 first
constexpr int X = 17, Y = 1619, Z = 3221, ScreenX = 4823, ScreenY = 6425;
constexpr int PointCount = 8027, LineCount = 8029, SavedPointCount = 8031, LineTable = 8033;
constexpr int Reserved2 = 14433, SavedLineCount = 14442, OrientCentred = 14444, Reserved3 = 14446;
}  // namespace layout

inline int Le16(std::span<const uint8_t> b, int at)
{
    return static_cast<int16_t>(static_cast<uint16_t>(b[at] | (b[at + 1] << 8)));
}

// Read straight from the bytes, without the record code, so that a fault
// in the decoding cannot hide itself.
inline bool UsableByLayout(std::span<const uint8_t> b)
{
    const int points = Le16(b, layout::PointCount);
    const int lines = Le16(b, layout::LineCount);
    if (points < 0 || points > layout::Points || lines < 0 || lines > layout::Lines) return false;
    for (int i = 0; i < 2 * lines; ++i) {
        const int end = Le16(b, layout::LineTable + 2 * i);
        if (end < 0 || end > layout::Points) return false;
    }
    return true;
}

// "" when every field of `pic` holds what the bytes hold at its offset.
inline std::string SameAsLayout(std::span<const uint8_t> b, const TSlika& pic)
{
    auto field = [&](const char* name, int at, int value) -> std::string {
        return Le16(b, at) == value ? ""
                                    : std::string(name) + " at " + std::to_string(at) + " read as " +
                                          std::to_string(value) + ", the file has " + std::to_string(Le16(b, at));
    };
    std::string e;
    if (!(e = field("PointCount", layout::PointCount, pic.PointCount)).empty()) return e;
    if (!(e = field("LineCount", layout::LineCount, pic.LineCount)).empty()) return e;
    if (!(e = field("SavedPointCount", layout::SavedPointCount, pic.SavedPointCount)).empty()) return e;
    if (!(e = field("SavedLineCount", layout::SavedLineCount, pic.SavedLineCount)).empty()) return e;
    if (!(e = field("OrientCentred", layout::OrientCentred, pic.OrientCentred)).empty()) return e;
    for (int p = 0; p <= layout::Points; ++p) {
        if (!(e = field("X", layout::X + 2 * p, pic.X[p])).empty()) return e;
        if (!(e = field("Y", layout::Y + 2 * p, pic.Y[p])).empty()) return e;
        if (!(e = field("Z", layout::Z + 2 * p, pic.Z[p])).empty()) return e;
        if (!(e = field("ScreenX", layout::ScreenX + 2 * p, pic.ScreenX[p])).empty()) return e;
        if (!(e = field("ScreenY", layout::ScreenY + 2 * p, pic.ScreenY[p])).empty()) return e;
    }
    for (int i = 1; i <= layout::Lines; ++i) {
        if (!(e = field("Lines.A", layout::LineTable + 4 * (i - 1), pic.Lines[i].A)).empty()) return e;
        if (!(e = field("Lines.B", layout::LineTable + 4 * (i - 1) + 2, pic.Lines[i].B)).empty()) return e;
    }
    const bool reserved = std::equal(pic.Reserved1.begin(), pic.Reserved1.end(), b.begin()) &&
                          std::equal(pic.Reserved2.begin(), pic.Reserved2.end(), b.begin() + layout::Reserved2) &&
                          std::equal(pic.Reserved3.begin(), pic.Reserved3.end(), b.begin() + layout::Reserved3);
    return reserved ? "" : "reserved bytes differ from the file";
}

// "" when everything holds, otherwise what did not.
inline std::string Check(const uint8_t* data, std::size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    TSlika pic;
    pic.PointCount = 7;  // a picture that is not the empty one
    pic.X[1] = -3;
    const TSlika before = pic;
    const std::string error = PictureFromBytes(bytes, pic);

    if (size < static_cast<std::size_t>(layout::Size)) {
        if (error != "Read beyond end of file") return "short file not refused as such: " + error;
        return pic == before ? "" : "refusal changed the picture";
    }
    const bool usable = UsableByLayout(bytes);
    if (!error.empty()) {
        if (error != InvalidPictureText) return "unexpected refusal: " + error;
        if (usable) return "usable record refused";
        return pic == before ? "" : "refusal changed the picture";
    }
    if (!usable) return "record outside the capacities loaded";
    if (pic.PointCount < 0 || pic.PointCount > layout::Points) return "point count out of range";
    if (pic.LineCount < 0 || pic.LineCount > layout::Lines) return "line count out of range";
    for (int i = 1; i <= pic.LineCount; ++i) {
        const TCrta& l = pic.Lines[i];
        if (l.A < 0 || l.A > layout::Points || l.B < 0 || l.B > layout::Points) return "line end out of range";
    }
    if (std::string e = SameAsLayout(bytes, pic); !e.empty()) return "loaded " + e;
    const RecordBytes back = EncodeRecord(pic);
    for (int i = 0; i < layout::Size; ++i) {
        if (back[i] != data[i]) return "byte " + std::to_string(i) + " differs after encoding back";
    }
    return "";
}

}  // namespace picture_check
