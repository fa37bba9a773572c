// SPDX-License-Identifier: GPL-3.0-or-later
// Each face is traced once from a corner: at every point the loop turns as
// far left (about the corner's plane) as a line of that plane allows, so it
// runs around the smallest region on that side and never takes a chord.
#include "core/faces/faces.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "core/model/indices.h"

namespace {

struct V3 {
    double x = 0, y = 0, z = 0;
};
V3 operator-(const V3& a, const V3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator+(const V3& a, const V3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 Cross(const V3& a, const V3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(const V3& a, const V3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Len(const V3& a) { return std::sqrt(Dot(a, a)); }

// A monotone stand-in for the angle of (c, s) in (-2, 2], no atan2: only
// the order of the turns matters.
double PseudoAngle(double c, double s)
{
    const double d = std::abs(c) + std::abs(s);
    if (d == 0) return -3;
    double p = s >= 0 ? (c >= 0 ? s / d : 2 - s / d) : (c < 0 ? 2 - s / d : 4 + s / d);
    return p > 2 ? p - 4 : p;
}

// The picture as a graph of distinct places and distinct edges.
struct Graph {
    std::vector<int16_t> slot;  // vertex -> lowest point slot at its place
    std::vector<V3> pos;
    std::vector<int> adjStart, adj;
    std::vector<V3> adjPos;      // the place of each neighbour, beside adj
    std::vector<int> back;       // the place of the same line the other way round
    std::vector<int> wedgeBase;  // vertex -> its deg * deg wedge marks
    std::vector<uint8_t> wedgeUsed;

    // Every edge once (a < b), sorted by the lower x of its ends.
    struct Edge {
        int a, b;
        int slot;  // its place in a's list of neighbours
        double lo[3], hi[3];
    };
    std::vector<Edge> byX;

    int Deg(int v) const { return adjStart[v + 1] - adjStart[v]; }
    int Local(int v, int w) const
    {
        for (int i = adjStart[v]; i < adjStart[v + 1]; ++i)
            if (adj[i] == w) return i - adjStart[v];
        return -1;
    }
    uint8_t& Wedge(int v, int i, int j) { return wedgeUsed[wedgeBase[v] + i * Deg(v) + j]; }
    // The edge a-b by its place in the list of its lower end.
    int EdgeSlot(int a, int b) const { return a < b ? adjStart[a] + Local(a, b) : adjStart[b] + Local(b, a); }
};

Graph BuildGraph(const TSlika& pic)
{
    Graph g;
    const int n = PointCountOf(pic);
    // Points at one place are one vertex, named by their lowest slot.
    std::vector<uint64_t> keys(n + 1);
    for (int p = 0; p <= n; ++p) {
        const uint64_t place = (uint64_t{static_cast<uint16_t>(pic.X[p])} << 32) |
                               (uint64_t{static_cast<uint16_t>(pic.Y[p])} << 16) | static_cast<uint16_t>(pic.Z[p]);
        keys[p] = (place << 12) | static_cast<uint64_t>(p);
    }
    std::sort(keys.begin(), keys.end());
    std::vector<int> vertexOf(n + 1, -1);
    uint64_t lastPlace = ~uint64_t{0};
    for (uint64_t k : keys) {
        const int p = static_cast<int>(k & 0xFFF);
        if ((k >> 12) != lastPlace) {
            lastPlace = k >> 12;
            g.slot.push_back(static_cast<int16_t>(p));
            g.pos.push_back(V3{double(pic.X[p]), double(pic.Y[p]), double(pic.Z[p])});
        }
        vertexOf[p] = static_cast<int>(g.slot.size()) - 1;
    }

    std::vector<uint32_t> edges;
    const int lines = LineCountOf(pic);
    edges.reserve(lines);
    for (int i = 1; i <= lines; ++i) {
        const TCrta& l = pic.Lines[i];
        if (!LineEndsWithin(l, n)) continue;
        const int a = vertexOf[l.A], b = vertexOf[l.B];
        if (a == b) continue;  // a line of no length
        edges.push_back((static_cast<uint32_t>(std::min(a, b)) << 16) | static_cast<uint32_t>(std::max(a, b)));
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    const int vs = static_cast<int>(g.slot.size());
    g.adjStart.assign(vs + 2, 0);
    for (uint32_t e : edges) {
        ++g.adjStart[(e >> 16) + 2];
        ++g.adjStart[(e & 0xFFFF) + 2];
    }
    for (int v = 0; v < vs; ++v) g.adjStart[v + 2] += g.adjStart[v + 1];
    g.adj.resize(edges.size() * 2);
    for (uint32_t e : edges) {
        const int a = static_cast<int>(e >> 16), b = static_cast<int>(e & 0xFFFF);
        g.adj[g.adjStart[a + 1]++] = b;
        g.adj[g.adjStart[b + 1]++] = a;
    }
    g.adjStart.pop_back();
    g.adjPos.resize(g.adj.size());
    for (std::size_t i = 0; i < g.adj.size(); ++i) g.adjPos[i] = g.pos[g.adj[i]];
    g.back.resize(g.adj.size());
    for (int v = 0; v < vs; ++v)
        for (int i = g.adjStart[v]; i < g.adjStart[v + 1]; ++i) g.back[i] = g.adjStart[g.adj[i]] + g.Local(g.adj[i], v);
    for (uint32_t e : edges) {
        const int a = static_cast<int>(e >> 16), b = static_cast<int>(e & 0xFFFF);
        const V3 &pa = g.pos[a], &pb = g.pos[b];
        g.byX.push_back({a,
                         b,
                         g.adjStart[a] + g.Local(a, b),
                         {std::min(pa.x, pb.x), std::min(pa.y, pb.y), std::min(pa.z, pb.z)},
                         {std::max(pa.x, pb.x), std::max(pa.y, pb.y), std::max(pa.z, pb.z)}});
    }
    // Sorting their numbers moves less than sorting the edges, and puts
    // them in the same order.
    std::vector<int> order(g.byX.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int>(k);
    std::sort(order.begin(), order.end(), [&](int l, int r) { return g.byX[l].lo[0] < g.byX[r].lo[0]; });
    std::vector<Graph::Edge> sorted(g.byX.size());
    for (std::size_t k = 0; k < order.size(); ++k) sorted[k] = g.byX[order[k]];
    g.byX = std::move(sorted);
    g.wedgeBase.resize(vs);
    int total = 0;
    for (int v = 0; v < vs; ++v) {
        g.wedgeBase[v] = total;
        total += g.Deg(v) * g.Deg(v);
    }
    g.wedgeUsed.assign(total, 0);
    return g;
}

class Tracer {
public:
    explicit Tracer(Graph& g) : g_(g), visited_(g.slot.size(), 0), deadEnd_(g.adj.size(), -1)
    {
        int most = 0;
        for (std::size_t v = 0; v < g.slot.size(); ++v) most = std::max(most, g.Deg(static_cast<int>(v)));
        inPlane_.assign(most, 0);
    }

    // The loop from corner a -> v -> b, or empty; av and vb are the places
    // of v in a's neighbours and of b in v's.
    const std::vector<int>& Trace(int a, int v, int b, int av, int vb)
    {
        loop_.clear();
        const V3 n = Cross(g_.pos[v] - g_.pos[a], g_.pos[b] - g_.pos[v]);
        const double len = Len(n);
        if (len < 1e-9) return loop_;  // a straight corner spans no plane
        normal_ = {n.x / len, n.y / len, n.z / len};
        offset_ = Dot(normal_, g_.pos[v]);
        if (OnDeadEnd(av) || OnDeadEnd(vb)) return loop_;
        ++stamp_;
        loop_.push_back(v);
        visited_[v] = stamp_;
        walked_.clear();
        walked_.push_back(vb);
        forced_ = true;
        bool turned = false;
        int prev = v, cur = b;
        const int limit = static_cast<int>(g_.slot.size());
        while (cur != v) {
            if (visited_[cur] == stamp_ || static_cast<int>(loop_.size()) > limit) return Fail();
            visited_[cur] = stamp_;
            loop_.push_back(cur);
            const int out = Next(prev, cur);
            forced_ = forced_ && ways_ <= 1;
            if (out < 0) {
                MarkDeadEnd();
                return Fail();  // the chain does not close in this plane
            }
            if (OnDeadEnd(out)) return Fail();
            walked_.push_back(out);
            if (!turned && static_cast<int>(loop_.size()) > TurnAfter) {
                turned = true;
                if (!TurnsTo(a, v, b, av)) return Fail();
            }
            prev = cur;
            cur = g_.adj[out];
        }
        if (prev != a) return Fail();
        if (!turned && !TurnsTo(a, v, b, av)) return Fail();
        return loop_;
    }

    // Whether the leftmost line of the plane on from a -> v is v -> b: no
    // other line of the plane runs inside the corner.
    bool TurnsTo(int a, int v, int b, int av)
    {
        const int first = Next(a, v);
        if (first < 0 || g_.adj[first] != b) return false;
        forced_ = forced_ && ways_ <= 1;
        walked_.push_back(av);
        return true;
    }

    const V3& Normal() const { return normal_; }

private:
    struct Plane {
        V3 normal;
        double offset;
        bool forced;  // every step had one way on: the plane's sides do not matter
    };

    const std::vector<int>& Fail()
    {
        loop_.clear();
        return loop_;
    }

    // A chain that ended with no way on ran through distinct points. A later
    // trace in the very same plane that reaches one of its steps follows it
    // to that end: it cannot close, since closing would bring it round to
    // the step again and the chain would meet a point twice.
    bool OnDeadEnd(int step) const
    {
        const int p = deadEnd_[step];
        if (p < 0) return false;
        const Plane& q = planes_[p];
        if (q.offset == offset_ && q.normal.x == normal_.x && q.normal.y == normal_.y && q.normal.z == normal_.z)
            return true;
        // Turned over, the plane holds the same points and only the turns
        // change sides; a chain with one way on at every step stays the same.
        return q.forced && q.offset == -offset_ && q.normal.x == -normal_.x && q.normal.y == -normal_.y &&
               q.normal.z == -normal_.z;
    }

    void MarkDeadEnd()
    {
        const int p = static_cast<int>(planes_.size());
        planes_.push_back({normal_, offset_, forced_});
        for (int step : walked_) deadEnd_[step] = p;
    }

    // From prev to cur: the place in cur's neighbours of the one in the
    // plane with the largest left turn, never straight back; -1 if none.
    // Most steps have one way on or none, and need no turns.
    int Next(int prev, int cur)
    {
        const int begin = g_.adjStart[cur], end = g_.adjStart[cur + 1];
        ways_ = 0;
        int last = -1;
        for (int i = begin; i < end; ++i) {
            const V3& pw = g_.adjPos[i];
            if (g_.adj[i] == prev || std::abs(Dot(normal_, pw) - offset_) > FacePlaneTolerance) continue;
            inPlane_[i - begin] = 1;
            last = i;
            ++ways_;
        }
        if (ways_ <= 1) {
            if (last >= 0) inPlane_[last - begin] = 0;
            return last;
        }
        const V3 in = g_.pos[cur] - g_.pos[prev];
        const V3 at = g_.pos[cur];
        int best = -1;
        double bestTurn = -10;
        for (int i = begin; i < end; ++i) {
            if (!inPlane_[i - begin]) continue;
            inPlane_[i - begin] = 0;
            const V3 out = g_.adjPos[i] - at;
            const double turn = PseudoAngle(Dot(in, out), Dot(normal_, Cross(in, out)));
            if (turn > bestTurn) {
                bestTurn = turn;
                best = i;
            }
        }
        return best;
    }

    Graph& g_;
    std::vector<int> loop_;
    std::vector<unsigned> visited_;
    // Most chains that fail do so within a few steps, and the turn at v may
    // weigh many lines (the tip of a revolution has one to every meridian):
    // it is weighed once the chain has run this many points, or at the end.
    static constexpr int TurnAfter = 5;

    unsigned stamp_ = 0;
    V3 normal_;
    double offset_ = 0;         // the plane: Dot(normal_, p) == offset_
    std::vector<int> walked_;   // the steps of this trace, as places in adj
    std::vector<int> deadEnd_;  // step -> the plane of a chain through it that ended, or -1
    std::vector<Plane> planes_;
    std::vector<uint8_t> inPlane_;  // Next's marks, cleared again
    int ways_ = 0;                  // the choices the last Next had
    bool forced_ = false;           // this trace had one way on at every step so far
};

V3 Newell(const Graph& g, const std::vector<int>& loop)
{
    V3 n;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const V3& a = g.pos[loop[i]];
        const V3& b = g.pos[loop[(i + 1) % loop.size()]];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n;
}

// A loop is a face when it bounds its region on the left, is flat and
// holds an area, and no point of it has lines leaving on both sides of its
// plane into the region (the loop then runs across a solid, as two
// opposite meridians of a revolution do, not around one of its faces).
bool IsFace(const Graph& g, const std::vector<int>& loop, const V3& nn, const V3& traced)
{
    const double area2 = Len(nn);
    if (area2 < 1.0 || Dot(nn, traced) <= 0) return false;
    const V3 n{nn.x / area2, nn.y / area2, nn.z / area2};
    V3 c;
    for (int v : loop) c = c + g.pos[v];
    const double k = 1.0 / static_cast<double>(loop.size());
    c = {c.x * k, c.y * k, c.z * k};
    for (int v : loop)
        if (std::abs(Dot(n, g.pos[v] - c)) > FacePlaneTolerance) return false;

    const std::size_t m = loop.size();
    for (std::size_t i = 0; i < m; ++i) {
        const int v = loop[i], prev = loop[(i + m - 1) % m], next = loop[(i + 1) % m];
        if (g.Deg(v) <= 2) continue;
        const V3 p = g.pos[v];
        const V3 u1 = g.pos[next] - p, u2 = g.pos[prev] - p;
        const bool convex = Dot(n, Cross(u1, u2)) > 0;
        const double spread = Len(u1) + Len(u2);
        bool above = false, below = false;
        for (int j = g.adjStart[v]; j < g.adjStart[v + 1]; ++j) {
            const int w = g.adj[j];
            if (w == prev || w == next) continue;
            const V3 d = g.pos[w] - p;
            const double side = Dot(n, d);
            if (std::abs(side) <= FacePlaneTolerance) continue;
            // Inside the corner, anticlockwise from u1 to u2, with a margin
            // (never below zero, so a side at or below zero settles it).
            const double l1 = Dot(n, Cross(u1, d)), l2 = Dot(n, Cross(d, u2));
            if (convex ? (l1 <= 0 || l2 <= 0) : (l1 <= 0 && l2 <= 0)) continue;
            const double margin = 1e-3 * Len(d) * spread;
            const bool inside = convex ? (l1 > margin && l2 > margin) : (l1 > margin || l2 > margin);
            if (!inside) continue;
            (side > 0 ? above : below) = true;
        }
        if (above && below) return false;
    }
    return true;
}

// The loops taken for faces so far, by vertices of the graph, with the
// Newell vector of each.
struct Candidates {
    std::vector<int> corners, start{0};
    std::vector<V3> newell;

    int Count() const { return static_cast<int>(newell.size()); }
    int Size(int f) const { return start[f + 1] - start[f]; }
    const int* Corners(int f) const { return corners.data() + start[f]; }
    void Add(const int* c, int m, const V3& nn)
    {
        corners.insert(corners.end(), c, c + m);
        start.push_back(static_cast<int>(corners.size()));
        newell.push_back(nn);
    }
};

// Drops the loops that a line of their plane crosses: it runs across a
// side into the loop. Only pairs with an edge of some loop are looked at.
void DropCrossed(const Graph& g, Candidates& found)
{
    const int count = found.Count();
    if (count == 0) return;
    std::vector<uint8_t> onLoop(g.adj.size(), 0);
    for (int f = 0; f < count; ++f) {
        const int m = found.Size(f);
        const int* c = found.Corners(f);
        for (int i = 0; i < m; ++i) onLoop[g.EdgeSlot(c[i], c[(i + 1) % m])] = 1;
    }
    // Crossings: (edge slot, the other edge's ends).
    std::vector<std::pair<int, std::pair<int, int>>> crossings;
    auto look = [&](std::size_t j, std::size_t k) {
        const Graph::Edge &e = g.byX[k], &o = g.byX[j];
        if (o.hi[0] < e.lo[0] - 0.5 || o.hi[1] < e.lo[1] - 0.5 || o.lo[1] > e.hi[1] + 0.5 || o.hi[2] < e.lo[2] - 0.5 ||
            o.lo[2] > e.hi[2] + 0.5)
            return;
        const int se = e.slot, so = o.slot;
        if (!onLoop[se] && !onLoop[so]) return;
        if (o.a == e.a || o.a == e.b || o.b == e.a || o.b == e.b) return;
        // The nearest points of the two segments, inside both and close.
        const V3 u = g.pos[e.b] - g.pos[e.a], v = g.pos[o.b] - g.pos[o.a], w = g.pos[e.a] - g.pos[o.a];
        const double aa = Dot(u, u), bb = Dot(u, v), cc = Dot(v, v), dd = Dot(u, w), ee = Dot(v, w);
        const double den = aa * cc - bb * bb;
        if (den <= 1e-9 * aa * cc) return;  // parallel
        const double s = (bb * ee - cc * dd) / den, t = (aa * ee - bb * dd) / den;
        if (s <= 1e-6 || s >= 1 - 1e-6 || t <= 1e-6 || t >= 1 - 1e-6) return;
        const V3 gap = w + V3{u.x * s, u.y * s, u.z * s} - V3{v.x * t, v.y * t, v.z * t};
        if (Dot(gap, gap) > 0.25) return;
        crossings.push_back({se, {o.a, o.b}});
        crossings.push_back({so, {e.a, e.b}});
    };
    // Lines whose boxes come within half a unit: each line goes into the
    // cells of a grid that its box, grown by a quarter, touches, and a pair
    // is looked at only in the cell where both grown boxes begin.
    const std::size_t lines = g.byX.size();
    double low[3], high[3];
    for (int c = 0; c < 3; ++c) {
        low[c] = g.byX[0].lo[c] - 0.25;
        high[c] = g.byX[0].hi[c] + 0.25;
    }
    std::vector<double> extent(lines);
    for (std::size_t k = 0; k < lines; ++k) {
        const Graph::Edge& e = g.byX[k];
        double most = 0;
        for (int c = 0; c < 3; ++c) {
            low[c] = std::min(low[c], e.lo[c] - 0.25);
            high[c] = std::max(high[c], e.hi[c] + 0.25);
            most = std::max(most, e.hi[c] - e.lo[c]);
        }
        extent[k] = most;
    }
    std::nth_element(extent.begin(), extent.begin() + static_cast<std::ptrdiff_t>(lines / 2), extent.end());
    double cell = std::max(extent[lines / 2], 1.0);  // cells the size of a middling line
    int dims[3];
    for (;;) {
        long cells = 1;
        for (int c = 0; c < 3; ++c) {
            dims[c] = static_cast<int>((high[c] - low[c]) / cell) + 1;
            cells *= dims[c];
        }
        if (cells <= 1 << 15) break;
        cell *= 2;
    }
    const double per = 1 / cell;
    auto cellOf = [&](int c, double x) { return std::min(dims[c] - 1, static_cast<int>((x - low[c]) * per)); };
    std::vector<int> first(static_cast<std::size_t>(dims[0]) * dims[1] * dims[2] + 1, 0);
    std::vector<std::array<int, 6>> span(lines);
    for (std::size_t k = 0; k < lines; ++k) {
        const Graph::Edge& e = g.byX[k];
        for (int c = 0; c < 3; ++c) {
            span[k][c] = cellOf(c, e.lo[c] - 0.25);
            span[k][c + 3] = cellOf(c, e.hi[c] + 0.25);
        }
    }
    auto each = [&](std::size_t k, auto&& f) {
        const auto& r = span[k];
        for (int x = r[0]; x <= r[3]; ++x)
            for (int y = r[1]; y <= r[4]; ++y)
                for (int z = r[2]; z <= r[5]; ++z) f((x * dims[1] + y) * dims[2] + z);
    };
    for (std::size_t k = 0; k < lines; ++k) each(k, [&](int id) { ++first[id + 1]; });
    for (std::size_t i = 1; i < first.size(); ++i) first[i] += first[i - 1];
    std::vector<int> fill(first.begin(), first.end() - 1), in(static_cast<std::size_t>(first.back()));
    for (std::size_t k = 0; k < lines; ++k) each(k, [&](int id) { in[fill[id]++] = static_cast<int>(k); });
    for (int x = 0; x < dims[0]; ++x)
        for (int y = 0; y < dims[1]; ++y)
            for (int z = 0; z < dims[2]; ++z) {
                const int id = (x * dims[1] + y) * dims[2] + z;
                for (int p = first[id]; p < first[id + 1]; ++p)
                    for (int q = p + 1; q < first[id + 1]; ++q) {
                        const int j = in[p], k = in[q];
                        const auto &rj = span[j], &rk = span[k];
                        if (std::max(rj[0], rk[0]) != x || std::max(rj[1], rk[1]) != y || std::max(rj[2], rk[2]) != z)
                            continue;
                        look(static_cast<std::size_t>(j), static_cast<std::size_t>(k));
                    }
            }
    if (crossings.empty()) return;
    std::sort(crossings.begin(), crossings.end());
    Candidates kept;
    for (int f = 0; f < count; ++f) {
        const int m = found.Size(f);
        const int* c = found.Corners(f);
        const V3& nn = found.newell[f];
        const double l = Len(nn);
        const V3 n{nn.x / l, nn.y / l, nn.z / l};
        const V3 at = g.pos[c[0]];
        bool crossed = false;
        for (int i = 0; i < m && !crossed; ++i) {
            const int sl = g.EdgeSlot(c[i], c[(i + 1) % m]);
            auto it =
                std::lower_bound(crossings.begin(), crossings.end(), std::pair<int, std::pair<int, int>>{sl, {-1, -1}});
            for (; it != crossings.end() && it->first == sl && !crossed; ++it)
                crossed = std::abs(Dot(n, g.pos[it->second.first] - at)) <= FacePlaneTolerance &&
                          std::abs(Dot(n, g.pos[it->second.second] - at)) <= FacePlaneTolerance;
        }
        if (!crossed) kept.Add(c, m, nn);
    }
    found = std::move(kept);
}

// A surface has no edge with more than two faces. A loop whose every edge
// already has two smaller faces runs across a solid (a ring of a revolution
// between its quads), not around a face of it: the smallest loops are taken
// first, and a loop is kept while each of its edges has room.
void KeepSurface(const Graph& g, const Candidates& found, FaceSet& fs)
{
    const int count = found.Count();
    std::vector<int> order(count);
    std::vector<double> area(count);
    for (int i = 0; i < count; ++i) {
        order[i] = i;
        area[i] = Len(found.newell[i]);
    }
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        if (found.Size(a) != found.Size(b)) return found.Size(a) < found.Size(b);
        if (area[a] != area[b]) return area[a] < area[b];
        return a < b;
    });
    std::vector<uint8_t> uses(g.adj.size(), 0);  // by EdgeSlot
    std::vector<int> kept;
    for (int f : order) {
        const int m = found.Size(f);
        const int* c = found.Corners(f);
        bool room = true;
        for (int i = 0; i < m && room; ++i) room = uses[g.EdgeSlot(c[i], c[(i + 1) % m])] < 2;
        if (!room) continue;
        for (int i = 0; i < m; ++i) ++uses[g.EdgeSlot(c[i], c[(i + 1) % m])];
        kept.push_back(f);
    }
    // In the order they were found, which follows the points.
    std::sort(kept.begin(), kept.end());
    for (int f : kept) {
        const int m = found.Size(f);
        for (int i = 0; i < m; ++i) fs.corners.push_back(g.slot[found.Corners(f)[i]]);
        fs.start.push_back(static_cast<int>(fs.corners.size()));
    }
}

// Ear clipping in the plane of the face's largest extent; the triangles
// keep the loop's order, so they wind as the face does.
void Triangulate(const TSlika& pic, const FaceSet& fs, int f, std::vector<std::array<int16_t, 3>>& out,
                 std::vector<int>& outFace)
{
    const int m = fs.CornerCount(f);
    const int16_t* c = fs.Corners(f);
    const auto [nx, ny, nz] = FaceNormal(pic, fs, f);
    const V3 n{nx, ny, nz};
    const double ax = std::abs(n.x), ay = std::abs(n.y), az = std::abs(n.z);
    // 2-D coordinates with the face anticlockwise.
    std::vector<double> u(m), v(m);
    for (int i = 0; i < m; ++i) {
        const int p = c[i];
        if (az >= ax && az >= ay) {
            u[i] = pic.X[p];
            v[i] = n.z >= 0 ? pic.Y[p] : -pic.Y[p];
        } else if (ax >= ay) {
            u[i] = pic.Y[p];
            v[i] = n.x >= 0 ? pic.Z[p] : -pic.Z[p];
        } else {
            u[i] = pic.Z[p];
            v[i] = n.y >= 0 ? pic.X[p] : -pic.X[p];
        }
    }
    auto cross = [&](int a, int b, int d) { return (u[b] - u[a]) * (v[d] - v[a]) - (v[b] - v[a]) * (u[d] - u[a]); };
    std::vector<int> idx(m);
    for (int i = 0; i < m; ++i) idx[i] = i;
    auto put = [&](int a, int b, int d) {
        out.push_back({c[a], c[b], c[d]});
        outFace.push_back(f);
    };
    int guard = 0;
    while (idx.size() > 3 && guard < 4 * m * m) {
        bool clipped = false;
        const int k = static_cast<int>(idx.size());
        for (int i = 0; i < k && !clipped; ++i) {
            const int a = idx[(i + k - 1) % k], b = idx[i], d = idx[(i + 1) % k];
            if (cross(a, b, d) <= 0) continue;  // not a convex corner
            bool empty = true;
            for (int j : idx) {
                if (j == a || j == b || j == d) continue;
                if (cross(a, b, j) >= 0 && cross(b, d, j) >= 0 && cross(d, a, j) >= 0) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            put(a, b, d);
            idx.erase(idx.begin() + i);
            clipped = true;
        }
        if (!clipped) {
            // Rounding left no clean ear: cut the rest as a fan.
            for (std::size_t i = 1; i + 1 < idx.size(); ++i) put(idx[0], idx[i], idx[i + 1]);
            return;
        }
        ++guard;
    }
    if (idx.size() == 3) put(idx[0], idx[1], idx[2]);
}

// Neighbouring faces run their shared edge in opposite directions; each
// connected piece is then turned so that its volume comes out positive.
void Orient(const TSlika& pic, FaceSet& fs)
{
    const int faces = fs.Count();
    // Each use of an edge: lower slot, higher slot, face, whether the face
    // runs lower -> higher; sorted, the uses of one edge lie together.
    std::vector<uint64_t> uses;
    uses.reserve(fs.corners.size());
    for (int f = 0; f < faces; ++f) {
        const int m = fs.CornerCount(f);
        const int16_t* c = fs.Corners(f);
        for (int i = 0; i < m; ++i) {
            const int a = c[i], b = c[(i + 1) % m];
            const uint64_t key = (static_cast<uint64_t>(std::min(a, b)) << 16) | static_cast<uint64_t>(std::max(a, b));
            uses.push_back((key << 32) | (static_cast<uint64_t>(f) << 1) | static_cast<uint64_t>(a < b));
        }
    }
    std::sort(uses.begin(), uses.end());
    auto faceOf = [&](std::size_t i) { return static_cast<int>((uses[i] & 0xFFFFFFFF) >> 1); };
    auto forward = [&](std::size_t i) { return (uses[i] & 1) != 0; };
    // Neighbours through edges that exactly two faces share, in the order
    // of the edges.
    std::vector<int> nextStart(faces + 1, 0);
    std::vector<std::pair<int, bool>> next;
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<int> at(nextStart.begin(), nextStart.end() - 1);
        for (std::size_t i = 0; i < uses.size();) {
            std::size_t j = i;
            while (j < uses.size() && (uses[j] >> 32) == (uses[i] >> 32)) ++j;
            if (pass == 0) {
                if (j - i == 1) ++fs.openEdges;
                if (j - i > 2) ++fs.sharedEdges;
            }
            if (j - i == 2) {
                const bool same = forward(i) == forward(i + 1);
                const int f1 = faceOf(i), f2 = faceOf(i + 1);
                if (pass == 0) {
                    ++nextStart[f1 + 1];
                    ++nextStart[f2 + 1];
                } else {
                    next[at[f1]++] = {f2, same};
                    next[at[f2]++] = {f1, same};
                }
            }
            i = j;
        }
        if (pass == 0) {
            for (int f = 0; f < faces; ++f) nextStart[f + 1] += nextStart[f];
            next.resize(nextStart[faces]);
        }
    }
    std::vector<int> flip(faces, -1);
    std::vector<int> piece;
    for (int f0 = 0; f0 < faces; ++f0) {
        if (flip[f0] >= 0) continue;
        piece.clear();
        flip[f0] = 0;
        piece.push_back(f0);
        for (std::size_t k = 0; k < piece.size(); ++k) {
            const int f = piece[k];
            for (int k2 = nextStart[f]; k2 < nextStart[f + 1]; ++k2) {
                const auto [g, same] = next[k2];
                if (flip[g] >= 0) continue;
                flip[g] = flip[f] ^ static_cast<int>(same);
                piece.push_back(g);
            }
        }
        double vol = 0;
        for (int f : piece) {
            const int m = fs.CornerCount(f);
            const int16_t* c = fs.Corners(f);
            double fv = 0;
            const V3 p0{double(pic.X[c[0]]), double(pic.Y[c[0]]), double(pic.Z[c[0]])};
            for (int i = 1; i + 1 < m; ++i) {
                const V3 p1{double(pic.X[c[i]]), double(pic.Y[c[i]]), double(pic.Z[c[i]])};
                const V3 p2{double(pic.X[c[i + 1]]), double(pic.Y[c[i + 1]]), double(pic.Z[c[i + 1]])};
                fv += Dot(p0, Cross(p1, p2));
            }
            vol += flip[f] ? -fv : fv;
        }
        if (vol < 0)
            for (int f : piece) flip[f] ^= 1;
    }
    for (int f = 0; f < faces; ++f)
        if (flip[f]) std::reverse(fs.corners.begin() + fs.start[f], fs.corners.begin() + fs.start[f + 1]);
}

}  // namespace

FaceSet FindFaces(const TSlika& pic)
{
    FaceSet fs;
    Candidates found;
    Graph g = BuildGraph(pic);
    Tracer tracer(g);
    const int vs = static_cast<int>(g.slot.size());
    for (int v = 0; v < vs; ++v) {
        const int deg = g.Deg(v);
        for (int i = 0; i < deg; ++i) {
            const int a = g.adj[g.adjStart[v] + i];
            // A point with no other line is where every chain through it
            // ends: no loop comes from it or runs on to it.
            if (g.Deg(a) < 2) continue;
            for (int j = 0; j < deg; ++j) {
                const int b = g.adj[g.adjStart[v] + j];
                if (i == j || g.Deg(b) < 2 || g.Wedge(v, i, j)) continue;
                const std::vector<int>& loop = tracer.Trace(a, v, b, g.back[g.adjStart[v] + i], g.adjStart[v] + j);
                if (loop.size() < 3) {
                    g.Wedge(v, i, j) = 1;
                    continue;
                }
                const V3 nn = Newell(g, loop);
                const bool face = IsFace(g, loop, nn, tracer.Normal());
                // Every corner of the loop, either way round, traces this
                // same loop: none is tried again.
                const std::size_t m = loop.size();
                for (std::size_t k = 0; k < m; ++k) {
                    const int p = loop[(k + m - 1) % m], c = loop[k], q = loop[(k + 1) % m];
                    const int lp = g.Local(c, p), lq = g.Local(c, q);
                    g.Wedge(c, lp, lq) = 1;
                    if (face) g.Wedge(c, lq, lp) = 1;
                }
                if (face) found.Add(loop.data(), static_cast<int>(m), nn);
            }
        }
    }
    DropCrossed(g, found);
    KeepSurface(g, found, fs);
    Orient(pic, fs);
    for (int f = 0; f < fs.Count(); ++f) Triangulate(pic, fs, f, fs.triangles, fs.triangleFace);
    return fs;
}

std::array<double, 3> FaceNormal(const TSlika& pic, const FaceSet& faces, int f)
{
    const int m = faces.CornerCount(f);
    const int16_t* c = faces.Corners(f);
    std::array<double, 3> n{0, 0, 0};
    for (int i = 0; i < m; ++i) {
        const int a = c[i], b = c[(i + 1) % m];
        n[0] += double(pic.Y[a] - pic.Y[b]) * (pic.Z[a] + pic.Z[b]);
        n[1] += double(pic.Z[a] - pic.Z[b]) * (pic.X[a] + pic.X[b]);
        n[2] += double(pic.X[a] - pic.X[b]) * (pic.Y[a] + pic.Y[b]);
    }
    return n;
}

double SixfoldVolume(const TSlika& pic, const FaceSet& faces)
{
    double vol = 0;
    for (const auto& t : faces.triangles) {
        const V3 a{double(pic.X[t[0]]), double(pic.Y[t[0]]), double(pic.Z[t[0]])};
        const V3 b{double(pic.X[t[1]]), double(pic.Y[t[1]]), double(pic.Z[t[1]])};
        const V3 c{double(pic.X[t[2]]), double(pic.Y[t[2]]), double(pic.Z[t[2]])};
        vol += Dot(a, Cross(b, c));
    }
    return vol;
}

namespace {

// What the faces depend on: the places of the points and the lines.
bool SameShape(const TSlika& a, const TSlika& b)
{
    if (a.PointCount != b.PointCount || a.LineCount != b.LineCount) return false;
    const std::size_t n = static_cast<std::size_t>(PointCountOf(a)) + 1;
    const std::size_t l = static_cast<std::size_t>(LineCountOf(a)) + 1;
    return std::memcmp(a.X.data(), b.X.data(), n * 2) == 0 && std::memcmp(a.Y.data(), b.Y.data(), n * 2) == 0 &&
           std::memcmp(a.Z.data(), b.Z.data(), n * 2) == 0 &&
           std::memcmp(a.Lines.data(), b.Lines.data(), l * sizeof(TCrta)) == 0;
}

struct CachedFaces {
    bool valid = false;
    TSlika key;
    FaceSet faces;
};

}  // namespace

const FaceSet& FacesOf(const TSlika& pic)
{
    thread_local CachedFaces cache[2];
    thread_local int nextSlot = 0;
    for (CachedFaces& c : cache)
        if (c.valid && SameShape(c.key, pic)) return c.faces;
    CachedFaces& c = cache[nextSlot];
    nextSlot ^= 1;
    c.key = pic;
    c.faces = FindFaces(pic);
    c.valid = true;
    return c.faces;
}
