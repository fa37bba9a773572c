// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/recovery_command.h"

#include "commands/file_commands.h"
#include "core/model/record.h"
#include "core/ports/dialogs.h"
#include "core/view/mainview.h"

void TakeInRecovered(EditorState& st, Env& env, const recovery::Contents& journal)
{
    // Replayed through the window's own history, so its journal has it all again.
    recovery::Replay(journal, st.history);
    st.Pic = DecodeRecord(st.history.Committed());
    CommitPicture(st);
    st.SelCount = 0;
    st.SelLineCount = 0;
    env.SetOrientCentred(st.Pic.OrientCentred == 1);
    // As after an undo: the record stays byte for byte, the view follows it.
    FindCenter(st);
    CenterView(st);
    st.FileName = st.PictureFileName = journal.name;
    st.FirstStep = true;
    FollowHistory(st);
    env.SetCaption(journal.name.empty() ? "Ploskvar" : "Ploskvar: " + NameWithoutPath(journal.name));
    RedrawAll(st, env);
}

void OfferRecovery(EditorState& st, Env& env, const std::string& folder)
{
    bool tookOne = false;
    for (recovery::Orphan& found : recovery::FindOrphans(folder)) {
        if (!found.readable) {
            const std::string aside = found.KeepAside();
            env.Dlg().Error(recovery::UnreadableText(aside.empty() ? found.Path() : aside));
            continue;
        }
        if (tookOne) continue;
        const std::string text = recovery::QuestionText(found.contents.name, found.contents.Changed());
        const int answer =
            env.Dlg().Question(recovery::QuestionTitle(), text, {recovery::RestoreButton(), recovery::DiscardButton()});
        if (answer == 1) found.Remove();
        if (answer != 0 || !PassUnsavedGuard(st, env, recovery::RestoreButton())) continue;
        TakeInRecovered(st, env, found.contents);
        // The window's own journal holds it all before the old one goes.
        if (HistoryLog* log = st.history.Log()) log->Flush();
        found.Remove();
        tookOne = true;
    }
}
