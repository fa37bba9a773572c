// SPDX-License-Identifier: GPL-3.0-or-later
// Taking back the last 3D effect: the counts go back to those saved when
// the effect began.
#pragma once

#include "core/model/editor_state.h"
#include "core/ports/drawing_surface.h"

// Restores the saved counts (kept within the record's capacities) and
// moves the counted lines that would reach a point no longer counted past
// the line count, keeping the order of the others.
void RemoveEffect(EditorState& st, DrawingSurface& surface);
