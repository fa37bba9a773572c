// SPDX-License-Identifier: GPL-3.0-or-later
// The windows on a small screen at twice the scale (1280 x 900 pixels, so
// 640 x 450 for the program). A program of its own: the screen and the scale
// are fixed before the application starts.
#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "desktop/forms/front_window.h"
#include "desktop/forms/help_window.h"
#include "desktop/forms/main_window.h"
#include "desktop/forms/side_window.h"
#include "desktop/forms/title_box.h"
#include "desktop/forms/top_window.h"
#include "desktop/qt/settings.h"
#include "desktop/widgets/canvaswidget.h"
#include "scripted_window_dialogs.h"

namespace {

class ScaledScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::remove(Settings::DefaultFile());
        auto d = std::make_unique<ScriptedWindowDialogs>();
        d->ExpectModal("aboutprog", 1);
        main = std::make_unique<MainWindow>(std::move(d));
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        QCoreApplication::processEvents();
    }
    static QRect Screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    std::unique_ptr<MainWindow> main;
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

// Each picture pixel is a sharp 2 x 2 block of the screen's pixels.
TEST_F(ScaledScreen, DrawingAreaPixelsAreSharpBlocks)
{
    TSlika& p = main->st.Pic;
    p.PointCount = 3;
    p.X[1] = 0, p.Y[1] = 0, p.X[2] = 70, p.Y[2] = 25, p.X[3] = 20, p.Y[3] = 60;
    p.LineCount = 3;
    p.Lines[1] = {1, 2};
    p.Lines[2] = {2, 3};
    p.Lines[3] = {3, 1};
    main->LayOutPanels();
    const QImage canvas = main->DrawArea->canvas().Image();
    const QPixmap shot = main->DrawArea->grab();
    ASSERT_DOUBLE_EQ(shot.devicePixelRatio(), 2.0);
    const QImage screen = shot.toImage().convertToFormat(QImage::Format_RGB32);
    const DrawingLayout l = main->Drawing().Layout();
    int dark = 0, wrong = 0;
    for (int y = l.buttonPanelHeight; y < l.clientHeight - l.statusHeight; ++y)
        for (int x = 0; x < l.clientWidth - l.sidePanelWidth; ++x) {
            const QRgb want = canvas.pixel(x, y) | 0xFF000000u;
            if (qGray(want) < 128) ++dark;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    if ((screen.pixel(2 * x + dx, 2 * y + dy) | 0xFF000000u) != want) ++wrong;
        }
    EXPECT_GT(dark, 100) << "the figure is drawn";
    EXPECT_EQ(wrong, 0);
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
