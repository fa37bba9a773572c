// SPDX-License-Identifier: GPL-3.0-or-later
// Press, move and release in the main view, dispatched on the current tool.
#include "core/edit/mouse.h"

#include <cstdlib>

#include "core/edit/shapes.h"
#include "core/model/indices.h"
#include "core/model/numeric.h"
#include "core/ports/texts.h"
#include "core/raster/canvas.h"
#include "core/view/mainview.h"
#include "core/view/projections.h"

namespace {

// Within 2 pixels on both axes of where the main view last drew it.
bool UnderCursor(const TSlika& pic, int p, int x, int y)
{
    return std::abs(pic.ScreenX[p] - x) <= 2 && std::abs(pic.ScreenY[p] - y) <= 2;
}

// First selectable point: the orientation point only while it does not
// follow the figure centre.
int FirstSelectable(DrawingSurface& surface) { return surface.OrientCentred() ? 1 : 0; }

void AddToSelection(EditorState& st, int p)
{
    // Point 0 and 800 figure points are one more than the list holds.
    if (st.SelCount < MaxPoints) st.Sel[++st.SelCount] = To16(p);
}

bool CrossShown(const EditorState& st, DrawingSurface& surface)
{
    return surface.CrossHair() && (st.CrossX != -1 || st.CrossY != -1);
}

void ToggleCross(DrawingSurface& surface, int x, int y) { ToggleCrossHair(surface, x, y); }

// While a handler draws, the cross-hair is off the screen: copy-mode
// drawing over it, or a full redraw, would otherwise leave pieces of it
// behind when it is next erased. CrossX/CrossY read -1 meanwhile, so a
// redraw inside the handler does not put it back early.
class CrossAside {
public:
    CrossAside(EditorState& st, DrawingSurface& surface)
        : st_(st), surface_(surface), shown_(CrossShown(st, surface)), x_(st.CrossX), y_(st.CrossY)
    {
        if (!shown_) return;
        ToggleCross(surface_, x_, y_);
        st_.CrossX = st_.CrossY = -1;
        Canvas& c = surface_.MainCanvas();
        c.pen.mode = PenMode::Copy;
        c.pen.color = clBlack;
    }
    // The cross goes to the mouse when the handler is done.
    void MoveTo(int x, int y)
    {
        shown_ = true;
        x_ = To16(x);
        y_ = To16(y);
    }
    ~CrossAside()
    {
        if (!shown_ || !surface_.CrossHair()) return;
        st_.CrossX = x_;
        st_.CrossY = y_;
        ToggleCross(surface_, x_, y_);
    }
    CrossAside(const CrossAside&) = delete;
    CrossAside& operator=(const CrossAside&) = delete;

private:
    EditorState& st_;
    DrawingSurface& surface_;
    bool shown_;
    int16_t x_, y_;
};

// --- select tool --------------------------------------------------------

void SelectPress(EditorState& st, DrawingSurface& surface, ShiftState shift, int x, int y)
{
    st.SelCount = To16(SelCountOf(st));
    bool onSelected = false;
    for (int j = 1; j <= st.SelCount; ++j) {
        if (!ValidPoint(st.Sel[j]) || !UnderCursor(st.Pic, st.Sel[j], x, y)) continue;
        if (shift.shift) {
            for (int i = j; i < st.SelCount; ++i) st.Sel[i] = st.Sel[i + 1];
            --st.SelCount;
        }
        onSelected = true;
        break;
    }
    if (!onSelected) {
        if (!shift.shift && !shift.ctrl) st.SelCount = 0;
        const int n = PointCountOf(st.Pic);
        for (int p = FirstSelectable(surface); p <= n; ++p)
            if (UnderCursor(st.Pic, p, x, y)) AddToSelection(st, p);
        Canvas& c = surface.MainCanvas();
        c.pen.color = clBlack;
        c.pen.mode = PenMode::Copy;
        DrawMainView(st, surface, st.Pic);
    }
    // Also after a press on a selected point: lines may have been joined or
    // deleted since the list was built, and the drag draws exactly this list.
    CollectSelLines(st);
    st.AnchorX = To16(x);
    st.AnchorY = To16(y);
    st.FirstStep = true;
    CommitShown(st);
}

void SetDragPens(DrawingSurface& surface, Color colour, PenMode mode)
{
    for (Canvas* c : {&surface.MainCanvas(), &surface.ProjCanvas(ProjWindow::Naris),
                      &surface.ProjCanvas(ProjWindow::Stranski), &surface.ProjCanvas(ProjWindow::Tloris)}) {
        c->pen.color = colour;
        c->pen.mode = mode;
    }
}

void DrawDragged(EditorState& st, DrawingSurface& surface)
{
    DrawMainView(st, surface, st.Pic);
    DrawProjections(st, surface, st.Pic);
}

// Positions always come from the picture at the press plus the whole mouse
// offset since then, so switching Ctrl mid-drag cannot accumulate errors.
void DragMove(EditorState& st, DrawingSurface& surface, Prompter& prompter, ShiftState shift, int x, int y)
{
    st.PartialDraw = true;
    if (st.FirstStep) {
        st.FirstStep = false;
        SetDragPens(surface, clWhite, PenMode::Copy);
        DrawDragged(st, surface);
        SetDragPens(surface, clBlack, PenMode::Copy);
        prompter.SetStatus(Tr("Editing", "Za pomikanje v globino uporablja Ctrl + miska."));
    } else {
        SetDragPens(surface, clBlack, PenMode::NotXor);
        DrawDragged(st, surface);
    }

    const int count = SelCountOf(st);
    const int dy = y - st.AnchorY;
    const long mdx = RoundEven((x - st.AnchorX) / st.Zoom);
    const long mdy = RoundEven(dy / st.Zoom);
    for (int i = 1; i <= count; ++i) {
        const int p = st.Sel[i];
        if (!ValidPoint(p)) continue;
        if (shift.ctrl) {
            st.Pic.Z[p] = To16(st.PicShown.Z[p] - dy);
        } else {
            st.Pic.X[p] = To16(st.PicShown.X[p] + mdx);
            st.Pic.Y[p] = To16(st.PicShown.Y[p] + mdy);
        }
    }

    DrawDragged(st, surface);
    SetDragPens(surface, clBlack, PenMode::Copy);
    st.PartialDraw = false;
    // The design marks every move of a drag, even with nothing selected;
    // the release commits.
    SetModified(st, true);
}

void Pan(EditorState& st, DrawingSurface& surface, int x, int y)
{
    st.PanX = To16(x - st.OriginX);
    st.PanY = To16(y - st.OriginY);
    st.AutoCenter = false;
    RedrawAll(st, surface);
}

// --- axis picking ---------------------------------------------------------

void AxisPress(EditorState& st, int16_t my)
{
    st.Dragging = false;
    st.Tool = Tool::Select;
    st.AxisY = my;
}

void AxisMove(EditorState& st, DrawingSurface& surface, int x, int y)
{
    Canvas& c = surface.MainCanvas();
    c.pen.color = clGreen;
    c.pen.mode = PenMode::NotXor;
    c.MoveTo(0, st.AnchorY);
    c.LineTo(c.Width(), st.AnchorY);
    c.MoveTo(0, y);
    c.LineTo(c.Width(), y);
    st.AnchorX = To16(x);
    st.AnchorY = To16(y);
    c.pen.mode = PenMode::Copy;
}

// --- selection rectangle --------------------------------------------------

void BoxRectangle(EditorState& st, Canvas& c, int x, int y) { c.Rectangle(st.BandX, st.BandY, x, y); }

void BoxMove(EditorState& st, DrawingSurface& surface, int x, int y)
{
    Canvas& c = surface.MainCanvas();
    c.pen.color = clBlack;
    c.pen.mode = PenMode::NotXor;
    c.pen.style = PenStyle::Dash;
    BoxRectangle(st, c, st.AnchorX, st.AnchorY);
    BoxRectangle(st, c, x, y);
    st.AnchorX = To16(x);
    st.AnchorY = To16(y);
    c.pen.mode = PenMode::Copy;
    c.pen.style = PenStyle::Solid;
}

void BoxCancel(EditorState& st, DrawingSurface& surface)
{
    Canvas& c = surface.MainCanvas();
    c.pen.color = clBlack;
    c.pen.mode = PenMode::NotXor;
    c.pen.style = PenStyle::Dash;
    BoxRectangle(st, c, st.AnchorX, st.AnchorY);
    c.pen.mode = PenMode::Copy;
    c.pen.style = PenStyle::Solid;
}

// Strictly inside: only a rectangle dragged towards the lower right selects.
void BoxRelease(EditorState& st, DrawingSurface& surface, int x, int y)
{
    st.SelCount = 0;
    const int n = PointCountOf(st.Pic);
    for (int p = FirstSelectable(surface); p <= n; ++p) {
        const int sx = st.Pic.ScreenX[p], sy = st.Pic.ScreenY[p];
        if (st.BandX < sx && sx < x && st.BandY < sy && sy < y) AddToSelection(st, p);
    }
    CollectSelLines(st);
    RedrawAll(st, surface);
}

// --- other --------------------------------------------------------------

void NewPointPress(EditorState& st, DrawingSurface& surface, Prompter& prompter, int16_t mx, int16_t my)
{
    if (!HasRoom(st.Pic, 1, 0)) return RefuseFull(st, prompter);
    const int n = ++st.Pic.PointCount;
    st.Pic.X[n] = mx;
    st.Pic.Y[n] = my;
    st.Pic.Z[n] = 0;
    EndStep(st, StepKind::NewPoint);
    // Filled faces come from the committed picture, which the step has just
    // replaced (with a turned frame's rounded points): they may no longer
    // cover what the last drawing filled, so the window is drawn afresh.
    if (surface.Faces().Fills()) return RedrawAll(st, surface);
    // The last markers drawn leave the pen red after a selection; the lines
    // are black.
    surface.MainCanvas().pen.color = clBlack;
    DrawMainView(st, surface, st.Pic);
}

void FinishDrag(EditorState& st, DrawingSurface& surface)
{
    EndStep(st, StepKind::Drag);
    RedrawAll(st, surface);
}

// A release of another button ends a left-button gesture without committing
// it: the rubber band goes, and a drag that already moved points is kept as
// drawn rather than left half-committed.
void CancelGesture(EditorState& st, DrawingSurface& surface)
{
    switch (st.Tool) {
        case Tool::Line: LineCancel(st, surface); break;
        case Tool::Square: SquareCancel(st, surface); break;
        case Tool::Polygon: PolygonCancel(st, surface); break;
        case Tool::BoxSelect: BoxCancel(st, surface); break;
        case Tool::Select:
            if (!st.FirstStep) FinishDrag(st, surface);
            break;
        case Tool::Axis:
        case Tool::NewPoint: break;
    }
}

}  // namespace

void ScreenToModel(const EditorState& st, int x, int y, int16_t& mx, int16_t& my)
{
    mx = Round16((x - st.OriginX) / st.Zoom);
    my = Round16((y - st.OriginY) / st.Zoom);
}

PressOutcome MouseDown(EditorState& st, DrawingSurface& surface, Prompter& prompter, MouseButton button,
                       ShiftState shift, int x, int y)
{
    int16_t mx, my;
    ScreenToModel(st, x, y, mx, my);
    CrossAside cross(st, surface);
    if (button == MouseButton::Left) {
        BeginStep(st);
        st.Dragging = true;
        switch (st.Tool) {
            case Tool::Line: LinePress(st, prompter, mx, my); break;
            case Tool::Square: SquarePress(st, prompter, mx, my); break;
            case Tool::Polygon: PolygonPress(st, prompter, x, y); break;
            case Tool::Select: SelectPress(st, surface, shift, x, y); break;
            case Tool::Axis: AxisPress(st, my); return PressOutcome::AxisPicked;
            case Tool::BoxSelect:
                st.BandX = st.AnchorX = To16(x);
                st.BandY = st.AnchorY = To16(y);
                break;
            case Tool::NewPoint: NewPointPress(st, surface, prompter, mx, my); break;
        }
    } else if (button == MouseButton::Right && st.Tool == Tool::Select) {
        Pan(st, surface, x, y);
    }
    return PressOutcome::Nothing;
}

void MouseMove(EditorState& st, DrawingSurface& surface, Prompter& prompter, ShiftState shift, int x, int y)
{
    // The cross-hair follows the mouse in every tool, button held or not.
    CrossAside cross(st, surface);
    if (surface.CrossHair()) cross.MoveTo(x, y);
    if (!st.Dragging) return;
    switch (st.Tool) {
        case Tool::Line: LineMove(st, surface, x, y); break;
        case Tool::Square: SquareMove(st, surface, x, y); break;
        case Tool::Polygon: PolygonMove(st, surface, x, y); break;
        case Tool::Select: DragMove(st, surface, prompter, shift, x, y); break;
        case Tool::Axis: AxisMove(st, surface, x, y); break;
        case Tool::BoxSelect: BoxMove(st, surface, x, y); break;
        case Tool::NewPoint: break;
    }
}

void MouseUp(EditorState& st, DrawingSurface& surface, Prompter& prompter, MouseButton button, ShiftState /*shift*/,
             int x, int y)
{
    int16_t mx, my;
    ScreenToModel(st, x, y, mx, my);
    CrossAside cross(st, surface);
    if (st.Dragging && button == MouseButton::Left) {
        switch (st.Tool) {
            case Tool::Line: LineRelease(st, surface, prompter, mx, my); break;
            case Tool::Square: SquareRelease(st, surface, prompter, mx, my); break;
            case Tool::Polygon: PolygonRelease(st, surface, prompter); break;
            case Tool::Select: FinishDrag(st, surface); break;
            case Tool::BoxSelect: BoxRelease(st, surface, x, y); break;
            case Tool::Axis:  // ended by its press
            case Tool::NewPoint: break;
        }
    } else if (st.Dragging) {
        CancelGesture(st, surface);
    }
    // Axis picking is a mode, not a gesture: only its left press or its
    // button ends it, so the guide line keeps following after other clicks.
    if (st.Tool != Tool::Axis) st.Dragging = false;
}

void EscapeGesture(EditorState& st, DrawingSurface& surface)
{
    if (!st.Dragging || st.Tool == Tool::Axis || st.Tool == Tool::Select) return;
    CrossAside cross(st, surface);
    CancelGesture(st, surface);
    st.Dragging = false;
}
