// SPDX-License-Identifier: GPL-3.0-or-later
// What reaches the screen when windows repaint only the part a drawing
// call touched: after rotation frames and drag moves, each window's flushed
// contents equal a full repaint of it.
#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>

#include <cmath>

#include "core/model/editor_state.h"
#include "core/view/mainview.h"
#include "desktop/forms/front_window.h"
#include "desktop/forms/settings_dialog.h"
#include "desktop/forms/side_window.h"
#include "desktop/forms/top_window.h"
#include "desktop/main_window/main_window.h"
#include "desktop/widgets/projwindow.h"
#include "desktop/widgets/radiogroup.h"
#include "main_fixture.h"

namespace {

class RepaintTest : public MainWindowTest {
protected:
    // What the window system last got from the window.
    static QImage OnScreen(QWidget* w)
    {
        QCoreApplication::processEvents();
        return w->screen()->grabWindow(w->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    void ExpectSameAsFullRepaint(const char* when)
    {
        QWidget* windows[] = {main.get(), main->FrontForm, main->SideForm, main->TopForm};
        for (QWidget* w : windows) {
            const QImage incremental = OnScreen(w);
            ASSERT_FALSE(incremental.isNull());
            // The whole window painted afresh.
            const QImage full = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(incremental.size(), full.size());
            EXPECT_TRUE(incremental == full)
                << when << ": " << w->objectName().toStdString() << " " << w->windowTitle().toStdString();
        }
    }
};

TEST_F(RepaintTest, FramesAndDragMovesReachTheScreenAsAFullRepaintWould)
{
    dialogs->ExpectModal("nastavitve", [](QWidget& w) {
        static_cast<SettingsDialog&>(w).ProjectionRefreshChoice()->SetItemIndex(0);  // refresh during rotation
        return 1;
    });
    main->SettingsAction->trigger();
    // A ring of chords and a small mesh, with markers.
    EditorState& st = main->st;
    TSlika& pic = st.Pic;
    for (int i = 0; i < 60; ++i) {
        ++pic.PointCount;
        pic.X[pic.PointCount] = static_cast<int16_t>(std::lround(120 * std::cos(i * 0.1047)));
        pic.Y[pic.PointCount] = static_cast<int16_t>(std::lround(90 * std::sin(i * 0.1047)));
        pic.Z[pic.PointCount] = static_cast<int16_t>(std::lround(40 * std::sin(i * 0.3)));
    }
    for (int i = 1; i <= 60; ++i)
        pic.Lines[++pic.LineCount] = TCrta{static_cast<int16_t>(i), static_cast<int16_t>((i + 22) % 60 + 1)};
    ComputeCenter(st, main->Drawing().OrientCentred());
    CenterView(st);
    CommitPicture(st);
    main->ProjectionsAction->trigger();  // shows the projection windows and redraws
    for (QWidget* w : {static_cast<QWidget*>(main->FrontForm), static_cast<QWidget*>(main->SideForm),
                       static_cast<QWidget*>(main->TopForm)})
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    ExpectSameAsFullRepaint("after the redraw");

    main->XYAngleBar->setValue(7);
    main->YZAngleBar->setValue(-4);
    main->XYKeepCheck->setChecked(true);
    for (int tick = 0; tick < 5; ++tick) {
        main->AnimateRotation();
        QCoreApplication::processEvents();
    }
    main->XYKeepCheck->setChecked(false);
    ExpectSameAsFullRepaint("after rotation frames");

    // Drag one point a few steps, then the whole figure after a box select.
    const QPoint p(pic.ScreenX[1], pic.ScreenY[1]);
    QTest::mousePress(main->DrawArea, Qt::LeftButton, {}, p);
    for (int i = 1; i <= 6; ++i) {
        QTest::mouseMove(main->DrawArea, p + QPoint(3 * i, -2 * i));
        QCoreApplication::processEvents();
    }
    QTest::mouseRelease(main->DrawArea, Qt::LeftButton, {}, p + QPoint(18, -12));
    ExpectSameAsFullRepaint("after a one-point drag");

    for (int i = 1; i <= pic.PointCount; ++i) st.Sel[++st.SelCount] = static_cast<int16_t>(i);
    const QPoint q(pic.ScreenX[30], pic.ScreenY[30]);
    QTest::mousePress(main->DrawArea, Qt::LeftButton, {}, q);  // on a selected point: all of them move
    for (int i = 1; i <= 4; ++i) {
        MoveHolding(q + QPoint(-5 * i, 4 * i), {});
        QCoreApplication::processEvents();
    }
    ExpectSameAsFullRepaint("during a whole-figure drag");
    QTest::mouseRelease(main->DrawArea, Qt::LeftButton, {}, q + QPoint(-20, 16));
    ExpectSameAsFullRepaint("after the whole-figure drag");
}

}  // namespace
