// The import dialog "Uvoz risbe": the drawing's size as in the file or
// fitted, and whether it replaces the picture or is added to it. The
// choices stay for the next import while the program runs.
#pragma once

#include <QDialog>

#include "io/import_command.h"

class QCheckBox;
class QPushButton;
class RadioGroup;

class Tuvoz : public QDialog {
    Q_OBJECT
public:
    explicit Tuvoz(QWidget* parent = nullptr);

    // " Velikost ": 0 as in the file, 1 fitted.
    RadioGroup* RadioGroup1() const { return radioGroup1_; }
    QCheckBox* CheckBox1() const { return checkBox1_; }  // "Dodaj k sliki"
    QPushButton* BitBtn1() const { return bitBtn1_; }    // OK
    QPushButton* BitBtn2() const { return bitBtn2_; }    // Preklici

    ImportOptions Options() const;

private:
    RadioGroup* radioGroup1_;
    QCheckBox* checkBox1_;
    QPushButton* bitBtn1_;
    QPushButton* bitBtn2_;
};
