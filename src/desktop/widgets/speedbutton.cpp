// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/widgets/speedbutton.h"

#include <QAbstractButton>

#include <algorithm>

SpeedButton::SpeedButton(QWidget* parent, int x, int y, const QString& hint, int groupIndex, bool allowAllUp, int width,
                         int height)
    : QToolButton(parent), groupIndex_(groupIndex), allowAllUp_(allowAllUp)
{
    setGeometry(x, y, width, height);
    setToolTip(hint);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(std::max(width - 4, 1), std::max(height - 4, 1)));
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(false);
    // Grouped buttons show their down state with the checked look; Qt's own
    // toggle is corrected in OnPressed, which owns the state.
    setCheckable(groupIndex_ > 0);
    connect(this, &QAbstractButton::clicked, this, [this] { OnPressed(); });
}

void SpeedButton::SetDown(bool down)
{
    if (groupIndex_ <= 0) return;  // a plain button has no down state
    if (down && parentWidget()) {
        for (SpeedButton* other : parentWidget()->findChildren<SpeedButton*>(Qt::FindDirectChildrenOnly)) {
            if (other != this && other->groupIndex_ == groupIndex_ && other->down_) {
                other->down_ = false;
                other->setChecked(false);
            }
        }
    }
    down_ = down;
    setChecked(down);
}

void SpeedButton::OnPressed()
{
    if (groupIndex_ > 0) {
        if (!down_)
            SetDown(true);
        else if (allowAllUp_)
            SetDown(false);
        else
            setChecked(true);  // undo Qt's toggle: the last down button stays down
    }
    emit Click();
}
