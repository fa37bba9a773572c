// SPDX-License-Identifier: GPL-3.0-or-later
// The top view window "Tloris" (x to the right, z downwards).
#pragma once

#include "desktop/widgets/projwindow.h"

class TopWindow : public ProjectionWindow {
    Q_OBJECT
public:
    // Unlike the other two, this one is left where the window system puts
    // a new window; it only gets its designed size. The main window's
    // geometry is taken for symmetry with the other two.
    explicit TopWindow(const QRect& mainFrame, QWidget* parent = nullptr);

    static constexpr int DesignWidth = 236;
    static constexpr int DesignHeight = 176;
};
