// SPDX-License-Identifier: GPL-3.0-or-later
// At start: the pictures that windows gone without saving left behind.
#pragma once

#include <string>

#include "core/model/editor_state.h"
#include "core/ports/drawing_surface.h"
#include "core/ports/picture_host.h"
#include "core/ports/prompter.h"
#include "storage/journals/recovery.h"

// Each journal in `folder` of a window that is gone is offered, newest
// first: "&Obnovi" takes its picture in as of its last complete step,
// unsaved and under its file's name, with its steps to undo; "&Zavrzi"
// removes it; a question closed unanswered keeps it for the next start.
// Once a picture has been taken in, the rest wait for the next start. An
// unreadable journal is reported and kept aside.
void OfferRecovery(EditorState& st, DrawingSurface& surface, Prompter& prompter, PictureHost& host,
                   const std::string& folder);

// The picture and steps of `journal` in the window, as "&Obnovi" takes them.
void TakeInRecovered(EditorState& st, DrawingSurface& surface, PictureHost& host, const recovery::Contents& journal);
