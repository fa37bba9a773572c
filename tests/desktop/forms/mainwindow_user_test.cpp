// SPDX-License-Identifier: GPL-3.0-or-later
// The main window used as a user uses it: numbers typed into the depth and
// step lists, edits that must ask before they are thrown away, and where the
// projection windows open.
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>

#include "core/rotation/animation.h"
#include "desktop/forms/front_window.h"
#include "desktop/forms/side_window.h"
#include "desktop/forms/top_window.h"
#include "desktop/widgets/combobox.h"
#include "main_fixture.h"

namespace {

class UserTest : public MainWindowTest {
protected:
    // Empties the box's text and types `text` key by key, then Enter.
    static void TypeAndEnter(ComboBox* box, const QString& text)
    {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    int Points() const { return main->st.Pic.PointCount; }
};

TEST_F(UserTest, TypedDepthIsUsedAsTyped)
{
    for (int depth : {1, 2, 15}) {
        ThreePoints();
        TypeAndEnter(main->DepthBox, QString::number(depth));
        ASSERT_EQ(Points(), 6) << depth;
        EXPECT_EQ(main->st.Pic.Z[4] - main->st.Pic.Z[1], depth);
        EXPECT_EQ(main->DepthBox->Text(), QString::number(depth));
    }
}

TEST_F(UserTest, TypedStepCountIsUsedAsTyped)
{
    ThreePoints();
    TypeAndEnter(main->StepsBox, "2");
    ASSERT_EQ(main->st.Tool, Tool::Axis);
    QTest::mouseClick(main->DrawArea, Qt::LeftButton, {}, QPoint(50, main->st.OriginY + 20));
    EXPECT_EQ(Points(), 3 * 2);
    EXPECT_EQ(main->StepsBox->Text(), "2");
}

TEST_F(UserTest, AChoiceFromTheOpenedListStillExtrudes)
{
    ThreePoints();
    ComboBox* box = main->DepthBox;
    box->showPopup();
    QAbstractItemView* view = box->view();
    const QRect r = view->visualRect(view->model()->index(4, 0));  // "150"
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    QCoreApplication::processEvents();
    ASSERT_EQ(Points(), 6);
    EXPECT_EQ(main->st.Pic.Z[4] - main->st.Pic.Z[1], 150);
}

// Each tool-bar edit makes the picture unsaved, so "Nova slika" asks
// before throwing it away.
TEST_F(UserTest, ToolBarEditsAskBeforeANewPicture)
{
    auto clickPoint = [&](int p, Qt::KeyboardModifiers mods = {}) {
        const TSlika& pic = main->st.Pic;
        QTest::mouseClick(main->DrawArea, Qt::LeftButton, mods, QPoint(pic.ScreenX[p], pic.ScreenY[p]));
    };
    auto expectAsked = [&](const char* what) {
        EXPECT_TRUE(main->st.Modified) << what;
        const int points = Points();
        dialogs->ExpectModal("lost", 2);  // "&Opusti"
        Click(main->NewPictureButton);
        EXPECT_TRUE(dialogs->Done()) << what;
        EXPECT_EQ(Points(), points) << what;
        main->st.Modified = false;
    };

    const QPoint m = Middle();
    Click(main->NewPointButton);
    for (int dx : {0, 40, 80}) QTest::mouseClick(main->DrawArea, Qt::LeftButton, {}, m + QPoint(dx, 0));
    Click(main->NewPointButton);
    ASSERT_EQ(Points(), 3);
    expectAsked("new points");

    clickPoint(1);
    clickPoint(3, Qt::ShiftModifier);
    ASSERT_EQ(main->st.SelCount, 2);
    Click(main->NewLineButton);
    ASSERT_EQ(main->st.Pic.LineCount, 1);
    expectAsked("join");

    Click(main->DeleteLineButton);
    ASSERT_EQ(main->st.Pic.LineCount, 0);
    expectAsked("delete lines");

    Click(main->DeletePointButton);
    ASSERT_EQ(Points(), 1);
    expectAsked("delete points");

    QTest::mouseClick(main->XYUpButton, Qt::LeftButton);  // a rotation step is no edit
    EXPECT_FALSE(main->st.Modified);
}

// The window starts with exactly the step its "30" entry gives, so a turn
// by the buttons is the same before and after choosing "30".
TEST_F(UserTest, StartingRotationStepIsTheThirtyEntrysStep)
{
    EXPECT_EQ(main->st.AngleStep, StepAngle(1).value());
    EXPECT_EQ(main->AngleStepBox->Text(), "30");
    EXPECT_EQ(main->ZoomList->Text(), "1:1");
}

// Front and side view open right below the main window's outer frame, a
// third of its width each, wherever the main window is by the time it is
// on the screen and as long as they have not been shown.
TEST(ProjectionPlacement, WindowsFollowTheMainFrameUntilFirstShown)
{
    auto d = std::make_unique<ScriptedWindowDialogs>();
    ScriptedDialogs* dialogs = d.get();
    MainWindow main(std::move(d));
    const QPoint tloris = main.TopForm->pos();
    auto expectBelow = [&](const char* when) {
        const QRect f = main.frameGeometry();
        EXPECT_EQ(main.FrontForm->pos(), QPoint(f.left(), f.top() + f.height())) << when;
        EXPECT_EQ(main.SideForm->pos(), QPoint(f.left() + f.width() / 3, f.top() + f.height())) << when;
        EXPECT_EQ(main.FrontForm->width(), f.width() / 3) << when;
        EXPECT_EQ(main.FrontForm->canvas().Width(), f.width() / 3) << when;
        EXPECT_EQ(main.FrontForm->height(), 200) << when;
    };

    main.setGeometry(321, 123, 690, 420);  // as a restored or managed window might be
    dialogs->ExpectModal("aboutprog", 1);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QCoreApplication::processEvents();
    expectBelow("shown");

    main.move(150, 60);
    QTRY_COMPARE(main.frameGeometry().topLeft(), QPoint(150, 60));
    QCoreApplication::processEvents();
    expectBelow("moved");
    EXPECT_EQ(main.TopForm->pos(), tloris) << "the top view keeps the window system's place";

    main.ProjectionsAction->trigger();
    ASSERT_TRUE(main.FrontForm->isVisible());
    const QPoint naris = main.FrontForm->pos();
    main.move(400, 200);
    QTRY_COMPARE(main.frameGeometry().topLeft(), QPoint(400, 200));
    QCoreApplication::processEvents();
    EXPECT_EQ(main.FrontForm->pos(), naris) << "once shown, the user places it";
    EXPECT_TRUE(dialogs->Done());
}

}  // namespace
