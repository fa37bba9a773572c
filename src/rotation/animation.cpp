#include "rotation/animation.h"

#include <numbers>

// Turns menu indexes into timer intervals and step angles, and changes the three plane angles in
// the editor state, by a step, to a set position or by a tick. All angles are held in radians;
// positions come in whole degrees and are converted on the way in.
std::optional<int> RateInterval(int itemIndex)
{
    // 25, 15, 10, 5, 2 and 1 frames a second.
    constexpr int Intervals[] = {40, 67, 100, 200, 500, 1000};
    if (itemIndex < 0 || itemIndex >= static_cast<int>(std::size(Intervals))) return std::nullopt;
    // Milliseconds per frame: 1000 / 15 is 66.7, rounded to 67.
    return Intervals[itemIndex];
}

std::optional<double> StepAngle(int itemIndex)
{
    // 10, 30, 45, 60 and 90 degrees, each the nearest double to its radian
    // value (pi / 6 worked out in doubles is one bit below the start value
    // of the step, and "30" must give exactly that).
    constexpr double Steps[] = {0.17453292519943295769, 0.52359877559829887308, 0.78539816339744830962,
                                1.04719755119659774615, 1.57079632679489661923};
    if (itemIndex < 0 || itemIndex >= static_cast<int>(std::size(Steps))) return std::nullopt;
    return Steps[itemIndex];
}

double PositionToAngle(int degrees) { return degrees * std::numbers::pi / 180; }

void AnimationTick(EditorState& st, const std::array<PlaneDrive, 3>& planes)
{
    double* angles[] = {&st.AngleXY, &st.AngleXZ, &st.AngleYZ};
    for (int i = 0; i < 3; ++i)
        if (planes[i].keep) *angles[i] = *angles[i] + PositionToAngle(planes[i].position);
}
