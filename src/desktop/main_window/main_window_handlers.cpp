// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's handlers: each reads the controls, calls the editing,
// view, effect, rotation or file code and redraws; and the window's side of
// the environment the core talks through.
#include "desktop/main_window/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

#include "commands/file_commands.h"
#include "commands/point_commands.h"
#include "commands/recovery_command.h"
#include "commands/undo.h"
#include "core/edit/mouse.h"
#include "core/edit/shapes.h"
#include "core/effects/extrude.h"
#include "core/effects/revolve.h"
#include "core/rotation/animation.h"
#include "core/rotation/rotate.h"
#include "core/view/mainview.h"
#include "core/view/projections.h"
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
#include "desktop/widgets/canvaswidget.h"
#include "desktop/widgets/combobox.h"
#include "desktop/widgets/radiogroup.h"
#include "desktop/widgets/screenfit.h"
#include "desktop/widgets/speedbutton.h"
#include "storage/durable.h"
#include "storage/journals/recovery.h"

namespace {

// Runs `act` once `target` has been painted the first time, from the event
// loop, so the paint itself is not held up.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget* target, std::function<void()> act) : QObject(target), act_(std::move(act))
    {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, parent(), act_);
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> act_;
};

}  // namespace

FaceLook MainWindow::Faces() const
{
    if (!SurfaceButton) return facesAtStart_;
    const int colour = SurfaceColourBox->ItemIndex();
    return FaceLook{SurfaceButton->Down(),
                    colour >= 0 && colour < FaceColourCount ? static_cast<FaceColour>(colour) : FaceColour::Prozorna,
                    SurfaceUpperButton->isChecked()};
}

void MainWindow::RevolveAtPickedAxis()
{
    std::string text = StepsBox->Text().toStdString();
    const RevolveProfile profile = ProfileOf(st);
    const auto steps = StepsFromText(st, prompter_, profile, text);
    StepsBox->SetText(QString::fromStdString(text));  // a reduced count shows
    if (steps) Revolve(st, surface_, prompter_, profile, *steps, ParallelsCheck->isChecked());
    RevolveButton->SetDown(false);
    ToggleRevolveTool();
}

// ---- Window ----

// The frame the window system adds is known only once the window is on
// the screen, and it may move the window then: until a projection window
// is first shown it follows, so it never covers the status line.
void MainWindow::PlaceProjectionWindows()
{
    if (!FrontForm || !SideForm) return;
    const QRect frame = frameGeometry();
    if (!FrontForm->EverShown()) FrontForm->PlaceBelow(frame);
    if (!SideForm->EverShown()) SideForm->PlaceBelow(frame);
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    PlaceProjectionWindows();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    PlaceProjectionWindows();
    if (shownOnce_) return;
    shownOnce_ = true;
    if (projectionsAtStart_) {
        ProjectionsAction->setChecked(true);
        ShowOrHideProjections();
    }
    // The title picture comes once the window is on the screen; it, the
    // icon and the other pages wait for the drawing area's first frame so
    // that they do not hold it up.
    new AfterFirstPaint(DrawArea, [this] {
        SetProgramIcon();
        BuildOtherPages();
        ShowTitlePicture();
    });
}

namespace {

// While the title picture is a child of the main window, the rest of the
// window takes no input, as it takes none while the picture is a modal window.
class TitleOnlyInput : public QObject {
public:
    explicit TitleOnlyInput(QWidget* title) : title_(title) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The picture has no shortcut: every one would act behind it.
        if (event->type() == QEvent::Shortcut) return true;
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::KeyPress:
            case QEvent::KeyRelease: {
                auto* w = qobject_cast<QWidget*>(watched);
                if (!w || w == title_ || title_->isAncestorOf(w)) return false;
                // Keys go to the picture, which any key closes.
                if (event->type() == QEvent::KeyPress) QCoreApplication::sendEvent(title_, event);
                return true;
            }
            default: return false;
        }
    }

private:
    QWidget* title_;
};

}  // namespace

// Inside the main window, centred over the drawing area, where the
// compositor cannot put it elsewhere.
std::unique_ptr<QObject> MainWindow::ShowTitleInside(TitleBox* title)
{
    title->setParent(this, Qt::Widget);
    const DrawingLayout l = surface_.Layout();
    const QRect drawing(DrawArea->mapTo(this, QPoint(0, l.buttonPanelHeight)),
                        QSize(l.clientWidth - l.sidePanelWidth, l.clientHeight - l.buttonPanelHeight - l.statusHeight));
    title->move(CentredOver(drawing, title->size()));
    title->raise();
    title->setFocus();
    return std::make_unique<TitleOnlyInput>(title);
}

void MainWindow::ShowTitlePicture()
{
    TitleBox* title = TitleForm();
    std::unique_ptr<QObject> guard;
    if (TitleInsideMainWindow()) guard = ShowTitleInside(title);
    dialogs_->ShowModal(*title);
    guard.reset();
    // Gone once closed, so a screen reader's tree has no hidden picture.
    titleForm_->deleteLater();
    titleForm_ = nullptr;
    if (recoverAfterTitle_) {
        recoverAfterTitle_ = false;
        OfferRecovery();
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (CloseQuery(st, prompter_, host_)) {
        event->accept();
        // A clean end: nothing is left to recover.
        journal_->Remove();
        RememberSettings();
        for (QWidget* w :
             {static_cast<QWidget*>(FrontForm), static_cast<QWidget*>(SideForm), static_cast<QWidget*>(TopForm)})
            w->hide();
        if (help_) help_->hide();
    } else {
        event->ignore();
    }
}

void MainWindow::ShowPage(int index)
{
    BuildOtherPages();
    PageStack->setCurrentIndex(index);
}

void MainWindow::UpdateToolButtons()
{
    const bool select = st.Tool == Tool::Select;
    for (SpeedButton* b : {ExtrudeButton, RemoveEffectButton, SaveButton, PrintButton, OpenButton})
        b->setEnabled(select);
}

void MainWindow::UpdateUndoActions()
{
    UndoAction->setText(QString::fromStdString(UndoText(st.history)));
    UndoAction->setEnabled(st.history.CanUndo());
    RedoAction->setText(QString::fromStdString(RedoText(st.history)));
    RedoAction->setEnabled(st.history.CanRedo());
}

std::string MainWindow::OpenAtStart(const std::string& path) { return OpenPath(st, surface_, host_, path); }

void MainWindow::ImportAtStart(const std::string& path, bool fit)
{
    ImportPath(st, surface_, prompter_, host_, path, {fit, false});
}

void MainWindow::OfferRecovery() { ::OfferRecovery(st, surface_, prompter_, host_, durable::StateFolder()); }

void MainWindow::EndBySignal(int signal)
{
    // Nothing after this point reaches the journal: a dialog the ending
    // interrupts may still let its command run.
    if (st.Modified)
        journal_->Keep();
    else
        journal_->Remove();
    QCoreApplication::exit(128 + signal);
}

void MainWindow::ExitProgram()
{
    ProjectionsAction->setChecked(false);
    close();
}

void MainWindow::ShowHelp()
{
    if (!help_) help_ = std::make_unique<HelpWindow>();
    const QString path = HelpWindow::HelpFilePath();
    if (!help_->ShowContents(path)) dialogs_->Error(HelpWindow::MissingFileMessage(path).toStdString());
}

void MainWindow::ShowAbout() { dialogs_->ShowModal(*AboutForm()); }

// ---- Mouse ----

void MainWindow::DrawAreaMouseDown(MouseButton button, ShiftState shift, int x, int y)
{
    if (MouseDown(st, surface_, prompter_, button, shift, x, y) == PressOutcome::AxisPicked) RevolveAtPickedAxis();
}

void MainWindow::DrawAreaMouseMove(ShiftState shift, int x, int y) { MouseMove(st, surface_, prompter_, shift, x, y); }

void MainWindow::DrawAreaMouseUp(MouseButton button, ShiftState shift, int x, int y)
{
    MouseUp(st, surface_, prompter_, button, shift, x, y);
}

// ---- Shape tools ----

void MainWindow::ShapeToolRaised()
{
    RaiseShapeTool(st, surface_, prompter_);
    UpdateToolButtons();
    DrawArea->unsetCursor();
}

void MainWindow::ToggleLineTool()
{
    if (!LineToolButton->Down()) return ShapeToolRaised();
    st.FirstStep = true;
    st.Tool = Tool::Line;
    prompter_.SetStatus(tr("Z levim miskinim gumbom izberi zacetek crte.").toStdString());
    DrawArea->setCursor(Qt::CrossCursor);
}

void MainWindow::ToggleSquareTool()
{
    if (!SquareToolButton->Down()) return ShapeToolRaised();
    st.Tool = Tool::Square;
    prompter_.SetStatus(tr("Z levim miskinim gumbom izberi zacetek kvadrata.").toStdString());
    DrawArea->setCursor(Qt::CrossCursor);
}

void MainWindow::TogglePolygonTool()
{
    if (PolygonToolButton->Down()) {
        st.Tool = Tool::Polygon;
        prompter_.SetStatus(tr("Z levim miskinim gumbom izberi zacetek kroga.").toStdString());
        return;
    }
    prompter_.SetStatus(tr("Z levo tipko izberi tocko. Za dodajanje k izbranim tocam drzi Shift").toStdString());
    st.Tool = Tool::Select;
    CommitPicture(st);
    RedrawAll(st, surface_);
}

void MainWindow::ToggleBoxSelectTool() { st.Tool = BoxSelectButton->Down() ? Tool::BoxSelect : Tool::Select; }

void MainWindow::ToggleNewPointTool()
{
    if (NewPointButton->Down()) {
        st.Tool = Tool::NewPoint;
        return;
    }
    st.Tool = Tool::Select;
    ComputeCenter(st, surface_.OrientCentred());
    if (st.AutoCenter) CenterView(st);
    RedrawAll(st, surface_);
}

void MainWindow::ResetCrossHair()
{
    st.CrossX = st.CrossY = -1;
    RedrawAll(st, surface_);
}

// ---- 3D effects ----

void MainWindow::ExtrudeByDepthBox()
{
    if (const auto depth = DepthFromText(prompter_, DepthBox->Text().toStdString()))
        Extrude(st, surface_, prompter_, *depth);
}

void MainWindow::AskDepthAndExtrude()
{
    DepthBox->SetText(QString::fromStdString(
        dialogs_->InputBox(tr("Dodajanje globine").toStdString(), tr("Globina:").toStdString(), "100")));
    ExtrudeByDepthBox();
}

void MainWindow::ToggleRevolveTool()
{
    if (RevolveButton->Down()) return PickAxis();
    StopAxisPicking(st, surface_);
    DrawArea->unsetCursor();
    if (hintBeforeAxis_) prompter_.SetStatus(hintBeforeAxis_->toStdString());
    hintBeforeAxis_.reset();
}

// The status line says what the revolution waits for, then shows again
// what it showed before.
void MainWindow::PickAxis()
{
    if (!hintBeforeAxis_) hintBeforeAxis_ = StatusLabel->text();
    prompter_.SetStatus(tr("Z levo tipko izberi visino osi vrtenja (Esc prekine).").toStdString());
    StartAxisPicking(st, surface_);
}

void MainWindow::AskStepsAndPickAxis()
{
    const std::string preset = StepsBox->Text().toStdString();
    StepsBox->SetText(QString::fromStdString(
        dialogs_->InputBox(tr("Vrtenje").toStdString(), tr("St.korakov:").toStdString(), preset)));
    PickAxis();
}

// ---- Zoom ----

void MainWindow::ApplyZoomList()
{
    st.Zoom = ZoomFromIndex(ZoomList->ItemIndex(), st.Zoom);
    // The label shows the zoom in force, whatever changed it.
    ShowZoomLabel();
    RedrawAll(st, surface_);
}

void MainWindow::StepZoom(QObject* sender)
{
    if (sender == ZoomInButton) st.Zoom = ZoomIn(st.Zoom);
    if (sender == ZoomOutButton) st.Zoom = ZoomOut(st.Zoom);
    ShowZoomLabel();
    RedrawAll(st, surface_);
}

void MainWindow::ShowZoomLabel()
{
    const ZoomLabel label = ZoomLabelFor(st.Zoom);
    QPalette pal = ZoomFactorLabel->palette();
    pal.setColor(QPalette::WindowText, label.red ? Qt::red : Qt::black);
    ZoomFactorLabel->setPalette(pal);
    ZoomFactorLabel->setText(QString::fromStdString(label.text));
}

// ---- Projection windows and settings ----

void MainWindow::SetProjectionScale(QObject* sender)
{
    const QObject* items[] = {ScaleHalfAction, ScaleThirdAction, ScaleQuarterAction};
    const auto item = std::find(std::begin(items), std::end(items), sender) - std::begin(items);
    st.OrthoScale = ProjectionScale(static_cast<int>(item), st.OrthoScale);
    RedrawAll(st, surface_);
}

void MainWindow::ShowOrHideProjections()
{
    // The action has already inverted its check mark.
    const bool show = ProjectionsAction->isChecked();
    for (QWidget* w :
         {static_cast<QWidget*>(TopForm), static_cast<QWidget*>(FrontForm), static_cast<QWidget*>(SideForm)})
        w->setVisible(show);
    RedrawAll(st, surface_);
}

std::optional<ImportOptions> MainWindow::AskImportOptions()
{
    if (dialogs_->ShowModal(*ImportOptionsForm()) != QDialog::Accepted) return std::nullopt;
    return ImportOptionsForm()->Options();
}

void MainWindow::EditSettings()
{
    dialogs_->ShowModal(*SettingsForm());
    ApplyZoomChoice();
}

void MainWindow::ApplyZoomChoice()
{
    switch (ZoomChoiceIndex()) {
        case 0:
            ZoomList->setVisible(true);
            ZoomFactorLabel->setVisible(false);
            ZoomInButton->setVisible(false);
            ZoomOutButton->setVisible(false);
            if (auto index = ZoomListIndex(st.Zoom)) ZoomList->SetItemIndex(*index);
            break;
        case 1:
            ZoomList->setVisible(false);
            ZoomFactorLabel->setVisible(true);
            ShowZoomLabel();
            ZoomInButton->setVisible(true);
            ZoomOutButton->setVisible(true);
            break;
        default: break;
    }
}

// ---- Rotation ----

int MainWindow::ZoomChoiceIndex() const
{
    return settingsForm_ ? settingsForm_->ZoomChoice()->ItemIndex() : zoomChoice_;
}

int MainWindow::RefreshChoiceIndex() const
{
    return settingsForm_ ? settingsForm_->ProjectionRefreshChoice()->ItemIndex() : refreshChoice_;
}

bool MainWindow::RefreshProjections() const { return RefreshChoiceIndex() == 0; }

void MainWindow::Rotate() { RotatePicture(st, surface_, RefreshProjections()); }

void MainWindow::TurnPlaneTo(Plane plane, int position)
{
    SetPlanePosition(st, plane, position);
    Rotate();
    QLabel* labels[] = {XYAngleLabel, XZAngleLabel, YZAngleLabel};
    labels[static_cast<int>(plane)]->setText(QString::number(position));
}

void MainWindow::AnimateRotation()
{
    AnimationTick(st, {PlaneDrive{XYKeepCheck->isChecked(), XYAngleBar->value()},
                       PlaneDrive{XZKeepCheck->isChecked(), XZAngleBar->value()},
                       PlaneDrive{YZKeepCheck->isChecked(), YZAngleBar->value()}});
    Rotate();
}

void MainWindow::StartOrStopAnimation()
{
    const bool on = XYKeepCheck->isChecked() || XZKeepCheck->isChecked() || YZKeepCheck->isChecked();
    if (on && !RotationTimer->isActive()) RotationTimer->start();
    if (!on) RotationTimer->stop();
}
