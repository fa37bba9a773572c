// SPDX-License-Identifier: GPL-3.0-or-later
// The line, square and polygon tools: what a left press, a move with the
// button held and a left release do. Called by the mouse state machine.
// (mx, my) is the event position in picture units.
#pragma once

#include <cstdint>

#include "core/model/editor_state.h"
#include "core/ports/env.h"

// Chain of lines: a press starts a chain while FirstStep is set, every
// release appends one segment from the last point.
void LinePress(EditorState& st, Env& env, int16_t mx, int16_t my);
void LineMove(EditorState& st, Env& env, int x, int y);
void LineRelease(EditorState& st, Env& env, int16_t mx, int16_t my);

// Axis-parallel rectangle between press and release; the first corner waits
// in the free point slot after the last point.
void SquarePress(EditorState& st, Env& env, int16_t mx, int16_t my);
void SquareMove(EditorState& st, Env& env, int x, int y);
void SquareRelease(EditorState& st, Env& env, int16_t mx, int16_t my);

// Circle as a regular polygon in a square box on the press diagonal; the
// corner count is asked at the release.
void PolygonPress(EditorState& st, Env& env, int x, int y);
void PolygonMove(EditorState& st, Env& env, int x, int y);
void PolygonRelease(EditorState& st, Env& env);

// Erase the tool's rubber band: a gesture that ends without committing
// leaves the main view as it was before the press.
void LineCancel(EditorState& st, Env& env);
void SquareCancel(EditorState& st, Env& env);
void PolygonCancel(EditorState& st, Env& env);

// A shape tool's button raised: the drawn shapes are committed, the select
// tool returns and the view is centred on the figure again.
void RaiseShapeTool(EditorState& st, Env& env);

// "Picture full": the gesture ends and nothing is added.
void RefuseFull(EditorState& st, Env& env);
