// SPDX-License-Identifier: GPL-3.0-or-later
// Front, side and top views: two picture axes each, no perspective, centred
// on the figure centre.
#include "core/view/projections.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/model/indices.h"
#include "core/model/numeric.h"
#include "core/raster/canvas.h"
#include "core/view/projection.h"
#include "core/view/solid_view.h"

namespace {

enum class Axis { X, Y, Z };

struct Mapping {
    ProjWindow window;
    Axis h, v;
    ViewKind kind;
};

constexpr Mapping Windows[] = {
    {ProjWindow::Naris, Axis::X, Axis::Y, ViewKind::Naris},
    {ProjWindow::Stranski, Axis::Z, Axis::Y, ViewKind::Stranski},
    {ProjWindow::Tloris, Axis::X, Axis::Z, ViewKind::Tloris},
};

const std::array<int16_t, MaxPoints + 1>& Coords(const TSlika& pic, Axis a)
{
    return a == Axis::X ? pic.X : a == Axis::Y ? pic.Y : pic.Z;
}

int Centre(const EditorState& st, Axis a) { return a == Axis::X ? st.CenterX : a == Axis::Y ? st.CenterY : st.CenterZ; }

// One picture axis of a window: s * coordinate + offset, rounded. Windows of
// the same size share their x (front and top) and y (front and side)
// columns, so a point is rounded four times for the three windows, not six.
struct Column {
    const int16_t* coord;
    int offset;
    int16_t at[MaxPoints + 1];
};

struct Columns {
    Column cols[6];
    int count = 0;
    // Which column each window's horizontal and vertical axis reads.
    int h[3], v[3];

    int Find(const int16_t* coord, int offset)
    {
        for (int i = 0; i < count; ++i)
            if (cols[i].coord == coord && cols[i].offset == offset) return i;
        cols[count].coord = coord;
        cols[count].offset = offset;
        return count++;
    }

    // Rounds the listed points in every column; the axis is chosen once
    // per column, not per point.
    void Place(double s, const int16_t* points, const int16_t* pointsEnd)
    {
        for (int i = 0; i < count; ++i) {
            Column& c = cols[i];
            const int16_t* coord = c.coord;
            const int offset = c.offset;
            for (const int16_t* p = points; p != pointsEnd; ++p) c.at[*p] = PlaceCoord(s, coord[*p], offset);
        }
    }
};

Box Marker(int px, int py) { return Box{px - 1, py - 1, px + 1, py + 1}; }

}  // namespace

void DrawProjections(const EditorState& st, DrawingSurface& surface, const TSlika& pic)
{
    const double s = st.OrthoScale;
    Canvas* canvas[3];
    Columns cs;
    for (int w = 0; w < 3; ++w) {
        const Mapping& m = Windows[w];
        canvas[w] = &surface.ProjCanvas(m.window);
        // The window's middle in whole pixels, as the design divides.
        const int midH = canvas[w]->Width() / 2;
        const int midV = canvas[w]->Height() / 2;
        const int ch = Round16(midH - s * Centre(st, m.h));
        const int cv = Round16(midV - s * Centre(st, m.v));
        cs.h[w] = cs.Find(Coords(pic, m.h).data(), ch);
        cs.v[w] = cs.Find(Coords(pic, m.v).data(), cv);
    }

    // The points to place, each once: a drag's selection and the far ends of
    // its lines, or every point and any line end past the count.
    int16_t touched[MaxPoints + 1];
    int16_t* touchedEnd = touched;
    bool placed[MaxPoints + 1] = {};
    auto touch = [&](int p) {
        if (!placed[p]) {
            placed[p] = true;
            *touchedEnd++ = static_cast<int16_t>(p);
        }
    };
    const int selCount = SelCountOf(st);
    const int selLineCount = SelLineCountOf(st);
    const int pointCount = PointCountOf(pic);
    const int lineCount = LineCountOf(pic);
    const TCrta* lines[MaxLines];
    const TCrta** linesEnd = lines;
    if (st.PartialDraw) {
        for (int i = 1; i <= selCount; ++i)
            if (ValidPoint(st.Sel[i])) touch(st.Sel[i]);
        for (int i = 1; i <= selLineCount; ++i) {
            const int l = st.SelLines[i];
            if (!ValidLine(l)) continue;
            const TCrta& e = pic.Lines[l];
            if (!LineEndsWithin(e)) continue;
            touch(e.A);
            touch(e.B);
            *linesEnd++ = &e;
        }
    } else {
        for (int p = 0; p <= pointCount; ++p) touch(p);
        for (int i = 1; i <= lineCount; ++i) {
            const TCrta& e = pic.Lines[i];
            if (!LineEndsWithin(e)) continue;
            touch(e.A);
            touch(e.B);
            *linesEnd++ = &e;
        }
    }
    cs.Place(s, touched, touchedEnd);

    // Markers first, then the lines, window by window: with a copying pen
    // the order shows where they overlap.
    Box boxes[MaxPoints + 1];
    Segment segments[MaxLines];
    const FaceLook look = surface.Faces();
    const bool solid = look.Fills() && !st.PartialDraw;
    for (int w = 0; w < 3; ++w) {
        const int16_t* hs = cs.cols[cs.h[w]].at;
        const int16_t* vs = cs.cols[cs.v[w]].at;
        Box* boxEnd = boxes;
        if (st.PartialDraw) {
            for (int i = 1; i <= selCount; ++i) {
                const int p = st.Sel[i];
                if (ValidPoint(p)) *boxEnd++ = Marker(hs[p], vs[p]);
            }
        } else {
            for (int p = 0; p <= pointCount; ++p) *boxEnd++ = Marker(hs[p], vs[p]);
        }
        Segment* segEnd = segments;
        for (const TCrta* const* e = lines; e != linesEnd; ++e)
            *segEnd++ = Segment{hs[(*e)->A], vs[(*e)->A], hs[(*e)->B], vs[(*e)->B]};
        Canvas& c = *canvas[w];
        if (solid && c.pen.color != clWhite && c.pen.mode == PenMode::Copy) {
            // The faces, then the lines they leave, then the markers on top.
            DrawSolid(c, pic, FacesToShow(st, pic), hs, vs, Windows[w].kind, s, look);
            c.Rectangles({boxes, boxEnd});
            continue;
        }
        c.Rectangles({boxes, boxEnd});
        c.Segments({segments, segEnd});
    }
}

double ProjectionScale(int item, double current)
{
    constexpr double Scales[] = {0.5, 0.33, 0.25};
    return item >= 0 && item < static_cast<int>(std::size(Scales)) ? Scales[item] : current;
}
