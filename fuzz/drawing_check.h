// SPDX-License-Identifier: GPL-3.0-or-later
// What must hold for any text given to the OBJ and DXF readers: the reader
// answers the same in both size modes, a refusal has a message, and an
// imported picture stays inside the record with distinct points (but for
// the closing point of a closed polyline, on one line only, which repeats
// its first point's place), lines between two different points each once, and a fitted drawing within
// 200 units of the origin. Shared by the fuzzers and their replay test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "core/model/record.h"
#include "formats/import.h"

namespace drawing_check {

inline std::string CheckPicture(const TSlika& pic, bool fit)
{
    if (!IsUsablePicture(pic)) return "picture outside the record";
    if (pic.PointCount < 1) return "an imported picture without points";
    std::set<std::tuple<int, int, int>> places;
    std::vector<int> ends(static_cast<std::size_t>(pic.PointCount) + 1);
    for (int i = 1; i <= pic.LineCount; ++i)
        for (const int e : {pic.Lines[static_cast<std::size_t>(i)].A, pic.Lines[static_cast<std::size_t>(i)].B})
            if (e >= 0 && e <= pic.PointCount) ++ends[static_cast<std::size_t>(e)];
    for (int i = 1; i <= pic.PointCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (!places.insert({pic.X[k], pic.Y[k], pic.Z[k]}).second && ends[k] != 1) return "two points in one place";
        if (fit)
            for (const int c : {pic.X[k], pic.Y[k], pic.Z[k]})
                if (c < -200 || c > 200) return "fitted point outside -200..200";
    }
    std::set<std::pair<int, int>> lines;
    for (int i = 1; i <= pic.LineCount; ++i) {
        const TCrta l = pic.Lines[static_cast<std::size_t>(i)];
        if (l.A == l.B) return "a line from a point to itself";
        if (!lines.insert({std::min(l.A, l.B), std::max(l.A, l.B)}).second) return "a repeated line";
    }
    return {};
}

// Takes everything a reader gives and remembers whether an orientation
// point came with it.
class ReadAll : public DrawingSink {
public:
    std::string Vertex(const DrawingVertex&, bool orientation) override
    {
        oriented = oriented || orientation;
        return {};
    }
    std::string Segment(std::size_t, std::size_t) override { return {}; }
    bool oriented = false;
};

inline bool IsLimit(const std::string& e)
{
    return e == DrawingOutOfRangeText || e == DrawingTooLargeText || e == DrawingEmptyText;
}

// "" when everything holds, otherwise what did not. A reader given the
// whole text finds its faults; a fitted import reads the whole text first
// and so answers the same, an import as written may stop earlier at a
// point or line beyond the capacity or a point out of range.
inline std::string Check(const uint8_t* data, std::size_t size, DrawingFormat format)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ReadAll all;
    const std::string readError = format == DrawingFormat::Dxf ? ReadDxf(text, all) : ReadObj(text, all);
    ReadAll again;
    if ((format == DrawingFormat::Dxf ? ReadDxf(text, again) : ReadObj(text, again)) != readError)
        return "a second reading answered differently";
    for (const bool fit : {false, true}) {
        const ImportResult r = ImportDrawingText(text, format, fit);
        if (!readError.empty()) {
            if (r.error == readError) continue;
            if (fit || !IsLimit(r.error) || r.error == DrawingEmptyText)
                return "the reader answered differently: " + r.error;
            continue;
        }
        if (r.Ok()) {
            if (std::string e = CheckPicture(r.picture, fit); !e.empty()) return e + (fit ? " (fitted)" : "");
            continue;
        }
        if (r.error == DrawingOutOfRangeText && fit && !all.oriented) return "a fitted drawing did not fit";
        if (!IsLimit(r.error)) return "unexpected refusal: " + r.error;
    }
    return {};
}

}  // namespace drawing_check
