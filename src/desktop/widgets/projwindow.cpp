// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/widgets/projwindow.h"

#include <QVBoxLayout>

#include "desktop/widgets/canvaswidget.h"

ProjectionWindow::ProjectionWindow(const QString& caption, QSize clientSize, QWidget* parent)
    // A tool window of the main window: the window manager keeps it above
    // the main window, and a dialog opened later comes above both. Staying
    // on top of everything would hide the dialogs behind it.
    : QWidget(parent, Qt::Tool), view_(new CanvasWidget(this))
{
    setWindowTitle(caption);
    // Screen readers name the drawing after its view: "naris", "tloris"...
    view_->setAccessibleName(caption.toLower());
    // A projection window going away must never end the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view_);

    SetClientSize(clientSize);
}

void ProjectionWindow::SetClientSize(QSize clientSize)
{
    resize(clientSize);
    // The main window may draw before the window is ever shown (rotation
    // draws into hidden windows), so the canvas gets the client size now
    // rather than at the first resize event.
    view_->resize(clientSize);
    view_->canvas().SetSize(clientSize.width(), clientSize.height());
}

void ProjectionWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    everShown_ = true;
}

Canvas& ProjectionWindow::canvas() { return view_->canvas(); }
