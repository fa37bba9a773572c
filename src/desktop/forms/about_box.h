// SPDX-License-Identifier: GPL-3.0-or-later
// The about box "O programu".
#pragma once

#include <QDialog>

// Declares a dialog that creates its labels and button itself and hands them out through
// accessors. They belong to the dialog's widget tree and are deleted with it, so callers must not
// delete them or keep the pointers longer.
class QLabel;
class QPushButton;

class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

    QLabel* ProgramIcon() const { return programIcon_; }
    QLabel* ProductName() const { return productName_; }
    QLabel* Comments() const { return comments_; }
    QLabel* Version() const { return version_; }
    QLabel* Copyright() const { return copyright_; }
    QLabel* Licence() const { return licence_; }
    QPushButton* OKButton() const { return okButton_; }

private:
    QLabel* programIcon_;
    QLabel* productName_;
    QLabel* comments_;
    QLabel* version_;
    QLabel* copyright_;
    QLabel* licence_;
    QPushButton* okButton_;
};
