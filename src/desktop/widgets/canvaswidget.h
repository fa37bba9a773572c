// SPDX-License-Identifier: GPL-3.0-or-later
// A widget that shows a Canvas. The canvas follows the widget's size
// (keeping what overlaps), a paint only shows the image, and mouse events
// are handed on in client pixels.
#pragma once

#include <QWidget>

#include <functional>

#include "core/ports/input.h"
#include "core/raster/canvas.h"

class CanvasWidget : public QWidget {
    Q_OBJECT
public:
    explicit CanvasWidget(QWidget* parent = nullptr);

    Canvas& canvas() { return canvas_; }

    std::function<void(MouseButton, ShiftState, int x, int y)> onMouseDown;
    std::function<void(ShiftState, int x, int y)> onMouseMove;
    std::function<void(MouseButton, ShiftState, int x, int y)> onMouseUp;
    std::function<void()> onResize;  // after the canvas took the new size
    // Whole wheel notches (120 units each, summed for fine-grained wheels and
    // touchpads): positive away from the user. Unset, the wheel is ignored.
    std::function<void(int notches, int x, int y)> onWheel;

    // Where the focus mark goes while the widget has the focus: drawn over
    // the picture on the screen, never into the canvas.
    void SetFocusFrame(const QRect& frame);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    Canvas canvas_;
    int wheelRest_ = 0;  // units short of a notch
    QRect focusFrame_;
};
