// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/undo.h"

#include "core/ports/texts.h"
#include "core/view/mainview.h"

namespace {

void Restore(EditorState& st, DrawingSurface& surface, PictureHost& host, const TSlika& record)
{
    // The picture goes in first: the steps below work on st.Pic, from the orientation mark and the
    // selection to the centre.
    st.Pic = record;
    CommitPicture(st);
    host.SetOrientCentred(st.Pic.OrientCentred == 1);
    DropStaleSelection(st);
    // The view follows the restored figure; point 0 stays where it was.
    FindCenter(st);
    CenterView(st);
    // Drawn only after the view has been centred, so the window shows the restored figure in its
    // new place.
    RedrawAll(st, surface);
    FollowHistory(st);
}

std::string Named(const char* verb, std::optional<StepKind> kind)
{
    std::string text = Tr("History", verb);
    // Without a step to name, the text is the translated verb alone.
    if (kind) text += ": " + Tr("History", StepName(*kind));
    return text;
}

}  // namespace

// The tool is tested as well as the button, because axis picking is a mode that lasts between
// clicks.
bool InGesture(const EditorState& st) { return st.Dragging || st.Tool == Tool::Axis; }

void UndoCommand(EditorState& st, DrawingSurface& surface, PictureHost& host)
{
    if (InGesture(st)) return;
    BeginStep(st);
    if (!st.history.CanUndo()) return;
    Restore(st, surface, host, st.history.Undo());
}

void RedoCommand(EditorState& st, DrawingSurface& surface, PictureHost& host)
{
    if (InGesture(st)) return;
    BeginStep(st);
    if (!st.history.CanRedo()) return;
    Restore(st, surface, host, st.history.Redo());
}

std::string UndoText(const History& history)
{
    // The macro only marks the literal for translation; Named looks it up at each call.
    return Named(QT_TRANSLATE_NOOP("History", "&Razveljavi"), history.UndoKind());
}
std::string RedoText(const History& history)
{
    return Named(QT_TRANSLATE_NOOP("History", "&Ponovi"), history.RedoKind());
}
