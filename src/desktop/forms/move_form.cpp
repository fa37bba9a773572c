// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/forms/move_form.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// Builds a dialog with three text fields and two buttons, and manages their starting state. The
// amounts stay text in the fields, which callers reach through the accessors. Reset zeroes them,
// while showing the dialog moves just the focus and selection, so typed amounts remain until Reset
// is called.
MoveForm::MoveForm(QWidget* parent)
    : QDialog(parent),
      okButton_(new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), tr("V redu"), this)),
      cancelButton_(new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), tr("Preklici"), this))
{
    setObjectName("premik");
    setWindowTitle(tr("Premik izbranih tock"));
    auto* form = new QFormLayout;
    const char* names[] = {"XField", "YField", "ZField"};
    const QString labels[] = {tr("x:"), tr("y:"), tr("z:")};
    for (int i = 0; i < 3; ++i) {
        fields_[i] = new QLineEdit(this);
        fields_[i]->setObjectName(names[i]);
        // Gives screen readers the same name as the visible label.
        fields_[i]->setAccessibleName(labels[i]);
        form->addRow(labels[i], fields_[i]);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    okButton_->setObjectName("OkButton");
    cancelButton_->setObjectName("CancelButton");
    okButton_->setDefault(true);
    okButton_->setAutoDefault(true);
    // Spelled out as a chain: x, y, z, OK, Cancel.
    setTabOrder(fields_[0], fields_[1]);
    setTabOrder(fields_[1], fields_[2]);
    setTabOrder(fields_[2], okButton_);
    setTabOrder(okButton_, cancelButton_);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last because it writes to the fields created above.
    Reset();
}

void MoveForm::Reset()
{
    for (QLineEdit* f : fields_) f->setText("0");
    fields_[0]->setFocus();
    // With the text selected, the first digit typed replaces the 0.
    fields_[0]->selectAll();
}

void MoveForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Repeated at each showing, since the focus may have been left on a button; the values are
    // untouched.
    fields_[0]->setFocus();
    fields_[0]->selectAll();
}
