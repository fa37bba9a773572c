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

#include "forms/Lostworn.h"
#include "forms/Narisw.h"
#include "forms/Nastunit.h"
#include "main_fixture.h"
#include "platform/combobox.h"
#include "platform/radiogroup.h"

namespace {

// Each test fills the picture or calls ThreePoints, works one control and reads the outcome back
// from main->st. Answers for input boxes and modal dialogs have to be queued on dialogs before the
// action that opens them.
class CommandsTest : public MainWindowTest {
protected:
    void ChooseFromList(ComboBox* box, int row)
    {
        // The list has to be open before visualRect is asked, since the row's rectangle comes from
        // the laid out view. It is in viewport coordinates, so the click goes to the viewport.
        box->showPopup();
        QAbstractItemView* view = box->view();
        const QRect r = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
        // Lets whatever the choice left queued run before the caller looks at the picture.
        QCoreApplication::processEvents();
    }
    int Points() const { return main->st.Pic.PointCount; }
};

TEST_F(CommandsTest, DepthListExtrudesOnMouseChoiceAndEnterButNeverWhileTyping)
{
    ThreePoints();
    QTest::keyClicks(main->ComboBox4, "5");  // text "1005": typing never extrudes
    EXPECT_EQ(Points(), 3);
    QTest::keyClick(main->ComboBox4, Qt::Key_Down);  // a list step by key does not either
    EXPECT_EQ(Points(), 3);
    QTest::keyClick(main->ComboBox4, Qt::Key_Return);
    // Extrusion appends a copy of each point, so 3 points become 6 and the copy of point 1 is
    // point 1 + 3 = 4.
    EXPECT_EQ(Points(), 6);
    // The Down key may have changed the entry, so the depth is compared with the box's text
    // instead of a fixed number.
    const int16_t depth = main->st.Pic.Z[4];
    EXPECT_EQ(QString::number(depth), main->ComboBox4->Text());

    ChooseFromList(main->ComboBox4, 0);  // "10" with the mouse from the opened list
    // The second extrusion copies all 6 points, which makes point 1 + 6 = 7 the new copy of point
    // 1.
    EXPECT_EQ(Points(), 12);
    EXPECT_EQ(main->st.Pic.Z[7], main->st.Pic.Z[1] + 10);
    EXPECT_FALSE(main->st.ComboDropped);
}

TEST_F(CommandsTest, DepthMenuAsksAndACancelledBoxExtrudesByAHundred)
{
    ThreePoints();
    main->ComboBox4->SetText("20");
    dialogs->ExpectInput(std::nullopt);
    main->Globina1->trigger();
    // A log entry reads input:title|prompt|offered text. The offer is 100 although the list shows
    // 20, and cancelling uses the offer and writes it into the list.
    EXPECT_EQ(dialogs->log.back(), "input:Dodajanje globine|Globina:|100");
    EXPECT_EQ(main->ComboBox4->Text(), "100");
    EXPECT_EQ(main->st.Pic.Z[4], 100);

    // Text that is not a number ends in a message, and the picture keeps the 6 points it had.
    dialogs->ExpectInput(std::string("dva"));
    dialogs->ExpectInformation("Vnos v polju GLOBINA je nepravilen.");
    main->Globina1->trigger();
    EXPECT_EQ(Points(), 6);
}

TEST_F(CommandsTest, StepListEnterStartsAxisPickingAndAClickBuildsTheSolid)
{
    ThreePoints();
    main->ComboBox5->SetText("4");
    QTest::keyClick(main->ComboBox5, Qt::Key_Return);
    EXPECT_TRUE(main->SpeedButton16->Down());
    EXPECT_EQ(main->st.Tool, Tool::Axis);
    const int axisY = main->st.OriginY + 20;  // picture y = 20
    QTest::mouseMove(main->DrawArea, QPoint(50, axisY));
    QTest::mouseClick(main->DrawArea, Qt::LeftButton, {}, QPoint(50, axisY));
    // 3 points in 4 steps give 12.
    EXPECT_EQ(Points(), 12);
    // 8 is the chain's 2 lines in 4 positions, 12 is 3 points joined across 4 steps.
    EXPECT_EQ(main->st.Pic.LineCount, 8 + 12);
    // Point 5 = 2 + 3 is the first copy of point 2, which lies on the axis at y = 20.
    EXPECT_EQ(main->st.Pic.Y[5], 20) << "the point on the axis stays";
    // Building the solid also ends the axis tool: the button comes up and the tool returns to
    // Select.
    EXPECT_FALSE(main->SpeedButton16->Down());
    EXPECT_EQ(main->st.Tool, Tool::Select);
    EXPECT_TRUE(main->st.Modified);
}

TEST_F(CommandsTest, RevolutionMenuOffersTheListTextAndTheClampIsWrittenBack)
{
    ThreePoints();
    main->ComboBox5->SetText("60");
    dialogs->ExpectInput(std::string("1000"));
    main->Vrtina1->trigger();
    EXPECT_EQ(dialogs->log.back(), "input:Vrtenje|St.korakov:|60");
    EXPECT_EQ(main->st.Tool, Tool::Axis);
    // The menu starts axis picking without pressing the button, unlike Enter in the step list.
    EXPECT_FALSE(main->SpeedButton16->Down());
    QTest::mouseClick(main->DrawArea, Qt::LeftButton, {}, QPoint(50, main->st.OriginY));
    EXPECT_EQ(main->ComboBox5->Text(), "266");  // 800 div 3
    // 3 * 266 = 798 points fit within 800; a 267th step would need 801.
    EXPECT_EQ(Points(), 3 * 266);
}

TEST_F(CommandsTest, StepButtonsScrollBarsAndResetsTurnThePicture)
{
    ThreePoints();
    main->TabSet->setCurrentIndex(1);
    QTest::mouseClick(main->SpeedButton25, Qt::LeftButton);
    // One press turns by the step list's initial entry, 30 degrees.
    EXPECT_DOUBLE_EQ(main->st.AngleXY, std::numbers::pi / 6);
    EXPECT_FALSE(main->st.Modified) << "rotation is not an edit";

    main->ScrollBar1->setValue(90);
    // The bar sets the angle and does not add to it: 90 after a step of 30 gives 90, not 120.
    EXPECT_DOUBLE_EQ(main->st.AngleXY, std::numbers::pi / 2);
    EXPECT_EQ(main->Label4->text(), "90");
    const TSlika& p = main->st.Pic;
    // (10, 10) about point 0 (10, 20) by 90 degrees lands at (20, 20).
    EXPECT_EQ(p.X[1], 20);
    EXPECT_EQ(p.Y[1], 20);
    EXPECT_EQ(main->st.PicShown.X[1], 20);

    QTest::mouseClick(main->SpeedButton30, Qt::LeftButton);
    EXPECT_EQ(main->ScrollBar1->value(), 0);
    EXPECT_DOUBLE_EQ(main->st.AngleXY, 0.0);
    EXPECT_EQ(main->st.Pic.X[1], 10);
    // This step turns the other way and leaves the scroll bar at 0, so the reset that follows
    // finds nothing to change and the -30 degrees remain.
    QTest::mouseClick(main->SpeedButton24, Qt::LeftButton);
    QTest::mouseClick(main->SpeedButton30, Qt::LeftButton);  // already at 0: nothing happens
    EXPECT_DOUBLE_EQ(main->st.AngleXY, -std::numbers::pi / 6);
}

TEST_F(CommandsTest, TimerRunsWhileAKeepBoxIsCheckedAndAddsTheScrollPositions)
{
    ThreePoints();
    main->ScrollBar2->setValue(10);
    QTest::mouseClick(main->CheckBox4, Qt::LeftButton);
    EXPECT_TRUE(main->Timer1->isActive());
    // Read after the bar was moved, so that only the tick's own 10 degrees are measured.
    const double before = main->st.AngleXZ;
    // Called directly, so the result does not depend on when the real timer fires.
    main->Timer1Timer();  // one tick
    EXPECT_DOUBLE_EQ(main->st.AngleXZ, before + 10 * std::numbers::pi / 180);
    // ScrollBar1 still stands at 0 and so adds nothing to its angle.
    EXPECT_DOUBLE_EQ(main->st.AngleXY, 0.0);
    QTest::mouseClick(main->CheckBox4, Qt::LeftButton);
    EXPECT_FALSE(main->Timer1->isActive());
}

TEST_F(CommandsTest, RateAndStepListsTakeOnlyChosenEntries)
{
    main->TabSet->setCurrentIndex(1);
    ChooseFromList(main->ComboBox2, 2);
    // 100 ms is 10 ticks a second.
    EXPECT_EQ(main->Timer1->interval(), 100);
    QTest::keyClicks(main->ComboBox2, "x");
    EXPECT_EQ(main->Timer1->interval(), 100);
    ChooseFromList(main->ComboBox3, 4);
    EXPECT_DOUBLE_EQ(main->st.AngleStep, std::numbers::pi / 2);
    QTest::keyClicks(main->ComboBox3, "5");
    EXPECT_DOUBLE_EQ(main->st.AngleStep, std::numbers::pi / 2);
}

TEST_F(CommandsTest, SettingsSwitchTheZoomControlsAndTheProjectionRefresh)
{
    for (int i = 0; i < 2; ++i) QTest::mouseClick(main->SpeedButton11, Qt::LeftButton);
    // The callback works the dialog's controls in place of a user, and its return value is the
    // dialog's result.
    dialogs->ExpectModal("nastavitve", [](QWidget& w) {
        static_cast<Tnastavitve&>(w).RadioGroup1()->SetItemIndex(0);
        static_cast<Tnastavitve&>(w).RadioGroup2()->SetItemIndex(0);
        return 0;  // closed by the frame: applied all the same
    });
    main->Nastavitve2->trigger();
    EXPECT_TRUE(main->ComboBox1->isVisible());
    EXPECT_FALSE(main->Label7->isVisible());
    EXPECT_FALSE(main->SpeedButton11->isVisible());
    EXPECT_EQ(main->ComboBox1->ItemIndex(), 1) << "\"4:1\" for zoom 4";

    // With refresh during rotation, a step redraws the shown projection windows.
    ThreePoints();
    main->Tloris1->trigger();
    // A deep copy, so that the redraw of the same canvas cannot change the image it is compared
    // with.
    const QImage before = main->Naris->canvas().Image().copy();
    QTest::mouseClick(main->SpeedButton25, Qt::LeftButton);
    EXPECT_NE(main->Naris->canvas().Image(), before);

    // Row 3 is 1:1, so row 5 is two halvings below it, 0.25. The test emits Change itself to stand
    // for a user's choice.
    main->ComboBox1->SetItemIndex(5);
    emit main->ComboBox1->Change();
    EXPECT_EQ(main->st.Zoom, 0.25);
    dialogs->ExpectModal("nastavitve", [](QWidget& w) {
        static_cast<Tnastavitve&>(w).RadioGroup1()->SetItemIndex(1);
        return 1;
    });
    main->Nastavitve2->trigger();
    EXPECT_FALSE(main->ComboBox1->isVisible());
    // A reduction shows its reciprocal in red: 0.25 reads as 4x.
    EXPECT_EQ(main->Label7->text(), "4x");
    EXPECT_EQ(main->Label7->palette().color(QPalette::WindowText), QColor(Qt::red));
}

TEST_F(CommandsTest, PolygonCornerCountIsAskedAndBadTextAddsNothing)
{
    QTest::mouseClick(main->SpeedButton15, Qt::LeftButton);
    const QPoint m = Middle();
    dialogs->ExpectInput(std::string("abc"));
    dialogs->ExpectInformation("Vnos v polju ST KOTOV je nepravilen.");
    Drag(m, m + QPoint(40, 40));
    EXPECT_EQ(Points(), 0);
    // The message about the bad text is logged last, so the input box is the entry before it.
    EXPECT_EQ(dialogs->log[dialogs->log.size() - 2], "input:Risanje veckotnikov|Stevilo kotov:|20");
    dialogs->ExpectInput(std::nullopt);
    Drag(m, m + QPoint(40, 40));
    // 20 corners and one further point, just as a drawn square has 5 points.
    EXPECT_EQ(Points(), 21) << "a cancelled box draws 20 corners";
}

TEST_F(CommandsTest, ClosingWithUnsavedChangesAsksAndCanBeRefused)
{
    ThreePoints();
    // ThreePoints leaves the picture unmodified, and the guard asks only about unsaved changes.
    main->st.Modified = true;
    main->Tloris1->trigger();
    dialogs->ExpectModal("lost", 2);  // "&Opusti"
    QTest::mouseClick(main->SpeedButton8, Qt::LeftButton);
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(main->Tloris1->isChecked()) << "the exit button clears the mark first";
    EXPECT_EQ(main->lost->Button2()->text(), "&Izhod");

    dialogs->ExpectModal("lost", 5);  // "&Izhod"
    main->close();
    EXPECT_FALSE(main->isVisible());
}

}  // namespace

namespace {

TEST_F(CommandsTest, ExportMenuWritesTheDrawingAreasPixelsWholeOrCutToTheFigure)
{
    ThreePoints();
    Click(main->SpeedButton17);  // markers shown: they are part of the screen
    QTemporaryDir dir;
    const std::string whole = dir.filePath("whole.png").toStdString(), cut = dir.filePath("cut.png").toStdString();
    dialogs->ExpectExport(whole);
    main->Izvozi1->trigger();
    dialogs->ExpectExport(cut, 0, true);
    main->Izvozi1->trigger();
    EXPECT_TRUE(dialogs->Done());

    // QImage equality also looks at the format, so the screen and the files read back are brought
    // to the same one.
    const QImage screen = main->DrawArea->canvas().Image().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(QImage(QString::fromStdString(whole)).convertToFormat(QImage::Format_RGB32), screen);
    const TSlika& p = main->st.Pic;
    // The chain is vertical, so points 1 and 3 are its extremes. With the margin of 10 and both
    // corners included, the cut is 10 + 1 + 10 = 21 pixels wide.
    const QRect figure(QPoint(p.ScreenX[1] - 10, p.ScreenY[1] - 10), QPoint(p.ScreenX[3] + 10, p.ScreenY[3] + 10));
    EXPECT_EQ(QImage(QString::fromStdString(cut)).convertToFormat(QImage::Format_RGB32), screen.copy(figure));
}

}  // namespace
