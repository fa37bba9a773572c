// SPDX-License-Identifier: GPL-3.0-or-later
// What must hold for any picture exported as OBJ or DXF: our own import
// reads the file back to the same points and lines. OBJ keeps every point
// and names point 0 by its marker; DXF carries only line ends and names
// point 0 by its layer, so an end of a line to point 0 that lies at point
// 0's place reads back as point 0. The views (SVG, PDF) are built too, for
// the sanitizers. The bytes make the picture: a point count, the points,
// a line count and the lines. Shared by the fuzzer and the replay test.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "core/faces/faces.h"
#include "core/model/record.h"
#include "formats/export.h"
#include "formats/import.h"
#include "formats/solid_export.h"

namespace export_check {

using Place = std::tuple<int, int, int>;
using End = std::pair<bool, Place>;  // point 0?, and where
using Line = std::pair<End, End>;

inline Place PlaceOf(const TSlika& pic, int p) { return {pic.X[p], pic.Y[p], pic.Z[p]}; }

inline TSlika PictureOf(const uint8_t* data, std::size_t size)
{
    std::size_t at = 0;
    auto byte = [&]() -> int { return at < size ? data[at++] : 0; };
    auto word = [&]() -> int { return static_cast<int16_t>(static_cast<uint16_t>(byte() | byte() << 8)); };
    TSlika pic;
    const int n = (byte() | byte() << 8) % (MaxPoints + 1);
    // Small coordinates when asked, so that points often coincide.
    const bool small = (byte() & 1) != 0;
    for (int p = 0; p <= n; ++p) {
        pic.X[p] = static_cast<int16_t>(small ? static_cast<int8_t>(byte()) / 16 : word());
        pic.Y[p] = static_cast<int16_t>(small ? static_cast<int8_t>(byte()) / 16 : word());
        pic.Z[p] = static_cast<int16_t>(small ? static_cast<int8_t>(byte()) / 16 : word());
    }
    pic.PointCount = static_cast<int16_t>(n);
    const int lines = (byte() | byte() << 8) % (MaxLines + 1);
    for (int i = 1; i <= lines; ++i) {
        // Ends up to two above the count: the export leaves such lines out.
        const int span = std::min(n + 3, MaxPoints + 1);
        pic.Lines[i] = TCrta{static_cast<int16_t>(byte() % span), static_cast<int16_t>(byte() % span)};
    }
    pic.LineCount = static_cast<int16_t>(lines);
    return pic;
}

inline Line Ordered(End a, End b) { return a < b ? Line{a, b} : Line{b, a}; }

inline std::set<Line> LinesOf(const TSlika& pic)
{
    std::set<Line> s;
    for (int i = 1; i <= pic.LineCount; ++i) {
        const TCrta l = pic.Lines[i];
        s.insert(Ordered({l.A == 0, PlaceOf(pic, l.A)}, {l.B == 0, PlaceOf(pic, l.B)}));
    }
    return s;
}

inline std::set<Place> PointsOf(const TSlika& pic)
{
    std::set<Place> s;
    for (int p = 1; p <= pic.PointCount; ++p) s.insert(PlaceOf(pic, p));
    return s;
}

inline std::string Compare(const char* format, const ImportResult& r, const TSlika& pic, const std::set<Place>& points,
                           const std::set<Line>& lines)
{
    const std::string f = format;
    if (points.empty()) return r.error == DrawingEmptyText ? "" : f + ": an empty drawing read as: " + r.error;
    if (!r.Ok()) return f + ": refused: " + r.error;
    if (PlaceOf(r.picture, 0) != PlaceOf(pic, 0)) return f + ": point 0 moved";
    if (PointsOf(r.picture) != points) return f + ": other points";
    if (std::set<Place>(PointsOf(r.picture)).size() != static_cast<std::size_t>(r.picture.PointCount))
        return f + ": two points in one place";
    if (LinesOf(r.picture) != lines) return f + ": other lines";
    if (static_cast<std::size_t>(r.picture.LineCount) != lines.size()) return f + ": a line twice";
    return {};
}

// "" when everything holds, otherwise what did not.
inline std::string Check(const uint8_t* data, std::size_t size)
{
    const TSlika pic = PictureOf(data, size);
    if (!IsUsablePicture(pic)) return "the input made a picture outside the record";
    const CountedLines kept = LinesWithinPoints(pic);

    // OBJ: every point, and each kept line between two different points.
    std::set<Line> objLines;
    for (const TCrta& l : kept.kept) {
        const End a{l.A == 0, PlaceOf(pic, l.A)}, b{l.B == 0, PlaceOf(pic, l.B)};
        if (a != b) objLines.insert(Ordered(a, b));
    }
    const std::string obj = ObjText(pic);
    if (std::string e = Compare("OBJ", ImportDrawingText(obj, DrawingFormat::Obj, false), pic, PointsOf(pic), objLines);
        !e.empty())
        return e;

    // DXF: the ends of the kept lines; on a line to point 0, an end at its place is point 0.
    std::set<Line> dxfLines;
    std::set<Place> dxfPoints;
    const Place origin = PlaceOf(pic, 0);
    for (const TCrta& l : kept.kept) {
        const bool toOrigin = l.A == 0 || l.B == 0;
        auto end = [&](int p) -> End {
            const bool zero = p == 0 || (toOrigin && PlaceOf(pic, p) == origin);
            return {zero, PlaceOf(pic, p)};
        };
        const End a = end(l.A), b = end(l.B);
        for (const End& e : {a, b})
            if (!e.first) dxfPoints.insert(e.second);
        if (a != b) dxfLines.insert(Ordered(a, b));
    }
    const std::string dxf = DxfText(pic);
    if (std::string e = Compare("DXF", ImportDrawingText(dxf, DrawingFormat::Dxf, false), pic, dxfPoints, dxfLines);
        !e.empty())
        return e;

    // The views, for what the sanitizers see.
    const ViewKind view = static_cast<ViewKind>(size % 4);
    constexpr double Zooms[] = {0.125, 0.5, 1, 2, 8};
    const double zoom = Zooms[size % 5];
    if (ViewFits(pic, view, zoom)) (void)SvgText(pic, view, zoom);
    (void)PdfBytes(pic, view);

    // The faces of any picture: each a loop of three or more corners cut
    // into corners - 2 triangles; a closed solid has no open edge; the
    // solid formats and the filled views are built.
    const FaceSet faces = FindFaces(pic);
    std::size_t triangles = 0;
    for (int f = 0; f < faces.Count(); ++f) {
        if (faces.CornerCount(f) < 3) return "a face of fewer than three corners";
        triangles += static_cast<std::size_t>(faces.CornerCount(f) - 2);
    }
    if (faces.triangles.size() != triangles) return "a face cut into the wrong number of triangles";
    if (faces.Closed() && faces.openEdges != 0) return "a closed solid with an open edge";
    std::string error;
    const std::vector<uint8_t> stl = StlBytes(pic, faces, error);
    if (!faces.triangles.empty() && stl.size() != 84 + 50 * faces.triangles.size()) return "an STL of the wrong size";
    (void)GlbBytes(pic, faces, FaceColour::Zelena, error);
    const FaceLook look{true, FaceColour::Rumena, (size & 1) != 0};
    ExportOptions o;
    o.view = view;
    o.zoom = zoom;
    o.faces = look;
    (void)ExportBytes(pic, ExportFormat::Svg, o, error);
    (void)PdfBytes(pic, view, look);
    (void)RenderView(pic, view, zoom, look);
    return {};
}

}  // namespace export_check
