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
int FirstSelectable(Env& env) { return env.OrientCentred() ? 1 : 0; }

void AddToSelection(EditorState& st, int p)
{
    // Point 0 and 800 figure points are one more than the list holds.
    if (st.SelCount < MaxPoints) st.Sel[++st.SelCount] = To16(p);
}

bool CrossShown(const EditorState& st, Env& env) { return env.CrossHair() && (st.CrossX != -1 || st.CrossY != -1); }

void ToggleCross(Env& env, int x, int y) { ToggleCrossHair(env, x, y); }

// While a handler draws, the cross-hair is off the screen: copy-mode
// drawing over it, or a full redraw, would otherwise leave pieces of it
// behind when it is next erased. CrossX/CrossY read -1 meanwhile, so a
// redraw inside the handler does not put it back early.
class CrossAside {
public:
    CrossAside(EditorState& st, Env& env)
        : st_(st), env_(env), shown_(CrossShown(st, env)), x_(st.CrossX), y_(st.CrossY)
    {
        if (!shown_) return;
        ToggleCross(env_, x_, y_);
        st_.CrossX = st_.CrossY = -1;
        Canvas& c = env_.MainCanvas();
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
        if (!shown_ || !env_.CrossHair()) return;
        st_.CrossX = x_;
        st_.CrossY = y_;
        ToggleCross(env_, x_, y_);
    }
    CrossAside(const CrossAside&) = delete;
    CrossAside& operator=(const CrossAside&) = delete;

private:
    EditorState& st_;
    Env& env_;
    bool shown_;
    int16_t x_, y_;
};

// --- select tool --------------------------------------------------------

void SelectPress(EditorState& st, Env& env, ShiftState shift, int x, int y)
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
        for (int p = FirstSelectable(env); p <= n; ++p)
            if (UnderCursor(st.Pic, p, x, y)) AddToSelection(st, p);
        Canvas& c = env.MainCanvas();
        c.pen.color = clBlack;
        c.pen.mode = PenMode::Copy;
        DrawMainView(st, env, st.Pic);
    }
    // Also after a press on a selected point: lines may have been joined or
    // deleted since the list was built, and the drag draws exactly this list.
    CollectSelLines(st);
    st.AnchorX = To16(x);
    st.AnchorY = To16(y);
    st.FirstStep = true;
    CommitShown(st);
}

void SetDragPens(Env& env, Color colour, PenMode mode)
{
    for (Canvas* c : {&env.MainCanvas(), &env.ProjCanvas(ProjWindow::Naris), &env.ProjCanvas(ProjWindow::Stranski),
                      &env.ProjCanvas(ProjWindow::Tloris)}) {
        c->pen.color = colour;
        c->pen.mode = mode;
    }
}

void DrawDragged(EditorState& st, Env& env)
{
    DrawMainView(st, env, st.Pic);
    DrawProjections(st, env, st.Pic);
}

// Positions always come from the picture at the press plus the whole mouse
// offset since then, so switching Ctrl mid-drag cannot accumulate errors.
void DragMove(EditorState& st, Env& env, ShiftState shift, int x, int y)
{
    st.PartialDraw = true;
    if (st.FirstStep) {
        st.FirstStep = false;
        SetDragPens(env, clWhite, PenMode::Copy);
        DrawDragged(st, env);
        SetDragPens(env, clBlack, PenMode::Copy);
        env.SetStatus(Tr("Editing", "Za pomikanje v globino uporablja Ctrl + miska."));
    } else {
        SetDragPens(env, clBlack, PenMode::NotXor);
        DrawDragged(st, env);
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

    DrawDragged(st, env);
    SetDragPens(env, clBlack, PenMode::Copy);
    st.PartialDraw = false;
    SetModified(st, true);
}

void Pan(EditorState& st, Env& env, int x, int y)
{
    st.PanX = To16(x - st.OriginX);
    st.PanY = To16(y - st.OriginY);
    st.AutoCenter = false;
    RedrawAll(st, env);
}

// --- axis picking ---------------------------------------------------------

void AxisPress(EditorState& st, Env& env, int16_t my)
{
    st.Dragging = false;
    st.Tool = Tool::Select;
    st.AxisY = my;
    env.AxisPicked();
}

void AxisMove(EditorState& st, Env& env, int x, int y)
{
    Canvas& c = env.MainCanvas();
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

void BoxMove(EditorState& st, Env& env, int x, int y)
{
    Canvas& c = env.MainCanvas();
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

void BoxCancel(EditorState& st, Env& env)
{
    Canvas& c = env.MainCanvas();
    c.pen.color = clBlack;
    c.pen.mode = PenMode::NotXor;
    c.pen.style = PenStyle::Dash;
    BoxRectangle(st, c, st.AnchorX, st.AnchorY);
    c.pen.mode = PenMode::Copy;
    c.pen.style = PenStyle::Solid;
}

// Strictly inside: only a rectangle dragged towards the lower right selects.
void BoxRelease(EditorState& st, Env& env, int x, int y)
{
    st.SelCount = 0;
    const int n = PointCountOf(st.Pic);
    for (int p = FirstSelectable(env); p <= n; ++p) {
        const int sx = st.Pic.ScreenX[p], sy = st.Pic.ScreenY[p];
        if (st.BandX < sx && sx < x && st.BandY < sy && sy < y) AddToSelection(st, p);
    }
    CollectSelLines(st);
    RedrawAll(st, env);
}

// --- other --------------------------------------------------------------

void NewPointPress(EditorState& st, Env& env, int16_t mx, int16_t my)
{
    if (!HasRoom(st.Pic, 1, 0)) return RefuseFull(st, env);
    const int n = ++st.Pic.PointCount;
    st.Pic.X[n] = mx;
    st.Pic.Y[n] = my;
    st.Pic.Z[n] = 0;
    SetModified(st, true);
    EndStep(st, StepKind::NewPoint);
    // The last markers drawn leave the pen red after a selection; the lines
    // are black.
    env.MainCanvas().pen.color = clBlack;
    DrawMainView(st, env, st.Pic);
}

void FinishDrag(EditorState& st, Env& env)
{
    EndStep(st, StepKind::Drag);
    RedrawAll(st, env);
}

// A release of another button ends a left-button gesture without committing
// it: the rubber band goes, and a drag that already moved points is kept as
// drawn rather than left half-committed.
void CancelGesture(EditorState& st, Env& env)
{
    switch (st.Tool) {
        case Tool::Line: LineCancel(st, env); break;
        case Tool::Square: SquareCancel(st, env); break;
        case Tool::Polygon: PolygonCancel(st, env); break;
        case Tool::BoxSelect: BoxCancel(st, env); break;
        case Tool::Select:
            if (!st.FirstStep) FinishDrag(st, env);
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

void MouseDown(EditorState& st, Env& env, MouseButton button, ShiftState shift, int x, int y)
{
    int16_t mx, my;
    ScreenToModel(st, x, y, mx, my);
    CrossAside cross(st, env);
    if (button == MouseButton::Left) {
        BeginStep(st);
        st.Dragging = true;
        switch (st.Tool) {
            case Tool::Line: LinePress(st, env, mx, my); break;
            case Tool::Square: SquarePress(st, env, mx, my); break;
            case Tool::Polygon: PolygonPress(st, env, x, y); break;
            case Tool::Select: SelectPress(st, env, shift, x, y); break;
            case Tool::Axis: AxisPress(st, env, my); break;
            case Tool::BoxSelect:
                st.BandX = st.AnchorX = To16(x);
                st.BandY = st.AnchorY = To16(y);
                break;
            case Tool::NewPoint: NewPointPress(st, env, mx, my); break;
        }
    } else if (button == MouseButton::Right && st.Tool == Tool::Select) {
        Pan(st, env, x, y);
    }
}

void MouseMove(EditorState& st, Env& env, ShiftState shift, int x, int y)
{
    // The cross-hair follows the mouse in every tool, button held or not.
    CrossAside cross(st, env);
    if (env.CrossHair()) cross.MoveTo(x, y);
    if (!st.Dragging) return;
    switch (st.Tool) {
        case Tool::Line: LineMove(st, env, x, y); break;
        case Tool::Square: SquareMove(st, env, x, y); break;
        case Tool::Polygon: PolygonMove(st, env, x, y); break;
        case Tool::Select: DragMove(st, env, shift, x, y); break;
        case Tool::Axis: AxisMove(st, env, x, y); break;
        case Tool::BoxSelect: BoxMove(st, env, x, y); break;
        case Tool::NewPoint: break;
    }
}

void MouseUp(EditorState& st, Env& env, MouseButton button, ShiftState /*shift*/, int x, int y)
{
    int16_t mx, my;
    ScreenToModel(st, x, y, mx, my);
    CrossAside cross(st, env);
    if (st.Dragging && button == MouseButton::Left) {
        switch (st.Tool) {
            case Tool::Line: LineRelease(st, env, mx, my); break;
            case Tool::Square: SquareRelease(st, env, mx, my); break;
            case Tool::Polygon: PolygonRelease(st, env); break;
            case Tool::Select: FinishDrag(st, env); break;
            case Tool::BoxSelect: BoxRelease(st, env, x, y); break;
            case Tool::Axis:  // ended by its press
            case Tool::NewPoint: break;
        }
    } else if (st.Dragging) {
        CancelGesture(st, env);
    }
    // Axis picking is a mode, not a gesture: only its left press or its
    // button ends it, so the guide line keeps following after other clicks.
    if (st.Tool != Tool::Axis) st.Dragging = false;
}

void EscapeGesture(EditorState& st, Env& env)
{
    if (!st.Dragging || st.Tool == Tool::Axis || st.Tool == Tool::Select) return;
    CrossAside cross(st, env);
    CancelGesture(st, env);
    st.Dragging = false;
}
