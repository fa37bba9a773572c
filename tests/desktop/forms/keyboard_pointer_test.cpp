// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard pointer in the real main window: every gesture made with
// real key events gives the picture, selection and pixels the same gesture
// gives with the mouse.
#include <QLabel>

#include <functional>
#include <string>
#include <vector>

#include "core/model/record.h"
#include "desktop/widgets/combobox.h"
#include "main_fixture.h"

namespace {

// One step of a gesture, at a pixel of the drawing area.
struct Op {
    // Press, Move and Release together make a drag, with the button or Space held in between; the
    // two clicks are complete in one step.
    enum Kind { Press, Move, Release, Click, RightClick } kind;
    QPoint at;
    Qt::KeyboardModifiers mods = {};
};

// What a gesture left behind: the encoded picture and reference picture, the numbers of the
// selected points and the canvas. All of it is held by value, because the window it came from is
// closed before the other run is compared with it.
struct Outcome {
    RecordBytes record{};
    RecordBytes reference{};
    std::vector<int> selection;
    QImage pixels;
};

class KeyboardPointerTest : public MainWindowTest {
protected:
    CanvasWidget* Area() const { return main->DrawArea; }
    // Reads the screen coordinates the current window holds, so call it only once that window has
    // its points.
    QPoint Screen(int p) const { return {main->st.Pic.ScreenX[p], main->st.Pic.ScreenY[p]}; }
    QString Field() const { return main->PointerField->text(); }

    // Arrow presses from where the keyboard pointer is to `to`: tens with
    // Shift, then ones; `mods` (Ctrl) held on every press.
    void KeyTo(QPoint to, Qt::KeyboardModifiers mods = {})
    {
        // Goes along x until it is right, then along y, reading the pointer again after each
        // press. For a way of (23, -11) that is two Shift+Right, three Right, one Shift+Up and one
        // Up. The guard ends the loop if the pointer stops short of the target.
        for (int guard = 0; guard < 1000 && Area()->KeyPointerAt() != to; ++guard) {
            const QPoint d = to - Area()->KeyPointerAt();
            const int along = d.x() != 0 ? d.x() : d.y();
            const Qt::Key key = d.x() > 0   ? Qt::Key_Right
                                : d.x() < 0 ? Qt::Key_Left
                                : d.y() > 0 ? Qt::Key_Down
                                            : Qt::Key_Up;
            // Ten at a time only while at least ten are left, so the pointer never runs past the
            // target.
            const Qt::KeyboardModifiers step = std::abs(along) >= 10 ? Qt::ShiftModifier : Qt::NoModifier;
            QTest::keyClick(Area(), key, mods | step);
        }
        // Fails when the guard ran out. ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(Area()->KeyPointerAt(), to);
    }

    void ByMouse(const Op& op)
    {
        switch (op.kind) {
            case Op::Press: QTest::mousePress(Area(), Qt::LeftButton, op.mods, op.at); break;
            // QTest::mouseMove takes no modifiers, so a move within a drag goes through the
            // fixture's MoveHolding.
            case Op::Move: MoveHolding(op.at, op.mods); break;
            case Op::Release: QTest::mouseRelease(Area(), Qt::LeftButton, op.mods, op.at); break;
            case Op::Click:
                QTest::mouseMove(Area(), op.at);
                QTest::mouseClick(Area(), Qt::LeftButton, op.mods, op.at);
                break;
            case Op::RightClick: QTest::mouseClick(Area(), Qt::RightButton, op.mods, op.at); break;
        }
    }
    void ByKeys(const Op& op)
    {
        switch (op.kind) {
            case Op::Press:
                // The pointer goes there without modifiers; those of the step belong to the press
                // alone. Space then stays down until the Release step, so the arrows in between
                // drag.
                KeyTo(op.at);
                QTest::keyPress(Area(), Qt::Key_Space, op.mods);
                break;
            // Only Ctrl is passed on, since Shift means steps of ten to the arrows. With Shift
            // forced on, a way of 3 would go to -7, back to 3 and so on until the guard ran out.
            case Op::Move: KeyTo(op.at, op.mods & Qt::ControlModifier); break;
            case Op::Release:
                // Presses nothing when the Move before it ended at the same point.
                KeyTo(op.at, op.mods & Qt::ControlModifier);
                QTest::keyRelease(Area(), Qt::Key_Space, op.mods);
                break;
            case Op::Click:
                KeyTo(op.at);
                QTest::keyClick(Area(), Qt::Key_Return, op.mods);
                break;
            case Op::RightClick:
                KeyTo(op.at);
                QTest::keyClick(Area(), Qt::Key_Menu, op.mods);
                break;
        }
    }

    // Runs the pending events first, so that the canvas shows the finished gesture. Sel is filled
    // from index 1: with SelCount 2 the selection is Sel[1] and Sel[2]. copy() gives the image
    // pixels of its own, which later drawing cannot change.
    Outcome Now() const
    {
        QCoreApplication::processEvents();
        const EditorState& st = main->st;
        return {EncodeRecord(st.Pic), EncodeRecord(st.PicRef),
                std::vector<int>(st.Sel.begin() + 1, st.Sel.begin() + 1 + st.SelCount),
                Area()->canvas().Image().copy()};
    }

    // Replaces the window with a fresh one, so that both runs of a gesture start alike. Modified
    // is cleared first to let the window close without the question about unsaved changes. The
    // settings file goes after the old window and before the new one opens, or what was saved on
    // closing would be read back.
    void Restart()
    {
        main->st.Modified = false;
        ASSERT_TRUE(main->close());
        main.reset();
        QFile::remove(Settings::DefaultFile());  // nothing the last window remembered
        Open();
    }
};

struct Gesture {
    const char* name;
    std::function<void()> setUp;  // the same in both windows
    // A function and not a ready list: some positions depend on points or an origin that exist
    // only once setUp has run in the window at hand.
    std::function<std::vector<Op>()> ops;
};

TEST_F(KeyboardPointerTest, EveryToolGivesFromTheKeyboardWhatItGivesFromTheMouse)
{
    // Keeps a pointer to the member and not the button itself, because Restart replaces the
    // window; the button is looked up in the current one when setUp runs.
    auto tool = [this](SpeedButton* MainWindow::*b) {
        return [this, b] { QTest::mouseClick(main.get()->*b, Qt::LeftButton); };
    };
    auto threePoints = [this] {
        ThreePoints();
        main->ShowPointsButton->click();
    };
    // Taken once from the first window and used in all later ones, so it relies on the drawing
    // area opening at the same size each time.
    const QPoint m = Middle();
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
    const Gesture gestures[] = {
        {"square", tool(&MainWindow::SquareToolButton),
         [m] {
             return std::vector<Op>{
                 {Op::Press, m + QPoint(-30, -20)}, {Op::Move, m + QPoint(25, 35)}, {Op::Release, m + QPoint(25, 35)}};
         }},
        {"polygon",
         [this] {
             QTest::mouseClick(main->PolygonToolButton, Qt::LeftButton);
             // Queued after the click on the tool, since the number is asked for by the gesture.
             // As part of setUp it is queued anew for each of the two runs.
             dialogs->ExpectInput(std::string("7"));
         },
         [m] {
             return std::vector<Op>{
                 {Op::Press, m + QPoint(-12, 3)}, {Op::Move, m + QPoint(41, 33)}, {Op::Release, m + QPoint(41, 33)}};
         }},
        {"line chain", tool(&MainWindow::LineToolButton),
         [m] {
             // The second line starts on the very pixel where the first one ended, which makes the
             // two a chain.
             return std::vector<Op>{{Op::Press, m + QPoint(-60, 0)},   {Op::Move, m + QPoint(-20, 7)},
                                    {Op::Release, m + QPoint(-20, 7)}, {Op::Press, m + QPoint(-20, 7)},
                                    {Op::Move, m + QPoint(-3, 44)},    {Op::Release, m + QPoint(-3, 44)}};
         }},
        {"rubber band",
         [this, threePoints] {
             threePoints();
             QTest::mouseClick(main->BoxSelectButton, Qt::LeftButton);
         },
         [this] {
             // The margins keep points 1 and 2 off the edge of the band.
             const QPoint a = Screen(1) - QPoint(4, 6), b = Screen(2) + QPoint(5, 3);
             return std::vector<Op>{{Op::Press, a}, {Op::Move, b}, {Op::Release, b}};
         }},
        {"drag in x and y", threePoints,
         [this] {
             const QPoint a = Screen(3);
             return std::vector<Op>{
                 {Op::Press, a}, {Op::Move, a + QPoint(23, -11)}, {Op::Release, a + QPoint(23, -11)}};
         }},
        {"Ctrl drag in z", threePoints,
         [this, ctrl] {
             // Ctrl is given on every step, so by keys it is held on the arrows as well as on
             // Space.
             const QPoint a = Screen(2);
             return std::vector<Op>{
                 {Op::Press, a, ctrl}, {Op::Move, a + QPoint(0, -37), ctrl}, {Op::Release, a + QPoint(0, -37), ctrl}};
         }},
        {"Shift selection", threePoints,
         [this, shift] {
             // Point 1 is picked twice, the second time with Shift, so that picking an already
             // selected point is compared too.
             return std::vector<Op>{
                 {Op::Click, Screen(1)}, {Op::Click, Screen(3), shift}, {Op::Click, Screen(1), shift}};
         }},
        {"new point", tool(&MainWindow::NewPointButton),
         [m] {
             return std::vector<Op>{{Op::Click, m + QPoint(13, -7)}};
         }},
        {"pan", threePoints,
         [m] {
             return std::vector<Op>{{Op::RightClick, m + QPoint(31, 17)}};
         }},
        {"revolution",
         [this] {
             ThreePoints();
             main->StepsBox->SetText("5");
             QTest::mouseClick(main->RevolveButton, Qt::LeftButton);
         },
         [this] {
             return std::vector<Op>{{Op::Click, QPoint(50, main->st.OriginY + 20)}};
         }},
    };
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.name);
        Restart();
        g.setUp();
        for (const Op& op : g.ops()) ByMouse(op);
        const Outcome mouse = Now();
        // Checked after each run, so that an unused answer is reported under the run that left it.
        EXPECT_TRUE(dialogs->Done());

        Restart();
        g.setUp();
        // QTest hands keys straight to the widget it is given, focused or not. This check shows
        // that a user's keys would arrive there as well.
        ASSERT_TRUE(Area()->hasFocus());
        for (const Op& op : g.ops()) ByKeys(op);
        const Outcome keys = Now();
        EXPECT_TRUE(dialogs->Done());

        // Two runs that did nothing would agree as well, so the result must also differ from an
        // empty picture.
        EXPECT_NE(keys.record, EncodeRecord(TSlika{})) << "the gesture made something";
        EXPECT_EQ(keys.record, mouse.record);
        EXPECT_EQ(keys.reference, mouse.reference);
        EXPECT_EQ(keys.selection, mouse.selection);
        EXPECT_TRUE(keys.pixels == mouse.pixels) << "the same pixels";
    }
}

TEST_F(KeyboardPointerTest, ArrowsMoveTheCrossAndTheFieldShowsWhereItIs)
{
    const QPoint m = Middle();
    EXPECT_FALSE(Area()->KeyCrossShown());
    const QImage before = Now().pixels;
    QTest::keyClick(Area(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(Area(), Qt::Key_Right);
    QTest::keyClick(Area(), Qt::Key_Up);
    EXPECT_EQ(Area()->KeyPointerAt(), m + QPoint(11, -1)) << "from the middle: 10 with Shift, 1 without";
    EXPECT_TRUE(Area()->KeyCrossShown());
    // The field counts from the origin, here the middle of the area, with y growing downwards: 10
    // + 1 to the right and one up give 11 and -1.
    EXPECT_EQ(Field(), "x 11  y -1");
    EXPECT_TRUE(Now().pixels == before) << "the cross is not in the picture";
    // grab() paints the widget as the screen shows it, with the cross; Now() reads the canvas,
    // which does not hold it. The pixel checked below lies 4 to the right of the pointer, on the
    // horizontal arm.
    const QImage shown = Area()->grab().toImage();
    EXPECT_NE(shown.pixelColor(m + QPoint(11 + 4, -1)), QColor(Qt::white)) << "but on the screen";

    // The mouse moves it; the next key goes on from there.
    QTest::mouseMove(Area(), m + QPoint(-40, 20));
    EXPECT_FALSE(Area()->KeyCrossShown());
    QTest::keyClick(Area(), Qt::Key_Down);
    EXPECT_EQ(Area()->KeyPointerAt(), m + QPoint(-40, 21));
    EXPECT_EQ(Field(), "x -40  y 21");
}

TEST_F(KeyboardPointerTest, TabLeavesTheAreaBothWaysAndTheCrossGoes)
{
    QTest::keyClick(Area(), Qt::Key_Left);
    ASSERT_TRUE(Area()->KeyCrossShown());
    QTest::keyClick(Area(), Qt::Key_Tab);
    EXPECT_FALSE(Area()->hasFocus());
    EXPECT_FALSE(Area()->KeyCrossShown());
    // Sent to whichever widget Tab led to, so the test does not depend on which one comes next.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(Area()->hasFocus());
    EXPECT_TRUE(Area()->KeyCrossShown()) << "reached by Tab, the cross shows where keys act";
    // Going backwards in its other form, Key_Tab with Shift held, where the step above used
    // Key_Backtab.
    QTest::keyClick(Area(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_FALSE(Area()->hasFocus());
}

TEST_F(KeyboardPointerTest, EscEndsAKeyboardRubberBandAndTheReleaseSelectsNothing)
{
    ThreePoints();
    Click(main->BoxSelectButton);
    const QImage before = Now().pixels;
    KeyTo(Screen(1) - QPoint(5, 5));
    QTest::keyPress(Area(), Qt::Key_Space);
    KeyTo(Screen(3) + QPoint(5, 5));
    // Unlike the cross, the band is drawn on the canvas, so Now() sees it.
    EXPECT_FALSE(Now().pixels == before) << "the band is drawn";
    QTest::keyClick(Area(), Qt::Key_Escape);
    EXPECT_TRUE(Now().pixels == before) << "the band is gone";
    // Space was still down during Escape. Its release arrives with no band left to finish and must
    // not select the points it had enclosed.
    QTest::keyRelease(Area(), Qt::Key_Space);
    EXPECT_EQ(main->st.SelCount, 0);
}

TEST_F(KeyboardPointerTest, ShiftF10PansAsTheMenuKeyAndTheRightButtonDo)
{
    ThreePoints();
    const QPoint to = Middle() + QPoint(-25, 14);
    // Taken before the pan, since the expected origin is worked out from it.
    const QPoint origin(main->st.OriginX, main->st.OriginY);
    KeyTo(to);
    QTest::keyClick(Area(), Qt::Key_F10, Qt::ShiftModifier);
    // The origin moves by as much as brings the pointer's place to the middle. If it was in the
    // middle, a pointer at (-25, 14) from there moves it to (25, -14).
    EXPECT_EQ(QPoint(main->st.OriginX, main->st.OriginY), Middle() - (to - origin))
        << "what was under the pointer is in the middle";
    EXPECT_FALSE(main->st.AutoCenter);
}

TEST_F(KeyboardPointerTest, AHeldSpaceRepeatsNoPressAndFocusLostLetsItGo)
{
    Click(main->NewPointButton);
    const QPoint at = Middle() + QPoint(3, 4);
    KeyTo(at);
    QTest::keyPress(Area(), Qt::Key_Space);
    for (int i = 0; i < 3; ++i) {
        // Built by hand because QTest::keyPress cannot mark an event as auto-repeat, which the
        // last argument does here.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", true);
        QApplication::sendEvent(Area(), &repeat);
    }
    EXPECT_EQ(main->st.Pic.PointCount, 1) << "one point for one press";
    // The focus leaves while Space is down, so the area has to forget the held key by itself; in
    // use the release would go to the widget that has the focus then.
    main->ZoomList->setFocus();
    QTest::keyRelease(Area(), Qt::Key_Space);
    Area()->setFocus();
    QTest::keyPress(Area(), Qt::Key_Space);
    QTest::keyRelease(Area(), Qt::Key_Space);
    EXPECT_EQ(main->st.Pic.PointCount, 2) << "the press after the focus came back is a press";
}

// A click on a button of the tool bar or the side panel leaves the focus in
// the drawing area, so its keys go on working.
TEST_F(KeyboardPointerTest, ClicksOnButtonsLeaveTheFocusInTheDrawingArea)
{
    // The square tool is listed twice, so that a second click on the same button is covered too.
    for (SpeedButton* b : {main->SquareToolButton, main->SquareToolButton, main->RevolveButton, main->ExtrudeButton}) {
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_TRUE(Area()->hasFocus()) << b->toolTip().toStdString() << " took it to "
                                        << QApplication::focusWidget()->metaObject()->className();
    }
}

TEST_F(KeyboardPointerTest, KeysOfAFocusedToolButtonDoNotMoveThePointer)
{
    const QPoint at = Area()->KeyPointerAt();
    // Focused as if by Tab, because a mouse click would leave the focus in the drawing area. Qt
    // offers keys a widget ignores to its parents, so the arrows could otherwise still find their
    // way to the pointer.
    main->LineToolButton->setFocus(Qt::TabFocusReason);
    QTest::keyClick(main->LineToolButton, Qt::Key_Right);
    QTest::keyClick(main->LineToolButton, Qt::Key_Down);
    EXPECT_EQ(Area()->KeyPointerAt(), at);
    EXPECT_EQ(main->st.Pic.PointCount, 0);
}

}  // namespace
