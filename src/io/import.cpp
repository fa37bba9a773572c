// From a drawing's vertices and segments to a picture: turned, scaled or
// not, rounded by the program's one rule, merged and checked.
#include "io/import.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "io/fileops.h"
#include "io/picfile.h"
#include "model/editor_state.h"
#include "model/numeric.h"
#include "ports/texts.h"

namespace {

// Turns a drawing file into a picture, and can also append one picture to another. A file is read
// in pieces up to a size limit, its format is chosen from the path or the text, and the matching
// reader fills a raw drawing, whose vertices become 16-bit points and whose segments become lines
// between point numbers. Point 0 is the orientation point; ordinary points and lines are stored
// from index 1. A failure travels back as message text, and the caller's picture is not assigned
// unless the whole import succeeded.
constexpr std::size_t LongestFile = 64u << 20;

std::string LowerExtension(const std::string& path)
{
    // A dot before the last slash belongs to a folder name, so "a.b/house" has no extension.
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext = path.substr(dot);
    // The lambda takes an unsigned char because tolower is undefined for negative values other
    // than EOF, which bytes above 127 could otherwise become.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

ImportResult Failed(std::string text)
{
    ImportResult r;
    r.error = std::move(text);
    return r;
}

// The centre and the largest half extent of a fitted drawing in the turned
// axes. Everything is halved before it is added or subtracted, so no step
// can overflow, and the scale is a division by the half extent, so a tiny
// drawing does not need a scale factor beyond the doubles.
struct Fit {
    std::array<double, 3> centre{};
    double half = 0;
};

// Needs at least one point, because the bounds start from the front element. One half extent
// serves all three axes, so proportions are kept: x from -10 to 30 gives centre 10 and half 20,
// and the widest axis decides.
Fit FitOf(const std::vector<std::array<double, 3>>& points)
{
    std::array<double, 3> lo = points.front(), hi = points.front();
    for (const auto& p : points) {
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], p[i]);
            hi[i] = std::max(hi[i], p[i]);
        }
    }
    Fit f;
    for (int i = 0; i < 3; ++i) {
        f.centre[i] = lo[i] * 0.5 + hi[i] * 0.5;
        f.half = std::max(f.half, hi[i] * 0.5 - lo[i] * 0.5);
    }
    return f;
}

// Negating both y and z is a half turn about the x axis, so the drawing is not mirrored.
std::array<double, 3> Turned(const DrawingVertex& v) { return {v.x, -v.y, -v.z}; }

// The picture units of a point, or false when it does not fit 16 bits.
bool ToUnits(const std::array<double, 3>& p, const Fit* fit, std::array<int16_t, 3>& out)
{
    for (int i = 0; i < 3; ++i) {
        double v = p[i];
        // With centre 20 and half 20, a coordinate of 40 gives (20 - 10) / 20 = 0.5, hence half of
        // FittedExtent. A half of 0 means all vertices coincide, and the plain difference avoids
        // dividing by zero. The orientation point takes no part in the bounds and may land outside
        // them, so the range test below is still needed.
        if (fit) {
            // (p - centre) / (2 half) lies within -1/2..1/2 for the drawing's own points.
            v = fit->half > 0 ? (p[i] * 0.5 - fit->centre[i] * 0.5) / fit->half * FittedExtent : p[i] - fit->centre[i];
        }
        const long r = RoundEven(v);
        if (!std::isfinite(v) || r < -32768 || r > 32767) return false;
        out[i] = static_cast<int16_t>(r);
    }
    return true;
}

// Packs the three coordinates into separate 16-bit fields, so equal keys mean equal points. The
// cast to uint16_t comes first because a negative value would otherwise sign-extend over the
// higher fields: (1, -1, 2) becomes 0x0001FFFF0002.
uint64_t Key(const std::array<int16_t, 3>& p)
{
    return (static_cast<uint64_t>(static_cast<uint16_t>(p[0])) << 32) |
           (static_cast<uint64_t>(static_cast<uint16_t>(p[1])) << 16) | static_cast<uint16_t>(p[2]);
}

}  // namespace

bool IsDrawingPath(const std::string& path)
{
    const std::string ext = LowerExtension(path);
    return ext == ".obj" || ext == ".dxf";
}

// A known extension decides without looking at the text. Otherwise the first non-blank line is
// examined: "0" followed by "SECTION" gives Dxf, while blank text falls back to Obj.
DrawingFormat DrawingFormatOf(const std::string& path, std::string_view text)
{
    const std::string ext = LowerExtension(path);
    if (ext == ".dxf") return DrawingFormat::Dxf;
    if (ext == ".obj") return DrawingFormat::Obj;
    if (text.starts_with("AutoCAD Binary DXF")) return DrawingFormat::Dxf;
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return DrawingFormat::Obj;
    const auto end = text.find_first_of("\r\n", first);
    const std::string_view line = text.substr(first, end == std::string_view::npos ? std::string_view::npos : end - first);
    return line == "0" || line == "999" ? DrawingFormat::Dxf : DrawingFormat::Obj;
}

ImportResult PictureFromDrawing(const RawDrawing& drawing, bool fit)
{
    if (drawing.vertices.empty()) return Failed(Tr("Import", DrawingEmptyText));

    std::vector<std::array<double, 3>> turned;
    turned.reserve(drawing.vertices.size());
    for (const DrawingVertex& v : drawing.vertices) turned.push_back(Turned(v));
    const Fit f = fit ? FitOf(turned) : Fit{};
    const Fit* scaling = fit ? &f : nullptr;

    ImportResult r;
    TSlika& pic = r.picture;
    std::array<int16_t, 3> p{};
    if (drawing.orientation) {
        if (!ToUnits(Turned(*drawing.orientation), scaling, p)) return Failed(Tr("Import", DrawingOutOfRangeText));
        pic.X[0] = p[0];
        pic.Y[0] = p[1];
        pic.Z[0] = p[2];
    }

    // Each vertex's point; the first of coinciding vertices gives the index.
    std::vector<int16_t> pointOf(turned.size());
    // Keyed by rounded units, so vertices that differ in the drawing but round to the same place
    // become one point.
    std::unordered_map<uint64_t, int16_t> byPlace;
    byPlace.reserve(std::min<std::size_t>(turned.size(), MaxPoints + 1));
    int points = 0;
    for (std::size_t i = 0; i < turned.size(); ++i) {
        if (!ToUnits(turned[i], scaling, p)) return Failed(Tr("Import", DrawingOutOfRangeText));
        // try_emplace leaves an existing entry alone, so the proposed number is used only for a
        // new place. Three vertices of which the third repeats the first get the numbers 1, 2, 1.
        const auto [at, added] = byPlace.try_emplace(Key(p), static_cast<int16_t>(points + 1));
        if (added) {
            // The limit is tested before the coordinates are stored, so nothing is written past
            // point MaxPoints.
            if (++points > MaxPoints) return Failed(Tr("Import", DrawingTooLargeText));
            pic.X[static_cast<std::size_t>(points)] = p[0];
            pic.Y[static_cast<std::size_t>(points)] = p[1];
            pic.Z[static_cast<std::size_t>(points)] = p[2];
        }
        pointOf[i] = at->second;
    }

    std::unordered_set<uint32_t> seen;
    seen.reserve(std::min<std::size_t>(drawing.segments.size(), MaxLines + 1));
    int lines = 0;
    for (const auto& [a, b] : drawing.segments) {
        // Segment ends count vertices from 0 and must lie within the vertex list; OrientEnd stands
        // for point 0.
        const int16_t pa = a == RawDrawing::OrientEnd ? 0 : pointOf[static_cast<std::size_t>(a)];
        const int16_t pb = b == RawDrawing::OrientEnd ? 0 : pointOf[static_cast<std::size_t>(b)];
        // Merging can bring both ends of a segment onto one point, which leaves no line to draw.
        if (pa == pb) continue;
        // Ordering the ends makes 5-2 and 2-5 share the key 2 << 16 | 5, so the second is dropped.
        // The stored line keeps the direction of the first, and duplicates do not count towards
        // MaxLines.
        const auto lo = static_cast<uint32_t>(std::min(pa, pb)), hi = static_cast<uint32_t>(std::max(pa, pb));
        if (!seen.insert(lo << 16 | hi).second) continue;
        if (++lines > MaxLines) return Failed(Tr("Import", DrawingTooLargeText));
        pic.Lines[static_cast<std::size_t>(lines)] = TCrta{pa, pb};
    }

    pic.PointCount = static_cast<int16_t>(points);
    pic.LineCount = static_cast<int16_t>(lines);
    // Nothing to take back with "Zbrisi ef." in a picture just brought in.
    pic.SavedPointCount = pic.PointCount;
    pic.SavedLineCount = pic.LineCount;
    return r;
}

ImportResult ImportDrawingText(std::string_view text, DrawingFormat format, bool fit)
{
    RawDrawing drawing;
    const std::string error = format == DrawingFormat::Dxf ? ReadDxf(text, drawing) : ReadObj(text, drawing);
    if (!error.empty()) return Failed(error);
    return PictureFromDrawing(drawing, fit);
}

ImportResult ImportDrawing(const std::string& path, bool fit)
{
    fileops::Reader file;
    if (const int e = file.Open(path)) return Failed(fileops::ErrorText(e));
    std::string text;
    int readError = 0;
    constexpr std::size_t Chunk = 64 * 1024;
    for (;;) {
        const std::size_t at = text.size();
        // Strictly greater, so a file of exactly the limit gets one more read that finds its end.
        // The text never grows more than one chunk past the limit.
        if (at > LongestFile) break;
        text.resize(at + Chunk);
        std::size_t got = 0;
        readError = file.Read(reinterpret_cast<uint8_t*>(text.data() + at), Chunk, got);
        text.resize(at + got);
        // Read fills the chunk unless the file ends, so a short count without an error means the
        // end.
        if (readError || got < Chunk) break;
    }
    // Closed also after a failed read; that failure is the one to report.
    const int closeError = file.Close();
    if (readError) return Failed(fileops::ErrorText(readError));
    if (text.size() > LongestFile) return Failed(Tr("Import", DrawingFileTooLongText));
    if (closeError) return Failed(fileops::ErrorText(closeError));
    return ImportDrawingText(text, DrawingFormatOf(path, text), fit);
}

// Appends the drawing's points and lines after those of `pic`. Room is checked before anything is
// written, so a full picture is reported without a partial append.
std::string AddDrawing(TSlika& pic, const TSlika& drawing)
{
    const int n = drawing.PointCount;
    const auto lineBegin = drawing.Lines.begin() + 1;
    const auto lineEnd = lineBegin + drawing.LineCount;
    // Point 0 of `pic` stays its own, so a drawing whose lines use point 0 needs one extra
    // ordinary point to carry that place.
    const bool bringsOrigin = std::any_of(lineBegin, lineEnd, [](const TCrta& l) { return l.A == 0 || l.B == 0; });
    if (!HasRoom(pic, n + (bringsOrigin ? 1 : 0), drawing.LineCount)) return Tr("Picture", PictureFullText);

    const int base = pic.PointCount;
    for (int i = 1; i <= n; ++i) {
        const auto to = static_cast<std::size_t>(base + i);
        pic.X[to] = drawing.X[static_cast<std::size_t>(i)];
        pic.Y[to] = drawing.Y[static_cast<std::size_t>(i)];
        pic.Z[to] = drawing.Z[static_cast<std::size_t>(i)];
    }
    const auto origin = static_cast<int16_t>(base + n + 1);
    if (bringsOrigin) {
        pic.X[static_cast<std::size_t>(origin)] = drawing.X[0];
        pic.Y[static_cast<std::size_t>(origin)] = drawing.Y[0];
        pic.Z[static_cast<std::size_t>(origin)] = drawing.Z[0];
    }
    auto moved = [&](int16_t end) { return end == 0 ? origin : static_cast<int16_t>(base + end); };
    int lines = pic.LineCount;
    for (auto l = lineBegin; l != lineEnd; ++l) pic.Lines[static_cast<std::size_t>(++lines)] = {moved(l->A), moved(l->B)};
    pic.PointCount = static_cast<int16_t>(base + n + (bringsOrigin ? 1 : 0));
    pic.LineCount = static_cast<int16_t>(lines);
    return {};
}

namespace {

// Assigns `into` only after success, so a failed import leaves the caller's picture as it was.
std::string ReadDrawingInto(const std::string& path, TSlika& into, bool fit)
{
    ImportResult r = ImportDrawing(path, fit);
    if (!r.Ok()) return r.error;
    into = r.picture;
    return {};
}

}  // namespace

// Without fitting, coordinates are rounded in the drawing's own units, and one outside the 16-bit
// range fails the import.
std::string ReadDrawing(const std::string& path, TSlika& into) { return ReadDrawingInto(path, into, false); }
std::string ReadDrawingFitted(const std::string& path, TSlika& into) { return ReadDrawingInto(path, into, true); }
