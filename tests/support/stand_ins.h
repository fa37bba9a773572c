// SPDX-License-Identifier: GPL-3.0-or-later
// One stand-in of each port of the core, headless, for the tests, the fuzz
// targets and the benchmarks: canvases and flags for the drawing surface,
// a string and a queue of answers for the prompter, a caption and a list of
// files for the picture host, and a printer that records.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/ports/drawing_surface.h"
#include "core/ports/picture_host.h"
#include "core/ports/printer.h"
#include "core/ports/prompter.h"
#include "core/raster/canvas.h"
#include "scripted_dialogs.h"

class FakeSurface : public DrawingSurface {
public:
    // The main window's client area at its design size; the projection
    // windows at a third of the design width.
    explicit FakeSurface(int width = 684, int height = 386, int projWidth = 228, int projHeight = 200);

    Canvas& MainCanvas() override { return main; }
    Canvas& ProjCanvas(ProjWindow w) override;
    DrawingLayout Layout() const override { return layout; }
    bool OrientCentred() const override { return orientCentred; }
    bool ShowPoints() const override { return showPoints; }
    bool CrossHair() const override { return crossHair; }
    bool ProjectionsShown() const override { return projectionsShown; }
    FaceLook Faces() const override { return faces; }

    Canvas main, naris, stranski, tloris;
    DrawingLayout layout;
    bool orientCentred = true;
    bool showPoints = false;
    bool crossHair = false;
    bool projectionsShown = false;
    FaceLook faces;
};

class FakePrompter : public Prompter {
public:
    explicit FakePrompter(Dialogs& dialogs) : dialogs_(dialogs) {}
    void SetStatus(const std::string& text) override { status = text; }
    Dialogs& Dlg() override { return dialogs_; }
    // The next scripted answer; without one, unscriptedAnswer.
    UnsavedAnswer AskUnsaved(const std::string& goOnCaption) override;

    std::string status;
    std::deque<UnsavedAnswer> unsavedAnswers;  // consumed from the front
    UnsavedAnswer unscriptedAnswer = UnsavedAnswer::GiveUp;
    std::vector<std::string> unsavedCaptions;  // what each question named

private:
    Dialogs& dialogs_;
};

class FakePictureHost : public PictureHost {
public:
    // The orientation option is the surface's check mark.
    explicit FakePictureHost(FakeSurface& surface) : surface_(surface) {}
    void SetCaption(const std::string& text) override { caption = text; }
    void SetOrientCentred(bool checked) override { surface_.orientCentred = checked; }
    void PictureFileUsed(const std::string& path) override { usedFiles.push_back(path); }

    std::string caption = "Ploskvar";
    std::vector<std::string> usedFiles;  // pictures opened or saved, in order

private:
    FakeSurface& surface_;
};

// The three stand-ins wired as the window wires its adapters, with
// scripted dialogs behind the prompter.
struct FakeWindow {
    explicit FakeWindow(int width = 684, int height = 386, int projWidth = 228, int projHeight = 200)
        : surface(width, height, projWidth, projHeight)
    {
    }
    FakeWindow(const FakeWindow&) = delete;
    FakeWindow& operator=(const FakeWindow&) = delete;

    FakeSurface surface;
    ScriptedDialogs dialogs;
    FakePrompter prompter{dialogs};
    FakePictureHost host{surface};
};

// A print job that records its calls ("begin", "move x,y", "line x,y",
// "end"), fails at the start or the end when given an error text, and
// notes calls out of order in `problems`.
class RecordingPrinter : public Printer {
public:
    using Calls = std::vector<std::string>;
    explicit RecordingPrinter(std::shared_ptr<Calls> log = std::make_shared<Calls>(), std::string beginError = {},
                              std::string endError = {});
    bool BeginDoc(std::string& error) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    bool EndDoc(std::string& error) override;

    std::shared_ptr<Calls> calls;
    std::vector<std::string>* problems = nullptr;  // where calls out of order go, when set
    int begun = 0, ended = 0, moves = 0, lines = 0;

private:
    void Drawn(const char* what, int x, int y);
    std::string beginError_, endError_;
    int state_ = 0;  // 0 new, 1 printing, 2 ended
};
