// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/main_window/window_ports.h"

#include <QAction>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>

#include "desktop/forms/front_window.h"
#include "desktop/forms/side_window.h"
#include "desktop/forms/top_window.h"
#include "desktop/forms/unsaved_question.h"
#include "desktop/main_window/main_window.h"
#include "desktop/qt/window_dialogs.h"
#include "desktop/widgets/canvaswidget.h"
#include "desktop/widgets/speedbutton.h"

// ---- the drawing surface ----

Canvas& WindowSurface::MainCanvas() { return w_.DrawArea->canvas(); }

// The reference is to a canvas owned by the projection's form, so it is good only while that form
// lives. The form is looked up through the window on each call, not kept here.
Canvas& WindowSurface::ProjCanvas(ProjWindow w)
{
    switch (w) {
        case ProjWindow::Naris: return w_.FrontForm->canvas();
        case ProjWindow::Stranski: return w_.SideForm->canvas();
        // Tloris leaves the switch for the return below it, so every path through the function
        // returns a canvas. With no default label, a compiler can still warn when an enumerator is
        // added and not handled.
        case ProjWindow::Tloris: break;
    }
    return w_.TopForm->canvas();
}

// The sizes are read from the widgets at the moment of the call. The result is a snapshot: after a
// resize, call again.
DrawingLayout WindowSurface::Layout() const
{
    DrawingLayout l;
    l.clientWidth = w_.DrawArea->width();
    l.clientHeight = w_.DrawArea->height();
    l.sidePanelWidth = w_.SidePanel->width();
    l.statusHeight = w_.StatusPanel->height();
    l.buttonPanelHeight = w_.ButtonPanel->height();
    return l;
}

bool WindowSurface::OrientCentred() const { return w_.OrientCentredAction->isChecked(); }
bool WindowSurface::ShowPoints() const { return w_.ShowPointsButton->Down(); }
bool WindowSurface::CrossHair() const { return w_.CrossHairButton->Down(); }
bool WindowSurface::ProjectionsShown() const { return w_.ProjectionsAction->isChecked(); }
FaceLook WindowSurface::Faces() const { return w_.Faces(); }

// ---- the prompter ----

void WindowPrompter::SetStatus(const std::string& text)
{
    // The order matters: the label takes its new text, then shrinks or grows to fit it, and only
    // then does PlacePointerField run, so that call meets the label at its new size.
    w_.StatusLabel->setText(QString::fromStdString(text));
    w_.StatusLabel->adjustSize();
    w_.PlacePointerField();
}

Dialogs& WindowPrompter::Dlg() { return dialogs_; }

// Blocks until the form is closed. UnsavedForm() must give a form here, since its result is
// dereferenced unchecked.
UnsavedAnswer WindowPrompter::AskUnsaved(const std::string& goOnCaption)
{
    UnsavedQuestion& form = *w_.UnsavedForm();
    form.SetGoOnCaption(QString::fromStdString(goOnCaption));
    // Any other end of the form goes on, as the designed form's codes did.
    switch (dialogs_.ShowModal(form)) {
        case UnsavedQuestion::ResultSave: return UnsavedAnswer::Save;
        case UnsavedQuestion::ResultGiveUp: return UnsavedAnswer::GiveUp;
        default: return UnsavedAnswer::GoOn;
    }
}

// ---- the picture host ----

void WindowPictureHost::SetCaption(const std::string& text)
{
    // The unsaved mark goes where "[*]" stands; Qt shows it as
    // st.onModified last set it.
    w_.setWindowTitle(QString::fromStdString(text) + "[*]");
}

// setChecked emits toggled when the state changes, but not triggered, which Qt keeps for the
// user's own activation.
void WindowPictureHost::SetOrientCentred(bool checked) { w_.OrientCentredAction->setChecked(checked); }

void WindowPictureHost::PictureFileUsed(const std::string& path)
{
    // The path is made absolute against the current folder, so the entry still finds its picture
    // when a later run starts elsewhere. The list is updated before WriteRecent is called.
    w_.recent_.Use(QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString());
    w_.WriteRecent();
}
