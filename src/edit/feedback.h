// Small helpers shared by the mouse handlers, the shape tools and the
// commands.
#pragma once

#include <algorithm>

#include "model/editor_state.h"
#include "model/env.h"

namespace edit {

inline bool ValidPoint(int p) { return p >= 0 && p <= MaxPoints; }
inline bool ValidLine(int i) { return i >= 1 && i <= MaxLines; }
// Counts may come from a file; loops never run past the arrays.
inline int PointCountOf(const TSlika& pic) { return std::clamp<int>(pic.PointCount, 0, MaxPoints); }
inline int LineCountOf(const TSlika& pic) { return std::clamp<int>(pic.LineCount, 0, MaxLines); }
inline int SelCountOf(const EditorState& st) { return std::clamp<int>(st.SelCount, 0, MaxPoints); }

// "Picture full": the gesture ends and nothing is added.
void RefuseFull(EditorState& st, Env& env);

}  // namespace edit
