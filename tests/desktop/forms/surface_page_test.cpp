// SPDX-License-Identifier: GPL-3.0-or-later
// The "Ploskev" page with real clicks and keys: the faces button, the
// colour list, the hidden lines' button and the solid export, remembered
// across a restart.
#include <QFile>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>

#include "core/faces/look.h"
#include "core/model/record.h"
#include "core/view/solid_view.h"
#include "desktop/widgets/combobox.h"
#include "main_fixture.h"

namespace {

class SurfacePageTest : public MainWindowTest {
protected:
    void OpenPage()
    {
        QTabBar* tabs = main->PageTabs;
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
        QCoreApplication::processEvents();
        ASSERT_EQ(main->PageTabs->currentIndex(), 2);
    }
    // A box drawn as a user draws it: a square with the tool, then
    // "Dodaj globino" with the depth list's 100.
    void Box()
    {
        Click(main->SquareToolButton);
        const QPoint m = Middle();
        Drag(m + QPoint(-40, -30), m + QPoint(40, 30));
        Click(main->SquareToolButton);
        Click(main->ExtrudeButton);
        QCoreApplication::processEvents();
        ASSERT_EQ(main->st.Pic.PointCount, 10);
    }
    QImage Screen() const { return main->DrawArea->canvas().Image().convertToFormat(QImage::Format_RGB32); }
    // Steps the colour list by key to entry `index` from the first.
    void ChooseColour(int index)
    {
        ComboBox* box = main->SurfaceColourBox;
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < index; ++i) QTest::keyClick(box, Qt::Key_Down);
        QCoreApplication::processEvents();
        ASSERT_EQ(box->ItemIndex(), index);
    }
    int Count(const QImage& img, uint32_t rgb) const
    {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) == rgb;
        return n;
    }
};

// The designed places and sizes stay; the buttons have captions, and every
// control a name and a hint.
TEST_F(SurfacePageTest, ControlsKeepTheirPlacesAndAreNamed)
{
    OpenPage();
    MainWindow& m = *main;
    EXPECT_EQ(m.SurfaceButton->geometry(), QRect(6, 4, 25, 25));
    EXPECT_EQ(m.SurfaceColourBox->geometry(), QRect(8, 43, 145, 24));
    EXPECT_EQ(m.SurfaceUpperButton->geometry(), QRect(56, 5, 89, 33));
    EXPECT_EQ(m.SurfaceLowerButton->geometry(), QRect(28, 152, 89, 33));
    EXPECT_EQ(m.SurfaceUpperButton->text(), "Skrite crte");
    EXPECT_EQ(m.SurfaceLowerButton->text(), "Izvozi telo...");
    EXPECT_EQ(m.SurfaceColourBox->Text(), "Prozorna");
    for (QWidget* w : std::initializer_list<QWidget*>{m.SurfaceButton, m.SurfaceColourBox, m.SurfaceUpperButton,
                                                      m.SurfaceLowerButton}) {
        EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
        EXPECT_FALSE(w->toolTip().isEmpty()) << w->objectName().toStdString();
    }
}

// Transparent faces, or the button up, leave the window's pixels as they
// were; a colour fills the box and hides its back edges; the hidden lines'
// button brings them back dashed.
TEST_F(SurfacePageTest, ButtonAndColourShowTheFaces)
{
    Box();
    const QImage wire = Screen();
    OpenPage();
    Click(main->SurfaceButton);
    ASSERT_TRUE(main->SurfaceButton->Down());
    EXPECT_EQ(Screen(), wire) << "transparent faces change nothing";

    ChooseColour(static_cast<int>(FaceColour::Rumena));
    const QImage solid = Screen();
    EXPECT_NE(solid, wire);
    const int black = Count(solid, 0x000000), wireBlack = Count(wire, 0x000000);
    EXPECT_LT(black, wireBlack) << "the hidden edges are gone";
    EXPECT_GT(black, wireBlack / 2);
    const QPoint m = Middle();
    const uint32_t front = solid.pixel(m.x(), m.y()) & 0xFFFFFF;
    EXPECT_NE(front, 0xFFFFFFu);
    EXPECT_GT(front >> 16 & 0xFF, front & 0xFF) << "yellow";

    QTest::mouseClick(main->SurfaceUpperButton, Qt::LeftButton);
    ASSERT_TRUE(main->SurfaceUpperButton->isChecked());
    const int dashed = Count(Screen(), 0x000000);
    EXPECT_GT(dashed, black);
    EXPECT_LT(dashed, wireBlack);

    Click(main->SurfaceButton);
    EXPECT_FALSE(main->SurfaceButton->Down());
    EXPECT_EQ(Screen(), wire) << "the button up draws as without faces";
}

// The rotation buttons turn the filled box: each frame is drawn whole.
TEST_F(SurfacePageTest, RotationDrawsTheFaces)
{
    Box();
    OpenPage();
    Click(main->SurfaceButton);
    ChooseColour(static_cast<int>(FaceColour::Modra));
    QTabBar* tabs = main->PageTabs;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    Click(main->XYUpButton);
    Click(main->XZRightButton);
    const QImage turned = Screen();
    main->LayOutPanels();  // a full redraw of the same state
    EXPECT_EQ(Screen(), turned);
    EXPECT_GT(Count(turned, 0x000000), 0);
}

// A new point commits the turned frame, whose rounded corners may no longer
// make a face: the fill of the face gone must go with it, as a full redraw
// of the same state shows.
TEST_F(SurfacePageTest, NewPointAfterATurnLeavesNoStaleFill)
{
    // Flat within the tolerance; a half turn and more in the yz plane
    // rounds its corners off the plane.
    TSlika& p = main->st.Pic;
    const int16_t corners[4][3] = {{1, 1, 0}, {98, -3, 0}, {98, 99, 0}, {1, 97, 1}};
    p.PointCount = 4;
    p.LineCount = 4;
    for (int i = 1; i <= 4; ++i) {
        p.X[i] = corners[i - 1][0];
        p.Y[i] = corners[i - 1][1];
        p.Z[i] = corners[i - 1][2];
        p.Lines[i] = {static_cast<int16_t>(i), static_cast<int16_t>(i % 4 + 1)};
    }
    CommitPicture(main->st);
    main->LayOutPanels();
    OpenPage();
    Click(main->SurfaceButton);
    ChooseColour(static_cast<int>(FaceColour::Rdeca));
    QTabBar* tabs = main->PageTabs;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    for (int i = 0; i < 5; ++i) Click(main->YZUpButton);
    ASSERT_EQ(FacesToShow(main->st, main->st.Pic).Count(), 1);
    const QImage turned = Screen();

    Click(main->NewPointButton);
    QTest::mouseClick(main->DrawArea, Qt::LeftButton, {}, QPoint(40, 60));
    ASSERT_EQ(main->st.Pic.PointCount, 5);
    ASSERT_EQ(FacesToShow(main->st, main->st.Pic).Count(), 0);
    const QImage shown = Screen();
    main->LayOutPanels();  // a full redraw of the same state
    EXPECT_EQ(shown, Screen());
    EXPECT_NE(shown, turned);
}

// The choices come back at the next start, before the page is built.
TEST_F(SurfacePageTest, ChoicesAreRemembered)
{
    OpenPage();
    Click(main->SurfaceButton);
    ChooseColour(static_cast<int>(FaceColour::Zelena));
    QTest::mouseClick(main->SurfaceUpperButton, Qt::LeftButton);
    main->st.Modified = false;
    ASSERT_TRUE(main->close());
    main.reset();
    Open();
    const FaceLook look = main->Faces();
    EXPECT_TRUE(look.shown);
    EXPECT_EQ(look.colour, FaceColour::Zelena);
    EXPECT_TRUE(look.dashHidden);
    OpenPage();
    EXPECT_TRUE(main->SurfaceButton->Down());
    EXPECT_EQ(main->SurfaceColourBox->Text(), "Zelena");
    EXPECT_TRUE(main->SurfaceUpperButton->isChecked());
}

// "Izvozi telo..." writes the box as a binary STL of its twelve triangles.
TEST_F(SurfacePageTest, ExportSolidWritesAnStl)
{
    Box();
    OpenPage();
    QTemporaryDir dir;
    const std::string path = dir.filePath("box.stl").toStdString();
    dialogs->ExpectExport(path);
    QTest::mouseClick(main->SurfaceLowerButton, Qt::LeftButton);
    EXPECT_TRUE(dialogs->Done());
    EXPECT_TRUE(dialogs->lastFileSpec.faces);
    EXPECT_EQ(dialogs->lastFileSpec.defaultExt, "stl");
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_EQ(bytes.size(), 84 + 12 * 50);
    EXPECT_TRUE(bytes.startsWith("Ploskvar binary STL"));
}

}  // namespace

namespace {

// The faces follow the steps: undoing the depth leaves the square's one
// face, redoing it the box's six; the record never holds them.
TEST_F(SurfacePageTest, FacesFollowUndoAndRedo)
{
    Box();
    OpenPage();
    Click(main->SurfaceButton);
    ChooseColour(static_cast<int>(FaceColour::Bela));
    const TSlika withFaces = main->st.Pic;
    main->UndoAction->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(FacesToShow(main->st, main->st.Pic).Count(), 1);
    const QImage square = Screen();
    main->RedoAction->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(FacesToShow(main->st, main->st.Pic).Count(), 6);
    EXPECT_NE(Screen(), square);
    EXPECT_EQ(EncodeRecord(main->st.Pic), EncodeRecord(withFaces));
}

}  // namespace
