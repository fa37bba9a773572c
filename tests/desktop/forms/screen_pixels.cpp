// SPDX-License-Identifier: GPL-3.0-or-later
// The main view and a projection window on a real X server (Xvfb, started
// by tests/app/screen_pixels.sh) at the QT_SCALE_FACTOR it is run with: the
// screen's pixels are the canvas's, one to one; above 1 they are no
// nearest-neighbour enlargement of the drawing at ratio 1, and lines are one
// logical pixel thick; at 1 the drawing is the one of ratio 1 itself.
#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "desktop/forms/front_window.h"
#include "desktop/main_window/main_window.h"
#include "desktop/qt/settings.h"
#include "desktop/widgets/canvaswidget.h"
#include "desktop/widgets/projwindow.h"
#include "scripted_window_dialogs.h"

namespace {

bool Dark(QRgb c) { return qGray(c) < 128; }

class ScreenPixels : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::remove(Settings::DefaultFile());
        auto d = std::make_unique<ScriptedWindowDialogs>();
        d->ExpectModal("aboutprog", 1);
        main = std::make_unique<MainWindow>(std::move(d));
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        scale = main->devicePixelRatioF();
        TSlika& p = main->st.Pic;
        p.PointCount = 4;
        p.X[1] = -60, p.Y[1] = -20, p.X[2] = 50, p.Y[2] = 15, p.X[3] = 0, p.Y[3] = 50, p.X[4] = -20, p.Y[4] = -45;
        p.LineCount = 4;
        p.Lines[1] = {1, 2};
        p.Lines[2] = {2, 3};
        p.Lines[3] = {3, 1};
        p.Lines[4] = {4, 2};
        main->LayOutPanels();
        QTest::qWait(200);  // the title picture comes after the first frame
    }
    int Device(int v) const { return static_cast<int>(std::ceil(v * scale - 0.5)); }
    // What the X server shows of a widget's logical rectangle, in device
    // pixels, beside the same part of its canvas's image.
    std::pair<QImage, QImage> ShownAndDrawn(CanvasWidget* w, QRect logical)
    {
        QTest::qWait(200);
        QCoreApplication::processEvents();
        QWidget* window = w->window();
        const QImage all =
            window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QPoint at = w->mapTo(window, QPoint(0, 0));
        const QRect inCanvas(Device(logical.left()), Device(logical.top()),
                             Device(logical.right() + 1) - Device(logical.left()),
                             Device(logical.bottom() + 1) - Device(logical.top()));
        // Qt places a widget at its offset rounded to the device's pixels.
        const QRect inWindow = inCanvas.translated(qRound(at.x() * scale), qRound(at.y() * scale));
        return {all.copy(inWindow), w->canvas().Image().convertToFormat(QImage::Format_RGB32).copy(inCanvas)};
    }
    QRect Area() const
    {
        const DrawingLayout l = main->Drawing().Layout();
        return QRect(0, l.buttonPanelHeight, l.clientWidth - l.sidePanelWidth,
                     l.clientHeight - l.statusHeight - l.buttonPanelHeight);
    }
    double scale = 1;
    std::unique_ptr<MainWindow> main;
};

TEST_F(ScreenPixels, TheScreenShowsTheCanvasOneToOne)
{
    EXPECT_DOUBLE_EQ(main->DrawArea->canvas().Scale(), scale);
    const auto [shown, drawn] = ShownAndDrawn(main->DrawArea, Area());
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size(), drawn.size());
    EXPECT_TRUE(shown == drawn) << "at scale " << scale;
    int dark = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) dark += Dark(drawn.pixel(x, y));
    EXPECT_GT(dark, 150) << "the figure is drawn";

    main->ProjectionsAction->trigger();
    ProjectionWindow* front = main->FrontForm;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(front));
    const auto [frontShown, frontDrawn] = ShownAndDrawn(front->view(), front->view()->rect());
    EXPECT_TRUE(frontShown == frontDrawn) << "the front view at scale " << scale;
}

TEST_F(ScreenPixels, AboveOneTheDrawingIsNoEnlargementAndItsLinesOneLogicalPixelThick)
{
    if (scale == 1.0) GTEST_SKIP() << "at ratio 1 (TheScreenShowsTheCanvasOneToOne)";
    Canvas& c = main->DrawArea->canvas();
    c.SetScale(1.0);
    main->LayOutPanels();
    const QImage one = c.Image().convertToFormat(QImage::Format_RGB32);
    c.SetScale(scale);
    main->LayOutPanels();
    const auto [shown, drawn] = ShownAndDrawn(main->DrawArea, Area());
    ASSERT_TRUE(shown == drawn);
    // The enlargement: each device pixel the colour of the logical pixel its
    // middle lies in.
    const QRect a = Area();
    int differ = 0, dark = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const int lx = static_cast<int>(std::floor((x + Device(a.left()) + 0.5) / scale));
            const int ly = static_cast<int>(std::floor((y + Device(a.top()) + 0.5) / scale));
            if ((one.pixel(lx, ly) & 0xFFFFFF) != (shown.pixel(x, y) & 0xFFFFFF)) ++differ;
            dark += Dark(shown.pixel(x, y));
        }
    EXPECT_GT(differ, dark / 10) << "no nearest-neighbour enlargement";

    // Across the gently sloping edge 1 -> 2: in each device column away from
    // its ends the dark run is one logical pixel (floor or ceil of the scale).
    const TSlika& p = main->st.Pic;
    const double x1 = p.ScreenX[1] + 0.5, y1 = p.ScreenY[1] + 0.5, x2 = p.ScreenX[2] + 0.5, y2 = p.ScreenY[2] + 0.5;
    int columns = 0, total = 0;
    // The middle three fifths, clear of the lines meeting it at its ends.
    const double len = (x2 - x1) * scale;
    for (int X = static_cast<int>(x1 * scale + len / 5); X < static_cast<int>(x2 * scale - len / 5); ++X) {
        const double yc = scale * (y1 + ((X + 0.5) / scale - x1) * (y2 - y1) / (x2 - x1));
        int run = 0;
        for (int Y = static_cast<int>(yc) - 5; Y <= static_cast<int>(yc) + 5; ++Y)
            run += Dark(shown.pixel(X - Device(a.left()), Y - Device(a.top())));
        EXPECT_GE(run, static_cast<int>(std::floor(scale))) << "device column " << X;
        EXPECT_LE(run, static_cast<int>(std::ceil(scale))) << "device column " << X;
        ++columns;
        total += run;
    }
    EXPECT_GT(columns, 60);
    EXPECT_NEAR(static_cast<double>(total) / columns, scale, 0.1) << "one logical pixel on average";
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
