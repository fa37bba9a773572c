// SPDX-License-Identifier: GPL-3.0-or-later
// An editable drop-down list with the events the editor relies on: the list
// opening, a key press (before the key takes effect) and a change of the
// text by the user. Changes made from code raise nothing.
#pragma once

#include <QComboBox>
#include <QStringList>

class ComboBox : public QComboBox {
    Q_OBJECT
public:
    ComboBox(QWidget* parent, int x, int y, int width, int height, const QStringList& items, const QString& text,
             bool editable = true);

    // The chosen entry, or -1 when the text is not the current entry's.
    int ItemIndex() const;
    void SetItemIndex(int index);
    QString Text() const { return currentText(); }
    void SetText(const QString& text);
    void showPopup() override;

signals:
    void DropDown();
    void KeyDown(int key);  // 13 for Enter
    void Change();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
