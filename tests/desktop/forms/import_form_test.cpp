// SPDX-License-Identifier: GPL-3.0-or-later
// The import dialog and "&Uvozi..." in the real window, with the file and
// warning dialogs scripted and the import dialog's own controls clicked.
#include <QCheckBox>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <array>

#include "desktop/forms/import_form.h"
#include "desktop/widgets/radiogroup.h"
#include "formats/export.h"
#include "main_fixture.h"

namespace {

// Checks the import dialog first on its own and then behind the main window's import action. The
// window tests write a small drawing into a temporary directory and queue the answers to the
// dialogs they expect: the file choice, the import dialog, then a warning or an error where one is
// due. Only after that do they trigger ImportAction, because the scripted answers have to be in
// place when the dialogs come up. What the import did is then read from the picture, file name and
// modified flag in main->st.
TEST(ImportForm, LaidOutWithItsChoicesAndButtons)
{
    ImportForm dlg;
    EXPECT_EQ(dlg.objectName(), "uvoz");
    EXPECT_EQ(dlg.windowTitle(), "Uvoz risbe");
    EXPECT_EQ(dlg.size(), QSize(297, 173));
    RadioGroup* g = dlg.SizeChoice();
    EXPECT_EQ(g->title(), " Velikost ");
    ASSERT_EQ(g->Count(), 2);
    EXPECT_EQ(g->Item(0)->text(), "Kot v datoteki");
    EXPECT_EQ(g->Item(1)->text(), "Prilagodi velikosti");
    EXPECT_EQ(g->ItemIndex(), 0);
    EXPECT_EQ(dlg.AddToPictureCheck()->text(), "Dodaj k sliki");
    EXPECT_FALSE(dlg.AddToPictureCheck()->isChecked());
    EXPECT_EQ(dlg.OkButton()->text(), "OK");
    EXPECT_EQ(dlg.CancelButton()->text(), "Preklici");
    // Every control inside the dialog.
    for (QWidget* w : {static_cast<QWidget*>(g), static_cast<QWidget*>(dlg.AddToPictureCheck()),
                       static_cast<QWidget*>(dlg.OkButton()), static_cast<QWidget*>(dlg.CancelButton())})
        EXPECT_TRUE(QRect(QPoint(0, 0), dlg.size()).contains(w->geometry())) << w->objectName().toStdString();
}

TEST(ImportForm, ClickedChoicesAreTheOptionsAndStay)
{
    ImportForm dlg;
    // open() shows the dialog and returns at once, where exec() would block before the clicks
    // below could be made.
    dlg.open();
    QTest::mouseClick(dlg.SizeChoice()->Item(1), Qt::LeftButton);
    // A check box answers clicks on its indicator and text, not on the empty rest of its width.
    // QTest clicks the centre by default, so the point is set 4 pixels from the left edge, on the
    // indicator.
    QTest::mouseClick(dlg.AddToPictureCheck(), Qt::LeftButton, {}, QPoint(4, dlg.AddToPictureCheck()->height() / 2));
    QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(dlg.Options().fit);
    EXPECT_TRUE(dlg.Options().add);

    dlg.open();
    EXPECT_EQ(dlg.SizeChoice()->ItemIndex(), 1);
    QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    dlg.open();
    QTest::keyClick(&dlg, Qt::Key_Escape);
    // open() resets the result to 0, which is also the value of Rejected, so it takes the
    // visibility to show that Escape closed the dialog.
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

class ImportWindowTest : public MainWindowTest {
protected:
    // Writes text to a file in the test's own directory and returns its full path. The local QFile
    // closes on return, so the content is on disk before the import reads it; a name used twice is
    // overwritten. The open is checked with EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    std::string Store(const std::string& name, const std::string& text)
    {
        const QString path = dir.filePath(QString::fromStdString(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.data(), static_cast<qint64>(text.size()));
        return path.toStdString();
    }

    // The import dialog answered by clicking its controls.
    void ExpectImportDialog(int sizeIndex, bool add, bool ok = true)
    {
        // Captured by value: the answer runs when the dialog comes up, after this function has
        // returned and its parameters are gone.
        dialogs->ExpectModal("uvoz", [=](QWidget& form) {
            auto& dlg = static_cast<ImportForm&>(form);
            dlg.open();
            QTest::mouseClick(dlg.SizeChoice()->Item(sizeIndex), Qt::LeftButton);
            // A click toggles, so the box is clicked only when its state differs from the one
            // wanted, whatever state the dialog opens in.
            if (dlg.AddToPictureCheck()->isChecked() != add)
                QTest::mouseClick(dlg.AddToPictureCheck(), Qt::LeftButton, {},
                                  QPoint(4, dlg.AddToPictureCheck()->height() / 2));
            QTest::mouseClick(ok ? dlg.OkButton() : dlg.CancelButton(), Qt::LeftButton);
            return dlg.result();
        });
    }

    // Counts the canvas pixels that are not white, leaving out 40 rows at the top, 30 at the
    // bottom and 180 columns at the right. Other ink may already be there, so compare it with an
    // earlier count rather than with zero.
    int InkPixels() const
    {
        int n = 0;
        const Canvas& c = main->DrawArea->canvas();
        for (int y = 40; y < c.Height() - 30; ++y)
            for (int x = 0; x < c.Width() - 180; ++x) n += c.Pixel(x, y) != clWhite;
        return n;
    }

    QTemporaryDir dir;
    // Four corners 100 units apart and one line through them. OBJ numbers vertices from 1, and
    // naming vertex 1 again at the end closes the figure: five references, four edges.
    const std::string square = "v -50 -50 0\nv 50 -50 0\nv 50 50 0\nv -50 50 0\nl 1 2 3 4 1\n";
};

TEST_F(ImportWindowTest, ItemStandsAfterSaveInTheFileMenu)
{
    QStringList items;
    for (QAction* a : main->FileMenu->actions()) items << a->text();
    const auto at = items.indexOf("&Uvozi...");
    // indexOf gives -1 for a missing caption, so the test stops here before the neighbours are
    // compared. Separators are in the list too, so the neighbours must be directly adjacent.
    ASSERT_GE(at, 0);
    EXPECT_EQ(items.indexOf("Shrani &kot..."), at - 1);
    EXPECT_EQ(items.indexOf("Iz&vozi..."), at + 1);
    EXPECT_EQ(main->ImportAction->text(), "&Uvozi...");
}

TEST_F(ImportWindowTest, ImportedDrawingIsShownAsANewUnsavedPicture)
{
    // An old title and file name are set so that the checks below can see the import clear both.
    main->setWindowTitle("Ploskvar: old.3dg");
    main->st.FileName = "old.3dg";
    const int before = InkPixels();
    dialogs->ExpectOpen(Store("square.obj", square));
    ExpectImportDialog(1, false);
    main->ImportAction->trigger();
    EXPECT_TRUE(dialogs->Done());
    EXPECT_EQ(dialogs->lastFileSpec.filter, "Vse risbe|*.obj *.dxf|Wavefront OBJ|*.obj|DXF|*.dxf");

    const TSlika& pic = main->st.Pic;
    EXPECT_EQ(pic.PointCount, 5);  // closed as the tools close a figure: the first corner again
    EXPECT_EQ(pic.LineCount, 4);
    EXPECT_EQ(pic.X[2], 200);  // fitted: 100 units wide become 400
    // Vertex 2 is (50, -50) in the file: y changes sign to 50, and the fitting factor 400 / 100 =
    // 4 makes it 200.
    EXPECT_EQ(pic.Y[2], 200);
    EXPECT_TRUE(main->st.Modified);
    EXPECT_EQ(main->st.FileName, "");
    // [*] is Qt's placeholder for the modified mark; windowTitle() returns it unreplaced.
    EXPECT_EQ(main->windowTitle(), "Ploskvar[*]");
    // Lets the pending repaint reach the canvas before its pixels are counted.
    QCoreApplication::processEvents();
    EXPECT_GT(InkPixels(), before + 400);  // four sides of about 200 pixels
}

// With unsaved changes the warning names the import; "&Opusti" keeps the
// picture, a cancelled import dialog asks nothing more, a damaged file only
// reports.
TEST_F(ImportWindowTest, GuardCancelAndDamagedFileLeaveThePicture)
{
    EditorState& st = main->st;
    st.Pic = TSlika{};
    st.Pic.PointCount = 2;
    st.Pic.X[2] = 30;
    st.Pic.LineCount = 1;
    st.Pic.Lines[1] = {1, 2};
    CommitPicture(st);
    st.Modified = true;
    // A copy, while st refers to the live state: the one comparison at the end covers all three
    // attempts.
    const TSlika kept = st.Pic;
    const std::string path = Store("square.obj", square);

    dialogs->ExpectOpen(path);
    ExpectImportDialog(0, false);
    dialogs->ExpectModal("lost", [](QWidget& form) {
        EXPECT_EQ(form.findChild<QPushButton*>("Button2")->text(), "&Uvozi");
        // 2 is the answer that gives up the import.
        return 2;
    });
    main->ImportAction->trigger();

    dialogs->ExpectOpen(path);
    ExpectImportDialog(0, false, false);
    main->ImportAction->trigger();

    // The vertex has two coordinates instead of three. The picture is still modified, yet no
    // "lost" question is queued: reading fails before there is anything to replace.
    dialogs->ExpectOpen(Store("bad.obj", "v 1 2\n"));
    ExpectImportDialog(0, false);
    dialogs->ExpectError("Napaka v datoteki OBJ, vrstica 1: tocka (v) mora imeti tri koordinate.");
    main->ImportAction->trigger();

    EXPECT_TRUE(dialogs->Done());
    EXPECT_EQ(st.Pic, kept);
    EXPECT_TRUE(st.Modified);
}

TEST_F(ImportWindowTest, AddedDrawingJoinsThePictureWithoutAWarning)
{
    EditorState& st = main->st;
    st.Pic.PointCount = 2;
    st.Pic.X[2] = 30;
    st.Pic.LineCount = 1;
    st.Pic.Lines[1] = {1, 2};
    CommitPicture(st);
    st.Modified = true;
    st.FileName = "/tmp/mine.3dg";

    dialogs->ExpectOpen(Store("square.obj", square));
    ExpectImportDialog(0, true);
    main->ImportAction->trigger();
    EXPECT_TRUE(dialogs->Done());
    // 2 points were there and the closed square brings 5; for lines it is 1 + 4. Vertex 2 of the
    // file therefore becomes point 4, and with size choice 0 it keeps its 50 units.
    EXPECT_EQ(st.Pic.PointCount, 7);
    EXPECT_EQ(st.Pic.LineCount, 5);
    EXPECT_EQ(st.Pic.X[4], 50);
    EXPECT_EQ(st.Pic.Y[4], 50);  // the file's y up is the picture's y down
    EXPECT_EQ(st.FileName, "/tmp/mine.3dg");
}

// A drawing exported by us with lines to its orientation point, added to
// the picture with "Dodaj k sliki": the point comes along once as a figure
// point and the lines run to it.
TEST_F(ImportWindowTest, AddedDxfWithLinesToItsOrientationPointBringsThePointOnce)
{
    TSlika drawing;
    drawing.X[0] = 7;
    drawing.Y[0] = 8;
    drawing.Z[0] = 9;
    drawing.PointCount = 2;
    drawing.X[1] = 100;
    drawing.Y[2] = 100;
    drawing.LineCount = 3;
    drawing.Lines[1] = {1, 0};
    drawing.Lines[2] = {0, 2};
    drawing.Lines[3] = {1, 2};
    EditorState& st = main->st;
    st.Pic.PointCount = 1;
    st.Pic.X[1] = -40;
    CommitPicture(st);

    dialogs->ExpectOpen(Store("star.dxf", DxfText(drawing)));
    ExpectImportDialog(0, true);
    main->ImportAction->trigger();
    EXPECT_TRUE(dialogs->Done());
    // 1 point already there + 2 from the drawing + the orientation point once, although two lines
    // use it. It comes last, as point 4, with its coordinates unchanged by the export and import.
    ASSERT_EQ(st.Pic.PointCount, 4);
    EXPECT_EQ((std::array<int, 3>{st.Pic.X[4], st.Pic.Y[4], st.Pic.Z[4]}), (std::array<int, 3>{7, 8, 9}));
    ASSERT_EQ(st.Pic.LineCount, 3);
    int toIt = 0;
    for (int i = 1; i <= 3; ++i) toIt += st.Pic.Lines[i].A == 4 || st.Pic.Lines[i].B == 4;
    EXPECT_EQ(toIt, 2);
}

// A drawing named through a link to a device is refused by that name.
TEST_F(ImportWindowTest, ALinkToADeviceIsRefusedByItsName)
{
    // The link carries the .obj ending, while its target /dev/zero never reaches an end of file,
    // so it has to be refused before it is read through. The message must show the link's path,
    // not the target's.
    const std::string link = dir.filePath("zero.obj").toStdString();
    ASSERT_TRUE(QFile::link("/dev/zero", QString::fromStdString(link)));
    const TSlika kept = main->st.Pic;
    dialogs->ExpectOpen(link);
    ExpectImportDialog(0, false);
    dialogs->ExpectError("Datoteka ni navadna datoteka: " + link);
    main->ImportAction->trigger();
    EXPECT_TRUE(dialogs->Done());
    EXPECT_EQ(main->st.Pic, kept);
}

}  // namespace
