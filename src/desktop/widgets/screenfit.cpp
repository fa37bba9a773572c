// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/widgets/screenfit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <climits>

namespace {

// Falls back to the screen with the least squared distance from the frame's centre; on a tie the
// earlier screen wins. Null is possible when there are no screens, so the caller checks.
QScreen* ScreenOf(const QRect& frame)
{
    if (QScreen* s = QGuiApplication::screenAt(frame.center())) return s;
    QScreen* best = QGuiApplication::primaryScreen();
    long long nearest = LLONG_MAX;
    for (QScreen* s : QGuiApplication::screens()) {
        const QRect g = s->geometry();
        // Zero while the centre lies within the screen's span: for x from 0 to 1919, a centre at
        // 2000 gives max(-2000, 0, 81) = 81.
        const long long dx = std::max({g.left() - frame.center().x(), 0, frame.center().x() - g.right()});
        const long long dy = std::max({g.top() - frame.center().y(), 0, frame.center().y() - g.bottom()});
        if (dx * dx + dy * dy < nearest) nearest = dx * dx + dy * dy, best = s;
    }
    return best;
}

}  // namespace

QRect FitFrame(const QRect& frame, const QRect& area, bool resizable)
{
    QRect r = frame;
    if (resizable) r.setSize(r.size().boundedTo(area.size()));
    // The left and top edges win when it is still too big: the title bar
    // stays reachable.
    if (r.right() > area.right()) r.moveRight(area.right());
    if (r.bottom() > area.bottom()) r.moveBottom(area.bottom());
    if (r.left() < area.left()) r.moveLeft(area.left());
    if (r.top() < area.top()) r.moveTop(area.top());
    return r;
}

void FitOnScreen(QWidget* window)
{
    if (!window || !window->isWindow()) return;
    const QRect frame = window->frameGeometry();
    QScreen* screen = ScreenOf(frame);
    if (!screen) return;
    const bool resizable = window->minimumSize() != window->maximumSize();
    const QRect area = screen->availableGeometry();
    // Under Wayland the area starts at the frame's own corner, so only the size can come out
    // different.
    const QRect fitted = FitFrame(frame, OnWayland() ? QRect(frame.topLeft(), area.size()) : area, resizable);
    if (fitted.size() != frame.size()) {
        // resize() takes the size without the frame, so title bar and borders come off first:
        // frame 820 x 640 around 800 x 600, fitted to 820 x 500, gives 800 x 460. The minimum size
        // wins over the fit.
        const QSize frameExtra = frame.size() - window->size();
        window->resize((fitted.size() - frameExtra).expandedTo(window->minimumSize()));
    }
    if (!OnWayland() && fitted.topLeft() != frame.topLeft()) window->move(fitted.topLeft());
}

QPoint CentredOver(const QRect& over, QSize size)
{
    // A larger window gets a negative offset and overhangs both sides equally: 1000 over 800
    // starts 100 to the left.
    return over.topLeft() + QPoint((over.width() - size.width()) / 2, (over.height() - size.height()) / 2);
}

void PlaceOver(QWidget* window, QWidget* parent)
{
    if (!window || !parent) return;
    window->winId();  // the native window must exist to take a parent
    if (QWindow* w = window->windowHandle()) w->setTransientParent(parent->window()->windowHandle());
    window->move(CentredOver(parent->window()->frameGeometry(), window->frameGeometry().size()));
}

// Tests Qt's platform plugin, so a run through XWayland (xcb) gives false.
bool OnWayland() { return QGuiApplication::platformName().startsWith("wayland"); }

namespace {
// Empty means follow the session.
std::optional<bool> titleInside;
}

bool TitleInsideMainWindow() { return titleInside.value_or(OnWayland()); }

void SetTitleInsideMainWindow(std::optional<bool> inside) { titleInside = inside; }
