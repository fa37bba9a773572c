// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/forms/import_form.h"

#include <QCheckBox>
#include <QPushButton>
#include <QStyle>

#include "desktop/widgets/radiogroup.h"

// Lays out the import dialog at fixed coordinates and turns its controls into ImportOptions.
// Options reads the controls at the moment of the call, so a caller asks after the dialog is
// accepted. Cancelling rejects the dialog without resetting anything, so changed choices are still
// there at its next showing.
ImportForm::ImportForm(QWidget* parent)
    : QDialog(parent),
      sizeChoice_(new RadioGroup(this, tr(" Velikost "), {tr("Kot v datoteki"), tr("Prilagodi velikosti")})),
      addToPictureCheck_(new QCheckBox(tr("Dodaj k sliki"), this)),
      okButton_(new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), tr("OK"), this)),
      cancelButton_(new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), tr("Preklici"), this))
{
    setObjectName("uvoz");
    setWindowTitle(tr("Uvoz risbe"));
    setFixedSize(297, 173);

    sizeChoice_->setObjectName("RadioGroup1");
    sizeChoice_->setGeometry(12, 10, 273, 73);
    // Selects "Kot v datoteki", so a new form asks for no fitting.
    sizeChoice_->SetItemIndex(0);

    addToPictureCheck_->setObjectName("CheckBox1");
    addToPictureCheck_->setGeometry(20, 92, 257, 21);

    okButton_->setObjectName("BitBtn1");
    okButton_->setGeometry(52, 128, 89, 33);
    okButton_->setDefault(true);
    cancelButton_->setObjectName("BitBtn2");
    cancelButton_->setGeometry(156, 128, 89, 33);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

// Item 1 is "Prilagodi velikosti"; with another index the first option is false.
ImportOptions ImportForm::Options() const { return {sizeChoice_->ItemIndex() == 1, addToPictureCheck_->isChecked()}; }
