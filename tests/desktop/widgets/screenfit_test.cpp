// SPDX-License-Identifier: GPL-3.0-or-later
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include "desktop/widgets/screenfit.h"

namespace {

// Checks where windows are placed, first with plain numbers and then with live widgets. FitFrame
// and CentredOver work on rectangles alone, while the last test shows a parent and lets PlaceOver
// set a dialog over it. A frame is shrunk only where moving is not enough: 688 x 438 in a 640 x
// 450 area is cut to width 640 at x 0, but keeps its height at y 450 - 438 = 12.
TEST(ScreenFit, FramesAreMovedAndShrunkOnlyAsFarAsTheScreenNeeds)
{
    const QRect area(0, 0, 640, 450);
    const struct {
        const char* what;
        QRect frame;
        bool resizable;
        QRect fitted;
    } cases[] = {
        {"inside stays", QRect(200, 97, 300, 200), true, QRect(200, 97, 300, 200)},
        {"touching the edges stays", QRect(0, 0, 640, 450), true, QRect(0, 0, 640, 450)},
        {"off the right moves left", QRect(500, 97, 300, 200), true, QRect(340, 97, 300, 200)},
        {"off the bottom moves up", QRect(20, 400, 300, 200), false, QRect(20, 250, 300, 200)},
        {"off the top left moves in", QRect(-50, -10, 300, 200), true, QRect(0, 0, 300, 200)},
        {"too wide is shrunk", QRect(200, 97, 688, 438), true, QRect(0, 12, 640, 438)},
        {"too big both ways", QRect(200, 97, 1368, 900), true, QRect(0, 0, 640, 450)},
        {"fixed and too big keeps the title bar", QRect(200, 97, 700, 500), false, QRect(0, 0, 700, 500)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FitFrame(c.frame, area, c.resizable), c.fitted);
    }
    EXPECT_EQ(FitFrame(QRect(1300, 950, 100, 100), QRect(1280, 900, 800, 600), true), QRect(1300, 950, 100, 100))
        << "a second screen's own coordinates";
}

TEST(ScreenFit, CentredOverAnotherWindow)
{
    // Halves are cut off: (688 - 291) / 2 gives 198, so x is 200 + 198 = 398. The next result is
    // negative because nothing here is held to a screen.
    EXPECT_EQ(CentredOver(QRect(200, 97, 688, 438), QSize(291, 153)), QPoint(398, 239));
    EXPECT_EQ(CentredOver(QRect(0, 0, 100, 100), QSize(300, 100)), QPoint(-100, 0));
}

TEST(ScreenFit, ATransientChildIsCentredOverItsParent)
{
    QWidget parent;
    parent.setGeometry(100, 100, 600, 400);
    parent.show();
    QWidget child(nullptr, Qt::Dialog);
    child.resize(200, 100);
    PlaceOver(&child, &parent);
    // PlaceOver has to leave the child with a native window though it was never shown, since the
    // transient parent is kept on the QWindow.
    ASSERT_NE(child.windowHandle(), nullptr);
    EXPECT_EQ(child.windowHandle()->transientParent(), parent.windowHandle());
    EXPECT_EQ(child.frameGeometry().center(), parent.frameGeometry().center());
}

}  // namespace
