// SPDX-License-Identifier: GPL-3.0-or-later
#include "scripted_dialogs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Plays back a queue of expected dialogs in place of real ones. The Expect calls append steps, and
// each dialog shown asks Take for the front one, then turns its fields into the answer. Order
// matters across all kinds, so a save scripted before an input must also be shown before it.
// Failures go through one replaceable function; when that function returns, the dialog carries on
// as if cancelled or closed. Steps still queued at destruction are failures too.
void AbortReport(const std::string& what)
{
    std::fprintf(stderr, "scripted dialogs: %s\n", what.c_str());
    std::abort();
}

// One pointer shared by all instances, so a replacement also serves objects that already exist.
void (*failed)(const std::string&) = AbortReport;

}  // namespace

void ScriptedDialogs::SetFailureReport(void (*report)(const std::string& what)) { failed = report; }

ScriptedDialogs::~ScriptedDialogs()
{
    // The default report aborts at the first leftover step; a report that returns gets one call
    // for each.
    for (const Step& s : steps_) failed("scripted dialog never shown: " + s.kind);
}

void ScriptedDialogs::AnswerUnscripted(std::optional<std::string> file, std::optional<std::string> input)
{
    standing_ = true;
    standingFile_ = std::move(file);
    standingInput_ = std::move(input);
}

ScriptedDialogs::Step ScriptedDialogs::Make(std::string kind, std::optional<std::string> text, bool flag)
{
    Step s;
    s.kind = std::move(kind);
    s.text = std::move(text);
    s.flag = flag;
    return s;
}

void ScriptedDialogs::ExpectOpen(std::optional<std::string> path) { steps_.push_back(Make("open", std::move(path))); }
void ScriptedDialogs::ExpectSave(std::optional<std::string> path, bool extDiffers)
{
    // The flag holds a different choice per kind: extDiffers here, crop for an export.
    steps_.push_back(Make("save", std::move(path), extDiffers));
}
void ScriptedDialogs::ExpectPrint(std::function<std::unique_ptr<Printer>()> make)
{
    Step s = Make("print", std::nullopt);
    s.print = std::move(make);
    steps_.push_back(std::move(s));
}
void ScriptedDialogs::ExpectInput(std::optional<std::string> text) { steps_.push_back(Make("input", std::move(text))); }
void ScriptedDialogs::ExpectExport(std::optional<std::string> path, int view, bool crop)
{
    Step s = Make("export", std::move(path), crop);
    s.number = view;
    steps_.push_back(std::move(s));
}
void ScriptedDialogs::ExpectPreview(std::function<std::unique_ptr<Printer>()> make)
{
    Step s = Make("preview", std::nullopt);
    s.print = std::move(make);
    steps_.push_back(std::move(s));
}
void ScriptedDialogs::ExpectInformation(std::string text) { steps_.push_back(Make("info", std::move(text))); }
void ScriptedDialogs::ExpectError(std::string text) { steps_.push_back(Make("error", std::move(text))); }
void ScriptedDialogs::ExpectQuestion(std::optional<std::string> button)
{
    steps_.push_back(Make("question", std::move(button)));
}
void ScriptedDialogs::ExpectModal(std::string form, std::function<int(QWidget&)> act)
{
    Step s = Make("modal", std::move(form));
    s.act = std::move(act);
    steps_.push_back(std::move(s));
}
void ScriptedDialogs::ExpectModal(std::string form, int result)
{
    ExpectModal(std::move(form), [result](QWidget&) { return result; });
}

// Only the front step is compared, by kind. On a mismatch it stays queued: with "save" in front,
// an "open" fails and the "save" still waits. Callers must test the returned kind, since a step of
// another kind means there was no scripted answer.
ScriptedDialogs::Step ScriptedDialogs::Take(const std::string& kind, const std::string& what)
{
    log.push_back(kind + ":" + what);
    // Standing answers apply only once the script has run out; while steps remain, a wrong kind
    // still fails.
    if (standing_ && steps_.empty()) {
        const bool file = kind == "open" || kind == "save" || kind == "export";
        if (file && standingFile_) return Make(kind, standingFile_);
        if (kind == "input" && standingInput_) return Make(kind, standingInput_);
        // No dialog asks for this kind, so the caller falls through to its closed or cancelled
        // result.
        return Make("standing", std::nullopt);
    }
    if (steps_.empty() || steps_.front().kind != kind) {
        failed("unexpected dialog " + kind + " (" + what + "), expected " +
               (steps_.empty() ? std::string("none") : steps_.front().kind));
        return Make("unexpected", std::nullopt);
    }
    // Moved out first, because pop_front destroys the element.
    Step s = std::move(steps_.front());
    steps_.pop_front();
    return s;
}

static std::optional<ChosenFile> Chosen(const ScriptedDialogs&, const std::optional<std::string>& path, bool differs)
{
    if (!path) return std::nullopt;
    return ChosenFile{*path, differs};
}

std::optional<ChosenFile> ScriptedDialogs::OpenFile(const FileDialogSpec& request)
{
    lastFileSpec = request;
    Step s = Take("open", request.title);
    if (s.kind != "open") return std::nullopt;
    return Chosen(*this, s.text, false);
}

std::optional<ChosenFile> ScriptedDialogs::SaveFile(const FileDialogSpec& request)
{
    lastFileSpec = request;
    Step s = Take("save", request.title);
    if (s.kind != "save") return std::nullopt;
    return Chosen(*this, s.text, s.flag);
}

std::optional<ExportChoice> ScriptedDialogs::ExportFile(const FileDialogSpec& request)
{
    lastFileSpec = request;
    Step s = Take("export", request.title);
    if (s.kind != "export" || !s.text) return std::nullopt;
    // The faces choice as the dialog starts it.
    return ExportChoice{ChosenFile{*s.text, false}, s.number, s.flag, request.faces};
}

void ScriptedDialogs::PrintPreview(const std::function<void(Printer&)>& drawPage)
{
    Step s = Take("preview", "");
    if (s.kind != "preview" || !s.print) return;
    // Drawn twice, as a preview repaints: both pages must be the same.
    for (int i = 0; i < 2; ++i)
        if (auto printer = s.print()) drawPage(*printer);
}

std::unique_ptr<Printer> ScriptedDialogs::Print()
{
    Step s = Take("print", "");
    if (s.kind != "print" || !s.print) return nullptr;
    return s.print();
}

std::string ScriptedDialogs::InputBox(const std::string& caption, const std::string& prompt, const std::string& preset)
{
    Step s = Take("input", caption + "|" + prompt + "|" + preset);
    // Cancelling returns the preset, so a caller can't tell it from accepting the preset
    // unchanged.
    if (s.kind != "input" || !s.text) return preset;
    return *s.text;
}

int ScriptedDialogs::Question(const std::string& title, const std::string& text,
                              const std::vector<std::string>& buttons)
{
    Step s = Take("question", title + "|" + text);
    if (s.kind != "question" || !s.text) return -1;
    // The match is exact, including any "&". With buttons "&Da" and "&Ne", the text "&Ne" gives
    // index 1; -1 means no answer.
    const auto at = std::find(buttons.begin(), buttons.end(), *s.text);
    if (at == buttons.end()) {
        failed("the question has no button " + *s.text);
        return -1;
    }
    return static_cast<int>(at - buttons.begin());
}

// Compares the whole text; a step without text accepts whatever was shown.
void ScriptedDialogs::Check(const Step& s, const std::string& shown)
{
    if (s.text && *s.text != shown) failed(s.kind + " dialog showed \"" + shown + "\", expected \"" + *s.text + "\"");
}

void ScriptedDialogs::Information(const std::string& text)
{
    Step s = Take("info", text);
    if (s.kind == "info") Check(s, text);
}

void ScriptedDialogs::Error(const std::string& text)
{
    Step s = Take("error", text);
    if (s.kind == "error") Check(s, text);
}

int ScriptedDialogs::Modal(const std::string& name, QWidget& form)
{
    Step s = Take("modal", name);
    if (s.kind != "modal") return 2;
    // A wrong form name is reported, but if the report returns, the step's act still runs on this
    // form.
    Check(s, name);
    // The step has already left the queue, so dialogs opened from inside act take the steps after
    // it.
    return s.act ? s.act(form) : 2;
}
