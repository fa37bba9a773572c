// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard pointer of the main view: keys in, the steps a mouse would
// make at the same pixels out. Space is the left button, held while held;
// Enter a left click; the menu key (Shift+F10) a right click; the arrows
// move one pixel, ten with Shift, and drag while Space is down.
#pragma once

#include <optional>
#include <vector>

#include "core/ports/input.h"

enum class PointerKey { Left, Right, Up, Down, Space, Enter, Menu };

class KeyPointer {
public:
    // The part of the client the pointer keeps to: x1..x2-1, y1..y2-1.
    void SetArea(int x1, int y1, int x2, int y2);
    // The mouse was seen at a client pixel: the pointer goes on from there.
    void MouseAt(int x, int y);
    // Forgets a held Space (the focus went elsewhere, taking the key's
    // release with it): nothing is handed on, as for a mouse whose release
    // went to another window.
    void LetGo() { spaceHeld_ = false; }

    // A key went down or up; `repeat` for the keyboard's own repeats. The
    // steps to hand on, in order; empty for a key it does not use.
    std::vector<PointerStep> Press(PointerKey key, ShiftState shift, bool repeat);
    std::vector<PointerStep> Release(PointerKey key, ShiftState shift, bool repeat);
    int X() const;
    int Y() const;
    bool SpaceHeld() const { return spaceHeld_; }

private:
    void Place();  // at the last mouse position, or the middle of the area
    int x1_ = 0, y1_ = 0, x2_ = 1, y2_ = 1;
    std::optional<int> x_, y_;
    bool spaceHeld_ = false;
};
