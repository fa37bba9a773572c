// The real main window, offscreen, with scripted dialogs: controls, layout,
// the status line, and pictures drawn through real clicks and mouse events.
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>

#include <set>

#include "forms/Narisw.h"
#include "forms/Strw.h"
#include "forms/Tlorisw.h"
#include "main_fixture.h"
#include "platform/combobox.h"

namespace {

TEST_F(MainWindowTest, ToolBarButtonsSitWhereDesignedWithTheirHintsAndGroups)
{
    // One tool bar button as it should appear; y and size are the same for the whole bar and are
    // checked in the loop.
    struct Row {
        SpeedButton* button;
        int x;
        const char* hint;
        int group;
    };
    TMain& m = *main;
    const Row rows[] = {
        {m.SpeedButton10, 4, "Nova slika", 0},     {m.SpeedButton9, 28, "Dodaj crto", 1},
        {m.SpeedButton14, 52, "Dodaj kvadrat", 1}, {m.SpeedButton15, 76, "Dodaj mnogokotnik", 1},
        {m.SpeedButton4, 104, "Odpiranje", 0},     {m.SpeedButton5, 128, "Shranjevanje", 0},
        {m.SpeedButton7, 152, "Izpis", 0},         {m.SpeedButton8, 180, "Izhod", 0},
        {m.SpeedButton12, 208, "", 0},             {m.SpeedButton11, 260, "Povecaj", 0},
        {m.SpeedButton13, 284, "Pomanjsaj", 0},    {m.SpeedButton17, 312, "Pokazi tocke", 3},
        {m.SpeedButton18, 340, "Izberi tocke", 1}, {m.SpeedButton19, 368, "Nova tocka", 1},
        {m.SpeedButton20, 392, "Zbrisi tocko", 0}, {m.SpeedButton21, 420, "Nova crta", 0},
        {m.SpeedButton22, 444, "Zbrisi crto", 0},
        {m.SpeedButton23, 472, "Ne dela tko kot bi bilo treba !?@)", 7},
    };
    for (const Row& r : rows) {
        // Puts the button's hint into any failure message from this turn of the loop.
        SCOPED_TRACE(r.hint);
        EXPECT_EQ(r.button->parentWidget(), m.ButtonPanel);
        EXPECT_EQ(r.button->geometry(), QRect(r.x, 4, 25, 25));
        EXPECT_EQ(r.button->toolTip(), QString(r.hint));
        // Buttons of group 1 on this panel release each other. 3 and 7 each have a single button
        // here, which goes down and up on its own clicks.
        EXPECT_EQ(r.button->GroupIndex(), r.group);
        EXPECT_FALSE(r.button->icon().isNull()) << "every speed button has a glyph";
    }
    // The list covers x 236 to 308 and so overlaps the zoom buttons at 260 and 284. That is why it
    // starts hidden: the settings show either the list or the buttons.
    EXPECT_EQ(m.ComboBox1->geometry(), QRect(236, 4, 73, 24));
    EXPECT_FALSE(m.ComboBox1->isVisible());
    // Row 3 is "1:1", in step with the label's "1x".
    EXPECT_EQ(m.ComboBox1->ItemIndex(), 3);
    EXPECT_EQ(m.Label7->text(), "1x");
    EXPECT_EQ(m.Label3->text(), "Z levo tipko izberi tocko. Za dodajanje k izbranim tocam drzi Shift ali Ctrl.");
    EXPECT_EQ(Caption(), "Ploskvar");
}

TEST_F(MainWindowTest, SidePanelPagesHoldTheirControls)
{
    TMain& m = *main;
    EXPECT_EQ(m.TabSet->count(), 3);
    EXPECT_EQ(m.TabSet->tabText(0), "3D efekti");
    EXPECT_EQ(m.TabSet->tabText(1), "Rotacija");
    EXPECT_EQ(m.TabSet->tabText(2), "Ploskev");
    EXPECT_EQ(m.Notebook->currentIndex(), 0);
    m.TabSet->setCurrentIndex(1);
    // The notebook page has to follow the tab.
    EXPECT_EQ(m.Notebook->currentIndex(), 1);

    EXPECT_EQ(m.GroupBox1->title(), " Globina ");
    EXPECT_EQ(m.ComboBox4->Text(), "100");
    EXPECT_EQ(m.ComboBox4->count(), 6);
    EXPECT_TRUE(m.CheckBox1->isChecked());
    EXPECT_TRUE(m.CheckBox2->isChecked());
    // Checked and disabled: the user sees the setting but cannot change it.
    EXPECT_FALSE(m.CheckBox2->isEnabled());
    EXPECT_EQ(m.ComboBox5->Text(), "");
    EXPECT_EQ(m.SpeedButton16->GroupIndex(), 1);
    EXPECT_EQ(m.SpeedButton16->toolTip(), "Vrtenina (os=poljubna)");
    EXPECT_EQ(m.SpeedButton3->toolTip(), "Iznici efekt");

    EXPECT_EQ(m.ComboBox2->Text(), "25 Hz");
    // The leading blanks are part of the entry and count in the comparison.
    EXPECT_EQ(m.ComboBox2->itemText(3), "  5 Hz");
    EXPECT_EQ(m.ComboBox3->Text(), "30");
    // The bars hold whole degrees, half a turn to either side of 0.
    for (QScrollBar* bar : {m.ScrollBar1, m.ScrollBar2, m.ScrollBar3}) {
        EXPECT_EQ(bar->minimum(), -180);
        EXPECT_EQ(bar->maximum(), 180);
        EXPECT_EQ(bar->value(), 0);
    }
    EXPECT_EQ(m.GroupBox9->title(), " Vrtenje y-z ");
    EXPECT_FALSE(m.Timer1->isActive());
    // 40 ms matches the list's "25 Hz": 1000 / 25 = 40.
    EXPECT_EQ(m.Timer1->interval(), 40);
}

TEST_F(MainWindowTest, MenusCarryTheirCaptionsAndCheckMarks)
{
    TMain& m = *main;
    // text() returns the caption with its ampersand, which marks the shortcut letter, so the
    // expected texts carry it too.
    const std::pair<QAction*, const char*> items[] = {
        {m.Nov1, "&Nova slika"},   {m.Odpri1, "&Odpri"},       {m.Spravi1, "&Shrani"},
        {m.Tisk1, "&Izpis"},       {m.Izhod1, "&Izhod"},       {m.Razveljavi1, "&Razveljavi"},
        {m.Ponovi1, "&Ponovi"},    {m.Povecaj1, "&Povecaj"},
        {m.Pomanjsaj1, "P&omanjsaj"}, {m.Normal1, "&1:1"},     {m.Tloris1, "P&rv. proj."},
        {m.N121, "1:2"},           {m.N131, "1:3"},            {m.N141, "1:4"},
        {m.Globina1, "&Globina"},  {m.Vrtina1, "&Vrtina"},     {m.Zbrisief1, "&Zbrisi ef."},
        {m.Orientvsred, "&Orient. tocka v sredini lika"},      {m.Nastavitve2, "&Nastavitve"},
        {m.Vsebina1, "&Pomoc"},    {m.Oprogramu1, "&O programu"},
        {m.Izvozi1, "Iz&vozi..."}, {m.Predogled1, "Pre&dogled tiskanja..."},
    };
    for (auto [action, caption] : items) EXPECT_EQ(action->text(), QString(caption));
    // Export after save, the preview after printing, exit last.
    QStringList file;
    // Separators are left out so that neighbouring commands have neighbouring indexes.
    for (QAction* a : m.Datoteka1->actions())
        if (!a->isSeparator()) file << a->text();
    // Export only has to come somewhere after save; the two checks that follow demand direct
    // neighbours.
    EXPECT_LT(file.indexOf("&Shrani"), file.indexOf("Iz&vozi..."));
    EXPECT_EQ(file.indexOf("Iz&vozi...") + 1, file.indexOf("&Izpis"));
    EXPECT_EQ(file.indexOf("&Izpis") + 1, file.indexOf("Pre&dogled tiskanja..."));
    EXPECT_EQ(file.back(), "&Izhod");
    const QList<QAction*> menus = m.menuBar()->actions();
    QStringList titles;
    for (QAction* a : menus) titles << a->text();
    EXPECT_EQ(titles, QStringList({"&Datoteka", "&Urejanje", "&Pogled", "&3D efekti", "&Nastavitve", "Po&moc"}));
    EXPECT_TRUE(m.Orientvsred->isChecked());
    EXPECT_FALSE(m.Tloris1->isChecked());
}

TEST_F(MainWindowTest, ResizeKeepsToolBarAndStatusBesideTheSidePanel)
{
    main->resize(900, 520);
    // Delivers the resize, so that the panels have been laid out before they are measured.
    QCoreApplication::processEvents();
    const int w = main->DrawArea->width(), h = main->DrawArea->height();
    // The side panel takes 175 pixels at the right, and the tool bar and the status line share
    // what is left.
    EXPECT_EQ(main->ButtonPanel->width(), w - 175);
    EXPECT_EQ(main->StatusPanel->geometry(), QRect(0, h - 21, w - 175, 21));
    EXPECT_EQ(main->Panel1->geometry(), QRect(w - 175, 0, 175, h));
    // The canvas has to grow with the widget, or part of the area could not be drawn on.
    EXPECT_EQ(main->DrawArea->canvas().Width(), w);
}

TEST_F(MainWindowTest, PicturePointsLandAtTheirObliquePixels)
{
    EditorState& st = main->st;
    // Points and lines are counted from 1. Coordinates not set here stay 0, so point 3 is (0, 0,
    // 100).
    st.Pic.PointCount = 3;
    st.Pic.X[1] = 10, st.Pic.Y[1] = 20;
    st.Pic.X[2] = 50, st.Pic.Y[2] = 20;
    st.Pic.Z[3] = 100;
    st.Pic.LineCount = 2;
    st.Pic.Lines[1] = {1, 2};
    st.Pic.Lines[2] = {3, 1};
    // The picture was filled directly and not by a tool, so it is committed by hand before it is
    // drawn.
    CommitPicture(st);
    main->FormResize();  // redraws; the view is still placed at picture point (0, 0, 0)
    const QPoint m = Middle();
    EXPECT_EQ(At(m.x() + 10, m.y() + 20), clBlack);
    // The line runs from x = 10 to x = 50, so 49 is the last pixel it draws.
    EXPECT_EQ(At(m.x() + 49, m.y() + 20), clBlack);
    EXPECT_EQ(At(m.x() + 50, m.y() + 20), clWhite) << "a line leaves out its end pixel";
    // Depth 100 moves a point 35 pixels right and 35 up. Line {3, 1} starts at point 3, so that
    // pixel is drawn; as an end point it would be left out.
    EXPECT_EQ(At(m.x() + 35, m.y() - 35), clBlack) << "z recedes up and to the right";
}

TEST_F(MainWindowTest, SquareDrawnWithTheMouseThenExtrudedFromTheButton)
{
    Click(main->SpeedButton14);
    EXPECT_EQ(main->st.Tool, Tool::Square);
    EXPECT_EQ(main->Label3->text(), "Z levim miskinim gumbom izberi zacetek kvadrata.");
    const QPoint m = Middle();
    Drag(m + QPoint(10, 10), m + QPoint(30, 50));
    // 4 corners and one further point, joined by 4 lines.
    EXPECT_EQ(main->st.Pic.PointCount, 5);
    EXPECT_EQ(main->st.Pic.LineCount, 4);
    EXPECT_TRUE(main->st.Modified);
    // Lies on the top edge, which runs from x = 10 to x = 30 at y = 10.
    EXPECT_EQ(At(m.x() + 20, m.y() + 10), clBlack);

    Click(main->SpeedButton14);  // raised by its own click
    EXPECT_EQ(main->st.Tool, Tool::Select);
    EXPECT_EQ(main->Label3->text(), "");
    // Raising the tool turns centring on and moves point 0 to the middle of the square: (10 + 30)
    // / 2 = 20 and (10 + 50) / 2 = 30.
    EXPECT_TRUE(main->st.AutoCenter);
    EXPECT_EQ(main->st.Pic.X[0], 20);
    EXPECT_EQ(main->st.Pic.Y[0], 30);

    Click(main->SpeedButton1);  // depth "100"
    EXPECT_EQ(main->st.Pic.PointCount, 10);
    // The 4 lines twice plus one line from each of the 5 points to its copy: 8 + 5 = 13.
    EXPECT_EQ(main->st.Pic.LineCount, 13);
    // Point 6 = 1 + 5 is the copy of point 1, moved back by the depth.
    EXPECT_EQ(main->st.Pic.Z[6], 100);
    EXPECT_EQ(main->st.PicRef, main->st.Pic);
}

TEST_F(MainWindowTest, ShapeToolsExcludeEachOtherButNotTheRevolutionButton)
{
    Click(main->SpeedButton9);
    EXPECT_EQ(main->st.Tool, Tool::Line);
    // SpeedButton16 has group index 1 like the shape tools, but sits on another panel.
    Click(main->SpeedButton16);
    EXPECT_EQ(main->st.Tool, Tool::Axis);
    EXPECT_TRUE(main->SpeedButton9->Down()) << "another parent: no exclusion";
    Click(main->SpeedButton14);
    EXPECT_FALSE(main->SpeedButton9->Down());
    EXPECT_TRUE(main->SpeedButton16->Down());
    // Two tool buttons are down now; the one clicked last decides the tool.
    EXPECT_EQ(main->st.Tool, Tool::Square);
}

TEST_F(MainWindowTest, ProjectionWindowsFollowTheMenuAndShowPointZero)
{
    EXPECT_FALSE(main->Naris->isVisible());
    main->Tloris1->trigger();
    EXPECT_TRUE(main->Tloris1->isChecked());
    EXPECT_TRUE(main->Naris->isVisible());
    EXPECT_TRUE(main->Stranski->isVisible());
    EXPECT_TRUE(main->Tloris->isVisible());
    Canvas& c = main->Naris->canvas();
    // Point 0 is shown in the middle of a projection window, whatever its size.
    const int x = c.Width() / 2, y = c.Height() / 2;
    EXPECT_EQ(c.Pixel(x, y), clBlack) << "point 0's marker";
    // A marker is 2 x 2 pixels with its point at the lower right, so the pixel above and to the
    // left belongs to it.
    EXPECT_EQ(c.Pixel(x - 1, y - 1), clBlack);
    // The same menu item hides the windows again.
    main->Tloris1->trigger();
    EXPECT_FALSE(main->Naris->isVisible());
}

// Each scale item, through the window: a point's offset from the middle of
// a projection window is Round(scale * coordinate) on both of its axes.
TEST_F(MainWindowTest, ScaleItemsPlaceKnownPointsInEveryProjectionWindow)
{
    EditorState& st = main->st;
    TSlika& p = st.Pic;
    // Points on each axis, no lines; the centre stays at (0, 0, 0).
    const int values[] = {300, -130, 240};
    for (int axis = 0; axis < 3; ++axis)
        for (int v : values) {
            // The count is raised before use because slot 0 is the centre. Points 1 to 3 end up on
            // X, 4 to 6 on Y and 7 to 9 on Z.
            const int n = ++p.PointCount;
            (axis == 0 ? p.X : axis == 1 ? p.Y : p.Z)[n] = static_cast<int16_t>(v);
        }
    // Offsets are measured from the middle of the window, which shows the centre, so the centre
    // has to be the origin.
    st.CenterX = st.CenterY = st.CenterZ = 0;
    CommitPicture(st);
    main->Tloris1->trigger();

    // A scale command and the pixel offsets it should give for the three values.
    struct Item {
        QAction* action;
        int offsets[3];  // of 300, -130 and 240
    };
    // At 0.33, -130 gives -42.9 and so -43, and 240 gives 79.2 and so 79. At 0.25, -130 gives
    // -32.5, which goes to -32.
    const Item items[] = {
        {main->N131, {99, -43, 79}},  // 0.33, not a third: 300 gives 99, 240 gives 79
        {main->N141, {75, -32, 60}},  // -32.5 to even
        {main->N121, {150, -65, 120}},
    };
    // The same values on every axis, so each window shows the same pattern.
    const std::pair<const char*, Canvas*> windows[] = {{"Naris", &main->Naris->canvas()},
                                                       {"Stranski", &main->Stranski->canvas()},
                                                       {"Tloris", &main->Tloris->canvas()}};
    for (const Item& item : items) {
        item.action->trigger();
        for (const auto& [name, canvas] : windows) {
            const Canvas& c = *canvas;
            const int mx = c.Width() / 2, my = c.Height() / 2;
            // Every marker's pixels: 2 x 2, its point the lower right one.
            std::set<std::pair<int, int>> expected;
            // Pixels beyond the canvas are left out, because they cannot be read back and would
            // make the two sets differ.
            auto marker = [&](int x, int y) {
                for (int dy = -1; dy <= 0; ++dy)
                    for (int dx = -1; dx <= 0; ++dx)
                        if (x + dx >= 0 && x + dx < c.Width() && y + dy >= 0 && y + dy < c.Height())
                            expected.insert({x + dx, y + dy});
            };
            marker(mx, my);  // point 0 and the points on the third axis
            // Each window shows two of the three axes, so each value appears once across and once
            // down.
            for (int i = 0; i < 3; ++i) {
                marker(mx + item.offsets[i], my);
                marker(mx, my + item.offsets[i]);
            }
            // Collects the whole canvas and not just the expected spots, so a stray pixel fails
            // the test as well as a missing one.
            std::set<std::pair<int, int>> drawn;
            for (int y = 0; y < c.Height(); ++y)
                for (int x = 0; x < c.Width(); ++x)
                    if (c.Pixel(x, y) != clWhite) drawn.insert({x, y});
            EXPECT_EQ(drawn, expected) << name << " after " << item.action->text().toStdString();
            if (item.action == main->N131) {
                // In a window that is too narrow, marker() would drop the point from the expected
                // set and the comparison would pass without it.
                ASSERT_LT(mx + 99, c.Width()) << name << ": X = 300 at 1:3 must be inside";
                EXPECT_EQ(c.Pixel(mx + 99, my), clBlack) << name;
                EXPECT_EQ(c.Pixel(mx + 100, my), clWhite) << name;
            }
        }
    }
    // N121 is the last item in the list, so its scale is the one left in force.
    EXPECT_EQ(st.OrthoScale, 0.5);
}

TEST_F(MainWindowTest, CrossHairSurvivesARedrawWithoutLeavingAStrayLine)
{
    Click(main->SpeedButton23);
    QTest::mouseMove(main->DrawArea, QPoint(100, 100));
    // (50, 100) is on the horizontal line through the cursor, well away from the crossing.
    EXPECT_EQ(At(50, 100), clBlue);
    Click(main->SpeedButton12);  // a full redraw
    EXPECT_EQ(At(50, 100), clBlue) << "the redraw puts the cross-hair back";
    // After this move both old lines have to be gone, the horizontal one at (50, 100) and the
    // vertical one at (100, 60), and both new ones drawn.
    QTest::mouseMove(main->DrawArea, QPoint(150, 120));
    EXPECT_EQ(At(50, 100), clWhite);
    EXPECT_EQ(At(100, 60), clWhite);
    EXPECT_EQ(At(50, 120), clBlue);
    EXPECT_EQ(At(150, 60), clBlue);
    Click(main->SpeedButton23);  // up: the redraw leaves it off
    EXPECT_EQ(At(50, 120), clWhite);
}

TEST_F(MainWindowTest, ZoomButtonsAndMenuFollowTheirOwnRules)
{
    Click(main->SpeedButton13);
    EXPECT_EQ(main->st.Zoom, 0.5);
    // The label shows the factor for reductions too: 0.5 reads as 2x, and red tells it from an
    // enlargement.
    EXPECT_EQ(main->Label7->text(), "2x");
    EXPECT_EQ(main->Label7->palette().color(QPalette::WindowText), QColor(Qt::red));
    // Three doublings from 0.5: 1, 2, 4.
    Click(main->SpeedButton11);
    Click(main->SpeedButton11);
    Click(main->SpeedButton11);
    EXPECT_EQ(main->st.Zoom, 4.0);
    EXPECT_EQ(main->Label7->text(), "4x");
    main->Povecaj1->trigger();  // steps from the list's "1:1"
    // The buttons do not move the list, so one step up from its "1:1" gives 2 although the zoom
    // was 4. The label keeps the text of the last button.
    EXPECT_EQ(main->st.Zoom, 2.0);
    EXPECT_EQ(main->Label7->text(), "4x");
}

TEST_F(MainWindowTest, SavedPictureOpensAgainWithCaption)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("box.3dg").toStdString();
    Click(main->SpeedButton14);
    const QPoint m = Middle();
    Drag(m + QPoint(-20, -20), m + QPoint(20, 20));
    Click(main->SpeedButton14);
    // The file name has to be queued before the click that opens the save dialog.
    dialogs->ExpectSave(path);
    Click(main->SpeedButton5);
    EXPECT_FALSE(main->st.Modified);
    EXPECT_EQ(Caption(), "Ploskvar: box.3dg");
    // Kept for comparison with what is read back from the file.
    const TSlika saved = main->st.Pic;

    Click(main->SpeedButton10);  // nothing unsaved: no warning
    EXPECT_EQ(main->st.Pic.PointCount, 0);
    Click(main->SpeedButton15);  // a polygon makes the picture unsaved
    dialogs->ExpectInput(std::string("6"));
    Drag(m, m + QPoint(20, 20));
    EXPECT_TRUE(main->st.Modified);

    dialogs->ExpectOpen(path);
    // The polygon is unsaved, so opening asks first; 5 is the answer that goes on.
    dialogs->ExpectModal("lost", 5);  // go on without saving
    Click(main->SpeedButton4);
    EXPECT_EQ(main->st.Pic.PointCount, saved.PointCount);
    EXPECT_EQ(main->st.Pic.X, saved.X);
    EXPECT_FALSE(main->st.Modified);
    EXPECT_EQ(Caption(), "Ploskvar: box.3dg");
}

}  // namespace
