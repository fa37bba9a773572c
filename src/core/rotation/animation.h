// SPDX-License-Identifier: GPL-3.0-or-later
// The rotation controls' arithmetic: rate and step lists, scroll positions
// and the animation tick. The main window owns the timer and the controls.
#pragma once

#include <array>
#include <optional>

#include "core/model/editor_state.h"

// Timer interval (ms) for an item of the rate list; nullopt: no item
// chosen, keep the interval.
std::optional<int> RateInterval(int itemIndex);

// Angle (radians) for an item of the step list; nullopt: keep the step.
std::optional<double> StepAngle(int itemIndex);

// Scroll position in degrees to radians.
double PositionToAngle(int degrees);

// The three planes of the rotation page, in the order of its groups and
// scroll bars.
enum class Plane { XY = 0, XZ = 1, YZ = 2 };
double& PlaneAngle(EditorState& st, Plane plane);

// A rotation button: the plane's angle one step (AngleStep) up or down.
void StepPlane(EditorState& st, Plane plane, bool up);
// A scroll bar: the plane's angle at the bar's position in degrees.
void SetPlanePosition(EditorState& st, Plane plane, int degrees);

// One plane group: its "Ohranjaj" box and its scroll position.
struct PlaneDrive {
    bool keep;
    int position;
};

// One timer tick: each kept plane (x-y, x-z, y-z order) turns on by its
// scroll position in degrees. The caller then calls RotatePicture once.
void AnimationTick(EditorState& st, const std::array<PlaneDrive, 3>& planes);
