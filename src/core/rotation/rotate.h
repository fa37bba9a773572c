// SPDX-License-Identifier: GPL-3.0-or-later
// Turning the picture about its orientation point in the x-y, x-z and y-z
// planes, always from the unturned reference, so steps never pile up
// rounding errors.
#pragma once

#include "core/model/editor_state.h"
#include "core/ports/drawing_surface.h"

// Points 1..PointCount of `pic` become those of `ref` turned about point 0
// of `pic` by the three angles (radians), stage by stage: x-y, then x-z,
// then y-z, each stored as 16-bit before the next reads it. Nothing else
// of `pic` changes.
void RotateFrom(const TSlika& ref, TSlika& pic, double angleXY, double angleXZ, double angleYZ);

// Pic := PicRef turned by the current angles; the previous frame (Pic as
// it was drawn) is erased and the new one drawn in the main view and, when
// `refreshProjections` is set, in the three projection windows.
void RotatePicture(EditorState& st, DrawingSurface& surface, bool refreshProjections);
