/*
 * Asks what to do with an unsaved picture and ends with one of three result codes, set by the
 * button handlers. Escape and closing the frame reach reject(), which gives the same code as the
 * give-up button. SetGoOnCaption has to run before the dialog is shown, since its middle button
 * starts without a text.
 */
#include "forms/Lostworn.h"

#include <QLabel>
#include <QPushButton>

Tlost::Tlost(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      label1_(new QLabel("Slika ni spravljena. Nadaljevanje bo", this)),
      label2_(new QLabel("povzrocilo izgubo slike.", this)),
      button3_(new QPushButton("&Shrani", this)),
      button2_(new QPushButton(this)),
      button1_(new QPushButton("&Opusti", this))
{
    setObjectName("lost");
    setWindowTitle("Opozorilo !");
    setFixedSize(329, 114);
    move(327, 229);

    label1_->setObjectName("Label1");
    label1_->setGeometry(48, 12, 235, 16);
    label2_->setObjectName("Label2");
    label2_->setGeometry(88, 36, 155, 16);

    button3_->setObjectName("Button3");
    button3_->setGeometry(28, 68, 89, 29);
    button2_->setObjectName("Button2");
    button2_->setGeometry(128, 68, 85, 29);
    button1_->setObjectName("Button1");
    button1_->setGeometry(224, 68, 81, 29);

    connect(button3_, &QPushButton::clicked, this, [this] { done(ResultSave); });
    connect(button2_, &QPushButton::clicked, this, [this] { done(ResultGoOn); });
    connect(button1_, &QPushButton::clicked, this, [this] { done(ResultGiveUp); });
}

void Tlost::SetGoOnCaption(const QString& caption) { button2_->setText(caption); }

// QDialog's own reject() would end with 0, which is none of the three results.
void Tlost::reject() { done(ResultGiveUp); }
