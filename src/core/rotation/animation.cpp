// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rotation/animation.h"

#include <numbers>

// Turns the choices made in the rotation controls into numbers and applies them to the three plane
// angles in EditorState. List indices become a timer interval or a step and degrees become
// radians; button steps, scroll positions and timer ticks then write through the reference
// PlaneAngle returns. Nothing is drawn here.
std::optional<int> RateInterval(int itemIndex)
{
    // 25, 15, 10, 5, 2 and 1 frames a second.
    constexpr int Intervals[] = {40, 67, 100, 200, 500, 1000};
    if (itemIndex < 0 || itemIndex >= static_cast<int>(std::size(Intervals))) return std::nullopt;
    return Intervals[itemIndex];
}

std::optional<double> StepAngle(int itemIndex)
{
    // 10, 30, 45, 60 and 90 degrees, each the nearest double to its radian
    // value; "30" is exactly the step the editor starts with.
    constexpr double Steps[] = {0.17453292519943295769, DefaultAngleStep, 0.78539816339744830962,
                                1.04719755119659774615, 1.57079632679489661923};
    if (itemIndex < 0 || itemIndex >= static_cast<int>(std::size(Steps))) return std::nullopt;
    return Steps[itemIndex];
}

double PositionToAngle(int degrees) { return degrees * std::numbers::pi / 180; }

double& PlaneAngle(EditorState& st, Plane plane)
{
    // YZ breaks out to the final return, so a value outside the enum also lands on AngleYZ.
    switch (plane) {
        case Plane::XY: return st.AngleXY;
        case Plane::XZ: return st.AngleXZ;
        case Plane::YZ: break;
    }
    return st.AngleYZ;
}

void StepPlane(EditorState& st, Plane plane, bool up)
{
    double& a = PlaneAngle(st, plane);
    a = up ? a + st.AngleStep : a - st.AngleStep;
}

void SetPlanePosition(EditorState& st, Plane plane, int degrees) { PlaneAngle(st, plane) = PositionToAngle(degrees); }

void AnimationTick(EditorState& st, const std::array<PlaneDrive, 3>& planes)
{
    for (Plane p : {Plane::XY, Plane::XZ, Plane::YZ}) {
        const PlaneDrive& drive = planes[static_cast<int>(p)];
        // Adds to the angle where SetPlanePosition replaces it: position 5 at a 40 ms interval
        // turns the plane 125 degrees a second.
        if (drive.keep) PlaneAngle(st, p) = PlaneAngle(st, p) + PositionToAngle(drive.position);
    }
}
