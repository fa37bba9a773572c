// SPDX-License-Identifier: GPL-3.0-or-later
// Around the designed window: the wheel, the status field, the tool keys,
// Tab order, Esc, names for screen readers and the error boxes; all through
// real events, and none of it drawing into the drawing area.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "core/edit/mouse.h"
#include "core/view/zoom.h"
#include "desktop/forms/about_box.h"
#include "desktop/forms/front_window.h"
#include "desktop/forms/help_window.h"
#include "desktop/forms/import_form.h"
#include "desktop/forms/settings_dialog.h"
#include "desktop/forms/side_window.h"
#include "desktop/forms/title_box.h"
#include "desktop/forms/top_window.h"
#include "desktop/forms/unsaved_question.h"
#include "desktop/widgets/combobox.h"
#include "desktop/widgets/radiogroup.h"
#include "main_fixture.h"

namespace {

class AccessTest : public MainWindowTest {
protected:
    // A wheel turn at `pos` of `window`, handed to the widget under it as the
    // application hands on the window system's wheel events (so a panel
    // over the drawing area gets it first).
    static void Wheel(QWidget* window, QPoint pos, int delta, Qt::KeyboardModifiers mods = {})
    {
        QWidget* target = window->childAt(pos);
        if (!target) target = window;
        const QPoint local = target->mapFrom(window, pos);
        QWheelEvent e(QPointF(local), QPointF(target->mapToGlobal(local)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &e);
    }
    void WheelAt(QPoint inDrawArea, int delta, Qt::KeyboardModifiers mods = {})
    {
        Wheel(main->DrawArea, inDrawArea, delta, mods);
    }
    // Buttons mode is the designed start; list mode as the settings choose it.
    void UseList(bool list)
    {
        main->SettingsForm()->ZoomChoice()->SetItemIndex(list ? 0 : 1);
        dialogs->ExpectModal("nastavitve", 1);
        main->SettingsAction->trigger();
        ASSERT_TRUE(dialogs->Done());
    }
    QString Field() const { return main->PointerField->text(); }
    QString Tip(QWidget* w)
    {
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(w, &help);
        const QString text = QToolTip::text();
        QToolTip::hideText();
        return text;
    }
    static QString Name(QWidget* w)
    {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        return a ? a->text(QAccessible::Name) : QString();
    }
};

TEST_F(AccessTest, WheelNotchesStepAsTheMenuItemsUpToTheirLimitsInBothZoomModes)
{
    // 1:1, then up to 8:1 and held there, then down to 1:8 and held there.
    const int notches[] = {1, 1, 1, 1, -1, -1, -1, -1, -1, -1, -1, -1};
    const double zooms[] = {2, 4, 8, 8, 4, 2, 1, 0.5, 0.25, 0.125, 0.125, 0.125};
    for (bool list : {false, true}) {
        SCOPED_TRACE(list ? "list" : "buttons");
        Open();
        UseList(list);
        for (size_t i = 0; i < std::size(notches); ++i) {
            SCOPED_TRACE(i);
            WheelAt(Middle(), 120 * notches[i], i % 2 ? Qt::ControlModifier : Qt::NoModifier);
            EXPECT_DOUBLE_EQ(main->st.Zoom, zooms[i]);
        }
        // The menu item moves the list as it goes, in both modes.
        EXPECT_EQ(main->ZoomList->ItemIndex(), ZoomEntries - 1);
        EXPECT_EQ(main->ZoomList->isVisible(), list);
    }
}

// Every way to zoom leaves the label on the zoom in force.
TEST_F(AccessTest, ZoomLabelShowsTheZoomInForceWhateverChangedIt)
{
    const struct {
        const char* what;
        std::function<void()> act;
        double zoom;
        const char* label;
        bool red;
    } steps[] = {
        {"wheel towards", [&] { WheelAt(Middle(), -120); }, 0.5, "2x", true},
        {"key -", [&] { QTest::keyClick(main->DrawArea, Qt::Key_Minus); }, 0.25, "4x", true},
        {"key +", [&] { QTest::keyClick(main->DrawArea, Qt::Key_Plus); }, 0.5, "2x", true},
        {"wheel away", [&] { WheelAt(Middle() + QPoint(40, 30), 240); }, 2, "2x", false},
        {"menu 1:1", [&] { main->ZoomNormalAction->trigger(); }, 1, "1x", false},
        {"button", [&] { Click(main->ZoomInButton); }, 2, "2x", false},
        {"menu Povecaj", [&] { main->ZoomInAction->trigger(); }, 2, "2x", false},  // from the list's "1:1"
    };
    main->DrawArea->setFocus();
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_DOUBLE_EQ(main->st.Zoom, s.zoom);
        EXPECT_EQ(main->ZoomFactorLabel->text(), s.label);
        EXPECT_EQ(main->ZoomFactorLabel->palette().color(QPalette::WindowText), QColor(s.red ? Qt::red : Qt::black));
    }
}

// The wheel keeps the picture point under the pointer; at the view's
// middle it gives exactly the menu item's picture.
TEST_F(AccessTest, WheelZoomsAboutThePointer)
{
    ThreePoints();
    const QPoint points[] = {Middle() + QPoint(130, -70), Middle() + QPoint(-90, 55), Middle() + QPoint(3, 1)};
    const int notches[] = {1, 1, -1, -1, -1, 1, 2, -3};
    for (QPoint at : points) {
        Click(main->CenterButton);
        main->ZoomNormalAction->trigger();
        for (int n : notches) {
            SCOPED_TRACE(QString("at %1,%2 notch %3").arg(at.x()).arg(at.y()).arg(n).toStdString());
            int16_t bx = 0, by = 0, ax = 0, ay = 0;
            ScreenToModel(main->st, at.x(), at.y(), bx, by);
            const double zoom = main->st.Zoom;
            WheelAt(at, 120 * n);
            ASSERT_NE(main->st.Zoom, zoom);
            ScreenToModel(main->st, at.x(), at.y(), ax, ay);
            // A picture unit is under a pixel to within the rounding of both zooms.
            const double slack = 1 / std::min(zoom, main->st.Zoom) + 1;
            EXPECT_LE(std::abs(ax - bx), slack);
            EXPECT_LE(std::abs(ay - by), slack);
        }
    }
    // At the middle, a notch and the menu item give the same picture.
    for (int n : {1, -1}) {
        SCOPED_TRACE(n);
        Click(main->CenterButton);
        main->ZoomNormalAction->trigger();
        WheelAt(Middle(), 120 * n);
        const QImage byWheel = main->DrawArea->canvas().Image().copy();
        const auto originX = main->st.OriginX, originY = main->st.OriginY;
        Click(main->CenterButton);
        main->ZoomNormalAction->trigger();
        (n > 0 ? main->ZoomInAction : main->ZoomOutAction)->trigger();
        EXPECT_EQ(main->st.OriginX, originX);
        EXPECT_EQ(main->st.OriginY, originY);
        EXPECT_EQ(main->DrawArea->canvas().Image(), byWheel);
    }
}

TEST_F(AccessTest, FineWheelsStepOncePerWholeNotch)
{
    for (int i = 0; i < 3; ++i) WheelAt(Middle(), 40);
    EXPECT_DOUBLE_EQ(main->st.Zoom, 2) << "three 40s are one notch";
    WheelAt(Middle(), 100);
    EXPECT_DOUBLE_EQ(main->st.Zoom, 2) << "short of a notch";
    WheelAt(Middle(), -30);
    WheelAt(Middle(), -80);
    EXPECT_DOUBLE_EQ(main->st.Zoom, 2) << "a turn back starts a new notch";
    WheelAt(Middle(), -20);
    EXPECT_DOUBLE_EQ(main->st.Zoom, 1);
    WheelAt(Middle(), 360);
    EXPECT_DOUBLE_EQ(main->st.Zoom, 8) << "one turn of three notches";
}

TEST_F(AccessTest, WheelOverPanelsAndProjectionWindowsChangesNothing)
{
    const struct {
        const char* what;
        QWidget* window;
        QPoint at;
    } cases[] = {
        {"tool bar", main->DrawArea, QPoint(600, 10)},
        {"status line", main->DrawArea, QPoint(300, main->DrawArea->height() - 5)},
        {"side panel", main->DrawArea, QPoint(main->DrawArea->width() - 10, 200)},
        {"naris", main->FrontForm, QPoint(50, 50)},
        {"tloris", main->TopForm, QPoint(50, 50)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Wheel(c.window, c.at, 120);
        Wheel(c.window, c.at, 120, Qt::ControlModifier);
        EXPECT_DOUBLE_EQ(main->st.Zoom, 1);
        EXPECT_DOUBLE_EQ(main->st.OrthoScale, 0.5);
    }
}

TEST_F(AccessTest, StatusFieldShowsWhereANewPointWouldGoAndClearsOnLeaving)
{
    const QPoint at = Middle() + QPoint(120, -40);
    QTest::mouseMove(main->DrawArea, at);
    EXPECT_EQ(Field(), "x 120  y -40");
    EXPECT_EQ(main->PointerField->parentWidget(), main->StatusPanel);
    EXPECT_GT(main->PointerField->x(), main->StatusLabel->geometry().right()) << "right of the hint";
    EXPECT_LE(main->PointerField->geometry().right(), main->StatusPanel->width());

    WheelAt(at, 120);
    EXPECT_EQ(Field(), "x 120  y -40") << "the picture grew about the pointer";

    // The new-point tool puts its point where the field said.
    QTest::keyClick(main->DrawArea, Qt::Key_T);
    ASSERT_EQ(main->st.Tool, Tool::NewPoint);
    QTest::mouseClick(main->DrawArea, Qt::LeftButton, {}, at);
    const TSlika& p = main->st.Pic;
    ASSERT_EQ(p.PointCount, 1);
    EXPECT_EQ(QString("x %1  y %2").arg(p.X[1]).arg(p.Y[1]), Field());

    QTest::mouseMove(main->SidePanel, QPoint(20, 20));
    EXPECT_EQ(Field(), "") << "over the side panel";
    QTest::mouseMove(main->DrawArea, at);
    EXPECT_FALSE(Field().isEmpty());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(main->DrawArea, &leave);
    EXPECT_EQ(Field(), "") << "out of the window";
}

// At the designed size with the start hint the field is whole and the hint
// gives way, whole in its tool tip; a screen reader reads the field's text.
TEST_F(AccessTest, StatusFieldIsWholeAndTheHintYields)
{
    const QString hint = main->StatusLabel->text();
    ASSERT_TRUE(hint.startsWith("Z levo tipko izberi tocko."));
    ThreePoints();
    main->st.SelCount = 3;
    for (int i = 1; i <= 3; ++i) main->st.Sel[i] = static_cast<int16_t>(i);
    const QPoint corners[] = {{2, 40}, {main->DrawArea->width() - 180, main->DrawArea->height() - 24}, Middle()};
    for (QPoint at : corners) {
        SCOPED_TRACE(QString("%1,%2").arg(at.x()).arg(at.y()).toStdString());
        QTest::mouseMove(main->DrawArea, at);
        int16_t mx = 0, my = 0;
        ScreenToModel(main->st, at.x(), at.y(), mx, my);
        const QString text = QString("x %1  y %2    izbranih tock: 3").arg(mx).arg(my);
        ASSERT_EQ(Field(), text);
        QLabel* f = main->PointerField;
        EXPECT_GE(f->contentsRect().width(), f->fontMetrics().horizontalAdvance(text)) << "shown whole";
        EXPECT_LE(f->geometry().right(), main->StatusPanel->width());
        EXPECT_LT(main->StatusLabel->geometry().right(), f->x()) << "the hint ends before the field";
        EXPECT_EQ(main->StatusLabel->text(), hint);
        EXPECT_EQ(Tip(main->StatusLabel), hint) << "the cut hint whole in its tool tip";
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(f);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(QAccessible::Name), "Polozaj kazalca");
        EXPECT_EQ(a->text(QAccessible::Description), text);
        EXPECT_EQ(Name(main->StatusLabel), hint) << "a screen reader reads the hint whole";
    }
    // With nothing in the field the hint has the room again.
    QEvent leave(QEvent::Leave);
    main->st.SelCount = 0;
    QApplication::sendEvent(main->DrawArea, &leave);
    EXPECT_EQ(Field(), "");
    EXPECT_EQ(main->StatusLabel->width(), main->StatusLabel->sizeHint().width());
}

TEST_F(AccessTest, StatusFieldCountsTheSelectionWithMarkersOff)
{
    ThreePoints();
    ASSERT_FALSE(main->ShowPointsButton->Down());
    const TSlika& p = main->st.Pic;
    const QPoint from(p.ScreenX[1] - 15, p.ScreenY[1] - 15), to(p.ScreenX[3] + 15, p.ScreenY[3] + 15);
    QTest::keyClick(main->DrawArea, Qt::Key_B);
    ASSERT_EQ(main->st.Tool, Tool::BoxSelect);
    Drag(from, to);
    QCoreApplication::processEvents();
    ASSERT_EQ(main->st.SelCount, 3);
    int16_t mx = 0, my = 0;
    ScreenToModel(main->st, to.x(), to.y(), mx, my);
    EXPECT_EQ(Field(), QString("x %1  y %2    izbranih tock: 3").arg(mx).arg(my));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(main->DrawArea, &leave);
    EXPECT_EQ(Field(), "izbranih tock: 3") << "the selection stays without the pointer";
    // Plain clicks on nothing, then on one point, with the selection tool.
    QTest::keyClick(main->DrawArea, Qt::Key_B);
    QTest::mouseClick(main->DrawArea, Qt::LeftButton, {}, Middle() + QPoint(150, 100));
    QCoreApplication::processEvents();
    ASSERT_EQ(main->st.SelCount, 0);
    EXPECT_FALSE(Field().contains("izbranih"));
    QTest::mouseClick(main->DrawArea, Qt::LeftButton, {}, QPoint(p.ScreenX[2], p.ScreenY[2]));
    QCoreApplication::processEvents();
    ASSERT_EQ(main->st.SelCount, 1);
    EXPECT_TRUE(Field().endsWith("izbranih tock: 1")) << Field().toStdString();
}

// With the markers off the count follows every change of the selection:
// a shift-click takes one point out, and the delete button pressed with
// Space from the keyboard empties it.
TEST_F(AccessTest, StatusFieldCountFollowsTheKeyboardWithMarkersOff)
{
    ThreePoints();
    ASSERT_FALSE(main->ShowPointsButton->Down());
    const TSlika& p = main->st.Pic;
    QTest::keyClick(main->DrawArea, Qt::Key_B);
    Drag(QPoint(p.ScreenX[1] - 15, p.ScreenY[1] - 15), QPoint(p.ScreenX[3] + 15, p.ScreenY[3] + 15));
    QTest::keyClick(main->DrawArea, Qt::Key_B);
    QCoreApplication::processEvents();
    ASSERT_EQ(main->st.SelCount, 3);
    QTest::mouseClick(main->DrawArea, Qt::LeftButton, Qt::ShiftModifier, QPoint(p.ScreenX[2], p.ScreenY[2]));
    QCoreApplication::processEvents();
    ASSERT_EQ(main->st.SelCount, 2);
    EXPECT_TRUE(Field().endsWith("izbranih tock: 2")) << Field().toStdString();

    main->DeletePointButton->setFocus(Qt::TabFocusReason);
    QTest::keyClick(main->DeletePointButton, Qt::Key_Space);
    QCoreApplication::processEvents();
    ASSERT_EQ(main->st.Pic.PointCount, 1);
    ASSERT_EQ(main->st.SelCount, 0);
    EXPECT_FALSE(Field().contains("izbranih")) << Field().toStdString();
}

TEST_F(AccessTest, EveryToolKeyActsAsItsButtonAndItsHintNamesIt)
{
    MainWindow& m = *main;
    const struct {
        SpeedButton* button;
        Qt::Key key;
        const char* tip;
        Tool tool;
    } tools[] = {
        {m.LineToolButton, Qt::Key_L, "Dodaj crto (L)", Tool::Line},
        {m.SquareToolButton, Qt::Key_R, "Dodaj kvadrat (R)", Tool::Square},
        {m.PolygonToolButton, Qt::Key_G, "Dodaj mnogokotnik (G)", Tool::Polygon},
        {m.BoxSelectButton, Qt::Key_B, "Izberi tocke (B)", Tool::BoxSelect},
        {m.NewPointButton, Qt::Key_T, "Nova tocka (T)", Tool::NewPoint},
    };
    for (const auto& t : tools) {
        SCOPED_TRACE(t.tip);
        EXPECT_EQ(Tip(t.button), t.tip);
        m.DrawArea->setFocus();
        QTest::keyClick(m.DrawArea, t.key);
        EXPECT_TRUE(t.button->Down());
        EXPECT_EQ(m.st.Tool, t.tool);
        QTest::keyClick(m.DrawArea, t.key);
        EXPECT_FALSE(t.button->Down()) << "the key raises it again, as a click does";
        EXPECT_EQ(m.st.Tool, Tool::Select);
    }

    EXPECT_EQ(Tip(m.ShowPointsButton), "Pokazi tocke (P)");
    QTest::keyClick(m.DrawArea, Qt::Key_P);
    EXPECT_TRUE(m.ShowPointsButton->Down());
    EXPECT_EQ(Tip(m.CrossHairButton), "Ne dela tko kot bi bilo treba !?@) (K)");
    QTest::keyClick(m.DrawArea, Qt::Key_K);
    EXPECT_TRUE(m.CrossHairButton->Down());

    // N joins the two selected points, X deletes the selected line.
    ThreePoints();
    m.st.SelCount = 2;
    m.st.Sel[1] = 1;
    m.st.Sel[2] = 3;
    EXPECT_EQ(Tip(m.NewLineButton), "Nova crta (N)");
    QTest::keyClick(m.DrawArea, Qt::Key_N);
    EXPECT_EQ(m.st.Pic.LineCount, 3);
    EXPECT_EQ(Tip(m.DeleteLineButton), "Zbrisi crto (X)");
    QTest::keyClick(m.DrawArea, Qt::Key_X);
    EXPECT_EQ(m.st.Pic.LineCount, 2);

    // C puts the figure back in the middle.
    EXPECT_EQ(Tip(m.CenterButton), "Na sredino (C)");
    m.st.AutoCenter = false;
    QTest::keyClick(m.DrawArea, Qt::Key_C);
    EXPECT_TRUE(m.st.AutoCenter);

    // M goes to the "Merilo" list when the list is shown, and only then.
    QTest::keyClick(m.DrawArea, Qt::Key_M);
    EXPECT_TRUE(m.DrawArea->hasFocus());
    UseList(true);
    m.DrawArea->setFocus();
    QTest::keyClick(m.DrawArea, Qt::Key_M);
    EXPECT_TRUE(m.ZoomList->hasFocus());
}

TEST_F(AccessTest, ToolKeysCollideWithNoOtherKeyAndListsStillTakeTyping)
{
    // No key sequence is bound twice in the window (the menu shows Ctrl+S,
    // which a window key of its own takes, as before).
    std::map<QString, int> uses;
    for (QAction* a : main->findChildren<QAction*>())
        for (const QKeySequence& k : a->shortcuts())
            if (!(a == main->SaveAction && k == QKeySequence(Qt::CTRL | Qt::Key_S))) ++uses[k.toString()];
    for (const auto& [key, n] : uses) EXPECT_EQ(n, 1) << key.toStdString();
    // Menu accelerators are Alt+letter, so plain letters never reach them.
    for (const char* letter : {"L", "R", "G", "T", "B", "C", "P", "N", "X", "K", "M"})
        EXPECT_EQ(uses[letter], 1) << letter;

    main->DepthBox->setFocus();
    main->DepthBox->lineEdit()->selectAll();
    QTest::keyClicks(main->DepthBox->lineEdit(), "LTBX");
    EXPECT_EQ(main->DepthBox->Text(), "LTBX");
    EXPECT_EQ(main->st.Tool, Tool::Select);
    EXPECT_FALSE(main->LineToolButton->Down());
}

// With the focus on another control the tool letters are that control's:
// a tool button reached by Tab, the "Merilo" list, a scroll bar and the
// text boxes choose no tool and change no mode with them.
TEST_F(AccessTest, ToolLettersActOnlyInTheDrawingArea)
{
    MainWindow& m = *main;
    UseList(true);
    m.PageTabs->setCurrentIndex(1);  // the rotation page: its scroll bars
    m.PageTabs->setCurrentIndex(0);
    ASSERT_NE(m.XYAngleBar, nullptr);
    m.activateWindow();
    m.DrawArea->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(m.DrawArea, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), m.LineToolButton) << "reached by Tab";
    const auto unchanged = [&m] {
        EXPECT_EQ(m.st.Tool, Tool::Select);
        for (SpeedButton* b : {m.LineToolButton, m.SquareToolButton, m.PolygonToolButton, m.BoxSelectButton,
                               m.NewPointButton, m.ShowPointsButton, m.CrossHairButton})
            EXPECT_FALSE(b->Down()) << b->toolTip().toStdString();
        EXPECT_FALSE(m.st.AutoCenter);
    };
    const QString letters = "LRGBTPKNXCM";
    m.st.AutoCenter = false;
    for (const QChar letter : letters) {
        SCOPED_TRACE(QString(letter).toStdString());
        QTest::keyClicks(m.LineToolButton, letter);
        EXPECT_EQ(QApplication::focusWidget(), m.LineToolButton);
        unchanged();
    }

    // The list takes typed scales: the letters are its text.
    const int zoom = m.ZoomList->ItemIndex();
    m.ZoomList->setFocus(Qt::TabFocusReason);
    ASSERT_NE(m.ZoomList->lineEdit(), nullptr);
    m.ZoomList->lineEdit()->selectAll();
    QTest::keyClicks(m.ZoomList->lineEdit(), letters);
    EXPECT_EQ(QApplication::focusWidget(), m.ZoomList);
    EXPECT_EQ(m.ZoomList->Text(), letters);
    unchanged();
    m.ZoomList->SetItemIndex(zoom);

    m.PageTabs->setCurrentIndex(1);
    m.XYAngleBar->setFocus(Qt::TabFocusReason);
    const int angle = m.XYAngleBar->value();
    QTest::keyClicks(m.XYAngleBar, letters);
    EXPECT_EQ(QApplication::focusWidget(), m.XYAngleBar);
    EXPECT_EQ(m.XYAngleBar->value(), angle);
    unchanged();

    for (ComboBox* box : {m.RateBox, m.AngleStepBox}) {
        SCOPED_TRACE(box->objectName().toStdString());
        box->setFocus(Qt::TabFocusReason);
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), letters);
        EXPECT_EQ(box->Text(), letters);
        unchanged();
    }
    m.PageTabs->setCurrentIndex(0);
    m.StepsBox->setFocus(Qt::TabFocusReason);
    m.StepsBox->lineEdit()->selectAll();
    QTest::keyClicks(m.StepsBox->lineEdit(), letters);
    EXPECT_EQ(m.StepsBox->Text(), letters);
    unchanged();

    // Back in the drawing area the same letter chooses its tool.
    m.DrawArea->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(m.DrawArea, Qt::Key_R);
    EXPECT_EQ(m.st.Tool, Tool::Square);
}

TEST_F(AccessTest, TabRunsThroughTheToolBarAndTheSidePanelInReadingOrder)
{
    MainWindow& m = *main;
    const std::vector<QWidget*> expected = {
        m.NewPictureButton, m.LineToolButton,   m.SquareToolButton, m.PolygonToolButton,  m.OpenButton,
        m.SaveButton,       m.PrintButton,      m.ExitButton,       m.CenterButton,       m.ZoomInButton,
        m.ZoomOutButton,    m.ShowPointsButton, m.BoxSelectButton,  m.NewPointButton,     m.DeletePointButton,
        m.NewLineButton,    m.DeleteLineButton, m.CrossHairButton,  m.ExtrudeButton,      m.DepthBox,
        m.ParallelsCheck,   m.RevolveButton,    m.StepsBox,         m.RemoveEffectButton, m.PageTabs,
    };
    m.activateWindow();
    m.DrawArea->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(m.DrawArea->hasFocus());
    for (QWidget* w : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w) << w->toolTip().toStdString() << " " << w->metaObject()->className();
    }
    for (auto i = expected.rbegin() + 1; i != expected.rend(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        ASSERT_EQ(QApplication::focusWidget(), *i);
    }

    // The rotation page, top to bottom and each row left to right.
    m.PageTabs->setCurrentIndex(1);
    const std::vector<QWidget*> rotation = {
        m.XYDownButton, m.XYUpButton,    m.XZLeftButton, m.XZRightButton, m.YZUpButton,    m.YZDownButton,
        m.RateBox,      m.AngleStepBox,  m.XYKeepCheck,  m.XYAngleBar,    m.XYResetButton, m.XZKeepCheck,
        m.XZAngleBar,   m.XZResetButton, m.YZKeepCheck,  m.YZAngleBar,    m.YZResetButton, m.PageTabs,
    };
    m.CrossHairButton->setFocus(Qt::TabFocusReason);
    for (QWidget* w : rotation) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w) << w->metaObject()->className();
    }
}

TEST_F(AccessTest, SettingsDialogTabsLeftToRightAndEscKeepsTheChoices)
{
    // Tab lands on each group's chosen item, the left group first.
    {
        SettingsDialog dlg;
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        dlg.ZoomChoice()->Item(1)->setFocus(Qt::TabFocusReason);
        const std::vector<QWidget*> order = {dlg.ProjectionRefreshChoice()->Item(1), dlg.OkButton(),
                                             dlg.ZoomChoice()->Item(1)};
        for (QWidget* w : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), w) << w->objectName().toStdString();
        }
    }

    // Through the window: the user switches to the list, then presses Esc.
    dialogs->ExpectModal("nastavitve", [](QWidget& form) {
        auto& dlg = static_cast<SettingsDialog&>(form);
        QTimer::singleShot(0, &dlg, [&dlg] {
            QTest::mouseClick(dlg.ZoomChoice()->Item(0), Qt::LeftButton);
            QTest::mouseClick(dlg.ProjectionRefreshChoice()->Item(0), Qt::LeftButton);
            QTest::keyClick(&dlg, Qt::Key_Escape);
        });
        return dlg.exec();
    });
    main->SettingsAction->trigger();
    ASSERT_TRUE(dialogs->Done());
    EXPECT_EQ(main->SettingsForm()->ZoomChoice()->ItemIndex(), 1);
    EXPECT_EQ(main->SettingsForm()->ProjectionRefreshChoice()->ItemIndex(), 1);
    EXPECT_FALSE(main->ZoomList->isVisible()) << "nothing applied";
    EXPECT_TRUE(main->ZoomInButton->isVisible());
}

TEST_F(AccessTest, SettingsDialogClosedByItsFrameKeepsTheChoicesAsOkDoes)
{
    dialogs->ExpectModal("nastavitve", [](QWidget& form) {
        auto& dlg = static_cast<SettingsDialog&>(form);
        QTimer::singleShot(0, &dlg, [&dlg] {
            QTest::mouseClick(dlg.ZoomChoice()->Item(0), Qt::LeftButton);
            QTest::mouseClick(dlg.ProjectionRefreshChoice()->Item(0), Qt::LeftButton);
            dlg.close();  // the window frame's close button
        });
        return dlg.exec();
    });
    main->SettingsAction->trigger();
    ASSERT_TRUE(dialogs->Done());
    EXPECT_EQ(main->SettingsForm()->ZoomChoice()->ItemIndex(), 0);
    EXPECT_EQ(main->SettingsForm()->ProjectionRefreshChoice()->ItemIndex(), 0);
    EXPECT_TRUE(main->ZoomList->isVisible()) << "the list choice applied";
    EXPECT_FALSE(main->ZoomInButton->isVisible());
}

TEST_F(AccessTest, EscAndCtrlWCloseTheHelpWindow)
{
    QTemporaryDir dir;
    const QString page = dir.filePath("ploskvar.html");
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html><body><h1>Pomoc</h1></body></html>");
    f.close();
    HelpWindow help;
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        SCOPED_TRACE(key.toString().toStdString());
        ASSERT_TRUE(help.ShowContents(page));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
        help.Browser()->setFocus();
        QTest::keySequence(help.Browser(), key);
        EXPECT_FALSE(help.isVisible());
    }
}

// Ctrl+W closes the settings dialog and the About box as it closes help.
TEST_F(AccessTest, CtrlWClosesTheSettingsAndTheAboutBox)
{
    for (QWidget* w : std::initializer_list<QWidget*>{main->SettingsForm(), main->AboutForm()}) {
        SCOPED_TRACE(w->objectName().toStdString());
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        QWidget* focus = w->focusWidget() ? w->focusWidget() : w;
        QTest::keySequence(focus, QKeySequence(Qt::CTRL | Qt::Key_W));
        EXPECT_FALSE(w->isVisible());
    }
}

// Ctrl+F opens the find field; Enter and F3 find the next place, round
// again after the last, Shift+F3 the one before.
TEST_F(AccessTest, TheHelpWindowFindsText)
{
    QTemporaryDir dir;
    const QString page = dir.filePath("ploskvar.html");
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html><body><p>prva tocka</p><p>nic</p><p>druga tocka</p></body></html>");
    f.close();
    HelpWindow help;
    ASSERT_TRUE(help.ShowContents(page));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
    help.Browser()->setFocus();
    EXPECT_FALSE(help.FindField()->isVisible());
    QTest::keySequence(help.Browser(), QKeySequence::Find);
    ASSERT_TRUE(help.FindField()->isVisible());
    EXPECT_TRUE(help.FindField()->hasFocus());
    QTest::keyClicks(help.FindField(), "tocka");
    QTest::keyClick(help.FindField(), Qt::Key_Return);
    auto at = [&] { return help.Browser()->textCursor(); };
    EXPECT_EQ(at().selectedText(), "tocka");
    const int first = at().selectionStart();
    QTest::keyClick(help.Browser(), Qt::Key_F3);
    EXPECT_EQ(at().selectedText(), "tocka");
    const int second = at().selectionStart();
    EXPECT_GT(second, first);
    QTest::keyClick(help.Browser(), Qt::Key_F3);
    EXPECT_EQ(at().selectionStart(), first) << "round again from the top";
    QTest::keyClick(help.Browser(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(at().selectionStart(), second) << "backwards, round from the end";
    help.close();
}

// While the revolution waits for its axis the status line says so; then it
// shows again what it showed.
TEST_F(AccessTest, StatusLineSaysTheRevolutionWaitsForItsAxis)
{
    ThreePoints();
    const QString before = main->StatusLabel->text();
    for (bool byEsc : {false, true}) {
        SCOPED_TRACE(byEsc ? "Esc" : "button up");
        Click(main->RevolveButton);
        ASSERT_EQ(main->st.Tool, Tool::Axis);
        EXPECT_EQ(main->StatusLabel->text(), "Z levo tipko izberi visino osi vrtenja (Esc prekine).");
        if (byEsc)
            QTest::keyClick(main->DrawArea, Qt::Key_Escape);
        else
            Click(main->RevolveButton);
        EXPECT_EQ(main->st.Tool, Tool::Select);
        EXPECT_EQ(main->StatusLabel->text(), before);
    }
}

// Under a dark colour scheme the designed white panels keep dark text: the
// hint, the status field and the zoom label are drawn dark on white.
TEST_F(AccessTest, DarkSchemeLeavesTheWhitePanelsReadable)
{
    const QPalette light = QApplication::palette();
    QPalette dark;
    for (auto [role, colour] : std::initializer_list<std::pair<QPalette::ColorRole, QColor>>{
             {QPalette::Window, QColor(0x20, 0x20, 0x20)},
             {QPalette::WindowText, QColor(0xf0, 0xf0, 0xf0)},
             {QPalette::Base, QColor(0x18, 0x18, 0x18)},
             {QPalette::Text, QColor(0xf0, 0xf0, 0xf0)},
             {QPalette::Button, QColor(0x30, 0x30, 0x30)},
             {QPalette::ButtonText, QColor(0xf0, 0xf0, 0xf0)}})
        dark.setColor(role, colour);
    QApplication::setPalette(dark);
    Open();
    QTest::mouseMove(main->DrawArea, Middle() + QPoint(30, 20));
    QCoreApplication::processEvents();
    // Darkest and lightest pixel of a widget as it is drawn.
    auto range = [](QWidget* w) {
        const QImage img = w->grab().toImage();
        int lo = 255, hi = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const int v = qGray(img.pixel(x, y));
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        return std::pair{lo, hi};
    };
    for (QWidget* w : std::initializer_list<QWidget*>{main->StatusLabel, main->PointerField, main->ZoomFactorLabel}) {
        SCOPED_TRACE(w->objectName().toStdString() + " " + static_cast<QLabel*>(w)->text().toStdString());
        ASSERT_FALSE(static_cast<QLabel*>(w)->text().isEmpty());
        const auto [lo, hi] = range(w);
        EXPECT_GE(hi, 240) << "on the white panel";
        EXPECT_LE(lo, 80) << "dark text";
    }
    main.reset();
    QApplication::setPalette(light);
}

// What a screen reader meets: the drawing area a canvas that says what is
// in it, lists by their label or hint, the step buttons by their direction,
// the unsaved question an alert read whole, no empty stop, a named title
// picture that leaves the tree when it closes.
TEST_F(AccessTest, TheAccessibilityTreeSaysWhatIsThere)
{
    MainWindow& m = *main;
    QAccessibleInterface* area = QAccessible::queryAccessibleInterface(m.DrawArea);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->role(), QAccessible::Canvas);
    EXPECT_EQ(area->text(QAccessible::Name), "glavni pogled");
    EXPECT_EQ(area->text(QAccessible::Description), "Tock: 0, crt: 0, izbranih tock: 0; orodje: izbira tock");
    ThreePoints();
    QTest::keyClick(m.DrawArea, Qt::Key_L);
    QCoreApplication::processEvents();
    EXPECT_EQ(area->text(QAccessible::Description), "Tock: 3, crt: 2, izbranih tock: 0; orodje: crta");

    QTest::mouseClick(m.PageTabs, Qt::LeftButton, {}, m.PageTabs->tabRect(1).center());  // builds "Rotacija"
    QCoreApplication::processEvents();
    const std::pair<QWidget*, const char*> lists[] = {
        {m.ZoomList, "Merilo"},
        {m.DepthBox, "Globina"},
        {m.StepsBox, "St. korakov"},
        {m.RateBox, "Stevilo slik na sek.(Hz)"},
        {m.AngleStepBox, "Kot obracanja(stopinje)"},
    };
    for (const auto& [w, name] : lists) {
        ASSERT_NE(w, nullptr) << name;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        EXPECT_EQ(a->role(), QAccessible::ComboBox) << name;
        EXPECT_EQ(a->text(QAccessible::Name), name);
        EXPECT_EQ(a->text(QAccessible::Value), static_cast<QComboBox*>(w)->currentText()) << name;
    }
    QStringList steps;
    for (QWidget* b : {m.XYDownButton, m.XYUpButton, m.XZLeftButton, m.XZRightButton, m.YZUpButton, m.YZDownButton})
        steps << Name(b);
    EXPECT_EQ(steps.join("|"),
              "Obrni xy navzdol|Obrni xy navzgor|Obrni xz levo|Obrni xz desno|Obrni zy gor|Obrni zy dol");

    // Tab from the drawing area goes round without the empty page holder.
    EXPECT_FALSE(m.PageScroll->focusPolicy() & Qt::TabFocus);

    QAccessibleInterface* question = QAccessible::queryAccessibleInterface(m.UnsavedForm());
    EXPECT_EQ(question->role(), QAccessible::AlertMessage);
    EXPECT_EQ(question->text(QAccessible::Name), "Opozorilo !");
    EXPECT_EQ(question->text(QAccessible::Description),
              "Slika ni spravljena. Nadaljevanje bo povzrocilo izgubo slike.");
}

TEST_F(AccessTest, TheTitlePictureIsNamedAndLeavesTheTreeWhenClosed)
{
    // Open() answered it; once closed it is gone from the application's windows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_NE(w->objectName(), "aboutprog");
    QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
    for (int i = 0; i < app->childCount(); ++i) EXPECT_NE(app->child(i)->text(QAccessible::Name), "about");
    TitleBox* title = main->TitleForm();
    EXPECT_EQ(Name(title->Picture()), "Naslovna slika programa Ploskvar");
}

// The drawing area shows a focus mark while it has the focus, on the screen
// only: the picture's canvas stays as drawn.
TEST_F(AccessTest, TheDrawingAreaShowsAFocusMark)
{
    ThreePoints();
    main->DrawArea->setFocus();
    QCoreApplication::processEvents();
    const QImage canvas = main->DrawArea->canvas().Image().copy();
    const QImage focused = main->DrawArea->grab().toImage().convertToFormat(canvas.format());
    main->ZoomList->show();
    main->StatusPanel->setFocus();
    main->DrawArea->clearFocus();
    QCoreApplication::processEvents();
    ASSERT_FALSE(main->DrawArea->hasFocus());
    const QImage unfocused = main->DrawArea->grab().toImage().convertToFormat(canvas.format());
    EXPECT_TRUE(main->DrawArea->canvas().Image() == canvas) << "nothing drawn into the picture";
    // Along the drawing area's left edge, below the tool bar.
    int differ = 0;
    for (int y = 40; y < main->DrawArea->height() - 30; ++y)
        if (focused.pixel(1, y) != unfocused.pixel(1, y)) ++differ;
    EXPECT_GT(differ, 20);
}

TEST_F(AccessTest, EveryControlHasANameForScreenReaders)
{
    MainWindow& m = *main;
    auto isControl = [](QWidget* w) {
        return qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSlider*>(w) ||
               qobject_cast<QTabBar*>(w) || qobject_cast<QGroupBox*>(w) || qobject_cast<CanvasWidget*>(w);
    };
    std::vector<QWidget*> windows = {&m,
                                     m.FrontForm,
                                     m.SideForm,
                                     m.TopForm,
                                     m.SettingsForm(),
                                     m.AboutForm(),
                                     m.UnsavedForm(),
                                     m.ImportOptionsForm()};
    m.UnsavedForm()->SetGoOnCaption("&Odpri");  // as the window asks it
    int controls = 0;
    for (QWidget* window : windows)
        for (QWidget* w : window->findChildren<QWidget*>()) {
            // Qt's own parts (a combo box's edit, the menu bar's overflow
            // button) and other windows (a list's popup) are not ours.
            if (!isControl(w) || qobject_cast<QComboBox*>(w->parentWidget()) || w->window() != window ||
                w->objectName().startsWith("qt_"))
                continue;
            ++controls;
            SCOPED_TRACE(window->objectName().toStdString() + " " + w->metaObject()->className() + " " +
                         w->objectName().toStdString() + " " + w->toolTip().toStdString());
            const QString name = Name(w);
            EXPECT_FALSE(name.trimmed().isEmpty());
            EXPECT_EQ(name, name.trimmed()) << "no padding";
            if (auto* g = qobject_cast<QGroupBox*>(w)) {
                EXPECT_EQ(name, g->title().trimmed());
            }
            if (!w->toolTip().isEmpty()) {
                QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
                EXPECT_TRUE(a->text(QAccessible::Description).startsWith(w->toolTip()));
            }
        }
    EXPECT_GT(controls, 40);

    EXPECT_EQ(Name(m.DrawArea), "glavni pogled");
    EXPECT_EQ(Name(m.FrontForm->view()), "naris");
    EXPECT_EQ(Name(m.SideForm->view()), "stranski ris");
    EXPECT_EQ(Name(m.TopForm->view()), "tloris");
    EXPECT_EQ(Name(m.DepthGroup), "Globina");
    EXPECT_EQ(Name(m.LineToolButton), "Dodaj crto");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(m.LineToolButton)->text(QAccessible::Description),
              "Dodaj crto (L)");
    EXPECT_EQ(Name(m.SettingsForm()->ZoomChoice()), "Velikost");
}

TEST_F(AccessTest, ErrorBoxesOfAFailedOpenOrSaveNameTheFile)
{
    QTemporaryDir dir;
    const std::string missing = dir.filePath("nima.3dg").toStdString();
    const std::string nowhere = dir.filePath("ni/mape.3dg").toStdString();
    dialogs->ExpectOpen(missing);
    dialogs->ExpectError("Datoteka " + missing + ": File not found");
    main->OpenAction->trigger();
    EXPECT_TRUE(dialogs->Done());

    // Through the unsaved-changes question, which keeps its own text.
    QTest::keyClick(main->DrawArea, Qt::Key_T);
    QTest::mouseClick(main->DrawArea, Qt::LeftButton, {}, Middle());
    ASSERT_TRUE(main->st.Modified);
    dialogs->ExpectModal("lost", [](QWidget& form) {
        auto& q = static_cast<UnsavedQuestion&>(form);
        EXPECT_EQ(q.windowTitle(), "Opozorilo !");
        EXPECT_EQ(q.FirstLineLabel()->text(), "Slika ni spravljena. Nadaljevanje bo");
        EXPECT_EQ(q.SecondLineLabel()->text(), "povzrocilo izgubo slike.");
        return 1;  // "&Shrani"
    });
    dialogs->ExpectSave(nowhere);
    dialogs->ExpectError("Datoteka " + nowhere + ": File not found");
    main->NewPictureAction->trigger();
    EXPECT_TRUE(dialogs->Done());
    EXPECT_EQ(main->st.Pic.PointCount, 1) << "the failed save ended the command";
}

// Hovering, Tab, the tool keys' hints, a wheel notch and back: the drawing
// area shows exactly what it showed, and a wheel notch draws exactly what
// the menu item draws.
TEST_F(AccessTest, NoneOfItDrawsIntoTheDrawingArea)
{
    ThreePoints();
    const QImage before = main->DrawArea->canvas().Image().copy();
    for (const QPoint at : {Middle(), Middle() + QPoint(120, -40), QPoint(5, 40), QPoint(400, 300)})
        QTest::mouseMove(main->DrawArea, at);
    for (int i = 0; i < 30; ++i)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : main.get(), Qt::Key_Tab);
    Tip(main->LineToolButton);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(main->DrawArea, &leave);
    QCoreApplication::processEvents();
    EXPECT_TRUE(main->DrawArea->canvas().Image() == before) << "hovering and the keyboard";

    WheelAt(Middle(), 120);
    const QImage wheeled = main->DrawArea->canvas().Image().copy();
    WheelAt(Middle(), -120);
    EXPECT_TRUE(main->DrawArea->canvas().Image() == before) << "a notch up and down";

    main->ZoomInAction->trigger();
    EXPECT_TRUE(main->DrawArea->canvas().Image() == wheeled) << "the wheel draws as the menu item";
}

}  // namespace
