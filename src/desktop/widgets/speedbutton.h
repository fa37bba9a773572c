// SPDX-License-Identifier: GPL-3.0-or-later
// A 25 x 25 tool button with a glyph, a hint and a down state. Buttons with
// the same group index (> 0) and the same parent exclude each other; with
// "all up" allowed, clicking the down button raises it.
#pragma once

#include <QToolButton>

class SpeedButton : public QToolButton {
    Q_OBJECT
public:
    SpeedButton(QWidget* parent, int x, int y, const QString& hint, int groupIndex = 0, bool allowAllUp = false,
                int width = 25, int height = 25);

    int GroupIndex() const { return groupIndex_; }
    bool Down() const { return down_; }
    // From code: no Click. Going down raises the other buttons of the group.
    void SetDown(bool down);

signals:
    // After a user click has settled the down state (not for buttons of the
    // group raised by it).
    void Click();

private:
    void OnPressed();
    int groupIndex_;
    bool allowAllUp_;
    bool down_ = false;
};
