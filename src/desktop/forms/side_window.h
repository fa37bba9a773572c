// SPDX-License-Identifier: GPL-3.0-or-later
// The side view window "Stranski ris" (z to the right, y downwards).
#pragma once

#include "desktop/widgets/projwindow.h"

class SideWindow : public ProjectionWindow {
    Q_OBJECT
public:
    // Below the main window, in the middle third of its width.
    explicit SideWindow(const QRect& mainFrame, QWidget* parent = nullptr);

    // The same placement from the main window's frame as it is now.
    void PlaceBelow(const QRect& mainFrame);
};
