// SPDX-License-Identifier: GPL-3.0-or-later
// The oblique main view: x right, y down, z up and to the right at 45
// degrees, shortened by half.
#include "core/view/mainview.h"

#include <algorithm>

#include "core/model/indices.h"
#include "core/model/numeric.h"
#include "core/raster/canvas.h"
#include "core/view/projection.h"
#include "core/view/projections.h"
#include "core/view/solid_view.h"

namespace {

void Project(const ViewPlacement& v, TSlika& pic, int p)
{
    const ScreenPoint s = ProjectPoint(v, pic.X[p], pic.Y[p], pic.Z[p]);
    pic.ScreenX[p] = s.x;
    pic.ScreenY[p] = s.y;
}

// A stored line may name a point outside the record; it is skipped.
void AddLine(LineSink& out, const TSlika& pic, const TCrta& line)
{
    if (!LineEndsWithin(line)) return;
    out.Line(pic.ScreenX[line.A], pic.ScreenY[line.A], pic.ScreenX[line.B], pic.ScreenY[line.B]);
}

Box Marker(const TSlika& pic, int p, int n)
{
    const int sx = pic.ScreenX[p], sy = pic.ScreenY[p];
    return Box{sx - n, sy - n, sx + n, sy + n};
}

// The point markers (with ShowPoints), in white on an erase pass.
void DrawMarkers(const EditorState& st, DrawingSurface& surface, const TSlika& pic, Canvas& c, bool erasing);

}  // namespace

void DrawMainView(EditorState& st, DrawingSurface& surface, TSlika& pic)
{
    const ViewPlacement view = PlaceMainView(st, surface.Layout());
    st.OriginX = static_cast<int16_t>(view.originX);
    st.OriginY = static_cast<int16_t>(view.originY);

    const int pointCount = PointCountOf(pic);
    const int lineCount = LineCountOf(pic);
    const int selCount = SelCountOf(st);
    const int selLineCount = SelLineCountOf(st);

    if (st.PartialDraw) {
        for (int i = 1; i <= selCount; ++i)
            if (ValidPoint(st.Sel[i])) Project(view, pic, st.Sel[i]);
    } else {
        for (int p = 0; p <= pointCount; ++p) Project(view, pic, p);
    }

    Canvas& c = surface.MainCanvas();
    // A white pen is an erase pass: the markers go in white too, so a
    // rotation with markers shown leaves none of the old frame behind.
    const bool erasing = c.pen.color == clWhite;
    const FaceLook look = surface.Faces();
    if (look.Fills() && !st.PartialDraw && !erasing && c.pen.mode == PenMode::Copy) {
        DrawSolid(c, pic, FacesToShow(st, pic), pic.ScreenX.data(), pic.ScreenY.data(), ViewKind::Main, view.scale,
                  look);
        DrawMarkers(st, surface, pic, c, erasing);
        return;
    }
    CanvasLineSink lines(c);
    lines.Begin();
    if (st.PartialDraw) {
        for (int i = 1; i <= selLineCount; ++i)
            if (ValidLine(st.SelLines[i])) AddLine(lines, pic, pic.Lines[st.SelLines[i]]);
    } else {
        for (int i = 1; i <= lineCount; ++i) AddLine(lines, pic, pic.Lines[i]);
    }
    lines.End();

    if (st.PartialDraw) return;
    DrawMarkers(st, surface, pic, c, erasing);
}

namespace {

void DrawMarkers(const EditorState& st, DrawingSurface& surface, const TSlika& pic, Canvas& c, bool erasing)
{
    if (!surface.ShowPoints()) return;
    const int pointCount = PointCountOf(pic);
    const int selCount = SelCountOf(st);
    auto colour = [&](Color col) { c.pen.color = erasing ? clWhite : col; };

    colour(clBlue);
    Box boxes[MaxPoints + 1];
    if (!surface.OrientCentred()) {
        boxes[0] = Marker(pic, 0, 3);
        c.Rectangles({boxes, 1});
    }
    colour(clBlack);
    Box* last = boxes;
    for (int p = 1; p <= pointCount; ++p) *last++ = Marker(pic, p, 2);
    c.Rectangles({boxes, last});
    if (selCount > 0) {
        colour(clRed);
        c.pen.width = 2;
        last = boxes;
        for (int i = 1; i <= selCount; ++i)
            if (ValidPoint(st.Sel[i])) *last++ = Marker(pic, st.Sel[i], 2);
        c.Rectangles({boxes, last});
        c.pen.width = 1;
    }
}

}  // namespace

void CenterView(EditorState& st) { st.AutoCenter = true; }

void KeepPointUnder(EditorState& st, const DrawingLayout& lay, int x, int y, double newZoom)
{
    if (newZoom == st.Zoom || st.Zoom == 0) return;
    const int mx = (lay.clientWidth - lay.sidePanelWidth) / 2;
    const int my = (lay.clientHeight - lay.statusHeight + lay.buttonPanelHeight) / 2;
    const double k = newZoom / st.Zoom;
    // The origin is the middle less the offset; keeping the point under
    // (x, y) scales its distance from the pointer by k.
    long dx, dy;
    if (st.AutoCenter) {
        if (x == mx && y == my) return;
        const double zoom = st.Zoom;
        st.Zoom = newZoom;
        const ViewPlacement centred = PlaceMainView(st, lay);
        st.Zoom = zoom;
        dx = mx - centred.originX + RoundEven((x - mx) * (k - 1));
        dy = my - centred.originY + RoundEven((y - my) * (k - 1));
    } else {
        dx = RoundEven(st.PanX * k + (x - mx) * (k - 1));
        dy = RoundEven(st.PanY * k + (y - my) * (k - 1));
    }
    st.PanX = To16(dx);
    st.PanY = To16(dy);
    st.AutoCenter = false;
}

void RedrawAll(EditorState& st, DrawingSurface& surface)
{
    RedrawFrame(st, surface, false);
    if (surface.CrossHair() && (st.CrossX != -1 || st.CrossY != -1)) ToggleCrossHair(surface, st.CrossX, st.CrossY);
    if (surface.ProjectionsShown()) RedrawProjections(st, surface);
}

void RedrawFrame(EditorState& st, DrawingSurface& surface, bool projections)
{
    Canvas& main = surface.MainCanvas();
    // A not-xor or dashed pen left by a drag must not leave old pixels.
    main.pen.mode = PenMode::Copy;
    const PenStyle style = main.pen.style;
    main.pen.style = PenStyle::Solid;
    main.pen.color = clWhite;
    main.Rectangle(0, 0, main.Width(), main.Height());
    main.pen.style = style;
    main.pen.color = clBlack;
    DrawMainView(st, surface, st.Pic);
    if (projections) RedrawProjections(st, surface);
}

void RedrawProjections(EditorState& st, DrawingSurface& surface)
{
    for (ProjWindow w : {ProjWindow::Tloris, ProjWindow::Naris, ProjWindow::Stranski}) {
        Canvas& c = surface.ProjCanvas(w);
        c.pen.mode = PenMode::Copy;
        // The outline falls just outside the client area; the brush whitens it.
        c.Rectangle(-1, -1, c.Width() + 1, c.Height() + 1);
    }
    DrawProjections(st, surface, st.Pic);
}

QImage MainViewAtScaleOne(EditorState& st, DrawingSurface& surface)
{
    Canvas& c = surface.MainCanvas();
    const double scale = c.Scale();
    if (scale == 1.0) return c.Image();
    c.SetScale(1.0);
    RedrawAll(st, surface);
    QImage one = c.Image().copy();
    c.SetScale(scale);
    RedrawAll(st, surface);
    return one;
}

void ToggleCrossHair(DrawingSurface& surface, int x, int y)
{
    Canvas& c = surface.MainCanvas();
    const Pen saved = c.pen;
    c.pen = Pen{};
    c.pen.color = clBlue;
    c.pen.mode = PenMode::NotXor;
    c.MoveTo(0, y);
    c.LineTo(c.Width(), y);
    c.MoveTo(x, 0);
    c.LineTo(x, c.Height());
    c.pen = saved;
}
