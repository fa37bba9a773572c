// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up to the first drawn frame, as a whole process: builds the real
// main window with silent dialogs (the title picture closes at once), shows
// it offscreen, runs the event loop until the drawing area has been painted
// after the first full redraw, and exits. With --bare it does the same for
// an empty QMainWindow, the least any Qt Widgets program pays.
// scripts/bench.sh times repeated runs of both.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>

#include <cstring>
#include <memory>

#include "bench_pictures.h"
#include "forms/main_window.h"
#include "platform/canvaswidget.h"

namespace {

// Ends the loop once `target` has been painted and `drawn` says so.
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget* target, std::function<bool()> drawn) : target_(target), drawn_(std::move(drawn))
    {
        target_->installEventFilter(this);
    }
    bool done = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == target_ && event->type() == QEvent::Paint && !done && drawn_()) {
            done = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }

private:
    QWidget* target_;
    std::function<bool()> drawn_;
};

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("Ploskvar");
    QTimer::singleShot(10000, &app, [] { QCoreApplication::exit(2); });  // never hang a script
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0) {
        QMainWindow w;
        w.resize(684, 460);
        FirstPaint probe(&w, [] { return true; });
        w.show();
        const int rc = QApplication::exec();
        return probe.done ? 0 : rc ? rc : 1;
    }
    MainWindow main(std::make_unique<bench::SilentDialogs>());
    // DrawMainView places the origin in the middle of the drawing area.
    FirstPaint probe(main.DrawArea, [&main] { return main.st.OriginX != 0 || main.st.OriginY != 0; });
    main.show();
    const int rc = QApplication::exec();
    return probe.done ? 0 : rc ? rc : 1;
}
