// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/view/mainview.h"

#include <gtest/gtest.h>

#include "canvas_probe.h"
#include "core/model/editor_state.h"
#include "stand_ins.h"

namespace {

// FakeWindow's design size: (684 - 175) div 2 and (386 - 21 + 33) div 2.
constexpr int Mx = 254;
constexpr int My = 199;

// Slot 0 is the orientation point and the figure's points start at slot 1. PointCount is left
// alone, so the caller sets it as well; a slot above the count is stored but not projected.
void SetPoint(TSlika& pic, int p, int x, int y, int z)
{
    pic.X[p] = static_cast<int16_t>(x);
    pic.Y[p] = static_cast<int16_t>(y);
    pic.Z[p] = static_cast<int16_t>(z);
}

// The count goes up before the store, so the first line lands in Lines[1] and slot 0 stays unused.
// The indices are not checked, which lets a later test store ends such as 900 and -3.
void AddLine(TSlika& pic, int a, int b)
{
    ++pic.LineCount;
    pic.Lines[pic.LineCount] = {static_cast<int16_t>(a), static_cast<int16_t>(b)};
}

class MainViewTest : public ::testing::Test {
protected:
    Canvas& main() { return env.surface.main; }
    // Nothing is cleared first, so successive calls draw over each other on the same canvas. The
    // white pass and the NotXor test depend on that.
    void Draw(TSlika& pic) { DrawMainView(st, env.surface, pic); }

    EditorState st;
    FakeWindow env;
};

TEST_F(MainViewTest, ZoomOnePlacesPointsAroundTheMiddle)
{
    TSlika& pic = st.Pic;
    pic.PointCount = 2;
    SetPoint(pic, 1, 10, 20, 0);
    SetPoint(pic, 2, 0, 0, 100);  // 100 k = 35.36
    AddLine(pic, 1, 2);
    env.surface.showPoints = true;
    Draw(pic);

    EXPECT_EQ(st.OriginX, Mx);
    EXPECT_EQ(st.OriginY, My);
    EXPECT_EQ(pic.ScreenX[1], Mx + 10);
    EXPECT_EQ(pic.ScreenY[1], My + 20);
    EXPECT_EQ(pic.ScreenX[2], Mx + 35);
    EXPECT_EQ(pic.ScreenY[2], My - 35);
    // The line starts at this marker's centre, yet the probe wants white there, so markers have to
    // be filled and painted after the lines.
    ExpectMarker(main(), Mx + 10, My + 20, 2, clBlack);
    ExpectMarker(main(), Mx + 35, My - 35, 2, clBlack);
}

struct ZoomCase {
    double zoom;
    // Screen pixels, not scaled by the zoom: the origin is Mx - panX at any zoom. With zoom 8, pan
    // 10 and x -4 the point lands at 254 - 10 - 32 = 212.
    int panX;
    int x;
    int expected;  // screen x
};

class MainViewZoom : public MainViewTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(MainViewZoom, ScalesAboutTheOriginRoundingHalvesToEven)
{
    const ZoomCase c = GetParam();
    st.Zoom = c.zoom;
    st.PanX = static_cast<int16_t>(c.panX);
    st.Pic.PointCount = 1;
    SetPoint(st.Pic, 1, c.x, 0, 0);
    env.surface.showPoints = true;
    Draw(st.Pic);
    EXPECT_EQ(st.OriginX, Mx - c.panX);
    EXPECT_EQ(st.Pic.ScreenX[1], c.expected);
    ExpectMarker(main(), c.expected, My, 2, clBlack);
}

// The pan of Mx - 200 puts the origin at 200, so x = 3 and x = 5 at zoom 0.5 fall on 201.5 and
// 202.5. Both must give 202: truncating would turn the first into 201, and rounding halves up
// would turn the second into 203.
INSTANTIATE_TEST_SUITE_P(Cases, MainViewZoom,
                         ::testing::Values(ZoomCase{2.0, 0, 3, Mx + 6}, ZoomCase{0.5, Mx - 200, 3, 202},  // 201.5
                                           ZoomCase{0.5, Mx - 200, 5, 202},                               // 202.5
                                           ZoomCase{8.0, 10, -4, Mx - 10 - 32}));

TEST_F(MainViewTest, AutoCenterKeepsTheCentreInTheMiddleAtEveryZoom)
{
    st.CenterX = 37;
    st.CenterY = -21;
    st.CenterZ = 55;
    st.Pic.PointCount = 1;
    SetPoint(st.Pic, 1, 37, -21, 55);
    st.PanX = 500;  // ignored while centred
    // Called once, before the zoom changes, so each Draw has to work out the origin again from the
    // centre and the current zoom. The tolerance of one pixel below leaves room for rounding.
    CenterView(st);
    ASSERT_TRUE(st.AutoCenter);
    for (double zoom : {8.0, 4.0, 2.0, 1.0, 0.5, 0.25, 0.125}) {
        st.Zoom = zoom;
        Draw(st.Pic);
        EXPECT_NEAR(st.Pic.ScreenX[1], Mx, 1) << zoom;
        EXPECT_NEAR(st.Pic.ScreenY[1], My, 1) << zoom;
    }
}

TEST_F(MainViewTest, LinesUseTheCallersPenAndExcludeTheEndPixel)
{
    st.Pic.PointCount = 2;
    SetPoint(st.Pic, 1, 0, 0, 0);
    SetPoint(st.Pic, 2, 10, 0, 0);
    AddLine(st.Pic, 1, 2);
    main().pen.color = clGreen;
    Draw(st.Pic);
    for (int x = Mx; x < Mx + 10; ++x) EXPECT_EQ(main().Pixel(x, My), clGreen) << x;
    EXPECT_EQ(main().Pixel(Mx + 10, My), clWhite);
    // The line covers Mx to Mx + 9; a total of exactly 10 also rules out stray pixels elsewhere.
    EXPECT_EQ(CountNot(main(), clWhite), 10);
    EXPECT_EQ(main().pen.color, clGreen);  // no markers, pen untouched
}

TEST_F(MainViewTest, MarkersOffDrawsNoPointsButStillProjects)
{
    st.Pic.PointCount = 3;
    SetPoint(st.Pic, 1, 5, 5, 0);
    SetPoint(st.Pic, 2, -40, 8, 0);
    SetPoint(st.Pic, 3, 60, 0, 20);
    st.SelCount = 1;
    st.Sel[1] = 2;
    // Not centred is the state in which the orientation point would get its marker, so here it is
    // showPoints alone that holds it back, along with the selection outline.
    env.surface.orientCentred = false;
    env.surface.showPoints = false;
    Draw(st.Pic);
    EXPECT_EQ(CountNot(main(), clWhite), 0);
    EXPECT_EQ(st.Pic.ScreenX[2], Mx - 40);
    EXPECT_EQ(st.Pic.ScreenX[0], Mx);
}

TEST_F(MainViewTest, OrientationMarkerOnlyWhenNotCentred)
{
    env.surface.showPoints = true;
    env.surface.orientCentred = true;
    SetPoint(st.Pic, 0, 20, 10, 0);
    Draw(st.Pic);  // empty picture, centred: nothing at all
    EXPECT_EQ(CountNot(main(), clWhite), 0);
    EXPECT_EQ(st.Pic.ScreenX[0], Mx + 20);  // still projected

    env.surface.orientCentred = false;
    Draw(st.Pic);
    ExpectMarker(main(), Mx + 20, My + 10, 3, clBlue);
    // Half-size 3 gives a 6 by 6 outline: four sides of 6 less the four corners counted twice, 20
    // pixels.
    EXPECT_EQ(CountOf(main(), clBlue), 6 * 4 - 4);
    EXPECT_EQ(CountNot(main(), clWhite), CountOf(main(), clBlue));
    EXPECT_EQ(main().pen.color, clBlack);  // the black step still sets the pen
}

TEST_F(MainViewTest, SelectionGetsAWideRedOutlineAndLeavesThePenRed)
{
    st.Pic.PointCount = 2;
    SetPoint(st.Pic, 1, 0, 0, 0);
    SetPoint(st.Pic, 2, 30, 0, 0);
    st.SelCount = 1;
    st.Sel[1] = 2;
    env.surface.showPoints = true;
    Draw(st.Pic);
    ExpectMarker(main(), Mx, My, 2, clBlack);
    // Width 2 puts one ring outside the box and one on it.
    EXPECT_EQ(main().Pixel(Mx + 30 - 3, My - 3), clRed);
    EXPECT_EQ(main().Pixel(Mx + 30 - 2, My - 2), clRed);
    EXPECT_EQ(main().Pixel(Mx + 30 + 2, My + 2), clRed);
    EXPECT_EQ(main().Pixel(Mx + 30, My), clWhite);
    EXPECT_EQ(main().Pixel(Mx + 30 + 3, My + 3), clWhite);
    // The width goes back to 1 but the colour stays red. Lines are drawn in the caller's pen, so a
    // caller must set the colour again before the next pass.
    EXPECT_EQ(main().pen.color, clRed);
    EXPECT_EQ(main().pen.width, 1);
}

TEST_F(MainViewTest, WhitePassErasesLinesAndEveryMarker)
{
    TSlika& pic = st.Pic;
    pic.PointCount = 4;
    SetPoint(pic, 0, 3, 3, 3);
    SetPoint(pic, 1, -20, -20, 0);
    SetPoint(pic, 2, 40, -10, 30);
    SetPoint(pic, 3, 15, 35, -20);
    SetPoint(pic, 4, 0, 0, 0);
    AddLine(pic, 1, 2);
    AddLine(pic, 2, 3);
    AddLine(pic, 3, 4);
    st.SelCount = 2;
    st.Sel[1] = 3;
    st.Sel[2] = 1;
    env.surface.showPoints = true;
    env.surface.orientCentred = false;

    main().pen.color = clBlack;
    Draw(pic);
    // These three counts prove that lines, selection and orientation marker were really drawn;
    // without them the final zero could pass on a canvas that was never touched.
    EXPECT_GT(CountOf(main(), clBlue), 0);
    EXPECT_GT(CountOf(main(), clRed), 0);
    EXPECT_GT(CountOf(main(), clBlack), 0);

    // A white pen turns the whole pass into an eraser, markers included, in place of their own
    // blue, black and red. It works because the points, zoom and selection are the same as in the
    // first pass.
    main().pen.color = clWhite;
    Draw(pic);
    EXPECT_EQ(CountNot(main(), clWhite), 0);
    EXPECT_EQ(main().pen.color, clWhite);
    EXPECT_EQ(main().pen.width, 1);
}

class PartialDrawTest : public MainViewTest {
protected:
    // A full draw first fills the screen slots that a partial draw reuses for unselected points.
    // The canvas is then cleared so that later pixels come from the partial pass, and the copy is
    // taken last so that it holds the projected positions.
    void SetUp() override
    {
        TSlika& pic = st.Pic;
        pic.PointCount = 3;
        SetPoint(pic, 1, 0, 0, 0);
        SetPoint(pic, 2, 40, 0, 0);
        SetPoint(pic, 3, 40, 40, 0);
        AddLine(pic, 1, 2);
        AddLine(pic, 2, 3);
        AddLine(pic, 3, 1);
        env.surface.showPoints = true;
        Draw(pic);
        main().Clear();
        old = pic;
    }
    TSlika old;
};

TEST_F(PartialDrawTest, ProjectsOnlyTheSelectionAndDrawsOnlyItsLines)
{
    TSlika& pic = st.Pic;
    pic.X[2] = 50;
    pic.X[3] = 90;  // moved but not selected: keeps its old screen position
    st.SelCount = 1;
    st.Sel[1] = 2;
    st.SelLineCount = 2;
    st.SelLines[1] = 1;
    st.SelLines[2] = 2;
    st.PartialDraw = true;
    Draw(pic);

    EXPECT_EQ(pic.ScreenX[2], Mx + 50);
    EXPECT_EQ(pic.ScreenX[3], old.ScreenX[3]);
    EXPECT_EQ(pic.ScreenX[1], old.ScreenX[1]);
    // Line 1 runs to the new place, line 2 from it to 3's old place.
    EXPECT_EQ(main().Pixel(Mx + 45, My), clBlack);
    EXPECT_EQ(main().Pixel(Mx + 45, My + 20), clBlack);
    // Line 3 (1 to 3) is not drawn, nor any marker.
    EXPECT_EQ(main().Pixel(Mx + 20, My + 20), clWhite);
    EXPECT_EQ(main().Pixel(Mx - 2, My - 2), clWhite);
}

TEST_F(PartialDrawTest, NotXorTwiceRestoresTheCanvas)
{
    st.SelCount = 2;
    st.Sel[1] = 1;
    st.Sel[2] = 2;
    st.SelLineCount = 3;  // line 1 has both ends selected, listed once
    st.SelLines[1] = 1;
    st.SelLines[2] = 2;
    st.SelLines[3] = 3;
    st.PartialDraw = true;
    main().pen.mode = PenMode::NotXor;
    Draw(st.Pic);
    EXPECT_EQ(main().Pixel(Mx + 20, My), clBlack);
    // The same lines at the same places flip each pixel as often as the first pass did, so even
    // pixels shared by two lines return to white.
    Draw(st.Pic);
    EXPECT_EQ(CountNot(main(), clWhite), 0);
}

TEST_F(MainViewTest, EmptyPictureDrawsNothingWithoutOrientationMarker)
{
    env.surface.showPoints = true;
    // orientCentred keeps the fixture's starting value, which has to be on, or point 0 would get
    // its blue marker.
    Draw(st.Pic);
    EXPECT_EQ(CountNot(main(), clWhite), 0);
}

TEST_F(MainViewTest, StoredLinesBeyondTheCountUseTheSlotsAndBadIndicesAreSkipped)
{
    TSlika& pic = st.Pic;
    pic.PointCount = 1;
    SetPoint(pic, 1, 0, 0, 0);
    pic.ScreenX[5] = static_cast<int16_t>(Mx);  // stale slot above the count
    pic.ScreenY[5] = static_cast<int16_t>(My + 12);
    AddLine(pic, 1, 5);
    AddLine(pic, 1, 900);  // outside the record
    AddLine(pic, -3, 1);
    Draw(pic);
    for (int y = My; y < My + 12; ++y) EXPECT_EQ(main().Pixel(Mx, y), clBlack) << y;
    // Twelve pixels are the line from point 1 down to slot 5, without its end pixel, so the lines
    // with ends 900 and -3 added nothing.
    EXPECT_EQ(CountNot(main(), clWhite), 12);
}

TEST_F(MainViewTest, CountsAndListsOutsideTheArraysAreClamped)
{
    TSlika& pic = st.Pic;
    pic.PointCount = 30000;
    pic.LineCount = -4;
    st.SelCount = 30000;
    st.SelLineCount = 30000;
    st.Sel[1] = 900;
    st.Sel[2] = -1;
    st.SelLines[1] = 0;
    st.SelLines[2] = 5000;
    env.surface.showPoints = true;
    Draw(pic);  // all 801 slots projected, all markers drawn
    // The last slot holds a point at zero, which projects onto the origin, so the count was cut to
    // MaxPoints and not ignored.
    EXPECT_EQ(pic.ScreenX[MaxPoints], Mx);
    st.PartialDraw = true;
    Draw(pic);
    pic.PointCount = -7;
    st.SelCount = -2;
    st.PartialDraw = false;
    main().Clear();
    Draw(pic);  // point 0 only, no figure markers
    EXPECT_EQ(CountNot(main(), clWhite), 0);
}

TEST_F(MainViewTest, RedrawAllWhitensTheWholeMainCanvasWhateverThePen)
{
    main().pen.color = clRed;
    main().Rectangle(0, 0, main().Width(), main().Height());
    main().Rectangle(300, 100, 320, 140);
    // A clear made with this pen as it stands would be dashed and would combine with the old
    // pixels, so RedrawAll has to set mode and style for its own clear.
    main().pen = Pen{clWhite, 1, PenStyle::Dash, PenMode::NotXor};
    st.Pic.PointCount = 2;
    SetPoint(st.Pic, 1, 0, 0, 0);
    SetPoint(st.Pic, 2, 0, 10, 0);
    AddLine(st.Pic, 1, 2);
    RedrawAll(st, env.surface);

    // The clear is solid even under a dashed pen; the lines keep the style.
    EXPECT_EQ(CountOf(main(), clRed), 0);
    EXPECT_EQ(CountOf(main(), clBlack), 7);  // 6 on, 3 off, 1 on
    EXPECT_EQ(CountNot(main(), clWhite), 7);
    EXPECT_EQ(main().Pixel(Mx, My), clBlack);
    EXPECT_EQ(main().pen.color, clBlack);
    EXPECT_EQ(main().pen.mode, PenMode::Copy);
    EXPECT_EQ(main().pen.style, PenStyle::Dash);
}

TEST_F(MainViewTest, RedrawAllLeavesHiddenProjectionWindowsAlone)
{
    env.surface.projectionsShown = false;
    env.surface.naris.pen.color = clGreen;
    env.surface.naris.Rectangle(10, 10, 20, 20);
    // Counted before the redraw, because the green frame must survive it unchanged. The other two
    // canvases start blank, so zero there shows that no block was drawn either.
    const int before = CountNot(env.surface.naris, clWhite);
    RedrawAll(st, env.surface);
    EXPECT_EQ(CountNot(env.surface.naris, clWhite), before);
    EXPECT_EQ(CountNot(env.surface.stranski, clWhite), 0);
    EXPECT_EQ(CountNot(env.surface.tloris, clWhite), 0);
}

TEST_F(MainViewTest, RedrawAllClearsEachShownWindowOverItsOwnSize)
{
    env.surface.projectionsShown = true;
    // A size unlike the other windows' makes a clear with a borrowed size show up as leftover red
    // from the frame along the edges.
    env.surface.stranski.SetSize(301, 151);
    for (Canvas* c : {&env.surface.naris, &env.surface.stranski, &env.surface.tloris}) {
        c->pen.color = clRed;
        c->Rectangle(0, 0, c->Width(), c->Height());
        c->Rectangle(5, 5, 60, 60);
        c->pen = Pen{clBlack, 1, PenStyle::Solid, PenMode::NotXor};
    }
    RedrawAll(st, env.surface);
    // Only point 0's block at each window's own middle remains.
    for (Canvas* c : {&env.surface.naris, &env.surface.stranski, &env.surface.tloris}) {
        EXPECT_EQ(CountNot(*c, clWhite), 4);
        ExpectBlock(*c, c->Width() / 2, c->Height() / 2);
        EXPECT_EQ(c->pen.mode, PenMode::Copy);
    }
    // Integer halves of 301 and 151 give (150, 75), the lower right pixel of the 2x2 block, which
    // covers 149..150 by 74..75.
    ExpectBlock(env.surface.stranski, 150, 75);
}

}  // namespace
