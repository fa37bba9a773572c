// Batch modes print one line per failed file on stderr and go on with the
// next; the exit status says whether any failed.
#include "app/cli.h"

#include <QCoreApplication>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "io/fileops.h"
#include "io/picfile.h"
#include "view/zoom.h"

namespace {

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::map<std::string, PictureReader>& InputKinds()
{
    static std::map<std::string, PictureReader> kinds;
    return kinds;
}

std::string Extension(const std::string& path)
{
    const std::string name = std::filesystem::path(path).filename().string();
    const auto dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? std::string{} : Lower(name.substr(dot + 1));
}

std::optional<ViewKind> ViewOfName(const std::string& name)
{
    if (name == "main") return ViewKind::Main;
    if (name == "naris") return ViewKind::Naris;
    if (name == "stranski") return ViewKind::Stranski;
    if (name == "tloris") return ViewKind::Tloris;
    return std::nullopt;
}

std::optional<double> ZoomOfText(const std::string& text)
{
    double z = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, z);
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    if (!(z >= MinZoom && z <= MaxZoom)) return std::nullopt;
    return z;
}

enum class QtOption { None, Flag, WithValue };

QtOption QtWindowOption(const std::string& arg)
{
    static const std::set<std::string> withValue = {"-platform", "-platformpluginpath", "-platformtheme", "-plugin",
                                                    "-display", "-style", "-stylesheet", "-qwindowgeometry",
                                                    "-qwindowtitle", "-qwindowicon", "-session"};
    static const std::set<std::string> flags = {"-reverse", "-nograb", "-dograb", "-sync"};
    if (withValue.count(arg)) return QtOption::WithValue;
    if (flags.count(arg)) return QtOption::Flag;
    return QtOption::None;
}

CliRequest Usage(std::string text)
{
    CliRequest r;
    r.mode = CliMode::Usage;
    r.usageError = std::move(text);
    return r;
}

// One progress line, rewritten in place, only for a person watching.
class Progress {
public:
    explicit Progress(std::size_t total) : total_(total), shown_(total > 1 && ::isatty(STDERR_FILENO)) {}
    ~Progress()
    {
        if (shown_ && drawn_) std::fputs("\r\033[K", stderr);
    }
    void Step(std::size_t done, const std::string& name)
    {
        if (!shown_) return;
        std::fprintf(stderr, "\r\033[K[%zu/%zu] %s", done, total_, name.c_str());
        std::fflush(stderr);
        drawn_ = true;
    }
    // A failure line goes on a line of its own.
    void Clear()
    {
        if (shown_ && drawn_) std::fputs("\r\033[K", stderr);
    }

private:
    std::size_t total_;
    bool shown_;
    bool drawn_ = false;
};

void Fail(Progress& progress, const std::string& line)
{
    progress.Clear();
    std::fprintf(stderr, "%s\n", line.c_str());
}

std::string JsonString(const std::string& s)
{
    std::string out = "\"";
    for (const unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

struct Box3 {
    int lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    bool empty = true;
};

Box3 BoundingBox(const TSlika& pic)
{
    Box3 b;
    const int n = PointCountOf(pic);
    for (int p = 1; p <= n; ++p) {
        const int c[3] = {pic.X[p], pic.Y[p], pic.Z[p]};
        for (int a = 0; a < 3; ++a) {
            b.lo[a] = b.empty ? c[a] : std::min(b.lo[a], c[a]);
            b.hi[a] = b.empty ? c[a] : std::max(b.hi[a], c[a]);
        }
        b.empty = false;
    }
    return b;
}

// Every batch mode runs on Qt Core alone: the exports draw with our own
// rasteriser and write their own text, so no platform plugin is loaded.
std::unique_ptr<QCoreApplication> MakeApplication()
{
    // Our own arguments are not Qt's to interpret.
    static int fakeArgc = 1;
    static char name[] = "ploskvar";
    static char* fakeArgv[] = {name, nullptr};
    return std::make_unique<QCoreApplication>(fakeArgc, fakeArgv);
}

int RunExport(const CliRequest& r)
{
    Progress progress(1);
    const std::string line = ConvertFile(r.inputs.front(), r.output, *r.format, r.options);
    if (line.empty()) return ExitOk;
    Fail(progress, line);
    return ExitFailed;
}

int RunExportDir(const CliRequest& r)
{
    std::error_code ec;
    std::filesystem::create_directories(r.output, ec);
    Progress progress(r.inputs.size());
    std::set<std::string> written;
    int status = ExitOk;
    for (std::size_t i = 0; i < r.inputs.size(); ++i) {
        const std::string& in = r.inputs[i];
        progress.Step(i + 1, in);
        const std::string out = (std::filesystem::path(r.output) /
                                 std::filesystem::path(in).filename().replace_extension(ExtensionOf(*r.format)))
                                    .string();
        // Two inputs of the same name would write one file twice.
        if (!written.insert(out).second) {
            Fail(progress, WriteFailure(out, "written already from an earlier input"));
            status = ExitFailed;
            continue;
        }
        if (const std::string line = ConvertFile(in, out, *r.format, r.options); !line.empty()) {
            Fail(progress, line);
            status = ExitFailed;
        }
    }
    return status;
}

int RunInfo(const CliRequest& r)
{
    Progress progress(r.inputs.size());
    int status = ExitOk;
    std::vector<std::string> objects;
    for (std::size_t i = 0; i < r.inputs.size(); ++i) {
        const std::string& in = r.inputs[i];
        progress.Step(i + 1, in);
        TSlika pic;
        if (const std::string error = ReaderFor(in)(in, pic); !error.empty()) {
            Fail(progress, ReadFailure(in, error));
            status = ExitFailed;
            continue;
        }
        if (r.json) {
            objects.push_back(InfoJson(in, pic));
        } else {
            progress.Clear();
            std::printf("%s\n", InfoLine(in, pic).c_str());
        }
    }
    progress.Clear();
    if (r.json) {
        std::string out = "[";
        for (std::size_t i = 0; i < objects.size(); ++i) out += (i ? ",\n " : "\n ") + objects[i];
        out += objects.empty() ? "]\n" : "\n]\n";
        std::fputs(out.c_str(), stdout);
    }
    return status;
}

}  // namespace

PictureReader ReaderFor(const std::string& path)
{
    const auto kind = InputKinds().find(Extension(path));
    return kind == InputKinds().end() ? ReadPicture : kind->second;
}

void AddInputKind(const std::string& ext, PictureReader read) { InputKinds()[Lower(ext)] = read; }

CliRequest ParseCommandLine(const std::vector<std::string>& args)
{
    CliRequest r;
    std::optional<ViewKind> view;
    std::optional<double> zoom;
    bool exportDir = false, info = false, exportOne = false;
    std::optional<std::string> formatName;

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::optional<std::string> inlineValue;
        if (arg.rfind("--", 0) == 0) {
            const auto eq = arg.find('=');
            if (eq != std::string::npos) {
                inlineValue = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
            }
        }
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) return inlineValue;
            if (i + 1 < args.size()) return args[++i];
            return std::nullopt;
        };
        if (arg == "--help" || arg == "-h") {
            r.mode = CliMode::Help;
            return r;
        }
        if (arg == "--version") {
            r.mode = CliMode::Version;
            return r;
        }
        if (arg == "--") {
            r.inputs.insert(r.inputs.end(), args.begin() + static_cast<long>(i) + 1, args.end());
            break;
        }
        if (arg == "--export" || arg == "--export-dir") {
            if (exportOne || exportDir || info) return Usage("only one of --export, --export-dir, --info");
            const auto v = value();
            if (!v || v->empty()) return Usage(arg + " needs a file or folder name");
            (arg == "--export" ? exportOne : exportDir) = true;
            r.output = *v;
        } else if (arg == "--info") {
            if (exportOne || exportDir) return Usage("only one of --export, --export-dir, --info");
            info = true;
        } else if (arg == "--format") {
            formatName = value();
            if (!formatName) return Usage("--format needs one of obj, dxf, svg, pdf, png, bmp");
        } else if (arg == "--view") {
            const auto v = value();
            view = v ? ViewOfName(*v) : std::nullopt;
            if (!view) return Usage("--view needs one of main, naris, stranski, tloris");
        } else if (arg == "--zoom") {
            const auto v = value();
            zoom = v ? ZoomOfText(*v) : std::nullopt;
            if (!zoom) return Usage("--zoom needs a number from 0.125 to 8");
        } else if (arg == "--json") {
            r.json = true;
        } else if (arg == "--fit") {
            r.fit = true;
        } else if (QtWindowOption(arg) != QtOption::None) {
            // Qt's own window options: QApplication takes them from argv.
            if (QtWindowOption(arg) == QtOption::WithValue) {
                const auto v = value();
                if (!v) return Usage(arg + " needs a value");
                if (arg == "-platform") r.qtPlatform = *v;
                if (arg == "-display") r.qtDisplayGiven = true;
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Usage("unknown option " + arg);
        } else {
            r.inputs.push_back(arg);
        }
    }

    const bool exporting = exportOne || exportDir;
    if ((view || zoom) && !exporting) return Usage("--view and --zoom go with --export or --export-dir");
    if (formatName && !exportDir) return Usage("--format goes with --export-dir");
    if (r.json && !info) return Usage("--json goes with --info");
    if (view) r.options.view = *view;
    if (zoom) r.options.zoom = *zoom;

    if (exportOne) {
        r.format = FormatOfPath(r.output);
        if (!r.format) return Usage("cannot tell the format of " + r.output + " (3dg, obj, dxf, svg, pdf, png, bmp)");
        if (r.inputs.size() != 1) return Usage("--export OUT takes one input picture");
        r.mode = CliMode::Export;
    } else if (exportDir) {
        if (!formatName) return Usage("--export-dir needs --format");
        r.format = FormatOfExtension(*formatName);
        if (!r.format) return Usage("unknown format " + *formatName + " (3dg, obj, dxf, svg, pdf, png, bmp)");
        if (r.inputs.empty()) return Usage("--export-dir needs input pictures");
        r.mode = CliMode::ExportDir;
    } else if (info) {
        if (r.inputs.empty()) return Usage("--info needs input pictures");
        r.mode = CliMode::Info;
    } else {
        if (r.inputs.size() > 1) return Usage("the window opens one picture; use --export-dir or --info for more");
        r.mode = CliMode::Window;
    }
    return r;
}

std::string ReadFailure(const std::string& path, const std::string& error)
{
    const std::string head = "ploskvar: " + path + ": ";
    if (error == fileops::ErrorText(ENOENT)) return head + "not found";
    if (error == fileops::ErrorText(fileops::ShortRead) || error == InvalidPictureText)
        return head + "not a picture (" + error + ")";
    return head + "cannot read (" + error + ")";
}

std::string WriteFailure(const std::string& path, const std::string& error)
{
    return "ploskvar: " + path + ": cannot write (" + error + ")";
}

std::string ConvertFile(const std::string& in, const std::string& out, ExportFormat format,
                        const ExportOptions& options)
{
    TSlika pic;
    if (const std::string error = ReaderFor(in)(in, pic); !error.empty()) return ReadFailure(in, error);
    std::error_code ec;
    if (std::filesystem::equivalent(in, out, ec)) return WriteFailure(out, "it is the input picture");
    if (const std::string error = ExportPicture(pic, format, options, out); !error.empty())
        return WriteFailure(out, error);
    return {};
}

std::string InfoLine(const std::string& path, const TSlika& pic)
{
    std::string line = path + ": " + std::to_string(pic.PointCount) + " points, " + std::to_string(pic.LineCount) +
                       " lines; saved " + std::to_string(pic.SavedPointCount) + " points, " +
                       std::to_string(pic.SavedLineCount) + " lines; box ";
    const Box3 b = BoundingBox(pic);
    if (b.empty) {
        line += "none";
    } else {
        const char* names = "xyz";
        for (int a = 0; a < 3; ++a) {
            line += a ? ", " : "";
            line += std::string(1, names[a]) + " " + std::to_string(b.lo[a]) + ".." + std::to_string(b.hi[a]);
        }
    }
    line += pic.OrientCentred == 1 ? "; orientation point centred" : "; orientation point free";
    return line;
}

std::string InfoJson(const std::string& path, const TSlika& pic)
{
    std::string o = "{\"file\": " + JsonString(path) + ", \"points\": " + std::to_string(pic.PointCount) +
                    ", \"lines\": " + std::to_string(pic.LineCount) +
                    ", \"savedPoints\": " + std::to_string(pic.SavedPointCount) +
                    ", \"savedLines\": " + std::to_string(pic.SavedLineCount) + ", \"box\": ";
    const Box3 b = BoundingBox(pic);
    if (b.empty) {
        o += "null";
    } else {
        o += "{\"min\": [" + std::to_string(b.lo[0]) + ", " + std::to_string(b.lo[1]) + ", " +
             std::to_string(b.lo[2]) + "], \"max\": [" + std::to_string(b.hi[0]) + ", " + std::to_string(b.hi[1]) +
             ", " + std::to_string(b.hi[2]) + "]}";
    }
    o += std::string(", \"orientCentred\": ") + (pic.OrientCentred == 1 ? "true" : "false") + "}";
    return o;
}

std::string VersionText()
{
    return "ploskvar 1.0\n"
           "Copyright (C) 2026 Ploskvar developers\n"
           "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

std::string HelpText()
{
    return "Usage: ploskvar [FILE.3dg | DRAWING.obj | DRAWING.dxf] [--fit]\n"
           "       ploskvar --export OUT [--view VIEW] [--zoom Z] [--fit] IN\n"
           "       ploskvar --export-dir DIR --format FORMAT [--view VIEW] [--zoom Z] IN.3dg...\n"
           "       ploskvar --info [--json] IN.3dg...\n"
           "\n"
           "Without options the window opens, with FILE.3dg opened in it, or the\n"
           "drawing imported as a new unsaved picture.\n"
           "\n"
           "IN is a picture (.3dg) or a line drawing (.obj, .dxf) read as a picture:\n"
           "coordinates rounded as they are, or with --fit scaled so the largest\n"
           "extent is 400 units, centred on the origin.\n"
           "\n"
           "  --export OUT       write IN as OUT, in the format of its extension:\n"
           "                     3dg (a picture file), obj, dxf (3D points and lines),\n"
           "                     svg, pdf (vector lines of a view), png, bmp (pixels\n"
           "                     of a view, cut to the figure)\n"
           "  --export-dir DIR   write each IN as DIR/NAME.FORMAT (cube.3dg -> DIR/cube.svg)\n"
           "  --format FORMAT    the format of --export-dir: 3dg, obj, dxf, svg, pdf, png, bmp\n"
           "  --view VIEW        main (oblique, as the window shows it; the default),\n"
           "                     naris (front), stranski (side) or tloris (top)\n"
           "  --zoom Z           scale of svg, png and bmp, 0.125 to 8 (default 1)\n"
           "  --info             per picture: point and line counts, the counts saved\n"
           "                     before the last 3D effect, the bounding box of points\n"
           "                     1..N in picture units and whether the orientation point\n"
           "                     is kept at the centre, one line each\n"
           "  --json             with --info: a JSON array, one object per picture\n"
           "  --fit              drawings (obj, dxf) scaled to the picture, as above\n"
           "  --version          print the version\n"
           "  --help             print this text\n"
           "\n"
           "OBJ and DXF coordinates are (X, -Y, -Z) of the picture: x right, y up,\n"
           "z toward the viewer. The batch modes need no display.\n"
           "\n"
           "Exit status: 0 success, 1 some file failed (one line each on stderr),\n"
           "2 wrong arguments.\n";
}

bool HasDisplay(const CliRequest& request)
{
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    std::string platform = request.qtPlatform;
    if (platform.empty() && set("QT_QPA_PLATFORM")) platform = std::getenv("QT_QPA_PLATFORM");
    const bool x11 = set("DISPLAY") || request.qtDisplayGiven, wayland = set("WAYLAND_DISPLAY");
    // No platform named: Qt tries the desktop's, which needs one of the two.
    if (platform.empty()) return x11 || wayland;
    // Platforms that draw into a display server need theirs; the others
    // (offscreen, minimal, vnc, a frame buffer) need none. A list such as
    // "wayland;xcb" is fine when any entry is.
    std::size_t start = 0;
    while (start <= platform.size()) {
        const std::size_t end = std::min(platform.find(';', start), platform.size());
        const std::string one = platform.substr(start, end - start);
        if (one.rfind("xcb", 0) == 0) {
            if (x11) return true;
        } else if (one.rfind("wayland", 0) == 0) {
            if (wayland) return true;
        } else if (!one.empty()) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

int RunCommandLine(const CliRequest& r)
{
    switch (r.mode) {
    case CliMode::Help: std::fputs(HelpText().c_str(), stdout); return ExitOk;
    case CliMode::Version: std::fputs(VersionText().c_str(), stdout); return ExitOk;
    case CliMode::Usage:
        std::fprintf(stderr, "ploskvar: %s\nTry 'ploskvar --help'.\n", r.usageError.c_str());
        return ExitUsage;
    case CliMode::Window: return ExitUsage;
    default: break;
    }
    // Stderr carries one line per failed file and nothing else: Qt's own
    // notes (a missing runtime folder and the like) are not for the user.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "ploskvar: %s\n", qPrintable(text));
    });
    const auto app = MakeApplication();
    if (r.mode == CliMode::Export) return RunExport(r);
    if (r.mode == CliMode::ExportDir) return RunExportDir(r);
    return RunInfo(r);
}
