// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/widgets/radiogroup.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QRadioButton>
#include <QVBoxLayout>

RadioGroup::RadioGroup(QWidget* parent, const QString& caption, const QStringList& items)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this))
{
    // The caption is padded for the frame; a screen reader gets the words.
    setAccessibleName(caption.trimmed());
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* item = new QRadioButton(items[i], this);
        group_->addButton(item, i);
        layout->addWidget(item);
        items_.push_back(item);
        item->installEventFilter(this);
    }
    layout->addStretch();
    connect(group_, &QButtonGroup::idClicked, this, [this](int) { emit Click(); });
}

int RadioGroup::ItemIndex() const { return group_->checkedId(); }

void RadioGroup::SetItemIndex(int index)
{
    if (index >= 0 && index < Count()) {
        items_[static_cast<size_t>(index)]->setChecked(true);
        return;
    }
    // An exclusive group refuses to uncheck its last item.
    group_->setExclusive(false);
    for (QRadioButton* item : items_) item->setChecked(false);
    group_->setExclusive(true);
}

QRadioButton* RadioGroup::Item(int index) const
{
    return index >= 0 && index < Count() ? items_[static_cast<size_t>(index)] : nullptr;
}

bool RadioGroup::eventFilter(QObject* watched, QEvent* event)
{
    // Tab into the group lands on the chosen item, as arrow keys choose from there.
    if (event->type() == QEvent::FocusIn) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        QAbstractButton* chosen = group_->checkedButton();
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && chosen && chosen != watched) {
            chosen->setFocus(reason);
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}
