// What must hold for any text given to the OBJ and DXF readers: the reader
// answers the same in both size modes, a refusal has a message, and an
// imported picture stays inside the record with distinct points, lines
// between two different points each once, and a fitted drawing within
// 200 units of the origin. Shared by the fuzzers and their replay test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "io/import.h"
#include "model/record.h"

namespace drawing_check {

inline std::string CheckPicture(const TSlika& pic, bool fit)
{
    if (!IsUsablePicture(pic)) return "picture outside the record";
    if (pic.PointCount < 1) return "an imported picture without points";
    std::set<std::tuple<int, int, int>> places;
    for (int i = 1; i <= pic.PointCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (!places.insert({pic.X[k], pic.Y[k], pic.Z[k]}).second) return "two points in one place";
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

// "" when everything holds, otherwise what did not.
inline std::string Check(const uint8_t* data, std::size_t size, DrawingFormat format)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RawDrawing drawing;
    const std::string readError = format == DrawingFormat::Dxf ? ReadDxf(text, drawing) : ReadObj(text, drawing);
    for (const bool fit : {false, true}) {
        const ImportResult r = ImportDrawingText(text, format, fit);
        if (!readError.empty()) {
            if (r.error != readError) return "the reader answered differently: " + r.error;
            continue;
        }
        if (r.Ok()) {
            if (std::string e = CheckPicture(r.picture, fit); !e.empty()) return e + (fit ? " (fitted)" : "");
            continue;
        }
        if (r.error == DrawingOutOfRangeText && fit && !drawing.orientation)
            return "a fitted drawing did not fit";
        if (r.error != DrawingOutOfRangeText && r.error != DrawingTooLargeText && r.error != DrawingEmptyText)
            return "unexpected refusal: " + r.error;
    }
    return {};
}

}  // namespace drawing_check
