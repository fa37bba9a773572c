/*
 * Builds the settings dialog at a fixed size: two radio groups, each with its starting choice, and
 * an OK button. OK only closes the dialog through accept; the choices stay in the radio groups,
 * where readers fetch them through the accessors.
 */
#include "forms/Nastunit.h"

#include <QPushButton>
#include <QStyle>

#include "platform/radiogroup.h"

Tnastavitve::Tnastavitve(QWidget* parent)
    : QDialog(parent),
      radioGroup1_(new RadioGroup(this, " Velikost ", {"Uporabljaj listo", "Uporabljaj tipke"})),
      radioGroup2_(new RadioGroup(this, " Pravokotna proj. ",
                                  {"Obnavljaj med rotiranjem", "Obnavljaj le pred risanjem"})),
      bitBtn1_(new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", this))
{
    setObjectName("nastavitve");
    setWindowTitle("Nastavitve");
    setFixedSize(441, 185);

    radioGroup1_->setObjectName("RadioGroup1");
    radioGroup1_->setGeometry(20, 16, 185, 93);
    // Index 1 is the second caption, so the zoom starts on the buttons.
    radioGroup1_->SetItemIndex(1);

    radioGroup2_->setObjectName("RadioGroup2");
    radioGroup2_->setGeometry(212, 16, 217, 93);
    radioGroup2_->SetItemIndex(1);

    bitBtn1_->setObjectName("BitBtn1");
    bitBtn1_->setGeometry(176, 120, 89, 33);
    bitBtn1_->setDefault(true);
    connect(bitBtn1_, &QPushButton::clicked, this, &QDialog::accept);
}
