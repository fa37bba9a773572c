// Open, save, new picture and close all pass the unsaved-changes guard
// first; a failed save inside the guard ends the command that asked.
#include "io/commands.h"

#include <algorithm>
#include <cctype>

#include "io/bitmap.h"
#include "io/picfile.h"
#include "io/print.h"
#include "model/record.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "view/mainview.h"

namespace {

constexpr int LostSave = 1;
constexpr int LostGiveUp = 2;

enum class SaveOutcome { Cancelled, Bitmap, Saved, Failed };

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
    st.FileName = chosen->path;

    if (chosen->extDiffers && IsBmpName(chosen->path)) {
        const std::string error = ExportBitmap(st.Pic, extent, st.FileName);
        if (!error.empty()) {
            env.Dlg().Error(error);
            return SaveOutcome::Failed;
        }
        return SaveOutcome::Bitmap;
    }

    const std::string error = WritePicture(st.FileName, st.Pic);
    if (!error.empty()) {
        env.Dlg().Error(error);
        return SaveOutcome::Failed;
    }
    ShowFileName(st, env);
    st.Modified = false;
    return SaveOutcome::Saved;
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

void OpenCommand(EditorState& st, Env& env)
{
    const auto chosen = env.Dlg().OpenFile({"Odpri sliko", "Ploskvar|*.3dg", "3dg", ""});
    if (!chosen) return;
    if (!PassGuard(st, env, "&Odpri")) return;
    st.FileName = chosen->path;

    // Read into a record of its own: a failed or refused open changes nothing.
    TSlika loaded;
    if (const std::string error = ReadPicture(st.FileName, loaded); !error.empty()) {
        env.Dlg().Error(error);
        return;
    }

    st.Pic = loaded;
    CommitPicture(st);
    // Selected indices would refer to the old picture.
    st.SelCount = 0;
    st.SelLineCount = 0;
    env.SetOrientCentred(st.Pic.OrientCentred == 1);
    ComputeCenter(st, env.OrientCentred());
    CenterView(st);
    RedrawAll(st, env);
    ShowFileName(st, env);
    st.Modified = false;
    st.FirstStep = true;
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
    // The not-xor cross-hair went with the clearing; the next mouse move
    // erases it where it was, so it must be there.
    if (env.CrossHair() && (st.CrossX != -1 || st.CrossY != -1)) ToggleCrossHair(env, st.CrossX, st.CrossY);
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
