// SPDX-License-Identifier: GPL-3.0-or-later
// Open, save, new picture and close all pass the unsaved-changes guard
// first; a failed save inside the guard ends the command that asked.
#include "commands/file_commands.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cctype>

#include "core/faces/faces.h"
#include "core/model/record.h"
#include "core/ports/dialogs.h"
#include "core/ports/texts.h"
#include "core/raster/canvas.h"
#include "core/view/mainview.h"
#include "formats/bitmap.h"
#include "formats/export.h"
#include "formats/picfile.h"
#include "formats/print.h"
#include "formats/solid_export.h"

namespace {

bool IsBmpName(const std::string& path)
{
    const std::string name = NameWithoutPath(path);
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = name.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".bmp";
}

void ShowFileName(EditorState& st, PictureHost& host) { host.SetCaption("Ploskvar: " + NameWithoutPath(st.FileName)); }

// The name the picture itself goes by: after a bitmap export FileName is
// the bitmap's, and saving again should offer the picture file.
std::string PictureName(const EditorState& st)
{
    if (!IsBmpName(st.FileName)) return st.FileName;
    if (!st.PictureFileName.empty()) return st.PictureFileName;
    return st.FileName.substr(0, st.FileName.size() - 4) + ".3dg";
}

// The folder of `path` made absolute, or "" when it does not exist.
std::string ExistingFolderOf(const std::string& path)
{
    if (path.empty()) return {};
    const QFileInfo folder(QFileInfo(QString::fromStdString(path)).absolutePath());
    return folder.isDir() ? folder.absoluteFilePath().toStdString() : std::string{};
}

// Remembers the folder of a file chosen in a dialog.
void Chose(EditorState& st, const std::string& path)
{
    if (const std::string folder = ExistingFolderOf(path); !folder.empty()) st.LastFolder = folder;
}

SaveOutcome RunSave(EditorState& st, Prompter& prompter, PictureHost& host)
{
    // The bitmap's extent is taken before the dialog, from the screen as it is.
    const BitmapExtent extent = FindExtent(st.Pic);
    const FileDialogSpec request{QT_TRANSLATE_NOOP("FileDialogs", "Shrani sliko"),
                                 "Ploskvar |*.3dg|Windows bitmap|*.bmp", "3dg", SavePreset(st), DialogFolder(st)};
    const auto chosen = prompter.Dlg().SaveFile(request);
    if (!chosen) return SaveOutcome::Cancelled;
    Chose(st, chosen->path);
    const SaveResult done = SavePath(st, host, chosen->path, chosen->extDiffers ? &extent : nullptr);
    if (done.outcome == SaveOutcome::Failed) prompter.Dlg().Error(FileFailureText(chosen->path, done.error));
    return done.outcome;
}

// True when the command may go on. Saving from here repeats the warning
// until the picture is saved (a bitmap does not count) or the user decides.
bool PassGuard(EditorState& st, Prompter& prompter, PictureHost& host, const std::string& goOnCaption)
{
    while (st.Modified) {
        const UnsavedAnswer answer = prompter.AskUnsaved(goOnCaption);
        if (answer == UnsavedAnswer::GiveUp) return false;
        if (answer == UnsavedAnswer::GoOn) return true;
        if (RunSave(st, prompter, host) == SaveOutcome::Failed) return false;
    }
    return true;
}

}  // namespace

std::string FileFailureText(const std::string& path, const std::string& error)
{
    // Some errors already say which file.
    if (error.find(path) != std::string::npos) return error;
    return Tr("Commands", "Datoteka ") + path + ": " + error;
}

std::string NameWithoutPath(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DialogFolder(const EditorState& st)
{
    if (std::string f = ExistingFolderOf(PictureName(st)); !f.empty()) return f;
    if (!st.LastFolder.empty() && QFileInfo(QString::fromStdString(st.LastFolder)).isDir()) return st.LastFolder;
    return QDir::homePath().toStdString();
}

std::string SavePreset(const EditorState& st)
{
    const std::string name = NameWithoutPath(PictureName(st));
    if (name.empty()) return {};
    const std::string folder = DialogFolder(st);
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

SaveResult SavePath(EditorState& st, PictureHost& host, const std::string& path, const BitmapExtent* bitmapExtent)
{
    st.FileName = path;
    if (bitmapExtent && IsBmpName(path)) {
        std::string error = ExportBitmap(st.Pic, *bitmapExtent, st.FileName);
        if (!error.empty()) return {SaveOutcome::Failed, std::move(error)};
        return {SaveOutcome::Bitmap, {}};
    }
    if (std::string error = WritePicture(st.FileName, st.Pic); !error.empty())
        return {SaveOutcome::Failed, std::move(error)};
    st.PictureFileName = st.FileName;
    // Cleared first: the caption shows the unsaved mark as it stands.
    MarkSaved(st);
    ShowFileName(st, host);
    host.PictureFileUsed(st.FileName);
    return {SaveOutcome::Saved, {}};
}

void OpenCommand(EditorState& st, DrawingSurface& surface, Prompter& prompter, PictureHost& host)
{
    const auto chosen = prompter.Dlg().OpenFile(
        {QT_TRANSLATE_NOOP("FileDialogs", "Odpri sliko"), "Ploskvar|*.3dg", "3dg", "", DialogFolder(st)});
    if (!chosen) return;
    Chose(st, chosen->path);
    OpenFileGuarded(st, surface, prompter, host, chosen->path);
}

void OpenFileGuarded(EditorState& st, DrawingSurface& surface, Prompter& prompter, PictureHost& host,
                     const std::string& path)
{
    if (!PassGuard(st, prompter, host, Tr("Commands", "&Odpri"))) return;
    OpenFileCommand(st, surface, prompter, host, path);
}

void OpenFileCommand(EditorState& st, DrawingSurface& surface, Prompter& prompter, PictureHost& host,
                     const std::string& path, PictureReader read)
{
    if (const std::string error = OpenPath(st, surface, host, path, read); !error.empty()) {
        prompter.Dlg().Error(FileFailureText(path, error));
        return;
    }
    RedrawAll(st, surface);
}

std::string OpenPath(EditorState& st, DrawingSurface& surface, PictureHost& host, const std::string& path,
                     PictureReader read)
{
    st.FileName = path;

    // Read into a record of its own: a failed or refused open changes nothing.
    TSlika loaded;
    if (std::string error = read(st.FileName, loaded); !error.empty()) return error;

    st.Pic = loaded;
    CommitPicture(st);
    // Selected indices would refer to the old picture.
    st.SelCount = 0;
    st.SelLineCount = 0;
    host.SetOrientCentred(st.Pic.OrientCentred == 1);
    ComputeCenter(st, surface.OrientCentred());
    CenterView(st);
    st.PictureFileName = st.FileName;
    st.FirstStep = true;
    // An opened file cannot be undone: its history starts here.
    st.history.Reset(st.PicRef);
    MarkSaved(st);
    ShowFileName(st, host);
    host.PictureFileUsed(st.FileName);
    return {};
}

void SaveCommand(EditorState& st, Prompter& prompter, PictureHost& host) { RunSave(st, prompter, host); }

void QuickSaveCommand(EditorState& st, Prompter& prompter, PictureHost& host)
{
    if (st.PictureFileName.empty()) {
        RunSave(st, prompter, host);
        return;
    }
    const std::string path = st.PictureFileName;
    const SaveResult done = SavePath(st, host, path);
    if (done.outcome == SaveOutcome::Failed) prompter.Dlg().Error(FileFailureText(path, done.error));
}

void NewPictureCommand(EditorState& st, DrawingSurface& surface, Prompter& prompter, PictureHost& host)
{
    if (!PassGuard(st, prompter, host, Tr("Commands", "&Nova sl."))) return;
    BeginStep(st);
    Canvas& canvas = surface.MainCanvas();
    const Pen callers = canvas.pen;
    canvas.pen.color = clWhite;
    canvas.pen.mode = PenMode::Copy;
    canvas.Rectangle(-1, -1, canvas.Width() + 1, canvas.Height() + 1);
    canvas.pen = callers;
    // The not-xor cross-hair went with the clearing; the next mouse move
    // erases it where it was, so it must be there.
    if (surface.CrossHair() && (st.CrossX != -1 || st.CrossY != -1)) ToggleCrossHair(surface, st.CrossX, st.CrossY);
    // Only the counts drop; the slots keep their contents.
    st.Pic.LineCount = 0;
    st.Pic.PointCount = 0;
    st.SelCount = 0;
    EndStep(st, StepKind::NewPicture);
}

bool CloseQuery(EditorState& st, Prompter& prompter, PictureHost& host)
{
    return PassGuard(st, prompter, host, Tr("Commands", "&Izhod"));
}

void PrintCommand(EditorState& st, Prompter& prompter, const FaceLook& faces)
{
    const std::unique_ptr<Printer> printer = prompter.Dlg().Print();
    if (!printer) return;
    if (const std::string error = PrintPicture(st, *printer, faces); !error.empty()) prompter.Dlg().Error(error);
}

bool PassUnsavedGuard(EditorState& st, Prompter& prompter, PictureHost& host, const std::string& goOnCaption)
{
    return PassGuard(st, prompter, host, goOnCaption);
}

namespace {

constexpr const char* ExportFilter = "Wavefront OBJ|*.obj|DXF|*.dxf|SVG|*.svg|PDF|*.pdf|PNG|*.png|STL|*.stl|glTF|*.glb";
constexpr const char* SolidFilter = "STL|*.stl|glTF|*.glb|Wavefront OBJ|*.obj|DXF|*.dxf";

// The extension of the file name goes; dots in folder names stay.
std::string WithoutExtension(const std::string& path)
{
    const auto start = path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1;
    const auto dot = path.rfind('.');
    return dot == std::string::npos || dot <= start ? path : path.substr(0, dot);
}

}  // namespace

namespace {

void ExportWithDialog(EditorState& st, DrawingSurface& surface, Prompter& prompter, const char* filter,
                      const char* defaultExt, bool facesPreset)
{
    FileDialogSpec request{QT_TRANSLATE_NOOP("FileDialogs", "Izvozi sliko"), filter, defaultExt,
                           WithoutExtension(SavePreset(st)), DialogFolder(st)};
    request.faces = facesPreset;
    const auto choice = prompter.Dlg().ExportFile(request);
    if (!choice) return;
    const std::string& path = choice->file.path;
    const auto format = FormatOfPath(path);
    if (!format || *format == ExportFormat::Bmp || *format == ExportFormat::Picture) {
        prompter.Dlg().Error(Tr("Commands", UnknownExportText) + NameWithoutPath(path));
        return;
    }
    ExportOptions options;
    options.view = static_cast<ViewKind>(std::clamp(choice->view, 0, 3));
    // Each view as its window shows it: the main view at its zoom, with
    // the window's pixels for a PNG; the projections at their scale.
    options.zoom = options.view == ViewKind::Main ? st.Zoom : st.OrthoScale;
    const FaceLook shown = surface.Faces();
    options.faces = shown;
    options.faces.shown = choice->faces;
    // The window's pixels hold its faces; another choice is drawn anew.
    QImage screen;
    if (options.faces.Fills() == shown.Fills()) {
        screen = MainViewAtScaleOne(st, surface);
        options.screen = &screen;
    }
    options.crop = choice->crop;
    if (const std::string error = ExportPicture(st.Pic, *format, options, path); !error.empty()) {
        prompter.Dlg().Error(error);
        return;
    }
    const bool solid = *format == ExportFormat::Stl || *format == ExportFormat::Glb ||
                       ((*format == ExportFormat::Obj || *format == ExportFormat::Dxf) && options.faces.shown);
    const FaceSet& faces = FacesOf(st.Pic);
    if (solid && faces.Count() > 0 && !faces.Closed()) prompter.SetStatus(OpenSolidMessage(faces));
}

}  // namespace

void ExportCommand(EditorState& st, DrawingSurface& surface, Prompter& prompter)
{
    ExportWithDialog(st, surface, prompter, ExportFilter, "obj", surface.Faces().shown);
}

void ExportSolidCommand(EditorState& st, DrawingSurface& surface, Prompter& prompter)
{
    ExportWithDialog(st, surface, prompter, SolidFilter, "stl", true);
}

void PrintPreviewCommand(EditorState& st, Prompter& prompter, const FaceLook& faces)
{
    // The preview draws the page through the very routine printing uses.
    std::string error;
    prompter.Dlg().PrintPreview([&](Printer& printer) { error = PrintPicture(st, printer, faces); });
    if (!error.empty()) prompter.Dlg().Error(error);
}
