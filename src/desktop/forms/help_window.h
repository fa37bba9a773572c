// SPDX-License-Identifier: GPL-3.0-or-later
// The help window: the program's HTML help page in a browser of its own,
// always opened at the top, where the contents are. One instance is kept
// and shown again.
#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;
class QTextBrowser;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // The page of the interface's language.
    static QString HelpPageName();
    // The help page of this program: beside it in the build tree, else in
    // share/ploskvar of the tree it is installed in.
    static QString HelpFilePath();
    // The same search from a given program folder; when no page exists the
    // first place looked at, for the message.
    static QString FindHelpFile(const QString& programDir);
    // The text the main window reports when the page is missing.
    static QString MissingFileMessage(const QString& path);

    // Shows the page at its top and brings the window up; false, and the
    // window left as it was, when the file does not exist.
    bool ShowContents(const QString& path);

    QTextBrowser* Browser() const { return browser_; }
    // Ctrl+F shows it; Enter and F3 find the next place, Shift+F3 the one
    // before, from the end again after the last.
    QLineEdit* FindField() const { return find_; }
    bool FindNext(bool backward = false);

private:
    // Esc and Ctrl+W close the window.
    void AddCloseKeys();
    void AddFindKeys();
    QTextBrowser* browser_;
    QLineEdit* find_;
};
