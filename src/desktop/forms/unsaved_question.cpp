// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/forms/unsaved_question.h"

#include "desktop/widgets/accessibles.h"

#include <QLabel>
#include <QPushButton>

// Builds a warning of fixed size whose three buttons each end the dialog through done() with their
// own result code, which exec() hands back to the caller. The go-on button is created without a
// caption, so SetGoOnCaption must be called before the question is shown. The caption stays until
// it is set again, which matters when one dialog object serves several commands.
UnsavedQuestion::UnsavedQuestion(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint),
      firstLineLabel_(new QLabel(tr("Slika ni spravljena. Nadaljevanje bo"), this)),
      secondLineLabel_(new QLabel(tr("povzrocilo izgubo slike."), this)),
      saveButton_(new QPushButton(tr("&Shrani"), this)),
      goOnButton_(new QPushButton(this)),
      giveUpButton_(new QPushButton(tr("&Opusti"), this))
{
    setObjectName("lost");
    setWindowTitle(tr("Opozorilo !"));
    // Read whole, as an alert, not as two labels.
    setProperty(AlertProperty, firstLineLabel_->text() + " " + secondLineLabel_->text());
    setFixedSize(329, 114);
    move(327, 229);

    firstLineLabel_->setObjectName("Label1");
    firstLineLabel_->setGeometry(48, 12, 235, 16);
    secondLineLabel_->setObjectName("Label2");
    secondLineLabel_->setGeometry(88, 36, 155, 16);

    saveButton_->setObjectName("Button3");
    saveButton_->setGeometry(28, 68, 89, 29);
    goOnButton_->setObjectName("Button2");
    goOnButton_->setGeometry(128, 68, 85, 29);
    giveUpButton_->setObjectName("Button1");
    giveUpButton_->setGeometry(224, 68, 81, 29);

    connect(saveButton_, &QPushButton::clicked, this, [this] { done(ResultSave); });
    connect(goOnButton_, &QPushButton::clicked, this, [this] { done(ResultGoOn); });
    connect(giveUpButton_, &QPushButton::clicked, this, [this] { done(ResultGiveUp); });
}

void UnsavedQuestion::SetGoOnCaption(const QString& caption) { goOnButton_->setText(caption); }

// The inherited reject() would return 0, which is none of the three results a caller tests for.
void UnsavedQuestion::reject() { done(ResultGiveUp); }
