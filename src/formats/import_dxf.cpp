// SPDX-License-Identifier: GPL-3.0-or-later
// ASCII DXF: LINE, LWPOLYLINE and POLYLINE (with its VERTEX records, also
// polygon and polyface meshes) of the ENTITIES section in model space, and
// the orientation point our export marks. Other sections and entities are
// read past. Arcs in polylines (bulges) become their chords. An entity's
// groups are not kept: the few codes read are remembered by their first
// pair, and a polyline's vertices are walked again where needed, so the
// memory stays the same for a polyline of any length.
#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "core/ports/texts.h"
#include "formats/import_readers.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::string Quote(std::string_view s, std::size_t longest = 24)
{
    std::string q(s.substr(0, longest));
    if (s.size() > longest) q += "...";
    return "\"" + q + "\"";
}

struct Pair {
    int code = 0;
    std::string_view value;  // trimmed
    int line = 0;            // of the group code
};

// Thrown inside the reader only; ReadDxf turns it into the message.
struct Damaged {
    std::string text;
};

[[noreturn]] void Fail(const Pair& at, const std::string& what)
{
    throw Damaged{Tr("Import", "Napaka v datoteki DXF pri kodi skupine ") + std::to_string(at.code) +
                  Tr("Import", " (vrstica ") + std::to_string(at.line) + "): " + what};
}

double Real(const Pair& p)
{
    const std::optional<double> v = ParseReal(p.value);
    if (!v) Fail(p, Tr("Import", "vrednost ") + Quote(p.value) + Tr("Import", " ni stevilo."));
    return *v;
}

// Within 64 bits, or refused like any other value that is no integer.
long Integer(const Pair& p)
{
    std::string_view s = p.value;
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    long v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty())
        Fail(p, Tr("Import", "vrednost ") + Quote(p.value) + Tr("Import", " ni celo stevilo."));
    return v;
}

// Group code and value lines, one pair at a time.
class Pairs {
public:
    // A place in the text to come back to.
    struct Mark {
        std::size_t pos = 0;
        int lineNo = 0;
        Pair last;
    };

    explicit Pairs(std::string_view text) : text_(text)
    {
        if (text_.starts_with("\xEF\xBB\xBF")) text_.remove_prefix(3);
    }

    // The next pair, or false at the end of the text.
    bool Next(Pair& p)
    {
        lastStart_ = {pos_, lineNo_, last_};
        std::string_view codeLine;
        if (!Line(codeLine)) return false;
        const int codeLineNo = lineNo_;
        const std::string_view c = Trim(codeLine);
        int code = 0;
        const auto [end, ec] = std::from_chars(c.data(), c.data() + c.size(), code);
        if (ec != std::errc() || end != c.data() + c.size() || c.empty())
            throw Damaged{Tr("Import", "Napaka v datoteki DXF, vrstica ") + std::to_string(codeLineNo) +
                          Tr("Import", ": koda skupine ") + Quote(c, 40) + Tr("Import", " ni celo stevilo.")};
        p = Pair{code, {}, codeLineNo};
        std::string_view value;
        if (!Line(value)) Fail(p, Tr("Import", "datoteka se konca brez vrednosti te kode."));
        p.value = Trim(value);
        last_ = p;
        return true;
    }

    const Pair& Last() const { return last_; }
    Mark Here() const { return {pos_, lineNo_, last_}; }
    // Where the pair last read began: reading on from there reads it again.
    Mark BeforeLast() const { return lastStart_; }
    void Seek(const Mark& m)
    {
        pos_ = m.pos;
        lineNo_ = m.lineNo;
        last_ = m.last;
    }

private:
    bool Line(std::string_view& line)
    {
        if (!NextLine(text_, pos_, line)) return false;
        ++lineNo_;
        return true;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int lineNo_ = 0;
    Pair last_;
    Mark lastStart_;
};

// The groups the reader looks at, each by its first pair in the entity.
class Entity {
public:
    void Clear() { have_.fill(false); }
    void Keep(const Pair& p)
    {
        const int i = Slot(p.code);
        if (i < 0 || have_[static_cast<std::size_t>(i)]) return;
        groups_[static_cast<std::size_t>(i)] = p;
        have_[static_cast<std::size_t>(i)] = true;
    }
    const Pair* Find(int code) const
    {
        const int i = Slot(code);
        return i >= 0 && have_[static_cast<std::size_t>(i)] ? &groups_[static_cast<std::size_t>(i)] : nullptr;
    }
    bool InModelSpace() const
    {
        const Pair* p = Find(67);
        return !p || Integer(*p) == 0;
    }
    double RealOr(int code, double fallback) const
    {
        const Pair* p = Find(code);
        return p ? Real(*p) : fallback;
    }
    long IntegerOr(int code, long fallback) const
    {
        const Pair* p = Find(code);
        return p ? Integer(*p) : fallback;
    }
    bool OnLayer(std::string_view name) const
    {
        const Pair* p = Find(8);
        return p && p->value == name;
    }

private:
    static int Slot(int code)
    {
        switch (code) {
            case 8: return 0;
            case 10: return 1;
            case 20: return 2;
            case 30: return 3;
            case 11: return 4;
            case 21: return 5;
            case 31: return 6;
            case 38: return 7;
            case 67: return 8;
            case 70: return 9;
            case 71: return 10;
            case 72: return 11;
            case 73: return 12;
            case 74: return 13;
            case 210: return 14;
            case 220: return 15;
            case 230: return 16;
            default: return -1;
        }
    }
    static constexpr std::size_t Slots = 17;
    std::array<Pair, Slots> groups_{};
    std::array<bool, Slots> have_{};
};

// The object coordinate system of a planar entity, from its extrusion
// direction by the arbitrary axis rule.
struct Ocs {
    DrawingVertex ax{1, 0, 0}, ay{0, 1, 0}, n{0, 0, 1};

    explicit Ocs(const Entity& e)
    {
        DrawingVertex d{e.RealOr(210, 0), e.RealOr(220, 0), e.RealOr(230, 1)};
        const double len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        if (!(len > 0) || !std::isfinite(len)) return;
        d = {d.x / len, d.y / len, d.z / len};
        constexpr double Near = 1.0 / 64;
        DrawingVertex a =
            std::abs(d.x) < Near && std::abs(d.y) < Near ? DrawingVertex{d.z, 0, -d.x} : DrawingVertex{-d.y, d.x, 0};
        const double al = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
        a = {a.x / al, a.y / al, a.z / al};
        const DrawingVertex b{d.y * a.z - d.z * a.y, d.z * a.x - d.x * a.z, d.x * a.y - d.y * a.x};
        ax = a;
        ay = b;
        n = d;
    }
    DrawingVertex ToWorld(double x, double y, double z) const
    {
        return {x * ax.x + y * ay.x + z * n.x, x * ax.y + y * ay.y + z * n.y, x * ax.z + y * ay.z + z * n.z};
    }
};

// One VERTEX record of a POLYLINE.
struct PolyVertex {
    DrawingVertex at;
    long flags;
    std::array<long, 4> face;
    Pair where;
};

class DxfReader {
public:
    DxfReader(std::string_view text, DrawingSink& sink) : pairs_(text), sink_(sink) {}

    void Read()
    {
        Pair p;
        for (;;) {
            if (!NextPair(p)) EndedEarly(Tr("Import", "datoteka se konca brez oznake EOF."));
            if (p.code != 0) continue;  // header variables, comments
            if (p.value == "EOF") return;
            if (p.value != "SECTION") continue;
            if (!NextPair(p)) EndedEarly(Tr("Import", "datoteka se konca sredi glave razdelka."));
            if (p.code == 2 && p.value == "ENTITIES") {
                if (Entities()) return;
            }
        }
    }

private:
    [[noreturn]] void EndedEarly(const std::string& what)
    {
        if (!seenAny_) throw Damaged{Tr("Import", "Datoteka DXF je prazna.")};
        Fail(pairs_.Last(), what);
    }

    bool NextPair(Pair& p)
    {
        const bool got = pairs_.Next(p);
        seenAny_ = seenAny_ || got;
        return got;
    }

    // Reads the groups of the entity named by `head` into `e`; `p` is left
    // on the pair that starts the next record.
    void Collect(const Pair& head, Entity& e, Pair& p)
    {
        e.Clear();
        for (;;) {
            if (!NextPair(p))
                EndedEarly(Tr("Import", "datoteka se konca sredi entitete ") + std::string(head.value) + ".");
            if (p.code == 0) return;
            e.Keep(p);
        }
    }

    // The ENTITIES section; true when the file's end marker came with it.
    bool Entities()
    {
        Pair p;
        if (!NextPair(p)) EndedEarly(Tr("Import", "datoteka se konca v razdelku ENTITIES."));
        Entity e;
        for (;;) {
            if (p.code != 0) Fail(p, Tr("Import", "pricakovan je zacetek entitete (koda 0)."));
            if (p.value == "ENDSEC") return false;
            if (p.value == "EOF") return true;
            const Pair head = p;
            const Pairs::Mark groups = pairs_.Here();
            Collect(head, e, p);
            if (head.value == "LINE") {
                if (e.InModelSpace()) Line(e);
            } else if (head.value == "LWPOLYLINE") {
                if (e.InModelSpace()) LwPolyline(e, groups, p);
            } else if (head.value == "POLYLINE") {
                Polyline(e, p);
            } else if (head.value == "POINT") {
                if (e.InModelSpace()) Point(e);
            }
        }
    }

    std::size_t Add(const DrawingVertex& v)
    {
        if (std::string error = sink_.Vertex(v, false); !error.empty()) throw Damaged{std::move(error)};
        return added_++;
    }

    void Segment(std::size_t a, std::size_t b)
    {
        if (std::string error = sink_.Segment(a, b); !error.empty()) throw Damaged{std::move(error)};
    }

    void Loop(std::size_t last, std::size_t first)
    {
        if (std::string error = sink_.Loop(last, first); !error.empty()) throw Damaged{std::move(error)};
    }

    // The first POINT on the orientation layer is the picture's point 0.
    void Point(const Entity& e)
    {
        if (orientation_ || !e.OnLayer(DxfOrientationLayer)) return;
        const DrawingVertex v{e.RealOr(10, 0), e.RealOr(20, 0), e.RealOr(30, 0)};
        if (std::string error = sink_.Vertex(v, true); !error.empty()) throw Damaged{std::move(error)};
        orientation_ = true;
        orientationPlace_ = v;
        orientationVertex_ = added_++;
    }

    // On the orientation layer, an end at the orientation point is that point.
    void Line(const Entity& e)
    {
        const bool toOrientation = orientation_ && e.OnLayer(DxfOrientationLayer);
        auto end = [&](const DrawingVertex& v) {
            return toOrientation && v == orientationPlace_ ? orientationVertex_ : Add(v);
        };
        const std::size_t a = end({e.RealOr(10, 0), e.RealOr(20, 0), e.RealOr(30, 0)});
        const std::size_t b = end({e.RealOr(11, 0), e.RealOr(21, 0), e.RealOr(31, 0)});
        Segment(a, b);
    }

    // The vertices are walked again from `groups`, the first pair after the
    // entity's head; `next` is the pair after the entity.
    void LwPolyline(const Entity& e, const Pairs::Mark& groups, const Pair& next)
    {
        const Ocs ocs(e);
        const double elevation = e.RealOr(38, 0);
        const bool closed = (e.IntegerOr(70, 0) & 1) != 0;
        const Pairs::Mark after = pairs_.Here();
        pairs_.Seek(groups);
        const std::size_t first = added_;
        std::size_t count = 0;
        bool waitingY = false;
        double x = 0;
        Pair g;
        while (pairs_.Next(g) && g.code != 0) {
            if (g.code == 10) {
                if (waitingY) Fail(g, Tr("Import", "tocka brez koordinate y (koda 20)."));
                x = Real(g);
                waitingY = true;
            } else if (g.code == 20) {
                if (!waitingY) Fail(g, Tr("Import", "koordinata y brez koordinate x (koda 10)."));
                Add(ocs.ToWorld(x, Real(g), elevation));
                if (count > 0) Segment(first + count - 1, first + count);
                ++count;
                waitingY = false;
            }
        }
        pairs_.Seek(after);
        if (waitingY) Fail(next, Tr("Import", "tocka brez koordinate y (koda 20)."));
        if (closed && count > 2) Loop(first + count - 1, first);
    }

    static PolyVertex VertexOf(const Entity& v, const Pair& head)
    {
        return {{v.RealOr(10, 0), v.RealOr(20, 0), v.RealOr(30, 0)},
                v.IntegerOr(70, 0),
                {v.IntegerOr(71, 0), v.IntegerOr(72, 0), v.IntegerOr(73, 0), v.IntegerOr(74, 0)},
                head};
    }

    // Calls `use` for each VERTEX record from `from` on, in order.
    template <class F>
    void EachVertex(const Pairs::Mark& from, F&& use)
    {
        pairs_.Seek(from);
        Pair p;
        NextPair(p);
        Entity v;
        while (p.code == 0 && p.value == "VERTEX") {
            const Pair head = p;
            Collect(head, v, p);
            use(VertexOf(v, head));
        }
    }

    // The POLYLINE header is in `header`; its VERTEX records and SEQEND
    // follow, starting at `p`.
    void Polyline(const Entity& header, Pair& p)
    {
        const bool model = header.InModelSpace();
        const long flags = header.IntegerOr(70, 0);
        const Ocs ocs(header);
        const double elevation = header.RealOr(30, 0);
        const Pairs::Mark vertices = pairs_.BeforeLast();
        // A plain polyline goes to the sink as it is read; the meshes are
        // counted and checked first, then read again.
        const bool mesh = (flags & 64) || (flags & 16);
        const bool plane = (flags & 8) == 0;
        const std::size_t first = added_;
        std::size_t count = 0;
        long have = 0;
        Entity v;
        while (p.code == 0 && p.value == "VERTEX") {
            const Pair head = p;
            Collect(head, v, p);
            const PolyVertex vx = VertexOf(v, head);
            ++have;
            // A spline's frame point is not on the curve.
            if (!model || mesh || (vx.flags & 16)) continue;
            Add(plane ? ocs.ToWorld(vx.at.x, vx.at.y, elevation) : vx.at);
            if (count > 0) Segment(first + count - 1, first + count);
            ++count;
        }
        if (p.code == 0 && p.value == "SEQEND") {
            Entity end;
            const Pair head = p;
            Collect(head, end, p);
        }
        if (!model) return;
        if (!mesh) {
            if ((flags & 1) != 0 && count > 2) Loop(first + count - 1, first);
            return;
        }
        const Pairs::Mark after = pairs_.Here();
        const Pair next = p;
        if (flags & 64)
            Polyface(vertices);
        else
            Mesh(header, vertices, have, flags);
        pairs_.Seek(after);
        p = next;
    }

    void Mesh(const Entity& header, const Pairs::Mark& vertices, long have, long flags)
    {
        const long m = header.IntegerOr(71, 0), n = header.IntegerOr(72, 0);
        // m and n are checked against the count before they are multiplied.
        if (m < 1 || n < 1 || m > have || n > have || m * n > have) {
            if (const Pair* at = header.Find(71)) Fail(*at, Tr("Import", "mreza nima toliko tock, kot jih navaja."));
            Fail(pairs_.Last(), Tr("Import", "mreza nima navedene velikosti."));
        }
        const std::size_t first = added_;
        long taken = 0;
        EachVertex(vertices, [&](const PolyVertex& vx) {
            if (taken < m * n) Add(vx.at);
            ++taken;
        });
        const bool closedM = flags & 1, closedN = flags & 32;
        auto at = [&](long i, long j) { return first + static_cast<std::size_t>(i * n + j); };
        for (long i = 0; i < m; ++i) {
            for (long j = 0; j < n; ++j) {
                if (j + 1 < n || (closedN && n > 2)) Segment(at(i, j), at(i, (j + 1) % n));
                if (i + 1 < m || (closedM && m > 2)) Segment(at(i, j), at((i + 1) % m, j));
            }
        }
    }

    // Position records (flags 128 + 64) first, then face records (128) that
    // name up to four of them; a negative number hides the edge it starts.
    void Polyface(const Pairs::Mark& vertices)
    {
        const std::size_t first = added_;
        long count = 0;
        EachVertex(vertices, [&](const PolyVertex& vx) {
            if ((vx.flags & 128) && (vx.flags & 64)) {
                Add(vx.at);
                ++count;
            }
        });
        // The magnitude of a corner number, also of the 64-bit minimum.
        auto size = [](long c) { return c < 0 ? 0UL - static_cast<unsigned long>(c) : static_cast<unsigned long>(c); };
        auto position = [&](long c) { return first + static_cast<std::size_t>(size(c)) - 1; };
        EachVertex(vertices, [&](const PolyVertex& vx) {
            if (!(vx.flags & 128) || (vx.flags & 64)) return;
            std::array<long, 4> corners{};
            std::size_t k = 0;
            for (const long c : vx.face) {
                if (c == 0) continue;
                if (c < -count || c > count)
                    Fail(vx.where,
                         Tr("Import", "ploskev navaja tocko ") + std::to_string(size(c)) + Tr("Import", ", ki je ni."));
                corners[k++] = c;
            }
            for (std::size_t i = 0; i < k && k > 1; ++i) {
                if (k == 2 && i == 1) break;
                const long a = corners[i], b = corners[(i + 1) % k];
                if (a < 0) continue;
                Segment(position(a), position(b));
            }
        });
    }

    Pairs pairs_;
    DrawingSink& sink_;
    std::size_t added_ = 0;  // vertices given to the sink
    bool seenAny_ = false;
    bool orientation_ = false;
    DrawingVertex orientationPlace_;
    std::size_t orientationVertex_ = 0;
};

}  // namespace

std::string ReadDxf(std::string_view text, DrawingSink& sink)
{
    if (text.starts_with("AutoCAD Binary DXF"))
        return Tr("Import", "Binarnega zapisa DXF ni mogoce uvoziti: shranite risbo kot DXF v besedilni obliki.");
    try {
        DxfReader(text, sink).Read();
    } catch (const Damaged& d) {
        return d.text;
    }
    return {};
}
