// The front, side and top orthographic windows.
#pragma once

#include "model/editor_state.h"
#include "model/env.h"

// Draws `pic` into the three windows (Naris, Stranski, Tloris) with each
// window's current pen; clears nothing and changes no pen.
void DrawProjections(const EditorState& st, Env& env, const TSlika& pic);
