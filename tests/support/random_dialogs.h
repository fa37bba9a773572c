// SPDX-License-Identifier: GPL-3.0-or-later
// Dialogs that answer at random from a seeded generator, for long random
// runs of the real main window. Files are chosen inside one folder that
// holds good pictures and damaged ones; no real dialog is ever shown.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "commands/import_command.h"
#include "desktop/qt/window_dialogs.h"

class RandomDialogs : public WindowDialogs {
public:
    // `folder` must exist; the fixtures are written into it at once.
    RandomDialogs(uint64_t seed, std::string folder);
    ~RandomDialogs() override;

    // Each answer is reported here as one short line ("open -> short.3dg").
    std::function<void(const std::string&)> onAnswer;
    // Each file a save is told to write, before it is written.
    std::function<void(const ChosenFile&)> onSave;
    // Each file an open (or import) dialog chose.
    std::function<void(const ChosenFile&)> onOpen;
    // Each file an export is told to write, before it is written.
    std::function<void(const ExportChoice&)> onExport;
    // The import form's last answer: its options, or nothing when cancelled.
    std::optional<ImportOptions> importAnswer;

    int informations = 0;
    int errors = 0;
    int printsStarted = 0;
    // Things no real dialog could have done: an unknown form, a printer
    // used after its job ended. Empty while all is well.
    std::vector<std::string> problems;

    std::optional<ChosenFile> OpenFile(const FileDialogSpec& request) override;
    std::optional<ChosenFile> SaveFile(const FileDialogSpec& request) override;
    std::unique_ptr<Printer> Print() override;
    std::optional<ExportChoice> ExportFile(const FileDialogSpec& request) override;
    void PrintPreview(const std::function<void(Printer&)>& drawPage) override;
    std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& preset) override;
    void Information(const std::string& text) override;
    void Error(const std::string& text) override;
    int ShowModal(QWidget& form) override;

    const std::string& Folder() const { return folder_; }

private:
    struct Fixture {
        std::string name;                              // inside the folder
        std::function<void(const std::string&)> make;  // (re)creates it; null: leave as is
    };
    void MakeFixtures();
    void MakeDrawings();
    std::unique_ptr<Printer> RandomPrinter(const std::string& what, int kind);
    int Pick(int n);  // 0..n-1
    bool Chance(double p);
    void Answer(const std::string& line);
    std::string RandomNumberText(int lo, int hi);

    std::mt19937_64 rng_;
    std::string folder_;
    std::vector<Fixture> fixtures_;
    std::vector<Fixture> drawings_;   // what an import is offered
    std::vector<std::string> saved_;  // names written by saves, offered for opening
};
