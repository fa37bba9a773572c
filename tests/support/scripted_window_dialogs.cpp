// SPDX-License-Identifier: GPL-3.0-or-later
#include "scripted_window_dialogs.h"

#include <QWidget>

// Hands the form to the script, which checks its objectName.
int ScriptedWindowDialogs::ShowModal(QWidget& form) { return Modal(form.objectName().toStdString(), form); }
