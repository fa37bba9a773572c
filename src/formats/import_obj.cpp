// SPDX-License-Identifier: GPL-3.0-or-later
// Wavefront OBJ: v, l and f statements; everything else is skipped. Vertex
// numbers may point forward or backward from the end with a minus sign.
// The text is read statement by statement and a statement token by token, so a
// statement of millions of numbers or continuation lines costs no memory.
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "core/ports/texts.h"
#include "formats/import_readers.h"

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

// One statement: a line, joined with the lines after it while a line ends in
// a backslash (which then separates like a blank). Walked once, token by
// token, in place; anything from a '#' on is a comment.
class ObjStatement {
public:
    // The statement starting at `pos`.
    ObjStatement(std::string_view text, std::size_t pos, int lineNo) : text_(text), pos_(pos), lineNo_(lineNo)
    {
        NextPiece();
        firstLine_ = lineNo_;
        first_ = piece_;
        singleLine_ = !more_;
    }

    int FirstLine() const { return firstLine_; }
    // The first line alone, trimmed (with a continuation's backslash).
    bool IsLine(std::string_view line) const { return singleLine_ && first_ == line; }

    // The next blank-separated token, or false at the statement's end.
    bool Next(std::string_view& token)
    {
        for (;;) {
            std::size_t i = 0;
            while (i < piece_.size() && IsBlank(piece_[i])) ++i;
            piece_.remove_prefix(i);
            if (!piece_.empty()) {
                if (piece_.front() == '#') {
                    piece_ = {};
                    commented_ = true;
                    continue;
                }
                std::size_t n = 0;
                while (n < piece_.size() && !IsBlank(piece_[n]) && piece_[n] != '#') ++n;
                token = piece_.substr(0, n);
                piece_.remove_prefix(n);
                return true;
            }
            if (!more_) return false;
            NextPiece();
            if (commented_) piece_ = {};
        }
    }

    // Reads past the rest of the statement; where the next one starts.
    std::size_t End(int& lineNo)
    {
        while (more_) NextPiece();
        lineNo = lineNo_;
        return pos_;
    }

private:
    void NextPiece()
    {
        std::string_view line;
        if (!NextLine(text_, pos_, line)) {
            piece_ = {};
            more_ = false;
            return;
        }
        ++lineNo_;
        const std::string_view t = Trim(line);
        more_ = !t.empty() && t.back() == '\\';
        piece_ = more_ ? t.substr(0, t.size() - 1) : t;
    }

    std::string_view text_;
    std::size_t pos_;
    int lineNo_, firstLine_ = 0;
    std::string_view first_, piece_;
    bool more_ = false, singleLine_ = true, commented_ = false;
};

class ObjReader {
public:
    ObjReader(std::string_view text, DrawingSink& sink) : text_(text), sink_(sink) {}

    // Vertices and the segments whose ends are read already go to the sink
    // in one pass. From the first statement that points forward, the segments
    // wait for a second pass over the rest, when every vertex is known.
    std::string Read()
    {
        std::size_t pos = 0;
        int lineNo = 0;
        while (pos < text_.size()) {
            const std::size_t at = pos;
            const int before = lineNo;
            ObjStatement r(text_, pos, lineNo);
            const std::size_t had = defined_;
            if (std::string e = Take(r); !e.empty()) return e;
            pos = r.End(lineNo);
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
            ObjStatement r(text_, pos, lineNo);
            if (std::string e = Take(r); !e.empty()) return e;
            pos = r.End(lineNo);
        }
        return {};
    }

private:
    static std::string Error(int line, const std::string& what)
    {
        return Tr("Import", "Napaka v datoteki OBJ, vrstica ") + std::to_string(line) + ": " + what;
    }

    std::string Take(ObjStatement& r)
    {
        const bool marker = r.IsLine(OrientationMarker);
        const bool markerBefore = markerPending_;
        markerPending_ = marker && !markerUsed_;
        std::string_view kind;
        if (!r.Next(kind)) return {};
        if (kind == "v") return Vertex(r, markerBefore);
        if (kind == "l") return Chain(r, 2, false);
        if (kind == "f") return Chain(r, 3, true);
        return {};
    }

    std::string Vertex(ObjStatement& r, bool orientation)
    {
        // Up to five numbers are looked at: a fifth is one too many.
        std::string_view t[5];
        std::size_t numbers = 0;
        while (numbers < 5 && r.Next(t[numbers])) ++numbers;
        if (numbers < 3) return Error(r.FirstLine(), Tr("Import", "tocka (v) mora imeti tri koordinate."));
        if (numbers > 4) return Error(r.FirstLine(), Tr("Import", "tocka (v) ima vec kot stiri stevila."));
        double c[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i < numbers; ++i) {
            const auto n = ParseReal(t[i]);
            if (!n)
                return Error(r.FirstLine(), (i < 3 ? Tr("Import", "koordinata ") : Tr("Import", "utez ")) +
                                                Quote(t[i]) + Tr("Import", " ni stevilo."));
            c[i] = *n;
        }
        ++defined_;
        if (orientation) markerUsed_ = true;
        if (secondPass_) return {};
        return sink_.Vertex({c[0], c[1], c[2]}, orientation);
    }

    // An l (polyline, open) or f (face, closed) statement, read once: a statement
    // with too few numbers is refused as such even when one of its first
    // numbers is damaged.
    std::string Chain(ObjStatement& r, std::size_t least, bool closed)
    {
        const std::string tooFew = closed ? Tr("Import", "ploskev (f) mora imeti vsaj tri tocke.")
                                          : Tr("Import", "crta (l) mora imeti vsaj dve tocki.");
        std::string_view t;
        const auto defined = static_cast<long long>(defined_);
        long long first = 0, previous = 0;
        std::size_t count = 0;
        while (r.Next(t)) {
            ++count;
            std::string damage;
            const auto n = VertexNumber(t);
            long long end = n ? *n : 0;
            if (!n || end == 0) {
                damage = Tr("Import", "oznaka tocke ") + Quote(t) + Tr("Import", " ni veljavna.");
            } else if (end < 0) {
                // Counted back from the last vertex read so far; compared
                // without negating, which would overflow at the 64-bit minimum.
                if (end < -defined)
                    damage = Tr("Import", "tocka ") + std::string(t) + Tr("Import", " ne obstaja (prebranih tock: ") +
                             std::to_string(defined) + ").";
                else
                    end = defined + end + 1;
            } else if (secondPass_ && static_cast<unsigned long long>(end) > total_) {
                damage = Tr("Import", "tocka ") + std::to_string(end) + Tr("Import", " ne obstaja (tock v datoteki: ") +
                         std::to_string(total_) + ").";
            } else if (end > defined) {
                forwardSeen_ = true;
            }
            if (!damage.empty()) {
                while (count < least && r.Next(t)) ++count;
                return Error(r.FirstLine(), count < least ? tooFew : damage);
            }
            // A polyline back at its first vertex closes there as a loop;
            // the segment waits to see whether more follow.
            if (count > 2 && pending_) {
                if (std::string e = Emit(pendingFrom_, pendingTo_); !e.empty()) return e;
            }
            pending_ = false;
            if (count > 1) {
                if (!closed && count > 3 && end == first) {
                    pending_ = true;
                    pendingFrom_ = previous;
                    pendingTo_ = end;
                } else if (std::string e = Emit(previous, end); !e.empty()) {
                    return e;
                }
            } else {
                first = end;
            }
            previous = end;
        }
        if (pending_) {
            pending_ = false;
            if (count < least) return Error(r.FirstLine(), tooFew);
            return EmitLoop(pendingFrom_, pendingTo_);
        }
        if (count < least) return Error(r.FirstLine(), tooFew);
        if (closed) return Emit(previous, first);
        return {};
    }

    // In the first pass only while nothing has pointed forward yet.
    std::string Emit(long long a, long long b)
    {
        if (!secondPass_ && forwardSeen_) return {};
        return sink_.Segment(static_cast<std::size_t>(a - 1), static_cast<std::size_t>(b - 1));
    }
    std::string EmitLoop(long long last, long long first)
    {
        if (!secondPass_ && forwardSeen_) return {};
        return sink_.Loop(static_cast<std::size_t>(last - 1), static_cast<std::size_t>(first - 1));
    }

    std::string_view text_;
    DrawingSink& sink_;
    std::size_t defined_ = 0;  // v statements read so far
    bool markerPending_ = false;
    bool markerUsed_ = false;
    bool forwardSeen_ = false;
    bool secondPass_ = false;
    bool pending_ = false;  // the last segment read may close a polyline
    long long pendingFrom_ = 0, pendingTo_ = 0;
    std::size_t forwardFrom_ = std::string_view::npos, forwardDefined_ = 0, total_ = 0;
    int forwardLine_ = 0;
};

}  // namespace

std::string ReadObj(std::string_view text, DrawingSink& sink) { return ObjReader(text, sink).Read(); }
