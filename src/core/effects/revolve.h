// SPDX-License-Identifier: GPL-3.0-or-later
// Solid of revolution ("Vrtenina"): turned copies of a profile about the
// horizontal axis y = AxisY, z = 0, with meridians and optional parallels.
#pragma once

#include <QCoreApplication>

#include <optional>
#include <string>

#include "core/model/editor_state.h"
#include "core/ports/drawing_surface.h"
#include "core/ports/prompter.h"

inline constexpr const char* StepsInvalidText = QT_TRANSLATE_NOOP("Effects", "Vnos v polju ST KORAKOV je nepravilen.");

// The revolution button and menu: the axis is picked with the next left
// press in the main view (MouseDown then says PressOutcome::AxisPicked).
void StartAxisPicking(EditorState& st, DrawingSurface& surface);
// The revolution button raised without a pick.
void StopAxisPicking(EditorState& st, DrawingSurface& surface);

// What is turned: the whole figure when nothing is selected, else the
// selected points.
enum class RevolveProfile { Figure, Selection };
RevolveProfile ProfileOf(const EditorState& st);

// The step list's text as a step count for `profile`: a count above what
// fits is reduced, and `stepsText` then names the reduced count. Not a
// number, fewer than two steps, or an empty figure: nullopt after the
// message.
std::optional<int> StepsFromText(const EditorState& st, Prompter& prompter, RevolveProfile profile,
                                 std::string& stepsText);

// The profile is the whole figure; its own lines are replaced by the
// meridians (and parallels). `steps` from 2 to what fits (StepsFromText).
void RevolveFigure(EditorState& st, DrawingSurface& surface, Prompter& prompter, int steps, bool parallels);

// The profile is the selected points in selection order; the picture's
// lines stay and the new ones are appended. With nothing selected, as
// RevolveFigure.
void RevolveSelection(EditorState& st, DrawingSurface& surface, Prompter& prompter, int steps, bool parallels);

// RevolveFigure or RevolveSelection, as `profile` says.
void Revolve(EditorState& st, DrawingSurface& surface, Prompter& prompter, RevolveProfile profile, int steps,
             bool parallels);
