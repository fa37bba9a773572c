// SPDX-License-Identifier: GPL-3.0-or-later
// The main view's lines on a printer page, at the screen's zoom and offset.
#pragma once

#include "core/faces/look.h"

#include <QCoreApplication>

#include <array>
#include <cstdint>
#include <string>

#include "core/model/editor_state.h"
#include "core/ports/printer.h"

// Zoom-free, offset-free oblique positions of every point slot, kept apart
// from the picture's ScreenX/ScreenY so the main view's hit testing still
// sees where the points are on the screen.
struct PrintProjection {
    std::array<int16_t, MaxPoints + 1> x{};
    std::array<int16_t, MaxPoints + 1> y{};
};
PrintProjection ProjectForPrint(const TSlika& pic);

inline constexpr const char* PrinterInvalidText = QT_TRANSLATE_NOOP("Files", "Printer selected is not valid");

// One document with the lines of st.Pic. Returns "" or the printer's error.
// With faces filling, the faces are printed filled, farthest first, and
// the lines where the faces leave them, as the window shows them.
[[nodiscard]] std::string PrintPicture(const EditorState& st, Printer& printer, const FaceLook& look = {});
