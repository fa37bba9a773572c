// SPDX-License-Identifier: GPL-3.0-or-later
// The windows on a small screen at twice the scale (1280 x 900 pixels, so
// 640 x 450 for the program). A program of its own: the screen and the scale
// are fixed before the application starts.
#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "desktop/forms/front_window.h"
#include "desktop/forms/help_window.h"
#include "desktop/forms/side_window.h"
#include "desktop/forms/title_box.h"
#include "desktop/forms/top_window.h"
#include "desktop/main_window/main_window.h"
#include "desktop/qt/settings.h"
#include "desktop/widgets/canvaswidget.h"
#include "desktop/widgets/projwindow.h"
#include "desktop/widgets/speedbutton.h"
#include "scripted_window_dialogs.h"

namespace {

class ScaledScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::remove(Settings::DefaultFile());
        auto d = std::make_unique<ScriptedWindowDialogs>();
        dialogs = d.get();
        d->ExpectModal("aboutprog", 1);
        main = std::make_unique<MainWindow>(std::move(d));
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        QCoreApplication::processEvents();
    }
    static QRect Screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    std::unique_ptr<MainWindow> main;
    ScriptedWindowDialogs* dialogs = nullptr;
};

TEST_F(ScaledScreen, TheScreenIsSmallAndScaled)
{
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 640, 450));
    EXPECT_DOUBLE_EQ(main->devicePixelRatioF(), 2.0);
}

TEST_F(ScaledScreen, EveryWindowTheProgramPlacesIsInsideTheScreen)
{
    EXPECT_TRUE(Screen().contains(main->frameGeometry())) << "main window";
    EXPECT_LT(main->width(), 684) << "shrunk to fit";
    EXPECT_GT(main->frameGeometry().height(), main->height()) << "the frame is counted";

    main->ProjectionsAction->trigger();
    for (QWidget* w : {static_cast<QWidget*>(main->FrontForm), static_cast<QWidget*>(main->SideForm),
                       static_cast<QWidget*>(main->TopForm)}) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        EXPECT_TRUE(Screen().contains(w->frameGeometry())) << w->windowTitle().toStdString();
    }

    HelpWindow help;
    help.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
    EXPECT_TRUE(Screen().contains(help.frameGeometry())) << "help window";

    // The title picture fits where it was designed, so it stays there.
    main->TitleForm()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main->TitleForm()));
    EXPECT_TRUE(Screen().contains(main->TitleForm()->frameGeometry()));
    EXPECT_EQ(main->TitleForm()->pos(), QPoint(301, 216));
    main->TitleForm()->hide();
}

// Narrower than the design, the window scrolls: the tool bar never runs
// under the side panel, and every button is reached by scrolling.
TEST_F(ScaledScreen, EveryControlStaysVisibleAndReachable)
{
    ASSERT_LT(main->width(), 684);
    auto* scroll = main->findChild<QScrollArea*>("WindowScroll");
    ASSERT_NE(scroll, nullptr);
    EXPECT_GT(scroll->horizontalScrollBar()->maximum(), 0) << "the window scrolls sideways";
    EXPECT_LE(main->ButtonPanel->geometry().right(), main->SidePanel->x() - 1);
    for (SpeedButton* b : main->ButtonPanel->findChildren<SpeedButton*>()) {
        if (!b->isVisibleTo(main.get())) continue;
        SCOPED_TRACE(b->toolTip().toStdString());
        EXPECT_LE(b->geometry().right(), main->ButtonPanel->width() - 1) << "whole on the tool bar";
        scroll->ensureWidgetVisible(b, 0, 0);
        const QRect shown(b->mapTo(scroll->viewport(), QPoint(0, 0)), b->size());
        EXPECT_TRUE(scroll->viewport()->rect().contains(shown)) << "reached by scrolling";
    }
    scroll->ensureWidgetVisible(main->SidePanel, 0, 0);
    const QRect side(main->SidePanel->mapTo(scroll->viewport(), QPoint(0, 0)), QSize(175, 100));
    EXPECT_TRUE(scroll->viewport()->rect().contains(side)) << "the side panel too";
}

// A triangle with an edge of gentle slope, 1 -> 2, and the view drawn.
void Triangle(MainWindow& m)
{
    TSlika& p = m.st.Pic;
    p.PointCount = 3;
    p.X[1] = 0, p.Y[1] = 0, p.X[2] = 70, p.Y[2] = 25, p.X[3] = 20, p.Y[3] = 60;
    p.LineCount = 3;
    p.Lines[1] = {1, 2};
    p.Lines[2] = {2, 3};
    p.Lines[3] = {3, 1};
    m.LayOutPanels();
}

bool Dark(QRgb c) { return qGray(c) < 128; }

// The drawing area has the screen's own pixels, shown one to one; a line is
// one logical pixel (two device pixels) thick and steps by one device pixel,
// so the drawing is no enlargement of the one made at scale 1.
TEST_F(ScaledScreen, DrawingAreaIsDrawnAtTheDevicePixels)
{
    Triangle(*main);
    main->DrawArea->clearFocus();  // its focus mark is no picture pixel
    QCoreApplication::processEvents();
    Canvas& c = main->DrawArea->canvas();
    ASSERT_DOUBLE_EQ(c.Scale(), 2.0);
    const QImage device = c.Image().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(device.size(), main->DrawArea->size() * 2);
    const QPixmap shot = main->DrawArea->grab();
    ASSERT_DOUBLE_EQ(shot.devicePixelRatio(), 2.0);
    const QImage screen = shot.toImage().convertToFormat(QImage::Format_RGB32);
    const DrawingLayout l = main->Drawing().Layout();
    const QRect area(0, 2 * l.buttonPanelHeight, 2 * (l.clientWidth - l.sidePanelWidth),
                     2 * (l.clientHeight - l.statusHeight - l.buttonPanelHeight));
    EXPECT_TRUE(screen.copy(area) == device.copy(area)) << "the screen shows the image pixel for pixel";

    // The same picture at scale 1, as a screen of ratio 1 shows it.
    c.SetScale(1.0);
    main->LayOutPanels();
    const QImage one = c.Image().convertToFormat(QImage::Format_RGB32);
    c.SetScale(2.0);
    main->LayOutPanels();
    ASSERT_TRUE(c.Image().convertToFormat(QImage::Format_RGB32) == device) << "drawn again alike";
    int differ = 0, darkOne = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb big = one.pixel(x / 2, y / 2);
            if ((big & 0xFFFFFF) != (device.pixel(x, y) & 0xFFFFFF)) ++differ;
            if (Dark(big)) ++darkOne;
        }
    EXPECT_GT(darkOne, 400) << "the figure is drawn";
    EXPECT_GT(differ, darkOne / 8) << "no nearest-neighbour enlargement of the drawing at scale 1";

    // Across the edge 1 -> 2, in each device column away from its ends: two
    // dark device pixels, starting at odd rows as well as even ones.
    const TSlika& p = main->st.Pic;
    const double x1 = p.ScreenX[1] + 0.5, y1 = p.ScreenY[1] + 0.5, x2 = p.ScreenX[2] + 0.5, y2 = p.ScreenY[2] + 0.5;
    int columns = 0, oddStarts = 0;
    for (int X = static_cast<int>(2 * x1) + 8; X < static_cast<int>(2 * x2) - 8; ++X) {
        const double yc = 2 * (y1 + ((X + 0.5) / 2 - x1) * (y2 - y1) / (x2 - x1));
        int dark = 0, first = -1;
        for (int Y = static_cast<int>(yc) - 6; Y <= static_cast<int>(yc) + 6; ++Y)
            if (Dark(device.pixel(X, Y))) {
                ++dark;
                if (first < 0) first = Y;
            }
        EXPECT_EQ(dark, 2) << "device column " << X;
        ++columns;
        if (first % 2) ++oddStarts;
    }
    EXPECT_GT(columns, 100);
    EXPECT_GT(oddStarts, columns / 4) << "steps of one device pixel";
}

// The projection windows too.
TEST_F(ScaledScreen, ProjectionWindowsAreDrawnAtTheDevicePixels)
{
    main->ProjectionsAction->trigger();
    Triangle(*main);
    for (ProjectionWindow* w :
         {static_cast<ProjectionWindow*>(main->FrontForm), static_cast<ProjectionWindow*>(main->TopForm)}) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        const Canvas& c = w->view()->canvas();
        EXPECT_DOUBLE_EQ(c.Scale(), 2.0);
        const QImage device = c.Image().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(device.size(), w->view()->size() * 2);
        int dark = 0;
        for (int y = 0; y < device.height(); ++y)
            for (int x = 0; x < device.width(); ++x) dark += Dark(device.pixel(x, y));
        EXPECT_GT(dark, 100) << "the figure is drawn: " << w->windowTitle().toStdString();
        const QImage screen = w->view()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(screen == device) << w->windowTitle().toStdString();
    }
}

// The window's PNG, bitmap and printout are no screen drawings: the PNG of
// the main view has the logical size and the pixels a ratio-1 screen shows.
TEST_F(ScaledScreen, TheWindowsPngIsTheDrawingAtScaleOne)
{
    Triangle(*main);
    main->ShowPointsButton->click();
    Canvas& c = main->DrawArea->canvas();
    const QImage device = c.Image().copy();
    c.SetScale(1.0);
    main->LayOutPanels();
    const QImage one = c.Image().convertToFormat(QImage::Format_RGB32);
    c.SetScale(2.0);
    main->LayOutPanels();

    QTemporaryDir dir;
    const QString path = dir.filePath("window.png");
    dialogs->ExpectExport(path.toStdString());
    main->ExportAction->trigger();
    EXPECT_TRUE(dialogs->Done());
    const QImage png(path);
    EXPECT_EQ(png.size(), main->DrawArea->size());
    EXPECT_TRUE(png.convertToFormat(QImage::Format_RGB32) == one);
    EXPECT_TRUE(c.Image() == device) << "the window drawn at its own pixels again";
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    const QString config = dir.filePath("screen.json");
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly)) return 2;
    f.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1280, "height": 900,
                 "logicalDpi": 96, "logicalBaseDpi": 96}]})");
    f.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
    qputenv("QT_SCALE_FACTOR", "2");
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(folder, dir.filePath(folder).toUtf8());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
