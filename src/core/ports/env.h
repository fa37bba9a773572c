// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as the editing, view, effect and file code see it: its
// canvases, the controls they read, the status line and the dialogs.
#pragma once

#include <string>

#include "core/faces/look.h"

class Canvas;
class Dialogs;

enum class ProjWindow { Naris = 0, Stranski = 1, Tloris = 2 };

// The designed sizes of the side panel, the status line and the tool bar.
constexpr int Panel1Width = 175;
constexpr int StatusHeight = 21;
constexpr int ButtonPanelHeight = 33;

// Sizes that place the main view in the drawing area.
struct DrawingLayout {
    int clientWidth = 0;
    int clientHeight = 0;
    int panel1Width = Panel1Width;
    int statusHeight = StatusHeight;
    int buttonPanelHeight = ButtonPanelHeight;
};

class Env {
public:
    virtual ~Env() = default;
    virtual Canvas& MainCanvas() = 0;
    virtual Canvas& ProjCanvas(ProjWindow w) = 0;
    virtual DrawingLayout Layout() const = 0;

    virtual bool OrientCentred() const = 0;     // "&Orient. tocka v sredini lika" checked
    virtual bool ShowPoints() const = 0;        // "Pokazi tocke" down
    virtual bool CrossHair() const = 0;         // cross-hair button down
    virtual bool ProjectionsShown() const = 0;  // "P&rv. proj." checked
    // The "Ploskev" page: faces shown, their colour, the hidden lines.
    virtual FaceLook Faces() const { return {}; }

    virtual void SetStatus(const std::string& text) = 0;
    virtual Dialogs& Dlg() = 0;

    // The axis of a solid of revolution was picked (AxisY is set): the
    // window builds the solid and raises the revolution button.
    virtual void AxisPicked() = 0;

    // The unsaved-changes warning; `goOnCaption` names the command that
    // goes on. Returns 1 save first, 5 go on, 2 give up.
    virtual int AskLost(const std::string& goOnCaption) = 0;
    virtual void SetCaption(const std::string& text) = 0;
    virtual void SetOrientCentred(bool checked) = 0;

    // A picture file was opened or saved under `path` (for the list of
    // recent pictures and the quick save).
    virtual void PictureFileUsed(const std::string& /*path*/) {}
};
