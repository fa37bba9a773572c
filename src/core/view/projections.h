// SPDX-License-Identifier: GPL-3.0-or-later
// The front, side and top orthographic windows.
#pragma once

#include "core/model/editor_state.h"
#include "core/ports/drawing_surface.h"

// The scale of the "&Velikost" items "1:2", "1:3" and "1:4" (0, 1, 2);
// any other item keeps `current`.
double ProjectionScale(int item, double current);

// Draws `pic` into the three windows (Naris, Stranski, Tloris) with each
// window's current pen; clears nothing and changes no pen.
void DrawProjections(const EditorState& st, DrawingSurface& surface, const TSlika& pic);
