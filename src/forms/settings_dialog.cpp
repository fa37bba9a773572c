/*
 * Lays out two choice groups side by side above an OK button, at fixed pixel positions, with item
 * index 1 set in both at the start. A click on OK closes the dialog as accepted.
 */
#include "forms/settings_dialog.h"

#include <QPushButton>
#include <QStyle>

#include "platform/radiogroup.h"

SettingsDialog::SettingsDialog(QWidget* parent)
    : QDialog(parent),
      zoomChoice_(new RadioGroup(this, " Velikost ", {"Uporabljaj listo", "Uporabljaj tipke"})),
      projectionRefreshChoice_(new RadioGroup(this, " Pravokotna proj. ",
                                  {"Obnavljaj med rotiranjem", "Obnavljaj le pred risanjem"})),
      okButton_(new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", this))
{
    setObjectName("nastavitve");
    setWindowTitle("Nastavitve");
    // The children sit at absolute positions, so this size must follow them: the right group ends
    // at 212 + 217 = 429, 12 pixels inside the edge.
    setFixedSize(441, 185);

    zoomChoice_->setObjectName("RadioGroup1");
    zoomChoice_->setGeometry(20, 16, 185, 93);
    zoomChoice_->SetItemIndex(1);

    projectionRefreshChoice_->setObjectName("RadioGroup2");
    projectionRefreshChoice_->setGeometry(212, 16, 217, 93);
    projectionRefreshChoice_->SetItemIndex(1);

    okButton_->setObjectName("BitBtn1");
    okButton_->setGeometry(176, 120, 89, 33);
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
}
