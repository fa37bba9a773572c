/*
 * Checks where DrawProjections puts points and lines in the three projection windows, by reading
 * pixels back from in-memory canvases. A test fills the picture and view settings in the editor
 * state, calls Draw and probes the canvases. The front window (naris) shows x across and y down,
 * the side window (stranski) z and y, the top window (tloris) x and z. Point and line lists count
 * from 1, while point slot 0 is drawn in a full draw whatever PointCount says.
 */
#include "view/projections.h"

#include <gtest/gtest.h>

#include "canvas_probe.h"
#include "fake_env.h"
#include "model/editor_state.h"

namespace {

// Narrows to the 16-bit fields and checks no index, so p must be a real slot; PointCount is left
// for the test to set.
void SetPoint(TSlika& pic, int p, int x, int y, int z)
{
    pic.X[p] = static_cast<int16_t>(x);
    pic.Y[p] = static_cast<int16_t>(y);
    pic.Z[p] = static_cast<int16_t>(z);
}

class ProjectionsTest : public ::testing::Test {
protected:
    void Draw() { DrawProjections(st, env, st.Pic); }

    EditorState st;
    FakeEnv env;
};

TEST_F(ProjectionsTest, EmptyPictureShowsPointZeroInEachWindow)
{
    Draw();
    for (Canvas* c : {&env.naris, &env.stranski, &env.tloris}) {
        ExpectBlock(*c, 114, 100);
        EXPECT_EQ(CountNot(*c, clWhite), 4);
    }
}

TEST_F(ProjectionsTest, EachWindowMapsItsTwoAxesAndCentres)
{
    st.OrthoScale = 1.0;
    st.CenterX = 4;
    st.CenterY = -6;
    st.CenterZ = 8;
    SetPoint(st.Pic, 0, 100, 100, 100);  // off every canvas's middle
    st.Pic.PointCount = 2;
    SetPoint(st.Pic, 1, 4, -6, 8);     // the centre
    // At scale 1 the offsets add straight to the middle (114, 100): the front block lands at 114 +
    // 10, 100 + 20.
    SetPoint(st.Pic, 2, 14, 14, 38);  // +10, +20, +30 from it
    Draw();
    ExpectBlock(env.naris, 114, 100);
    ExpectBlock(env.naris, 124, 120);
    ExpectBlock(env.stranski, 114, 100);
    ExpectBlock(env.stranski, 144, 120);
    ExpectBlock(env.tloris, 114, 100);
    ExpectBlock(env.tloris, 124, 130);
}

struct OriginCase {
    double scale;
    int centerX;
    int width;
    int x;
    int expected;
};

class ProjectionOrigin : public ProjectionsTest, public ::testing::WithParamInterface<OriginCase> {};

// The origin is rounded first, then the point. For the first case it is 100 - 50 = 50, and 50 +
// 50.5 = 100.5 goes to the even 100, where rounding halves up would give 101.
TEST_P(ProjectionOrigin, FrontAndTopWindowsRoundHalvesToEven)
{
    const OriginCase c = GetParam();
    st.OrthoScale = c.scale;
    st.CenterX = static_cast<int16_t>(c.centerX);
    env.naris.SetSize(c.width, 200);
    env.tloris.SetSize(c.width, 200);
    // Both y and z are moved because rows come from y in the front window and from z in the top
    // one.
    SetPoint(st.Pic, 0, 0, -150, -150);  // keep point 0 off row 100
    st.Pic.PointCount = 1;
    SetPoint(st.Pic, 1, c.x, 0, 0);
    Draw();
    ExpectBlock(env.naris, c.expected, 100);
    ExpectBlock(env.tloris, c.expected, 100);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProjectionOrigin,
                         ::testing::Values(OriginCase{0.5, 100, 200, 101, 100},  // Round(100.5)
                                           OriginCase{0.5, 100, 200, 100, 100},
                                           OriginCase{0.5, 100, 301, 100, 150},  // odd width
                                           OriginCase{0.5, 100, 303, 100, 151},  // W div 2 truncates
                                           OriginCase{0.5, 101, 200, 101, 100},  // ch = Round(49.5) = 50
                                           OriginCase{0.33, 0, 228, 300, 114 + 99},
                                           OriginCase{0.25, 0, 228, -100, 114 - 25}));

TEST_F(ProjectionsTest, ResizedWindowCentresOnItsNewSize)
{
    env.stranski.SetSize(400, 90);
    Draw();
    ExpectBlock(env.stranski, 200, 45);
    ExpectBlock(env.naris, 114, 100);
}

TEST_F(ProjectionsTest, LinesJoinTheProjectedEndsWithEachPen)
{
    st.OrthoScale = 1.0;
    st.Pic.PointCount = 2;
    SetPoint(st.Pic, 1, -20, 0, 0);
    SetPoint(st.Pic, 2, 20, 0, 0);
    st.Pic.LineCount = 1;
    st.Pic.Lines[1] = {1, 2};
    env.naris.pen.color = clRed;
    env.tloris.pen.color = clGreen;
    Draw();
    // The ends fall at 114 - 20 = 94 and 114 + 20 = 134; the end column itself is not checked.
    for (int x = 94; x < 134; ++x) {
        EXPECT_EQ(env.naris.Pixel(x, 100), clRed) << x;
        EXPECT_EQ(env.tloris.Pixel(x, 100), clGreen) << x;
    }
    // The side view sees both ends at z = 0: the line collapses.
    EXPECT_EQ(CountNot(env.stranski, clWhite), 4);
}

TEST_F(ProjectionsTest, ChangesNoPen)
{
    const Pen pen{clRed, 3, PenStyle::Dash, PenMode::NotXor};
    for (Canvas* c : {&env.naris, &env.stranski, &env.tloris}) c->pen = pen;
    st.Pic.PointCount = 1;
    Draw();
    for (Canvas* c : {&env.naris, &env.stranski, &env.tloris}) {
        EXPECT_EQ(c->pen.color, pen.color);
        EXPECT_EQ(c->pen.width, pen.width);
        EXPECT_EQ(c->pen.style, pen.style);
        EXPECT_EQ(c->pen.mode, pen.mode);
    }
}

// With a NotXor pen a second identical stroke restores the background, so a line drawn twice in
// one pass would vanish. The second Draw must therefore leave all canvases white, which also
// requires that a partial draw does not clear them first.
TEST_F(ProjectionsTest, PartialDrawTouchesOnlyTheSelectionAndDrawsEachLineOnce)
{
    st.OrthoScale = 1.0;
    SetPoint(st.Pic, 0, 0, -50, -50);
    st.Pic.PointCount = 3;
    SetPoint(st.Pic, 1, -30, 0, -30);
    SetPoint(st.Pic, 2, 30, 0, 30);
    SetPoint(st.Pic, 3, 0, 40, 40);  // not selected
    st.Pic.LineCount = 2;
    st.Pic.Lines[1] = {1, 2};
    st.Pic.Lines[2] = {2, 3};
    st.SelCount = 2;
    st.Sel[1] = 1;
    st.Sel[2] = 2;
    st.SelLineCount = 2;
    st.SelLines[1] = 1;  // both ends selected, listed once
    st.SelLines[2] = 2;
    st.PartialDraw = true;
    for (Canvas* c : {&env.naris, &env.stranski, &env.tloris}) c->pen.mode = PenMode::NotXor;

    Draw();
    EXPECT_EQ(env.naris.Pixel(114, 100), clBlack);  // on line 1
    EXPECT_EQ(env.naris.Pixel(114, 50), clWhite);   // point 0 untouched
    EXPECT_EQ(env.naris.Pixel(114, 140), clWhite);  // point 3 has no block
    Draw();
    for (Canvas* c : {&env.naris, &env.stranski, &env.tloris}) EXPECT_EQ(CountNot(*c, clWhite), 0);
}

TEST_F(ProjectionsTest, IndicesOutsideTheRecordAreSkipped)
{
    st.Pic.PointCount = 30000;
    st.Pic.LineCount = 30000;
    st.Pic.Lines[1] = {1, 4000};
    st.Pic.Lines[2] = {-1, 1};
    Draw();  // every slot sits at the middle: one block per window
    EXPECT_EQ(CountNot(env.naris, clWhite), 4);

    st.PartialDraw = true;
    st.SelCount = 3;
    st.Sel[1] = -4;
    st.Sel[2] = 801;
    // The last usable slot, and the only selected entry that may draw; its zero coordinates put
    // the block at the middle.
    st.Sel[3] = 800;
    st.SelLineCount = -1;
    // Without this the block from the full draw would still be there and could satisfy the count.
    env.naris.Clear();
    Draw();
    EXPECT_EQ(CountNot(env.naris, clWhite), 4);
}

}  // namespace
