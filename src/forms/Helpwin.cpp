/*
 * Shows the local help page in a window of its own and brings that window to the front.
 * ShowContents checks for the file before it touches the window, so a caller that gets false can
 * report MissingFileMessage while the window stays as it was.
 */
#include "forms/Helpwin.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

THelp::THelp(QWidget* parent) : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this))
{
    setObjectName("Help");
    setWindowTitle("Ploskvar - Pomoc");
    // Reading the help must not keep the program alive, nor end it.
    setAttribute(Qt::WA_QuitOnClose, false);
    browser_->setObjectName("Browser");
    browser_->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(640, 560);
}

QString THelp::HelpFilePath() { return QCoreApplication::applicationDirPath() + "/ploskvar.html"; }

QString THelp::MissingFileMessage(const QString& path)
{
    return "Datoteke s pomocjo ni mogoce najti: " + path;
}

bool THelp::ShowContents(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile()) return false;
    const QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    if (browser_->source() == url)
        browser_->reload();  // the page may have changed on disk
    else
        browser_->setSource(url);
    browser_->verticalScrollBar()->setValue(0);
    browser_->horizontalScrollBar()->setValue(0);
    // show() alone would leave a minimized window minimized, so it is restored first.
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
    return true;
}
