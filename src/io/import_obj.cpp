// Wavefront OBJ: v, l and f records; everything else is skipped. Vertex
// numbers may point forward or backward from the end with a minus sign.
// The text is read record by record and a record token by token, so a
// record of millions of numbers or continuation lines costs no memory.
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "io/import_readers.h"

namespace {

constexpr std::string_view OrientationMarker = "# orientation point";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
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
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// The vertex number of "7", "7/2", "7//3" or "-1/2/3"; from_chars refuses
// what does not fit 64 bits.
std::optional<long long> VertexNumber(std::string_view s)
{
    s = s.substr(0, s.find('/'));
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    long long v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

// One record: a line, joined with the lines after it while a line ends in
// a backslash (which then separates like a blank). Walks its pieces of the
// text in place; anything from a '#' on is a comment.
class Record {
public:
    // The record starting at `pos`; `pos` and `lineNo` are moved past it.
    Record(std::string_view text, std::size_t& pos, int& lineNo) : text_(text), start_(pos)
    {
        std::string_view line;
        NextLine(text, pos, line);
        ++lineNo;
        firstLine_ = lineNo;
        first_ = line;
        while (Continued(line) && NextLine(text, pos, line)) ++lineNo;
        end_ = pos;
        Rewind();
    }

    int FirstLine() const { return firstLine_; }
    bool SingleLine() const { return !Continued(first_); }
    std::string_view FirstPiece() const { return Trim(first_); }

    void Rewind()
    {
        pos_ = start_;
        piece_ = {};
        more_ = true;
        commented_ = false;
    }

    // The next blank-separated token, or false at the record's end.
    bool Next(std::string_view& token)
    {
        for (;;) {
            while (!piece_.empty() && IsBlank(piece_.front())) piece_.remove_prefix(1);
            if (!piece_.empty() && !commented_) {
                if (piece_.front() == '#') {
                    commented_ = true;
                    continue;
                }
                std::size_t n = 0;
                while (n < piece_.size() && !IsBlank(piece_[n]) && piece_[n] != '#') ++n;
                token = piece_.substr(0, n);
                piece_.remove_prefix(n);
                return true;
            }
            if (!more_ || pos_ >= end_) return false;
            std::string_view line;
            NextLine(text_, pos_, line);
            const std::string_view t = Trim(line);
            more_ = !t.empty() && t.back() == '\\';
            piece_ = more_ ? t.substr(0, t.size() - 1) : t;
            if (commented_) piece_ = {};
        }
    }

    std::size_t Count()
    {
        Rewind();
        std::size_t n = 0;
        std::string_view t;
        while (Next(t)) ++n;
        Rewind();
        return n;
    }

private:
    static bool Continued(std::string_view line)
    {
        const std::string_view t = Trim(line);
        return !t.empty() && t.back() == '\\';
    }

    std::string_view text_;
    std::size_t start_, end_ = 0, pos_ = 0;
    std::string_view first_, piece_;
    int firstLine_ = 0;
    bool more_ = true, commented_ = false;
};

class ObjReader {
public:
    ObjReader(std::string_view text, DrawingSink& sink) : text_(text), sink_(sink) {}

    // Vertices and the segments whose ends are read already go to the sink
    // in one pass. From the first record that points forward, the segments
    // wait for a second pass over the rest, when every vertex is known.
    std::string Read()
    {
        std::size_t pos = 0;
        int lineNo = 0;
        while (pos < text_.size()) {
            const std::size_t at = pos;
            const int before = lineNo;
            Record r(text_, pos, lineNo);
            const std::size_t had = defined_;
            if (std::string e = Take(r); !e.empty()) return e;
            if (forwardFrom_ == std::string_view::npos && forwardSeen_) {
                forwardFrom_ = at;
                forwardLine_ = before;
                forwardDefined_ = had;
            }
        }
        if (forwardFrom_ == std::string_view::npos) return {};
        const std::size_t total = defined_;
        defined_ = forwardDefined_;
        lineNo = forwardLine_;
        pos = forwardFrom_;
        total_ = total;
        secondPass_ = true;
        while (pos < text_.size()) {
            Record r(text_, pos, lineNo);
            if (std::string e = Take(r); !e.empty()) return e;
        }
        return {};
    }

private:
    static std::string Error(int line, const std::string& what)
    {
        return "Napaka v datoteki OBJ, vrstica " + std::to_string(line) + ": " + what;
    }

    std::string Take(Record& r)
    {
        const bool marker = r.SingleLine() && r.FirstPiece() == OrientationMarker;
        const bool markerBefore = markerPending_;
        markerPending_ = marker && !markerUsed_;
        std::string_view kind;
        if (!r.Next(kind)) return {};
        if (kind == "v") return Vertex(r, markerBefore);
        if (kind == "l") return Chain(r, 2, false);
        if (kind == "f") return Chain(r, 3, true);
        return {};
    }

    std::string Vertex(Record& r, bool orientation)
    {
        const std::size_t numbers = r.Count() - 1;
        if (numbers < 3) return Error(r.FirstLine(), "tocka (v) mora imeti tri koordinate.");
        if (numbers > 4) return Error(r.FirstLine(), "tocka (v) ima vec kot stiri stevila.");
        std::string_view t;
        r.Next(t);
        double c[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i < numbers && r.Next(t); ++i) {
            const auto n = Number(t);
            if (!n) return Error(r.FirstLine(), (i < 3 ? "koordinata " : "utez ") + Quote(t) + " ni stevilo.");
            c[i] = *n;
        }
        ++defined_;
        if (orientation) markerUsed_ = true;
        if (secondPass_) return {};
        return sink_.Vertex({c[0], c[1], c[2]}, orientation);
    }

    // An l (polyline, open) or f (face, closed) record.
    std::string Chain(Record& r, std::size_t least, bool closed)
    {
        if (r.Count() < least + 1)
            return Error(r.FirstLine(),
                         closed ? "ploskev (f) mora imeti vsaj tri tocke." : "crta (l) mora imeti vsaj dve tocki.");
        std::string_view t;
        r.Next(t);
        const auto defined = static_cast<long long>(defined_);
        long long first = 0, previous = 0;
        bool any = false;
        while (r.Next(t)) {
            const auto n = VertexNumber(t);
            if (!n || *n == 0) return Error(r.FirstLine(), "oznaka tocke " + Quote(t) + " ni veljavna.");
            long long end = *n;
            if (end < 0) {
                // Counted back from the last vertex read so far; compared
                // without negating, which would overflow at the 64-bit minimum.
                if (end < -defined)
                    return Error(r.FirstLine(), "tocka " + std::string(t) + " ne obstaja (prebranih tock: " +
                                                    std::to_string(defined) + ").");
                end = defined + end + 1;
            } else if (secondPass_ && static_cast<unsigned long long>(end) > total_) {
                return Error(r.FirstLine(), "tocka " + std::to_string(end) + " ne obstaja (tock v datoteki: " +
                                                std::to_string(total_) + ").");
            } else if (end > defined) {
                forwardSeen_ = true;
            }
            if (any) {
                if (std::string e = Emit(previous, end); !e.empty()) return e;
            } else {
                first = end;
                any = true;
            }
            previous = end;
        }
        if (closed) return Emit(previous, first);
        return {};
    }

    // In the first pass only while nothing has pointed forward yet.
    std::string Emit(long long a, long long b)
    {
        if (!secondPass_ && forwardSeen_) return {};
        return sink_.Segment(static_cast<std::size_t>(a - 1), static_cast<std::size_t>(b - 1));
    }

    std::string_view text_;
    DrawingSink& sink_;
    std::size_t defined_ = 0;  // v records read so far
    bool markerPending_ = false;
    bool markerUsed_ = false;
    bool forwardSeen_ = false;
    bool secondPass_ = false;
    std::size_t forwardFrom_ = std::string_view::npos, forwardDefined_ = 0, total_ = 0;
    int forwardLine_ = 0;
};

}  // namespace

std::string ReadObj(std::string_view text, DrawingSink& sink) { return ObjReader(text, sink).Read(); }
