// Batch modes print one line per failed file on stderr and go on with the
// next; the exit status says whether any failed.
#include "app/cli.h"

#include <QCoreApplication>

#include <sys/stat.h>

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "io/fileops.h"
#include "io/picfile.h"
#include "view/zoom.h"

namespace {

std::string Lower(std::string s)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char holds for bytes above 0x7F on many platforms.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The map is built on first use, so AddInputKind works even from a static initialiser. It has no
// lock, and batch workers look it up through ReaderFor, so registrations must be finished before
// ConvertMany starts its threads.
std::map<std::string, PictureReader>& InputKinds()
{
    static std::map<std::string, PictureReader> kinds;
    return kinds;
}

std::string Extension(const std::string& path)
{
    const std::string name = std::filesystem::path(path).filename().string();
    const auto dot = name.rfind('.');
    // "in/Cube.OBJ" gives "obj". A name without a dot, one that ends in a dot and one whose only
    // dot comes first, such as ".obj", all give "". The folder part is cut off before the search,
    // so a dot in a folder name does not count.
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
    // from_chars ignores the locale, so the decimal separator is a point everywhere. It stops at
    // the first character it cannot use, and the test on ptr then refuses text such as "2x".
    const auto [ptr, ec] = std::from_chars(text.data(), end, z);
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    // Written as a negated "inside the range" so that NaN, which from_chars accepts as "nan", is
    // refused too: each comparison with NaN is false.
    if (!(z >= MinZoom && z <= MaxZoom)) return std::nullopt;
    return z;
}

// Bounds only a typed --jobs value; the default from CoreCount does not pass through it.
constexpr unsigned MaxJobs = 1024;

std::optional<unsigned> JobsOfText(const std::string& text)
{
    unsigned n = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, n);
    // An empty text, a minus sign and a number too large for unsigned all come back as an error in
    // ec. "4x" parses as 4 but leaves ptr before the end. Zero is refused, which leaves 0 in
    // CliRequest::jobs free to mean "not given".
    if (ec != std::errc{} || ptr != end || n < 1 || n > MaxJobs) return std::nullopt;
    return n;
}

enum class QtOption { None, Flag, WithValue };

// Tells the parser how many arguments a Qt option takes up. An option missing from withValue would
// leave its value behind to be read as an input picture. Names match exactly, with their single
// dash.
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

// Starts from a fresh request, so nothing parsed before the mistake reaches the caller except the
// message.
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
    // The line is drawn only for more than one file and only on a terminal, so output sent to a
    // file or pipe holds failure lines alone.
    explicit Progress(std::size_t total, std::FILE* to = stderr)
        : to_(to), total_(total), shown_(total > 1 && ::isatty(::fileno(to)))
    {
    }
    ~Progress() { Clear(); }
    void Step(std::size_t done, const std::string& name)
    {
        if (!shown_) return;
        // The carriage return goes back to column one and the escape sequence erases to the end of
        // the line, so a short name leaves no remains of a longer one. ShownName keeps a line
        // break or control character in a file name from spoiling the line.
        std::fprintf(to_, "\r\033[K[%zu/%zu] %s", done, total_, ShownName(name).c_str());
        // The text has no newline, so a buffered stream would otherwise hold it back until later.
        std::fflush(to_);
        drawn_ = true;
    }
    // A failure line goes on a line of its own.
    void Clear()
    {
        if (shown_ && drawn_) std::fputs("\r\033[K", to_);
    }
    std::FILE* To() const { return to_; }

private:
    std::FILE* to_;
    std::size_t total_;
    bool shown_;
    bool drawn_ = false;
};

void Fail(Progress& progress, const std::string& line)
{
    // Without this the message would be joined to the end of the progress text. The next Step
    // draws the progress line again below it.
    progress.Clear();
    std::fprintf(progress.To(), "%s\n", line.c_str());
}

// The length of the UTF-8 character at s[i], or 0 where the bytes are not
// one (overlong forms, surrogates and values above U+10FFFF included).
std::size_t Utf8Length(const std::string& s, std::size_t i, char32_t& code)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    // The caller must pass i below s.size(). On a return of 0, code may hold a partial value, so
    // callers look at the length first.
    const unsigned char c = byte(i);
    if (c < 0x80) {
        code = c;
        return 1;
    }
    std::size_t n = 0;
    char32_t lowest = 0;
    // C0 and C1 are left out because they could only begin overlong forms, and the last range
    // stops at F4 because F5 and above would exceed U+10FFFF. A stray continuation byte, 80 to BF,
    // falls through to the final else.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2, code = c & 0x1F, lowest = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3, code = c & 0x0F, lowest = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4, code = c & 0x07, lowest = 0x10000;
    } else {
        return 0;
    }
    // A character cut off by the end of the string is refused before its missing bytes are read.
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29 =
        // 0xE9.
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // The lead byte alone does not settle these cases: E0 80 80 decodes to 0, below the lowest
    // value for three bytes; ED A0 80 gives the surrogate D800; F4 90 80 80 gives 0x110000.
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return n;
}

// Control characters, C0 and C1, are what a terminal acts on.
bool Printable(char32_t code) { return code >= 0x20 && code != 0x7F && !(code >= 0x80 && code < 0xA0); }

// The corners mean something only while empty is false; the zeros of an empty box are not a point
// at the origin.
struct Box3 {
    int lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    bool empty = true;
};

Box3 BoundingBox(const TSlika& pic)
{
    Box3 b;
    const int n = PointCountOf(pic);
    // Points are numbered from 1, so slot 0 of the coordinate arrays is left out of the box.
    for (int p = 1; p <= n; ++p) {
        const int c[3] = {pic.X[p], pic.Y[p], pic.Z[p]};
        for (int a = 0; a < 3; ++a) {
            // The first point sets both corners. Starting from the zeros instead would stretch the
            // box of a figure far from the origin until it reached the origin.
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
    // QCoreApplication keeps references to argc and argv for its whole life, so these are static
    // and outlive this function. The name is a writable array because argv is not const.
    static char name[] = "ploskvar";
    static char* fakeArgv[] = {name, nullptr};
    return std::make_unique<QCoreApplication>(fakeArgc, fakeArgv);
}

int RunExport(const CliRequest& r)
{
    // A total of 1 never draws a progress line; the object is here because Fail writes through it.
    Progress progress(1);
    const std::string line = ConvertFile(r.inputs.front(), r.output, *r.format, r.options);
    if (line.empty()) return ExitOk;
    Fail(progress, line);
    return ExitFailed;
}

int RunInfo(const CliRequest& r)
{
    Progress progress(r.inputs.size());
    int status = ExitOk;
    std::vector<std::string> objects;
    for (std::size_t i = 0; i < r.inputs.size(); ++i) {
        const std::string& in = r.inputs[i];
        progress.Step(i + 1, in);
        // A new record for each file, so a failed or shorter read cannot show data of the picture
        // before it.
        TSlika pic;
        if (const std::string error = ReaderFor(in)(in, pic); !error.empty()) {
            Fail(progress, ReadFailure(in, error));
            status = ExitFailed;
            continue;
        }
        if (r.json) {
            // JSON objects wait until the end because they form one array, while plain lines go
            // out as soon as each file is read. A file that fails adds no object, only its line on
            // stderr and the failed status.
            objects.push_back(InfoJson(in, pic));
        } else {
            // Stdout and the progress stream may be the same terminal, so the progress line is
            // wiped before the result is printed.
            progress.Clear();
            std::printf("%s\n", InfoLine(in, pic).c_str());
        }
    }
    progress.Clear();
    if (r.json) {
        std::string out = "[";
        // Two objects print as "[", then one object per line with a comma between them, then "]".
        // With none the output is "[]", so it stays valid JSON even when each file failed.
        for (std::size_t i = 0; i < objects.size(); ++i) out += (i ? ",\n " : "\n ") + objects[i];
        out += objects.empty() ? "]\n" : "\n]\n";
        std::fputs(out.c_str(), stdout);
    }
    return status;
}

}  // namespace

// Gives a form of the name that can be printed on one line and pasted into a shell that knows
// $'...'. It first cuts the name into characters, then quotes them run by run: a, newline, b
// becomes 'a'$'\n''b'. A name with printable characters only is returned unchanged, so spaces and
// quotes in it stay bare.
std::string ShownName(const std::string& name)
{
    struct Piece {
        std::size_t at, length;
        bool printable;
    };
    std::vector<Piece> pieces;
    bool plain = true;
    for (std::size_t i = 0; i < name.size();) {
        char32_t code = 0;
        const std::size_t n = Utf8Length(name, i, code);
        const bool printable = n > 0 && Printable(code);
        // Where the bytes are no UTF-8 character, one byte becomes a piece of its own and decoding
        // starts again at the next, so a bad byte does not swallow the good text after it.
        pieces.push_back({i, n ? n : 1, printable});
        plain = plain && printable;
        i += n ? n : 1;
    }
    if (plain) return name;
    // Single quotes around the printable runs, $'...' around the others.
    std::string out = "'";
    bool inEscape = false;
    for (const Piece& p : pieces) {
        // A single quote cannot stand inside single quotes: this closes the open run, adds an
        // escaped quote and opens a plain run. It does the same from inside $'...', which is why
        // inEscape is cleared.
        if (p.printable && name[p.at] == '\'') {
            out += "'\\''";
            inEscape = false;
            continue;
        }
        if (p.printable) {
            // The first quote closes the $'...' run and the second opens a plain one.
            if (inEscape) out += "''";
            inEscape = false;
            out.append(name, p.at, p.length);
            continue;
        }
        // Closes the plain run and opens an escaped one. For a name that begins with a control
        // character this leaves an empty pair in front, as in ''$'\n', which the shell joins
        // without effect.
        if (!inEscape) out += "'$'";
        inEscape = true;
        const unsigned char c = static_cast<unsigned char>(name[p.at]);
        static constexpr std::pair<char, char> letters[] = {{'\a', 'a'}, {'\b', 'b'}, {'\f', 'f'}, {'\n', 'n'},
                                                            {'\r', 'r'}, {'\t', 't'}, {'\v', 'v'}};
        const auto letter = std::find_if(std::begin(letters), std::end(letters),
                                         [&](const auto& l) { return static_cast<unsigned char>(l.first) == c; });
        if (p.length == 1 && letter != std::end(letters)) {
            out += '\\';
            out += letter->second;
            continue;
        }
        // Three octal digits for each byte: 0x1B becomes \033, and the two bytes C2 85 of U+0085
        // become \302\205.
        for (std::size_t k = 0; k < p.length; ++k) {
            const unsigned char b = static_cast<unsigned char>(name[p.at + k]);
            out += '\\';
            out += static_cast<char>('0' + (b >> 6));
            out += static_cast<char>('0' + ((b >> 3) & 7));
            out += static_cast<char>('0' + (b & 7));
        }
    }
    return out + "'";
}

std::string JsonString(const std::string& s)
{
    std::string out = "\"";
    char buf[8];
    for (std::size_t i = 0; i < s.size();) {
        char32_t code = 0;
        const std::size_t n = Utf8Length(s, i, code);
        if (n == 0) {
            std::snprintf(buf, sizeof buf, "\\udc%02x", static_cast<unsigned char>(s[i]));
            out += buf;
            ++i;
            continue;
        }
        if (code == '"' || code == '\\') {
            out += '\\';
            out += static_cast<char>(code);
        } else if (!Printable(code)) {
            // Only codes up to 0x9F come here, so four digits are enough and buf cannot overflow.
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(code));
            out += buf;
        } else {
            out.append(s, i, n);
        }
        i += n;
    }
    return out + "\"";
}

PictureReader ReaderFor(const std::string& path)
{
    const auto kind = InputKinds().find(Extension(path));
    // An extension nobody registered, or none at all, is read as a picture file; the reader then
    // decides whether the contents are one.
    return kind == InputKinds().end() ? ReadPicture : kind->second;
}

// The extension is given without its dot, in either case. Registering it again replaces the
// earlier reader.
void AddInputKind(const std::string& ext, PictureReader read) { InputKinds()[Lower(ext)] = read; }

// Reads the arguments from left to right, returning at the first mistake or at --help or
// --version, then checks which options go together. The second part has to wait for the end of the
// loop because options may come in any order, such as --view before --export.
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
            // The first equals sign separates the name from the value, so "--export=a=b.svg" gives
            // "a=b.svg". Arguments that do not start with two dashes are left whole, so a file
            // name may contain one.
            if (eq != std::string::npos) {
                inlineValue = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
            }
        }
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) return inlineValue;
            // Moves the loop's own index past the value, so the value is not parsed again as an
            // argument. Each option must therefore call this at most once. The next argument is
            // taken even if it starts with a dash.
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
            // Everything after "--" is an input, even if it starts with a dash. The loop ends with
            // break rather than return so that the checks below still run.
            r.inputs.insert(r.inputs.end(), args.begin() + static_cast<long>(i) + 1, args.end());
            break;
        }
        if (arg == "--export" || arg == "--export-dir") {
            // A second --export or --export-dir is refused as well, because each sets the one
            // output name; repeating --info does no harm.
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
        } else if (arg == "--jobs") {
            const auto v = value();
            const auto n = v ? JobsOfText(*v) : std::nullopt;
            if (!n) return Usage("--jobs needs a number from 1 to " + std::to_string(MaxJobs));
            r.jobs = *n;
        } else if (QtWindowOption(arg) != QtOption::None) {
            // Qt's own window options: QApplication takes them from argv.
            if (QtWindowOption(arg) == QtOption::WithValue) {
                const auto v = value();
                if (!v) return Usage(ShownName(arg) + " needs a value");
                // Remembered for HasDisplay, which has to judge the platform before Qt does.
                if (arg == "-platform") r.qtPlatform = *v;
                if (arg == "-display") r.qtDisplayGiven = true;
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" is not an option; it goes on to be an input name.
            return Usage("unknown option " + ShownName(arg));
        } else {
            r.inputs.push_back(arg);
        }
    }

    const bool exporting = exportOne || exportDir;
    if ((view || zoom) && !exporting) return Usage("--view and --zoom go with --export or --export-dir");
    if (formatName && !exportDir) return Usage("--format goes with --export-dir");
    if (r.jobs && !exportDir) return Usage("--jobs goes with --export-dir");
    if (r.json && !info) return Usage("--json goes with --info");
    if (view) r.options.view = *view;
    if (zoom) r.options.zoom = *zoom;

    if (exportOne) {
        // With --export the output name alone decides the format, which is why --format is refused
        // above.
        r.format = FormatOfPath(r.output);
        if (!r.format) return Usage("cannot tell the format of " + ShownName(r.output) + " (3dg, obj, dxf, svg, pdf, png, bmp)");
        if (r.inputs.size() != 1) return Usage("--export OUT takes one input picture");
        r.mode = CliMode::Export;
    } else if (exportDir) {
        if (!formatName) return Usage("--export-dir needs --format");
        r.format = FormatOfExtension(*formatName);
        if (!r.format) return Usage("unknown format " + ShownName(*formatName) + " (3dg, obj, dxf, svg, pdf, png, bmp)");
        if (r.inputs.empty()) return Usage("--export-dir needs input pictures");
        r.mode = CliMode::ExportDir;
    } else if (info) {
        if (r.inputs.empty()) return Usage("--info needs input pictures");
        r.mode = CliMode::Info;
    } else {
        // No input at all is fine here: the window opens without a picture.
        if (r.inputs.size() > 1) return Usage("the window opens one picture; use --export-dir or --info for more");
        r.mode = CliMode::Window;
    }
    return r;
}

std::string ReadFailure(const std::string& path, const std::string& error)
{
    const std::string head = "ploskvar: " + ShownName(path) + ": ";
    // Readers report failures as text, so the kind of failure is recognised by comparing it with
    // the text the same helpers produce. A reader that words these errors differently ends up
    // under "cannot read".
    if (error == fileops::ErrorText(ENOENT)) return head + "not found";
    if (error == fileops::ErrorText(fileops::ShortRead) || error == InvalidPictureText)
        return head + "not a picture (" + error + ")";
    return head + "cannot read (" + error + ")";
}

std::string WriteFailure(const std::string& path, const std::string& error)
{
    return "ploskvar: " + ShownName(path) + ": cannot write (" + error + ")";
}

// Converts one file and returns "" or the complete line for stderr. The input is read before the
// output is looked at, so a missing input is reported as not found rather than as a write problem.
std::string ConvertFile(const std::string& in, const std::string& out, ExportFormat format,
                        const ExportOptions& options)
{
    TSlika pic;
    if (const std::string error = ReaderFor(in)(in, pic); !error.empty()) return ReadFailure(in, error);
    std::error_code ec;
    // Compares the files themselves, not the spelling, so "./a.obj" or a link to the input is
    // caught before it is overwritten. When the output does not exist yet the call returns false,
    // and the error code argument keeps it from throwing.
    if (std::filesystem::equivalent(in, out, ec)) return WriteFailure(out, "it is the input picture");
    if (const std::string error = ExportPicture(pic, format, options, out); !error.empty())
        return WriteFailure(out, error);
    return {};
}

unsigned CoreCount()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    // Counts the cores this process may run on rather than those of the machine: limited to 2 of
    // 16, it returns 2.
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
    // hardware_concurrency may return 0 when it does not know, and a batch needs at least one
    // worker.
    return std::max(1u, std::thread::hardware_concurrency());
}

namespace {

// One input of a batch: its output, and what became of it.
struct BatchItem {
    // The output name and the repeated flag are set before the workers start. After that one
    // worker fills line and staged, and the naming thread touches them only once the count of its
    // group has reached zero under the lock, so the item needs no lock of its own.
    std::string out;
    std::string line;  // the failure line, or ""
    bool repeated = false;
    batchsave::Staged staged;
};

// Everything but the naming: read, convert, write unnamed. Runs on any thread.
void Prepare(const std::string& in, BatchItem& item, const CliRequest& r)
{
    // Checked before reading, so a repeated input costs nothing. For a/cube.3dg and b/cube.3dg the
    // first in input order keeps DIR/cube.svg, whichever worker is faster, because the flag was
    // set before any thread ran.
    if (item.repeated) {
        item.line = WriteFailure(item.out, "written already from an earlier input");
        return;
    }
    TSlika pic;
    if (const std::string error = ReaderFor(in)(in, pic); !error.empty()) {
        item.line = ReadFailure(in, error);
        return;
    }
    std::error_code ec;
    if (std::filesystem::equivalent(in, item.out, ec)) {
        item.line = WriteFailure(item.out, "it is the input picture");
        return;
    }
    std::string error;
    std::vector<uint8_t> bytes = ExportBytes(pic, *r.format, r.options, error);
    if (!error.empty()) {
        item.line = WriteFailure(item.out, error);
        return;
    }
    // A picture file keeps an existing file's tail, as every picture save does.
    const auto tail = *r.format == ExportFormat::Picture ? fileops::Tail::Keep : fileops::Tail::Drop;
    // The bytes are written but the output does not have its name yet; Commit in ConvertMany does
    // that for the whole group.
    item.staged = batchsave::Stage(item.out, std::move(bytes), tail);
}

}  // namespace

// Names all outputs first, then lets a pool of workers run Prepare while this thread takes the
// groups in input order: wait until a group is prepared, commit it, report it, and let the workers
// move on. Messages and results therefore come in input order whatever the number of jobs. One
// failed file sets the status but does not stop the others.
int ConvertMany(const CliRequest& r, std::FILE* err, const batchsave::Options& save)
{
    std::error_code ec;
    // The error is not looked at here, since a folder that is already there is no failure; the
    // stat below catches an output name that belongs to something else.
    std::filesystem::create_directories(r.output, ec);
    struct stat folder {};
    if (::stat(r.output.c_str(), &folder) == 0 && !S_ISDIR(folder.st_mode)) {
        std::fprintf(err, "ploskvar: %s: not a folder\n", ShownName(r.output).c_str());
        return ExitFailed;
    }
    const std::size_t n = r.inputs.size();
    std::vector<BatchItem> items(n);
    std::set<std::string> taken;
    for (std::size_t i = 0; i < n; ++i) {
        // Only the last part of the input path is kept: in/cube.3dg exported as svg becomes
        // DIR/cube.svg.
        items[i].out = (std::filesystem::path(r.output) /
                        std::filesystem::path(r.inputs[i]).filename().replace_extension(ExtensionOf(*r.format)))
                           .string();
        // Two inputs of the same name would write one file twice.
        items[i].repeated = !taken.insert(items[i].out).second;
    }
    const std::size_t jobs = r.jobs ? r.jobs : CoreCount();
    // Must not be zero: the group loops step by it and the workers divide by it.
    const std::size_t groupSize = batchsave::GroupLimit();
    // The workers convert ahead while this thread names a group: at most
    // two groups are staged at a time, each output holding a descriptor.
    std::mutex lock;
    std::condition_variable changed;
    // Both count inputs, not groups, and are read and changed under the lock once the workers run.
    std::size_t next = 0, committed = 0;
    std::vector<std::size_t> left;  // per group, the inputs not yet prepared
    // Five inputs in groups of two give 2, 2, 1. The last group needs its true size, or its count
    // would never reach zero and the wait below would not end.
    for (std::size_t first = 0; first < n; first += groupSize) left.push_back(std::min(groupSize, n - first));
    auto work = [&] {
        std::unique_lock<std::mutex> hold(lock);
        for (;;) {
            // With groups of 100 and nothing committed, inputs 0 to 199 may be taken; number 200
            // waits until the first hundred is committed. The test on n lets idle workers leave.
            changed.wait(hold, [&] { return next >= n || next < committed + 2 * groupSize; });
            if (next >= n) return;
            // Claimed under the lock, so no two workers get the same input. The lock is then
            // released for the conversion itself, or the files would be converted one at a time.
            const std::size_t i = next++;
            hold.unlock();
            Prepare(r.inputs[i], items[i], r);
            hold.lock();
            // The naming thread and idle workers wait on the same condition, so all are woken;
            // waking one might pick a worker that cannot go on.
            if (--left[i / groupSize] == 0) changed.notify_all();
        }
    };
    std::vector<std::thread> pool;
    for (std::size_t t = 0; t < std::min(jobs, n); ++t) pool.emplace_back(work);

    Progress progress(n, err);
    int status = ExitOk;
    for (std::size_t first = 0; first < n; first += groupSize) {
        const std::size_t count = std::min(groupSize, n - first);
        {
            std::unique_lock<std::mutex> hold(lock);
            changed.wait(hold, [&] { return left[first / groupSize] == 0; });
        }
        std::vector<batchsave::Staged> staged;
        // Runs parallel to staged: files that failed are skipped, so position j in the commit is
        // input of[j], and saved[j] is matched to its file through it.
        std::vector<std::size_t> of;
        for (std::size_t k = 0; k < count; ++k) {
            BatchItem& item = items[first + k];
            if (!item.line.empty()) continue;
            staged.push_back(std::move(item.staged));
            of.push_back(first + k);
        }
        batchsave::Options options = save;
        options.threads = static_cast<unsigned>(jobs);
        const std::vector<int> saved = batchsave::Commit(staged, options);
        for (std::size_t j = 0; j < of.size(); ++j)
            if (saved[j]) {
                // A nonzero result is an error number, and it becomes the failure line just as if
                // Prepare had failed.
                const std::string& out = items[of[j]].out;
                items[of[j]].line = WriteFailure(out, fileops::ErrorText(saved[j], ShownName(out)));
            }
        {
            std::lock_guard<std::mutex> hold(lock);
            // Raised only after the commit, since this is what allows the workers to stage another
            // group. Under the lock, so that a worker about to wait cannot miss the change.
            committed = first + count;
        }
        changed.notify_all();

        // Reported only after the commit, when both conversion and naming failures are known, so
        // each file gets at most one line.
        for (std::size_t k = 0; k < count; ++k) {
            BatchItem& item = items[first + k];
            progress.Step(first + k + 1, r.inputs[first + k]);
            if (item.line.empty()) continue;
            Fail(progress, item.line);
            status = ExitFailed;
            item.line = {};
        }
    }
    // The workers use local variables of this function by reference, and destroying a thread that
    // was not joined would end the program.
    for (std::thread& t : pool) t.join();
    return status;
}

std::string InfoLine(const std::string& path, const TSlika& pic)
{
    std::string line = ShownName(path) + ": " + std::to_string(pic.PointCount) + " points, " + std::to_string(pic.LineCount) +
                       " lines; saved " + std::to_string(pic.SavedPointCount) + " points, " +
                       std::to_string(pic.SavedLineCount) + " lines; box ";
    const Box3 b = BoundingBox(pic);
    if (b.empty) {
        line += "none";
    } else {
        const char* names = "xyz";
        for (int a = 0; a < 3; ++a) {
            line += a ? ", " : "";
            // Each axis prints as its lowest and highest value, for example "x -5..10".
            line += std::string(1, names[a]) + " " + std::to_string(b.lo[a]) + ".." + std::to_string(b.hi[a]);
        }
    }
    line += pic.OrientCentred == 1 ? "; orientation point centred" : "; orientation point free";
    return line;
}

std::string InfoJson(const std::string& path, const TSlika& pic)
{
    // Uses JsonString rather than ShownName because a program reads this and needs the exact name
    // back, not a shell quotation.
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

// The zoom limits and the format names are written out here and again in the messages of
// ParseCommandLine; a change to MinZoom, MaxZoom or the formats has to be made in both.
std::string HelpText()
{
    return "Usage: ploskvar [FILE.3dg | DRAWING.obj | DRAWING.dxf] [--fit]\n"
           "       ploskvar --export OUT [--view VIEW] [--zoom Z] [--fit] IN\n"
           "       ploskvar --export-dir DIR --format FORMAT [--view VIEW] [--zoom Z] [--jobs N] IN.3dg...\n"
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
           "  --jobs N           with --export-dir: convert N files at once (default: one\n"
           "                     per core); output and messages stay in input order\n"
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

// Predicts from the options and the environment whether Qt could open a window, without starting
// Qt.
bool HasDisplay(const CliRequest& request)
{
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        // A variable that is set but empty counts as not set.
        return v && *v;
    };
    std::string platform = request.qtPlatform;
    // The -platform option wins over the environment variable.
    if (platform.empty() && set("QT_QPA_PLATFORM")) platform = std::getenv("QT_QPA_PLATFORM");
    const bool x11 = set("DISPLAY") || request.qtDisplayGiven, wayland = set("WAYLAND_DISPLAY");
    // No platform named: Qt tries the desktop's, which needs one of the two.
    if (platform.empty()) return x11 || wayland;
    // Platforms that draw into a display server need theirs; the others
    // (offscreen, minimal, vnc, a frame buffer) need none. A list such as
    // "wayland;xcb" is fine when any entry is.
    std::size_t start = 0;
    while (start <= platform.size()) {
        // Without a further semicolon find returns npos, which min cuts to the end of the text;
        // start then passes the end and the loop stops.
        const std::size_t end = std::min(platform.find(';', start), platform.size());
        const std::string one = platform.substr(start, end - start);
        // Only the beginning is compared, so variants such as "wayland-egl" count as their family.
        // With "wayland;xcb" and only DISPLAY set, the first entry fails and the second returns
        // true.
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
    // Help, version and usage errors are answered before any Qt object exists. Window mode is not
    // a batch mode and does no work here.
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
        // The program's own failure lines go straight to stderr and do not pass through this
        // handler. It is installed before the application object so that notes from its
        // construction are filtered as well.
        if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "ploskvar: %s\n", qPrintable(text));
    });
    // Held in a variable so that the application object lives until the chosen mode has finished.
    const auto app = MakeApplication();
    if (r.mode == CliMode::Export) return RunExport(r);
    if (r.mode == CliMode::ExportDir) return ConvertMany(r, stderr);
    return RunInfo(r);
}
