/*
 * Builds the import dialog at fixed positions and turns its controls into ImportOptions. Both
 * buttons only close the dialog, with accept or reject. Options reads the controls whatever the
 * outcome, so a caller has to look at the dialog's result first.
 */
#include "forms/Uvozunit.h"

#include <QCheckBox>
#include <QPushButton>
#include <QStyle>

#include "platform/radiogroup.h"

Tuvoz::Tuvoz(QWidget* parent)
    : QDialog(parent),
      radioGroup1_(new RadioGroup(this, " Velikost ", {"Kot v datoteki", "Prilagodi velikosti"})),
      checkBox1_(new QCheckBox("Dodaj k sliki", this)),
      bitBtn1_(new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", this)),
      bitBtn2_(new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), "Preklici", this))
{
    setObjectName("uvoz");
    setWindowTitle("Uvoz risbe");
    setFixedSize(297, 173);

    radioGroup1_->setObjectName("RadioGroup1");
    radioGroup1_->setGeometry(12, 10, 273, 73);
    radioGroup1_->SetItemIndex(0);

    checkBox1_->setObjectName("CheckBox1");
    checkBox1_->setGeometry(20, 92, 257, 21);

    bitBtn1_->setObjectName("BitBtn1");
    bitBtn1_->setGeometry(52, 128, 89, 33);
    bitBtn1_->setDefault(true);
    bitBtn2_->setObjectName("BitBtn2");
    bitBtn2_->setGeometry(156, 128, 89, 33);
    connect(bitBtn1_, &QPushButton::clicked, this, &QDialog::accept);
    connect(bitBtn2_, &QPushButton::clicked, this, &QDialog::reject);
}

// The first value is true for index 1, "Prilagodi velikosti". The values fill ImportOptions by
// position, so their order must follow its members.
ImportOptions Tuvoz::Options() const
{
    return {radioGroup1_->ItemIndex() == 1, checkBox1_->isChecked()};
}
