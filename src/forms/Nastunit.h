// The settings dialog "Nastavitve": how the zoom is set (list or buttons)
// and whether the projection windows follow a rotation. The choices live in
// the radio groups for as long as the program runs; the main window reads
// them after the dialog closes and at every rotation step.
#pragma once

#include <QDialog>

class QPushButton;
class RadioGroup;

class Tnastavitve : public QDialog {
    Q_OBJECT
public:
    explicit Tnastavitve(QWidget* parent = nullptr);

    // " Velikost ": 0 zoom by the list, 1 by the buttons.
    RadioGroup* RadioGroup1() const { return radioGroup1_; }
    // " Pravokotna proj. ": 0 refresh during rotation, 1 only on a redraw.
    RadioGroup* RadioGroup2() const { return radioGroup2_; }
    QPushButton* BitBtn1() const { return bitBtn1_; }

private:
    RadioGroup* radioGroup1_;
    RadioGroup* radioGroup2_;
    QPushButton* bitBtn1_;
};
