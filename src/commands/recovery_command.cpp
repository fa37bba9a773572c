// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/recovery_command.h"

#include "commands/file_commands.h"
#include "core/model/record.h"
#include "core/ports/dialogs.h"
#include "core/view/mainview.h"

void TakeInRecovered(EditorState& st, DrawingSurface& surface, PictureHost& host, const recovery::Contents& journal)
{
    // Replayed through the window's own history, so its journal has it all again.
    recovery::Replay(journal, st.history);
    st.Pic = DecodeRecord(st.history.Committed());
    CommitPicture(st);
    st.SelCount = 0;
    st.SelLineCount = 0;
    host.SetOrientCentred(st.Pic.OrientCentred == 1);
    // As after an undo: the record stays byte for byte, the view follows it.
    FindCenter(st);
    CenterView(st);
    st.FileName = st.PictureFileName = journal.name;
    st.FirstStep = true;
    FollowHistory(st);
    host.SetCaption(journal.name.empty() ? "Ploskvar" : "Ploskvar: " + NameWithoutPath(journal.name));
    RedrawAll(st, surface);
}

void OfferRecovery(EditorState& st, DrawingSurface& surface, Prompter& prompter, PictureHost& host,
                   const std::string& folder)
{
    bool tookOne = false;
    for (recovery::Orphan& found : recovery::FindOrphans(folder)) {
        if (!found.readable) {
            const std::string aside = found.KeepAside();
            prompter.Dlg().Error(recovery::UnreadableText(aside.empty() ? found.Path() : aside));
            continue;
        }
        if (tookOne) continue;
        const std::string text = recovery::QuestionText(found.contents.name, found.contents.Changed());
        const int answer = prompter.Dlg().Question(recovery::QuestionTitle(), text,
                                                   {recovery::RestoreButton(), recovery::DiscardButton()});
        if (answer == 1) found.Remove();
        if (answer != 0 || !PassUnsavedGuard(st, prompter, host, recovery::RestoreButton())) continue;
        TakeInRecovered(st, surface, host, found.contents);
        // The window's own journal holds it all before the old one goes.
        if (HistoryLog* log = st.history.Log()) log->Flush();
        found.Remove();
        tookOne = true;
    }
}
