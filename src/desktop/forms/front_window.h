// SPDX-License-Identifier: GPL-3.0-or-later
// The front view window "Naris" (x to the right, y downwards).
#pragma once

#include "desktop/widgets/projwindow.h"

class FrontWindow : public ProjectionWindow {
    Q_OBJECT
public:
    // `mainFrame` is the main window's outer geometry at this moment: the
    // window opens right below it, a third of its width wide.
    explicit FrontWindow(const QRect& mainFrame, QWidget* parent = nullptr);

    // The same placement from the main window's frame as it is now.
    void PlaceBelow(const QRect& mainFrame);
};
