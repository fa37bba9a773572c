// SPDX-License-Identifier: GPL-3.0-or-later
// Depth extrusion ("Globina"): copies the figure along z and links each
// point to its copy.
#pragma once

#include <QCoreApplication>

#include <cstdint>
#include <optional>
#include <string>

#include "core/model/editor_state.h"
#include "core/ports/drawing_surface.h"
#include "core/ports/prompter.h"

inline constexpr const char* DepthInvalidText = QT_TRANSLATE_NOOP("Effects", "Vnos v polju GLOBINA je nepravilen.");

// The depth list's text as a depth (kept to 16 bits); nullopt after the
// message when it is not a whole number.
std::optional<int16_t> DepthFromText(Prompter& prompter, const std::string& depthText);

// Copies the selected points (in selection order), or all points when none
// is selected, at z + depth; chains the copies and links every source point
// to its copy. Refuses a picture without room, changing nothing.
void Extrude(EditorState& st, DrawingSurface& surface, Prompter& prompter, int16_t depth);
