// SPDX-License-Identifier: GPL-3.0-or-later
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

#include "desktop/forms/front_window.h"
#include "desktop/forms/side_window.h"
#include "desktop/forms/top_window.h"
#include "desktop/widgets/combobox.h"
#include "main_fixture.h"

namespace {

// Drives the real main window through widget calls, clicks and mouse drags, then compares widget
// properties, the editor state in st and single canvas pixels with fixed values. The early tests
// read the starting controls; the later ones follow an action from a button or menu item into st
// and out to the drawing. Points and lines count from 1, while index 0 of the coordinates holds
// the figure's centre. Pixel checks are taken relative to the middle of the drawing area, where
// picture point (0, 0, 0) first lies. Answers to dialogs must be queued before the action that
// opens them.
TEST_F(MainWindowTest, ToolBarButtonsSitWhereDesignedWithTheirHintsAndGroups)
{
    struct Row {
        SpeedButton* button;
        int x;
        const char* hint;
        // Buttons that share a parent and a group can push each other up, as the line and square
        // tools do in group 1, so a changed number here alters behaviour and not only looks.
        int group;
    };
    MainWindow& m = *main;
    const Row rows[] = {
        {m.NewPictureButton, 4, "Nova slika", 0},
        {m.LineToolButton, 28, "Dodaj crto", 1},
        {m.SquareToolButton, 52, "Dodaj kvadrat", 1},
        {m.PolygonToolButton, 76, "Dodaj mnogokotnik", 1},
        {m.OpenButton, 104, "Odpiranje", 0},
        {m.SaveButton, 128, "Shranjevanje", 0},
        {m.PrintButton, 152, "Izpis", 0},
        {m.ExitButton, 180, "Izhod", 0},
        {m.CenterButton, 208, "Na sredino", 0},
        {m.ZoomInButton, 260, "Povecaj", 0},
        {m.ZoomOutButton, 284, "Pomanjsaj", 0},
        {m.ShowPointsButton, 312, "Pokazi tocke", 3},
        {m.BoxSelectButton, 340, "Izberi tocke", 1},
        {m.NewPointButton, 368, "Nova tocka", 1},
        {m.DeletePointButton, 392, "Zbrisi tocko", 0},
        {m.NewLineButton, 420, "Nova crta", 0},
        {m.DeleteLineButton, 444, "Zbrisi crto", 0},
        {m.CrossHairButton, 472, "Ne dela tko kot bi bilo treba !?@)", 7},
    };
    for (const Row& r : rows) {
        // Puts the hint into every failure message of this pass, since the checks below look the
        // same for all rows.
        SCOPED_TRACE(r.hint);
        EXPECT_EQ(r.button->parentWidget(), m.ButtonPanel);
        // Geometry is relative to the parent, so the x values only mean something together with
        // the parent check above. Buttons 25 wide at a step of 24 share one pixel column: the one
        // at 28 ends at 52, where the next begins.
        EXPECT_EQ(r.button->geometry(), QRect(r.x, 4, 25, 25));
        EXPECT_EQ(r.button->toolTip(), QString(r.hint));
        EXPECT_EQ(r.button->GroupIndex(), r.group);
        EXPECT_FALSE(r.button->icon().isNull()) << "every speed button has a glyph";
    }
    // The list covers x from 236 up to 309, the same stretch as the two zoom buttons at 260 and
    // 284 (284 + 25 = 309), so it has to stay hidden while they are in use.
    EXPECT_EQ(m.ZoomList->geometry(), QRect(236, 4, 73, 24));
    EXPECT_FALSE(m.ZoomList->isVisible());
    // Even while hidden the list keeps a selection, and the zoom menu item steps from that entry.
    EXPECT_EQ(m.ZoomList->ItemIndex(), 3);
    EXPECT_EQ(m.ZoomFactorLabel->text(), "1x");
    EXPECT_EQ(m.StatusLabel->text(), "Z levo tipko izberi tocko. Za dodajanje k izbranim tocam drzi Shift ali Ctrl.");
    EXPECT_EQ(Caption(), "Ploskvar");
}

TEST_F(MainWindowTest, SidePanelPagesHoldTheirControls)
{
    MainWindow& m = *main;
    EXPECT_EQ(m.PageTabs->count(), 3);
    EXPECT_EQ(m.PageTabs->tabText(0), "3D efekti");
    EXPECT_EQ(m.PageTabs->tabText(1), "Rotacija");
    EXPECT_EQ(m.PageTabs->tabText(2), "Ploskev");
    EXPECT_EQ(m.PageStack->currentIndex(), 0);
    // Changing the tab has to turn the stack as well; the tab bar and the page stack are separate
    // widgets that must be kept on the same index.
    m.PageTabs->setCurrentIndex(1);
    EXPECT_EQ(m.PageStack->currentIndex(), 1);

    EXPECT_EQ(m.DepthGroup->title(), " Globina ");
    // This starting text is the depth that the extrusion test gets when it presses the button
    // without typing anything.
    EXPECT_EQ(m.DepthBox->Text(), "100");
    EXPECT_EQ(m.DepthBox->count(), 6);
    EXPECT_TRUE(m.ParallelsCheck->isChecked());
    EXPECT_TRUE(m.MeridiansCheck->isChecked());
    // Checked but disabled: the user sees the meridians switched on and cannot turn them off in
    // this state.
    EXPECT_FALSE(m.MeridiansCheck->isEnabled());
    EXPECT_EQ(m.StepsBox->Text(), "");
    EXPECT_EQ(m.RevolveButton->GroupIndex(), 1);
    EXPECT_EQ(m.RevolveButton->toolTip(), "Vrtenina (os=poljubna)");
    EXPECT_EQ(m.RemoveEffectButton->toolTip(), "Iznici efekt");

    EXPECT_EQ(m.RateBox->Text(), "25 Hz");
    // The leading blanks are part of the item's text, so code that reads a rate from it has to
    // cope with them.
    EXPECT_EQ(m.RateBox->itemText(3), "  5 Hz");
    EXPECT_EQ(m.AngleStepBox->Text(), "30");
    for (QScrollBar* bar : {m.XYAngleBar, m.XZAngleBar, m.YZAngleBar}) {
        EXPECT_EQ(bar->minimum(), -180);
        EXPECT_EQ(bar->maximum(), 180);
        EXPECT_EQ(bar->value(), 0);
    }
    EXPECT_EQ(m.YZGroup->title(), " Vrtenje y-z ");
    EXPECT_FALSE(m.RotationTimer->isActive());
    // The interval is already set although the timer is idle, and it agrees with the rate box:
    // 1000 ms / 25 Hz = 40 ms.
    EXPECT_EQ(m.RotationTimer->interval(), 40);
}

TEST_F(MainWindowTest, MenusCarryTheirCaptionsAndCheckMarks)
{
    MainWindow& m = *main;
    const std::pair<QAction*, const char*> items[] = {
        {m.NewPictureAction, "&Nova slika"},
        {m.OpenAction, "&Odpri"},
        {m.SaveAction, "&Shrani"},
        {m.PrintAction, "&Izpis"},
        {m.ExitAction, "&Izhod"},
        {m.UndoAction, "&Razveljavi"},
        {m.RedoAction, "&Ponovi"},
        {m.ZoomInAction, "&Povecaj"},
        {m.ZoomOutAction, "P&omanjsaj"},
        {m.ZoomNormalAction, "&1:1"},
        {m.ProjectionsAction, "P&rv. proj."},
        {m.ScaleHalfAction, "1:2"},
        {m.ScaleThirdAction, "1:3"},
        {m.ScaleQuarterAction, "1:4"},
        {m.DepthAction, "&Globina"},
        {m.RevolveAction, "&Vrtina"},
        {m.RemoveEffectAction, "&Zbrisi ef."},
        {m.OrientCentredAction, "&Orient. tocka v sredini lika"},
        {m.SettingsAction, "&Nastavitve"},
        {m.HelpContentsAction, "&Pomoc"},
        {m.AboutAction, "&O programu"},
        {m.ExportAction, "Iz&vozi..."},
        {m.PrintPreviewAction, "Pre&dogled tiskanja..."},
    };
    // In Qt the ampersand marks the access key and stays in text(), so a moved ampersand fails
    // here just like a changed word.
    for (auto [action, caption] : items) EXPECT_EQ(action->text(), QString(caption));
    // Export after save, the preview after printing, exit last.
    QStringList file;
    // Separators are left out because the checks below want neighbouring entries, and a separator
    // between two of them would shift the index by one.
    for (QAction* a : m.FileMenu->actions())
        if (!a->isSeparator()) file << a->text();
    EXPECT_LT(file.indexOf("&Shrani"), file.indexOf("Iz&vozi..."));
    EXPECT_EQ(file.indexOf("Iz&vozi...") + 1, file.indexOf("&Izpis"));
    EXPECT_EQ(file.indexOf("&Izpis") + 1, file.indexOf("Pre&dogled tiskanja..."));
    EXPECT_EQ(file.back(), "&Izhod");
    const QList<QAction*> menus = m.menuBar()->actions();
    QStringList titles;
    for (QAction* a : menus) titles << a->text();
    EXPECT_EQ(titles, QStringList({"&Datoteka", "&Urejanje", "&Pogled", "&3D efekti", "&Nastavitve", "Po&moc"}));
    EXPECT_TRUE(m.OrientCentredAction->isChecked());
    EXPECT_FALSE(m.ProjectionsAction->isChecked());
}

TEST_F(MainWindowTest, ResizeKeepsToolBarAndStatusBesideTheSidePanel)
{
    main->resize(900, 520);
    // Lets pending resize and layout events run before any size is read; otherwise the old
    // geometry could be measured.
    QCoreApplication::processEvents();
    // Everything is derived from the size the drawing area really got, not from the 900 x 520
    // asked for, since the menu bar takes part of the height.
    const int w = main->DrawArea->width(), h = main->DrawArea->height();
    EXPECT_EQ(main->ButtonPanel->width(), w - 175);
    EXPECT_EQ(main->StatusPanel->geometry(), QRect(0, h - 21, w - 175, 21));
    EXPECT_EQ(main->SidePanel->geometry(), QRect(w - 175, 0, 175, h));
    EXPECT_EQ(main->DrawArea->canvas().Width(), w);
}

TEST_F(MainWindowTest, PicturePointsLandAtTheirObliquePixels)
{
    EditorState& st = main->st;
    st.Pic.PointCount = 3;
    st.Pic.X[1] = 10, st.Pic.Y[1] = 20;
    st.Pic.X[2] = 50, st.Pic.Y[2] = 20;
    st.Pic.Z[3] = 100;
    st.Pic.LineCount = 2;
    st.Pic.Lines[1] = {1, 2};
    // Runs from point 3 to point 1 on purpose: a line draws its first pixel but not its last, so
    // point 3's own pixel is black only if the line starts there.
    st.Pic.Lines[2] = {3, 1};
    CommitPicture(st);
    main->LayOutPanels();  // redraws; the view is still placed at picture point (0, 0, 0)
    const QPoint m = Middle();
    EXPECT_EQ(At(m.x() + 10, m.y() + 20), clBlack);
    EXPECT_EQ(At(m.x() + 49, m.y() + 20), clBlack);
    EXPECT_EQ(At(m.x() + 50, m.y() + 20), clWhite) << "a line leaves out its end pixel";
    // Point 3 is (0, 0, 100) and appears 35 pixels right and 35 up, so depth counts for about 0.35
    // of its length on each screen axis.
    EXPECT_EQ(At(m.x() + 35, m.y() - 35), clBlack) << "z recedes up and to the right";
}

TEST_F(MainWindowTest, SquareDrawnWithTheMouseThenExtrudedFromTheButton)
{
    Click(main->SquareToolButton);
    EXPECT_EQ(main->st.Tool, Tool::Square);
    EXPECT_EQ(main->StatusLabel->text(), "Z levim miskinim gumbom izberi zacetek kvadrata.");
    const QPoint m = Middle();
    // The two corners give a centre of ((10 + 30) / 2, (10 + 50) / 2) = (20, 30), which is what
    // index 0 must hold once the tool is raised.
    Drag(m + QPoint(10, 10), m + QPoint(30, 50));
    EXPECT_EQ(main->st.Pic.PointCount, 5);
    EXPECT_EQ(main->st.Pic.LineCount, 4);
    EXPECT_TRUE(main->st.Modified);
    // Halfway along the top edge, between x = 10 and x = 30 at y = 10, so neither a corner nor an
    // end pixel decides the result.
    EXPECT_EQ(At(m.x() + 20, m.y() + 10), clBlack);

    Click(main->SquareToolButton);  // raised by its own click
    EXPECT_EQ(main->st.Tool, Tool::Select);
    EXPECT_EQ(main->StatusLabel->text(), "");
    EXPECT_TRUE(main->st.AutoCenter);
    EXPECT_EQ(main->st.Pic.X[0], 20);
    EXPECT_EQ(main->st.Pic.Y[0], 30);

    Click(main->ExtrudeButton);  // depth "100"
    EXPECT_EQ(main->st.Pic.PointCount, 10);
    // The count fits two copies of the 4 lines plus one joining line for each of the 5 points: 2 *
    // 4 + 5 = 13. Point 6 is then the first point of the second copy.
    EXPECT_EQ(main->st.Pic.LineCount, 13);
    EXPECT_EQ(main->st.Pic.Z[6], 100);
    // The extrusion has to reach the reference picture too, not just the working one that is being
    // drawn.
    EXPECT_EQ(main->st.PicRef, main->st.Pic);
}

TEST_F(MainWindowTest, ShapeToolsExcludeEachOtherButNotTheRevolutionButton)
{
    Click(main->LineToolButton);
    EXPECT_EQ(main->st.Tool, Tool::Line);
    Click(main->RevolveButton);
    EXPECT_EQ(main->st.Tool, Tool::Axis);
    // Both buttons carry group 1, so only the differing parent keeps this one down. The last click
    // still decides the tool, which means a button that is down does not prove its tool is active.
    EXPECT_TRUE(main->LineToolButton->Down()) << "another parent: no exclusion";
    Click(main->SquareToolButton);
    EXPECT_FALSE(main->LineToolButton->Down());
    EXPECT_TRUE(main->RevolveButton->Down());
    EXPECT_EQ(main->st.Tool, Tool::Square);
}

TEST_F(MainWindowTest, ProjectionWindowsFollowTheMenuAndShowPointZero)
{
    EXPECT_FALSE(main->FrontForm->isVisible());
    main->ProjectionsAction->trigger();
    EXPECT_TRUE(main->ProjectionsAction->isChecked());
    EXPECT_TRUE(main->FrontForm->isVisible());
    EXPECT_TRUE(main->SideForm->isVisible());
    EXPECT_TRUE(main->TopForm->isVisible());
    Canvas& c = main->FrontForm->canvas();
    // With an empty picture point 0 is at the origin, which falls on the middle of the window. Its
    // marker is 2 x 2 pixels and reaches up and left from there.
    const int x = c.Width() / 2, y = c.Height() / 2;
    EXPECT_EQ(c.Pixel(x, y), clBlack) << "point 0's marker";
    EXPECT_EQ(c.Pixel(x - 1, y - 1), clBlack);
    main->ProjectionsAction->trigger();
    EXPECT_FALSE(main->FrontForm->isVisible());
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
            // The index is raised before use, so the nine points take 1 to 9 and leave index 0 for
            // the centre. Each point has one nonzero coordinate, the other two staying 0.
            const int n = ++p.PointCount;
            (axis == 0 ? p.X : axis == 1 ? p.Y : p.Z)[n] = static_cast<int16_t>(v);
        }
    st.CenterX = st.CenterY = st.CenterZ = 0;
    CommitPicture(st);
    main->ProjectionsAction->trigger();

    struct Item {
        QAction* action;
        // Worked out by hand, not by the scaling code, so an error there cannot hide. At 0.33: 300
        // gives 99, -130 gives -42.9 and so -43, 240 gives 79.2 and so 79. At 0.25, 240 gives 60.
        int offsets[3];  // of 300, -130 and 240
    };
    const Item items[] = {
        {main->ScaleThirdAction, {99, -43, 79}},    // 0.33, not a third: 300 gives 99, 240 gives 79
        {main->ScaleQuarterAction, {75, -32, 60}},  // -32.5 to even
        {main->ScaleHalfAction, {150, -65, 120}},
    };
    // The same values on every axis, so each window shows the same pattern.
    const std::pair<const char*, Canvas*> windows[] = {{"Naris", &main->FrontForm->canvas()},
                                                       {"Stranski", &main->SideForm->canvas()},
                                                       {"Tloris", &main->TopForm->canvas()}};
    for (const Item& item : items) {
        item.action->trigger();
        for (const auto& [name, canvas] : windows) {
            const Canvas& c = *canvas;
            const int mx = c.Width() / 2, my = c.Height() / 2;
            // Every marker's pixels: 2 x 2, its point the lower right one.
            std::set<std::pair<int, int>> expected;
            // Collects pixels in a set, so overlapping markers count once, and drops those outside
            // the canvas, because a point may fall beyond the edge of a small window at the larger
            // scales.
            auto marker = [&](int x, int y) {
                for (int dy = -1; dy <= 0; ++dy)
                    for (int dx = -1; dx <= 0; ++dx)
                        if (x + dx >= 0 && x + dx < c.Width() && y + dy >= 0 && y + dy < c.Height())
                            expected.insert({x + dx, y + dy});
            };
            marker(mx, my);  // point 0 and the points on the third axis
            for (int i = 0; i < 3; ++i) {
                marker(mx + item.offsets[i], my);
                marker(mx, my + item.offsets[i]);
            }
            // Comparing the full set of non-white pixels finds stray marks as well as missing
            // ones, including leftovers from the scale before.
            std::set<std::pair<int, int>> drawn;
            for (int y = 0; y < c.Height(); ++y)
                for (int x = 0; x < c.Width(); ++x)
                    if (c.Pixel(x, y) != clWhite) drawn.insert({x, y});
            EXPECT_EQ(drawn, expected) << name << " after " << item.action->text().toStdString();
            if (item.action == main->ScaleThirdAction) {
                // Since markers outside the canvas are dropped from the expected set, a window
                // that is too narrow would pass without showing the point; this makes sure it is
                // really visible.
                ASSERT_LT(mx + 99, c.Width()) << name << ": X = 300 at 1:3 must be inside";
                EXPECT_EQ(c.Pixel(mx + 99, my), clBlack) << name;
                EXPECT_EQ(c.Pixel(mx + 100, my), clWhite) << name;
            }
        }
    }
    // The 1:2 item comes last in the table, so its scale is the one left in force.
    EXPECT_EQ(st.OrthoScale, 0.5);
}

TEST_F(MainWindowTest, CrossHairSurvivesARedrawWithoutLeavingAStrayLine)
{
    Click(main->CrossHairButton);
    // The cross-hair now has a horizontal line at y = 100 and a vertical one at x = 100; (50, 100)
    // lies on the first, well away from the crossing.
    QTest::mouseMove(main->DrawArea, QPoint(100, 100));
    EXPECT_EQ(At(50, 100), clBlue);
    Click(main->CenterButton);  // a full redraw
    EXPECT_EQ(At(50, 100), clBlue) << "the redraw puts the cross-hair back";
    QTest::mouseMove(main->DrawArea, QPoint(150, 120));
    // One pixel of each old line must be white again, and one of each new line, y = 120 and x =
    // 150, must be blue.
    EXPECT_EQ(At(50, 100), clWhite);
    EXPECT_EQ(At(100, 60), clWhite);
    EXPECT_EQ(At(50, 120), clBlue);
    EXPECT_EQ(At(150, 60), clBlue);
    Click(main->CrossHairButton);  // up: the redraw leaves it off
    EXPECT_EQ(At(50, 120), clWhite);
}

TEST_F(MainWindowTest, ZoomButtonsAndMenuFollowTheirOwnRules)
{
    Click(main->ZoomOutButton);
    EXPECT_EQ(main->st.Zoom, 0.5);
    EXPECT_EQ(main->ZoomFactorLabel->text(), "2x");
    // The text alone cannot tell the direction: zoom 0.5 and zoom 2 both read "2x", so the colour
    // is needed as well.
    EXPECT_EQ(main->ZoomFactorLabel->palette().color(QPalette::WindowText), QColor(Qt::red));
    Click(main->ZoomInButton);
    Click(main->ZoomInButton);
    Click(main->ZoomInButton);
    // Each click on the button doubles the zoom in force: 0.5, 1, 2, 4.
    EXPECT_EQ(main->st.Zoom, 4.0);
    EXPECT_EQ(main->ZoomFactorLabel->text(), "4x");
    // The menu item ignores the zoom of 4 and goes one step up from the list's entry, so "zoom in"
    // here lowers the zoom to 2.
    main->ZoomInAction->trigger();  // steps from the list's "1:1"
    EXPECT_EQ(main->st.Zoom, 2.0);
    EXPECT_EQ(main->ZoomFactorLabel->text(), "2x") << "the label shows the zoom in force";
}

TEST_F(MainWindowTest, SavedPictureOpensAgainWithCaption)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("box.3dg").toStdString();
    Click(main->SquareToolButton);
    const QPoint m = Middle();
    Drag(m + QPoint(-20, -20), m + QPoint(20, 20));
    Click(main->SquareToolButton);
    dialogs->ExpectSave(path);
    Click(main->SaveButton);
    EXPECT_FALSE(main->st.Modified);
    EXPECT_EQ(Caption(), "Ploskvar: box.3dg");
    // A copy is needed because the next click empties st.Pic, and the reopened picture is compared
    // with this one.
    const TSlika saved = main->st.Pic;

    Click(main->NewPictureButton);  // nothing unsaved: no warning
    EXPECT_EQ(main->st.Pic.PointCount, 0);
    Click(main->PolygonToolButton);  // a polygon makes the picture unsaved
    // Queued before the drag, so that the question that comes with drawing a polygon finds its
    // answer.
    dialogs->ExpectInput(std::string("6"));
    Drag(m, m + QPoint(20, 20));
    EXPECT_TRUE(main->st.Modified);

    dialogs->ExpectOpen(path);
    // The polygon is unsaved, so opening another file first warns that it would be lost. Both
    // answers are in place before the click, which runs through the dialogs to the end.
    dialogs->ExpectModal("lost", 5);  // go on without saving
    Click(main->OpenButton);
    EXPECT_EQ(main->st.Pic.PointCount, saved.PointCount);
    EXPECT_EQ(main->st.Pic.X, saved.X);
    EXPECT_FALSE(main->st.Modified);
    EXPECT_EQ(Caption(), "Ploskvar: box.3dg");
}

}  // namespace
