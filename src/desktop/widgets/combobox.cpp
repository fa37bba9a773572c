// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/widgets/combobox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

// Separates what the user does from what code does to a drop-down list. Change hangs on activated
// and textEdited, which Qt emits for the user's actions only, and the setters block the box's
// signals as well. The two overrides emit first and then hand on to Qt, so a listener acts before
// the list opens or the key works.
ComboBox::ComboBox(QWidget* parent, int x, int y, int width, int height, const QStringList& items, const QString& text,
                   bool editable)
    : QComboBox(parent)
{
    setGeometry(x, y, width, height);
    setEditable(editable);
    setInsertPolicy(QComboBox::NoInsert);
    addItems(items);
    SetText(text);
    connect(this, &QComboBox::activated, this, [this](int) { emit Change(); });
    if (lineEdit()) connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString&) { emit Change(); });
}

int ComboBox::ItemIndex() const
{
    const int i = currentIndex();
    // Typing can leave currentIndex on the old entry: with "10" chosen and "12" typed the texts
    // differ, which gives -1.
    return i >= 0 && itemText(i) == currentText() ? i : -1;
}

void ComboBox::SetItemIndex(int index)
{
    const QSignalBlocker block(this);
    setCurrentIndex(index);
}

void ComboBox::SetText(const QString& text)
{
    const QSignalBlocker block(this);
    const int i = findText(text);
    if (i >= 0) setCurrentIndex(i);
    if (isEditable()) {
        setEditText(text);
    } else if (i < 0) {
        // A fixed list cannot show a text it lacks, so no entry stays chosen.
        setCurrentIndex(-1);
    }
}

void ComboBox::showPopup()
{
    emit DropDown();
    QComboBox::showPopup();
}

void ComboBox::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ? 13 : event->key();
    emit KeyDown(key);
    QComboBox::keyPressEvent(event);
}
