// SPDX-License-Identifier: GPL-3.0-or-later
// Commands of the main window driven through its real controls: the depth
// and step lists with real key and list events, the menus with their input
// boxes, rotation controls and timer, the settings dialog and the close guard.
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <numbers>

#include "core/model/editor_state.h"
#include "core/raster/canvas.h"
#include "core/view/mainview.h"

#include "desktop/forms/front_window.h"
#include "desktop/forms/settings_dialog.h"
#include "desktop/forms/unsaved_question.h"
#include "desktop/widgets/combobox.h"
#include "desktop/widgets/radiogroup.h"
#include "main_fixture.h"

namespace {

// Points() here hides the fixture's function of that name: tests in this class get the number of
// points, not their coordinates. Coordinates are read from main->st.Pic, whose arrays count from
// 1.
class CommandsTest : public MainWindowTest {
protected:
    // Chooses as a user does, with the popup open and a real click. visualRect is in viewport
    // coordinates, so the click goes to the viewport and not to the view itself. Rows count from
    // 0. Events still queued after the click run before the function returns, so a caller may
    // check results at once.
    void ChooseFromList(ComboBox* box, int row)
    {
        box->showPopup();
        QAbstractItemView* view = box->view();
        const QRect r = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
        QCoreApplication::processEvents();
    }
    int Points() const { return main->st.Pic.PointCount; }
};

// Each extrusion doubles the figure, so the point count shows how many took place: 3, then 6 after
// Enter, then 12 after the mouse choice. A count still at 3 means that typing or stepping did
// nothing.
TEST_F(CommandsTest, DepthListExtrudesOnMouseChoiceAndEnterButNeverWhileTyping)
{
    ThreePoints();
    QTest::keyClicks(main->DepthBox, "5");  // text "1005": typing never extrudes
    EXPECT_EQ(Points(), 3);
    QTest::keyClick(main->DepthBox, Qt::Key_Down);  // a list step by key does not either
    EXPECT_EQ(Points(), 3);
    QTest::keyClick(main->DepthBox, Qt::Key_Return);
    EXPECT_EQ(Points(), 6);
    // Copies are numbered after the originals, so point 4 is the copy of point 1. Its z is
    // compared with the box's text and not with a fixed number, since the Down key decided which
    // entry stands there.
    const int16_t depth = main->st.Pic.Z[4];
    EXPECT_EQ(QString::number(depth), main->DepthBox->Text());

    ChooseFromList(main->DepthBox, 0);  // "10" with the mouse from the opened list
    EXPECT_EQ(Points(), 12);
    // With six points before this extrusion, the copy of point 1 is now point 7, and its depth
    // counts from point 1's own z.
    EXPECT_EQ(main->st.Pic.Z[7], main->st.Pic.Z[1] + 10);
    EXPECT_FALSE(main->st.ComboDropped);
}

// An input of nullopt is a cancelled box. The log shows that the box offers 100 even though the
// list holds 20, and cancelling still extrudes, by 100, and writes that depth into the list.
TEST_F(CommandsTest, DepthMenuAsksAndACancelledBoxExtrudesByAHundred)
{
    ThreePoints();
    main->DepthBox->SetText("20");
    dialogs->ExpectInput(std::nullopt);
    main->DepthAction->trigger();
    EXPECT_EQ(dialogs->log.back(), "input:Dodajanje globine|Globina:|100");
    EXPECT_EQ(main->DepthBox->Text(), "100");
    EXPECT_EQ(main->st.Pic.Z[4], 100);

    // Answers are scripted in the order the program asks: first the input, then the message it
    // causes. The count stays at the 6 of the first extrusion.
    dialogs->ExpectInput(std::string("dva"));
    dialogs->ExpectInformation("Vnos v polju GLOBINA je nepravilen.");
    main->DepthAction->trigger();
    EXPECT_EQ(Points(), 6);
}

// Enter in the list pushes the revolve button down and selects the axis tool. Nothing is built
// until the click in the drawing area, after which the button is up and the selection tool is
// back.
TEST_F(CommandsTest, StepListEnterStartsAxisPickingAndAClickBuildsTheSolid)
{
    ThreePoints();
    main->StepsBox->SetText("4");
    // Keys reach the focused control; the drawing area takes an Enter it
    // leaves unused as a click of the keyboard pointer.
    main->StepsBox->setFocus();
    QTest::keyClick(main->StepsBox, Qt::Key_Return);
    EXPECT_TRUE(main->RevolveButton->Down());
    EXPECT_EQ(main->st.Tool, Tool::Axis);
    const int axisY = main->st.OriginY + 20;  // picture y = 20
    QTest::mouseMove(main->DrawArea, QPoint(50, axisY));
    QTest::mouseClick(main->DrawArea, Qt::LeftButton, {}, QPoint(50, axisY));
    EXPECT_EQ(Points(), 12);
    // The two lines of the chain appear once for each of the 4 steps, 2 * 4 = 8, and each of the 3
    // points gets a closed ring of 4 lines, 3 * 4 = 12.
    EXPECT_EQ(main->st.Pic.LineCount, 8 + 12);
    EXPECT_EQ(main->st.Pic.Y[5], 20) << "the point on the axis stays";
    EXPECT_FALSE(main->RevolveButton->Down());
    EXPECT_EQ(main->st.Tool, Tool::Select);
    EXPECT_TRUE(main->st.Modified);
}

// The most steps that fit are those whose points stay within 800: 266 * 3 = 798, while 267 * 3
// would be 801. The typed 1000 is cut to 266 when the axis is clicked, and the list then shows the
// number really used.
TEST_F(CommandsTest, RevolutionMenuOffersTheListTextAndTheClampIsWrittenBack)
{
    ThreePoints();
    main->StepsBox->SetText("60");
    dialogs->ExpectInput(std::string("1000"));
    main->RevolveAction->trigger();
    EXPECT_EQ(dialogs->log.back(), "input:Vrtenje|St.korakov:|60");
    EXPECT_EQ(main->st.Tool, Tool::Axis);
    // Unlike Enter in the list, the menu leaves the button up while the axis tool is active, so
    // the button's state does not tell which tool is in use.
    EXPECT_FALSE(main->RevolveButton->Down());
    QTest::mouseClick(main->DrawArea, Qt::LeftButton, {}, QPoint(50, main->st.OriginY));
    EXPECT_EQ(main->StepsBox->Text(), "266");  // 800 div 3
    EXPECT_EQ(Points(), 3 * 266);
}

// One step of the button is 30 degrees here. The bar sets the angle outright: after that step, 90
// on the bar gives pi / 2 and not 120 degrees.
TEST_F(CommandsTest, StepButtonsScrollBarsAndResetsTurnThePicture)
{
    ThreePoints();
    main->PageTabs->setCurrentIndex(1);
    QTest::mouseClick(main->XYUpButton, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(main->st.AngleXY, std::numbers::pi / 6);
    EXPECT_FALSE(main->st.Modified) << "rotation is not an edit";

    main->XYAngleBar->setValue(90);
    EXPECT_DOUBLE_EQ(main->st.AngleXY, std::numbers::pi / 2);
    EXPECT_EQ(main->XYAngleLabel->text(), "90");
    const TSlika& p = main->st.Pic;
    // (10, 10) about point 0 (10, 20) by 90 degrees lands at (20, 20).
    EXPECT_EQ(p.X[1], 20);
    // The offset of point 1 from point 0 is (0, -10). A turn by 90 degrees takes (x, y) to (-y,
    // x), so the offset becomes (10, 0) and the point (20, 20).
    EXPECT_EQ(p.Y[1], 20);
    EXPECT_EQ(main->st.PicShown.X[1], 20);

    QTest::mouseClick(main->XYResetButton, Qt::LeftButton);
    EXPECT_EQ(main->XYAngleBar->value(), 0);
    EXPECT_DOUBLE_EQ(main->st.AngleXY, 0.0);
    EXPECT_EQ(main->st.Pic.X[1], 10);
    QTest::mouseClick(main->XYDownButton, Qt::LeftButton);
    // With the bar already at 0 the reset has no change to pass on, so the angle keeps the -30
    // degrees that the down button gave it.
    QTest::mouseClick(main->XYResetButton, Qt::LeftButton);  // already at 0: nothing happens
    EXPECT_DOUBLE_EQ(main->st.AngleXY, -std::numbers::pi / 6);
}

TEST_F(CommandsTest, TimerRunsWhileAKeepBoxIsCheckedAndAddsTheScrollPositions)
{
    ThreePoints();
    main->XZAngleBar->setValue(10);
    QTest::mouseClick(main->XZKeepCheck, Qt::LeftButton);
    EXPECT_TRUE(main->RotationTimer->isActive());
    const double before = main->st.AngleXZ;
    // A direct call keeps the sum independent of real time. The bar stands at 10, so the tick adds
    // 10 * pi / 180 to the angle found before it, while XY, with its bar at 0, gains nothing.
    main->AnimateRotation();  // one tick
    EXPECT_DOUBLE_EQ(main->st.AngleXZ, before + 10 * std::numbers::pi / 180);
    EXPECT_DOUBLE_EQ(main->st.AngleXY, 0.0);
    QTest::mouseClick(main->XZKeepCheck, Qt::LeftButton);
    EXPECT_FALSE(main->RotationTimer->isActive());
}

// A drag cut short by the revolution menu leaves its moved points drawn
// but not committed; the next turn must still take all of them off.
TEST_F(CommandsTest, ATurnAfterADragCutShortByTheRevolutionMenuLeavesNothingBehind)
{
    ThreePoints();
    EditorState& st = main->st;
    CommitPicture(st);
    RedrawAll(st, main->Drawing());
    // Read after the redraw, so that the press lands on point 1 where it is drawn.
    const QPoint top(st.Pic.ScreenX[1], st.Pic.ScreenY[1]);
    QTest::mousePress(main->DrawArea, Qt::LeftButton, {}, top);
    // There is no release before the menu: the drag is still open, its point moved 60 right and 5
    // up, when axis picking begins.
    MoveHolding(top + QPoint(60, -5), {});
    dialogs->ExpectInput(std::string("5"));
    main->RevolveAction->trigger();
    ASSERT_EQ(st.Tool, Tool::Axis);
    QTest::keyClick(main.get(), Qt::Key_Escape);
    // The release arrives late, after Escape has left axis picking. It must not bring back another
    // tool, which the next check confirms.
    QTest::mouseRelease(main->DrawArea, Qt::LeftButton, {}, top + QPoint(60, -5));
    ASSERT_EQ(st.Tool, Tool::Select);

    main->PageTabs->setCurrentIndex(1);
    main->XYAngleBar->setValue(10);
    QTest::mouseClick(main->XYKeepCheck, Qt::LeftButton);
    main->AnimateRotation();  // one tick
    QTest::mouseClick(main->XYKeepCheck, Qt::LeftButton);
    // The box is unchecked before the copy, so the timer adds no further tick. The copy has its
    // own pixels and survives the full redraw, which serves as the reference: a leftover of the
    // moved figure would show as a difference.
    const QImage ticked = main->Drawing().MainCanvas().Image().copy();
    RedrawAll(st, main->Drawing());
    EXPECT_TRUE(ticked == main->Drawing().MainCanvas().Image());
    EXPECT_TRUE(dialogs->Done());
}

// Both boxes take typed text, but the interval and the angle step change just when an entry is
// chosen. Row 2 gives 100 ms and row 4 a quarter turn, and the typing after each leaves them as
// they were.
TEST_F(CommandsTest, RateAndStepListsTakeOnlyChosenEntries)
{
    main->PageTabs->setCurrentIndex(1);
    ChooseFromList(main->RateBox, 2);
    EXPECT_EQ(main->RotationTimer->interval(), 100);
    QTest::keyClicks(main->RateBox, "x");
    EXPECT_EQ(main->RotationTimer->interval(), 100);
    ChooseFromList(main->AngleStepBox, 4);
    EXPECT_DOUBLE_EQ(main->st.AngleStep, std::numbers::pi / 2);
    QTest::keyClicks(main->AngleStepBox, "5");
    EXPECT_DOUBLE_EQ(main->st.AngleStep, std::numbers::pi / 2);
}

TEST_F(CommandsTest, SettingsSwitchTheZoomControlsAndTheProjectionRefresh)
{
    for (int i = 0; i < 2; ++i) QTest::mouseClick(main->ZoomInButton, Qt::LeftButton);
    // The function plays the user inside the modal dialog, and its return value is the dialog's
    // result. The cast relies on the dialog announced as "nastavitve" being a SettingsDialog.
    dialogs->ExpectModal("nastavitve", [](QWidget& w) {
        static_cast<SettingsDialog&>(w).ZoomChoice()->SetItemIndex(0);
        static_cast<SettingsDialog&>(w).ProjectionRefreshChoice()->SetItemIndex(0);
        return 0;  // closed by the frame: applied all the same
    });
    main->SettingsAction->trigger();
    EXPECT_TRUE(main->ZoomList->isVisible());
    EXPECT_FALSE(main->ZoomFactorLabel->isVisible());
    EXPECT_FALSE(main->ZoomInButton->isVisible());
    EXPECT_EQ(main->ZoomList->ItemIndex(), 1) << "\"4:1\" for zoom 4";

    // With refresh during rotation, a step redraws the shown projection windows.
    ThreePoints();
    // The projection windows must be open before the step, or there would be nothing to refresh.
    // The picture of the front window is copied first and must differ afterwards.
    main->ProjectionsAction->trigger();
    const QImage before = main->FrontForm->canvas().Image().copy();
    QTest::mouseClick(main->XYUpButton, Qt::LeftButton);
    EXPECT_NE(main->FrontForm->canvas().Image(), before);

    main->ZoomList->SetItemIndex(5);
    // The index is set by code, and the test sends Change itself in place of a user's choice.
    // Entries run from large to small: entry 1 is zoom 4 and entry 5 is 0.25.
    emit main->ZoomList->Change();
    EXPECT_EQ(main->st.Zoom, 0.25);
    dialogs->ExpectModal("nastavitve", [](QWidget& w) {
        static_cast<SettingsDialog&>(w).ZoomChoice()->SetItemIndex(1);
        return 1;
    });
    main->SettingsAction->trigger();
    EXPECT_FALSE(main->ZoomList->isVisible());
    // A zoom below 1 is labelled by its inverse, 1 / 0.25 = 4, so the red colour is checked along
    // with the text.
    EXPECT_EQ(main->ZoomFactorLabel->text(), "4x");
    EXPECT_EQ(main->ZoomFactorLabel->palette().color(QPalette::WindowText), QColor(Qt::red));
}

// Zooming in goes up the list, from row 1 to row 0. At row 0 a further step changes neither the
// entry nor the zoom.
TEST_F(CommandsTest, InListModeTheMenuZoomsInFromFourToOneToTheLastEntry)
{
    dialogs->ExpectModal("nastavitve", [](QWidget& w) {
        static_cast<SettingsDialog&>(w).ZoomChoice()->SetItemIndex(0);
        return 1;
    });
    main->SettingsAction->trigger();
    ASSERT_TRUE(main->ZoomList->isVisible());
    ChooseFromList(main->ZoomList, 1);
    ASSERT_EQ(main->ZoomList->currentText(), "4:1");
    ASSERT_EQ(main->st.Zoom, 4.0);
    main->ZoomInAction->trigger();  // "&Povecaj"
    EXPECT_EQ(main->ZoomList->currentText(), "8:1");
    EXPECT_EQ(main->st.Zoom, 8.0);
    main->ZoomInAction->trigger();
    EXPECT_EQ(main->ZoomList->currentText(), "8:1") << "the first entry is the end";
    EXPECT_EQ(main->st.Zoom, 8.0);
}

TEST_F(CommandsTest, PolygonCornerCountIsAskedAndBadTextAddsNothing)
{
    QTest::mouseClick(main->PolygonToolButton, Qt::LeftButton);
    const QPoint m = Middle();
    dialogs->ExpectInput(std::string("abc"));
    dialogs->ExpectInformation("Vnos v polju ST KOTOV je nepravilen.");
    Drag(m, m + QPoint(40, 40));
    EXPECT_EQ(Points(), 0);
    // The message about the bad text is the log's last entry, so the question stands one before
    // it.
    EXPECT_EQ(dialogs->log[dialogs->log.size() - 2], "input:Risanje veckotnikov|Stevilo kotov:|20");
    dialogs->ExpectInput(std::nullopt);
    Drag(m, m + QPoint(40, 40));
    // The outline is closed by repeating its first corner, so 20 corners take 21 points.
    EXPECT_EQ(Points(), 21) << "a cancelled box draws 20 corners";
}

TEST_F(CommandsTest, ClosingWithUnsavedChangesAsksAndCanBeRefused)
{
    ThreePoints();
    // Building the figure straight in the picture is no edit by the user, so the mark that makes
    // closing ask is set by hand.
    main->st.Modified = true;
    main->ProjectionsAction->trigger();
    dialogs->ExpectModal("lost", 2);  // "&Opusti"
    QTest::mouseClick(main->ExitButton, Qt::LeftButton);
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(main->ProjectionsAction->isChecked()) << "the exit button clears the mark first";
    EXPECT_EQ(main->UnsavedForm()->GoOnButton()->text(), "&Izhod");

    dialogs->ExpectModal("lost", 5);  // "&Izhod"
    // Closing the window directly leads to the same question as the exit button, this time
    // answered with the result that lets it go.
    main->close();
    EXPECT_FALSE(main->isVisible());
}

}  // namespace

namespace {

TEST_F(CommandsTest, ExportMenuWritesTheDrawingAreasPixelsWholeOrCutToTheFigure)
{
    ThreePoints();
    Click(main->ShowPointsButton);  // markers shown: they are part of the screen
    QTemporaryDir dir;
    const std::string whole = dir.filePath("whole.png").toStdString(), cut = dir.filePath("cut.png").toStdString();
    dialogs->ExpectExport(whole);
    main->ExportAction->trigger();
    dialogs->ExpectExport(cut, 0, true);
    main->ExportAction->trigger();
    EXPECT_TRUE(dialogs->Done());

    // Images of different formats do not compare equal, so the screen and both files are brought
    // to one format first.
    const QImage screen = main->DrawArea->canvas().Image().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(QImage(QString::fromStdString(whole)).convertToFormat(QImage::Format_RGB32), screen);
    const TSlika& p = main->st.Pic;
    // Points 1 and 3 are the ends of the vertical chain and so span the figure; 10 pixels are
    // added on each side. A QRect made from two points includes both corners: the chain, 20 pixels
    // high at zoom 1, gives 21 by 41 pixels.
    const QRect figure(QPoint(p.ScreenX[1] - 10, p.ScreenY[1] - 10), QPoint(p.ScreenX[3] + 10, p.ScreenY[3] + 10));
    EXPECT_EQ(QImage(QString::fromStdString(cut)).convertToFormat(QImage::Format_RGB32), screen.copy(figure));
}

}  // namespace
