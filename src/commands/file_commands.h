// SPDX-License-Identifier: GPL-3.0-or-later
// The commands that touch whole pictures: open, save (and bitmap export),
// new picture, closing the main window, and printing.
#pragma once

#include <QCoreApplication>

#include <string>

#include "core/model/editor_state.h"
#include "core/ports/drawing_surface.h"
#include "core/ports/picture_host.h"
#include "core/ports/prompter.h"
#include "formats/bitmap.h"
#include "formats/picfile.h"

// "Odpiranje", "&Odpri"
void OpenCommand(EditorState& st, DrawingSurface& surface, Prompter& prompter, PictureHost& host);
// Opens `path` as the open command does after its dialog: the guard with
// "&Odpri" first (a dropped file, "&Zadnje slike").
void OpenFileGuarded(EditorState& st, DrawingSurface& surface, Prompter& prompter, PictureHost& host,
                     const std::string& path);
// "Shranjevanje", "&Shrani" (with the bitmap branch)
void SaveCommand(EditorState& st, Prompter& prompter, PictureHost& host);
// Ctrl+S: writes the picture straight to the picture file last opened or
// saved; without one, the save command with its dialog.
void QuickSaveCommand(EditorState& st, Prompter& prompter, PictureHost& host);
// "Nova slika", "&Nova slika"
void NewPictureCommand(EditorState& st, DrawingSurface& surface, Prompter& prompter, PictureHost& host);
bool CloseQuery(EditorState& st, Prompter& prompter, PictureHost& host);             // may the window close
void PrintCommand(EditorState& st, Prompter& prompter, const FaceLook& faces = {});  // "Izpis", "&Izpis"

// Reads a picture file into a record: "" or the text for the error box.
using PictureReader = std::string (*)(const std::string& path, TSlika& into);

// The doing half of the open command, without dialogs or drawing: FileName
// := path, then the picture is read, committed, centred and the caption
// set. Returns "" or the error text (the picture is then unchanged).
[[nodiscard]] std::string OpenPath(EditorState& st, DrawingSurface& surface, PictureHost& host, const std::string& path,
                                   PictureReader read = ReadPicture);
// OpenPath, its error in the error box, or the redraw: the open command
// after its dialog and guard, and a file named on the command line.
void OpenFileCommand(EditorState& st, DrawingSurface& surface, Prompter& prompter, PictureHost& host,
                     const std::string& path, PictureReader read = ReadPicture);

enum class SaveOutcome { Cancelled, Bitmap, Saved, Failed };
struct SaveResult {
    SaveOutcome outcome = SaveOutcome::Saved;
    std::string error;  // set when Failed
};
// The doing half of the save command: FileName := path, then a bitmap
// (when an extent is given and the name ends in .bmp) or the picture file;
// a saved picture sets the caption and clears Modified.
[[nodiscard]] SaveResult SavePath(EditorState& st, PictureHost& host, const std::string& path,
                                  const BitmapExtent* bitmapExtent = nullptr);

// "Iz&vozi...": asks the file, format, view and faces, then writes the
// export.
void ExportCommand(EditorState& st, DrawingSurface& surface, Prompter& prompter);
// The "Ploskev" page's export: the same dialog offering the solid formats
// (STL first), with the faces.
void ExportSolidCommand(EditorState& st, DrawingSurface& surface, Prompter& prompter);
// "Pre&dogled tiskanja...": the page printing would draw, in a preview.
void PrintPreviewCommand(EditorState& st, Prompter& prompter, const FaceLook& faces = {});

inline constexpr const char* UnknownExportText =
    QT_TRANSLATE_NOOP("Commands", "Neznana vrsta datoteke za izvoz (obj, dxf, svg, pdf, png, stl, glb): ");

// The error box of a failed open or save: "Datoteka NAME: " and the error,
// as the command line names the file it failed on; an error that already
// names it is left as it is.
std::string FileFailureText(const std::string& path, const std::string& error);

// The name after the last "/", as the caption shows it.
std::string NameWithoutPath(const std::string& path);

// Where the file dialogs start: the folder of the current file, else the
// folder last used in a file dialog, else the home folder; only folders
// that exist count.
std::string DialogFolder(const EditorState& st);
// The save dialog's preset: the picture's name (its .3dg name after a
// bitmap export) in DialogFolder.
std::string SavePreset(const EditorState& st);
// The unsaved-changes guard on its own, for commands beyond this file
// (import): true when the command may go on.
bool PassUnsavedGuard(EditorState& st, Prompter& prompter, PictureHost& host, const std::string& goOnCaption);
