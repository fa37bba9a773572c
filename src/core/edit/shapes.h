// SPDX-License-Identifier: GPL-3.0-or-later
// The line, square and polygon tools: what a left press, a move with the
// button held and a left release do. Called by the mouse state machine.
// (mx, my) is the event position in picture units.
#pragma once

#include <cstdint>

#include "core/model/editor_state.h"
#include "core/ports/drawing_surface.h"
#include "core/ports/prompter.h"

// Chain of lines: a press starts a chain while FirstStep is set, every
// release appends one segment from the last point.
void LinePress(EditorState& st, Prompter& prompter, int16_t mx, int16_t my);
void LineMove(EditorState& st, DrawingSurface& surface, int x, int y);
void LineRelease(EditorState& st, DrawingSurface& surface, Prompter& prompter, int16_t mx, int16_t my);

// Axis-parallel rectangle between press and release; the first corner waits
// in the free point slot after the last point.
void SquarePress(EditorState& st, Prompter& prompter, int16_t mx, int16_t my);
void SquareMove(EditorState& st, DrawingSurface& surface, int x, int y);
void SquareRelease(EditorState& st, DrawingSurface& surface, Prompter& prompter, int16_t mx, int16_t my);

// Circle as a regular polygon in a square box on the press diagonal; the
// corner count is asked at the release.
void PolygonPress(EditorState& st, Prompter& prompter, int x, int y);
void PolygonMove(EditorState& st, DrawingSurface& surface, int x, int y);
void PolygonRelease(EditorState& st, DrawingSurface& surface, Prompter& prompter);

// Erase the tool's rubber band: a gesture that ends without committing
// leaves the main view as it was before the press.
void LineCancel(EditorState& st, DrawingSurface& surface);
void SquareCancel(EditorState& st, DrawingSurface& surface);
void PolygonCancel(EditorState& st, DrawingSurface& surface);

// A shape tool's button raised: the drawn shapes are committed, the select
// tool returns and the view is centred on the figure again.
void RaiseShapeTool(EditorState& st, DrawingSurface& surface, Prompter& prompter);

// "Picture full": the gesture ends and nothing is added.
void RefuseFull(EditorState& st, Prompter& prompter);
