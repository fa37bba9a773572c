// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's dialogs: the neutral ones of the core, and its own
// forms shown modally. Only the desktop sees a form; the core asks typed
// questions (Prompter::AskUnsaved) that the window answers with a form.
#pragma once

#include "core/ports/dialogs.h"

class QWidget;

class WindowDialogs : public virtual Dialogs {
public:
    // Shows a form modally; its objectName says which one it is.
    virtual int ShowModal(QWidget& form) = 0;
};
