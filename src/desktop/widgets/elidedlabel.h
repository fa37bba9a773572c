// SPDX-License-Identifier: GPL-3.0-or-later
// A label that ends its text in "..." when it is narrower than the text, and
// then shows the whole text as its tool tip. text() stays whole, and so does
// what a screen reader reads.
#pragma once

#include <QLabel>

class ElidedLabel : public QLabel {
public:
    using QLabel::QLabel;
    bool Elided() const;

protected:
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent* e) override;
};
