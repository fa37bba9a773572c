// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the forms not on the screen at start are built when first
// used, the side panel's other pages right after the first frame; the
// first frame looks as it always did, and the settings read at start act
// before the dialog or page that shows them exists.
#include <QApplication>
#include <QCryptographicHash>
#include <QImage>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>

#include <cmath>

#include "core/rotation/animation.h"
#include "desktop/forms/about_box.h"
#include "desktop/forms/front_window.h"
#include "desktop/forms/import_form.h"
#include "desktop/forms/settings_dialog.h"
#include "desktop/forms/side_window.h"
#include "desktop/forms/title_box.h"
#include "desktop/forms/top_window.h"
#include "desktop/forms/unsaved_question.h"
#include "desktop/qt/settings.h"
#include "desktop/widgets/combobox.h"
#include "desktop/widgets/radiogroup.h"
#include "desktop/widgets/screenfit.h"
#include "main_fixture.h"

namespace {

// The window as painted, in one byte layout whatever the platform's.
QImage Frame(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_ARGB32); }

QByteArray Sha1(const QImage& image)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(QByteArray::number(image.width()) + "x" + QByteArray::number(image.height()));
    for (int y = 0; y < image.height(); ++y)
        h.addData(QByteArrayView(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4));
    return h.result().toHex();
}

bool FormExists(const char* objectName)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == objectName) return true;
    return false;
}

class StartUpTest : public MainWindowTest {
protected:
    void Restart()
    {
        main->st.Modified = false;
        ASSERT_TRUE(main->close());
        main.reset();
        Open();
    }
};

TEST_F(StartUpTest, FormsNotShownAtStartAreBuiltOnFirstUse)
{
    for (const char* name : {"nastavitve", "AboutBox", "lost", "uvoz", "Help"}) EXPECT_FALSE(FormExists(name)) << name;
    EXPECT_TRUE(FormExists("aboutprog")) << "the title picture, shown after the first frame";
    EXPECT_NE(main->XYKeepCheck, nullptr) << "the other pages, built after the first frame";
    EXPECT_EQ(main->windowIcon().availableSizes().size(), 8) << "the program icon, set after the first frame";
    EXPECT_EQ(main->PageTabs->count(), 3);

    // Each getter builds its form once and keeps it.
    SettingsDialog* settings = main->SettingsForm();
    EXPECT_EQ(main->SettingsForm(), settings);
    EXPECT_TRUE(FormExists("nastavitve"));
    EXPECT_EQ(main->AboutForm(), main->AboutForm());
    EXPECT_EQ(main->UnsavedForm(), main->UnsavedForm());
    EXPECT_EQ(main->ImportOptionsForm(), main->ImportOptionsForm());
    for (const char* name : {"nastavitve", "AboutBox", "lost", "uvoz"}) EXPECT_TRUE(FormExists(name)) << name;
}

// The first frame of a window with nothing remembered, as it was when
// every form was built at start (the hash was taken from that build), and
// unchanged by building every form and visiting every page afterwards.
TEST_F(StartUpTest, FirstFrameIsTheOneOfTheWindowBuiltWhole)
{
    const QImage first = Frame(*main);
    EXPECT_EQ(Sha1(first).toStdString(), "66ca308b5915b79c96218d45f3405f00d808b6ee")
        << "first frame " << first.width() << "x" << first.height();

    main->SettingsForm();
    main->AboutForm();
    main->UnsavedForm();
    main->ImportOptionsForm();
    main->TitleForm();
    for (int page : {1, 2, 0}) main->PageTabs->setCurrentIndex(page);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Frame(*main) == first);
}

// Chosen in the settings dialog in one run, acting in the next before the
// dialog is ever built, and remembered again by a run that never built it.
TEST_F(StartUpTest, RememberedSettingsActBeforeTheirDialogIsBuilt)
{
    dialogs->ExpectModal("nastavitve", [](QWidget& w) {
        static_cast<SettingsDialog&>(w).ZoomChoice()->SetItemIndex(0);
        static_cast<SettingsDialog&>(w).ProjectionRefreshChoice()->SetItemIndex(0);
        return 1;
    });
    main->SettingsAction->trigger();
    ASSERT_TRUE(dialogs->Done());

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Restart();
        EXPECT_FALSE(FormExists("nastavitve"));
        EXPECT_TRUE(main->ZoomList->isVisible()) << "the zoom list, as chosen";
        EXPECT_FALSE(main->ZoomInButton->isVisible());

        // Refreshed during rotation: a step of the x-y plane redraws the
        // top view at once.
        main->ProjectionsAction->trigger();
        TSlika& p = main->st.Pic;
        p.PointCount = 2;
        p.X[1] = -40, p.Y[1] = 0, p.Z[1] = 0;
        p.X[2] = 40, p.Y[2] = 0, p.Z[2] = 30;
        p.LineCount = 1;
        p.Lines[1] = {1, 2};
        ComputeCenter(main->st, true);
        main->LayOutPanels();
        const QImage before = main->TopForm->canvas().Image().copy();
        main->XYAngleBar->setValue(45);
        EXPECT_NE(main->TopForm->canvas().Image(), before);
        EXPECT_FALSE(FormExists("nastavitve"));
        main->ProjectionsAction->trigger();
        main->XYAngleBar->setValue(0);
    }
    EXPECT_EQ(main->SettingsForm()->ZoomChoice()->ItemIndex(), 0) << "the dialog opens on the choices in force";
    EXPECT_EQ(main->SettingsForm()->ProjectionRefreshChoice()->ItemIndex(), 0);
}

// The rotation page's remembered lists act from the start: the timer and
// the step are set before the page is built, and the lists show them once
// it is, right after the first frame.
TEST_F(StartUpTest, OtherPagesAreBuiltAfterTheFirstFrameWithTheRememberedLists)
{
    main->RateBox->SetItemIndex(2);  // "10 Hz"
    emit main->RateBox->Change();
    main->AngleStepBox->SetItemIndex(4);  // "90"
    emit main->AngleStepBox->Change();
    main->st.Modified = false;
    ASSERT_TRUE(main->close());
    main.reset();

    auto d = std::make_unique<ScriptedWindowDialogs>();
    dialogs = d.get();
    main = std::make_unique<MainWindow>(std::move(d));
    EXPECT_EQ(main->RateBox, nullptr);
    EXPECT_EQ(main->XYAngleBar, nullptr);
    EXPECT_EQ(main->SurfaceColourBox, nullptr);
    EXPECT_EQ(main->RotationTimer->interval(), 100);
    EXPECT_DOUBLE_EQ(main->st.AngleStep, std::acos(-1.0) / 2);

    dialogs->ExpectModal("aboutprog", 1);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogs->Done());
    ASSERT_NE(main->RateBox, nullptr);
    ASSERT_NE(main->SurfaceColourBox, nullptr);
    EXPECT_EQ(main->RateBox->ItemIndex(), 2);
    EXPECT_EQ(main->AngleStepBox->ItemIndex(), 4);
    EXPECT_EQ(main->RotationTimer->interval(), 100);
}

}  // namespace

namespace {

// Under Wayland the compositor puts a transient window where it likes: the
// title picture is then a child of the main window, centred over its
// drawing area, and the window takes no other input until it is closed.
TEST(TitleInside, TheTitlePictureIsCentredOverTheDrawingAreaAndAloneTakesInput)
{
    QFile::remove(Settings::DefaultFile());
    SetTitleInsideMainWindow(true);
    auto d = std::make_unique<ScriptedWindowDialogs>();
    ScriptedWindowDialogs* dialogs = d.get();
    auto main = std::make_unique<MainWindow>(std::move(d));
    bool child = false, inside = false, toolPressed = true, keyTaken = true;
    QPoint offCentre;
    dialogs->ExpectModal("aboutprog", [&](QWidget& title) {
        child = !title.isWindow() && title.parentWidget() == main.get();
        const DrawingLayout l = main->Drawing().Layout();
        const QRect drawing(
            main->DrawArea->mapTo(main.get(), QPoint(0, l.buttonPanelHeight)),
            QSize(l.clientWidth - l.sidePanelWidth, l.clientHeight - l.buttonPanelHeight - l.statusHeight));
        inside = drawing.contains(title.geometry());
        offCentre = title.geometry().center() - drawing.center();
        QTest::mouseClick(main->LineToolButton, Qt::LeftButton);
        toolPressed = main->LineToolButton->Down();
        QTest::keyClick(main->DrawArea, Qt::Key_R);
        keyTaken = main->SquareToolButton->Down();
        return 1;
    });
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    QCoreApplication::processEvents();
    SetTitleInsideMainWindow(std::nullopt);
    EXPECT_TRUE(dialogs->Done());
    EXPECT_TRUE(child) << "a child of the main window";
    EXPECT_TRUE(inside) << "over the drawing area";
    EXPECT_LE(std::abs(offCentre.x()), 1);
    EXPECT_LE(std::abs(offCentre.y()), 1);
    EXPECT_FALSE(toolPressed) << "the tool bar took no click meanwhile";
    EXPECT_FALSE(keyTaken) << "nor a tool key";
    // Afterwards the window takes input again.
    QTest::mouseClick(main->LineToolButton, Qt::LeftButton);
    EXPECT_TRUE(main->LineToolButton->Down());
}

}  // namespace
