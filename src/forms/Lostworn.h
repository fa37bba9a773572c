// The warning "Opozorilo !" shown before an unsaved picture would be lost.
// Results: 1 save first, 5 go on without saving, 2 give up the command.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class Tlost : public QDialog {
    Q_OBJECT
public:
    static constexpr int ResultSave = 1;
    static constexpr int ResultGiveUp = 2;
    static constexpr int ResultGoOn = 5;

    explicit Tlost(QWidget* parent = nullptr);

    // Names the command that goes on: "&Odpri", "&Nova sl.", "&Izhod".
    void SetGoOnCaption(const QString& caption);

    QLabel* Label1() const { return label1_; }
    QLabel* Label2() const { return label2_; }
    QPushButton* Button1() const { return button1_; }  // "&Opusti"
    QPushButton* Button2() const { return button2_; }  // go on
    QPushButton* Button3() const { return button3_; }  // "&Shrani"

public slots:
    // Esc and the frame's close give up, like "&Opusti".
    void reject() override;

private:
    QLabel* label1_;
    QLabel* label2_;
    QPushButton* button3_;
    QPushButton* button2_;
    QPushButton* button1_;
};
