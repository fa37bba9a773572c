// SPDX-License-Identifier: GPL-3.0-or-later
// Where the view, the editing and the rotation draw: the main view's and
// the projection windows' canvases, the drawing area's layout and the view
// toggles they read.
#pragma once

#include "core/faces/look.h"

class Canvas;

enum class ProjWindow { Naris = 0, Stranski = 1, Tloris = 2 };

// The designed sizes of the side panel, the status line and the tool bar.
constexpr int SidePanelWidth = 175;
constexpr int StatusHeight = 21;
constexpr int ButtonPanelHeight = 33;

// Sizes that place the main view in the drawing area.
struct DrawingLayout {
    int clientWidth = 0;
    int clientHeight = 0;
    int sidePanelWidth = SidePanelWidth;
    int statusHeight = StatusHeight;
    int buttonPanelHeight = ButtonPanelHeight;
};

class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;
    virtual Canvas& MainCanvas() = 0;
    virtual Canvas& ProjCanvas(ProjWindow w) = 0;
    virtual DrawingLayout Layout() const = 0;

    virtual bool OrientCentred() const = 0;     // "&Orient. tocka v sredini lika" checked
    virtual bool ShowPoints() const = 0;        // "Pokazi tocke" down
    virtual bool CrossHair() const = 0;         // cross-hair button down
    virtual bool ProjectionsShown() const = 0;  // "P&rv. proj." checked
    // The "Ploskev" page: faces shown, their colour, the hidden lines.
    virtual FaceLook Faces() const { return {}; }
};
