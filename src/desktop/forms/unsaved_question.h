// SPDX-License-Identifier: GPL-3.0-or-later
// The warning "Opozorilo !" shown before an unsaved picture would be lost.
// Results: 1 save first, 5 go on without saving, 2 give up the command.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class UnsavedQuestion : public QDialog {
    Q_OBJECT
public:
    static constexpr int ResultSave = 1;
    static constexpr int ResultGiveUp = 2;
    static constexpr int ResultGoOn = 5;

    explicit UnsavedQuestion(QWidget* parent = nullptr);

    // Names the command that goes on: "&Odpri", "&Nova sl.", "&Izhod".
    void SetGoOnCaption(const QString& caption);

    QLabel* FirstLineLabel() const { return firstLineLabel_; }
    QLabel* SecondLineLabel() const { return secondLineLabel_; }
    QPushButton* GiveUpButton() const { return giveUpButton_; }  // "&Opusti"
    QPushButton* GoOnButton() const { return goOnButton_; }      // go on
    QPushButton* SaveButton() const { return saveButton_; }      // "&Shrani"

public slots:
    // Esc and the frame's close give up, like "&Opusti".
    void reject() override;

private:
    QLabel* firstLineLabel_;
    QLabel* secondLineLabel_;
    QPushButton* saveButton_;
    QPushButton* goOnButton_;
    QPushButton* giveUpButton_;
};
