// SPDX-License-Identifier: GPL-3.0-or-later
// The program's dialogs on Qt. The filter and default-extension rules are
// plain functions so they can be checked without showing anything.
#pragma once

#include <QCoreApplication>
#include <QString>

#include <memory>
#include <string>

#include "desktop/qt/folders.h"
#include "desktop/qt/window_dialogs.h"

class QFileDialog;
class QPrinter;
class QWidget;

// "Name|*.ext|Name|*.a;*.b" -> "Name (*.ext);;Name (*.a *.b)". Names lose
// surrounding blanks; a name without a pattern matches every file.
QString QtFileFilter(const std::string& filter);

// The extension of the last path component, without the dot ("" if none).
// A leading dot (".hidden") does not start an extension.
std::string FileExtension(const std::string& path);

// A name without an extension gets "." + defaultExt; extDiffers tells
// whether the final extension differs from defaultExt, ignoring case.
ChosenFile WithDefaultExt(const std::string& path, const std::string& defaultExt);

// Our texts for a file dialog's labels and buttons.
void SetFileDialogTexts(QFileDialog& dialog, bool save);
// The question before a file is written over: "&Da" replaces, "&Ne" goes
// back to the file dialog.
inline constexpr const char* ReplaceQuestion =
    QT_TRANSLATE_NOOP("Dialogs", "Datoteka %1 ze obstaja.\nJo zelite zamenjati?");

class QtDialogs : public WindowDialogs {
public:
    explicit QtDialogs(QWidget* parent);
    ~QtDialogs() override;

    std::optional<ChosenFile> OpenFile(const FileDialogSpec& request) override;
    std::optional<ChosenFile> SaveFile(const FileDialogSpec& request) override;
    std::unique_ptr<Printer> Print() override;
    std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& preset) override;
    void Information(const std::string& text) override;
    void Error(const std::string& text) override;
    int Question(const std::string& title, const std::string& text, const std::vector<std::string>& buttons) override;
    std::optional<ExportChoice> ExportFile(const FileDialogSpec& request) override;
    void PrintPreview(const std::function<void(Printer&)>& drawPage) override;
    int ShowModal(QWidget& form) override;

    // Where each file dialog starts and what it remembers; none by default.
    void SetFolderMemory(FolderMemory* folders) { folders_ = folders; }

private:
    std::optional<ChosenFile> RunFileDialog(const FileDialogSpec& request, bool save);
    void StartIn(QFileDialog& dialog, const FileDialogSpec& request) const;
    bool AskReplace(const std::string& path, const std::string& title);

    QWidget* parent_;
    FolderMemory* folders_ = nullptr;
    std::shared_ptr<QPrinter> printer_;  // kept so settings last between jobs
};
