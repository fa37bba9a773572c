// SPDX-License-Identifier: GPL-3.0-or-later
// The end every 3D effect shares: centre, view, redraw, commit, one step.
#pragma once

#include "core/model/editor_state.h"
#include "core/ports/drawing_surface.h"

// ComputeCenter, CenterView and RedrawAll, then the picture is committed as
// step `kind` and marked modified.
void FinishEffect(EditorState& st, DrawingSurface& surface, StepKind kind);
