// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's parsing, usage and help, readers by extension, display check.
#include "cli/cli.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "core/view/zoom.h"
#include "formats/picfile.h"

namespace {

// Works byte by byte, so in UTF-8 text only the ASCII letters can be relied on to change.
std::string Lower(std::string s)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char holds for bytes above 127 where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The one table shared by AddInputKind, which fills it, and ReaderFor, which searches it. It is
// built at the first call, so it is ready whenever that comes. It has no lock: main registers the
// kinds before it starts a mode, and a later insert must not run beside a lookup.
std::map<std::string, PictureReader>& InputKinds()
{
    static std::map<std::string, PictureReader> kinds;
    return kinds;
}

// Gives the lower-case extension without its dot, the form of the keys in InputKinds. Only the
// last path component is searched, so "dir.v2/cube" has none. "a.b.OBJ" gives "obj"; a leading dot
// does not count, so ".obj" gives an empty string, as does "cube.".
std::string Extension(const std::string& path)
{
    const std::string name = std::filesystem::path(path).filename().string();
    const auto dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? std::string{} : Lower(name.substr(dot + 1));
}

// The match is exact and case-sensitive. An empty result is what makes the parser answer with the
// list of names.
std::optional<ViewKind> ViewOfName(const std::string& name)
{
    if (name == "main") return ViewKind::Main;
    if (name == "naris") return ViewKind::Naris;
    if (name == "stranski") return ViewKind::Stranski;
    if (name == "tloris") return ViewKind::Tloris;
    return std::nullopt;
}

// Accepts the text only if the whole of it is a number in range. from_chars ignores the locale and
// skips no blanks, so "0.5" passes, while "0,5" stops at the comma, "2x" at the x, and "+2" fails
// at once.
std::optional<double> ZoomOfText(const std::string& text)
{
    double z = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, z);
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    // from_chars also reads "nan", and each comparison with NaN is false. Testing for "inside the
    // range" and negating it refuses NaN; testing for "below or above" would let it through.
    if (!(z >= MinZoom && z <= MaxZoom)) return std::nullopt;
    return z;
}

// The largest accepted count, itself included; the usage message of --jobs is built from it too.
constexpr unsigned MaxJobs = 1024;

// Whole numbers from 1 to MaxJobs. "-1" fails because from_chars takes no minus sign for an
// unsigned type, "4.5" leaves text unread, a number too big for unsigned sets ec, and "0" parses
// but is stopped by the range test.
std::optional<unsigned> JobsOfText(const std::string& text)
{
    unsigned n = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, n);
    if (ec != std::errc{} || ptr != end || n < 1 || n > MaxJobs) return std::nullopt;
    return n;
}

// Tells the parser whether the argument after a Qt option belongs to that option.
enum class QtOption { None, Flag, WithValue };

// Knows just the single-dash spellings listed here; others, such as "--platform", end as unknown
// options in ParseCommandLine.
QtOption QtWindowOption(const std::string& arg)
{
    static const std::set<std::string> withValue = {
        "-platform",   "-platformpluginpath", "-platformtheme", "-plugin",      "-display", "-style",
        "-stylesheet", "-qwindowgeometry",    "-qwindowtitle",  "-qwindowicon", "-session"};
    static const std::set<std::string> flags = {"-reverse", "-nograb", "-dograb", "-sync"};
    if (withValue.count(arg)) return QtOption::WithValue;
    if (flags.count(arg)) return QtOption::Flag;
    return QtOption::None;
}

// Starts from a fresh request, so whatever was parsed before the error is dropped. The parser
// returns the result at once, hence the first error found is the one reported.
CliRequest Usage(std::string text)
{
    CliRequest r;
    r.mode = CliMode::Usage;
    r.usageError = std::move(text);
    return r;
}

}  // namespace

// An extension that was not registered, or a missing one, falls back to ReadPicture, so the
// picture format needs no entry in the table.
PictureReader ReaderFor(const std::string& path)
{
    const auto kind = InputKinds().find(Extension(path));
    return kind == InputKinds().end() ? ReadPicture : kind->second;
}

// The extension is given without its dot, in either case. Registering the same one again replaces
// its reader.
void AddInputKind(const std::string& ext, PictureReader read) { InputKinds()[Lower(ext)] = read; }

// Expects the arguments without the program name. The loop collects options and inputs; rules that
// join several options are checked after it, so their order on the command line does not matter.
// The mode is set last, except for help, version and usage errors, which return early.
CliRequest ParseCommandLine(const std::vector<std::string>& args)
{
    CliRequest r;
    std::optional<ViewKind> view;
    std::optional<double> zoom;
    bool exportDir = false, info = false, exportOne = false;
    std::optional<std::string> formatName;
    bool faces = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::optional<std::string> inlineValue;
        // Splits "--zoom=2" into "--zoom" and "2". The cut is at the first '=', so a value may
        // contain more of them. File names and single-dash options are left whole.
        if (arg.rfind("--", 0) == 0) {
            const auto eq = arg.find('=');
            if (eq != std::string::npos) {
                inlineValue = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
            }
        }
        // Fetches the option's value: the part after '=' if there was one, else the next argument,
        // whatever it looks like. The second case moves the loop's own index on, so call it once
        // per option; a second call would swallow another argument.
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) return inlineValue;
            if (i + 1 < args.size()) return args[++i];
            return std::nullopt;
        };
        // Returns at once, so later arguments are not looked at: "--help --bogus" prints the help,
        // while "--bogus --help" is a usage error.
        if (arg == "--help" || arg == "-h") {
            r.mode = CliMode::Help;
            return r;
        }
        if (arg == "--version") {
            r.mode = CliMode::Version;
            return r;
        }
        // The rest are inputs even if they begin with a dash, so a file called "-a.3dg" can be
        // named.
        if (arg == "--") {
            r.inputs.insert(r.inputs.end(), args.begin() + static_cast<long>(i) + 1, args.end());
            break;
        }
        if (arg == "--export" || arg == "--export-dir") {
            // Also refuses a repeated --export or --export-dir, as there is a single output.
            if (exportOne || exportDir || info) return Usage("only one of --export, --export-dir, --info");
            const auto v = value();
            // The empty test catches "--export=", which has a value of no length.
            if (!v || v->empty()) return Usage(arg + " needs a file or folder name");
            (arg == "--export" ? exportOne : exportDir) = true;
            r.output = *v;
        } else if (arg == "--info") {
            if (exportOne || exportDir) return Usage("only one of --export, --export-dir, --info");
            info = true;
        } else if (arg == "--format") {
            // Only the presence of a value is checked here; the name itself is looked up after the
            // loop.
            formatName = value();
            if (!formatName) return Usage("--format needs one of obj, dxf, svg, pdf, png, bmp, stl, glb");
        } else if (arg == "--view") {
            const auto v = value();
            // When the option is repeated, the last value wins; --zoom, --faces, --format and
            // --jobs behave the same.
            view = v ? ViewOfName(*v) : std::nullopt;
            if (!view) return Usage("--view needs one of main, naris, stranski, tloris");
        } else if (arg == "--zoom") {
            const auto v = value();
            zoom = v ? ZoomOfText(*v) : std::nullopt;
            if (!zoom) return Usage("--zoom needs a number from 0.125 to 8");
        } else if (arg == "--faces") {
            const auto v = value();
            const auto colour = v ? FaceColourByName(*v) : std::nullopt;
            if (!colour) return Usage("--faces needs one of prozorna, bela, rumena, zelena, modra, rdeca");
            r.options.faces = FaceLook{true, *colour, false};
            faces = true;
        } else if (arg == "--json") {
            r.json = true;
        } else if (arg == "--fit") {
            r.fit = true;
        } else if (arg == "--jobs") {
            const auto v = value();
            const auto n = v ? JobsOfText(*v) : std::nullopt;
            if (!n) return Usage("--jobs needs a number from 1 to " + std::to_string(MaxJobs));
            r.jobs = *n;
        } else if (QtWindowOption(arg) != QtOption::None) {
            // Qt's own window options: QApplication takes them from argv.
            if (QtWindowOption(arg) == QtOption::WithValue) {
                // The value has to be consumed even where it is not kept: otherwise the "xcb" of
                // "-platform xcb" would become an input file.
                const auto v = value();
                if (!v) return Usage(ShownName(arg) + " needs a value");
                // These two are kept for HasDisplay, which runs before Qt has read argv.
                if (arg == "-platform") r.qtPlatform = *v;
                if (arg == "-display") r.qtDisplayGiven = true;
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Usage("unknown option " + ShownName(arg));
        } else {
            r.inputs.push_back(arg);
        }
    }

    const bool exporting = exportOne || exportDir;
    if ((view || zoom) && !exporting) return Usage("--view and --zoom go with --export or --export-dir");
    if (faces && !exporting) return Usage("--faces goes with --export or --export-dir");
    if (formatName && !exportDir) return Usage("--format goes with --export-dir");
    if (r.jobs && !exportDir) return Usage("--jobs goes with --export-dir");
    if (r.json && !info) return Usage("--json goes with --info");
    // Options not given leave the request's defaults untouched.
    if (view) r.options.view = *view;
    if (zoom) r.options.zoom = *zoom;

    if (exportOne) {
        // A single export has no --format: the output name decides, so "cube.svg" asks for svg.
        r.format = FormatOfPath(r.output);
        if (!r.format)
            return Usage("cannot tell the format of " + ShownName(r.output) +
                         " (3dg, obj, dxf, svg, pdf, png, bmp, stl, glb)");
        if (r.inputs.size() != 1) return Usage("--export OUT takes one input picture");
        r.mode = CliMode::Export;
    } else if (exportDir) {
        if (!formatName) return Usage("--export-dir needs --format");
        r.format = FormatOfExtension(*formatName);
        if (!r.format)
            return Usage("unknown format " + ShownName(*formatName) + " (3dg, obj, dxf, svg, pdf, png, bmp, stl, glb)");
        if (r.inputs.empty()) return Usage("--export-dir needs input pictures");
        r.mode = CliMode::ExportDir;
    } else if (info) {
        if (r.inputs.empty()) return Usage("--info needs input pictures");
        r.mode = CliMode::Info;
    } else {
        // No input at all is fine here: RunWindow then starts with the empty picture.
        if (r.inputs.size() > 1) return Usage("the window opens one picture; use --export-dir or --info for more");
        r.mode = CliMode::Window;
    }
    return r;
}

std::string VersionText()
{
    return "ploskvar 1.0\n"
           "Copyright (C) 2026 Ploskvar developers\n"
           "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

// The adjacent literals join into one string. The zoom range, formats, views and colours are
// written out by hand here and again in the parser's messages, so change them together.
std::string HelpText()
{
    return "Usage: ploskvar [FILE.3dg | DRAWING.obj | DRAWING.dxf] [--fit]\n"
           "       ploskvar --export OUT [--view VIEW] [--zoom Z] [--faces COLOUR] [--fit] IN\n"
           "       ploskvar --export-dir DIR --format FORMAT [--view VIEW] [--zoom Z] [--faces COLOUR]\n"
           "                [--jobs N] IN.3dg...\n"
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
           "                     of a view, cut to the figure), stl (the faces as a\n"
           "                     solid), glb (glTF 2.0: the faces and the lines)\n"
           "  --export-dir DIR   write each IN as DIR/NAME.FORMAT (cube.3dg -> DIR/cube.svg)\n"
           "  --format FORMAT    the format of --export-dir: 3dg, obj, dxf, svg, pdf, png, bmp,\n"
           "                     stl, glb\n"
           "  --jobs N           with --export-dir: convert N files at once (default: one\n"
           "                     per core); output and messages stay in input order\n"
           "  --view VIEW        main (oblique, as the window shows it; the default),\n"
           "                     naris (front), stranski (side) or tloris (top)\n"
           "  --zoom Z           scale of svg, png and bmp, 0.125 to 8 (default 1)\n"
           "  --faces COLOUR     the faces found from the lines, as the window's \"Ploskev\"\n"
           "                     page shows them: prozorna (transparent), bela, rumena,\n"
           "                     zelena, modra or rdeca; views fill them (but for\n"
           "                     prozorna), obj and dxf hold them; glb takes the colour\n"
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

// RunWindow asks this before it builds QApplication, which ends the process itself when no
// platform plugin can start; this way the user gets a plain message and exit status 1.
bool HasDisplay(const CliRequest& request)
{
    // A variable that is set but empty counts as not set.
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    // The command line goes before the environment. set() is asked first because getenv may return
    // null, from which a std::string must not be built.
    std::string platform = request.qtPlatform;
    if (platform.empty() && set("QT_QPA_PLATFORM")) platform = std::getenv("QT_QPA_PLATFORM");
    // -display stands in for DISPLAY; its value is not examined.
    const bool x11 = set("DISPLAY") || request.qtDisplayGiven, wayland = set("WAYLAND_DISPLAY");
    // No platform named: Qt tries the desktop's, which needs one of the two.
    if (platform.empty()) return x11 || wayland;
    // Platforms that draw into a display server need theirs; the others
    // (offscreen, minimal, vnc, a frame buffer) need none. A list such as
    // "wayland;xcb" is fine when any entry is.
    std::size_t start = 0;
    // Takes the entries between semicolons. For "wayland;xcb" the first ends at 7 and the second
    // starts at 8; find then gives npos, which min cuts to the length 11, so start becomes 12 and
    // the loop ends.
    while (start <= platform.size()) {
        const std::size_t end = std::min(platform.find(';', start), platform.size());
        const std::string one = platform.substr(start, end - start);
        // A prefix test, so "xcb:" with parameters, or "wayland-egl" below, counts as well.
        if (one.rfind("xcb", 0) == 0) {
            if (x11) return true;
        } else if (one.rfind("wayland", 0) == 0) {
            if (wayland) return true;
        } else if (!one.empty()) {
            return true;
        }
        start = end + 1;
    }
    // Reached when each entry was empty or lacked its display server.
    return false;
}
