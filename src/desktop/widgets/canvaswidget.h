// SPDX-License-Identifier: GPL-3.0-or-later
// A widget that shows a Canvas. The canvas follows the widget's size
// (keeping what overlaps) and its screen's device pixel ratio, a paint only
// shows the image, device pixel for device pixel, and mouse events
// are handed on in client pixels. With the focus, the keyboard pointer
// (KeyPointer) hands on the same presses, moves and releases from keys,
// through the same callbacks, and is shown as a small cross over the image.
#pragma once

#include <QWidget>

#include <functional>

#include "core/edit/key_pointer.h"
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
    // After the canvas took a new size, or the screen's resolution (it is
    // white then and is to be drawn again).
    std::function<void()> onResize;
    // Whole wheel notches (120 units each, summed for fine-grained wheels and
    // touchpads): positive away from the user. Unset, the wheel is ignored.
    std::function<void(int notches, int x, int y)> onWheel;

    // Where the focus mark goes while the widget has the focus: drawn over
    // the picture on the screen, never into the canvas.
    void SetFocusFrame(const QRect& frame);
    // Where the keyboard pointer may go (the drawing area within the client).
    void SetPointerArea(const QRect& area);
    // The keyboard pointer: where it is, and whether its cross is shown.
    QPoint KeyPointerAt() const { return {keys_.X(), keys_.Y()}; }
    bool KeyCrossShown() const { return crossShown_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The canvas at the device pixel ratio of the widget's screen; true
    // when that changed it.
    bool FollowScale();
    // The one way in for both sources.
    void Feed(const PointerStep& step);
    bool KeyEvent(QKeyEvent* event, bool press);
    void ShowCross(bool shown);
    QRect CrossRect() const;

    Canvas canvas_;
    int wheelRest_ = 0;  // units short of a notch
    QRect focusFrame_;
    KeyPointer keys_;
    bool crossShown_ = false;
    QPoint crossAt_;  // where the shown cross was drawn
};
