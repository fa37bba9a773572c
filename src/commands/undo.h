// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo of the picture's steps ("&Razveljavi", "&Ponovi").
#pragma once

#include <string>

#include "core/model/editor_state.h"
#include "core/ports/drawing_surface.h"
#include "core/ports/picture_host.h"

// A button is held or the axis of a solid is being picked: the picture is
// between two steps, so undo and redo wait until the gesture has ended.
bool InGesture(const EditorState& st);

// Each restores the committed record before (after) the step exactly, with
// the check mark of the orientation option following it, drops selected
// points that left, puts the figure in view and redraws. The angles stay.
// Refused, changing nothing, during a gesture or without a step.
void UndoCommand(EditorState& st, DrawingSurface& surface, PictureHost& host);
void RedoCommand(EditorState& st, DrawingSurface& surface, PictureHost& host);

// The menu texts, naming the step: "&Razveljavi: globina".
std::string UndoText(const History& history);
std::string RedoText(const History& history);
