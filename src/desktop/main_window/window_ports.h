// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's side of the core's ports: small objects the window
// owns, each reading or setting the few controls its port names.
#pragma once

#include "core/ports/drawing_surface.h"
#include "core/ports/picture_host.h"
#include "core/ports/prompter.h"

class MainWindow;
class WindowDialogs;

// The drawing area, the projection windows and the view toggles.
class WindowSurface final : public DrawingSurface {
public:
    explicit WindowSurface(MainWindow& window) : w_(window) {}
    Canvas& MainCanvas() override;
    Canvas& ProjCanvas(ProjWindow w) override;
    DrawingLayout Layout() const override;
    bool OrientCentred() const override;
    bool ShowPoints() const override;
    bool CrossHair() const override;
    bool ProjectionsShown() const override;
    FaceLook Faces() const override;

private:
    MainWindow& w_;
};

// The status line, the dialogs and the unsaved-picture question ("lost").
class WindowPrompter final : public Prompter {
public:
    WindowPrompter(MainWindow& window, WindowDialogs& dialogs) : w_(window), dialogs_(dialogs) {}
    void SetStatus(const std::string& text) override;
    Dialogs& Dlg() override;
    UnsavedAnswer AskUnsaved(const std::string& goOnCaption) override;

private:
    MainWindow& w_;
    WindowDialogs& dialogs_;
};

// The caption, the recent pictures and "&Orient. tocka v sredini lika".
class WindowPictureHost final : public PictureHost {
public:
    explicit WindowPictureHost(MainWindow& window) : w_(window) {}
    void SetCaption(const std::string& text) override;
    void SetOrientCentred(bool checked) override;
    void PictureFileUsed(const std::string& path) override;

private:
    MainWindow& w_;
};
