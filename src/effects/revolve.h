// Solid of revolution ("Vrtenina"): turned copies of a profile about the
// horizontal axis y = AxisY, z = 0, with meridians and optional parallels.
#pragma once

#include <string>

#include "model/editor_state.h"
#include "model/env.h"

inline constexpr const char* StepsInvalidText = "Vnos v polju ST KORAKOV je nepravilen.";

// The profile is the whole figure; its own lines are replaced by the
// meridians (and parallels). `stepsText` is the step list's text; a step
// count above what fits is reduced and written back into it.
void RevolveFigure(EditorState& st, Env& env, std::string& stepsText, bool parallels);

// The profile is the selected points in selection order; the picture's
// lines stay and the new ones are appended.
void RevolveSelection(EditorState& st, Env& env, std::string& stepsText, bool parallels);
