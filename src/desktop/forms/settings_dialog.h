// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialog "Nastavitve": how the zoom is set (list or buttons)
// and whether the projection windows follow a rotation. The choices live in
// the radio groups for as long as the program runs; the main window reads
// them after the dialog closes and at every rotation step.
#pragma once

#include <QDialog>

#include <array>

class QPushButton;
class RadioGroup;

class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit SettingsDialog(QWidget* parent = nullptr);

    // " Velikost ": 0 zoom by the list, 1 by the buttons.
    RadioGroup* ZoomChoice() const { return zoomChoice_; }
    // " Pravokotna proj. ": 0 refresh during rotation, 1 only on a redraw.
    RadioGroup* ProjectionRefreshChoice() const { return projectionRefreshChoice_; }
    QPushButton* OkButton() const { return okButton_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::array<int, 2> shownChoices_{1, 1};
    RadioGroup* zoomChoice_;
    RadioGroup* projectionRefreshChoice_;
    QPushButton* okButton_;
};
