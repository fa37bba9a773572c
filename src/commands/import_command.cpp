// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/import_command.h"

#include "commands/file_commands.h"
#include "core/ports/dialogs.h"
#include "core/ports/texts.h"
#include "core/view/mainview.h"
#include "formats/import.h"

void ImportCommand(EditorState& st, DrawingSurface& surface, Prompter& prompter, PictureHost& host,
                   const AskImportOptions& ask)
{
    const auto chosen = prompter.Dlg().OpenFile({ImportDialogTitle, ImportFilter, "obj", "", DialogFolder(st)});
    if (!chosen) return;
    const std::optional<ImportOptions> options = ask();
    if (!options) return;
    ImportPath(st, surface, prompter, host, chosen->path, *options);
}

bool ImportPath(EditorState& st, DrawingSurface& surface, Prompter& prompter, PictureHost& host,
                const std::string& path, ImportOptions options)
{
    // Read before the guard: a file that cannot be imported asks nothing.
    const ImportResult imported = ImportDrawing(path, options.fit);
    if (!imported.Ok()) {
        prompter.Dlg().Error(imported.error);
        return false;
    }

    if (options.add) {
        TSlika combined = st.Pic;
        if (const std::string error = AddDrawing(combined, imported.picture); !error.empty()) {
            prompter.Dlg().Error(error);
            return false;
        }
        BeginStep(st);
        st.Pic = combined;
        ComputeCenter(st, surface.OrientCentred());
        RedrawAll(st, surface);
        // The whole import is one step of the picture.
        EndStep(st, StepKind::Import);
        return true;
    }

    if (!PassUnsavedGuard(st, prompter, host, Tr("Commands", "&Uvozi"))) return false;
    BeginStep(st);
    st.Pic = imported.picture;
    // Selected indices would refer to the old picture.
    st.SelCount = 0;
    st.SelLineCount = 0;
    ComputeCenter(st, surface.OrientCentred());
    CenterView(st);
    RedrawAll(st, surface);
    // The whole import is one step of the picture.
    EndStep(st, StepKind::Import);
    // The drawing's file is never written: the next save asks for a name.
    st.FileName.clear();
    st.PictureFileName.clear();
    host.SetCaption("Ploskvar");
    // The picture has no file now: unsaved even when the drawing is the
    // figure it replaced, which the commit would not mark.
    SetModified(st, true);
    st.FirstStep = true;
    return true;
}
