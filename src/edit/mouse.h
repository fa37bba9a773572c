// The mouse state machine of the main view: press, move and release by tool.
#pragma once

#include <cstdint>

#include "model/editor_state.h"
#include "model/env.h"
#include "ports/input.h"

// Client pixels to picture units at the current origin and zoom (z is not
// touched: drawn points always lie at z = 0).
void ScreenToModel(const EditorState& st, int x, int y, int16_t& mx, int16_t& my);

void MouseDown(EditorState& st, Env& env, MouseButton button, ShiftState shift, int x, int y);
void MouseMove(EditorState& st, Env& env, ShiftState shift, int x, int y);
void MouseUp(EditorState& st, Env& env, MouseButton button, ShiftState shift, int x, int y);

// Rebuilds SelLines: every line touching a selected point, once, in
// selection order and then line order.
void CollectSelLines(EditorState& st);
