// SPDX-License-Identifier: GPL-3.0-or-later
// "Premik izbranih tock": the three whole-number amounts of a typed move.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

class MoveForm : public QDialog {
    Q_OBJECT
public:
    explicit MoveForm(QWidget* parent = nullptr);

    QLineEdit* XField() const { return fields_[0]; }             // "x:"
    QLineEdit* YField() const { return fields_[1]; }             // "y:"
    QLineEdit* ZField() const { return fields_[2]; }             // "z:"
    QPushButton* OkButton() const { return okButton_; }          // "V redu", also Return
    QPushButton* CancelButton() const { return cancelButton_; }  // "Preklici"

    // Each field back to 0, the focus in x with its text selected.
    void Reset();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* fields_[3];
    QPushButton* okButton_;
    QPushButton* cancelButton_;
};
