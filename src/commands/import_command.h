// SPDX-License-Identifier: GPL-3.0-or-later
// The window's "&Uvozi...": a drawing replaces the picture (through the
// unsaved-changes guard, like open) or is added to it.
#pragma once

#include <QCoreApplication>

#include <functional>
#include <optional>
#include <string>

#include "core/model/editor_state.h"
#include "core/ports/drawing_surface.h"
#include "core/ports/picture_host.h"
#include "core/ports/prompter.h"

struct ImportOptions {
    bool fit = false;  // "Prilagodi velikosti" rather than "Kot v datoteki"
    bool add = false;  // "Dodaj k sliki"
};

// Asks for the options (the import dialog); nullopt when it was cancelled.
using AskImportOptions = std::function<std::optional<ImportOptions>()>;

inline constexpr const char* ImportDialogTitle = QT_TRANSLATE_NOOP("FileDialogs", "Uvozi risbo");
inline constexpr const char* ImportFilter =
    QT_TRANSLATE_NOOP("FileDialogs", "Vse risbe|*.obj *.dxf|Wavefront OBJ|*.obj|DXF|*.dxf");

// The file dialog, then the options, then ImportPath.
void ImportCommand(EditorState& st, DrawingSurface& surface, Prompter& prompter, PictureHost& host,
                   const AskImportOptions& ask);

// Imports the drawing at `path`. A file that cannot be read, or a drawing
// too large, is reported and changes nothing; a replacement waits for the
// guard. Afterwards the picture is modified and, when replaced, has no file
// name and the caption of a new picture. True when the picture changed.
bool ImportPath(EditorState& st, DrawingSurface& surface, Prompter& prompter, PictureHost& host,
                const std::string& path, ImportOptions options);
