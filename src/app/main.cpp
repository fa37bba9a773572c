// SPDX-License-Identifier: GPL-3.0-or-later
// Ploskvar: a small interactive 3D wire-frame modeller.
#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "desktop/main_window/main_window.h"
#include "desktop/qt/fontwarmup.h"
#include "desktop/qt/languages.h"
#include "desktop/qt/termination.h"
#include "formats/import.h"
#include "storage/fileops.h"
#include "storage/journals/save_journal.h"

namespace {

// Input kinds beside the picture file: one AddInputKind call each. The
// batch modes pick the reader by the file's extension.
void RegisterInputKinds(bool fit)
{
    for (const char* ext : {"obj", "dxf"}) AddInputKind(ext, fit ? ReadDrawingFitted : ReadDrawing);
}

int RunWindow(int argc, char** argv, const CliRequest& request)
{
    if (!HasDisplay(request)) {
        std::fprintf(stderr, "%s\n", NoDisplayText);
        return 1;
    }
    UseSlovenianFormatsInTheCLocale();
    FontWarmUp fonts;
    QApplication app(argc, argv);
    QApplication::setApplicationName("Ploskvar");
    fonts.Wait();
    InstallTranslations();  // before the first form builds its texts
    MainWindow main;        // creates the projection windows after itself, the other forms when first used
    // What a save says from now on (a rollback, a save without a journal) is
    // shown by the window once it can, from whichever thread saved.
    SetSaveReport([&main](const std::string& text) {
        QMetaObject::invokeMethod(
            &main, [&main, text] { main.Prompts().Dlg().Information(text); }, Qt::QueuedConnection);
    });
    // Saves killed half way are undone before any picture is read.
    RollBackInterruptedSaves({});
    // Read before the window shows, so its first frame has the picture; a
    // refusal is shown once the window is up and leaves the empty picture.
    std::string error;
    const std::string path = request.inputs.empty() ? std::string{} : request.inputs.front();
    // A drawing is imported as a new unsaved picture, never opened as a
    // file that a save would write over.
    const bool drawing = IsDrawingPath(path);
    if (!path.empty() && !drawing) error = main.OpenAtStart(path);
    main.OfferRecoveryAfterTitle();
    TerminationSignals endSignals;
    QObject::connect(&endSignals, &TerminationSignals::Arrived, &main, &MainWindow::EndBySignal);
    main.show();
    if (drawing) QTimer::singleShot(0, &main, [&main, path, fit = request.fit] { main.ImportAtStart(path, fit); });
    if (!error.empty()) QTimer::singleShot(0, &main, [&main, error] { main.Prompts().Dlg().Error(error); });
    const int status = QApplication::exec();
    SetSaveReport({});
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    fileops::IgnoreFileSizeSignal();
    const CliRequest request = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    RegisterInputKinds(request.fit);
    if (request.mode == CliMode::Window) return RunWindow(argc, argv, request);
    return RunCommandLine(request);
}
