// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/forms/help_window.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTextCursor>
#include <QTextDocument>

#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <functional>
#include <utility>

#include "desktop/qt/languages.h"

// Finds the help page on disk and shows it in a text browser with a search field underneath.
// HelpFilePath supplies a path, ShowContents loads it and brings the window forward, and when that
// returns false MissingFileMessage gives the text to report. The constructor sets up the window
// shortcuts; F3, Shift+F3 and Enter in the field all end in FindNext.
HelpWindow::HelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this)), find_(new QLineEdit(this))
{
    setObjectName("Help");
    setWindowTitle(tr("Ploskvar - Pomoc"));
    // Reading the help must not keep the program alive, nor end it.
    setAttribute(Qt::WA_QuitOnClose, false);
    browser_->setObjectName("Browser");
    // Web links open in the system's browser instead of replacing the help page.
    browser_->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    layout->addWidget(find_);
    resize(640, 560);
    AddCloseKeys();
    AddFindKeys();
}

void HelpWindow::AddFindKeys()
{
    find_->setObjectName("Find");
    find_->setPlaceholderText(tr("Najdi v pomoci"));
    find_->setAccessibleName(tr("Najdi v pomoci"));
    find_->setClearButtonEnabled(true);
    // Stays hidden until the find shortcut, or a FindNext with nothing to search for, shows it.
    find_->hide();
    connect(find_, &QLineEdit::returnPressed, this, [this] { FindNext(); });
    // Each shortcut is an action of the window with window context, so it works whether the page
    // or the search field has the focus.
    auto key = [this](const QKeySequence& k, std::function<void()> act) {
        auto* a = new QAction(this);
        a->setShortcut(k);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        connect(a, &QAction::triggered, this, std::move(act));
    };
    key(QKeySequence::Find, [this] {
        find_->show();
        find_->setFocus(Qt::ShortcutFocusReason);
        // Typing then replaces the previous search text.
        find_->selectAll();
    });
    key(QKeySequence(Qt::Key_F3), [this] { FindNext(); });
    key(QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { FindNext(true); });
}

bool HelpWindow::FindNext(bool backward)
{
    const QString text = find_->text();
    // Without a search text F3 opens the field instead of searching, and reports no match.
    if (text.isEmpty()) {
        find_->show();
        find_->setFocus(Qt::ShortcutFocusReason);
        return false;
    }
    const QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    // A match becomes the browser's selection, so the next call continues from there.
    if (browser_->find(text, flags)) return true;
    // Round again from the other end.
    QTextCursor c = browser_->textCursor();
    // Forward searches restart at the top, backward ones at the end. If the text occurs nowhere,
    // the second search fails too and the cursor stays at that end.
    c.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
    browser_->setTextCursor(c);
    return browser_->find(text, flags);
}

void HelpWindow::AddCloseKeys()
{
    auto* close = new QAction(this);
    close->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)});
    close->setShortcutContext(Qt::WindowShortcut);
    addAction(close);
    connect(close, &QAction::triggered, this, &QWidget::close);
}

#ifndef PLOSKVAR_HELP_FROM_BIN
// Default used unless the build defines its own. It must be a string literal, because FindHelpFile
// joins it to its neighbours at compile time.
#define PLOSKVAR_HELP_FROM_BIN "../share/ploskvar"
#endif
#ifndef PLOSKVAR_HELP_DIR
#define PLOSKVAR_HELP_DIR "/usr/share/ploskvar"
#endif

QString HelpWindow::HelpPageName()
{
    // Asked anew on each call, so a change of language takes effect at the next lookup.
    return CurrentLanguage() == Language::English ? QStringLiteral("ploskvar_en.html")
                                                  : QStringLiteral("ploskvar.html");
}

QString HelpWindow::HelpFilePath() { return FindHelpFile(QCoreApplication::applicationDirPath()); }

QString HelpWindow::FindHelpFile(const QString& programDir)
{
    // Relative to the program first, so a moved or DESTDIR tree finds its own page.
    const QString page = HelpPageName();
    // In order of preference. For a program in /opt/p/bin the second place becomes
    // /opt/p/share/ploskvar once cleanPath has folded the "..".
    const QString places[] = {
        programDir + "/" + page,
        QDir::cleanPath(programDir + "/" PLOSKVAR_HELP_FROM_BIN "/" + page),
        QStringLiteral(PLOSKVAR_HELP_DIR "/") + page,
    };
    for (const QString& p : places)
        if (QFileInfo(p).isFile()) return p;
    // This path is not a file, so ShowContents refuses it and the message can name it.
    return places[0];
}

QString HelpWindow::MissingFileMessage(const QString& path)
{
    return tr("Datoteke s pomocjo ni mogoce najti: %1").arg(path);
}

bool HelpWindow::ShowContents(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile()) return false;
    const QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    if (browser_->source() == url)
        browser_->reload();  // the page may have changed on disk
    else
        browser_->setSource(url);
    // After the load, so that a page already open also returns to its top.
    browser_->verticalScrollBar()->setValue(0);
    browser_->horizontalScrollBar()->setValue(0);
    // show() alone would leave a minimized window minimized.
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
    return true;
}
