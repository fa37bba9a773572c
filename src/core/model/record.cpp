// SPDX-License-Identifier: GPL-3.0-or-later
// Explicit little-endian transfer of every field, reserved areas included.
#include "core/model/record.h"
#include "core/model/indices.h"

#include <algorithm>

namespace {

void Put16(RecordBytes& b, int at, int16_t v)
{
    // Going unsigned first keeps the shift from dragging the sign along: -2 becomes 0xFFFE and is
    // stored as FE, then FF.
    const auto u = static_cast<uint16_t>(v);
    b[at] = static_cast<uint8_t>(u & 0xFF);
    b[at + 1] = static_cast<uint8_t>(u >> 8);
}

int16_t Get16(std::span<const uint8_t, RecordSize> b, int at)
{
    // The two bytes join as a non-negative int, and the narrowing brings the sign back: FE FF
    // gives 65534, then -2.
    return static_cast<int16_t>(static_cast<uint16_t>(b[at] | (b[at + 1] << 8)));
}

template <std::size_t N>
void PutArray(RecordBytes& b, int at, const std::array<int16_t, N>& a)
{
    // Entry i lies 2 * i bytes past the start, so X[800] takes bytes 1617 and 1618 and Y follows
    // at 1619.
    for (std::size_t i = 0; i < N; ++i) Put16(b, at + 2 * static_cast<int>(i), a[i]);
}

template <std::size_t N>
void GetArray(std::span<const uint8_t, RecordSize> b, int at, std::array<int16_t, N>& a)
{
    for (std::size_t i = 0; i < N; ++i) a[i] = Get16(b, at + 2 * static_cast<int>(i));
}

template <std::size_t N>
void PutBytes(RecordBytes& b, int at, const std::array<uint8_t, N>& a)
{
    std::copy(a.begin(), a.end(), b.begin() + at);
}

template <std::size_t N>
void GetBytes(std::span<const uint8_t, RecordSize> b, int at, std::array<uint8_t, N>& a)
{
    std::copy(b.begin() + at, b.begin() + at + static_cast<int>(N), a.begin());
}

}  // namespace

// The fields fill all 14448 bytes without gap or overlap, so two pictures encode alike exactly
// when their recorded fields agree. History relies on this when it takes an all-zero XOR as no
// change.
RecordBytes EncodeRecord(const TSlika& pic)
{
    namespace O = RecordOffset;
    RecordBytes b{};
    PutBytes(b, O::Reserved1, pic.Reserved1);
    PutArray(b, O::X, pic.X);
    PutArray(b, O::Y, pic.Y);
    PutArray(b, O::Z, pic.Z);
    PutArray(b, O::ScreenX, pic.ScreenX);
    PutArray(b, O::ScreenY, pic.ScreenY);
    Put16(b, O::PointCount, pic.PointCount);
    Put16(b, O::LineCount, pic.LineCount);
    Put16(b, O::SavedPointCount, pic.SavedPointCount);
    for (int i = 1; i <= MaxLines; ++i) {
        Put16(b, O::Lines + 4 * (i - 1), pic.Lines[i].A);
        Put16(b, O::Lines + 4 * (i - 1) + 2, pic.Lines[i].B);
    }
    PutBytes(b, O::Reserved2, pic.Reserved2);
    Put16(b, O::SavedLineCount, pic.SavedLineCount);
    Put16(b, O::OrientCentred, pic.OrientCentred);
    PutBytes(b, O::Reserved3, pic.Reserved3);
    return b;
}

TSlika DecodeRecord(std::span<const uint8_t, RecordSize> b)
{
    namespace O = RecordOffset;
    TSlika pic;
    GetBytes(b, O::Reserved1, pic.Reserved1);
    GetArray(b, O::X, pic.X);
    GetArray(b, O::Y, pic.Y);
    GetArray(b, O::Z, pic.Z);
    GetArray(b, O::ScreenX, pic.ScreenX);
    GetArray(b, O::ScreenY, pic.ScreenY);
    // Counts are taken as stored, even negative or past the capacities; IsUsablePicture is what
    // tells such a picture apart.
    pic.PointCount = Get16(b, O::PointCount);
    pic.LineCount = Get16(b, O::LineCount);
    pic.SavedPointCount = Get16(b, O::SavedPointCount);
    for (int i = 1; i <= MaxLines; ++i) {
        pic.Lines[i].A = Get16(b, O::Lines + 4 * (i - 1));
        pic.Lines[i].B = Get16(b, O::Lines + 4 * (i - 1) + 2);
    }
    GetBytes(b, O::Reserved2, pic.Reserved2);
    pic.SavedLineCount = Get16(b, O::SavedLineCount);
    pic.OrientCentred = Get16(b, O::OrientCentred);
    GetBytes(b, O::Reserved3, pic.Reserved3);
    return pic;
}

bool IsUsablePicture(const TSlika& pic)
{
    // Clamping leaves a count alone only when it is in range: 801 turns into 800 and -1 into 0, so
    // both are refused. This must come before the loop, which indexes Lines up to LineCount.
    if (PointsWithin(pic.PointCount) != pic.PointCount) return false;
    if (LinesWithin(pic.LineCount) != pic.LineCount) return false;
    // Slots past LineCount may hold stale ends and are not looked at. Ends are held against the
    // whole table, 0 to 800, not PointCount, so a line to an uncounted point still passes.
    for (int i = 1; i <= pic.LineCount; ++i)
        if (!LineEndsWithin(pic.Lines[i])) return false;
    return true;
}
