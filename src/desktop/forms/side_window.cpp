// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/forms/side_window.h"

// Keeps the side view directly under the main window's frame, one third as wide and 200 high,
// resizing it only when the size differs.
SideWindow::SideWindow(const QRect& mainFrame, QWidget* parent)
    : ProjectionWindow(tr("Stranski ris"), QSize(mainFrame.width() / 3, 200), parent)
{
    setObjectName("Stranski");
    PlaceBelow(mainFrame);
}

void SideWindow::PlaceBelow(const QRect& mainFrame)
{
    const QSize size(mainFrame.width() / 3, 200);
    if (size != QSize(width(), height())) SetClientSize(size);
    move(mainFrame.left() + mainFrame.width() / 3, mainFrame.top() + mainFrame.height());
}
