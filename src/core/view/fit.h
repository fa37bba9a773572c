// SPDX-License-Identifier: GPL-3.0-or-later
// "Pokazi vse": the whole figure brought back into the views.
#pragma once

#include <optional>

#include "core/model/editor_state.h"
#include "core/ports/drawing_surface.h"

// The figure has a point and no drag is under way.
bool CanFitAll(const EditorState& st);

// Pixels kept free between the figure and the edges of the drawing area.
constexpr int FitMargin = 8;

// The largest zoom of the list at which points 0..PointCount, centred by
// moving the view (PanX, PanY, as a drag of the view sets them), lie inside
// the main view's part of the drawing area with FitMargin to spare; the
// smallest zoom when none does. Its list index, or nothing for an empty
// picture. Pure: the state is not touched.
std::optional<int> FitZoomIndex(const EditorState& st, const DrawingLayout& lay);

// Applies FitZoomIndex: zoom and view move in the main view, and the centre
// the projection windows are placed on becomes the middle of the figure and
// the orientation point, at their scale. Redraws. Returns the list index to
// show, or nothing (an empty picture: nothing changes).
std::optional<int> FitAll(EditorState& st, DrawingSurface& surface);
