// SPDX-License-Identifier: GPL-3.0-or-later
// The oblique main view and the common redraw.
#pragma once

#include <QImage>

#include "core/model/editor_state.h"
#include "core/ports/drawing_surface.h"

// Places the view, projects `pic` into its ScreenX/ScreenY and draws its
// lines (and markers) on the main canvas with the pen the caller set.
// While st.PartialDraw is set only the selection and SelLines are touched.
void DrawMainView(EditorState& st, DrawingSurface& surface, TSlika& pic);

// The view follows the figure centre from the next drawing on.
void CenterView(EditorState& st);

// Before the zoom becomes `newZoom`: places the view so that the picture
// point under (x, y) of the drawing area stays there, as drawing programs
// zoom by the wheel. At the view's middle of a centred figure the view
// stays centred, so the zoom gives the menu item's picture.
void KeepPointUnder(EditorState& st, const DrawingLayout& lay, int x, int y, double newZoom);

// Clears the main window and draws Pic; while the projection windows are
// shown, clears them and draws Pic there too. A shown cross-hair is put
// back, so the next mouse move erases exactly what is on the screen.
void RedrawAll(EditorState& st, DrawingSurface& surface);

// Clears the main window and draws Pic, and with `projections` clears the
// projection windows and draws it there; no cross-hair.
void RedrawFrame(EditorState& st, DrawingSurface& surface, bool projections);
// Clears the projection windows and draws Pic there.
void RedrawProjections(EditorState& st, DrawingSurface& surface);
// The main window's pixels as a screen of ratio 1 shows them, whatever the
// main canvas's scale: the window's PNG is the same file on every screen.
// At another scale the view is drawn at scale 1 for it and then again.
QImage MainViewAtScaleOne(EditorState& st, DrawingSurface& surface);

// Draws or erases the cross-hair through (x, y) in blue not-xor across the
// whole main canvas, leaving the pen as it was.
void ToggleCrossHair(DrawingSurface& surface, int x, int y);
