// Depth extrusion ("Globina"): copies the figure along z and links each
// point to its copy.
#pragma once

#include <string>

#include "model/editor_state.h"
#include "model/env.h"

inline constexpr const char* DepthInvalidText = "Vnos v polju GLOBINA je nepravilen.";

// Copies the selected points (in selection order), or all points when none
// is selected, at z + depth; chains the copies and links every source point
// to its copy. Refuses a bad depth text or a picture without room, changing
// nothing.
void Extrude(EditorState& st, Env& env, const std::string& depthText);
