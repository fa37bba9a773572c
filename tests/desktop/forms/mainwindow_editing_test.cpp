// SPDX-License-Identifier: GPL-3.0-or-later
// The editing items of the real main window by their keys: select all,
// copy and paste into a new picture, cut, the full picture, the typed move,
// mirror and scale with their single undo steps, and Home fitting a figure
// that has left the view at each zoom of the list.
#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>

#include <array>
#include <vector>

#include "commands/edit_commands.h"
#include "core/model/record.h"
#include "core/view/fit.h"
#include "core/view/zoom.h"
#include "desktop/forms/move_form.h"
#include "desktop/widgets/combobox.h"
#include "main_fixture.h"

namespace {

// Tests press the real shortcuts in the drawing area and compare the picture, the clipboard and
// the undo text. Checks of "nothing changed" use Ref(), the committed picture as bytes, taken
// before and after.
class EditingWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // A failed ASSERT inside Activate leaves just that function. The wrapper passes the
        // failure on, so the set-up stops here and no keys go to a window that is not active.
        ASSERT_NO_FATAL_FAILURE(Activate());
        // The clipboard outlives the window, and a drawing copied by an earlier test would leave
        // the paste item enabled.
        QGuiApplication::clipboard()->clear();
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(main->DrawArea, key, mods); }
    void Ctrl(Qt::Key key) { Key(key, Qt::ControlModifier); }
    void CtrlAlt(Qt::Key key) { Key(key, Qt::ControlModifier | Qt::AltModifier); }

    // A square with a diagonal, lifted in z, and a lone point; point 0 at (5, 5, 0).
    void Picture()
    {
        SetPicture({{0, 0, 0}, {60, 0, 10}, {60, 40, 20}, {0, 40, 30}, {-30, -20, -7}},
                   {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {1, 3}});
        TSlika& p = main->st.Pic;
        // Point 0 has to be free before it is put at (5, 5, 0), or it would follow the figure's
        // centre. setChecked does not emit triggered, so the picture's own flag is set as well.
        main->OrientCentredAction->setChecked(false);
        p.X[0] = 5, p.Y[0] = 5, p.Z[0] = 0;
        p.OrientCentred = 0;
        CommitPicture(main->st);
        main->LayOutPanels();
    }
    // Encodes the committed picture, not the one being edited. Comparing the bytes covers what the
    // record holds at once, beyond the points and lines.
    RecordBytes Ref() const { return EncodeRecord(main->st.PicRef); }
    // Replaces the selection, keeping the order given, without the mouse. An empty list clears it.
    // The items' enabled states are not refreshed here; a test that checks them calls
    // UpdateEditActions first.
    void Select(std::initializer_list<int> points)
    {
        main->st.SelCount = 0;
        for (int p : points) main->st.Sel[++main->st.SelCount] = static_cast<int16_t>(p);
        main->LayOutPanels();
    }
    QString UndoText() const { return main->UndoAction->text(); }
};

TEST_F(EditingWindowTest, ItemsFollowUndoInTheEditMenuWithTheirKeys)
{
    const QList<QAction*> items = main->EditMenu->actions();
    // Stops the test before the positions up to 10 are read from a shorter list.
    ASSERT_GE(items.size(), 11);
    EXPECT_EQ(items.mid(0, 2), (QList<QAction*>{main->UndoAction, main->RedoAction}));
    EXPECT_TRUE(items[2]->isSeparator());
    const struct {
        QAction* action;
        const char* text;
        const char* key;
    } expected[] = {{main->CutAction, "I&zrezi", "Ctrl+X"},
                    {main->CopyAction, "&Kopiraj", "Ctrl+C"},
                    {main->PasteAction, "Pri&lepi", "Ctrl+V"},
                    {main->SelectAllAction, "Izberi &vse", "Ctrl+A"},
                    {main->MoveAction, "Pre&makni...", "Ctrl+M"},
                    {main->MirrorXAction, "Po osi &x", "Ctrl+Alt+X"},
                    {main->MirrorYAction, "Po osi &y", "Ctrl+Alt+Y"},
                    {main->MirrorZAction, "Po osi &z", "Ctrl+Alt+Z"},
                    {main->ScaleAction, "&Spremeni velikost...", "Ctrl+Alt+S"},
                    {main->FitAllAction, "Pokazi &vse", "Home"}};
    for (const auto& e : expected) {
        EXPECT_EQ(e.action->text(), QString(e.text));
        EXPECT_EQ(e.action->shortcut(), QKeySequence(e.key)) << e.text;
    }
    EXPECT_EQ(items.mid(3, 4),
              (QList<QAction*>{main->CutAction, main->CopyAction, main->PasteAction, main->SelectAllAction}));
    EXPECT_EQ(items[8], main->MoveAction);
    EXPECT_EQ(items[9]->menu(), main->MirrorMenu);
    EXPECT_EQ(main->MirrorMenu->title(), QString("Zr&cali"));
    EXPECT_EQ(items[10], main->ScaleAction);
    const QList<QAction*> view = main->ViewMenu->actions();
    // The fit item must come directly after the normal zoom in the view menu.
    EXPECT_EQ(view.indexOf(main->FitAllAction), view.indexOf(main->ZoomNormalAction) + 1);

    // No key of these is taken twice in the window.
    QList<QKeySequence> keys;
    // Gathers the shortcuts of the window's actions, second keys included, so a clash with an
    // alternative key counts as well. Each expected key must then occur exactly once.
    for (QAction* a : main->findChildren<QAction*>())
        for (const QKeySequence& k : a->shortcuts())
            if (!(a == main->SaveAction && k == QKeySequence("Ctrl+S"))) keys << k;
    for (const auto& e : expected) EXPECT_EQ(keys.count(QKeySequence(e.key)), 1) << e.key;
}

TEST_F(EditingWindowTest, EachItemIsEnabledOnlyWhenItCanAct)
{
    main->UpdateEditActions();
    // With no picture, no selection and an empty clipboard, none of these items has anything to
    // work on.
    for (QAction* a : {main->CutAction, main->CopyAction, main->PasteAction, main->SelectAllAction, main->MoveAction,
                       main->MirrorXAction, main->ScaleAction, main->FitAllAction})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    Picture();
    // The key must leave the clipboard as it was, or the paste item would become enabled.
    Ctrl(Qt::Key_C);  // nothing selected: nothing copied
    EXPECT_FALSE(main->PasteAction->isEnabled());
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(!data || !data->hasFormat(SelectionMimeType));
    main->UpdateEditActions();
    EXPECT_TRUE(main->SelectAllAction->isEnabled());
    EXPECT_TRUE(main->MirrorXAction->isEnabled()) << "the whole figure";
    EXPECT_TRUE(main->FitAllAction->isEnabled());
    EXPECT_FALSE(main->CopyAction->isEnabled());
    // Point 0 alone can be moved, but it is no point of the figure that could be copied, so the
    // two items differ.
    Select({0});
    main->UpdateEditActions();
    EXPECT_TRUE(main->MoveAction->isEnabled());
    EXPECT_FALSE(main->CopyAction->isEnabled());
    // Text that is no drawing does not make "Pri&lepi" act.
    QGuiApplication::clipboard()->setText("not a drawing");
    // The state is read without a call of UpdateEditActions: the paste item follows the clipboard
    // by itself.
    EXPECT_FALSE(main->PasteAction->isEnabled());
    // Two vertices and a line between them as OBJ text are enough for a paste, without the
    // program's own format.
    QGuiApplication::clipboard()->setText("v 0 0 0\nv 1 2 3\nl 1 2\n");
    EXPECT_TRUE(main->PasteAction->isEnabled());
}

TEST_F(EditingWindowTest, SelectAllCopyAndPasteIntoANewPictureGiveTheSamePointsAndLines)
{
    Picture();
    // Copies, since the picture they are compared with is replaced further down.
    const std::vector<P3> points = Points();
    const std::vector<TCrta> lines = Lines();
    Ctrl(Qt::Key_A);
    // Selecting all takes the five points of the figure and leaves out point 0.
    EXPECT_EQ(main->st.SelCount, 5);
    QCoreApplication::processEvents();
    EXPECT_TRUE(main->PointerField->text().contains("izbranih tock: 5")) << main->PointerField->text().toStdString();
    Ctrl(Qt::Key_C);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data->hasFormat(SelectionMimeType));
    // The line from point 1 to point 2 is written as 2 3, every number moved up by one by the
    // vertex in front.
    EXPECT_TRUE(data->text().contains("\nl 2 3\n")) << "OBJ, vertex 1 the orientation point";

    Ctrl(Qt::Key_N);
    ASSERT_EQ(main->st.Pic.PointCount, 0);
    Ctrl(Qt::Key_V);
    EXPECT_EQ(Points(), points);
    EXPECT_EQ(Lines(), lines);
    EXPECT_EQ(main->st.SelCount, 5) << "pasted points come selected";
    EXPECT_EQ(UndoText(), "&Razveljavi: lepljenje");
    Ctrl(Qt::Key_V);
    EXPECT_EQ(main->st.Pic.PointCount, 10) << "a second paste adds after the first";
    EXPECT_EQ(main->st.Pic.Lines[10], (TCrta{6, 8}));
    // Each paste is a step of its own, so one undo takes back the second and leaves the first.
    Ctrl(Qt::Key_Z);
    EXPECT_EQ(Points(), points);
    EXPECT_EQ(Lines(), lines);
}

TEST_F(EditingWindowTest, CutTakesThePointsAwayInOneStep)
{
    Picture();
    const RecordBytes before = Ref();
    Select({2, 3});
    Ctrl(Qt::Key_X);
    EXPECT_EQ(main->st.Pic.PointCount, 3);
    // Of the five lines only {4, 1} touches neither cut point. Points 1, 4 and 5 are renumbered 1,
    // 2 and 3, so it becomes {2, 1}.
    EXPECT_EQ(Lines(), (std::vector<TCrta>{{2, 1}}));
    EXPECT_EQ(UndoText(), "&Razveljavi: izrez");
    const auto part = DecodePart(QGuiApplication::clipboard()->mimeData()->data(SelectionMimeType).toStdString());
    ASSERT_TRUE(part);
    EXPECT_EQ(part->PointCount, 2);
    // The line between the two cut points goes with them; lines that reached outside the selection
    // do not.
    EXPECT_EQ(part->LineCount, 1);
    Ctrl(Qt::Key_Z);
    EXPECT_EQ(Ref(), before);
}

TEST_F(EditingWindowTest, APasteIntoAFullPictureIsRefusedAndChangesNothing)
{
    Picture();
    Select({1, 2});
    Ctrl(Qt::Key_C);
    TSlika& p = main->st.Pic;
    // Fills the places after the five real points. At 799 one more point would still fit, but the
    // two on the clipboard make 801, and a paste is taken whole or not at all.
    for (int i = 6; i <= 799; ++i) p.X[i] = static_cast<int16_t>(i), p.Y[i] = 0, p.Z[i] = 0;
    p.PointCount = 799;
    CommitPicture(main->st);
    main->LayOutPanels();
    const RecordBytes before = Ref();
    // Both pictures are checked: the bytes cover the committed one, and this copy covers the one
    // being edited, where a half-done paste would show.
    const TSlika shown = main->st.Pic;
    const std::size_t steps = main->st.history.UndoCount();
    const QString undo = UndoText();
    dialogs->ExpectInformation(PictureFullText);
    Ctrl(Qt::Key_V);
    EXPECT_TRUE(dialogs->Done());
    EXPECT_EQ(Ref(), before);
    EXPECT_EQ(main->st.Pic, shown);
    EXPECT_EQ(main->st.history.UndoCount(), steps);
    EXPECT_EQ(UndoText(), undo);
    EXPECT_EQ(main->st.SelCount, 2);
    EXPECT_FALSE(main->st.Modified);
}

TEST_F(EditingWindowTest, TheMoveDialogTakesThreeWholeNumbersInTabOrder)
{
    MoveForm* form = main->MoveOptionsForm();
    EXPECT_EQ(form->windowTitle(), "Premik izbranih tock");
    EXPECT_EQ(form->OkButton()->text(), QString("V redu"));
    EXPECT_EQ(form->CancelButton()->text(), QString("Preklici"));
    form->Reset();
    // Shown directly and not through the menu, so that the test can type into the fields one after
    // another without a modal loop.
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    for (QLineEdit* f : {form->XField(), form->YField(), form->ZField()}) EXPECT_EQ(f->text(), "0");
    EXPECT_EQ(form->focusWidget(), form->XField());
    EXPECT_EQ(form->XField()->selectedText(), "0");
    // The 0 in the first field is selected, so typing replaces it and gives 12, not 012 or 120.
    QTest::keyClicks(form->focusWidget(), "12");
    QTest::keyClick(form->focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(form->focusWidget(), form->YField());
    form->YField()->selectAll();
    QTest::keyClicks(form->focusWidget(), "-7");
    QTest::keyClick(form->focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(form->focusWidget(), form->ZField());
    // Enter in the last field accepts the dialog, with no need to reach the button.
    QTest::keyClick(form->focusWidget(), Qt::Key_Return);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->XField()->text(), "12");
    EXPECT_EQ(form->YField()->text(), "-7");
    // The form is one object used again and again, so the last entries must go before the next
    // move.
    form->Reset();
    EXPECT_EQ(form->XField()->text(), "0");
}

TEST_F(EditingWindowTest, MoveMirrorAndScaleGiveExactCoordinatesAndUndoInOneStepEach)
{
    Picture();
    Select({2, 4});
    const RecordBytes start = Ref();
    // The function fills the fields in place of the user. Points 2 and 4 move by (100, -3, 32000):
    // (60, 0, 10) becomes (160, -3, 32010), and (0, 40, 30) becomes (100, 37, 32030), both still
    // within 16 bits.
    dialogs->ExpectModal("premik", [](QWidget& w) {
        auto& form = static_cast<MoveForm&>(w);
        form.XField()->setText("100");
        form.YField()->setText("-3");
        form.ZField()->setText("32000");
        return int(QDialog::Accepted);
    });
    Ctrl(Qt::Key_M);
    EXPECT_TRUE(dialogs->Done());
    EXPECT_EQ(Points(), (std::vector<P3>{{0, 0, 0}, {160, -3, 32010}, {60, 40, 20}, {100, 37, 32030}, {-30, -20, -7}}));
    EXPECT_EQ(UndoText(), "&Razveljavi: premik izbranih tock");
    Ctrl(Qt::Key_Z);
    EXPECT_EQ(Ref(), start);

    // Too far: refused, nothing changes.
    dialogs->ExpectModal("premik", [](QWidget& w) {
        // Point 2 would reach 10 + 32760 = 32770, past the 32767 that a 16-bit coordinate can
        // hold. The move is then refused as a whole.
        static_cast<MoveForm&>(w).ZField()->setText("32760");
        return int(QDialog::Accepted);
    });
    dialogs->ExpectInformation(OutOfRangeText);
    Ctrl(Qt::Key_M);
    EXPECT_TRUE(dialogs->Done());
    EXPECT_EQ(Ref(), start);

    // A mirrored coordinate is twice that of point 0 less its own: x 60 becomes 2 * 5 - 60 = -50
    // and y 40 becomes 10 - 40 = -30. In z point 0 lies at 0, so just the sign turns.
    const struct {
        Qt::Key key;
        std::vector<P3> after;
    } mirrors[] = {
        // Through point 0 at (5, 5, 0), the selection 2 and 4 alone.
        {Qt::Key_X, {{0, 0, 0}, {-50, 0, 10}, {60, 40, 20}, {10, 40, 30}, {-30, -20, -7}}},
        {Qt::Key_Y, {{0, 0, 0}, {60, 10, 10}, {60, 40, 20}, {0, -30, 30}, {-30, -20, -7}}},
        {Qt::Key_Z, {{0, 0, 0}, {60, 0, -10}, {60, 40, 20}, {0, 40, -30}, {-30, -20, -7}}},
    };
    for (const auto& m : mirrors) {
        CtrlAlt(m.key);
        EXPECT_EQ(Points(), m.after);
        EXPECT_EQ(UndoText(), "&Razveljavi: zrcaljenje");
        // Undone before the next mirror, so that each starts from the same figure and is shown to
        // be a single step.
        Ctrl(Qt::Key_Z);
        EXPECT_EQ(Ref(), start);
    }

    // Nothing selected: the whole figure, halved about point 0 (5, 5, 0);
    // the halves go to the even neighbour.
    Select({});
    dialogs->ExpectInput("0.5");
    CtrlAlt(Qt::Key_S);
    EXPECT_TRUE(dialogs->Done());
    // Each value is point 0's plus half the distance: 60 gives 5 + 27.5 = 32.5 and so 32, and -20
    // gives 5 - 12.5 = -7.5 and so -8. In z, -7 gives -3.5 and so -4.
    EXPECT_EQ(Points(), (std::vector<P3>{{2, 2, 0}, {32, 2, 5}, {32, 22, 10}, {2, 22, 15}, {-12, -8, -4}}));
    EXPECT_EQ(UndoText(), "&Razveljavi: sprememba velikosti");
    Ctrl(Qt::Key_Z);
    EXPECT_EQ(Ref(), start);
}

TEST_F(EditingWindowTest, HomeFitsAFigureThatHasLeftTheViewAtEachZoomOfTheList)
{
    const int w = main->DrawArea->width(), h = main->DrawArea->height();
    // The part of the drawing area left free by the panels, measured as in Middle().
    const int areaWidth = w - 175, areaTop = 33, areaBottom = h - 21;
    // Each round builds a figure whose best zoom is this entry. Its length on the screen comes to
    // the free width less both margins and 12 pixels, so it fits here, while at twice the zoom it
    // would be far too long.
    for (int index = 0; index < ZoomEntries; ++index) {
        const double zoom = ZoomFromIndex(index, 1);
        // As long as the area is wide at this zoom, less the margins and a little.
        const int length = static_cast<int>((areaWidth - 2 * FitMargin - 12) / zoom);
        TSlika& p = main->st.Pic;
        p = TSlika{};
        p.PointCount = 2;
        p.X[1] = 2500, p.Y[1] = 100;
        p.X[2] = static_cast<int16_t>(2500 + length), p.Y[2] = 120;
        // Point 0 is put at the left end and not in the middle, and the checks below begin at 0:
        // the fit has to bring it into view too.
        p.X[0] = 2500, p.Y[0] = 110;
        p.LineCount = 1;
        p.Lines[1] = {1, 2};
        CommitPicture(main->st);
        // Each round starts from the same zoom of 0.5, whatever the previous one ended with.
        main->ZoomList->SetItemIndex(ZoomNormalIndex);
        main->ZoomOutAction->trigger();  // "1:2"
        EXPECT_EQ(main->st.Zoom, 0.5);
        // The view dragged back to the picture's origin: the figure is far to the right.
        main->st.AutoCenter = false;
        main->st.PanX = main->st.PanY = 0;
        main->LayOutPanels();
        // Without this the fit might have nothing to do, and the checks after it would prove
        // little.
        ASSERT_GT(p.ScreenX[1], areaWidth) << "out of the view";

        Key(Qt::Key_Home);
        EXPECT_EQ(main->ZoomList->ItemIndex(), index);
        EXPECT_EQ(main->st.Zoom, zoom);
        for (int i = 0; i <= 2; ++i) {
            EXPECT_GE(p.ScreenX[i], FitMargin) << zoom;
            EXPECT_LT(p.ScreenX[i], areaWidth - FitMargin) << zoom;
            EXPECT_GE(p.ScreenY[i], areaTop + FitMargin) << zoom;
            EXPECT_LT(p.ScreenY[i], areaBottom - FitMargin) << zoom;
        }
        int drawn = 0;
        const int middle = (p.ScreenX[1] + p.ScreenX[2]) / 2;
        // The line slopes, so at its middle column it crosses somewhere between the rows of its
        // two ends. One pixel in that stretch that is not white is enough.
        for (int y = p.ScreenY[1]; y <= p.ScreenY[2]; ++y) drawn += At(middle, y) != clWhite;
        EXPECT_GT(drawn, 0) << "the line is drawn";
    }
}

TEST_F(EditingWindowTest, ControlsKeepTheirOwnKeys)
{
    Picture();
    // Home in an angle's scroll bar takes it to its start, as it always did.
    main->PageTabs->setCurrentIndex(1);
    QCoreApplication::processEvents();
    QScrollBar* bar = main->XYAngleBar;
    ASSERT_TRUE(bar && bar->isVisible());
    // Put at the far end, so that Home has a way to go and its effect can be seen.
    bar->setValue(bar->maximum());
    bar->setFocus();
    ASSERT_TRUE(bar->hasFocus());
    // Noted after the bar was moved, so that a change found later can come from the key alone.
    const int16_t panX = main->st.PanX, panY = main->st.PanY;
    const double zoom = main->st.Zoom;
    QTest::keyClick(bar, Qt::Key_Home);
    EXPECT_EQ(bar->value(), bar->minimum());
    EXPECT_EQ(main->st.PanX, panX) << "not fitted";
    EXPECT_EQ(main->st.PanY, panY) << "not fitted";
    EXPECT_EQ(main->st.Zoom, zoom) << "not fitted";
    main->PageTabs->setCurrentIndex(0);
    QCoreApplication::processEvents();

    // Ctrl+C in the depth list copies its text, and Ctrl+A selects it there.
    Select({1});
    const int selected = main->st.SelCount;
    QLineEdit* depth = main->DepthBox->lineEdit();
    // A combo box has a line edit only when it is editable; otherwise the pointer is null.
    ASSERT_TRUE(depth);
    depth->setFocus();
    ASSERT_TRUE(depth->hasFocus());
    QTest::keyClick(depth, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(depth, Qt::Key_C, Qt::ControlModifier);
    // The clipboard must hold the field's text, not the OBJ text of the selected point.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), main->DepthBox->Text());
    EXPECT_EQ(main->st.SelCount, selected);
}

}  // namespace
