// Ploskvar: a small interactive 3D wire-frame modeller.
#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <string>
#include <vector>

#include "app/cli.h"
#include "forms/Mainunit.h"
#include "io/commands.h"

namespace {

// Input kinds beside the picture file: one AddInputKind call each, e.g.
// AddInputKind("obj", ReadObjPicture). The window and the batch modes
// both pick the reader by the file's extension.
void RegisterInputKinds() {}

int RunWindow(int argc, char** argv, const CliRequest& request)
{
    if (!HasDisplay(request)) {
        std::fprintf(stderr, "%s\n", NoDisplayText);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("Ploskvar");
    TMain main;  // creates the other forms after itself
    // Read before the window shows, so its first frame has the picture; a
    // refusal is shown once the window is up and leaves the empty picture.
    std::string error;
    if (!request.inputs.empty()) {
        const std::string& path = request.inputs.front();
        error = OpenPath(main.st, main, path, ReaderFor(path));
    }
    main.show();
    if (!error.empty()) QTimer::singleShot(0, &main, [&main, error] { main.Dlg().Error(error); });
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv)
{
    RegisterInputKinds();
    const CliRequest request = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (request.mode == CliMode::Window) return RunWindow(argc, argv, request);
    return RunCommandLine(request);
}
