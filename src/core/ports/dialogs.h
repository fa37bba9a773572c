// SPDX-License-Identifier: GPL-3.0-or-later
// Every modal dialog the core asks for, behind one interface, so that tests can
// script the answers and nothing ever blocks on a real dialog.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ports/printer.h"

struct FileDialogSpec {
    std::string title;
    std::string filter;      // "Name|*.ext|Name|*.ext"
    std::string defaultExt;  // without the dot
    std::string fileName;    // preset name, a full path in `folder` (or empty)
    std::string folder;      // where the dialog starts
    bool faces = false;      // the export dialog's faces choice, as it starts
};

struct ChosenFile {
    std::string path;
    bool extDiffers = false;  // extension other than the default one
};

// The export dialog's answer: the file (its extension names the format),
// the view (0 main, 1 front, 2 side, 3 top), the faces and whether a PNG of the main
// view is cut to the figure.
struct ExportChoice {
    ChosenFile file;
    int view = 0;
    bool crop = false;
    bool faces = false;  // the faces in the export (OBJ, DXF, the views)
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual std::optional<ChosenFile> OpenFile(const FileDialogSpec& request) = 0;
    virtual std::optional<ChosenFile> SaveFile(const FileDialogSpec& request) = 0;
    // The chosen printer, or null when the dialog was cancelled.
    virtual std::unique_ptr<Printer> Print() = 0;
    // The edited text, or the preset when cancelled.
    virtual std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& preset) = 0;
    virtual void Information(const std::string& text) = 0;
    virtual void Error(const std::string& text) = 0;
    // The export dialog; nullopt when cancelled.
    virtual std::optional<ExportChoice> ExportFile(const FileDialogSpec& request)
    {
        (void)request;
        return std::nullopt;
    }
    // The print preview: `drawPage` prints onto the preview's printer each
    // time the preview is drawn. Nothing when there is no preview.
    virtual void PrintPreview(const std::function<void(Printer&)>& drawPage) { (void)drawPage; }
    // A question answered by one of `buttons` (texts with their "&"):
    // the index of the one chosen, -1 when closed without an answer.
    virtual int Question(const std::string& title, const std::string& text, const std::vector<std::string>& buttons)
    {
        (void)title, (void)text, (void)buttons;
        return -1;
    }
};
