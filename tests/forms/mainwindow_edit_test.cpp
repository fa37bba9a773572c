// Editing in the real main window with real mouse events and tool buttons.
#include <QLabel>

#include "main_fixture.h"

namespace {

class EditTest : public MainWindowTest {
protected:
    // Gives the position of the last drawing. Ask again after anything that moves the view, such
    // as raising a drawing tool.
    QPoint Screen(int p) const { return {main->st.Pic.ScreenX[p], main->st.Pic.ScreenY[p]}; }
    // Two chains drawn with the line tool: 1-2-3 and, after the tool went up
    // and down again, 4-5.
    void TwoChains()
    {
        const QPoint m = Middle();
        Click(main->SpeedButton9);
        Drag(m + QPoint(-60, 0), m + QPoint(-20, 0));
        // Starts where the first drag ended, so both lines share point 2.
        Drag(m + QPoint(-20, 0), m + QPoint(-20, 40));
        Click(main->SpeedButton9);
        Click(main->SpeedButton9);
        Drag(m + QPoint(20, 0), m + QPoint(60, 0));
        Click(main->SpeedButton9);
    }
};

TEST_F(EditTest, LineChainsStartAnewWhenTheToolGoesDownAgain)
{
    TwoChains();
    const TSlika& p = main->st.Pic;
    // Three drags have 6 ends, but the shared one counts once.
    ASSERT_EQ(p.PointCount, 5);
    ASSERT_EQ(p.LineCount, 3);
    EXPECT_EQ(p.Lines[1], (TCrta{1, 2}));
    EXPECT_EQ(p.Lines[2], (TCrta{2, 3}));
    EXPECT_EQ(p.Lines[3], (TCrta{4, 5})) << "no line joins the two chains";
    EXPECT_EQ(main->Label3->text(), "");
}

TEST_F(EditTest, ClickSelectsAndDragMovesThePointAndItsLines)
{
    TwoChains();
    // The red pixel checked at the end belongs to a marker, so markers have to be on.
    main->SpeedButton17->click();  // markers on
    const QPoint from = Screen(5);
    const int x5 = main->st.Pic.X[5];
    QTest::mousePress(main->DrawArea, Qt::LeftButton, {}, from);
    // The press alone selects the point, before any movement.
    EXPECT_EQ(main->st.SelCount, 1);
    EXPECT_EQ(main->st.Sel[1], 5);
    QTest::mouseMove(main->DrawArea, from + QPoint(10, 0));
    EXPECT_EQ(main->Label3->text(), "Za pomikanje v globino uporablja Ctrl + miska.");
    QTest::mouseMove(main->DrawArea, from + QPoint(30, 0));
    QTest::mouseRelease(main->DrawArea, Qt::LeftButton, {}, from + QPoint(30, 0));
    // At zoom 1, 30 pixels on the screen are 30 picture units.
    EXPECT_EQ(main->st.Pic.X[5], x5 + 30);
    // Releasing the button commits the drag, so the reference copy agrees again.
    EXPECT_EQ(main->st.PicRef, main->st.Pic);
    EXPECT_TRUE(main->st.Modified);
    EXPECT_EQ(At(Screen(5).x() + 1, Screen(5).y() + 1), clRed) << "the selection's marker";
}

TEST_F(EditTest, RectangleSelectionThenDeleteRemovesPointsAndTheirLines)
{
    TwoChains();
    Click(main->SpeedButton18);
    // Points 4 and 5 lie on one row. Without the margin of 5 pixels the rectangle would have no
    // height.
    const QPoint a = Screen(4) - QPoint(5, 5), b = Screen(5) + QPoint(5, 5);
    Drag(a, b);
    EXPECT_EQ(main->st.SelCount, 2);
    Click(main->SpeedButton18);
    Click(main->SpeedButton20);
    EXPECT_EQ(main->st.Pic.PointCount, 3);
    EXPECT_EQ(main->st.Pic.LineCount, 2);
    EXPECT_EQ(main->st.SelCount, 0);
}

TEST_F(EditTest, JoinAndDeleteLinesWorkOnTheSelectionOrder)
{
    TwoChains();
    QTest::mouseClick(main->DrawArea, Qt::LeftButton, {}, Screen(3));
    // Shift adds to the selection instead of replacing it. The order 3, 4 is what makes the new
    // line {3, 4} below.
    QTest::mouseClick(main->DrawArea, Qt::LeftButton, Qt::ShiftModifier, Screen(4));
    ASSERT_EQ(main->st.SelCount, 2);
    Click(main->SpeedButton21);
    EXPECT_EQ(main->st.Pic.LineCount, 4);
    EXPECT_EQ(main->st.Pic.Lines[4], (TCrta{3, 4}));
    // Joining keeps the selection, so the same two points now name the line to delete.
    Click(main->SpeedButton22);
    EXPECT_EQ(main->st.Pic.LineCount, 3);
}

TEST_F(EditTest, RightButtonPansAndTheCentreButtonTakesItBack)
{
    TwoChains();  // the line tool's release centred the view
    const QPoint m = Middle();
    const QPoint p1 = Screen(1);
    QTest::mouseClick(main->DrawArea, Qt::RightButton, {}, p1);
    EXPECT_FALSE(main->st.AutoCenter);
    EXPECT_EQ(Screen(1), m) << "the spot under the cursor moves to the middle";
    // Turning AutoCenter back on restores the position the view had before the right click.
    Click(main->SpeedButton12);
    EXPECT_TRUE(main->st.AutoCenter);
    EXPECT_EQ(Screen(1), p1);
}

TEST_F(EditTest, NewPointsGoWhereClickedAndTheToolRecentresOnRelease)
{
    Click(main->SpeedButton19);
    const QPoint m = Middle();
    QTest::mouseClick(main->DrawArea, Qt::LeftButton, {}, m + QPoint(12, -8));
    QTest::mouseClick(main->DrawArea, Qt::LeftButton, {}, m + QPoint(-4, 30));
    EXPECT_EQ(main->st.Pic.PointCount, 2);
    EXPECT_EQ(main->st.Pic.X[1], 12);
    EXPECT_EQ(main->st.Pic.Y[2], 30);
    EXPECT_FALSE(main->st.Modified) << "placing points does not mark the picture";
    Click(main->SpeedButton19);
    // Point 0 is the middle of the two new points: (12 - 4) / 2 = 4 and (-8 + 30) / 2 = 11.
    EXPECT_EQ(main->st.Pic.X[0], 4);
    EXPECT_EQ(main->st.Pic.Y[0], 11);
}

}  // namespace
