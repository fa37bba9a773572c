// SPDX-License-Identifier: GPL-3.0-or-later
// A headless main window for the fuzz checks: small canvases, dialogs that
// only record what they were asked to show, and a printer that records.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/ports/dialogs.h"
#include "core/ports/env.h"
#include "core/raster/canvas.h"

namespace fuzz_env {

class RecordingDialogs : public Dialogs {
public:
    std::optional<ChosenFile> OpenFile(const FileDialogSpec&) override { return std::nullopt; }
    std::optional<ChosenFile> SaveFile(const FileDialogSpec&) override { return std::nullopt; }
    std::unique_ptr<Printer> Print() override { return nullptr; }
    std::string InputBox(const std::string&, const std::string&, const std::string& preset) override { return preset; }
    void Information(const std::string& text) override { shown.push_back(text); }
    void Error(const std::string& text) override { shown.push_back("error: " + text); }
    int ShowModal(QWidget&) override { return 2; }
    std::vector<std::string> shown;
};

class RecordingPrinter : public Printer {
public:
    bool BeginDoc(std::string&) override { return ++begun, true; }
    void MoveTo(int, int) override { ++moves; }
    void LineTo(int, int) override { ++lines; }
    bool EndDoc(std::string&) override { return ++ended, true; }
    int begun = 0, ended = 0, moves = 0, lines = 0;
};

class FuzzEnv : public Env {
public:
    FuzzEnv(int width, int height, int proj)
        : main(width, height), naris(proj, proj), stranski(proj, proj), tloris(proj, proj)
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
    void SetStatus(const std::string& text) override { status = text; }
    Dialogs& Dlg() override { return dialogs; }
    void AxisPicked() override {}
    int AskLost(const std::string&) override { return 2; }
    void SetCaption(const std::string&) override {}
    void SetOrientCentred(bool checked) override { orientCentred = checked; }

    Canvas main, naris, stranski, tloris;
    DrawingLayout layout;
    bool orientCentred = true, showPoints = false, crossHair = false, projectionsShown = true;
    std::string status;
    RecordingDialogs dialogs;
};

}  // namespace fuzz_env
