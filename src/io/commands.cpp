// Open, save, new picture and close all pass the unsaved-changes guard
// first; a failed save inside the guard ends the command that asked.
#include "io/commands.h"

#include <algorithm>
#include <cctype>

#include "io/bitmap.h"
#include "io/export.h"
#include "io/picfile.h"
#include "io/print.h"
#include "model/record.h"
#include "ports/canvas.h"
#include "ports/dialogs.h"
#include "view/mainview.h"

namespace {

constexpr int LostSave = 1;
constexpr int LostGiveUp = 2;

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

void ShowFileName(EditorState& st, Env& env)
{
    env.SetCaption("Ploskvar: " + NameWithoutPath(st.FileName));
}

SaveOutcome RunSave(EditorState& st, Env& env)
{
    // The bitmap's extent is taken before the dialog, from the screen as it is.
    const BitmapExtent extent = FindExtent(st.Pic);
    const FileDialogSpec request{"Shrani sliko", "Ploskvar |*.3dg|Windows bitmap|*.bmp", "3dg",
                                 NameWithoutPath(st.FileName)};
    const auto chosen = env.Dlg().SaveFile(request);
    if (!chosen) return SaveOutcome::Cancelled;
    const SaveResult done = SavePath(st, env, chosen->path, chosen->extDiffers ? &extent : nullptr);
    if (done.outcome == SaveOutcome::Failed) env.Dlg().Error(done.error);
    return done.outcome;
}

// True when the command may go on. Saving from here repeats the warning
// until the picture is saved (a bitmap does not count) or the user decides.
bool PassGuard(EditorState& st, Env& env, const std::string& goOnCaption)
{
    while (st.Modified) {
        const int answer = env.AskLost(goOnCaption);
        if (answer == LostGiveUp) return false;
        if (answer != LostSave) return true;
        if (RunSave(st, env) == SaveOutcome::Failed) return false;
    }
    return true;
}

}  // namespace

std::string NameWithoutPath(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

SaveResult SavePath(EditorState& st, Env& env, const std::string& path, const BitmapExtent* bitmapExtent)
{
    st.FileName = path;
    if (bitmapExtent && IsBmpName(path)) {
        std::string error = ExportBitmap(st.Pic, *bitmapExtent, st.FileName);
        if (!error.empty()) return {SaveOutcome::Failed, std::move(error)};
        return {SaveOutcome::Bitmap, {}};
    }
    if (std::string error = WritePicture(st.FileName, st.Pic); !error.empty())
        return {SaveOutcome::Failed, std::move(error)};
    ShowFileName(st, env);
    st.Modified = false;
    return {SaveOutcome::Saved, {}};
}

void OpenCommand(EditorState& st, Env& env)
{
    const auto chosen = env.Dlg().OpenFile({"Odpri sliko", "Ploskvar|*.3dg", "3dg", ""});
    if (!chosen) return;
    if (!PassGuard(st, env, "&Odpri")) return;
    OpenFileCommand(st, env, chosen->path);
}

void OpenFileCommand(EditorState& st, Env& env, const std::string& path, PictureReader read)
{
    if (const std::string error = OpenPath(st, env, path, read); !error.empty()) {
        env.Dlg().Error(error);
        return;
    }
    RedrawAll(st, env);
}

std::string OpenPath(EditorState& st, Env& env, const std::string& path, PictureReader read)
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
    env.SetOrientCentred(st.Pic.OrientCentred == 1);
    ComputeCenter(st, env.OrientCentred());
    CenterView(st);
    ShowFileName(st, env);
    st.Modified = false;
    st.FirstStep = true;
    return {};
}

void SaveCommand(EditorState& st, Env& env) { RunSave(st, env); }

void NewPictureCommand(EditorState& st, Env& env)
{
    if (!PassGuard(st, env, "&Nova sl.")) return;
    Canvas& canvas = env.MainCanvas();
    const Pen callers = canvas.pen;
    canvas.pen.color = clWhite;
    canvas.pen.mode = PenMode::Copy;
    canvas.Rectangle(-1, -1, canvas.Width() + 1, canvas.Height() + 1);
    canvas.pen = callers;
    // Only the counts drop; the slots keep their contents.
    st.Pic.LineCount = 0;
    st.Pic.PointCount = 0;
    st.SelCount = 0;
    CommitPicture(st);
}

bool CloseQuery(EditorState& st, Env& env) { return PassGuard(st, env, "&Izhod"); }

void PrintCommand(EditorState& st, Env& env)
{
    const std::unique_ptr<Printer> printer = env.Dlg().Print();
    if (!printer) return;
    if (const std::string error = PrintPicture(st, *printer); !error.empty()) env.Dlg().Error(error);
}

namespace {

constexpr const char* ExportFilter = "Wavefront OBJ|*.obj|DXF|*.dxf|SVG|*.svg|PDF|*.pdf|PNG|*.png";

std::string WithoutExtension(const std::string& name)
{
    const auto dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

void ExportCommand(EditorState& st, Env& env)
{
    const FileDialogSpec request{"Izvozi sliko", ExportFilter, "obj", WithoutExtension(NameWithoutPath(st.FileName))};
    const auto choice = env.Dlg().ExportFile(request);
    if (!choice) return;
    const std::string& path = choice->file.path;
    const auto format = FormatOfPath(path);
    if (!format || *format == ExportFormat::Bmp) {
        env.Dlg().Error(UnknownExportText + NameWithoutPath(path));
        return;
    }
    ExportOptions options;
    options.view = static_cast<ViewKind>(std::clamp(choice->view, 0, 3));
    // Each view as its window shows it: the main view at its zoom, with
    // the window's pixels for a PNG; the projections at their scale.
    options.zoom = options.view == ViewKind::Main ? st.Zoom : st.OrthoScale;
    options.screen = &env.MainCanvas().Image();
    options.crop = choice->crop;
    if (const std::string error = ExportPicture(st.Pic, *format, options, path); !error.empty())
        env.Dlg().Error(error);
}

void PrintPreviewCommand(EditorState& st, Env& env)
{
    // The preview draws the page through the very routine printing uses.
    std::string error;
    env.Dlg().PrintPreview([&](Printer& printer) { error = PrintPicture(st, printer); });
    if (!error.empty()) env.Dlg().Error(error);
}
