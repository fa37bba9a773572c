// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/forms/front_window.h"

// Sizes the window from the main frame and puts it directly below, left edges aligned.
FrontWindow::FrontWindow(const QRect& mainFrame, QWidget* parent)
    : ProjectionWindow(tr("Naris"), QSize(mainFrame.width() / 3, 200), parent)
{
    setObjectName("Naris");
    PlaceBelow(mainFrame);
}

void FrontWindow::PlaceBelow(const QRect& mainFrame)
{
    const QSize size(mainFrame.width() / 3, 200);
    if (size != QSize(width(), height())) SetClientSize(size);
    // QRect::bottom() would be one pixel less: top 100 and height 500 give 600 here.
    move(mainFrame.left(), mainFrame.top() + mainFrame.height());
}
