// SPDX-License-Identifier: GPL-3.0-or-later
// Tool-bar commands on the selected points. Each one that changes the
// picture marks it unsaved.
#pragma once

#include "core/model/editor_state.h"
#include "core/ports/drawing_surface.h"
#include "core/ports/prompter.h"

// Joins the selected points into one open chain, in selection order.
void JoinSelected(EditorState& st, DrawingSurface& surface, Prompter& prompter);
// Removes every line whose two ends are different selected points.
void DeleteSelectedLines(EditorState& st, DrawingSurface& surface);
// Removes the selected figure points and every line touching a selected
// point; point 0 stays even when selected. Empties the selection.
void DeleteSelectedPoints(EditorState& st, DrawingSurface& surface);
// The same, as a step of `kind` (a cut is one).
void DeleteSelectedPoints(EditorState& st, DrawingSurface& surface, StepKind kind);
