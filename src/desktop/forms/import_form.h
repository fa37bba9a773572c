// SPDX-License-Identifier: GPL-3.0-or-later
// The import dialog "Uvoz risbe": the drawing's size as in the file or
// fitted, and whether it replaces the picture or is added to it. The
// choices stay for the next import while the program runs.
#pragma once

#include <QDialog>

#include "commands/import_command.h"

class QCheckBox;
class QPushButton;
class RadioGroup;

class ImportForm : public QDialog {
    Q_OBJECT
public:
    explicit ImportForm(QWidget* parent = nullptr);

    // " Velikost ": 0 as in the file, 1 fitted.
    RadioGroup* SizeChoice() const { return sizeChoice_; }
    QCheckBox* AddToPictureCheck() const { return addToPictureCheck_; }  // "Dodaj k sliki"
    QPushButton* OkButton() const { return okButton_; }                  // OK
    QPushButton* CancelButton() const { return cancelButton_; }          // Preklici

    ImportOptions Options() const;

private:
    RadioGroup* sizeChoice_;
    QCheckBox* addToPictureCheck_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
};
