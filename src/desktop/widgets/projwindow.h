// SPDX-License-Identifier: GPL-3.0-or-later
// A floating, stay-on-top window whose whole client area is one white
// canvas. The main window draws into it from outside; the window itself has
// no state. The canvas keeps its image, so a repaint shows the last drawing.
#pragma once

#include <QRect>
#include <QWidget>

class Canvas;
class CanvasWidget;

class ProjectionWindow : public QWidget {
    Q_OBJECT
public:
    // Hidden until shown; closing from the frame only hides it.
    ProjectionWindow(const QString& caption, QSize clientSize, QWidget* parent = nullptr);

    Canvas& canvas();
    CanvasWidget* view() const { return view_; }

    // The client size, the canvas's too at once (also while hidden).
    void SetClientSize(QSize clientSize);
    // Until it is first shown, the main window may still place it.
    bool EverShown() const { return everShown_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    CanvasWidget* view_;
    bool everShown_ = false;
};
