// A widget that shows a Canvas. The canvas follows the widget's size
// (keeping what overlaps), a paint only shows the image, and mouse events
// are handed on in client pixels.
#pragma once

#include <QWidget>

#include <functional>

#include "raster/canvas.h"
#include "ports/input.h"

class CanvasWidget : public QWidget {
    Q_OBJECT
public:
    explicit CanvasWidget(QWidget* parent = nullptr);

    Canvas& canvas() { return canvas_; }

    std::function<void(MouseButton, ShiftState, int x, int y)> onMouseDown;
    std::function<void(ShiftState, int x, int y)> onMouseMove;
    std::function<void(MouseButton, ShiftState, int x, int y)> onMouseUp;
    std::function<void()> onResize;  // after the canvas took the new size

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Canvas canvas_;
};
