// SPDX-License-Identifier: GPL-3.0-or-later
#include "random_dialogs.h"

#include "stand_ins.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QWidget>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/model/record.h"
#include "desktop/forms/import_form.h"
#include "desktop/forms/move_form.h"
#include "desktop/forms/settings_dialog.h"
#include "desktop/qt/qtdialogs.h"
#include "desktop/qt/qtprinter.h"
#include "desktop/widgets/radiogroup.h"

namespace fs = std::filesystem;

namespace {

// Replaces whatever stands at `path` with a new file of exactly these bytes. An empty vector gives
// an empty file.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // Removing first lets a file take the place of a directory that has the same name, and gives a
    // fresh file instead of one that keeps the old mode.
    fs::remove_all(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Encodes a picture as one record and hands it on as a vector, the form `WriteBytes` takes and the
// makers can lengthen or cut.
std::vector<uint8_t> Bytes(const TSlika& pic)
{
    const RecordBytes r = EncodeRecord(pic);
    return {r.begin(), r.end()};
}

// A valid box of 80 by 60 by 50. Points 1..4 are the face at z = 0 and 5..8 the face at z = 50;
// the makers below use it as the good record that they then damage.
TSlika Cube()
{
    TSlika p;
    const int c[8][3] = {{0, 0, 0},  {80, 0, 0},  {80, 60, 0},  {0, 60, 0},
                         {0, 0, 50}, {80, 0, 50}, {80, 60, 50}, {0, 60, 50}};
    p.PointCount = 8;
    // Slots count from 1 for points as well as lines, so row i of the table goes to slot i + 1 and
    // slot 0 keeps its default.
    for (int i = 0; i < 8; ++i) {
        p.X[i + 1] = static_cast<int16_t>(c[i][0]);
        p.Y[i + 1] = static_cast<int16_t>(c[i][1]);
        p.Z[i + 1] = static_cast<int16_t>(c[i][2]);
    }
    const int lines[12][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {5, 6}, {6, 7},
                              {7, 8}, {8, 5}, {1, 5}, {2, 6}, {3, 7}, {4, 8}};
    p.LineCount = 12;
    for (int i = 0; i < 12; ++i)
        p.Lines[i + 1] = {static_cast<int16_t>(lines[i][0]), static_cast<int16_t>(lines[i][1])};
    // The saved counts of 4 and 4 cover the face at z = 0 exactly: its points are 1..4 and its
    // edges are the first four lines.
    p.SavedPointCount = 4;
    p.SavedLineCount = 4;
    p.OrientCentred = 1;
    return p;
}

// A valid record at full capacity or with random counts, wide coordinates
// and bookkeeping a removal must cope with.
TSlika Wild(std::mt19937_64& rng, bool full)
{
    // Keeps the low 16 bits of a draw, so the whole range -32768..32767 can come up.
    auto any16 = [&rng] { return static_cast<int16_t>(static_cast<uint16_t>(rng())); };
    // Gives 0..n with both ends included. n must not be negative; n = 0 gives 0, which is what an
    // empty picture needs below.
    auto upto = [&rng](int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n + 1)); };
    TSlika p;
    for (auto& b : p.Reserved1) b = static_cast<uint8_t>(rng());
    for (auto& b : p.Reserved2) b = static_cast<uint8_t>(rng());
    for (auto& b : p.Reserved3) b = static_cast<uint8_t>(rng());
    // A full picture never gets extreme coordinates; of the others about one in three does. The
    // test of `full` comes first, so a full picture spends no random number here.
    const bool extreme = !full && rng() % 3 == 0;
    const int span = full ? 300 : 2000;
    // Every slot is filled, not just the counted ones, because a counted line may end in a slot
    // above the point count and then shows the coordinates found there.
    for (int i = 0; i <= MaxPoints; ++i) {
        // Shifts the draw to lie evenly about zero: a span of 300 takes 0..600 to -300..300, and
        // 2000 takes 0..4000 to -2000..2000.
        p.X[i] = extreme ? any16() : static_cast<int16_t>(upto(2 * span) - span);
        p.Y[i] = extreme ? any16() : static_cast<int16_t>(upto(2 * span) - span);
        p.Z[i] = extreme ? any16() : static_cast<int16_t>(upto(2 * span) - span);
        p.ScreenX[i] = any16();
        p.ScreenY[i] = any16();
    }
    // The counts have to be set before the lines and the saved counts are drawn, since both use
    // them as limits.
    p.PointCount = static_cast<int16_t>(full ? MaxPoints : upto(MaxPoints));
    p.LineCount = static_cast<int16_t>(full ? MaxLines : upto(MaxLines));
    // Slots above the line count get ends up to 32767. Code that reads past the count therefore
    // meets indices far outside the point table.
    for (int i = 1; i <= MaxLines; ++i) {
        // Counted lines may end above the point count (stale slots), never outside the table.
        const int limit = i <= p.LineCount ? MaxPoints : 32767;
        p.Lines[i] = {static_cast<int16_t>(upto(limit)), static_cast<int16_t>(upto(limit))};
    }
    // Half the time the saved count fits the present one, otherwise it is any 16-bit number,
    // negative ones included. The line count below is drawn the same way.
    p.SavedPointCount = rng() % 2 ? static_cast<int16_t>(upto(p.PointCount)) : any16();
    p.SavedLineCount = rng() % 2 ? static_cast<int16_t>(upto(p.LineCount)) : any16();
    // Listing 1 twice makes it come up in two draws of five; 7 and -1 are there as values that are
    // neither 0 nor 1.
    const int16_t flags[] = {0, 1, 1, 7, -1};
    p.OrientCentred = flags[rng() % 5];
    return p;
}

// Writes the text byte for byte, with no change to line ends and no terminating zero.
void WriteText(const std::string& path, const std::string& text)
{
    WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// An OBJ drawing of `points` random vertices and `lines` random lines,
// some of them naming vertices that are not there when `damaged`.
std::string RandomObj(std::mt19937_64& rng, int points, int lines, int span, bool damaged)
{
    std::ostringstream out;
    // Whole numbers from -span to span: for a span of 200 the draw is 0..400, less 200.
    auto coord = [&] { return static_cast<int>(rng() % static_cast<uint64_t>(2 * span + 1)) - span; };
    for (int i = 0; i < points; ++i) out << "v " << coord() << " " << coord() << " " << coord() << "\n";
    for (int i = 0; i < lines; ++i) {
        // Vertices are numbered from 1. In a damaged drawing about one line in four draws its ends
        // from five numbers more: with 30 points that is 1..35, of which 31..35 name nothing.
        const int limit = damaged && rng() % 4 == 0 ? points + 5 : points;
        // The limit is raised to at least 1, because a drawing without points would otherwise
        // divide by zero here.
        out << "l " << 1 + rng() % static_cast<uint64_t>(std::max(1, limit)) << " "
            << 1 + rng() % static_cast<uint64_t>(std::max(1, limit)) << "\n";
    }
    return out.str();
}

// One LINE entity as pairs of a group code and its value, each on its own line. Codes 10, 20 and
// 30 carry the start, 11, 21 and 31 the end, and 8 the layer.
std::string DxfLine(int x1, int y1, int z1, int x2, int y2, int z2)
{
    std::ostringstream out;
    out << "0\nLINE\n8\n0\n10\n"
        << x1 << "\n20\n"
        << y1 << "\n30\n"
        << z1 << "\n11\n"
        << x2 << "\n21\n"
        << y2 << "\n31\n"
        << z2 << "\n";
    return out.str();
}

// Wraps finished entities in a file that has an ENTITIES section and nothing else. `entities` must
// end with a line break, as the text from `DxfLine` does, or the closing 0 would join its last
// value.
std::string DxfDrawing(const std::string& entities)
{
    return "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

}  // namespace

// The two tables are filled first and their files written after that, in table order. Random
// contents are drawn from `rng_` while writing, so changing the order of the tables changes every
// answer a seed leads to. The makers hold `this` and are good only while this object stays in
// place.
RandomDialogs::RandomDialogs(uint64_t seed, std::string folder) : rng_(seed), folder_(std::move(folder))
{
    MakeFixtures();
    MakeDrawings();
    for (const Fixture& f : fixtures_)
        if (f.make) f.make(folder_ + "/" + f.name);
    for (const Fixture& f : drawings_)
        if (f.make) f.make(folder_ + "/" + f.name);
}

RandomDialogs::~RandomDialogs()
{
    // A read-only file must not stop the folder from being removed.
    ::chmod((folder_ + "/readonly.3dg").c_str(), 0644);
}

// Fills the table of names and makers for the open dialog; nothing is written yet. A maker can run
// many times, as `OpenFile` calls it again before it hands out the file, so each one must cope
// with whatever the last command left under its name.
void RandomDialogs::MakeFixtures()
{
    // The picture is copied into the maker, so every run writes the same bytes.
    auto good = [](TSlika pic) { return [pic](const std::string& p) { WriteBytes(p, Bytes(pic)); }; };
    // Starts from a new cube on every run, so the change is made once to good data and does not
    // pile up.
    auto changed = [](std::function<void(TSlika&)> change) {
        return [change](const std::string& p) {
            TSlika pic = Cube();
            change(pic);
            WriteBytes(p, Bytes(pic));
        };
    };
    // Draws a new picture on every run, so the same name holds other contents each time it is
    // opened.
    auto wild = [this](bool full) {
        return [this, full](const std::string& p) { WriteBytes(p, Bytes(Wild(rng_, full))); };
    };
    // With `anyLength` false the noise is exactly one record long, so its length alone does not
    // give it away. With true it is 0..29999 bytes.
    auto noise = [this](bool anyLength) {
        return [this, anyLength](const std::string& p) {
            std::vector<uint8_t> b(anyLength ? rng_() % 30000 : RecordSize);
            for (auto& c : b) c = static_cast<uint8_t>(rng_());
            WriteBytes(p, b);
        };
    };
    fixtures_ = {
        {"cube.3dg", good(Cube())},
        {"full.3dg", wild(true)},
        {"wild.3dg", wild(false)},
        {"tail.3dg",
         [](const std::string& p) {
             // A record with a tail: the file is longer than one record.
             std::vector<uint8_t> b(RecordSize + 1000, 0x5a);
             // The record overwrites the front of the buffer and the last 1000 bytes keep their
             // filling.
             const RecordBytes r = EncodeRecord(Cube());
             std::copy(r.begin(), r.end(), b.begin());
             WriteBytes(p, b);
         }},
        {"picture.bmp", good(Cube())},
        {"record.txt", good(Cube())},
        {"noext", good(Cube())},
        {"notes.txt",
         [](const std::string& p) {
             WriteBytes(p, {'a', 'b', '\r', '\n', 'c', '\n'});
         }},
        {"short.3dg",
         [](const std::string& p) {
             // One byte less than a whole record, the nearest a file can come to the right length
             // from below.
             std::vector<uint8_t> b = Bytes(Cube());
             b.pop_back();
             WriteBytes(p, b);
         }},
        {"tiny.3dg",
         [](const std::string& p) {
             WriteBytes(p, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
         }},
        {"empty.3dg", [](const std::string& p) { WriteBytes(p, {}); }},
        {"badcount.3dg", changed([](TSlika& p) { p.PointCount = MaxPoints + 1; })},
        {"negcount.3dg", changed([](TSlika& p) { p.LineCount = -1; })},
        {"manylines.3dg", changed([](TSlika& p) { p.LineCount = MaxLines + 1; })},
        {"hugecount.3dg", changed([](TSlika& p) {
             // The two ends of the 16-bit range, one in each count.
             p.PointCount = 32767;
             p.LineCount = -32768;
         })},
        {"badends.3dg", changed([](TSlika& p) { p.Lines[3].B = MaxPoints + 1; })},
        {"negends.3dg", changed([](TSlika& p) { p.Lines[12].A = -1; })},
        {"noise.3dg", noise(false)},
        {"noise_any.3dg", noise(true)},
        {"dir.3dg",
         [](const std::string& p) {
             // A directory under a picture's name. The path is cleared first, so that a plain file
             // standing there does not keep the directory from being made.
             fs::remove_all(p);
             fs::create_directory(p);
         }},
        {"missing.3dg", [](const std::string& p) { fs::remove_all(p); }},
        {"nodir/lost.3dg", nullptr},
        {"readonly.3dg",
         [](const std::string& p) {
             ::chmod(p.c_str(), 0644);
             // The file is written between the two mode changes: it is made writable, replaced,
             // and only then set to read-only, since the replacement is a new file with an
             // ordinary mode.
             WriteBytes(p, Bytes(Cube()));
             ::chmod(p.c_str(), 0444);
         }},
    };
}

// Fills the table for imports in the same way: fixed texts, random drawings, damaged ones and
// names that are no drawing. The last entry has no maker, because the file it names belongs to the
// other table.
void RandomDialogs::MakeDrawings()
{
    auto text = [](std::string t) { return [t](const std::string& p) { WriteText(p, t); }; };
    auto obj = [this](int maxPoints, int maxLines, int span, bool damaged) {
        return [this, maxPoints, maxLines, span, damaged](const std::string& p) {
            // At least one vertex, up to `maxPoints`, while the number of lines may be 0. The
            // `toomanylines.obj` entry, with up to twice `MaxLines`, therefore goes over the limit
            // only in some runs.
            const int points = 1 + static_cast<int>(rng_() % static_cast<uint64_t>(maxPoints));
            const int lines = static_cast<int>(rng_() % static_cast<uint64_t>(maxLines + 1));
            WriteText(p, RandomObj(rng_, points, lines, span, damaged));
        };
    };
    auto dxf = [this](int maxLines) {
        return [this, maxLines](const std::string& p) {
            std::string entities;
            // Coordinates from -300 to 300.
            auto c = [this] { return static_cast<int>(rng_() % 601) - 300; };
            const int n = 1 + static_cast<int>(rng_() % static_cast<uint64_t>(maxLines));
            for (int i = 0; i < n; ++i) entities += DxfLine(c(), c(), c(), c(), c(), c());
            WriteText(p, DxfDrawing(entities));
        };
    };
    // Between 0 and 2999 random bytes, so now and then the file is empty.
    auto noise = [this](const std::string& p) {
        std::vector<uint8_t> b(rng_() % 3000);
        for (auto& c : b) c = static_cast<uint8_t>(rng_());
        WriteBytes(p, b);
    };
    // Each line starts where the one before ended and the last returns to the origin, so the eight
    // ends name only four different places.
    const std::string square = DxfLine(0, 0, 0, 100, 0, 0) + DxfLine(100, 0, 0, 100, 100, 0) +
                               DxfLine(100, 100, 0, 0, 100, 0) + DxfLine(0, 100, 0, 0, 0, 0);
    std::string tooMany;  // more points than a picture holds
    // The x coordinate is the running number, so no two vertices fall together and none can be
    // saved by merging equal points.
    for (int i = 0; i < MaxPoints + 20; ++i) tooMany += "v " + std::to_string(i) + " " + std::to_string(i % 7) + " 0\n";
    // Joins the vertices in one chain, which leaves every vertex used by a line. The last line
    // ends at vertex MaxPoints + 20, the last one written.
    for (int i = 1; i < MaxPoints + 20; ++i) tooMany += "l " + std::to_string(i) + " " + std::to_string(i + 1) + "\n";
    drawings_ = {
        {"tri.obj", text("# a triangle\nv 0 0 0\nv 60 0 0\nv 0 40 10\nf 1 2 3\n")},
        {"box.obj", text("v 0 0 0\nv 50 0 0\nv 50 50 0\nv 0 50 0\nv 0 0 50\nv 50 0 50\nv 50 50 50\nv 0 50 50\n"
                         "l 1 2 3 4 1\nl 5 6 7 8 5\nl 1 5\nl 2 6\nl 3 7\nl 4 8\n")},
        {"square.dxf", text(DxfDrawing(square))},
        {"SQUARE.DXF", text(DxfDrawing(square + DxfLine(0, 0, 0, 100, 100, 80)))},
        {"random.obj", obj(60, 90, 400, false)},
        {"random.dxf", dxf(40)},
        {"badrefs.obj", obj(30, 40, 200, true)},
        {"far.obj", obj(20, 30, 2000000, false)},
        {"toomany.obj", text(tooMany)},
        {"toomanylines.obj", obj(MaxPoints, 2 * MaxLines, 300, false)},
        {"broken.obj", text("v 1 x 2\nv\nl 1 7\nf 2\nv 1e999 0 0\n")},
        {"broken.dxf", text("0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nabc\n20\n")},
        {"noise.dxf", noise},
        {"noise.obj", noise},
        {"empty.obj", text("")},
        {"comments.obj", text("# nothing to draw\nvn 0 0 1\n")},
        {"drawing", text(DxfDrawing(square))},
        {"dir.obj",
         [](const std::string& p) {
             fs::remove_all(p);
             fs::create_directory(p);
         }},
        {"missing.obj", [](const std::string& p) { fs::remove_all(p); }},
        {"cube.3dg", nullptr},
    };
}

// A number from 0 to n - 1, fit for use as an index. n must be above 0, so a list is tested for
// being empty before it is picked from.
int RandomDialogs::Pick(int n) { return static_cast<int>(rng_() % static_cast<uint64_t>(n)); }

// True with probability p; 0 is never true and 1 always is, as the draw is at least 0 and below 1.
bool RandomDialogs::Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

// Passes one line about the answer to the listener, if there is one. The dialogs report before
// they return, so the trace names the answer before the program acts on it.
void RandomDialogs::Answer(const std::string& line)
{
    if (onAnswer) onAnswer(line);
}

// Cancels in about 15 of 100 calls, otherwise names a file. The default extension tells an import
// from an ordinary open; an ordinary open may also return to a name given to an earlier save.
std::optional<ChosenFile> RandomDialogs::OpenFile(const FileDialogSpec& request)
{
    if (Chance(0.15)) {
        Answer("open -> cancel");
        return std::nullopt;
    }
    std::string name;
    if (request.defaultExt == "obj") {
        // An import: drawings, now and then something else.
        const bool drawing = Chance(0.9);
        const std::vector<Fixture>& from = drawing ? drawings_ : fixtures_;
        const Fixture& f = from[Pick(static_cast<int>(from.size()))];
        name = f.name;
        if (f.make) f.make(folder_ + "/" + f.name);
    } else if (!saved_.empty() && Chance(0.3)) {
        // A saved name is opened as the program left it. It is not made anew, so what was really
        // written gets read back.
        name = saved_[Pick(static_cast<int>(saved_.size()))];
    } else {
        const Fixture& f = fixtures_[Pick(static_cast<int>(fixtures_.size()))];
        name = f.name;
        // Saves may have repaired or replaced it: make it as it should be.
        if (f.make) f.make(folder_ + "/" + f.name);
    }
    // Reports the bare name that was picked, while `onOpen` below gets the final path.
    Answer("open -> " + name);
    ChosenFile file = WithDefaultExt(folder_ + "/" + name, request.defaultExt);
    // An existing file without extension is opened as it is.
    if (!fs::exists(file.path) && fs::exists(folder_ + "/" + name)) file = ChosenFile{folder_ + "/" + name, true};
    if (onOpen) onOpen(file);
    return file;
}

// Cancels in about one call of five, otherwise picks from fixed names: new files, fixtures to be
// overwritten, and places where a save must fail, such as a directory or a folder that does not
// exist.
std::optional<ChosenFile> RandomDialogs::SaveFile(const FileDialogSpec& request)
{
    if (Chance(0.2)) {
        Answer("save -> cancel");
        return std::nullopt;
    }
    static const char* const names[] = {"saved0.3dg", "saved1.3dg", "saved2",         "export.bmp",   "EXPORT2.BMP",
                                        "saved.txt",  "dir.3dg",    "nodir/lost.3dg", "readonly.3dg", "cube.3dg",
                                        "tail.3dg",   "short.3dg",  "picture.bmp"};
    const std::string name = names[Pick(static_cast<int>(std::size(names)))];
    Answer("save -> " + name);
    ChosenFile file = WithDefaultExt(folder_ + "/" + name, request.defaultExt);
    // The name as completed with its extension, without the folder. The 1 is for the slash: with
    // the folder /tmp/a, the path /tmp/a/x.3dg leaves x.3dg.
    const std::string chosen = file.path.substr(folder_.size() + 1);
    // Each name is kept once, and before the save has been tried. The list can therefore hold
    // names whose save failed, and `OpenFile` may offer those too.
    if (std::find(saved_.begin(), saved_.end(), chosen) == saved_.end()) saved_.push_back(chosen);
    if (onSave) onSave(file);
    return file;
}

// Of 20 equally likely kinds, 0..6 cancel and return null, 7 prints to a PDF, 8 and 9 fail, and
// 10..19 record without a fault. `printsStarted` counts all that were not cancelled, the failing
// ones included.
std::unique_ptr<Printer> RandomDialogs::Print()
{
    const int kind = Pick(20);
    if (kind < 7) {
        Answer("print -> cancel");
        return nullptr;
    }
    ++printsStarted;
    return RandomPrinter("print", kind);
}

// kind 7: a PDF file; 8, 9: a recorder failing at the start or the end;
// above: a recorder.
std::unique_ptr<Printer> RandomDialogs::RandomPrinter(const std::string& what, int kind)
{
    if (kind == 7) {
        Answer(what + " -> pdf");
        return MakePdfPrinter(folder_ + "/print.pdf");
    }
    const bool failBegin = kind == 8, failEnd = kind == 9;
    Answer(what + " -> recorder" + (failBegin ? " failing at begin" : failEnd ? " failing at end" : ""));
    // Every printer gets its own record of calls, so two print jobs never mix.
    auto printer = std::make_unique<RecordingPrinter>(std::make_shared<RecordingPrinter::Calls>(),
                                                      failBegin ? "Tiskalnik ni pripravljen." : "",
                                                      failEnd ? "Napaka pri tiskanju." : "");
    // The printer reports into this object's list, so it must not be used after this object is
    // gone.
    printer->problems = &problems;
    return printer;
}

// Draws the page at once into a random printer that lives only for this call. Unlike `Print` it
// does not raise `printsStarted`.
void RandomDialogs::PrintPreview(const std::function<void(Printer&)>& drawPage)
{
    const int kind = Pick(20);
    if (kind < 3) {
        // Closed before it drew anything.
        Answer("preview -> closed");
        return;
    }
    // Kinds 3..6 become 10, a plain recorder, so 14 of 20 previews record without a fault, one
    // makes a PDF, two fail and three are closed.
    const std::unique_ptr<Printer> printer = RandomPrinter("preview", kind < 7 ? 10 : kind);
    drawPage(*printer);
}

std::optional<ExportChoice> RandomDialogs::ExportFile(const FileDialogSpec& request)
{
    if (Chance(0.15)) {
        Answer("export -> cancel");
        return std::nullopt;
    }
    static const char* const names[] = {"export.obj", "export.dxf",    "export.svg",     "export.pdf",  "export.png",
                                        "EXPORT.PNG", "Export.Svg",    "export",         "export.txt",  "export.bmp",
                                        "export.3dg", "exportdir.svg", "nodir/lost.obj", "readonly.3dg"};
    const std::string name = names[Pick(static_cast<int>(std::size(names)))];
    // Makes the directory that this name stands for, so the export finds its target taken. Nothing
    // happens when it is there already.
    if (name == "exportdir.svg") fs::create_directories(folder_ + "/" + name);
    ExportChoice choice;
    choice.file = WithDefaultExt(folder_ + "/" + name, request.defaultExt);
    // The rare branch gives -3, 1 or 5 for the picks 0, 1 and 2, so two of its three values lie
    // outside the range, one on each side.
    choice.view = Chance(0.05) ? Pick(3) * 4 - 3 : Pick(4);  // now and then outside 0..3
    choice.crop = Chance(0.5);
    Answer("export -> " + name + " view " + std::to_string(choice.view) + (choice.crop ? " crop" : ""));
    if (onExport) onExport(choice);
    return choice;
}

// Both ends are included.
std::string RandomDialogs::RandomNumberText(int lo, int hi)
{
    return std::to_string(std::uniform_int_distribution<int>(lo, hi)(rng_));
}

// Half the answers are plain numbers from 1 to 120; the rest are a cancel, an empty text, junk,
// numbers at the limits, or small and negative ones. A cancel returns the preset, so the caller
// cannot tell it from a preset that was accepted.
std::string RandomDialogs::InputBox(const std::string& caption, const std::string&, const std::string& preset)
{
    std::string text;
    switch (Pick(12)) {
        case 0: Answer("input " + caption + " -> cancel"); return preset;
        case 1: text = ""; break;
        case 2: {
            // Texts that a loose parser might take for numbers: spaces on either side, a sign, an
            // exponent, hexadecimal, a fraction, and a digit that is not ASCII.
            static const char* const junk[] = {"abc", "12x", " 7", "7 ", "+5", "--3", "1e3", "0x10", "3.5", "\t", "٣"};
            text = junk[Pick(static_cast<int>(std::size(junk)))];
            break;
        }
        case 3: {
            // Values on and just past the limits of 16 and 32 bits, and a last one that does not
            // fit in 64 bits either.
            static const char* const huge[] = {"32767",  "32768",      "65535",
                                               "99999",  "2147483647", "2147483648",
                                               "-32768", "-32769",     "99999999999999999999"};
            text = huge[Pick(static_cast<int>(std::size(huge)))];
            break;
        }
        case 4: text = RandomNumberText(-500, 0); break;
        case 5: text = RandomNumberText(0, 3); break;
        default: text = RandomNumberText(1, 120); break;
    }
    Answer("input " + caption + " -> '" + text + "'");
    return text;
}

void RandomDialogs::Information(const std::string& text)
{
    // Counted before it is reported, so a listener already sees the new number. `Error` keeps the
    // same order.
    ++informations;
    Answer("information: " + text);
}

void RandomDialogs::Error(const std::string& text)
{
    ++errors;
    Answer("error: " + text);
}

// Answers a form without showing it: the object name picks the branch, which may set some controls
// as a user would and then returns a result code. A new modal form needs a branch of its own, or
// it is noted as a problem and answered with 2.
int RandomDialogs::ShowModal(QWidget& form)
{
    const std::string name = form.objectName().toStdString();
    int result = 0;
    if (name == "lost") {
        const int results[] = {1, 5, 2};
        result = results[Pick(3)];
    } else if (name == "nastavitve") {
        auto* settings = qobject_cast<SettingsDialog*>(&form);
        // The name alone does not prove the type, so a form of another class is noted in
        // `problems` and left untouched.
        if (!settings) {
            problems.push_back("modal: \"nastavitve\" is not the settings dialog");
            return 2;
        }
        std::string changes;
        // Each choice is left alone half the time, so the value the form came with gets its turn
        // too. The report lists only the choices that were set, even when the new value equals the
        // old.
        if (Chance(0.5)) {
            const int i = Pick(2);
            settings->ZoomChoice()->SetItemIndex(i);
            changes += " zoom-by=" + std::to_string(i);
        }
        if (Chance(0.5)) {
            const int i = Pick(2);
            settings->ProjectionRefreshChoice()->SetItemIndex(i);
            changes += " refresh=" + std::to_string(i);
        }
        result = Chance(0.5) ? 1 : 2;
        Answer("modal nastavitve" + changes + " -> " + std::to_string(result));
        return result;
    } else if (name == "uvoz") {
        auto* import = qobject_cast<ImportForm*>(&form);
        if (!import) {
            problems.push_back("modal: \"uvoz\" is not the import dialog");
            return 2;
        }
        // The choices stay from the last import unless changed.
        std::string changes;
        if (Chance(0.5)) {
            const int i = Pick(2);
            import->SizeChoice()->SetItemIndex(i);
            changes += i ? " prilagodi" : " kot-v-datoteki";
        }
        if (Chance(0.5)) {
            const bool add = Chance(0.5);
            import->AddToPictureCheck()->setChecked(add);
            changes += add ? " dodaj" : " ne-dodaj";
        }
        result = Chance(0.15) ? QDialog::Rejected : QDialog::Accepted;
        // Cleared before every answer, so a rejected import does not leave the options of an
        // earlier one behind.
        importAnswer.reset();
        // Read only after the controls are set, so it holds what the program itself will find in
        // the form.
        if (result == QDialog::Accepted) importAnswer = import->Options();
        Answer("modal uvoz" + changes + " -> " + std::to_string(result));
        return result;
    } else if (name == "premik") {
        auto* move = qobject_cast<MoveForm*>(&form);
        if (!move) {
            problems.push_back("modal: \"premik\" is not the move dialog");
            return 2;
        }
        // Small moves, now and then one out of range or not a number.
        const char* amounts[] = {"0", "5", "-12", "300", "40000", "x", ""};
        std::string changes;
        // Each field gets its own draw, so good and bad amounts can meet in one move. 40000 is a
        // number but does not fit in 16 bits.
        for (QLineEdit* field : {move->XField(), move->YField(), move->ZField()}) {
            const char* a = amounts[Pick(7)];
            field->setText(a);
            // An empty amount is reported as two quotes, as it would otherwise vanish from the
            // line.
            changes += std::string(" ") + (*a ? a : "''");
        }
        result = Chance(0.15) ? QDialog::Rejected : QDialog::Accepted;
        Answer("modal premik" + changes + " -> " + std::to_string(result));
        return result;
    } else if (name == "aboutprog" || name == "AboutBox") {
        result = Pick(3);
    } else {
        problems.push_back("modal: unknown form \"" + name + "\"");
        return 2;
    }
    // Reached only by the lost and about forms; the other branches have reported their own line
    // and returned.
    Answer("modal " + name + " -> " + std::to_string(result));
    return result;
}
