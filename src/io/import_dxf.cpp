// ASCII DXF: LINE, LWPOLYLINE and POLYLINE (with its VERTEX records, also
// polygon and polyface meshes) of the ENTITIES section in model space.
// Other sections and entities are read past. Arcs in polylines (bulges)
// become their chords.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <string>

#include "io/import_readers.h"
#include "ports/texts.h"

namespace {

// Turns DXF text into vertices and index pairs in three layers. Pairs cuts the text into group
// codes and values, an Entity gathers the pairs up to the next code 0, and DxfReader picks the
// entities it draws and appends them to the caller's RawDrawing. The reader stays one pair ahead:
// after Collect, `p` holds the start of the next record, and the loops in Entities and Polyline
// depend on that. Malformed input throws Damaged, which ReadDxf catches to empty the drawing and
// return the message. Values are views into the input text, which must outlive the reading.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Takes off the carriage return of CRLF lines as well as padding, so "  0\r" compares and parses
// as "0".
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::string Quote(std::string_view s)
{
    constexpr std::size_t Longest = 24;
    std::string q(s.substr(0, Longest));
    if (s.size() > Longest) q += "...";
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

// Throws, so that conversions deep inside an entity need no error path of their own. Pass the pair
// to blame: the message names its code and line.
[[noreturn]] void Fail(const Pair& at, const std::string& what)
{
    throw Damaged{Tr("Import", "Napaka v datoteki DXF pri kodi skupine ") + std::to_string(at.code) + Tr("Import", " (vrstica ") +
                  std::to_string(at.line) + "): " + what};
}

double Real(const Pair& p)
{
    std::string_view s = p.value;
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole value has to be consumed, so "1.5x" fails, and an empty value fails through `ec`.
    // from_chars also reads "inf" and "nan", which the finiteness test turns away before they
    // reach the coordinates.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v))
        Fail(p, Tr("Import", "vrednost ") + Quote(p.value) + Tr("Import", " ni stevilo."));
    return v;
}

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
    explicit Pairs(std::string_view text) : text_(text)
    {
        if (text_.starts_with("\xEF\xBB\xBF")) text_.remove_prefix(3);
    }

    // The next pair, or false at the end of the text.
    bool Next(Pair& p)
    {
        std::string_view codeLine;
        if (!Line(codeLine)) return false;
        const int codeLineNo = lineNo_;
        const std::string_view c = Trim(codeLine);
        int code = 0;
        const auto [end, ec] = std::from_chars(c.data(), c.data() + c.size(), code);
        // This holds in skipped sections too: codes and values alternate by line, so after a bad
        // code there is no telling which lines are codes.
        if (ec != std::errc() || end != c.data() + c.size() || c.empty())
            throw Damaged{Tr("Import", "Napaka v datoteki DXF, vrstica ") + std::to_string(codeLineNo) + Tr("Import", ": koda skupine ") +
                          Quote(c) + Tr("Import", " ni celo stevilo.")};
        p = Pair{code, {}, codeLineNo};
        std::string_view value;
        if (!Line(value)) Fail(p, Tr("Import", "datoteka se konca brez vrednosti te kode."));
        p.value = Trim(value);
        last_ = p;
        return true;
    }

    const Pair& Last() const { return last_; }

private:
    bool Line(std::string_view& line)
    {
        if (pos_ >= text_.size()) return false;
        // Without a final newline the line runs to the end of the text, and `pos_` lands one past
        // it, which the test above takes as finished.
        const std::size_t nl = std::min(text_.find('\n', pos_), text_.size());
        line = text_.substr(pos_, nl - pos_);
        pos_ = nl + 1;
        ++lineNo_;
        return true;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int lineNo_ = 0;
    Pair last_;
};

struct Entity {
    std::string_view type;
    std::vector<Pair> groups;

    bool InModelSpace() const
    {
        for (const Pair& p : groups)
            if (p.code == 67) return Integer(p) == 0;
        return true;
    }
    // Gives the first match; codes that repeat, such as 10 and 20 in LWPOLYLINE, need a walk over
    // `groups`.
    const Pair* Find(int code) const
    {
        for (const Pair& p : groups)
            if (p.code == code) return &p;
        return nullptr;
    }
    // The fallback covers a missing group, not a bad one: a group that is there but does not parse
    // throws.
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
};

// The object coordinate system of a planar entity, from its extrusion
// direction by the arbitrary axis rule.
struct Ocs {
    DrawingVertex ax{1, 0, 0}, ay{0, 1, 0}, n{0, 0, 1};

    explicit Ocs(const Entity& e)
    {
        DrawingVertex d{e.RealOr(210, 0), e.RealOr(220, 0), e.RealOr(230, 1)};
        const double len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // A zero or non-finite length gives no direction to divide by, so the world axes set above
        // stay.
        if (!(len > 0) || !std::isfinite(len)) return;
        d = {d.x / len, d.y / len, d.z / len};
        // The x axis is world Y cross normal when the normal lies close to world Z, else world Z
        // cross normal; the switch keeps the cross product away from zero length. For normal (0,
        // 0, -1), `a` is (-1, 0, 0) and `b`, normal cross `a`, is (0, 1, 0), so ToWorld(5, 2, 3)
        // gives (-5, 2, -3).
        constexpr double Near = 1.0 / 64;
        DrawingVertex a = std::abs(d.x) < Near && std::abs(d.y) < Near ? DrawingVertex{d.z, 0, -d.x}
                                                                       : DrawingVertex{-d.y, d.x, 0};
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

class DxfReader {
public:
    DxfReader(std::string_view text, RawDrawing& out) : pairs_(text), out_(out) {}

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
                // True means EOF was consumed inside the section. After a normal ENDSEC the loop
                // goes on, and the file must still reach EOF.
                if (Entities()) return;
            }
        }
    }

private:
    [[noreturn]] void EndedEarly(const std::string& what)
    {
        // Tells a text without a single pair from one that breaks off; in the first case Last()
        // has no real pair to report.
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
        e.type = head.value;
        e.groups.clear();
        for (;;) {
            if (!NextPair(p)) EndedEarly(Tr("Import", "datoteka se konca sredi entitete ") + std::string(head.value) + ".");
            if (p.code == 0) return;
            e.groups.push_back(p);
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
            // A copy, because Collect overwrites `p` while the head's value is still needed for
            // its message and the type tests below.
            const Pair head = p;
            Collect(head, e, p);
            if (head.value == "LINE") {
                if (e.InModelSpace()) Line(e);
            } else if (head.value == "LWPOLYLINE") {
                if (e.InModelSpace()) LwPolyline(e);
            } else if (head.value == "POLYLINE") {
                Polyline(e, p);
            }
        }
    }

    int Add(const DrawingVertex& v)
    {
        out_.vertices.push_back(v);
        return static_cast<int>(out_.vertices.size()) - 1;
    }

    // Joins vertices that were added in one run. With first 5, count 3 and closed it adds (5,6),
    // (6,7) and (7,5). Two points get no closing segment, as it would repeat the one between them.
    void Chain(int first, int count, bool closed)
    {
        for (int i = 0; i + 1 < count; ++i) out_.segments.emplace_back(first + i, first + i + 1);
        if (closed && count > 2) out_.segments.emplace_back(first + count - 1, first);
    }

    void Line(const Entity& e)
    {
        const int a = Add({e.RealOr(10, 0), e.RealOr(20, 0), e.RealOr(30, 0)});
        const int b = Add({e.RealOr(11, 0), e.RealOr(21, 0), e.RealOr(31, 0)});
        out_.segments.emplace_back(a, b);
    }

    void LwPolyline(const Entity& e)
    {
        const Ocs ocs(e);
        const double elevation = e.RealOr(38, 0);
        const bool closed = (e.IntegerOr(70, 0) & 1) != 0;
        // Points repeat codes 10 and 20, so the pairs are walked in file order. `waitingY` is true
        // between an x and its y; other codes may stand between them, but a second x or a lone y
        // fails.
        std::vector<std::pair<double, double>> xy;
        bool waitingY = false;
        for (const Pair& g : e.groups) {
            if (g.code == 10) {
                if (waitingY) Fail(g, Tr("Import", "tocka brez koordinate y (koda 20)."));
                xy.emplace_back(Real(g), 0.0);
                waitingY = true;
            } else if (g.code == 20) {
                if (!waitingY) Fail(g, Tr("Import", "koordinata y brez koordinate x (koda 10)."));
                xy.back().second = Real(g);
                waitingY = false;
            }
        }
        if (waitingY) Fail(pairs_.Last(), Tr("Import", "tocka brez koordinate y (koda 20)."));
        const int first = static_cast<int>(out_.vertices.size());
        for (const auto& [x, y] : xy) Add(ocs.ToWorld(x, y, elevation));
        Chain(first, static_cast<int>(xy.size()), closed);
    }

    // The POLYLINE header is in `e`; its VERTEX records and SEQEND follow,
    // starting at `p`.
    void Polyline(const Entity& header, Pair& p)
    {
        const bool model = header.InModelSpace();
        const long flags = header.IntegerOr(70, 0);
        const Ocs ocs(header);
        const double elevation = header.RealOr(30, 0);
        struct Vertex {
            DrawingVertex at;
            long flags;
            std::array<long, 4> face;
            Pair where;
        };
        std::vector<Vertex> vertices;
        Entity v;
        while (p.code == 0 && p.value == "VERTEX") {
            const Pair head = p;
            Collect(head, v, p);
            Vertex vx{{v.RealOr(10, 0), v.RealOr(20, 0), v.RealOr(30, 0)},
                      v.IntegerOr(70, 0),
                      {v.IntegerOr(71, 0), v.IntegerOr(72, 0), v.IntegerOr(73, 0), v.IntegerOr(74, 0)},
                      head};
            vertices.push_back(vx);
        }
        // SEQEND is collected like an entity to move `p` on; when it is missing, the polyline ends
        // at the next record.
        if (p.code == 0 && p.value == "SEQEND") {
            Entity end;
            const Pair head = p;
            Collect(head, end, p);
        }
        if (!model) return;

        // The order matters if several bits are set: polyface (64) goes before mesh (16), and both
        // before plain polylines, where 8 marks a 3D one whose points need no Ocs.
        if (flags & 64) return Polyface(vertices);
        if (flags & 16) return Mesh(header, vertices, flags);
        const bool plane = (flags & 8) == 0;
        const int first = static_cast<int>(out_.vertices.size());
        int count = 0;
        for (const Vertex& vx : vertices) {
            if (vx.flags & 16) continue;  // a spline's frame point is not on the curve
            Add(plane ? ocs.ToWorld(vx.at.x, vx.at.y, elevation) : vx.at);
            ++count;
        }
        // Uses `count`, not vertices.size(), because the skipped frame points got no index.
        Chain(first, count, (flags & 1) != 0);
    }

    template <class V>
    void Mesh(const Entity& header, const std::vector<V>& vertices, long flags)
    {
        const long m = header.IntegerOr(71, 0), n = header.IntegerOr(72, 0);
        const auto have = static_cast<long>(vertices.size());
        // m and n are each held to the number of vertices before they are multiplied, so an absurd
        // size is refused without forming the product. Surplus vertices are allowed and left out.
        if (m < 1 || n < 1 || m > have || n > have || m * n > have) {
            if (const Pair* at = header.Find(71)) Fail(*at, Tr("Import", "mreza nima toliko tock, kot jih navaja."));
            Fail(pairs_.Last(), Tr("Import", "mreza nima navedene velikosti."));
        }
        const int first = static_cast<int>(out_.vertices.size());
        for (long i = 0; i < m * n; ++i) Add(vertices[static_cast<std::size_t>(i)].at);
        const bool closedM = flags & 1, closedN = flags & 32;
        auto at = [&](long i, long j) { return first + static_cast<int>(i * n + j); };
        for (long i = 0; i < m; ++i) {
            for (long j = 0; j < n; ++j) {
                // Each point adds the edge to the next point in its row and to the same place in
                // the next row. The modulo serves the closing edge: with n 4 and closedN, j 3
                // joins back to j 0. With n 2 that edge exists already.
                if (j + 1 < n || (closedN && n > 2)) out_.segments.emplace_back(at(i, j), at(i, (j + 1) % n));
                if (i + 1 < m || (closedM && m > 2)) out_.segments.emplace_back(at(i, j), at((i + 1) % m, j));
            }
        }
    }

    // Position records (flags 128 + 64) first, then face records (128) that
    // name up to four of them; a negative number hides the edge it starts.
    template <class V>
    void Polyface(const std::vector<V>& vertices)
    {
        std::vector<int> positions;
        for (const V& vx : vertices) {
            if ((vx.flags & 128) && (vx.flags & 64)) positions.push_back(Add(vx.at));
        }
        const auto count = static_cast<long>(positions.size());
        for (const V& vx : vertices) {
            if (!(vx.flags & 128) || (vx.flags & 64)) continue;
            std::vector<long> corners;
            // Zeros are unused places and drop out, so a triangle keeps three corners. The sign
            // stays on for the edge loop below.
            for (const long c : vx.face) {
                if (c == 0) continue;
                if (std::labs(c) > count)
                    Fail(vx.where, Tr("Import", "ploskev navaja tocko ") + std::to_string(std::labs(c)) + Tr("Import", ", ki je ni."));
                corners.push_back(c);
            }
            const auto k = corners.size();
            // Corners 1, -2, 3 draw 1-2 and 3-1 and hide 2-3. Two corners make one edge, so the
            // loop stops before going back along it; a single corner draws nothing.
            for (std::size_t i = 0; i < k && k > 1; ++i) {
                if (k == 2 && i == 1) break;
                const long a = corners[i], b = corners[(i + 1) % k];
                if (a < 0) continue;
                out_.segments.emplace_back(positions[static_cast<std::size_t>(a - 1)],
                                           positions[static_cast<std::size_t>(std::labs(b) - 1)]);
            }
        }
    }

    Pairs pairs_;
    RawDrawing& out_;
    bool seenAny_ = false;
};

}  // namespace

std::string ReadDxf(std::string_view text, RawDrawing& out)
{
    out = RawDrawing{};
    if (text.starts_with("AutoCAD Binary DXF"))
        return Tr("Import", "Binarnega zapisa DXF ni mogoce uvoziti: shranite risbo kot DXF v besedilni obliki.");
    try {
        DxfReader(text, out).Read();
    } catch (const Damaged& d) {
        out = RawDrawing{};
        return d.text;
    }
    return {};
}
