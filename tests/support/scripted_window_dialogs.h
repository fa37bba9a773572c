// SPDX-License-Identifier: GPL-3.0-or-later
// The scripted dialogs with the main window's forms: a form shown modally
// takes the next step of the same script, by its objectName.
#pragma once

#include <memory>

#include "desktop/qt/window_dialogs.h"
#include "scripted_dialogs.h"

class ScriptedWindowDialogs : public ScriptedDialogs, public WindowDialogs {
public:
    int ShowModal(QWidget& form) override;
};

// Dialogs and forms that answer nothing, as if each were closed at once
// (the window's benchmarks).
inline std::unique_ptr<ScriptedWindowDialogs> SilentWindowDialogs()
{
    auto dialogs = std::make_unique<ScriptedWindowDialogs>();
    dialogs->AnswerUnscripted();
    return dialogs;
}
