// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/forms/about_box.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/forms/title_box.h"
#include "desktop/widgets/closekey.h"

// Builds the whole about box in its constructor. The initializer list creates the child widgets,
// the body names and styles them, and a grid inside a sunken panel places the icon beside the
// text, with the OK button below the panel. Nothing is updated afterwards; clicking OK accepts the
// dialog.
AboutBox::AboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint),
      programIcon_(new QLabel(this)),
      productName_(new QLabel("Ploskvar", this)),
      comments_(new QLabel(tr("Interaktivni 3D zicni modelirnik"), this)),
      version_(new QLabel(tr("Razlicica 1.0"), this)),
      copyright_(new QLabel("Copyright (C) 2026 Ploskvar developers", this)),
      licence_(new QLabel(tr("Licenca GPLv3+: GNU GPL, razlicica 3 ali novejsa\n"
                             "<https://gnu.org/licenses/gpl.html>.\n"
                             "To je prosto programje: lahko ga spreminjate\n"
                             "in razsirjate. Brez kakrsnegakoli jamstva,\n"
                             "kolikor to dopusca zakon."),
                          this)),
      okButton_(new QPushButton(tr("OK"), this))
{
    setObjectName("AboutBox");
    setWindowTitle(tr("O programu"));
    AddCloseKey(this);

    programIcon_->setObjectName("ProgramIcon");
    programIcon_->setPixmap(WireCubeIcon(64));
    programIcon_->setFixedSize(64, 64);

    productName_->setObjectName("ProductName");
    QFont big = productName_->font();
    big.setBold(true);
    // Relative to the inherited font, so it follows the user's setting: 10 points become 16.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    productName_->setFont(big);
    comments_->setObjectName("Comments");
    version_->setObjectName("Version");
    // The licence goes below the designed lines, as --version prints it, in
    // small print so the box stays narrow.
    copyright_->setObjectName("Copyright");
    licence_->setObjectName("Licence");
    // The text has angle brackets, which automatic format detection could take for markup; plain
    // text shows them and keeps the line breaks.
    licence_->setTextFormat(Qt::PlainText);
    // Both labels share this font: 10 points become 8.5.
    QFont small = copyright_->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    copyright_->setFont(small);
    licence_->setFont(small);

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    auto* grid = new QGridLayout(panel);
    // The icon spans rows 0 to 2, beside the three lines of text.
    grid->addWidget(programIcon_, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(productName_, 0, 1);
    grid->addWidget(comments_, 1, 1);
    grid->addWidget(version_, 2, 1);
    grid->setRowMinimumHeight(3, 8);
    grid->addWidget(copyright_, 4, 1);
    grid->addWidget(licence_, 5, 1);
    grid->setHorizontalSpacing(16);

    okButton_->setObjectName("OKButton");
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    // Equal stretches on both sides keep the button centred.
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(buttons);
    // The dialog always takes its layout's preferred size, so longer translations or larger fonts
    // widen it, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
