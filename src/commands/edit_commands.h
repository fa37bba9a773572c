// SPDX-License-Identifier: GPL-3.0-or-later
// The menu "&Urejanje" around undo: select all, the clipboard's part of a
// picture (cut, copy, paste), the typed move, mirror and scale. Each
// change is one step of the history; the window only moves the bytes to
// and from the system clipboard.
#pragma once

#include <QCoreApplication>

#include <optional>
#include <string>
#include <string_view>

#include "core/model/editor_state.h"
#include "core/ports/drawing_surface.h"
#include "core/ports/prompter.h"
#include "formats/import.h"

// Our own clipboard type: the part with its exact 16-bit coordinates.
inline constexpr const char* SelectionMimeType = "application/x-ploskvar-selection";

inline constexpr const char* OutOfRangeText =
    QT_TRANSLATE_NOOP("Editing", "Tocke bi prisle izven obmocja od -32768 do 32767, zato ni bilo nic spremenjeno.");
inline constexpr const char* MoveXInvalidText = QT_TRANSLATE_NOOP("Editing", "Vnos v polju X je nepravilen.");
inline constexpr const char* MoveYInvalidText = QT_TRANSLATE_NOOP("Editing", "Vnos v polju Y je nepravilen.");
inline constexpr const char* MoveZInvalidText = QT_TRANSLATE_NOOP("Editing", "Vnos v polju Z je nepravilen.");
inline constexpr const char* FactorInvalidText = QT_TRANSLATE_NOOP("Editing", "Vnos v polju FAKTOR je nepravilen.");

enum class Axis3 { X, Y, Z };

// What each item can act on now; no item acts during a gesture.
bool CanSelectAll(const EditorState& st);  // the figure has a point
bool CanCopy(const EditorState& st);       // a figure point is selected (also cut)
bool CanMove(const EditorState& st);       // a point is selected, point 0 too
bool CanTransform(const EditorState& st);  // mirror and scale: the figure has a point

// Every figure point 1..PointCount selected, as a band around all of them
// selects; point 0 is not. Redraws; the picture does not change.
void SelectAll(EditorState& st, DrawingSurface& surface);

// The copied part: the selected figure points (in index order) as points
// 1..k of a picture and every line whose two ends are among them; point 0
// is the picture's own. PointCount 0 when no figure point is selected.
TSlika CopiedPart(const EditorState& st);

// The part in our clipboard type, and back: nothing when the bytes are not
// a whole part of ours that a picture can hold.
std::string EncodePart(const TSlika& part);
std::optional<TSlika> DecodePart(std::string_view bytes);
// The part as the OBJ export writes it, and an OBJ text read as "&Uvozi..."
// reads it (coordinates rounded as they are).
std::string PartObjText(const TSlika& part);
ImportResult PartFromObj(std::string_view text);

// Adds the part's points and lines after the picture's own, at the same
// picture coordinates, and selects the new points. A part the picture
// cannot hold is refused whole with PictureFullText. One step "lepljenje".
bool Paste(EditorState& st, DrawingSurface& surface, Prompter& prompter, const TSlika& part);
// CopiedPart, then the selected points go as "Zbrisi tocko" deletes them,
// in one step "izrez". The part is what the window puts on the clipboard.
std::optional<TSlika> Cut(EditorState& st, DrawingSurface& surface);

// The three fields of "Premik izbranih tock"; an invalid one is reported by
// its message and gives nothing.
struct Offset {
    int dx = 0, dy = 0, dz = 0;
};
std::optional<Offset> OffsetFromTexts(Prompter& prompter, const std::string& x, const std::string& y,
                                      const std::string& z);
// Every selected point moved by exactly the offset. A coordinate that would
// leave 16 bits refuses the whole move with OutOfRangeText.
bool MoveSelection(EditorState& st, DrawingSurface& surface, Prompter& prompter, Offset by);
// The selected figure points, or the whole figure with none selected,
// mirrored through point 0 across `axis` (that coordinate c -> 2 c0 - c).
bool Mirror(EditorState& st, DrawingSurface& surface, Prompter& prompter, Axis3 axis);
// The factor typed (a decimal, not 0); reported when invalid.
std::optional<double> FactorFromText(Prompter& prompter, const std::string& text);
// The same points scaled about point 0, each coordinate rounded by the one
// rounding rule; out of range refused as a move is.
bool Scale(EditorState& st, DrawingSurface& surface, Prompter& prompter, double factor);
