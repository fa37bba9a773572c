// SPDX-License-Identifier: GPL-3.0-or-later
// Mouse buttons and modifier keys as the editing code sees them, and the
// steps a pointing source (the mouse or the keyboard pointer) hands on.
#pragma once

enum class MouseButton { Left, Right, Middle };

struct ShiftState {
    bool shift = false;
    bool ctrl = false;

    bool operator==(const ShiftState&) const = default;
};

// One press, move or release at a client pixel: both sources end in these,
// so the gesture code cannot tell them apart.
struct PointerStep {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Move;
    MouseButton button = MouseButton::Left;  // Down and Up only
    ShiftState shift;
    int x = 0, y = 0;

    bool operator==(const PointerStep&) const = default;
};
