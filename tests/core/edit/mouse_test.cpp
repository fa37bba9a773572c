// SPDX-License-Identifier: GPL-3.0-or-later
// Selection, dragging, the selection rectangle, panning, the cross-hair,
// axis picking and new points.
#include <optional>
#include <string>
#include <vector>

#include "core/view/projections.h"
#include "edit_fixture.h"

namespace {

// Sel is used from index 1, so the copy leaves out entry 0 and ends at SelCount. The order is
// kept, because tests check it as well.
std::vector<int> Selection(const EditorState& st)
{
    return std::vector<int>(st.Sel.begin() + 1, st.Sel.begin() + 1 + st.SelCount);
}

// The same layout for the selected lines: the numbers stand at 1 to SelLineCount.
std::vector<int> SelLineList(const EditorState& st)
{
    return std::vector<int>(st.SelLines.begin() + 1, st.SelLines.begin() + 1 + st.SelLineCount);
}

// Covers halves on both sides of zero. At zoom 2 the offsets 5 and 7 give 2.5 and 3.5, which
// become 2 and 4; at zoom 4 the offset -2 gives -0.5, which becomes 0.
TEST(ScreenToModel, RoundsHalvesToEvenAtEachZoom)
{
    struct Case {
        double zoom;
        int x, y, mx, my;
    };
    const Case cases[] = {
        {1.0, 110, 80, 10, -20}, {2.0, 105, 107, 2, 4},   {2.0, 107, 93, 4, -4}, {0.5, 103, 100, 6, 0},
        {8.0, 104, 112, 0, 2},   {0.125, 101, 99, 8, -8}, {4.0, 106, 98, 2, 0},  {0.25, 100, 100, 0, 0},
    };
    for (const Case& c : cases) {
        EditorState st;
        st.OriginX = 100;
        st.OriginY = 100;
        st.Zoom = c.zoom;
        int16_t mx = 0, my = 0;
        ScreenToModel(st, c.x, c.y, mx, my);
        EXPECT_EQ(mx, c.mx) << "zoom " << c.zoom << " x " << c.x;
        EXPECT_EQ(my, c.my) << "zoom " << c.zoom << " y " << c.y;
    }
}

class SelectTest : public EditTest {
protected:
    // Points 1 and 2 lie within 2 pixels of (100, 100), point 3 is 3 away;
    // 4 and 5 are elsewhere. Lines: (1, 4), (4, 5), (2, 3), (5, 1).
    void SetUp() override { PlaceFigure(); }

    // Kept apart from SetUp so that a test can clear the pictures, change the zoom and build the
    // same figure again.
    void PlaceFigure()
    {
        // With the origin at (0, 0), screen and model coordinates are the same at zoom 1, so tests
        // can press at a point's own numbers.
        PlaceOrigin(0, 0);
        AddPoint(100, 100);
        AddPoint(102, 98);
        AddPoint(103, 100);
        AddPoint(200, 150);
        AddPoint(250, 120);
        AddLine(1, 4);
        AddLine(4, 5);
        AddLine(2, 3);
        AddLine(5, 1);
        Settle();
    }
};

TEST_F(SelectTest, PressSelectsEveryPointWithinTwoPixels)
{
    Press(100, 100);
    // Point 2 is 2 pixels off on both axes, about 2.8 in a straight line, and still counts. The
    // reach is therefore taken on each axis and is not a circle.
    EXPECT_EQ(Selection(st), (std::vector<int>{1, 2}));
    EXPECT_EQ(SelLineList(st), (std::vector<int>{1, 4, 3}));  // by selection, then line order
    EXPECT_TRUE(st.Dragging);
    EXPECT_TRUE(st.FirstStep);
    Release(100, 100);
    EXPECT_FALSE(st.Dragging);
    EXPECT_EQ(Selection(st), (std::vector<int>{1, 2}));
}

TEST_F(SelectTest, PressShowsSelectionMarkersAtOnce)
{
    env.surface.showPoints = true;
    RedrawAll(st, env.surface);
    Press(200, 150);
    // The marker reaches 2 pixels to the left of the point at (200, 150), so this pixel belongs to
    // it. It must be red right after the press, before any redraw at the release.
    EXPECT_EQ(env.surface.main.Pixel(198, 150), clRed);
    Release(200, 150);
    EXPECT_EQ(env.surface.main.Pixel(198, 150), clRed);
    EXPECT_EQ(Snap(), Reference());
}

// A press on empty space clears the selection unless Ctrl or Shift is held. Ctrl adds points,
// Shift takes a selected one out, and a plain press on a selected point keeps the whole group so
// that it can be dragged.
TEST_F(SelectTest, ModifierKeysOnEmptySpaceAndOnPoints)
{
    struct Case {
        const char* name;
        ShiftState keys;
        int x, y;
        std::vector<int> after;
    };
    const Case cases[] = {
        {"empty, no key", {}, 10, 10, {}},
        {"empty, ctrl", {false, true}, 10, 10, {4, 5}},
        {"empty, shift", {true, false}, 10, 10, {4, 5}},
        {"new point, no key", {}, 100, 100, {1, 2}},
        {"new point, ctrl", {false, true}, 100, 100, {4, 5, 1, 2}},
        {"selected point, shift", {true, false}, 250, 120, {4}},
        {"selected point, no key", {}, 250, 120, {4, 5}},
    };
    for (const Case& c : cases) {
        // Each row starts from the same selection, so the rows do not depend on each other.
        Select({4, 5});
        MouseDown(st, env.surface, env.prompter, MouseButton::Left, c.keys, c.x, c.y);
        MouseUp(st, env.surface, env.prompter, MouseButton::Left, c.keys, c.x, c.y);
        EXPECT_EQ(Selection(st), c.after) << c.name;
    }
}

TEST_F(SelectTest, ShiftRemovalThenDragMovesTheRest)
{
    Select({4, 5});
    Press(250, 120, {true, false});  // removes 5 only
    EXPECT_EQ(Selection(st), (std::vector<int>{4}));
    EXPECT_EQ(SelLineList(st), (std::vector<int>{1, 2}));
    Move(260, 130);
    Release(260, 130);
    EXPECT_EQ(st.Pic.X[4], 210);
    EXPECT_EQ(st.Pic.Y[4], 160);
    EXPECT_EQ(st.Pic.X[5], 250);
    EXPECT_EQ(st.Pic.Y[5], 120);
    EXPECT_EQ(Figure(st.PicRef), Figure(st.Pic));
    EXPECT_EQ(Snap(), Reference());
}

TEST_F(SelectTest, DragOnEmptySpaceSetsModifiedAndShowsDepthHint)
{
    Press(10, 300);
    // A press alone is no edit; the first move sets the mark, even with nothing selected.
    EXPECT_FALSE(st.Modified);
    Move(20, 300);
    EXPECT_TRUE(st.Modified);
    // The hint is compared letter by letter, so a change of its wording has to be made here too.
    EXPECT_EQ(env.prompter.status, "Za pomikanje v globino uporablja Ctrl + miska.");
    Release(20, 300);
    EXPECT_EQ(Snap(), Reference());
}

TEST_F(SelectTest, PressSeesLinesJoinedSinceTheSelectionWasMade)
{
    Select({4});
    // Fills the line list before the new line exists, which leaves it out of date.
    CollectSelLines(st);
    AddLine(4, 3);  // as a join would, without touching SelLines
    Settle();
    Press(200, 150);
    // Point 4 was already selected, so the press does not change the selection. It must still
    // collect the lines again to find number 5.
    EXPECT_EQ(SelLineList(st), (std::vector<int>{1, 2, 5}));
}

// Each move works from the picture at the press plus the total offset, so
// zoom, depth and switching Ctrl mid-drag all land exactly.
TEST_F(SelectTest, DragInPlaneAndInDepth)
{
    struct Step {
        // Offsets from the press and not from the move before.
        int dx, dy;
        bool ctrl;
        int x, y, z;  // point 4 after the move
    };
    struct Case {
        const char* name;
        double zoom;
        std::vector<Step> steps;
    };
    // In the plane the offset is divided by the zoom: at zoom 2, (5, -7) takes (200, 150) to 202.5
    // and 146.5, rounded to 202 and 146. Depth is not divided: 10 pixels up give z = 10. A Ctrl
    // move sets only z and a plain one only x and y, so the other values stay as the last move
    // left them.
    const Case cases[] = {
        {"zoom 1", 1.0, {{10, 0, false, 210, 150, 0}, {-7, 3, false, 193, 153, 0}}},
        {"zoom 2", 2.0, {{10, 0, false, 205, 150, 0}, {5, -7, false, 202, 146, 0}}},
        {"zoom half", 0.5, {{10, 3, false, 220, 156, 0}}},
        {"depth at zoom 2", 2.0, {{0, -10, true, 200, 150, 10}, {30, 4, true, 200, 150, -4}}},
        {"ctrl switched mid-drag",
         2.0,
         {{10, 0, false, 205, 150, 0},
          {10, -6, true, 205, 150, 6},
          {4, -6, false, 202, 147, 6},
          {4, 2, true, 202, 147, -2}}},
    };
    for (const Case& c : cases) {
        SetUp();
        // All three pictures are emptied, so that the rebuilt points are again numbered 1 to 5.
        st.Pic = st.PicRef = st.PicShown = TSlika{};
        st.Modified = false;
        // Has to be set before the figure is placed, because the screen positions read below
        // depend on it.
        st.Zoom = c.zoom;
        PlaceFigure();
        const int sx = st.Pic.ScreenX[4], sy = st.Pic.ScreenY[4];
        Press(sx, sy);
        ASSERT_EQ(Selection(st), (std::vector<int>{4})) << c.name;
        for (const Step& s : c.steps) {
            Move(sx + s.dx, sy + s.dy, {false, s.ctrl});
            EXPECT_EQ(st.Pic.X[4], s.x) << c.name;
            EXPECT_EQ(st.Pic.Y[4], s.y) << c.name;
            EXPECT_EQ(st.Pic.Z[4], s.z) << c.name;
        }
        const Step& last = c.steps.back();
        Release(sx + last.dx, sy + last.dy);
        EXPECT_EQ(Figure(st.PicRef), Figure(st.Pic)) << c.name;
        EXPECT_EQ(st.Pic.X[5], 250) << c.name;  // unselected points stay
        EXPECT_EQ(Snap(), Reference()) << c.name;
    }
}

TEST_F(SelectTest, DragErasesExactlyInAllFourViews)
{
    env.surface.projectionsShown = true;
    RedrawAll(st, env.surface);
    Select({4, 5});
    // The frame with points 4 and 5 selected but not yet moved, for comparison with the first
    // move.
    const Shot before = Snap();
    Press(200, 150);
    Move(210, 160);
    const Shot first = Snap();
    // The dragged figure shows at its new place in every view.
    EXPECT_EQ(env.surface.main.Pixel(210, 160), clBlack);
    EXPECT_NE(first.naris, before.naris);
    EXPECT_NE(first.stranski, before.stranski);
    EXPECT_NE(first.tloris, before.tloris);
    // The pointer is 50 pixels above the press at y = 150, which gives the depth; its x is ignored
    // while Ctrl is held.
    Move(240, 100, {false, true});  // depth only: z becomes 50
    Move(190, 170);                 // x and y only
    // Back at the height of the press, so the depth is zero again while x and y stay as the last
    // plain move set them.
    Move(205, 150, {false, true});  // depth back to 0
    EXPECT_EQ(st.Pic.Z[4], 0);
    Move(210, 160);
    // The place is the same as after the first move, so the frames must match pixel for pixel. A
    // remnant of any move in between would show.
    EXPECT_EQ(Snap(), first);
    Release(210, 160);
    EXPECT_EQ(Snap(), Reference());
    EXPECT_FALSE(st.PartialDraw);
    EXPECT_EQ(env.surface.main.pen.mode, PenMode::Copy);
}

// Every move of a drag erases the dragged part where the last move drew it:
// after each move a view holds only what it held before the drag and the
// dragged part at its new place, and coming back to the first place gives
// the first frame again. Drawn over the unselected line it crosses, with
// markers shown and at another zoom. The first move draws in copy mode, so
// pixels its frame draws twice (a projection marker and the start of its
// line) are black, and the not-xor erase of that frame leaves them.
struct DragPathCase {
    const char* name;
    double zoom;
    bool points;
    std::vector<int> selection;  // the press lands on the first one
    struct Step {
        int dx, dy;
        bool ctrl;
    };
    std::vector<Step> steps;  // from the press; the first one is also the last
};
// GoogleTest finds this function by the argument's type and prints the case's name when a test
// fails, instead of the raw bytes of the struct.
void PrintTo(const DragPathCase& c, std::ostream* os) { *os << c.name; }

// Draws the dragged part alone in a second window and uses it as a mask: a pixel that has changed
// must lie under that part. This finds remnants of an earlier move without knowing the exact
// colours where lines cross.
class DragPaths : public SelectTest, public ::testing::WithParamInterface<DragPathCase> {
protected:
    // The dragged part alone at its current place, on white canvases.
    Shot DraggedPart(PenMode mode)
    {
        FakeWindow probe;
        // The options that change what is drawn must match the real window, or the mask would lack
        // pixels such as the markers.
        probe.surface.showPoints = env.surface.showPoints;
        probe.surface.orientCentred = env.surface.orientCentred;
        for (Canvas* c : {&probe.surface.main, &probe.surface.naris, &probe.surface.stranski, &probe.surface.tloris})
            c->pen.mode = mode;
        // Works on a copy, so that setting PartialDraw and drawing cannot change the state of the
        // drag under test.
        EditorState copy = st;
        copy.PartialDraw = true;
        DrawMainView(copy, probe.surface, copy.Pic);
        DrawProjections(copy, probe.surface, copy.Pic);
        return {probe.surface.main.Image(), probe.surface.naris.Image(), probe.surface.stranski.Image(),
                probe.surface.tloris.Image()};
    }
    // An opaque white pixel has all four bytes at FF.
    static bool White(const QImage& i, int x, int y) { return i.pixel(x, y) == 0xFFFFFFFF; }
    // Pixels of `now` that are neither as `before`, nor in `part`, nor in
    // the first frame's pixels drawn twice.
    static int Stray(const QImage& now, const QImage& before, const QImage& part, const QImage& firstCopy,
                     const QImage& firstNotXor)
    {
        int n = 0;
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x) {
                // In not-xor mode drawing a pixel a second time takes it away again. One that
                // shows in the copy-mode frame but is white in the not-xor frame was therefore
                // drawn twice.
                const bool twice = !White(firstCopy, x, y) && White(firstNotXor, x, y);
                // Adds one for each stray pixel. White pixels pass, since not-xor drawing over an
                // unselected line can turn the crossing white.
                n += !White(now, x, y) && now.pixel(x, y) != before.pixel(x, y) && White(part, x, y) && !twice;
            }
        return n;
    }
};

TEST_P(DragPaths, EachMoveErasesTheLastInEveryView)
{
    const DragPathCase& c = GetParam();
    // SetUp has already built the figure at zoom 1; it is cleared and built again at the case's
    // zoom.
    st.Pic = st.PicRef = st.PicShown = TSlika{};
    st.Zoom = c.zoom;
    PlaceFigure();
    AddPoint(150, 60);  // 6 and 7: a line crossing the drag's path
    AddPoint(150, 260);
    AddLine(6, 7);
    env.surface.showPoints = c.points;
    env.surface.projectionsShown = true;
    Settle();
    const Shot before = Snap();

    st.SelCount = 0;
    // Written straight into the list so that the order is exactly the case's, which the assertion
    // after the press compares.
    for (int p : c.selection) st.Sel[++st.SelCount] = static_cast<int16_t>(p);
    const int first = c.selection.front();
    const int sx = st.Pic.ScreenX[first], sy = st.Pic.ScreenY[first];
    Press(sx, sy);
    // The press lands on a selected point with no key held, so the whole selection has to survive
    // it.
    ASSERT_EQ(Selection(st), c.selection);
    Shot firstFrame, firstCopy, firstNotXor;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const auto& s = c.steps[i];
        Move(sx + s.dx, sy + s.dy, {false, s.ctrl});
        const Shot now = Snap(), part = DraggedPart(PenMode::Copy);
        // The masks for doubly drawn pixels come from the first place alone, because only that
        // frame is drawn in copy mode. Later moves are checked against the same pair.
        if (i == 0) {
            firstFrame = now;
            firstCopy = part;
            firstNotXor = DraggedPart(PenMode::NotXor);
        }
        SCOPED_TRACE(::testing::Message() << "move " << i + 1);
        EXPECT_EQ(Stray(now.main, before.main, part.main, firstCopy.main, firstNotXor.main), 0) << "main view";
        EXPECT_EQ(Stray(now.naris, before.naris, part.naris, firstCopy.naris, firstNotXor.naris), 0) << "Naris";
        EXPECT_EQ(Stray(now.stranski, before.stranski, part.stranski, firstCopy.stranski, firstNotXor.stranski), 0)
            << "Stranski";
        EXPECT_EQ(Stray(now.tloris, before.tloris, part.tloris, firstCopy.tloris, firstNotXor.tloris), 0) << "Tloris";
        EXPECT_EQ(env.surface.main.pen.mode, PenMode::Copy);
    }
    // Holds because each case ends on the offset it began with; a new case has to do the same.
    EXPECT_EQ(Snap(), firstFrame) << "back at the first place";
    const auto& last = c.steps.back();
    Release(sx + last.dx, sy + last.dy);
    EXPECT_EQ(Snap(), Reference());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, DragPaths,
    ::testing::Values(
        DragPathCase{
            "one_point", 1.0, false, {4}, {{10, 10, false}, {-60, 5, false}, {-30, -40, false}, {10, 10, false}}},
        DragPathCase{"two_points_markers",
                     1.0,
                     true,
                     {4, 5},
                     {{-20, 6, false}, {-70, 20, false}, {-5, -30, false}, {-20, 6, false}}},
        DragPathCase{"zoom2_depth",
                     2.0,
                     false,
                     {5, 4},
                     {{-4, 0, false}, {-4, -30, true}, {-50, 12, true}, {-4, 0, true}, {-4, 0, false}}}),
    [](const auto& p) { return std::string(p.param.name); });

// Markers of a selection are drawn last, in red, and the pen stays red; a
// new point's drawing of the view must still draw the lines black.
TEST_F(SelectTest, NewPointAfterSelectionMarkersKeepsTheLinesBlack)
{
    env.surface.showPoints = true;
    RedrawAll(st, env.surface);
    Press(200, 150);  // selects point 4 and draws its red marker
    Release(200, 150);
    st.Tool = Tool::NewPoint;
    Press(40, 300);
    Release(40, 300);
    // The middle of the line from (100, 100) to (200, 150), well away from any marker.
    EXPECT_EQ(env.surface.main.Pixel(150, 125), clBlack) << "line (1, 4)";
    EXPECT_EQ(Snap().main, Reference().main);
}

TEST_F(SelectTest, DragReleasedWithOtherButtonKeepsWhatWasDrawn)
{
    Select({4});
    Press(200, 150);
    Move(220, 150);
    // Letting go of another button ends the drag as well. The place of the last move is kept and
    // committed, not taken back.
    MouseUp(st, env.surface, env.prompter, MouseButton::Right, {}, 220, 150);
    EXPECT_FALSE(st.Dragging);
    EXPECT_EQ(st.Pic.X[4], 220);
    EXPECT_EQ(Figure(st.PicRef), Figure(st.Pic));
    EXPECT_EQ(Snap(), Reference());
    Move(300, 150);  // no longer dragging
    EXPECT_EQ(st.Pic.X[4], 220);
}

TEST_F(SelectTest, OrientationPointSelectableOnlyWhenFree)
{
    // Puts point 0 well away from the others, so that a press at (50, 50) can find no other point.
    st.Pic.X[0] = 50;
    st.Pic.Y[0] = 50;
    for (bool centred : {true, false}) {
        env.surface.orientCentred = centred;
        Settle();
        // The pass before left the box tool active.
        st.Tool = Tool::Select;
        Press(50, 50);
        Release(50, 50);
        EXPECT_EQ(Selection(st), (centred ? std::vector<int>{} : std::vector<int>{0})) << "press " << centred;
        st.Tool = Tool::BoxSelect;
        // The box holds points 0 to 3 and leaves out 4 and 5, so the two results differ in point 0
        // alone.
        Drag({40, 40}, {110, 110});
        EXPECT_EQ(Selection(st), (centred ? std::vector<int>{1, 2, 3} : std::vector<int>{0, 1, 2, 3}))
            << "box " << centred;
    }
    // Once free, point 0 drags like any other.
    st.Tool = Tool::Select;
    // The loop ended with the option off, so point 0 is free here.
    Press(50, 50);
    Move(60, 45);
    Release(60, 45);
    EXPECT_EQ(st.Pic.X[0], 60);
    EXPECT_EQ(st.Pic.Y[0], 45);
}

// Only a box drawn towards the lower right selects; in the other directions tested it clears the
// selection. A point on the left, right or bottom border is outside: with the right border at 103,
// point 3 is left out.
TEST_F(SelectTest, RectangleSelection)
{
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
        std::vector<int> selected;
    };
    const Case cases[] = {
        {"towards lower right", 90, 90, 210, 160, {1, 2, 3, 4}},
        {"towards upper left", 210, 160, 90, 90, {}},
        {"towards upper right", 90, 160, 210, 90, {}},
        {"left border on a point", 100, 90, 210, 160, {2, 3, 4}},
        {"bottom border on a point", 90, 90, 210, 150, {1, 2, 3}},
        {"right border on a point", 90, 90, 103, 160, {1, 2}},
    };
    for (const Case& c : cases) {
        // Point 5 lies outside every box here, so it shows that the box replaces the old selection
        // and does not add to it.
        Select({5});
        st.Tool = Tool::BoxSelect;
        Press(c.x1, c.y1);
        // Draws a band of another size first, which the next move has to erase.
        Move((c.x1 + c.x2) / 2, c.y2);
        Move(c.x2, c.y2);
        EXPECT_EQ(env.surface.main.pen.style, PenStyle::Solid);
        Release(c.x2, c.y2, {true, true});  // keys are ignored
        EXPECT_EQ(Selection(st), c.selected) << c.name;
        EXPECT_EQ(Snap(), Reference()) << c.name;  // the dashed band is gone
    }
}

TEST_F(SelectTest, RectangleBandIsDashedAndErasedEachMove)
{
    st.Tool = Tool::BoxSelect;
    const Shot before = Snap();
    Press(300, 200);
    Move(400, 300);
    // Dashes along the top edge: some black pixels, some white.
    int black = 0;
    for (int x = 300; x < 400; ++x) black += env.surface.main.Pixel(x, 200) == clBlack;
    // A solid edge would give all 100 pixels and a missing one none. The limits leave room for the
    // exact dash pattern.
    EXPECT_GT(black, 40);
    EXPECT_LT(black, 100);
    Move(350, 250);
    // This pixel was on the bottom edge of the larger band and lies outside the smaller one.
    EXPECT_EQ(env.surface.main.Pixel(380, 300), clWhite);
    Move(300, 200);  // an empty band
    EXPECT_EQ(Snap(), before);
}

TEST_F(SelectTest, RightPressPansSpotUnderCursorToTheMiddle)
{
    st.AutoCenter = true;
    // The middle of the drawing area, not of the window: the side panel is taken off the width and
    // the status bar off the height, while the button panel at the top moves the middle down by
    // half its height.
    const int midX = (env.surface.layout.clientWidth - env.surface.layout.sidePanelWidth) / 2;
    const int midY =
        (env.surface.layout.clientHeight - env.surface.layout.statusHeight + env.surface.layout.buttonPanelHeight) / 2;
    for (double zoom : {1.0, 2.0, 0.5}) {
        st.Zoom = zoom;
        RedrawAll(st, env.surface);
        // Read after the redraw, since the zoom has moved the point on screen.
        const int x = st.Pic.ScreenX[4], y = st.Pic.ScreenY[4];
        MouseDown(st, env.surface, env.prompter, MouseButton::Right, {}, x, y);
        // A pan by hand switches automatic centring off.
        EXPECT_FALSE(st.AutoCenter);
        EXPECT_EQ(st.Pic.ScreenX[4], midX) << zoom;
        EXPECT_EQ(st.Pic.ScreenY[4], midY) << zoom;
        EXPECT_EQ(Snap(), Reference());
        MouseUp(st, env.surface, env.prompter, MouseButton::Right, {}, x, y);
    }
    // Another tool ignores the right button.
    st.Tool = Tool::Square;
    const int16_t panX = st.PanX;
    const Shot before = Snap();
    MouseDown(st, env.surface, env.prompter, MouseButton::Right, {}, 10, 10);
    EXPECT_EQ(st.PanX, panX);
    EXPECT_EQ(Snap(), before);
}

TEST_F(SelectTest, MiddleButtonDoesNothing)
{
    Select({4});
    const Shot before = Snap();
    MouseDown(st, env.surface, env.prompter, MouseButton::Middle, {}, 100, 100);
    MouseUp(st, env.surface, env.prompter, MouseButton::Middle, {}, 100, 100);
    EXPECT_EQ(Selection(st), (std::vector<int>{4}));
    EXPECT_EQ(Snap(), before);
}

TEST_F(SelectTest, SelectionEntriesOutsideThePictureAreSkipped)
{
    st.SelCount = 3;
    st.Sel[1] = 4;
    // One entry above the point count and one below zero. Neither may be used as an index, and the
    // valid entry before them must still work.
    st.Sel[2] = 900;
    st.Sel[3] = -7;
    CollectSelLines(st);
    EXPECT_EQ(SelLineList(st), (std::vector<int>{1, 2}));
    // Point 4 is already selected, so the press keeps the list as it is and the drag runs with the
    // bad entries still in it.
    Press(200, 150);
    Move(210, 150);
    Release(210, 150);
    EXPECT_EQ(st.Pic.X[4], 210);
    EXPECT_EQ(Snap(), Reference());
}

TEST(CollectSelLinesTest, EachTouchingLineOnceInSelectionOrder)
{
    EditorState st;
    st.Pic.PointCount = 5;
    const TCrta lines[] = {{1, 2}, {3, 4}, {2, 1}, {5, 3}, {4, 4}, {0, 5}};
    for (const TCrta& l : lines) st.Pic.Lines[++st.Pic.LineCount] = l;
    st.SelCount = 3;
    st.Sel[1] = 4;
    st.Sel[2] = 1;
    st.Sel[3] = 3;
    st.SelLineCount = 99;  // stale
    st.LineMarked[6] = true;
    CollectSelLines(st);
    EXPECT_EQ(SelLineList(st), (std::vector<int>{2, 5, 1, 3, 4}));
    st.SelCount = 0;
    CollectSelLines(st);
    EXPECT_EQ(st.SelLineCount, 0);
}

// --- cross-hair ---------------------------------------------------------

TEST_F(SelectTest, CrossHairFollowsTheMouseInEveryTool)
{
    env.surface.crossHair = true;
    // -1 stands for no cross drawn, so the first move has nothing to erase.
    st.CrossX = st.CrossY = -1;
    const Shot before = Snap();
    for (Tool tool : {Tool::Select, Tool::Square, Tool::NewPoint}) {
        st.Tool = tool;
        Move(400, 300);
        // These pixels are far from the pointer, at the ends of the two lines, so they show that
        // the cross spans the whole canvas.
        EXPECT_EQ(env.surface.main.Pixel(10, 300), clBlue);
        EXPECT_EQ(env.surface.main.Pixel(400, 10), clBlue);
        EXPECT_EQ(env.surface.main.Pixel(env.surface.main.Width() - 1, 300), clBlue);
        Move(420, 310);
        EXPECT_EQ(env.surface.main.Pixel(10, 300), clWhite);
        EXPECT_EQ(env.surface.main.Pixel(10, 310), clBlue);
        EXPECT_EQ(env.surface.main.pen.color, clBlack);
        EXPECT_EQ(env.surface.main.pen.mode, PenMode::Copy);
        // Erasing by hand: the cross is all that was added.
        env.surface.main.pen.color = clBlue;
        // Drawing the same lines again in not-xor mode restores the pixels beneath them.
        env.surface.main.pen.mode = PenMode::NotXor;
        env.surface.main.MoveTo(0, 310);
        env.surface.main.LineTo(env.surface.main.Width(), 310);
        env.surface.main.MoveTo(420, 0);
        env.surface.main.LineTo(420, env.surface.main.Height());
        env.surface.main.pen = Pen{};
        EXPECT_EQ(Snap(), before);
        // The cross was just erased by hand. Without this the next move would try to erase it
        // again and so draw it.
        st.CrossX = st.CrossY = -1;
    }
}

TEST_F(SelectTest, CrossHairSurvivesARedrawWithoutStrayLines)
{
    env.surface.crossHair = true;
    st.CrossX = st.CrossY = -1;
    Move(400, 300);
    MouseDown(st, env.surface, env.prompter, MouseButton::Right, {}, 400, 300);  // pan: a full redraw
    MouseUp(st, env.surface, env.prompter, MouseButton::Right, {}, 400, 300);
    // The redraw cleared the canvas, so the cross must have been drawn once more at its old place.
    EXPECT_EQ(env.surface.main.Pixel(10, 300), clBlue);
    Move(410, 320);
    // If the redraw and the stored cross position disagreed, erasing here would leave a line
    // behind.
    EXPECT_EQ(env.surface.main.Pixel(10, 300), clWhite);
    EXPECT_EQ(env.surface.main.Pixel(400, 10), clWhite);
    EXPECT_EQ(env.surface.main.Pixel(10, 320), clBlue);
}

TEST_F(SelectTest, CrossHairLeavesNothingBehindEditsDrawnOverIt)
{
    env.surface.crossHair = true;
    env.surface.showPoints = true;
    RedrawAll(st, env.surface);
    st.CrossX = st.CrossY = -1;
    // Takes the cross off at a known place, so that the frame can be compared with Reference(),
    // which is drawn without one.
    auto eraseCross = [&](int x, int y) {
        env.surface.main.pen.color = clBlue;
        env.surface.main.pen.mode = PenMode::NotXor;
        env.surface.main.MoveTo(0, y);
        env.surface.main.LineTo(env.surface.main.Width(), y);
        env.surface.main.MoveTo(x, 0);
        env.surface.main.LineTo(x, env.surface.main.Height());
        env.surface.main.pen = Pen{};
    };
    // The cross sits on point 4 while it is selected and dragged through
    // other lines, and a full redraw comes in from outside mid-gesture.
    Move(200, 150);
    Press(200, 150);
    Move(150, 110);
    Move(120, 105);
    Release(120, 105);
    st.Tool = Tool::Axis;
    st.Dragging = true;
    st.AnchorY = -1;
    // The redraw now comes from inside the press, while the cross is being handled, and must not
    // leave it erased or drawn twice.
    onAxisPicked = [&] { RedrawAll(st, env.surface); };
    Move(130, 90);
    Press(130, 90);
    // The press has to end with the cross recorded at the pointer, because the next move erases it
    // there.
    EXPECT_EQ(st.CrossX, 130);
    Move(500, 350);
    eraseCross(500, 350);
    EXPECT_EQ(Snap(), Reference());
}

// --- axis picking and new points ---------------------------------------

TEST_F(SelectTest, AxisGuideLineAndPick)
{
    st.Zoom = 2.0;
    PlaceOrigin(0, 0);
    st.Tool = Tool::Axis;  // as the revolution button leaves it
    st.Dragging = true;
    // -1 means that no guide line has been drawn yet.
    st.AnchorY = -1;
    const Shot before = Snap();
    Move(100, 60);
    EXPECT_EQ(env.surface.main.Pixel(0, 60), clGreen);
    EXPECT_EQ(env.surface.main.Pixel(env.surface.main.Width() - 1, 60), clGreen);
    Move(100, 70);
    EXPECT_EQ(env.surface.main.Pixel(0, 60), clWhite);
    EXPECT_EQ(env.surface.main.Pixel(0, 70), clGreen);
    // Another button's click does not end axis picking.
    MouseDown(st, env.surface, env.prompter, MouseButton::Right, {}, 100, 70);
    MouseUp(st, env.surface, env.prompter, MouseButton::Right, {}, 100, 70);
    // The guide still follows the mouse, so the right click has left picking active.
    Move(100, 75);
    EXPECT_EQ(env.surface.main.Pixel(0, 70), clWhite);
    EXPECT_EQ(env.surface.main.Pixel(0, 75), clGreen);
    Move(100, 70);
    Move(100, -1);  // off the window: the guide is gone
    EXPECT_EQ(Snap(), before);

    // Empty until the callback runs, so a callback that never came cannot be mistaken for one that
    // saw the Select tool.
    std::optional<Tool> toolDuringPick;
    onAxisPicked = [&] { toolDuringPick = st.Tool; };
    Press(100, 81);
    EXPECT_EQ(axisPicked, 1);
    EXPECT_EQ(st.AxisY, 40);  // 40.5 rounds to even
    // The tool must already be switched back when the callback runs, since the callback may start
    // work of its own.
    EXPECT_EQ(toolDuringPick, std::optional<Tool>(Tool::Select));
    EXPECT_FALSE(st.Dragging);
    Release(100, 81);
    // The release after the pick must not report the axis a second time.
    EXPECT_EQ(axisPicked, 1);
}

TEST_F(SelectTest, NewPointToolAppendsAtEachPress)
{
    env.surface.showPoints = true;
    Settle();
    st.Tool = Tool::NewPoint;
    Press(300, 200);
    Release(300, 200);
    // The tool is not set again: it stays active after a press, so points can be placed one after
    // another.
    Press(310, 205);
    Release(310, 205);
    ASSERT_EQ(st.Pic.PointCount, 7);
    EXPECT_EQ(st.Pic.X[6], 300);
    EXPECT_EQ(st.Pic.Y[6], 200);
    EXPECT_EQ(st.Pic.X[7], 310);
    EXPECT_EQ(st.Pic.Z[7], 0);
    EXPECT_EQ(Figure(st.PicRef), Figure(st.Pic));
    EXPECT_TRUE(st.Modified) << "a placed point is an edit";
    // The marker appears without a full redraw.
    EXPECT_EQ(env.surface.main.Pixel(308, 203), clBlack);
    EXPECT_EQ(Snap(), Reference());
}

}  // namespace
