// Front, side and top views: two picture axes each, no perspective, centred
// on the figure centre.
#include "view/projections.h"

#include <algorithm>
#include <cstdint>

#include "model/numeric.h"
#include "platform/canvas.h"

namespace {

enum class Axis { X, Y, Z };

struct Mapping {
    ProjWindow window;
    Axis h, v;
};

constexpr Mapping Windows[] = {
    {ProjWindow::Naris, Axis::X, Axis::Y},
    {ProjWindow::Stranski, Axis::Z, Axis::Y},
    {ProjWindow::Tloris, Axis::X, Axis::Z},
};

int Coord(const TSlika& pic, Axis a, int p)
{
    return a == Axis::X ? pic.X[p] : a == Axis::Y ? pic.Y[p] : pic.Z[p];
}

int Centre(const EditorState& st, Axis a)
{
    return a == Axis::X ? st.CenterX : a == Axis::Y ? st.CenterY : st.CenterZ;
}

bool ValidPoint(int p) { return p >= 0 && p <= MaxPoints; }

struct Placed {
    const TSlika& pic;
    Mapping m;
    double s;
    int ch, cv;

    int Px(int p) const { return Round16(s * Coord(pic, m.h, p) + ch); }
    int Py(int p) const { return Round16(s * Coord(pic, m.v, p) + cv); }
};

void DrawWindow(const EditorState& st, Canvas& c, const Placed& w)
{
    auto marker = [](int px, int py) { return Box{px - 1, py - 1, px + 1, py + 1}; };

    const TSlika& pic = w.pic;
    int16_t hs[MaxPoints + 1], vs[MaxPoints + 1];
    Box boxes[MaxPoints + 1];
    Box* boxEnd = boxes;
    Segment segments[MaxLines];
    Segment* segEnd = segments;
    if (st.PartialDraw) {
        // A drag touches few points: each is placed the first time it is
        // needed and its place kept for the lines after.
        bool placed[MaxPoints + 1] = {};
        auto at = [&](int p) {
            if (!placed[p]) {
                placed[p] = true;
                hs[p] = static_cast<int16_t>(w.Px(p));
                vs[p] = static_cast<int16_t>(w.Py(p));
            }
        };
        const int selCount = std::clamp<int>(st.SelCount, 0, MaxPoints);
        const int selLineCount = std::clamp<int>(st.SelLineCount, 0, MaxLines);
        for (int i = 1; i <= selCount; ++i) {
            const int p = st.Sel[i];
            if (!ValidPoint(p)) continue;
            at(p);
            *boxEnd++ = marker(hs[p], vs[p]);
        }
        for (int i = 1; i <= selLineCount; ++i) {
            const int l = st.SelLines[i];
            if (l < 1 || l > MaxLines) continue;
            const TCrta& e = pic.Lines[l];
            if (!ValidPoint(e.A) || !ValidPoint(e.B)) continue;
            at(e.A);
            at(e.B);
            *segEnd++ = Segment{hs[e.A], vs[e.A], hs[e.B], vs[e.B]};
        }
        c.Rectangles({boxes, boxEnd});
        c.Segments({segments, segEnd});
        return;
    }
    // Every point is placed once and its place reused by each line that
    // meets it; the same rounding, so the same pixels.
    const int pointCount = std::clamp<int>(pic.PointCount, 0, MaxPoints);
    const int lineCount = std::clamp<int>(pic.LineCount, 0, MaxLines);
    for (int p = 0; p <= pointCount; ++p) {
        hs[p] = static_cast<int16_t>(w.Px(p));
        vs[p] = static_cast<int16_t>(w.Py(p));
        *boxEnd++ = marker(hs[p], vs[p]);
    }
    for (int i = 1; i <= lineCount; ++i) {
        const TCrta& e = pic.Lines[i];
        if (!ValidPoint(e.A) || !ValidPoint(e.B)) continue;
        // A line may name a point past the count; that one is placed afresh.
        const int x0 = e.A <= pointCount ? hs[e.A] : w.Px(e.A), y0 = e.A <= pointCount ? vs[e.A] : w.Py(e.A);
        const int x1 = e.B <= pointCount ? hs[e.B] : w.Px(e.B), y1 = e.B <= pointCount ? vs[e.B] : w.Py(e.B);
        *segEnd++ = Segment{x0, y0, x1, y1};
    }
    c.Rectangles({boxes, boxEnd});
    c.Segments({segments, segEnd});
}

}  // namespace

void DrawProjections(const EditorState& st, Env& env, const TSlika& pic)
{
    const double s = st.OrthoScale;
    for (const Mapping& m : Windows) {
        Canvas& c = env.ProjCanvas(m.window);
        const int ch = Round16((c.Width() / 2) - s * Centre(st, m.h));
        const int cv = Round16((c.Height() / 2) - s * Centre(st, m.v));
        DrawWindow(st, c, Placed{pic, m, s, ch, cv});
    }
}
