// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/forms/settings_dialog.h"
#include "desktop/widgets/closekey.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>

#include "desktop/widgets/radiogroup.h"

// Offers two settings as radio groups, whose selected items are themselves the stored choice.
// showEvent notes both items each time the dialog opens, and keyPressEvent puts them back on Esc
// before the dialog closes. Other ways of closing restore nothing, so the selection then stands.
SettingsDialog::SettingsDialog(QWidget* parent)
    : QDialog(parent),
      zoomChoice_(new RadioGroup(this, tr(" Velikost "), {tr("Uporabljaj listo"), tr("Uporabljaj tipke")})),
      projectionRefreshChoice_(new RadioGroup(this, tr(" Pravokotna proj. "),
                                              {tr("Obnavljaj med rotiranjem"), tr("Obnavljaj le pred risanjem")})),
      okButton_(new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), tr("OK"), this))
{
    setObjectName("nastavitve");
    setWindowTitle(tr("Nastavitve"));
    AddCloseKey(this);
    setFixedSize(441, 185);

    zoomChoice_->setObjectName("RadioGroup1");
    zoomChoice_->setGeometry(20, 16, 185, 93);
    // Both groups start at their second item, "Uporabljaj tipke" here.
    zoomChoice_->SetItemIndex(1);

    projectionRefreshChoice_->setObjectName("RadioGroup2");
    projectionRefreshChoice_->setGeometry(212, 16, 217, 93);
    projectionRefreshChoice_->SetItemIndex(1);

    okButton_->setObjectName("BitBtn1");
    okButton_->setGeometry(176, 120, 89, 33);
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);

    // Reading order: the left group, the right group, then the button below.
    setTabOrder(zoomChoice_, projectionRefreshChoice_);
    // Tab order is chained pair by pair, so this call continues the one before.
    setTabOrder(projectionRefreshChoice_, okButton_);
}

void SettingsDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Taken at every showing, so Esc undoes the changes of this opening and not earlier accepted
    // ones.
    shownChoices_ = {zoomChoice_->ItemIndex(), projectionRefreshChoice_->ItemIndex()};
}

void SettingsDialog::keyPressEvent(QKeyEvent* event)
{
    // Esc leaves the choices as they were when the dialog opened; closing
    // by the frame keeps them, as the OK button does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        zoomChoice_->SetItemIndex(shownChoices_[0]);
        projectionRefreshChoice_->SetItemIndex(shownChoices_[1]);
    }
    // QDialog rejects on Esc, so the choices are restored before this call; other keys pass
    // straight through.
    QDialog::keyPressEvent(event);
}
