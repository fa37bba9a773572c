// What must hold for any bytes given to the picture loader: a refusal
// changes nothing and is right about the file, and a loaded picture stays
// inside the record and encodes back to the bytes it came from. Shared by
// the fuzzer and the replay test of its findings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "io/commands.h"
#include "io/picfile.h"
#include "model/record.h"

namespace picture_check {

inline int Le16(std::span<const uint8_t> b, int at)
{
    return static_cast<int16_t>(static_cast<uint16_t>(b[at] | (b[at + 1] << 8)));
}

// Read straight from the bytes, without the record code, so that a fault
// in the decoding cannot hide itself.
inline bool UsableByLayout(std::span<const uint8_t> b)
{
    const int points = Le16(b, RecordOffset::PointCount);
    const int lines = Le16(b, RecordOffset::LineCount);
    if (points < 0 || points > MaxPoints || lines < 0 || lines > MaxLines) return false;
    for (int i = 0; i < 2 * lines; ++i) {
        const int end = Le16(b, RecordOffset::Lines + 2 * i);
        if (end < 0 || end > MaxPoints) return false;
    }
    return true;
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

    if (size < static_cast<std::size_t>(RecordSize)) {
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
    if (pic.PointCount < 0 || pic.PointCount > MaxPoints) return "point count out of range";
    if (pic.LineCount < 0 || pic.LineCount > MaxLines) return "line count out of range";
    for (int i = 1; i <= pic.LineCount; ++i) {
        const TCrta& l = pic.Lines[i];
        if (l.A < 0 || l.A > MaxPoints || l.B < 0 || l.B > MaxPoints) return "line end out of range";
    }
    const RecordBytes back = EncodeRecord(pic);
    for (int i = 0; i < RecordSize; ++i) {
        if (back[i] != data[i]) return "byte " + std::to_string(i) + " differs after encoding back";
    }
    return "";
}

}  // namespace picture_check
