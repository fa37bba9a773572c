// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop conventions around the designed window: shortcuts, the
// unsaved mark, drops, recent pictures, remembered settings, the help page.
#include <QAbstractItemView>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

#include "desktop/forms/front_window.h"
#include "desktop/forms/help_window.h"
#include "desktop/forms/settings_dialog.h"
#include "desktop/forms/side_window.h"
#include "desktop/forms/title_box.h"
#include "desktop/forms/top_window.h"
#include "desktop/forms/unsaved_question.h"
#include "desktop/qt/settings.h"
#include "desktop/widgets/combobox.h"
#include "desktop/widgets/radiogroup.h"
#include "desktop/widgets/screenfit.h"
#include "formats/picfile.h"
#include "main_fixture.h"

namespace {

// Fixture for tests that drive the main window with key and mouse events. Answers to dialogs are
// queued on dialogs before the action that brings them up, because the dialog runs inside that
// action; Done() afterwards tells whether the queue was used up.
class DesktopTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // The base class comes first because Activate needs main. An ASSERT failing inside
        // Activate returns only from Activate, but GoogleTest then skips the test body, since
        // SetUp recorded a fatal failure.
        MainWindowTest::SetUp();
        Activate();
    }
    void Activate()
    {
        main->activateWindow();
        // Qt matches window shortcuts only in the active window, so without this wait the first
        // keys of a test could be lost.
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // The key goes to the main window itself, not to the widget with the focus. To try a key
        // inside a field, send it to that field with QTest::keyClick.
        QTest::keyClick(main.get(), static_cast<Qt::Key>(key), mods);
        QCoreApplication::processEvents();
    }
    // A square drawn with the real tool, unsaved.
    void Square()
    {
        // The button is clicked again after the drag, so that later mouse events in a test are not
        // taken for another square. The drag spans 60 by 60 pixels around the middle, which the
        // selecting rectangles of other tests rely on.
        Click(main->SquareToolButton);
        const QPoint m = Middle();
        Drag(m + QPoint(-30, -30), m + QPoint(30, 30));
        Click(main->SquareToolButton);
        QCoreApplication::processEvents();
    }
    // Writes pic into the test's folder and returns the full path. WritePicture gives an empty
    // string on success. The check is an EXPECT because ASSERT cannot be used in a function that
    // returns a value, so the path comes back even after a failed write.
    std::string Stored(const char* name, const TSlika& pic)
    {
        const std::string path = dir.filePath(name).toStdString();
        EXPECT_EQ(WritePicture(path, pic), "");
        return path;
    }
    // Closes the window with nothing unsaved and makes it anew, as a new
    // run of the program does; `between` runs while no window is there.
    void Restart(const std::function<void()>& between = {})
    {
        // With the mark cleared, close() does not bring up the question about unsaved work, for
        // which no answer is queued here.
        main->st.Modified = false;
        ASSERT_TRUE(main->close());
        // The old window is destroyed before `between` runs and before Open, so references and
        // pointers into it taken before Restart dangle afterwards. If the ASSERT above fails, only
        // Restart returns, and the caller goes on with the old window.
        main.reset();
        if (between) between();
        Open();
    }
    // Gives the item texts in menu order, with their "&" marks kept and "-" for a separator, so a
    // whole menu can be compared with one list.
    QStringList MenuTexts(QMenu* menu) const
    {
        QStringList out;
        for (QAction* a : menu->actions()) out << (a->isSeparator() ? "-" : a->text());
        return out;
    }

    // GoogleTest makes a new fixture object for each test, so every test starts with an empty
    // folder, which is removed with its files at the end.
    QTemporaryDir dir;
};

TEST_F(DesktopTest, MenuKeysRunTheirItemsAndAreShownBesideThem)
{
    MainWindow& m = *main;
    const struct {
        QAction* item;
        int key;
        Qt::KeyboardModifiers mods;
        const char* shown;
        std::function<void()> script;  // the dialog the item brings, cancelled
    } cases[] = {
        {m.NewPictureAction, Qt::Key_N, Qt::ControlModifier, "Ctrl+N", [] {}},
        {m.OpenAction, Qt::Key_O, Qt::ControlModifier, "Ctrl+O", [this] { dialogs->ExpectOpen(std::nullopt); }},
        {m.SaveAsAction, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+S",
         [this] { dialogs->ExpectSave(std::nullopt); }},
        {m.PrintAction, Qt::Key_P, Qt::ControlModifier, "Ctrl+P", [this] { dialogs->ExpectPrint(nullptr); }},
        {m.ZoomInAction, Qt::Key_Plus, Qt::NoModifier, "+", [] {}},
        {m.ZoomOutAction, Qt::Key_Minus, Qt::NoModifier, "-", [] {}},
        {m.ZoomNormalAction, Qt::Key_0, Qt::ControlModifier, "Ctrl+0", [] {}},
    };
    // Each round queues the dialog's answer first, then presses the key. The spy must exist before
    // the key press, as it counts only signals sent after it was made.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(c.item->shortcut().toString(), QString(c.shown));
        QSignalSpy spy(c.item, &QAction::triggered);
        c.script();
        Key(c.key, c.mods);
        // Qt does not trigger an action whose shortcut is ambiguous, so a key given to two items
        // would count 0 here, not 2.
        EXPECT_EQ(spy.count(), 1);
        EXPECT_TRUE(dialogs->Done());
    }
    // Only the displayed keys of these three are checked here; the keys themselves are pressed in
    // tests of their own, as they save, close the window or show the help.
    EXPECT_EQ(m.SaveAction->shortcut().toString(), "Ctrl+S");
    EXPECT_EQ(m.ExitAction->shortcut().toString(), "Ctrl+Q");
    EXPECT_EQ(m.HelpContentsAction->shortcut().toString(), "F1");
}

TEST_F(DesktopTest, ZoomKeysStepLikeTheMenuAndLeaveEditFieldsTheirKeys)
{
    Key(Qt::Key_Plus);
    EXPECT_EQ(main->st.Zoom, 2.0);
    // Larger zooms stand earlier in the list: 2.0 is at index 2 and 1.0 at index 3.
    EXPECT_EQ(main->ZoomList->ItemIndex(), 2);
    // From 2.0 this goes one step further up, then three steps down: back to 2.0, then 1.0, then
    // 0.5.
    Key(Qt::Key_Plus);
    Key(Qt::Key_Minus);
    Key(Qt::Key_Minus);
    Key(Qt::Key_Minus);
    EXPECT_EQ(main->st.Zoom, 0.5);
    Key(Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(main->st.Zoom, 1.0);
    EXPECT_EQ(main->ZoomList->ItemIndex(), 3);

    // In the depth list's edit field "-", "+" and Delete are text.
    QLineEdit* edit = main->DepthBox->lineEdit();
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->setText("50");
    edit->setCursorPosition(0);
    // The square gives Delete something to remove should it reach the window instead of the field.
    // The focus is set again afterwards, since drawing may have taken it.
    Square();
    edit->setFocus();
    const int points = main->st.Pic.PointCount;
    main->st.SelCount = 1;
    // Sel is filled from index 1, so with SelCount 1 this selects point 1.
    main->st.Sel[1] = 1;
    // With the cursor before "50", "-" gives "-50", Delete then removes the 5 and leaves "-0", and
    // "+" goes in after the minus: "-+0". Zoom and point count must not have moved.
    QTest::keyClick(edit, Qt::Key_Minus);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClick(edit, Qt::Key_Plus);
    EXPECT_EQ(edit->text(), "-+0");
    EXPECT_EQ(main->st.Zoom, 1.0);
    EXPECT_EQ(main->st.Pic.PointCount, points);
}

TEST_F(DesktopTest, CtrlSSavesAtOnceWithAFileWhileTheMenuItemKeepsItsDialog)
{
    const std::string path = dir.filePath("quick.3dg").toStdString();
    Square();
    dialogs->ExpectSave(path);  // no file yet: the dialog
    Key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(dialogs->Done());
    EXPECT_FALSE(main->st.Modified);

    // Writing into Pic directly goes past the drawing commands, so the unsaved mark has to be set
    // by hand.
    main->st.Pic.X[1] += 5;  // changed again
    main->st.Modified = true;
    const std::size_t asked = dialogs->log.size();
    Key(Qt::Key_S, Qt::ControlModifier);
    // The log had the same length before the key press, so no dialog was recorded during it.
    EXPECT_EQ(dialogs->log.size(), asked) << "saved without a dialog";
    EXPECT_FALSE(main->st.Modified);
    TSlika back;
    // Reading the file back shows that the moved point was really written, not merely that the
    // mark was cleared.
    ASSERT_EQ(ReadPicture(path, back), "");
    EXPECT_EQ(back.X, main->st.Pic.X);

    // "&Shrani" and its button still show the dialog, as designed.
    dialogs->ExpectSave(std::nullopt);
    // SaveAction displays Ctrl+S, yet triggering it asks for a name even when the picture has a
    // file. The key and the item must therefore stay on separate paths.
    main->SaveAction->trigger();
    dialogs->ExpectSave(std::nullopt);
    Click(main->SaveButton);
    EXPECT_TRUE(dialogs->Done());
}

TEST_F(DesktopTest, DeleteKeyDeletesTheSelectedPointsAsItsButtonDoes)
{
    Square();
    Click(main->BoxSelectButton);  // select all four with a rectangle
    const QPoint m = Middle();
    // The rectangle reaches 60 pixels from the middle each way, twice as far as the square's
    // corners.
    Drag(m + QPoint(-60, -60), m + QPoint(60, 60));
    Click(main->BoxSelectButton);
    // Checked before the equality, which an empty picture with nothing selected would also meet as
    // 0 == 0.
    ASSERT_GT(main->st.SelCount, 0);
    ASSERT_EQ(main->st.SelCount, main->st.Pic.PointCount);
    Key(Qt::Key_Delete);
    EXPECT_EQ(main->st.Pic.PointCount, 0);
    EXPECT_EQ(main->st.SelCount, 0);
}

TEST_F(DesktopTest, EscapeEndsTheRubberBandWithoutSelecting)
{
    Square();
    Click(main->BoxSelectButton);
    const QPoint m = Middle();
    QTest::mouseClick(main->DrawArea, Qt::LeftButton, {}, m + QPoint(100, 100));  // nothing there
    QCoreApplication::processEvents();
    // Taken after the click on the empty spot, so whatever that click changes on the canvas is not
    // mistaken for the band. copy() gives the snapshot pixels of its own, which later drawing
    // cannot alter.
    const QImage before = main->DrawArea->canvas().Image().copy();
    QTest::mousePress(main->DrawArea, Qt::LeftButton, {}, m + QPoint(-60, -60));
    QTest::mouseMove(main->DrawArea, m + QPoint(60, 60));
    EXPECT_NE(main->DrawArea->canvas().Image(), before) << "the band is drawn";
    Key(Qt::Key_Escape);
    EXPECT_EQ(main->DrawArea->canvas().Image(), before) << "the band is gone";
    // The button is still held when Esc is pressed, so its release arrives afterwards and must not
    // complete the selection.
    QTest::mouseRelease(main->DrawArea, Qt::LeftButton, {}, m + QPoint(60, 60));
    EXPECT_EQ(main->st.SelCount, 0) << "the release after Esc selects nothing";
}

TEST_F(DesktopTest, EscapeEndsAxisPickingWithoutASolid)
{
    Square();
    const int points = main->st.Pic.PointCount;
    // A step count is entered first, so that only the axis is still to be picked and the later
    // click has what it needs to make a solid.
    main->StepsBox->SetText("10");
    Click(main->RevolveButton);
    ASSERT_TRUE(main->RevolveButton->Down());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(main->RevolveButton->Down());
    EXPECT_EQ(main->st.Tool, Tool::Select);
    QTest::mouseClick(main->DrawArea, Qt::LeftButton, {}, Middle());
    EXPECT_EQ(main->st.Pic.PointCount, points) << "a click after Esc makes no solid";
}

TEST_F(DesktopTest, CaptionCarriesTheUnsavedMark)
{
    EXPECT_EQ(Caption(), "Ploskvar");
    EXPECT_FALSE(main->isWindowModified());
    Square();
    EXPECT_TRUE(main->isWindowModified());
    // Qt shows the "[*]" in a window title as "*" while the window is modified and as nothing
    // otherwise. Caption() gives the text as shown, while windowTitle() below still holds the
    // placeholder.
    EXPECT_EQ(Caption(), "Ploskvar*");
    dialogs->ExpectSave(dir.filePath("mark.3dg").toStdString());
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(main->isWindowModified());
    EXPECT_EQ(Caption(), "Ploskvar: mark.3dg");
    EXPECT_EQ(main->windowTitle(), "Ploskvar: mark.3dg[*]");
}

TEST_F(DesktopTest, ToolBarHintsNameTheKeyAndKeepTheirDesignedText)
{
    const struct {
        SpeedButton* button;
        const char* hint;
        const char* shown;
    } cases[] = {
        {main->NewPictureButton, "Nova slika", "Nova slika (Ctrl+N)"},
        {main->OpenButton, "Odpiranje", "Odpiranje (Ctrl+O)"},
        {main->SaveButton, "Shranjevanje", "Shranjevanje (Ctrl+S)"},
        {main->PrintButton, "Izpis", "Izpis (Ctrl+P)"},
        {main->ExitButton, "Izhod", "Izhod (Ctrl+Q)"},
        {main->DeletePointButton, "Zbrisi tocko", "Zbrisi tocko (Del)"},
    };
    for (const auto& c : cases) {
        // Sending the help event directly avoids waiting for the hover delay. The key is added
        // only to the text on show: the button's toolTip property must still hold the plain hint
        // afterwards.
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), c.button->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(c.button, &help);
        EXPECT_EQ(QToolTip::text(), QString(c.shown));
        EXPECT_EQ(c.button->toolTip(), QString(c.hint));
        QToolTip::hideText();
    }
}

TEST_F(DesktopTest, DatotekaHoldsTheNewItemsInTheirPlaces)
{
    const QStringList texts = MenuTexts(main->FileMenu);
    // The whole list is compared in order, so an item added, moved or renamed fails here, and so
    // does a changed "&" letter.
    EXPECT_EQ(texts, (QStringList{"&Nova slika", "&Odpri", "&Zadnje slike", "&Shrani", "Shrani &kot...", "&Uvozi...",
                                  "Iz&vozi...", "&Izpis", "Pre&dogled tiskanja...", "-", "&Izhod"}));
    EXPECT_FALSE(main->RecentMenu->isEnabled()) << "nothing to offer at first";
}

TEST_F(DesktopTest, DroppedPictureOpensThroughTheGuard)
{
    TSlika pic;
    pic.PointCount = 3;
    // Points are counted from 1, so X[3] belongs to the last of the three. Finding 40 there after
    // the drop shows that the file's own contents were loaded.
    pic.X[3] = 40;
    const std::string path = Stored("dropped.3dg", pic);
    Square();
    const int drawn = main->st.Pic.PointCount;
    // Sends the two events of a drop by hand. It returns false when the window refuses the drag on
    // entry, since no drop would follow, and true once the drop was delivered, which does not mean
    // that the picture was opened. Both events only point to `data`, which outlives them here.
    auto drop = [this](const QString& file) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        const QPoint at = Middle();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(main.get(), &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(main.get(), &dropped);
        QCoreApplication::processEvents();
        return true;
    };
    EXPECT_FALSE(drop(dir.filePath("other.txt"))) << "only pictures are taken";

    dialogs->ExpectModal("lost", 2);  // "&Opusti": the picture stays
    ASSERT_TRUE(drop(QString::fromStdString(path)));
    // The same question form serves several commands, and its button takes the name of the one
    // that was held up: "&Odpri" here, "&Izhod" when leaving the program.
    EXPECT_EQ(main->UnsavedForm()->GoOnButton()->text(), "&Odpri");
    EXPECT_EQ(main->st.Pic.PointCount, drawn);

    dialogs->ExpectModal("lost", 5);
    ASSERT_TRUE(drop(QString::fromStdString(path)));
    EXPECT_TRUE(dialogs->Done());
    EXPECT_EQ(main->st.Pic.PointCount, 3);
    EXPECT_EQ(main->st.Pic.X[3], 40);
    EXPECT_EQ(Caption(), "Ploskvar: dropped.3dg");
}

TEST_F(DesktopTest, RecentPicturesAreListedKeptAcrossRunsAndAMissingOneGoes)
{
    const std::string a = Stored("a.3dg", TSlika{});
    const std::string b = dir.filePath("b.3dg").toStdString();
    dialogs->ExpectOpen(a);
    Click(main->OpenButton);
    Square();
    dialogs->ExpectSave(b);
    Click(main->SaveButton);
    dialogs->ExpectSave(dir.filePath("c.bmp").toStdString(), true);  // a bitmap is no picture
    Click(main->SaveButton);
    ASSERT_TRUE(dialogs->Done());
    // The newest comes first: a was opened, then the square was saved as b, and the bitmap saved
    // last must not appear.
    const QStringList expected = {"&1 " + QString::fromStdString(b), "&2 " + QString::fromStdString(a)};
    EXPECT_EQ(MenuTexts(main->RecentMenu), expected);

    Restart();
    EXPECT_EQ(MenuTexts(main->RecentMenu), expected);
    // Choosing one opens it as the open command does.
    main->RecentMenu->actions().at(1)->trigger();
    EXPECT_EQ(Caption(), "Ploskvar: a.3dg");
    // Opening a moves it to the front, so b now stands second. That is why the same index 1 below
    // picks b, whose file has just been removed.
    EXPECT_EQ(MenuTexts(main->RecentMenu).first(), "&1 " + QString::fromStdString(a));

    ASSERT_TRUE(QFile::remove(QString::fromStdString(b)));
    dialogs->ExpectInformation("Datoteke ni vec: " + b + "\nOdstranjena je s seznama zadnjih slik.");
    main->RecentMenu->actions().at(1)->trigger();
    EXPECT_TRUE(dialogs->Done());
    EXPECT_EQ(MenuTexts(main->RecentMenu), QStringList{"&1 " + QString::fromStdString(a)});
    // The removal must have reached the settings file too, or b would be back after the restart.
    Restart();
    EXPECT_EQ(MenuTexts(main->RecentMenu), QStringList{"&1 " + QString::fromStdString(a)});
}

TEST_F(DesktopTest, SettingsAreRememberedAcrossRuns)
{
    // The function plays the user's part while the dialog is up, and the value it returns is the
    // dialog's result; 1 accepts the choices.
    dialogs->ExpectModal("nastavitve", [](QWidget& w) {
        static_cast<SettingsDialog&>(w).ZoomChoice()->SetItemIndex(0);
        static_cast<SettingsDialog&>(w).ProjectionRefreshChoice()->SetItemIndex(0);
        return 1;
    });
    main->SettingsAction->trigger();
    main->ProjectionsAction->trigger();
    main->ScaleQuarterAction->trigger();
    Click(main->ShowPointsButton);
    Click(main->CrossHairButton);
    main->RateBox->SetItemIndex(2);  // "10 Hz"
    // Change is emitted by hand after SetItemIndex to play the user's choice, so that the window's
    // own handling of it runs as well.
    emit main->RateBox->Change();
    main->AngleStepBox->SetItemIndex(4);  // "90"
    emit main->AngleStepBox->Change();
    main->move(60, 130);  // where the whole window fits on the test screen
    QCoreApplication::processEvents();
    // The position is read back after the move was processed, because the window system may place
    // the window elsewhere than asked.
    const QPoint pos = main->pos();

    Restart();
    // Taken only after Restart, which replaces the window. The next Restart makes m dangle in
    // turn, so the last checks go through main again.
    MainWindow& m = *main;
    EXPECT_EQ(m.SettingsForm()->ZoomChoice()->ItemIndex(), 0);
    EXPECT_TRUE(m.ZoomList->isVisible()) << "the zoom list, as chosen";
    EXPECT_FALSE(m.ZoomInButton->isVisible());
    EXPECT_EQ(m.SettingsForm()->ProjectionRefreshChoice()->ItemIndex(), 0);
    EXPECT_TRUE(m.ProjectionsAction->isChecked());
    EXPECT_TRUE(m.FrontForm->isVisible());
    EXPECT_TRUE(m.SideForm->isVisible());
    EXPECT_TRUE(m.TopForm->isVisible());
    EXPECT_EQ(m.st.OrthoScale, 0.25);
    EXPECT_TRUE(m.ShowPointsButton->Down());
    EXPECT_TRUE(m.CrossHairButton->Down());
    EXPECT_EQ(m.RateBox->ItemIndex(), 2);
    // 10 Hz means a tick every 1000 / 10 = 100 ms.
    EXPECT_EQ(m.RotationTimer->interval(), 100);
    EXPECT_EQ(m.AngleStepBox->ItemIndex(), 4);
    // acos(-1) is pi, and 90 degrees are pi / 2 in radians.
    EXPECT_DOUBLE_EQ(m.st.AngleStep, std::acos(-1.0) / 2);
    EXPECT_EQ(m.pos(), pos);
    EXPECT_EQ(m.size(), QSize(684, 407)) << "the designed size is not remembered";

    // Hiding them again is remembered too; the exit button clears the mark
    // as designed, but the windows it leaves on the screen count.
    m.ProjectionsAction->trigger();
    Restart();
    EXPECT_FALSE(main->ProjectionsAction->isChecked());
    EXPECT_FALSE(main->FrontForm->isVisible());
}

// Index 0 is a choice like any other, not "nothing remembered".
TEST_F(DesktopTest, FirstEntriesAreRememberedAcrossARestart)
{
    // The list must be on the visible page before its popup can be opened and clicked.
    main->PageTabs->setCurrentIndex(1);
    main->AngleStepBox->showPopup();
    QAbstractItemView* view = main->AngleStepBox->view();
    // A real click on the popup's first row takes the path of a user's choice, unlike SetItemIndex
    // with a hand-sent Change.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
    QCoreApplication::processEvents();
    ASSERT_EQ(main->AngleStepBox->currentText(), "10");
    dialogs->ExpectModal("nastavitve", [](QWidget& w) {
        auto& d = static_cast<SettingsDialog&>(w);
        QTest::mouseClick(d.ZoomChoice()->Item(0), Qt::LeftButton);
        QTest::mouseClick(d.ProjectionRefreshChoice()->Item(0), Qt::LeftButton);
        return 1;
    });
    main->SettingsAction->trigger();
    ASSERT_TRUE(dialogs->Done());
    ASSERT_TRUE(main->ZoomList->isVisible());

    Restart();
    EXPECT_EQ(main->AngleStepBox->currentText(), "10");
    // 10 degrees are pi / 18.
    EXPECT_DOUBLE_EQ(main->st.AngleStep, std::acos(-1.0) / 18);
    EXPECT_EQ(main->SettingsForm()->ZoomChoice()->ItemIndex(), 0);
    EXPECT_TRUE(main->ZoomList->isVisible()) << "\"Uporabljaj listo\"";
    EXPECT_EQ(main->SettingsForm()->ProjectionRefreshChoice()->ItemIndex(), 0);
}

// Two runs of the program at once share the file: whichever closes last
// keeps what the other changed and the pictures of both.
TEST_F(DesktopTest, TwoWindowsAtOnceKeepEachOthersSettingsAndPictures)
{
    auto d = std::make_unique<ScriptedWindowDialogs>();
    // The window takes ownership of the dialogs, so a reference is kept to script them. It is
    // valid only while `other` lives and must not be used after other.reset().
    ScriptedDialogs& otherDialogs = *d;
    auto other = std::make_unique<MainWindow>(std::move(d));
    // Queued before show(), so that the answer is ready when the window brings this dialog.
    otherDialogs.ExpectModal("aboutprog", 1);
    other->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(other.get()));
    QCoreApplication::processEvents();

    const std::string a = Stored("a.3dg", TSlika{});
    const std::string b = Stored("b.3dg", TSlika{});
    dialogs->ExpectOpen(a);
    Click(main->OpenButton);
    otherDialogs.ExpectOpen(b);
    QTest::mouseClick(other->OpenButton, Qt::LeftButton);
    EXPECT_TRUE(dialogs->Done());
    EXPECT_TRUE(otherDialogs.Done());
    // The other window never opened a, yet lists it second: it merged the file's contents when it
    // recorded b.
    const QStringList both = {"&1 " + QString::fromStdString(b), "&2 " + QString::fromStdString(a)};
    EXPECT_EQ(MenuTexts(other->RecentMenu), both) << "the other window's picture comes in with the write";

    // Changed in the other window only, which closes first.
    QTest::mouseClick(other->ShowPointsButton, Qt::LeftButton);
    other->RateBox->SetItemIndex(3);  // "5 Hz"
    emit other->RateBox->Change();
    ASSERT_TRUE(other->close());
    other.reset();
    // Changed in this one only.
    Click(main->CrossHairButton);
    // This window still holds the old values of the two settings changed in the other one. Its
    // close may write only what changed here, the cross hair, or it would undo the other's work.
    // The new window then shows what the file holds.
    Restart();
    EXPECT_TRUE(main->ShowPointsButton->Down());
    EXPECT_EQ(main->RateBox->ItemIndex(), 3);
    EXPECT_TRUE(main->CrossHairButton->Down());
    EXPECT_EQ(MenuTexts(main->RecentMenu), both);
}

TEST_F(DesktopTest, PictureDialogsStartInTheFolderTheyUsedInAnEarlierRun)
{
    const std::string folder = dir.path().toStdString();
    // Written while no window is there: the old one can no longer write over it, and the new one
    // finds it at its start.
    Restart([&] {
        Settings earlier;
        earlier.RememberFolder("Shrani sliko", folder);
        earlier.WriteMerged();
    });
    dialogs->ExpectOpen(std::nullopt);
    // The folder was remembered under the name "Shrani sliko", and the open command must start in
    // it too.
    main->OpenAction->trigger();
    EXPECT_TRUE(dialogs->Done());
    EXPECT_EQ(dialogs->lastFileSpec.folder, folder) << "no picture yet: the last folder used, not home";
}

TEST_F(DesktopTest, DamagedSettingsFileStartsAsDesigned)
{
    main.reset();
    const QString file = Settings::DefaultFile();
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The heading and format line are well formed, so the values themselves are on trial: a
    // position that is no number pair, a mark that is neither on nor off, an index far past the
    // list, a negative choice and a relative path. Each must fall back by itself to the designed
    // state.
    f.write(
        "[ploskvar]\nformat=1\n[okno]\npolozaj=junk\n[orodja]\ntocke=maybe\n[rotacija]\nhitrost=99\n"
        "[nastavitve]\nvelikost=-4\n[slike]\nzadnje=relative.3dg\n");
    f.close();
    Open();
    // The designed place, moved only as far as the screen needs.
    const QRect frame = main->frameGeometry();
    EXPECT_EQ(frame, FitFrame(QRect(QPoint(200, 97), frame.size()), main->screen()->availableGeometry(), true));
    EXPECT_FALSE(main->ShowPointsButton->Down());
    EXPECT_EQ(main->RateBox->ItemIndex(), 0);
    // The first rate ticks every 40 ms, which is 25 times a second.
    EXPECT_EQ(main->RotationTimer->interval(), 40);
    EXPECT_EQ(main->SettingsForm()->ZoomChoice()->ItemIndex(), 1);
    EXPECT_FALSE(main->RecentMenu->isEnabled());
}

// A FIFO would hold the start for ever and a huge file cost its size in
// memory: neither is read. Should the start block on the FIFO all the same,
// the watchdog opens its other end so that the test ends, and says so.
TEST_F(DesktopTest, ASpecialOrHugeSettingsFileStartsAsDesignedAndIsKeptAside)
{
    const QString file = Settings::DefaultFile();
    const struct {
        const char* what;
        bool fifo;
    } cases[] = {{"a FIFO", true}, {"a 68 MB file", false}};
    for (const auto& c : cases) {
        main.reset();
        // The first round leaves both a settings file and a ".damaged" one behind. mkfifo also
        // fails when the path already exists.
        QFile::remove(file);
        QFile::remove(file + ".damaged");
        QDir().mkpath(QFileInfo(file).absolutePath());
        if (c.fifo) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        } else {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // The file begins as a proper settings file with a rate other than the designed index
            // 0, so the check of RateBox would notice if it were read despite its size.
            f.write("[ploskvar]\nformat=1\n[rotacija]\nhitrost=3\n");
            ASSERT_TRUE(f.resize(68'000'000));
        }
        std::atomic<bool> started = false, fired = false;
        // Between here and join() no ASSERT may stand: returning early would destroy a running
        // thread object, which ends the whole program.
        std::thread watchdog([&] {
            // Waits at most 2000 times 10 ms, about 20 seconds, and stops as soon as the window is
            // up.
            for (int i = 0; i < 2000 && !started; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (started) return;
            fired = true;
            // With O_NONBLOCK, opening a FIFO for writing fails at once when nobody is reading, so
            // the watchdog cannot hang itself. If the start is stuck there, this open frees it,
            // and the close gives it an end of file.
            const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        });
        Open();
        // Set before join(), which would otherwise wait out the watchdog's full time.
        started = true;
        watchdog.join();
        EXPECT_FALSE(fired) << c.what << " held the start";
        EXPECT_EQ(main->RateBox->ItemIndex(), 0) << c.what;
        const QRect frame = main->frameGeometry();
        EXPECT_EQ(frame, FitFrame(QRect(QPoint(200, 97), frame.size()), main->screen()->availableGeometry(), true))
            << c.what;
        // The close writes a file of ours; the other one is kept aside.
        main->st.Modified = false;
        ASSERT_TRUE(main->close());
        EXPECT_TRUE(QFileInfo(file).isFile()) << c.what;
        // A small regular file shows that the close made a new one instead of writing into the
        // FIFO or the huge file.
        EXPECT_LT(QFileInfo(file).size(), 1000) << c.what;
        const QFileInfo aside(file + ".damaged");
        EXPECT_TRUE(aside.exists()) << c.what;
        // The odd file itself is moved, not copied: the FIFO is still a FIFO with size 0, and the
        // big file keeps its 68,000,000 bytes.
        EXPECT_EQ(aside.isFile(), !c.fifo) << c.what;
        EXPECT_EQ(aside.size(), c.fifo ? 0 : 68'000'000) << c.what;
    }
    QFile::remove(file + ".damaged");
}

TEST_F(DesktopTest, CtrlQExitsThroughTheGuard)
{
    Square();
    dialogs->ExpectModal("lost", 2);  // "&Opusti": stays
    Key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->UnsavedForm()->GoOnButton()->text(), "&Izhod");
    dialogs->ExpectModal("lost", 5);
    Key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(dialogs->Done());
    EXPECT_FALSE(main->isVisible());
}

TEST_F(DesktopTest, F1ShowsTheHelpPage)
{
    QSignalSpy spy(main->HelpContentsAction, &QAction::triggered);
    const QString path = HelpWindow::HelpFilePath();
    // The page need not be where this test program looks for it. If it is missing, F1 must report
    // exactly this message; if it is there, no error is queued and none may come.
    if (!QFileInfo(path).isFile()) dialogs->ExpectError(HelpWindow::MissingFileMessage(path).toStdString());
    Key(Qt::Key_F1);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(dialogs->Done());
}

TEST(TitlePicture, AnyKeyClosesItAsAClickDoes)
{
    for (int key : {Qt::Key_A, Qt::Key_Space, Qt::Key_Escape, Qt::Key_Return, Qt::Key_F5}) {
        // A new box for every key, as each one closes it. open() returns at once, unlike exec(),
        // so the test can send the key itself.
        TitleBox title;
        title.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&title));
        QTest::keyClick(&title, static_cast<Qt::Key>(key));
        EXPECT_FALSE(title.isVisible()) << key;
        // Esc makes a plain QDialog end as Rejected, so Accepted shows that the box handles that
        // key itself.
        EXPECT_EQ(title.result(), QDialog::Accepted) << key;
    }
}

TEST(HelpPage, FoundBesideTheProgramInTheBuildTreeAndInAnInstalledTree)
{
    // The build tree: the page is copied beside the program.
    const QString built = HelpWindow::FindHelpFile(PLOSKVAR_PROGRAM_DIR);
    // PLOSKVAR_PROGRAM_DIR is a string literal set by the build, joined here to the file name at
    // compile time.
    EXPECT_EQ(built, QString(PLOSKVAR_PROGRAM_DIR "/ploskvar.html"));
    EXPECT_TRUE(QFileInfo(built).isFile());

    // An installed tree anywhere: bin/ploskvar finds share/ploskvar/ploskvar.html.
    QTemporaryDir root;
    QDir(root.path()).mkpath("usr/bin");
    QDir(root.path()).mkpath("usr/share/ploskvar");
    const QString page = root.filePath("usr/share/ploskvar/ploskvar.html");
    ASSERT_TRUE(QFile::copy(built, page));
    // There is no page in usr/bin itself, so the search has to go on to the share folder next to
    // it.
    EXPECT_EQ(HelpWindow::FindHelpFile(root.filePath("usr/bin")), page);

    HelpWindow help;
    EXPECT_TRUE(help.ShowContents(HelpWindow::FindHelpFile(root.filePath("usr/bin"))));
    // Some text in the browser shows that the page was loaded, not just that its path was
    // accepted.
    EXPECT_FALSE(help.Browser()->toPlainText().isEmpty());
}

}  // namespace
