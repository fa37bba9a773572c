// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo in the real main window: the keys, the menu items' names
// and enabled state, after a square, a drag and an extrusion.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "core/model/record.h"
#include "main_fixture.h"

namespace {

// Drives undo and redo through real key presses on the drawing area and through the Edit menu.
// Each test makes a step, keeps the encoded reference picture as bytes, undoes or redoes, and
// compares the bytes again. ExpectMenu checks after each move that the two items name the next
// step and are enabled only when there is one. The window must be active before any key is sent,
// which SetUp takes care of.
class UndoWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Qt runs window shortcuts only in the active window. If activation fails fatally, set-up
        // ends here and GoogleTest does not run the test body.
        ASSERT_NO_FATAL_FAILURE(Activate());
    }

    // Encodes PicRef, not the working Pic, so tests that also care about the working copy check it
    // separately.
    RecordBytes Ref() const { return EncodeRecord(main->st.PicRef); }
    // Read anew on each call: after an undo or a redo the same point may have another pixel.
    QPoint Screen(int p) const { return {main->st.Pic.ScreenX[p], main->st.Pic.ScreenY[p]}; }

    void Square()
    {
        const QPoint m = Middle();
        Click(main->SquareToolButton);
        Drag(m + QPoint(-40, -30), m + QPoint(20, 30));
        // Raises the tool, so that a later drag moves points instead of drawing another square.
        // The whole helper counts as one undo step.
        Click(main->SquareToolButton);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods) { QTest::keyClick(main->DrawArea, key, mods); }
    void Undo() { Key(Qt::Key_Z, Qt::ControlModifier); }
    void Redo() { Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }

    void ExpectMenu(const char* undo, bool undoOn, const char* redo, bool redoOn)
    {
        EXPECT_EQ(main->UndoAction->text(), QString(undo));
        EXPECT_EQ(main->UndoAction->isEnabled(), undoOn) << undo;
        EXPECT_EQ(main->RedoAction->text(), QString(redo));
        EXPECT_EQ(main->RedoAction->isEnabled(), redoOn) << redo;
    }
};

TEST_F(UndoWindowTest, ItemsSitInTheirMenuWithTheirKeysAndStartDisabled)
{
    EXPECT_EQ(main->menuBar()->actions().at(1)->menu(), main->EditMenu);
    // Compares order as well as content: undo first, redo second, both at the top of the menu.
    EXPECT_EQ(main->EditMenu->actions().mid(0, 2), (QList<QAction*>{main->UndoAction, main->RedoAction}));
    EXPECT_EQ(main->UndoAction->shortcuts(), (QList<QKeySequence>{QKeySequence("Ctrl+Z")}));
    EXPECT_EQ(main->RedoAction->shortcuts(),
              (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));
    ExpectMenu("&Razveljavi", false, "&Ponovi", false);
    Undo();  // nothing to take back: nothing happens
    EXPECT_EQ(Ref(), EncodeRecord(TSlika{}));
    EXPECT_FALSE(main->st.Modified);
}

TEST_F(UndoWindowTest, SquareGoesWithCtrlZAndComesBackWithCtrlShiftZ)
{
    const RecordBytes empty = Ref();
    Square();
    const RecordBytes square = Ref();
    ASSERT_EQ(main->st.Pic.PointCount, 5);
    ExpectMenu("&Razveljavi: kvadrat", true, "&Ponovi", false);

    Undo();
    EXPECT_EQ(main->st.Pic.PointCount, 0);
    EXPECT_EQ(Ref(), empty);
    ExpectMenu("&Razveljavi", false, "&Ponovi: kvadrat", true);

    Redo();
    EXPECT_EQ(Ref(), square);
    EXPECT_EQ(main->st.Pic.PointCount, 5);
    ExpectMenu("&Razveljavi: kvadrat", true, "&Ponovi", false);

    Undo();
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Ref(), square) << "Ctrl+Y redoes too";
}

TEST_F(UndoWindowTest, DragGoesBackAndTheFigureIsDrawnWhereItWas)
{
    Square();
    const RecordBytes square = Ref();
    const QPoint from = Screen(3);
    Drag(from, from + QPoint(25, -15));
    // Without a real change the check after the undo would pass even if undo did nothing.
    ASSERT_NE(Ref(), square);
    const RecordBytes dragged = Ref();
    ExpectMenu("&Razveljavi: premik tock", true, "&Ponovi", false);
    // Cleared by hand because the drag had set it; only then does the check below show that undo
    // itself marks the picture as modified.
    main->st.Modified = false;

    Undo();
    EXPECT_EQ(Ref(), square);
    EXPECT_TRUE(main->st.Modified);
    // The working copy must go back together with the reference, or the figure would be drawn from
    // old coordinates.
    EXPECT_EQ(main->st.Pic.X[3], main->st.PicRef.X[3]);
    EXPECT_NE(At(Screen(3).x(), Screen(3).y()), clWhite) << "the corner is drawn where it was";
    ExpectMenu("&Razveljavi: kvadrat", true, "&Ponovi: premik tock", true);

    Redo();
    EXPECT_EQ(Ref(), dragged);
}

TEST_F(UndoWindowTest, ExtrusionIsOneStepAndANewStepDropsTheRedo)
{
    Square();
    const RecordBytes square = Ref();
    Click(main->ExtrudeButton);  // depth 100
    ASSERT_EQ(main->st.Pic.PointCount, 10);
    ExpectMenu("&Razveljavi: globina", true, "&Ponovi", false);

    Undo();
    EXPECT_EQ(Ref(), square);
    EXPECT_EQ(main->st.Pic.PointCount, 5);
    ExpectMenu("&Razveljavi: kvadrat", true, "&Ponovi: globina", true);

    // Undo has left the picture modified, so the new picture below asks about losing it and uses
    // up the queued answer.
    ASSERT_TRUE(main->st.Modified);
    dialogs->ExpectModal("lost", 5);  // go on without saving
    main->NewPictureAction->trigger();
    EXPECT_EQ(main->st.Pic.PointCount, 0);
    // Starting a new picture is a step of its own: it drops the extrusion waiting for redo, and
    // undoing it brings the square back.
    ExpectMenu("&Razveljavi: nova slika", true, "&Ponovi", false);
    Undo();
    EXPECT_EQ(Ref(), square);
}

TEST_F(UndoWindowTest, TheOrientationCheckMarkFollowsTheRestoredPicture)
{
    ASSERT_TRUE(main->OrientCentredAction->isChecked());
    Square();  // kept with point 0 at the centre
    ASSERT_EQ(main->st.Pic.OrientCentred, 1);
    // Changes only what the next figure gets. The stored first square keeps its 1, which is why a
    // single undo below is enough to bring the check mark back.
    main->OrientCentredAction->trigger();  // unchecked for the next figure
    ASSERT_FALSE(main->OrientCentredAction->isChecked());
    const QPoint m = Middle();
    Click(main->SquareToolButton);
    Drag(m + QPoint(30, 30), m + QPoint(60, 50));
    Click(main->SquareToolButton);
    ASSERT_EQ(main->st.Pic.OrientCentred, 0);
    Undo();
    EXPECT_EQ(main->st.Pic.OrientCentred, 1);
    EXPECT_TRUE(main->OrientCentredAction->isChecked()) << "back with the first square";
    Redo();
    EXPECT_EQ(main->st.Pic.OrientCentred, 0);
    // Redo has to set the check mark too, this time from the second square's 0.
    EXPECT_FALSE(main->OrientCentredAction->isChecked());
}

}  // namespace
