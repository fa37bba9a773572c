// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/widgets/canvaswidget.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QResizeEvent>
#include <QShowEvent>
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

std::optional<PointerKey> PointerKeyOf(const QKeyEvent* e)
{
    // Alt and Meta keys belong to the menus and the window system.
    if (e->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) return std::nullopt;
    switch (e->key()) {
        case Qt::Key_Left: return PointerKey::Left;
        case Qt::Key_Right: return PointerKey::Right;
        case Qt::Key_Up: return PointerKey::Up;
        case Qt::Key_Down: return PointerKey::Down;
        case Qt::Key_Space: return PointerKey::Space;
        case Qt::Key_Return:
        case Qt::Key_Enter: return PointerKey::Enter;
        case Qt::Key_Menu: return PointerKey::Menu;
        case Qt::Key_F10:
            if (e->modifiers() & Qt::ShiftModifier) return PointerKey::Menu;
            return std::nullopt;
        default: return std::nullopt;
    }
}

// Arms of the keyboard pointer's cross, from its middle; the pixels next to
// the middle are left open so what lies under the pointer stays visible.
constexpr int CrossArm = 6;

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
    canvas_.SetScale(devicePixelRatioF());
    canvas_.SetSize(width(), height());
    // Only what a drawing call touched is repainted: a drag move or a
    // rotation frame changes a small part of a large window.
    canvas_.SetChangedHook([this](const Box& b) { update(b.x1, b.y1, b.x2 - b.x1, b.y2 - b.y1); });
}

void CanvasWidget::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRect r = event->rect();
    const double scale = canvas_.Scale();
    if (scale == 1.0) {
        p.drawImage(r, canvas_.Image(), r);
    } else {
        // The image has the device's pixels: painted in device coordinates,
        // one to one, so nothing is scaled on the way.
        p.save();
        p.scale(1.0 / scale, 1.0 / scale);
        const QRect all = QRectF(r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale).toAlignedRect();
        const QRect device = all & canvas_.Image().rect();
        p.drawImage(device.topLeft(), canvas_.Image(), device);
        // The widget's last device row or column may lie past the image's.
        for (const QRect& part : QRegion(all).subtracted(QRegion(device))) p.fillRect(part, Qt::white);
        p.restore();
    }
    // Whatever the image does not cover (only during a resize) stays white.
    const QRect img(0, 0, canvas_.Width(), canvas_.Height());
    if (!img.contains(r)) {
        const QRegion rest = QRegion(r).subtracted(QRegion(img));
        for (const QRect& part : rest) p.fillRect(part, Qt::white);
    }
    if (crossShown_ && r.intersects(CrossRect())) {
        // Dark arms in a white rim: seen on the white ground and on lines.
        const int x = crossAt_.x(), y = crossAt_.y();
        for (const auto& [colour, rim] : {std::pair{QColor(Qt::white), 1}, std::pair{QColor(0x80, 0x00, 0x80), 0}}) {
            p.fillRect(x - CrossArm - rim, y - rim, CrossArm - 1 + 2 * rim, 1 + 2 * rim, colour);
            p.fillRect(x + 2 - rim, y - rim, CrossArm - 1 + 2 * rim, 1 + 2 * rim, colour);
            p.fillRect(x - rim, y - CrossArm - rim, 1 + 2 * rim, CrossArm - 1 + 2 * rim, colour);
            p.fillRect(x - rim, y + 2 - rim, 1 + 2 * rim, CrossArm - 1 + 2 * rim, colour);
        }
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

void CanvasWidget::SetPointerArea(const QRect& area)
{
    keys_.SetArea(area.left(), area.top(), area.left() + area.width(), area.top() + area.height());
    if (crossShown_) ShowCross(true);
}

QRect CanvasWidget::CrossRect() const
{
    return QRect(crossAt_.x() - CrossArm - 1, crossAt_.y() - CrossArm - 1, 2 * CrossArm + 3, 2 * CrossArm + 3);
}

void CanvasWidget::ShowCross(bool shown)
{
    if (crossShown_) update(CrossRect());
    crossShown_ = shown;
    crossAt_ = KeyPointerAt();
    if (crossShown_) update(CrossRect());
}

void CanvasWidget::Feed(const PointerStep& step)
{
    switch (step.kind) {
        case PointerStep::Kind::Down:
            if (onMouseDown) onMouseDown(step.button, step.shift, step.x, step.y);
            break;
        case PointerStep::Kind::Move:
            if (onMouseMove) onMouseMove(step.shift, step.x, step.y);
            break;
        case PointerStep::Kind::Up:
            if (onMouseUp) onMouseUp(step.button, step.shift, step.x, step.y);
            break;
    }
}

bool CanvasWidget::KeyEvent(QKeyEvent* event, bool press)
{
    // Keys a focused child (a tool button) left unused come here too.
    if (!hasFocus()) return false;
    const auto key = PointerKeyOf(event);
    if (!key) return false;
    event->accept();
    const ShiftState shift = ShiftOf(event->modifiers());
    const auto steps =
        press ? keys_.Press(*key, shift, event->isAutoRepeat()) : keys_.Release(*key, shift, event->isAutoRepeat());
    if (press) ShowCross(true);
    // A step may open a dialog; the cross moves before, the steps go on after.
    for (const PointerStep& s : steps) Feed(s);
    return true;
}

void CanvasWidget::keyPressEvent(QKeyEvent* event)
{
    if (!KeyEvent(event, true)) QWidget::keyPressEvent(event);
}

void CanvasWidget::keyReleaseEvent(QKeyEvent* event)
{
    if (!KeyEvent(event, false)) QWidget::keyReleaseEvent(event);
}

void CanvasWidget::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update(focusFrame_);
    // Reached by Tab: show where the keys will act.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) ShowCross(true);
}

void CanvasWidget::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update(focusFrame_);
    keys_.LetGo();
    ShowCross(false);
}

// The menu key is the right button (above); no menu opens.
void CanvasWidget::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

void CanvasWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FollowScale();
    canvas_.SetSize(width(), height());
    if (onResize) onResize();
}

bool CanvasWidget::FollowScale()
{
    const double scale = devicePixelRatioF();
    if (scale == canvas_.Scale()) return false;
    canvas_.SetScale(scale);
    return true;
}

void CanvasWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (FollowScale() && onResize) onResize();
}

bool CanvasWidget::event(QEvent* event)
{
    const bool done = QWidget::event(event);
    // Moved to a screen of another resolution.
    if (event->type() == QEvent::ScreenChangeInternal && FollowScale() && onResize) onResize();
    return done;
}

void CanvasWidget::mousePressEvent(QMouseEvent* event)
{
    const auto b = ButtonOf(event->button());
    if (!b) return QWidget::mousePressEvent(event);
    const QPoint p = ClientPos(event);
    keys_.MouseAt(p.x(), p.y());
    Feed({PointerStep::Kind::Down, *b, ShiftOf(event->modifiers()), p.x(), p.y()});
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = ClientPos(event);
    // The keyboard pointer goes on from the mouse; the mouse's own cursor
    // shows where it is meanwhile.
    keys_.MouseAt(p.x(), p.y());
    if (crossShown_) ShowCross(false);
    Feed({PointerStep::Kind::Move, MouseButton::Left, ShiftOf(event->modifiers()), p.x(), p.y()});
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const auto b = ButtonOf(event->button());
    if (!b) return QWidget::mouseReleaseEvent(event);
    const QPoint p = ClientPos(event);
    Feed({PointerStep::Kind::Up, *b, ShiftOf(event->modifiers()), p.x(), p.y()});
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
