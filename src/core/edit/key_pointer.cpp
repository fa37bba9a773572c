// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/edit/key_pointer.h"

#include <algorithm>

namespace {

constexpr int FineStep = 1;
constexpr int ShiftStep = 10;

PointerStep Step(PointerStep::Kind kind, MouseButton button, ShiftState shift, int x, int y)
{
    PointerStep s;
    s.kind = kind;
    s.button = button;
    s.shift = shift;
    s.x = x;
    s.y = y;
    return s;
}

}  // namespace

void KeyPointer::SetArea(int x1, int y1, int x2, int y2)
{
    x1_ = x1;
    y1_ = y1;
    // The area is at least one pixel wide and high, which keeps the bounds of every clamp in
    // order: x1 = x2 = 5 gives x2_ = 6, and the pointer stays at 5.
    x2_ = std::max(x2, x1 + 1);
    y2_ = std::max(y2, y1 + 1);
    // x_ and y_ are always set together, so testing one answers for both.
    if (x_) {
        x_ = std::clamp(*x_, x1_, x2_ - 1);
        y_ = std::clamp(*y_, y1_, y2_ - 1);
    }
}

void KeyPointer::MouseAt(int x, int y)
{
    // A mouse outside the area leaves the last position as it was.
    if (x < x1_ || x >= x2_ || y < y1_ || y >= y2_) return;
    x_ = x;
    y_ = y;
}

void KeyPointer::Place()
{
    if (x_) return;
    x_ = (x1_ + x2_) / 2;
    y_ = (y1_ + y2_) / 2;
}

// Before the first placement this reports the middle without storing it, so a later SetArea still
// moves it.
int KeyPointer::X() const { return x_ ? *x_ : (x1_ + x2_) / 2; }
int KeyPointer::Y() const { return y_ ? *y_ : (y1_ + y2_) / 2; }

std::vector<PointerStep> KeyPointer::Press(PointerKey key, ShiftState shift, bool repeat)
{
    using K = PointerStep::Kind;
    // From here on x_ and y_ hold values, which the dereferences below rely on.
    Place();
    const int step = shift.shift ? ShiftStep : FineStep;
    int dx = 0, dy = 0;
    switch (key) {
        case PointerKey::Left: dx = -step; break;
        case PointerKey::Right: dx = step; break;
        case PointerKey::Up: dy = -step; break;
        case PointerKey::Down: dy = step; break;
        case PointerKey::Space:
            // The keyboard repeats a held key; the button is pressed once.
            if (repeat || spaceHeld_) return {};
            spaceHeld_ = true;
            return {Step(K::Down, MouseButton::Left, shift, *x_, *y_)};
        case PointerKey::Enter:
            // Space already holds the left button; a click now would send a second press, and its
            // release would end the drag early.
            if (spaceHeld_) return {};
            return {Step(K::Down, MouseButton::Left, shift, *x_, *y_), Step(K::Up, MouseButton::Left, shift, *x_, *y_)};
        case PointerKey::Menu:
            if (repeat) return {};
            return {Step(K::Down, MouseButton::Right, shift, *x_, *y_),
                    Step(K::Up, MouseButton::Right, shift, *x_, *y_)};
    }
    // At the edge a press still reports where the pointer is, as a mouse
    // pushed against the edge of the screen still moves.
    x_ = std::clamp(*x_ + dx, x1_, x2_ - 1);
    y_ = std::clamp(*y_ + dy, y1_, y2_ - 1);
    return {Step(K::Move, MouseButton::Left, shift, *x_, *y_)};
}

std::vector<PointerStep> KeyPointer::Release(PointerKey key, ShiftState shift, bool repeat)
{
    // Only a Space whose press was handed on gives a release, so after LetGo the late key-up
    // yields nothing.
    if (key != PointerKey::Space || repeat || !spaceHeld_) return {};
    spaceHeld_ = false;
    return {Step(PointerStep::Kind::Up, MouseButton::Left, shift, X(), Y())};
}
