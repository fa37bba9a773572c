// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/widgets/canvaswidget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QResizeEvent>
#include <QWheelEvent>

#include <optional>

namespace {

std::optional<MouseButton> ButtonOf(Qt::MouseButton b)
{
    switch (b) {
        case Qt::LeftButton: return MouseButton::Left;
        case Qt::RightButton: return MouseButton::Right;
        case Qt::MiddleButton: return MouseButton::Middle;
        default: return std::nullopt;
    }
}

ShiftState ShiftOf(Qt::KeyboardModifiers m)
{
    ShiftState s;
    s.shift = m.testFlag(Qt::ShiftModifier);
    s.ctrl = m.testFlag(Qt::ControlModifier);
    return s;
}

QPoint ClientPos(const QMouseEvent* e) { return e->position().toPoint(); }

}  // namespace

CanvasWidget::CanvasWidget(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    // The canvas covers every pixel, so no background erase (no flicker).
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    canvas_.SetSize(width(), height());
    // Only what a drawing call touched is repainted: a drag move or a
    // rotation frame changes a small part of a large window.
    canvas_.SetChangedHook([this](const Box& b) { update(b.x1, b.y1, b.x2 - b.x1, b.y2 - b.y1); });
}

void CanvasWidget::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    // On a scaled screen each picture pixel stays a sharp block.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRect r = event->rect();
    p.drawImage(r, canvas_.Image(), r);
    // Whatever the image does not cover (only during a resize) stays white.
    const QRect img(0, 0, canvas_.Width(), canvas_.Height());
    if (!img.contains(r)) {
        const QRegion rest = QRegion(r).subtracted(QRegion(img));
        for (const QRect& part : rest) p.fillRect(part, Qt::white);
    }
    // A dotted frame in the scheme's highlight, whatever the style shows for
    // a focus gained by the mouse.
    if (hasFocus() && !focusFrame_.isEmpty()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(focusFrame_.adjusted(0, 0, -1, -1));
    }
}

void CanvasWidget::SetFocusFrame(const QRect& frame)
{
    if (frame == focusFrame_) return;
    update(focusFrame_);
    focusFrame_ = frame;
    update(focusFrame_);
}

void CanvasWidget::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update(focusFrame_);
}

void CanvasWidget::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update(focusFrame_);
}

void CanvasWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    canvas_.SetSize(width(), height());
    if (onResize) onResize();
}

void CanvasWidget::mousePressEvent(QMouseEvent* event)
{
    const auto b = ButtonOf(event->button());
    if (!b) return QWidget::mousePressEvent(event);
    const QPoint p = ClientPos(event);
    if (onMouseDown) onMouseDown(*b, ShiftOf(event->modifiers()), p.x(), p.y());
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = ClientPos(event);
    if (onMouseMove) onMouseMove(ShiftOf(event->modifiers()), p.x(), p.y());
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const auto b = ButtonOf(event->button());
    if (!b) return QWidget::mouseReleaseEvent(event);
    const QPoint p = ClientPos(event);
    if (onMouseUp) onMouseUp(*b, ShiftOf(event->modifiers()), p.x(), p.y());
}

void CanvasWidget::wheelEvent(QWheelEvent* event)
{
    if (!onWheel) return QWidget::wheelEvent(event);
    event->accept();
    const int delta = event->angleDelta().y();
    if (delta == 0) return;
    // A turn the other way starts a new notch.
    if ((delta > 0) != (wheelRest_ > 0)) wheelRest_ = 0;
    wheelRest_ += delta;
    const int notches = wheelRest_ / 120;
    wheelRest_ -= notches * 120;
    const QPoint p = event->position().toPoint();
    if (notches != 0) onWheel(notches, p.x(), p.y());
}
