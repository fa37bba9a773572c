// SPDX-License-Identifier: GPL-3.0-or-later
// The picture record: what a .3dg file holds and what every view draws.
#pragma once

#include <array>
#include <cstdint>

constexpr int MaxPoints = 800;     // figure points 1..800, plus point 0
constexpr int MaxLines = 1600;     // lines 1..1600
constexpr int RecordSize = 14448;  // bytes of one record on disk

struct TCrta {
    int16_t A = 0;
    int16_t B = 0;
    friend bool operator==(const TCrta&, const TCrta&) = default;
};

// In-memory form of the record. Indices follow the file: points 0..800
// (0 is the orientation point), lines 1..1600 (entry 0 is not part of the
// record and stays unused). The byte layout lives only in record.cpp.
struct TSlika {
    std::array<uint8_t, 17> Reserved1{};
    std::array<int16_t, MaxPoints + 1> X{};
    std::array<int16_t, MaxPoints + 1> Y{};
    std::array<int16_t, MaxPoints + 1> Z{};
    std::array<int16_t, MaxPoints + 1> ScreenX{};
    std::array<int16_t, MaxPoints + 1> ScreenY{};
    int16_t PointCount = 0;
    int16_t LineCount = 0;
    int16_t SavedPointCount = 0;
    std::array<TCrta, MaxLines + 1> Lines{};
    std::array<uint8_t, 9> Reserved2{};
    int16_t SavedLineCount = 0;
    int16_t OrientCentred = 0;
    std::array<uint8_t, 2> Reserved3{};

    friend bool operator==(const TSlika&, const TSlika&) = default;
};
