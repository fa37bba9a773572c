// SPDX-License-Identifier: GPL-3.0-or-later
// Dialogs answered from a script; anything not scripted fails the test,
// unless standing answers are given (the fuzz targets and benchmarks).
// Headless: the window's forms come in through ScriptedWindowDialogs.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ports/dialogs.h"

class QWidget;

class ScriptedDialogs : public virtual Dialogs {
public:
    ~ScriptedDialogs() override;

    // Where a failure goes: the tests' main makes it a test failure; by
    // default it is written to stderr and the program aborts.
    static void SetFailureReport(void (*report)(const std::string& what));

    // From now on a request with nothing scripted is answered, not failed:
    // file dialogs with `file` (cancelled when nullopt), the input box with
    // `input` (the preset when nullopt), the rest as if closed.
    void AnswerUnscripted(std::optional<std::string> file = std::nullopt,
                          std::optional<std::string> input = std::nullopt);

    // Answers, consumed in order. A missing answer fails the test.
    void ExpectOpen(std::optional<std::string> path);  // nullopt: cancelled
    void ExpectSave(std::optional<std::string> path, bool extDiffers = false);
    void ExpectPrint(std::function<std::unique_ptr<Printer>()> make);  // null make: cancelled
    void ExpectInput(std::optional<std::string> text);                 // nullopt: cancelled (preset returned)
    // nullopt: cancelled; `view` 0 main .. 3 top.
    void ExpectExport(std::optional<std::string> path, int view = 0, bool crop = false);
    // The preview draws its page on the printer `make` gives.
    void ExpectPreview(std::function<std::unique_ptr<Printer>()> make);
    void ExpectInformation(std::string text);
    void ExpectError(std::string text);
    // The question is answered with the button of that text ("&Obnovi");
    // nullopt: closed without an answer.
    void ExpectQuestion(std::optional<std::string> button);
    // `form` is the objectName of the form; `act` may change its controls
    // and returns the modal result.
    void ExpectModal(std::string form, std::function<int(QWidget&)> act);
    void ExpectModal(std::string form, int result);

    // What was asked, for checks: "open:title", "input:caption|prompt|preset", ...
    std::vector<std::string> log;
    // The request of the last file dialog shown.
    FileDialogSpec lastFileSpec;

    bool Done() const { return steps_.empty(); }

    std::optional<ChosenFile> OpenFile(const FileDialogSpec& request) override;
    std::optional<ChosenFile> SaveFile(const FileDialogSpec& request) override;
    std::unique_ptr<Printer> Print() override;
    std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& preset) override;
    void Information(const std::string& text) override;
    void Error(const std::string& text) override;
    std::optional<ExportChoice> ExportFile(const FileDialogSpec& request) override;
    void PrintPreview(const std::function<void(Printer&)>& drawPage) override;
    int Question(const std::string& title, const std::string& text, const std::vector<std::string>& buttons) override;

    // A form of the window shown modally, by its objectName.
    int Modal(const std::string& name, QWidget& form);

private:
    struct Step {
        std::string kind;
        std::optional<std::string> text;
        bool flag = false;
        int number = 0;
        std::function<int(QWidget&)> act;
        std::function<std::unique_ptr<Printer>()> print;
    };
    static Step Make(std::string kind, std::optional<std::string> text, bool flag = false);
    Step Take(const std::string& kind, const std::string& what);
    void Check(const Step& s, const std::string& shown);
    std::deque<Step> steps_;
    bool standing_ = false;
    std::optional<std::string> standingFile_, standingInput_;
};
