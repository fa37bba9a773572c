// Front, side and top views: two picture axes each, no perspective, centred
// on the figure centre.
#include "view/projections.h"

#include <algorithm>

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
    auto point = [&](int p) {
        if (!ValidPoint(p)) return;
        const int px = w.Px(p), py = w.Py(p);
        c.Rectangle(px - 1, py - 1, px + 1, py + 1);
    };
    auto line = [&](const TCrta& l) {
        if (!ValidPoint(l.A) || !ValidPoint(l.B)) return;
        c.MoveTo(w.Px(l.A), w.Py(l.A));
        c.LineTo(w.Px(l.B), w.Py(l.B));
    };

    const TSlika& pic = w.pic;
    if (st.PartialDraw) {
        const int selCount = std::clamp<int>(st.SelCount, 0, MaxPoints);
        const int selLineCount = std::clamp<int>(st.SelLineCount, 0, MaxLines);
        for (int i = 1; i <= selCount; ++i) point(st.Sel[i]);
        for (int i = 1; i <= selLineCount; ++i) {
            const int l = st.SelLines[i];
            if (l >= 1 && l <= MaxLines) line(pic.Lines[l]);
        }
    } else {
        const int pointCount = std::clamp<int>(pic.PointCount, 0, MaxPoints);
        const int lineCount = std::clamp<int>(pic.LineCount, 0, MaxLines);
        for (int p = 0; p <= pointCount; ++p) point(p);
        for (int i = 1; i <= lineCount; ++i) line(pic.Lines[i]);
    }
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
