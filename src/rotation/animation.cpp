#include "rotation/animation.h"

#include <numbers>

std::optional<int> RateInterval(int itemIndex)
{
    // 25, 15, 10, 5, 2 and 1 frames a second.
    constexpr int Intervals[] = {40, 67, 100, 200, 500, 1000};
    if (itemIndex < 0 || itemIndex >= static_cast<int>(std::size(Intervals))) return std::nullopt;
    return Intervals[itemIndex];
}

std::optional<double> StepAngle(int itemIndex)
{
    constexpr double pi = std::numbers::pi;
    // 10, 30, 45, 60 and 90 degrees.
    constexpr double Steps[] = {pi / 18, pi / 6, pi / 4, pi / 3, pi / 2};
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
