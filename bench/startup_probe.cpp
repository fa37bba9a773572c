// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up to the first drawn frame, as a whole process: builds the real
// main window with silent dialogs (the title picture closes at once), shows
// it (offscreen unless QT_QPA_PLATFORM says otherwise), runs the event loop
// until the window's first frame, with the drawing area painted after the
// first full redraw, is painted whole and flushed to the window system, and
// exits. The references are shown and timed the same way: --bare an empty
// QMainWindow, the least any Qt Widgets program pays; --text one with a
// menu bar, a status text and a label, so that it loads the fonts and the
// style's text drawing as ours does. At the first frame the probe prints
// the wall clock in nanoseconds since the epoch (as `date +%s%N`), so the
// time from the launch to the first frame leaves out the exit.
// scripts/bench.sh times repeated runs of the three in turn.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "bench_pictures.h"
#include "desktop/main_window/main_window.h"
#include "desktop/qt/fontwarmup.h"
#include "desktop/qt/languages.h"
#include "desktop/widgets/canvaswidget.h"
#include "pairs.h"
#include "scripted_window_dialogs.h"

namespace {

// Ends the process at the first frame: the end of the first paint of
// `window` in which `target` was painted and `drawn` says so, flushed to the
// window system. The paint is done here, in the filter, to time its end: a
// window paints its widgets one after another, parents before children, so
// the target's paint event is the frame's start, not its end.
class FirstFrame : public QObject {
public:
    FirstFrame(QWidget* window, QWidget* target, std::function<bool()> drawn)
        : window_(window), target_(target), drawn_(std::move(drawn))
    {
        qApp->installEventFilter(this);
    }
    bool done = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (done) return false;
        if (watched == target_ && event->type() == QEvent::Paint && drawn_()) painted_ = true;
        // A window paints and flushes on its first exposure or on a later
        // update request.
        const bool paints =
            (watched == static_cast<QObject*>(window_->windowHandle()) && event->type() == QEvent::Expose) ||
            (watched == window_ && event->type() == QEvent::UpdateRequest);
        if (!paints) return false;
        const bool handled = watched->event(event);
        if (painted_) {
            done = true;
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            std::printf("%lld\n",
                        static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
            std::fflush(stdout);
            // The exit is not timed; ending here keeps a profile of the
            // process to what comes before the first frame.
            std::_Exit(0);
        }
        return handled;
    }

private:
    QWidget* window_;
    QWidget* target_;
    std::function<bool()> drawn_;
    bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window's settings and journal never go to the user's folders;
    // scripts/bench.sh gives folders of its own, so its runs pay nothing here.
    std::optional<bench::PrivateFolders> folders;
    if (!bench::PrivateFolders::Given()) folders.emplace();
    const bool bare = argc > 1 && std::strcmp(argv[1], "--bare") == 0;
    const bool text = argc > 1 && std::strcmp(argv[1], "--text") == 0;
    std::optional<FontWarmUp> fonts;
    if (!bare && !text) fonts.emplace();  // as the program does
    QApplication app(argc, argv);
    QApplication::setApplicationName("Ploskvar");
    QTimer::singleShot(10000, &app, [] { QCoreApplication::exit(2); });  // never hang a script
    if (bare || text) {
        QMainWindow w;
        w.resize(684, 460);
        QWidget* painted = &w;
        if (text) {
            for (const char* menu : {"&Datoteka", "&Urejanje", "&Pogled", "&3D efekti", "&Nastavitve", "Po&moc"})
                w.menuBar()->addMenu(QString::fromLatin1(menu));
            w.statusBar()->showMessage("Z levo tipko izberi tocko. Za dodajanje k izbranim tocam drzi Shift ali Ctrl.");
            painted = new QLabel("Ploskvar", &w);
            w.setCentralWidget(painted);
        }
        FirstFrame probe(&w, painted, [] { return true; });
        w.show();
        const int rc = QApplication::exec();
        return probe.done ? 0 : rc ? rc : 1;
    }
    fonts->Wait();
    InstallTranslations();  // as the program does before its first form
    MainWindow main(SilentWindowDialogs());
    // DrawMainView places the origin in the middle of the drawing area.
    FirstFrame probe(&main, main.DrawArea, [&main] { return main.st.OriginX != 0 || main.st.OriginY != 0; });
    main.show();
    const int rc = QApplication::exec();
    return probe.done ? 0 : rc ? rc : 1;
}
