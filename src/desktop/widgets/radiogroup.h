// SPDX-License-Identifier: GPL-3.0-or-later
// A framed group of radio items with a caption; at most one item is
// selected, and ItemIndex() is -1 while none is.
#pragma once

#include <QGroupBox>
#include <QStringList>

#include <vector>

class QButtonGroup;
class QRadioButton;

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(QWidget* parent, const QString& caption, const QStringList& items);

    int ItemIndex() const;
    // From code: no Click. Out of range (e.g. -1) selects nothing.
    void SetItemIndex(int index);

    int Count() const { return static_cast<int>(items_.size()); }
    QRadioButton* Item(int index) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // The user chose an item.
    void Click();

private:
    QButtonGroup* group_;
    std::vector<QRadioButton*> items_;
};
