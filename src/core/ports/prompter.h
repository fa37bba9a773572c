// SPDX-License-Identifier: GPL-3.0-or-later
// What the commands, the effects and the editing tell the user and ask:
// the status line, the dialogs and the unsaved-picture question.
#pragma once

#include <string>

class Dialogs;

// The unsaved-picture question's answers: save first, go on without
// saving, or give the command up.
enum class UnsavedAnswer { Save, GoOn, GiveUp };

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual void SetStatus(const std::string& text) = 0;
    virtual Dialogs& Dlg() = 0;
    // `goOnCaption` names the command that goes on without saving.
    virtual UnsavedAnswer AskUnsaved(const std::string& goOnCaption) = 0;
};
