// Wavefront OBJ: v, l and f records; everything else is skipped. Vertex
// numbers may point forward (they are checked once the whole file is read)
// or backward from the end with a minus sign.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "io/import_readers.h"
#include "ports/texts.h"

namespace {

// Reads the text line by line, joins continued lines into one record, and hands each to Record,
// which sends v to Vertex and l and f to Chain. Vertices go straight into the drawing, while edges
// wait in `edges_` under their OBJ numbers until Resolve turns them into indexes after the last
// line. `objToVertex_` links the two, as the orientation point uses up an OBJ number without
// entering `vertices`. Errors travel back as a non-empty string that stops the reading; a reader
// object serves one text.
constexpr std::string_view OrientationMarker = "# orientation point";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The blank-separated pieces of `s`, into `out` (kept between records, so
// its storage is reused).
void Tokens(std::string_view s, std::vector<std::string_view>& out)
{
    out.clear();
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsBlank(s[i])) ++i;
        const std::size_t start = i;
        while (i < s.size() && !IsBlank(s[i])) ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
}

// A quoted piece of the file for a message, cut short when long.
std::string Quote(std::string_view s)
{
    constexpr std::size_t Longest = 24;
    std::string q(s.substr(0, Longest));
    if (s.size() > Longest) q += "...";
    return "\"" + q + "\"";
}

std::optional<double> Number(std::string_view s)
{
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars accepts "inf" and "nan" and stops without an error at trailing characters, so
    // both the end and the value are tested.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// The vertex number of "7", "7/2", "7//3" or "-1/2/3".
std::optional<long long> VertexNumber(std::string_view s)
{
    // Texture and normal numbers after the slash are dropped unread; "/2" leaves nothing and
    // fails. Zero passes here and is refused in Chain.
    s = s.substr(0, s.find('/'));
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    long long v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

class ObjReader {
public:
    explicit ObjReader(RawDrawing& out) : out_(out) {}

    std::string Read(std::string_view text)
    {
        std::size_t pos = 0;
        int lineNo = 0;
        std::string carried;  // a record continued by a backslash at the end
        int carriedFrom = 0;
        while (pos < text.size()) {
            const std::size_t nl = std::min(text.find('\n', pos), text.size());
            const std::string_view line = text.substr(pos, nl - pos);
            pos = nl + 1;
            ++lineNo;
            const std::string_view t = Trim(line);
            if (!t.empty() && t.back() == '\\') {
                if (carried.empty()) carriedFrom = lineNo;
                // The added blank keeps the pieces apart: "l 1 2\" followed by "3" becomes "l 1 2
                // 3". Errors name the line where the record began.
                carried.append(t.substr(0, t.size() - 1)).push_back(' ');
                continue;
            }
            std::string e;
            if (carried.empty()) {
                e = Record(line, lineNo);
            } else {
                carried.append(line);
                e = Record(carried, carriedFrom);
                carried.clear();
            }
            if (!e.empty()) return e;
        }
        // A backslash on the last line leaves a record that the loop has not handed on.
        if (!carried.empty()) {
            if (std::string e = Record(carried, carriedFrom); !e.empty()) return e;
        }
        return Resolve();
    }

private:
    struct PendingEdge {
        long long a, b;  // absolute OBJ vertex numbers, 1-based
        int line;
    };

    static std::string Error(int line, const std::string& what)
    {
        return Tr("Import", "Napaka v datoteki OBJ, vrstica ") + std::to_string(line) + ": " + what;
    }

    std::string Record(std::string_view line, int lineNo)
    {
        const std::string_view trimmed = Trim(line);
        const bool marker = trimmed == OrientationMarker;
        const bool markerBefore = markerPending_;
        // Recomputed for every record, so the marker counts just for the one right after it; even
        // a blank line between cancels it. Once an orientation point has been read, further
        // markers are plain comments.
        markerPending_ = marker && !out_.orientation && !markerUsed_;
        if (trimmed.empty() || trimmed.front() == '#') return {};

        std::vector<std::string_view>& t = tokens_;
        // Some writers end a record with a comment.
        Tokens(trimmed.substr(0, trimmed.find('#')), t);
        // There is at least one token: the line is not empty and does not start with '#', so the
        // cut leaves something.
        const std::string_view kind = t.front();
        if (kind == "v") return Vertex(t, lineNo, markerBefore);
        if (kind == "l") return Chain(t, lineNo, 2, false);
        if (kind == "f") return Chain(t, lineNo, 3, true);
        return {};
    }

    std::string Vertex(const std::vector<std::string_view>& t, int lineNo, bool orientation)
    {
        // More than three values pass; those after z, such as a weight, are ignored.
        if (t.size() < 4) return Error(lineNo, Tr("Import", "tocka (v) mora imeti tri koordinate."));
        DrawingVertex v;
        double* into[3] = {&v.x, &v.y, &v.z};
        for (int i = 0; i < 3; ++i) {
            const auto n = Number(t[static_cast<std::size_t>(i) + 1]);
            if (!n) return Error(lineNo, Tr("Import", "koordinata ") + Quote(t[static_cast<std::size_t>(i) + 1]) + Tr("Import", " ni stevilo."));
            *into[i] = *n;
        }
        if (orientation) {
            out_.orientation = v;
            markerUsed_ = true;
            // Keeps the OBJ numbering in step. If the second of three points is the orientation
            // point, the table reads 0, -1, 1, and "l 2 3" becomes the segment (-1, 1).
            objToVertex_.push_back(RawDrawing::OrientEnd);
        } else {
            objToVertex_.push_back(static_cast<int>(out_.vertices.size()));
            out_.vertices.push_back(v);
        }
        return {};
    }

    // An l (polyline, open) or f (face, closed) record.
    std::string Chain(const std::vector<std::string_view>& t, int lineNo, std::size_t least, bool closed)
    {
        if (t.size() < least + 1)
            return Error(lineNo, closed ? Tr("Import", "ploskev (f) mora imeti vsaj tri tocke.") : Tr("Import", "crta (l) mora imeti vsaj dve tocki."));
        std::vector<long long>& ends = ends_;
        ends.clear();
        const auto defined = static_cast<long long>(objToVertex_.size());
        for (std::size_t i = 1; i < t.size(); ++i) {
            const auto n = VertexNumber(t[i]);
            if (!n || *n == 0) return Error(lineNo, Tr("Import", "oznaka tocke ") + Quote(t[i]) + Tr("Import", " ni veljavna."));
            if (*n < 0) {
                // Counted back from the last vertex read so far.
                if (-*n > defined)
                    return Error(lineNo, Tr("Import", "tocka ") + std::string(t[i]) + Tr("Import", " ne obstaja (prebranih tock: ") +
                                             std::to_string(defined) + ").");
                // Made absolute at once, since later v records would change what it means. With 5
                // points read, -1 gives 5 and -5 gives 1, while -6 has failed above.
                ends.push_back(defined + *n + 1);
            } else {
                ends.push_back(*n);
            }
        }
        // A face 1 2 3 yields 1-2 and 2-3 here and 3-1 below. An edge shared by two faces is
        // stored for each of them.
        for (std::size_t i = 0; i + 1 < ends.size(); ++i) edges_.push_back({ends[i], ends[i + 1], lineNo});
        if (closed) edges_.push_back({ends.back(), ends.front(), lineNo});
        return {};
    }

    std::string Resolve()
    {
        const auto count = static_cast<long long>(objToVertex_.size());
        out_.segments.reserve(edges_.size());
        for (const PendingEdge& e : edges_) {
            for (const long long end : {e.a, e.b}) {
                // The upper end is the one left to test: Chain lets through no number below 1, so
                // the subtraction below gives 0 or more.
                if (end > count)
                    return Error(e.line, Tr("Import", "tocka ") + std::to_string(end) + Tr("Import", " ne obstaja (tock v datoteki: ") +
                                             std::to_string(count) + ").");
            }
            out_.segments.emplace_back(objToVertex_[static_cast<std::size_t>(e.a - 1)],
                                       objToVertex_[static_cast<std::size_t>(e.b - 1)]);
        }
        return {};
    }

    RawDrawing& out_;
    std::vector<int> objToVertex_;  // OBJ vertex number - 1 -> vertex, or OrientEnd
    std::vector<PendingEdge> edges_;
    std::vector<std::string_view> tokens_;
    std::vector<long long> ends_;
    bool markerPending_ = false;
    bool markerUsed_ = false;
};

}  // namespace

std::string ReadObj(std::string_view text, RawDrawing& out)
{
    // Emptied at the start but not after an error, when the vertices read so far may remain in
    // `out`.
    out = RawDrawing{};
    return ObjReader(out).Read(text);
}
