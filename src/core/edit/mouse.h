// SPDX-License-Identifier: GPL-3.0-or-later
// The mouse state machine of the main view: press, move and release by tool.
#pragma once

#include <cstdint>

#include "core/model/editor_state.h"
#include "core/ports/drawing_surface.h"
#include "core/ports/input.h"
#include "core/ports/prompter.h"

// Client pixels to picture units at the current origin and zoom (z is not
// touched: drawn points always lie at z = 0).
void ScreenToModel(const EditorState& st, int x, int y, int16_t& mx, int16_t& my);

// What a press leaves for the window to do: after the axis of a solid of
// revolution is picked (AxisY is set), the window builds the solid.
enum class PressOutcome { Nothing, AxisPicked };

PressOutcome MouseDown(EditorState& st, DrawingSurface& surface, Prompter& prompter, MouseButton button,
                       ShiftState shift, int x, int y);
void MouseMove(EditorState& st, DrawingSurface& surface, Prompter& prompter, ShiftState shift, int x, int y);
void MouseUp(EditorState& st, DrawingSurface& surface, Prompter& prompter, MouseButton button, ShiftState shift, int x,
             int y);
// Esc during a left-button gesture of the rubber band or a shape tool: the
// gesture ends as a release of another button ends it, nothing committed.
// A drag of points and axis picking are left alone.
void EscapeGesture(EditorState& st, DrawingSurface& surface);
