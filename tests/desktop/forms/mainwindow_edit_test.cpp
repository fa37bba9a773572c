// SPDX-License-Identifier: GPL-3.0-or-later
// Editing in the real main window with real mouse events and tool buttons.
#include <QLabel>

#include "main_fixture.h"

namespace {

// Tests act through the mouse and the tool buttons and then compare main->st with what the gesture
// should have made. Clicks on a point go through Screen(), so they follow the point after the view
// has been centred or panned.
class EditTest : public MainWindowTest {
protected:
    // The pixel position stored at the last layout, not one worked out anew: a value kept from
    // before a pan, zoom or tool change may be out of date. Index 0 is the orientation point.
    QPoint Screen(int p) const { return {main->st.Pic.ScreenX[p], main->st.Pic.ScreenY[p]}; }
    // Two chains drawn with the line tool: 1-2-3 and, after the tool went up
    // and down again, 4-5.
    void TwoChains()
    {
        const QPoint m = Middle();
        Click(main->LineToolButton);
        Drag(m + QPoint(-60, 0), m + QPoint(-20, 0));
        // With the tool still down this drag carries on from point 2, so the two drags make three
        // points and not four.
        Drag(m + QPoint(-20, 0), m + QPoint(-20, 40));
        // Up and down again ends the chain; without this pair of clicks the next drag would belong
        // to the first chain.
        Click(main->LineToolButton);
        Click(main->LineToolButton);
        Drag(m + QPoint(20, 0), m + QPoint(60, 0));
        Click(main->LineToolButton);
    }
};

TEST_F(EditTest, LineChainsStartAnewWhenTheToolGoesDownAgain)
{
    TwoChains();
    const TSlika& p = main->st.Pic;
    ASSERT_EQ(p.PointCount, 5);
    // Two lines in the first chain and one in the second. A line between points 3 and 4 would make
    // it four.
    ASSERT_EQ(p.LineCount, 3);
    EXPECT_EQ(p.Lines[1], (TCrta{1, 2}));
    EXPECT_EQ(p.Lines[2], (TCrta{2, 3}));
    EXPECT_EQ(p.Lines[3], (TCrta{4, 5})) << "no line joins the two chains";
    EXPECT_EQ(main->StatusLabel->text(), "");
}

TEST_F(EditTest, ClickSelectsAndDragMovesThePointAndItsLines)
{
    TwoChains();
    main->ShowPointsButton->click();  // markers on
    // Taken after the tool went up, since that centres the view. The old x is kept as well,
    // because the move is checked as a difference.
    const QPoint from = Screen(5);
    const int x5 = main->st.Pic.X[5];
    QTest::mousePress(main->DrawArea, Qt::LeftButton, {}, from);
    // The press alone selects the point, before any move.
    EXPECT_EQ(main->st.SelCount, 1);
    EXPECT_EQ(main->st.Sel[1], 5);
    QTest::mouseMove(main->DrawArea, from + QPoint(10, 0));
    EXPECT_EQ(main->StatusLabel->text(), "Za pomikanje v globino uporablja Ctrl + miska.");
    EXPECT_EQ(At(from.x() + 5, from.y()), clBlack) << "the line to where the first move took the point";
    // The line now falls from point 4, 40 pixels left of the press, to a spot 10 right and 25
    // down. Twenty pixels left of the press it is 25 * 20 / 50 = 10 pixels below the old row, so
    // the old row must be white on both sides of the press.
    QTest::mouseMove(main->DrawArea, from + QPoint(10, 25));
    EXPECT_EQ(At(from.x() + 5, from.y()), clWhite) << "erased by the next move";
    EXPECT_EQ(At(from.x() - 20, from.y()), clWhite);
    QTest::mouseMove(main->DrawArea, from + QPoint(30, 0));
    QTest::mouseRelease(main->DrawArea, Qt::LeftButton, {}, from + QPoint(30, 0));
    // The moves went to 10, 10 and 30 pixels, and the point ends at 30: each move counts from the
    // press and is not added to the one before.
    EXPECT_EQ(main->st.Pic.X[5], x5 + 30);
    // The release commits the drag, so the reference picture holds the moved point too.
    EXPECT_EQ(main->st.PicRef, main->st.Pic);
    EXPECT_TRUE(main->st.Modified);
    EXPECT_EQ(At(Screen(5).x() + 1, Screen(5).y() + 1), clRed) << "the selection's marker";
}

TEST_F(EditTest, RectangleSelectionThenDeleteRemovesPointsAndTheirLines)
{
    TwoChains();
    Click(main->BoxSelectButton);
    // The margin of 5 pixels matters, because a point on the rectangle's border is not selected.
    const QPoint a = Screen(4) - QPoint(5, 5), b = Screen(5) + QPoint(5, 5);
    Drag(a, b);
    EXPECT_EQ(main->st.SelCount, 2);
    Click(main->BoxSelectButton);
    Click(main->DeletePointButton);
    EXPECT_EQ(main->st.Pic.PointCount, 3);
    EXPECT_EQ(main->st.Pic.LineCount, 2);
    // The selection holds point numbers, and 4 and 5 no longer exist after the deletion, so it
    // must be emptied along with them.
    EXPECT_EQ(main->st.SelCount, 0);
}

// Shift on a point that is not yet selected adds it. The new line runs from the point selected
// first to the second, {3, 4}, and deleting with the same two selected takes away that line and no
// other.
TEST_F(EditTest, JoinAndDeleteLinesWorkOnTheSelectionOrder)
{
    TwoChains();
    QTest::mouseClick(main->DrawArea, Qt::LeftButton, {}, Screen(3));
    QTest::mouseClick(main->DrawArea, Qt::LeftButton, Qt::ShiftModifier, Screen(4));
    ASSERT_EQ(main->st.SelCount, 2);
    Click(main->NewLineButton);
    EXPECT_EQ(main->st.Pic.LineCount, 4);
    EXPECT_EQ(main->st.Pic.Lines[4], (TCrta{3, 4}));
    Click(main->DeleteLineButton);
    EXPECT_EQ(main->st.Pic.LineCount, 3);
}

TEST_F(EditTest, RightButtonPansAndTheCentreButtonTakesItBack)
{
    TwoChains();  // the line tool's release centred the view
    const QPoint m = Middle();
    // Kept as a value, so that the end of the test can tell whether the centre button brings the
    // view back to exactly this place.
    const QPoint p1 = Screen(1);
    QTest::mouseClick(main->DrawArea, Qt::RightButton, {}, p1);
    EXPECT_FALSE(main->st.AutoCenter);
    EXPECT_EQ(Screen(1), m) << "the spot under the cursor moves to the middle";
    Click(main->CenterButton);
    EXPECT_TRUE(main->st.AutoCenter);
    EXPECT_EQ(Screen(1), p1);
}

TEST_F(EditTest, NewPointsGoWhereClickedAndTheToolRecentresOnRelease)
{
    Click(main->NewPointButton);
    const QPoint m = Middle();
    QTest::mouseClick(main->DrawArea, Qt::LeftButton, {}, m + QPoint(12, -8));
    QTest::mouseClick(main->DrawArea, Qt::LeftButton, {}, m + QPoint(-4, 30));
    EXPECT_EQ(main->st.Pic.PointCount, 2);
    // In an empty picture at zoom 1 the middle of the area is the picture's origin, so offsets in
    // pixels are the coordinates.
    EXPECT_EQ(main->st.Pic.X[1], 12);
    EXPECT_EQ(main->st.Pic.Y[2], 30);
    EXPECT_TRUE(main->st.Modified) << "placed points are unsaved";
    Click(main->NewPointButton);
    // When the tool goes up, point 0 moves to the mean of the points: (12 - 4) / 2 = 4 and (-8 +
    // 30) / 2 = 11.
    EXPECT_EQ(main->st.Pic.X[0], 4);
    EXPECT_EQ(main->st.Pic.Y[0], 11);
}

}  // namespace

namespace {

// Points placed straight into the picture and drawn, the view at rest:
// picture (x, y, 0) is at Middle() + (x, y).
class PlacedPointsTest : public EditTest {
protected:
    // Adds to the points already there and does not clear them. The commit makes the placed points
    // the state that later edits start from, and the layout gives them their screen positions.
    void Place(std::initializer_list<std::array<int, 3>> points)
    {
        TSlika& p = main->st.Pic;
        for (const auto& q : points) {
            ++p.PointCount;
            p.X[p.PointCount] = static_cast<int16_t>(q[0]);
            p.Y[p.PointCount] = static_cast<int16_t>(q[1]);
            p.Z[p.PointCount] = static_cast<int16_t>(q[2]);
        }
        CommitPicture(main->st);
        main->LayOutPanels();
    }
    // Hides the fixture's At, which reads a pixel's colour; a test that needs the colour has to
    // name MainWindowTest::At. It holds at zoom 1 with the view at rest, as neither zoom nor pan
    // enters the sum.
    QPoint At(int x, int y) const { return Middle() + QPoint(x, y); }
    // Entries of Sel count from 1, and the result keeps the order in which the points were
    // selected.
    std::vector<int> Selection() const
    {
        return {main->st.Sel.begin() + 1, main->st.Sel.begin() + 1 + main->st.SelCount};
    }
};

// The two pixels are counted along each axis: point 2 lies 1 across and 2 down from the click,
// about 2.2 away in a straight line, and is still taken.
TEST_F(PlacedPointsTest, PressSelectsEveryPointWithinTwoPixelsAndShiftCtrlKeepOrRemove)
{
    Place({{0, 0, 0}, {1, 2, 0}, {3, 0, 0}, {40, 0, 0}});
    QTest::mouseClick(main->DrawArea, Qt::LeftButton, {}, At(0, 0));
    EXPECT_EQ(Selection(), (std::vector<int>{1, 2})) << "the point 3 pixels away stays out";
    QTest::mouseClick(main->DrawArea, Qt::LeftButton, Qt::ControlModifier, At(40, 0));
    EXPECT_EQ(Selection(), (std::vector<int>{1, 2, 4}));
    QTest::mouseClick(main->DrawArea, Qt::LeftButton, Qt::ShiftModifier, At(1, 2));
    EXPECT_EQ(Selection(), (std::vector<int>{2, 4})) << "Shift removes only the first entry hit";
    QTest::mouseClick(main->DrawArea, Qt::LeftButton, Qt::ControlModifier, At(100, 100));
    EXPECT_EQ(Selection(), (std::vector<int>{2, 4})) << "Ctrl on empty space keeps the selection";
    QTest::mouseClick(main->DrawArea, Qt::LeftButton, {}, At(100, 100));
    EXPECT_TRUE(Selection().empty());
}

TEST_F(PlacedPointsTest, DragsFollowTheZoomAndCtrlMovesInDepth)
{
    Place({{10, 10, 0}});
    QTest::mouseClick(main->ZoomInButton, Qt::LeftButton);  // zoom 2
    const QPoint p = Screen(1);
    QTest::mousePress(main->DrawArea, Qt::LeftButton, {}, p);
    QTest::mouseMove(main->DrawArea, p + QPoint(10, 0));
    QTest::mouseRelease(main->DrawArea, Qt::LeftButton, {}, p + QPoint(10, 0));
    EXPECT_EQ(main->st.Pic.X[1], 15) << "10 pixels at zoom 2 are 5 units";

    const QPoint q = Screen(1);
    QTest::mousePress(main->DrawArea, Qt::LeftButton, Qt::ControlModifier, q);
    MoveHolding(q + QPoint(0, -4), Qt::ControlModifier);
    EXPECT_EQ(main->st.Pic.Z[1], 4);
    // The offset (5, -6) at zoom 2 is 2.5 and -3 units from the place at the press, (15, 10): y
    // becomes 7 and x is expected at 17. The depth reached so far stays.
    MoveHolding(q + QPoint(5, -6), {});  // Ctrl let go: only x and y, from the press
    EXPECT_EQ(main->st.Pic.Z[1], 4);
    EXPECT_EQ(main->st.Pic.X[1], 17);
    EXPECT_EQ(main->st.Pic.Y[1], 7);
    // Depth also counts from the press: 10 pixels up give 10, not 10 added to the 4 already
    // reached. x and y keep what the move without Ctrl gave them.
    MoveHolding(q + QPoint(0, -10), Qt::ControlModifier);  // only z again
    QTest::mouseRelease(main->DrawArea, Qt::LeftButton, Qt::ControlModifier, q + QPoint(0, -10));
    EXPECT_EQ(main->st.Pic.Z[1], 10) << "10 pixels up raise z by 10 at any zoom";
    EXPECT_EQ(main->st.Pic.X[1], 17);
    EXPECT_EQ(main->st.Pic.Y[1], 7);
}

TEST_F(PlacedPointsTest, RectangleSelectsOnlyStrictlyInsideAndOnlyTowardsTheLowerRight)
{
    Place({{10, 10, 0}, {20, 20, 0}, {30, 30, 0}});
    Click(main->BoxSelectButton);
    // Drawn the other way, this rectangle would hold points 1 and 2, so an empty selection shows
    // that the direction counts.
    Drag(At(30, 30), At(5, 5));  // towards the upper left
    EXPECT_TRUE(Selection().empty());
    Drag(At(10, 5), At(30, 25));  // point 1 on the left border, 3 below
    EXPECT_EQ(Selection(), (std::vector<int>{2}));
}

// Point 0 lies midway between the two points, at (0, 0), exactly where the first click lands. It
// is refused there while it is kept at the centre, and once the item is unchecked it can be
// selected under the number 0.
TEST_F(PlacedPointsTest, OrientationPointIsSelectableOnlyWhenNotKeptAtTheCentre)
{
    Place({{-20, 0, 0}, {20, 0, 0}});  // point 0 at the origin
    QTest::mouseClick(main->DrawArea, Qt::LeftButton, {}, At(0, 0));
    EXPECT_TRUE(Selection().empty());
    main->OrientCentredAction->trigger();  // unchecked: point 0 stays where it is
    EXPECT_FALSE(main->OrientCentredAction->isChecked());
    main->ShowPointsButton->click();
    EXPECT_EQ(MainWindowTest::At(Screen(0).x() - 3, Screen(0).y()), clBlue) << "its own blue marker";
    QTest::mouseClick(main->DrawArea, Qt::LeftButton, {}, Screen(0));
    EXPECT_EQ(Selection(), (std::vector<int>{0}));
}

TEST_F(PlacedPointsTest, RightReleaseDuringASquareEndsItWithoutTrace)
{
    Place({{0, 0, 0}});
    Click(main->SquareToolButton);
    // Taken with the tool already down, so that the later comparison sees just what the gesture
    // left behind.
    const QImage before = main->DrawArea->canvas().Image().copy();
    const TSlika pic = main->st.Pic;
    QTest::mousePress(main->DrawArea, Qt::LeftButton, {}, At(10, 10));
    QTest::mouseMove(main->DrawArea, At(40, 30));
    // The other button's release ends the gesture while the left one is still held. The move and
    // the left release that follow must then neither draw nor add points.
    QTest::mouseRelease(main->DrawArea, Qt::RightButton, {}, At(40, 30));
    QTest::mouseMove(main->DrawArea, At(50, 50));
    QTest::mouseRelease(main->DrawArea, Qt::LeftButton, {}, At(50, 50));
    EXPECT_EQ(main->st.Pic.PointCount, pic.PointCount);
    EXPECT_EQ(main->st.Pic.LineCount, pic.LineCount);
    EXPECT_EQ(main->DrawArea->canvas().Image(), before) << "the rubber band is gone";
}

TEST_F(PlacedPointsTest, PolygonFromTheExampleAndDrawnToTheLeft)
{
    struct Case {
        QPoint press, release;
        const char* corners;
        std::vector<std::array<int, 2>> points;
    };
    // In the first case the box has its centre at (0, 0) and a radius of 10; the corners start at
    // the right and go round by 360 / 4 = 90 degrees, the first repeated at the end. In the third
    // the width of 20 alone sets the size: the box reaches from (-20, -20) to (0, 0), its centre
    // is (-10, -10), and the corners start at the left.
    const Case cases[] = {
        {{-10, -10}, {10, 10}, "4", {{10, 0}, {0, 10}, {-10, 0}, {0, -10}, {10, 0}}},
        {{-10, -10}, {10, 10}, "1", {{10, 0}, {10, 0}}},
        // To the left of the press the box lies above and to the left, whatever the height.
        {{0, 0}, {-20, 35}, "2", {{-20, -10}, {0, -10}, {-20, -10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.corners);
        // Each case starts from an empty picture, since the points are compared by number from 1.
        main->st.Pic.PointCount = main->st.Pic.LineCount = 0;
        CommitPicture(main->st);
        main->LayOutPanels();
        Click(main->PolygonToolButton);
        dialogs->ExpectInput(std::string(c.corners));
        Drag(At(c.press.x(), c.press.y()), At(c.release.x(), c.release.y()));
        Click(main->PolygonToolButton);
        const TSlika& p = main->st.Pic;
        ASSERT_EQ(p.PointCount, static_cast<int>(c.points.size()));
        EXPECT_EQ(p.LineCount, p.PointCount - 1);
        for (int i = 0; i < p.PointCount; ++i)
            EXPECT_EQ((std::array<int, 2>{p.X[i + 1], p.Y[i + 1]}), c.points[static_cast<size_t>(i)]) << i;
    }
}

TEST_F(PlacedPointsTest, FullPictureRefusesNewPointsAndJoinsWithAMessage)
{
    TSlika& p = main->st.Pic;
    // Raising the count alone is enough to bring the picture to one point below its limit.
    p.PointCount = MaxPoints - 1;
    CommitPicture(main->st);
    main->LayOutPanels();
    Click(main->NewPointButton);
    QTest::mouseClick(main->DrawArea, Qt::LeftButton, {}, At(5, 5));
    EXPECT_EQ(p.PointCount, MaxPoints) << "one below the limit still fits";
    dialogs->ExpectInformation("Slika je polna: najvec 800 tock in 1600 crt.");
    QTest::mouseClick(main->DrawArea, Qt::LeftButton, {}, At(6, 6));
    EXPECT_EQ(p.PointCount, MaxPoints);
    Click(main->NewPointButton);

    p.LineCount = MaxLines;
    CommitPicture(main->st);
    // The selection is written directly with two existing points, so the limit on lines is what
    // stops the join.
    main->st.SelCount = 2;
    main->st.Sel[1] = 1;
    main->st.Sel[2] = 2;
    dialogs->ExpectInformation("Slika je polna: najvec 800 tock in 1600 crt.");
    Click(main->NewLineButton);
    EXPECT_EQ(p.LineCount, MaxLines);
}

}  // namespace
