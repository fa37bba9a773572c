// SPDX-License-Identifier: GPL-3.0-or-later
// From a drawing's vertices and segments to a picture: turned, scaled or
// not, rounded by the program's one rule, merged and checked.
#include "formats/import.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/model/editor_state.h"
#include "core/model/numeric.h"
#include "core/ports/texts.h"
#include "formats/picfile.h"
#include "storage/fileops.h"

namespace {

constexpr std::size_t LongestFile = 64u << 20;

std::string LowerExtension(const std::string& path)
{
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext = path.substr(dot);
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

// The box and the largest half extent of a fitted drawing in the turned
// axes. Everything is halved before it is added or subtracted, so no step
// can overflow, and the scale is a division by the half extent, so a tiny
// drawing does not need a scale factor beyond the doubles.
struct Fit {
    std::array<double, 3> lo{}, hi{};
    double half = 0;
};

std::array<double, 3> Turned(const DrawingVertex& v) { return {v.x, -v.y, -v.z}; }

// The picture units of a point, or false when it does not fit 16 bits.
bool ToUnits(const std::array<double, 3>& p, const Fit* fit, std::array<int16_t, 3>& out)
{
    for (int i = 0; i < 3; ++i) {
        double v = p[i];
        if (fit && fit->half > 0) {
            // p less the middle of lo..hi, from both ends: the middle itself
            // may lie between two doubles, and rounded to one it would put a
            // drawing two doubles wide off by a whole half extent. Each
            // end's distance is at most the half extent, so the drawing's
            // own points land within -FittedExtent / 2 .. FittedExtent / 2.
            const double fromLo = p[i] * 0.5 - fit->lo[i] * 0.5, toHi = fit->hi[i] * 0.5 - p[i] * 0.5;
            v = (fromLo - toHi) / fit->half * (FittedExtent / 2);
        } else if (fit) {
            v = p[i] - fit->lo[i];  // all in one place
        }
        const long r = RoundEven(v);
        if (!std::isfinite(v) || r < -32768 || r > 32767) return false;
        out[i] = static_cast<int16_t>(r);
    }
    return true;
}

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

DrawingFormat DrawingFormatOf(const std::string& path, std::string_view text)
{
    const std::string ext = LowerExtension(path);
    if (ext == ".dxf") return DrawingFormat::Dxf;
    if (ext == ".obj") return DrawingFormat::Obj;
    if (text.starts_with("AutoCAD Binary DXF")) return DrawingFormat::Dxf;
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return DrawingFormat::Obj;
    const auto end = text.find_first_of("\r\n", first);
    const std::string_view line =
        text.substr(first, end == std::string_view::npos ? std::string_view::npos : end - first);
    return line == "0" || line == "999" ? DrawingFormat::Dxf : DrawingFormat::Obj;
}

namespace {

// The extent of a drawing's vertices, the orientation point left out.
class ExtentSink : public DrawingSink {
public:
    std::string Vertex(const DrawingVertex& v, bool orientation) override
    {
        if (orientation) return {};
        const std::array<double, 3> p = Turned(v);
        for (int i = 0; i < 3; ++i) {
            lo_[i] = any_ ? std::min(lo_[i], p[i]) : p[i];
            hi_[i] = any_ ? std::max(hi_[i], p[i]) : p[i];
        }
        any_ = true;
        return {};
    }
    std::string Segment(std::size_t, std::size_t) override { return {}; }

    bool Any() const { return any_; }
    Fit FitOf() const
    {
        Fit f;
        f.lo = lo_;
        f.hi = hi_;
        for (int i = 0; i < 3; ++i) f.half = std::max(f.half, hi_[i] * 0.5 - lo_[i] * 0.5);
        return f;
    }

private:
    std::array<double, 3> lo_{}, hi_{};
    bool any_ = false;
};

// The picture itself, built as the vertices and segments arrive: the one
// table is each vertex's point; a reader is stopped at the first point or
// line beyond the capacity, or a point that does not fit.
class PictureSink : public DrawingSink {
public:
    PictureSink(TSlika& pic, const Fit* fit) : pic_(pic), fit_(fit), seen_((Ends * Ends + 63) / 64)
    {
        byPlace_.reserve(MaxPoints + 1);
    }

    std::string Vertex(const DrawingVertex& v, bool orientation) override
    {
        // Long runs of one vertex are common (a file of repeated vertices).
        if (!orientation && lastPoint_ != 0 && v == lastVertex_) {
            pointOf_.push_back(lastPoint_);
            return {};
        }
        std::array<int16_t, 3> p{};
        if (!ToUnits(Turned(v), fit_, p)) return Tr("Import", DrawingOutOfRangeText);
        if (orientation) {
            pic_.X[0] = p[0];
            pic_.Y[0] = p[1];
            pic_.Z[0] = p[2];
            pointOf_.push_back(0);
            return {};
        }
        any_ = true;
        lastVertex_ = v;
        const uint64_t key = Key(p);
        if (lastPoint_ == 0 || key != lastKey_) {
            const auto [at, added] = byPlace_.try_emplace(key, static_cast<int16_t>(points_ + 1));
            if (added) {
                if (++points_ > MaxPoints) return Tr("Import", DrawingTooLargeText);
                pic_.X[static_cast<std::size_t>(points_)] = p[0];
                pic_.Y[static_cast<std::size_t>(points_)] = p[1];
                pic_.Z[static_cast<std::size_t>(points_)] = p[2];
            }
            lastKey_ = key;
            lastPoint_ = at->second;
        }
        pointOf_.push_back(lastPoint_);
        return {};
    }

    std::string Segment(std::size_t a, std::size_t b) override
    {
        const int16_t pa = pointOf_[a], pb = pointOf_[b];
        if (pa == pb) return {};
        const auto pair =
            static_cast<std::size_t>(std::min(pa, pb)) * Ends + static_cast<std::size_t>(std::max(pa, pb));
        uint64_t& word = seen_[pair / 64];
        const uint64_t bit = uint64_t{1} << (pair % 64);
        if (word & bit) return {};
        word |= bit;
        if (++lines_ > MaxLines) return Tr("Import", DrawingTooLargeText);
        pic_.Lines[static_cast<std::size_t>(lines_)] = TCrta{pa, pb};
        return {};
    }

    // A closed polyline ends as the tools draw one: on a point of its own at
    // its first point's place, so an extrusion joins its copies all round.
    // The repeated points come after all others, in both ways of reading.
    std::string Loop(std::size_t last, std::size_t first) override
    {
        const int16_t pa = pointOf_[last], pb = pointOf_[first];
        if (pa == 0 || pb == 0) return Segment(last, first);
        if (pa == pb) return {};
        if (std::find(loops_.begin(), loops_.end(), std::pair{pa, pb}) != loops_.end()) return {};
        if (points_ + static_cast<int>(loops_.size()) >= MaxPoints) return Tr("Import", DrawingTooLargeText);
        loops_.emplace_back(pa, pb);
        return {};
    }

    std::string Finish()
    {
        for (const auto& [pa, pb] : loops_) {
            if (++points_ > MaxPoints) return Tr("Import", DrawingTooLargeText);
            const auto to = static_cast<std::size_t>(points_), from = static_cast<std::size_t>(pb);
            pic_.X[to] = pic_.X[from];
            pic_.Y[to] = pic_.Y[from];
            pic_.Z[to] = pic_.Z[from];
            if (++lines_ > MaxLines) return Tr("Import", DrawingTooLargeText);
            pic_.Lines[static_cast<std::size_t>(lines_)] = TCrta{pa, static_cast<int16_t>(points_)};
        }
        loops_.clear();
        if (!any_) return Tr("Import", DrawingEmptyText);
        pic_.PointCount = static_cast<int16_t>(points_);
        pic_.LineCount = static_cast<int16_t>(lines_);
        // Nothing to take back with "Zbrisi ef." in a picture just brought in.
        pic_.SavedPointCount = pic_.PointCount;
        pic_.SavedLineCount = pic_.LineCount;
        return {};
    }

private:
    TSlika& pic_;
    const Fit* fit_;
    std::vector<int16_t> pointOf_;  // each vertex's point (0 for the orientation point)
    std::unordered_map<uint64_t, int16_t> byPlace_;
    uint64_t lastKey_ = 0;
    DrawingVertex lastVertex_;
    int16_t lastPoint_ = 0;
    // One bit for each pair of point slots, whether the line is in already.
    static constexpr std::size_t Ends = MaxPoints + 1;
    std::vector<uint64_t> seen_;
    std::vector<std::pair<int16_t, int16_t>> loops_;  // last and first point of each closed polyline
    int points_ = 0, lines_ = 0;
    bool any_ = false;
};

// A fitted drawing read once: its extent, and its distinct vertices
// (exactly equal ones are one) and distinct segments between them, up to a
// few thousand of each, placed once the extent is known. A drawing with
// more than that is read to its end for the extent alone and then once more
// to be placed (PictureSink); both ways give the same picture.
class FitSink : public DrawingSink {
public:
    static constexpr std::size_t MostPlaces = 4096, MostPairs = 8192;
    static constexpr uint16_t OrientationId = 0xFFFF;

    std::string Vertex(const DrawingVertex& v, bool orientation) override
    {
        if (orientation) {
            orientation_ = v;
            orientationAfter_ = places_.size();
            if (!overflowed_) idOf_.push_back(OrientationId);
            return {};
        }
        extent_.Vertex(v, false);
        if (overflowed_) return {};
        if (!places_.empty() && v == places_[lastId_]) {
            idOf_.push_back(lastId_);
            return {};
        }
        const auto [at, added] = ids_.try_emplace(Bits(v), static_cast<uint16_t>(places_.size()));
        if (added) {
            if (places_.size() == MostPlaces) return Overflow();
            places_.push_back(v);
        }
        lastId_ = at->second;
        idOf_.push_back(lastId_);
        return {};
    }

    std::string Segment(std::size_t a, std::size_t b) override
    {
        if (overflowed_) return {};
        const uint16_t ia = idOf_[a], ib = idOf_[b];
        if (ia == ib) return {};
        const uint32_t key = static_cast<uint32_t>(std::min(ia, ib)) << 16 | std::max(ia, ib);
        if (!pairSeen_.insert(key).second) return {};
        if (pairs_.size() == MostPairs) return Overflow();
        pairs_.emplace_back(ia, ib);
        return {};
    }

    std::string Loop(std::size_t last, std::size_t first) override
    {
        if (overflowed_) return {};
        const uint16_t ia = idOf_[last], ib = idOf_[first];
        if (ia == OrientationId || ib == OrientationId) return Segment(last, first);
        if (loops_.size() == MostPairs) return Overflow();
        loops_.emplace_back(ia, ib);
        return {};
    }

    bool Overflowed() const { return overflowed_; }
    const ExtentSink& Extent() const { return extent_; }

    // The picture, in the order the two readings would have given it.
    ImportResult Place() const
    {
        if (!extent_.Any()) return Failed(Tr("Import", DrawingEmptyText));
        const Fit f = extent_.FitOf();
        ImportResult r;
        PictureSink sink(r.picture, &f);
        std::vector<std::size_t> vertexOf(places_.size());
        std::size_t given = 0;
        for (std::size_t i = 0; i <= places_.size(); ++i) {
            if (orientation_ && i == orientationAfter_) {
                if (std::string e = sink.Vertex(*orientation_, true); !e.empty()) return Failed(e);
                orientationVertex_ = given++;
            }
            if (i == places_.size()) break;
            if (std::string e = sink.Vertex(places_[i], false); !e.empty()) return Failed(e);
            vertexOf[i] = given++;
        }
        auto vertex = [&](uint16_t id) { return id == OrientationId ? orientationVertex_ : vertexOf[id]; };
        for (const auto& [a, b] : pairs_)
            if (std::string e = sink.Segment(vertex(a), vertex(b)); !e.empty()) return Failed(e);
        for (const auto& [a, b] : loops_)
            if (std::string e = sink.Loop(vertex(a), vertex(b)); !e.empty()) return Failed(e);
        if (std::string e = sink.Finish(); !e.empty()) return Failed(e);
        return r;
    }

private:
    // Too many to keep: what is kept goes, the extent is still taken.
    std::string Overflow()
    {
        overflowed_ = true;
        places_ = {};
        ids_ = {};
        idOf_ = {};
        pairSeen_ = {};
        pairs_ = {};
        loops_ = {};
        return {};
    }

    struct Key3 {
        uint64_t x, y, z;
        bool operator==(const Key3&) const = default;
    };
    struct Hash {
        std::size_t operator()(const Key3& k) const
        {
            return k.x * 0x9E3779B97F4A7C15u ^ (k.y + 0x632BE59BD9B4E019u) * 31 ^ k.z;
        }
    };
    static Key3 Bits(const DrawingVertex& v)
    {
        // -0 and 0 are one place, as they compare.
        auto bits = [](double d) {
            uint64_t u;
            d = d == 0 ? 0.0 : d;
            std::memcpy(&u, &d, sizeof u);
            return u;
        };
        return {bits(v.x), bits(v.y), bits(v.z)};
    }

    ExtentSink extent_;
    std::vector<DrawingVertex> places_;
    std::unordered_map<Key3, uint16_t, Hash> ids_;
    uint16_t lastId_ = 0;
    std::vector<uint16_t> idOf_;  // each vertex's place, or OrientationId
    std::unordered_set<uint32_t> pairSeen_;
    std::vector<std::pair<uint16_t, uint16_t>> pairs_;
    std::vector<std::pair<uint16_t, uint16_t>> loops_;
    std::optional<DrawingVertex> orientation_;
    std::size_t orientationAfter_ = 0;
    mutable std::size_t orientationVertex_ = 0;
    bool overflowed_ = false;
};

std::string Read(std::string_view text, DrawingFormat format, DrawingSink& sink)
{
    return format == DrawingFormat::Dxf ? ReadDxf(text, sink) : ReadObj(text, sink);
}

}  // namespace

ImportResult ImportDrawingText(std::string_view text, DrawingFormat format, bool fit)
{
    Fit f;
    if (fit) {
        FitSink once;
        if (std::string e = Read(text, format, once); !e.empty()) return Failed(e);
        if (!once.Overflowed()) return once.Place();
        f = once.Extent().FitOf();
    }
    ImportResult r;
    PictureSink sink(r.picture, fit ? &f : nullptr);
    if (std::string e = Read(text, format, sink); !e.empty()) return Failed(e);
    if (std::string e = sink.Finish(); !e.empty()) return Failed(e);
    return r;
}

ImportResult ImportDrawing(const std::string& path, bool fit)
{
    fileops::Reader file;
    if (const int e = file.Open(path)) return Failed(fileops::ErrorText(e, path));
    // Judged by its size before anything is read; read into one buffer of
    // that size, with a byte to spare to see a file that grew meanwhile.
    uint64_t size = 0;
    if (const int e = file.Size(size)) return Failed(fileops::ErrorText(e, path));
    if (size > LongestFile) return Failed(Tr("Import", DrawingFileTooLongText));
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    std::size_t got = 0;
    const int readError = file.Read(reinterpret_cast<uint8_t*>(text.data()), text.size(), got);
    text.resize(got);
    // Closed also after a failed read; that failure is the one to report.
    const int closeError = file.Close();
    if (readError) return Failed(fileops::ErrorText(readError, path));
    if (text.size() > size) return Failed(Tr("Import", DrawingFileTooLongText));
    if (closeError) return Failed(fileops::ErrorText(closeError, path));
    return ImportDrawingText(text, DrawingFormatOf(path, text), fit);
}

std::string AddDrawing(TSlika& pic, const TSlika& drawing)
{
    const int n = drawing.PointCount;
    const auto lineBegin = drawing.Lines.begin() + 1;
    const auto lineEnd = lineBegin + drawing.LineCount;
    const bool bringsOrigin = std::any_of(lineBegin, lineEnd, [](const TCrta& l) { return l.A == 0 || l.B == 0; });
    if (!HasRoom(pic, n + (bringsOrigin ? 1 : 0), drawing.LineCount)) return Tr("Picture", PictureFullText);

    const int base = pic.PointCount;
    for (int i = 1; i <= n; ++i) {
        const auto to = static_cast<std::size_t>(base) + static_cast<std::size_t>(i);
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
    for (auto l = lineBegin; l != lineEnd; ++l)
        pic.Lines[static_cast<std::size_t>(++lines)] = {moved(l->A), moved(l->B)};
    pic.PointCount = static_cast<int16_t>(base + n + (bringsOrigin ? 1 : 0));
    pic.LineCount = static_cast<int16_t>(lines);
    return {};
}

namespace {

std::string ReadDrawingInto(const std::string& path, TSlika& into, bool fit)
{
    ImportResult r = ImportDrawing(path, fit);
    if (!r.Ok()) return r.error;
    into = r.picture;
    return {};
}

}  // namespace

std::string ReadDrawing(const std::string& path, TSlika& into) { return ReadDrawingInto(path, into, false); }
std::string ReadDrawingFitted(const std::string& path, TSlika& into) { return ReadDrawingInto(path, into, true); }
