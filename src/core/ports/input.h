// SPDX-License-Identifier: GPL-3.0-or-later
// Mouse buttons and modifier keys as the editing code sees them.
#pragma once

enum class MouseButton { Left, Right, Middle };

struct ShiftState {
    bool shift = false;
    bool ctrl = false;
};
