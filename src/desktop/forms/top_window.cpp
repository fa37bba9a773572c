// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/forms/top_window.h"

TopWindow::TopWindow(const QRect& /*mainFrame*/, QWidget* parent)
    : ProjectionWindow(tr("Tloris"), QSize(DesignWidth, DesignHeight), parent)
{
    setObjectName("Tloris");
    // No move(): the window system's default placement applies when the
    // window is first shown.
}
