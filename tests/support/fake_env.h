// SPDX-License-Identifier: GPL-3.0-or-later
// A headless main window for the unit tests: four canvases, the controls
// as plain flags, the status line as a string and scripted dialogs.
#pragma once

#include <functional>
#include <string>

#include "core/ports/env.h"
#include "core/raster/canvas.h"
#include "scripted_dialogs.h"

class FakeEnv : public Env {
public:
    // The main window's client area at its design size.
    FakeEnv(int width = 684, int height = 386)
        : main(width, height), naris(228, 200), stranski(228, 200), tloris(228, 200)
    {
        layout.clientWidth = width;
        layout.clientHeight = height;
    }

    Canvas& MainCanvas() override { return main; }
    Canvas& ProjCanvas(ProjWindow w) override
    {
        return w == ProjWindow::Naris ? naris : w == ProjWindow::Stranski ? stranski : tloris;
    }
    DrawingLayout Layout() const override { return layout; }
    bool OrientCentred() const override { return orientCentred; }
    bool ShowPoints() const override { return showPoints; }
    bool CrossHair() const override { return crossHair; }
    bool ProjectionsShown() const override { return projectionsShown; }
    FaceLook Faces() const override { return faces; }
    void SetStatus(const std::string& text) override { status = text; }
    Dialogs& Dlg() override { return dialogs; }
    void AxisPicked() override
    {
        ++axisPicked;
        if (onAxisPicked) onAxisPicked();
    }
    int AskLost(const std::string& goOnCaption) override
    {
        lostCaptions.push_back(goOnCaption);
        return lostAnswers.empty() ? 2 : TakeLost();
    }
    void SetCaption(const std::string& text) override { caption = text; }
    void SetOrientCentred(bool checked) override { orientCentred = checked; }
    void PictureFileUsed(const std::string& path) override { usedFiles.push_back(path); }

    Canvas main, naris, stranski, tloris;
    DrawingLayout layout;
    bool orientCentred = true;
    bool showPoints = false;
    bool crossHair = false;
    bool projectionsShown = false;
    FaceLook faces;
    std::string status;
    std::string caption = "Ploskvar";
    ScriptedDialogs dialogs;
    int axisPicked = 0;
    std::function<void()> onAxisPicked;
    std::vector<int> lostAnswers;  // consumed from the front
    std::vector<std::string> lostCaptions;
    std::vector<std::string> usedFiles;  // pictures opened or saved, in order

private:
    int TakeLost()
    {
        const int r = lostAnswers.front();
        lostAnswers.erase(lostAnswers.begin());
        return r;
    }
};
