#include "random_dialogs.h"

#include <QWidget>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "forms/Nastunit.h"
#include "model/record.h"
#include "platform/qtdialogs.h"
#include "platform/qtprinter.h"
#include "platform/radiogroup.h"

namespace fs = std::filesystem;

namespace {

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    fs::remove_all(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> Bytes(const TSlika& pic)
{
    const RecordBytes r = EncodeRecord(pic);
    return {r.begin(), r.end()};
}

TSlika Cube()
{
    TSlika p;
    const int c[8][3] = {{0, 0, 0}, {80, 0, 0}, {80, 60, 0}, {0, 60, 0},
                         {0, 0, 50}, {80, 0, 50}, {80, 60, 50}, {0, 60, 50}};
    p.PointCount = 8;
    for (int i = 0; i < 8; ++i) {
        p.X[i + 1] = static_cast<int16_t>(c[i][0]);
        p.Y[i + 1] = static_cast<int16_t>(c[i][1]);
        p.Z[i + 1] = static_cast<int16_t>(c[i][2]);
    }
    const int lines[12][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {5, 6}, {6, 7},
                              {7, 8}, {8, 5}, {1, 5}, {2, 6}, {3, 7}, {4, 8}};
    p.LineCount = 12;
    for (int i = 0; i < 12; ++i) p.Lines[i + 1] = {static_cast<int16_t>(lines[i][0]), static_cast<int16_t>(lines[i][1])};
    p.SavedPointCount = 4;
    p.SavedLineCount = 4;
    p.OrientCentred = 1;
    return p;
}

// A valid record at full capacity or with random counts, wide coordinates
// and bookkeeping a removal must cope with.
TSlika Wild(std::mt19937_64& rng, bool full)
{
    auto any16 = [&rng] { return static_cast<int16_t>(static_cast<uint16_t>(rng())); };
    auto upto = [&rng](int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n + 1)); };
    TSlika p;
    for (auto& b : p.Reserved1) b = static_cast<uint8_t>(rng());
    for (auto& b : p.Reserved2) b = static_cast<uint8_t>(rng());
    for (auto& b : p.Reserved3) b = static_cast<uint8_t>(rng());
    const bool extreme = !full && rng() % 3 == 0;
    const int span = full ? 300 : 2000;
    for (int i = 0; i <= MaxPoints; ++i) {
        p.X[i] = extreme ? any16() : static_cast<int16_t>(upto(2 * span) - span);
        p.Y[i] = extreme ? any16() : static_cast<int16_t>(upto(2 * span) - span);
        p.Z[i] = extreme ? any16() : static_cast<int16_t>(upto(2 * span) - span);
        p.ScreenX[i] = any16();
        p.ScreenY[i] = any16();
    }
    p.PointCount = static_cast<int16_t>(full ? MaxPoints : upto(MaxPoints));
    p.LineCount = static_cast<int16_t>(full ? MaxLines : upto(MaxLines));
    for (int i = 1; i <= MaxLines; ++i) {
        // Counted lines may end above the point count (stale slots), never outside the table.
        const int limit = i <= p.LineCount ? MaxPoints : 32767;
        p.Lines[i] = {static_cast<int16_t>(upto(limit)), static_cast<int16_t>(upto(limit))};
    }
    p.SavedPointCount = rng() % 2 ? static_cast<int16_t>(upto(p.PointCount)) : any16();
    p.SavedLineCount = rng() % 2 ? static_cast<int16_t>(upto(p.LineCount)) : any16();
    const int16_t flags[] = {0, 1, 1, 7, -1};
    p.OrientCentred = flags[rng() % 5];
    return p;
}

}  // namespace

RandomDialogs::RandomDialogs(uint64_t seed, std::string folder) : rng_(seed), folder_(std::move(folder))
{
    MakeFixtures();
    for (const Fixture& f : fixtures_)
        if (f.make) f.make(folder_ + "/" + f.name);
}

RandomDialogs::~RandomDialogs()
{
    // A read-only file must not stop the folder from being removed.
    ::chmod((folder_ + "/readonly.3dg").c_str(), 0644);
}

void RandomDialogs::MakeFixtures()
{
    auto good = [](TSlika pic) { return [pic](const std::string& p) { WriteBytes(p, Bytes(pic)); }; };
    auto changed = [](std::function<void(TSlika&)> change) {
        return [change](const std::string& p) {
            TSlika pic = Cube();
            change(pic);
            WriteBytes(p, Bytes(pic));
        };
    };
    auto wild = [this](bool full) {
        return [this, full](const std::string& p) { WriteBytes(p, Bytes(Wild(rng_, full))); };
    };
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
             const RecordBytes r = EncodeRecord(Cube());
             std::copy(r.begin(), r.end(), b.begin());
             WriteBytes(p, b);
         }},
        {"picture.bmp", good(Cube())},
        {"record.txt", good(Cube())},
        {"noext", good(Cube())},
        {"notes.txt", [](const std::string& p) { WriteBytes(p, {'a', 'b', '\r', '\n', 'c', '\n'}); }},
        {"short.3dg",
         [](const std::string& p) {
             std::vector<uint8_t> b = Bytes(Cube());
             b.pop_back();
             WriteBytes(p, b);
         }},
        {"tiny.3dg", [](const std::string& p) { WriteBytes(p, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}); }},
        {"empty.3dg", [](const std::string& p) { WriteBytes(p, {}); }},
        {"badcount.3dg", changed([](TSlika& p) { p.PointCount = MaxPoints + 1; })},
        {"negcount.3dg", changed([](TSlika& p) { p.LineCount = -1; })},
        {"manylines.3dg", changed([](TSlika& p) { p.LineCount = MaxLines + 1; })},
        {"hugecount.3dg", changed([](TSlika& p) { p.PointCount = 32767; p.LineCount = -32768; })},
        {"badends.3dg", changed([](TSlika& p) { p.Lines[3].B = MaxPoints + 1; })},
        {"negends.3dg", changed([](TSlika& p) { p.Lines[12].A = -1; })},
        {"noise.3dg", noise(false)},
        {"noise_any.3dg", noise(true)},
        {"dir.3dg",
         [](const std::string& p) {
             fs::remove_all(p);
             fs::create_directory(p);
         }},
        {"missing.3dg", [](const std::string& p) { fs::remove_all(p); }},
        {"nodir/lost.3dg", nullptr},
        {"readonly.3dg",
         [](const std::string& p) {
             ::chmod(p.c_str(), 0644);
             WriteBytes(p, Bytes(Cube()));
             ::chmod(p.c_str(), 0444);
         }},
    };
}

int RandomDialogs::Pick(int n) { return static_cast<int>(rng_() % static_cast<uint64_t>(n)); }

bool RandomDialogs::Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

void RandomDialogs::Answer(const std::string& line)
{
    if (onAnswer) onAnswer(line);
}

std::optional<ChosenFile> RandomDialogs::OpenFile(const FileDialogSpec& request)
{
    if (Chance(0.15)) {
        Answer("open -> cancel");
        return std::nullopt;
    }
    std::string name;
    if (!saved_.empty() && Chance(0.3)) {
        name = saved_[Pick(static_cast<int>(saved_.size()))];
    } else {
        const Fixture& f = fixtures_[Pick(static_cast<int>(fixtures_.size()))];
        name = f.name;
        // Saves may have repaired or replaced it: make it as it should be.
        if (f.make) f.make(folder_ + "/" + f.name);
    }
    Answer("open -> " + name);
    ChosenFile file = WithDefaultExt(folder_ + "/" + name, request.defaultExt);
    // An existing file without extension is opened as it is.
    if (!fs::exists(file.path) && fs::exists(folder_ + "/" + name))
        file = ChosenFile{folder_ + "/" + name, true};
    return file;
}

std::optional<ChosenFile> RandomDialogs::SaveFile(const FileDialogSpec& request)
{
    if (Chance(0.2)) {
        Answer("save -> cancel");
        return std::nullopt;
    }
    static const char* const names[] = {"saved0.3dg", "saved1.3dg", "saved2", "export.bmp", "EXPORT2.BMP",
                                        "saved.txt",  "dir.3dg",    "nodir/lost.3dg", "readonly.3dg",
                                        "cube.3dg",   "tail.3dg",   "short.3dg",  "picture.bmp"};
    const std::string name = names[Pick(static_cast<int>(std::size(names)))];
    Answer("save -> " + name);
    ChosenFile file = WithDefaultExt(folder_ + "/" + name, request.defaultExt);
    const std::string chosen = file.path.substr(folder_.size() + 1);
    if (std::find(saved_.begin(), saved_.end(), chosen) == saved_.end()) saved_.push_back(chosen);
    if (onSave) onSave(file);
    return file;
}

namespace {

// Keeps what the print command drew, and fails when told to.
class RecordingPrinter : public Printer {
public:
    RecordingPrinter(bool failBegin, bool failEnd, std::vector<std::string>& problems)
        : failBegin_(failBegin), failEnd_(failEnd), problems_(problems)
    {
    }
    bool BeginDoc(std::string& error) override
    {
        if (state_ != 0) problems_.push_back("printer: BeginDoc twice");
        if (failBegin_) {
            error = "Tiskalnik ni pripravljen.";
            return false;
        }
        state_ = 1;
        return true;
    }
    void MoveTo(int, int) override { Drawn("MoveTo"); }
    void LineTo(int, int) override { Drawn("LineTo"); }
    bool EndDoc(std::string& error) override
    {
        if (state_ != 1) problems_.push_back("printer: EndDoc without BeginDoc");
        state_ = 2;
        if (failEnd_) {
            error = "Napaka pri tiskanju.";
            return false;
        }
        return true;
    }

private:
    void Drawn(const char* what)
    {
        if (state_ != 1) problems_.push_back(std::string("printer: ") + what + " outside the job");
        ++calls_;
    }
    bool failBegin_, failEnd_;
    std::vector<std::string>& problems_;
    int state_ = 0;  // 0 new, 1 printing, 2 ended
    long calls_ = 0;
};

}  // namespace

std::unique_ptr<Printer> RandomDialogs::Print()
{
    const int kind = Pick(20);
    if (kind < 7) {
        Answer("print -> cancel");
        return nullptr;
    }
    ++printsStarted;
    if (kind == 7) {
        Answer("print -> pdf");
        return MakePdfPrinter(folder_ + "/print.pdf");
    }
    const bool failBegin = kind == 8, failEnd = kind == 9;
    Answer(std::string("print -> recorder") + (failBegin ? " failing at begin" : failEnd ? " failing at end" : ""));
    return std::make_unique<RecordingPrinter>(failBegin, failEnd, problems);
}

std::string RandomDialogs::RandomNumberText(int lo, int hi)
{
    return std::to_string(std::uniform_int_distribution<int>(lo, hi)(rng_));
}

std::string RandomDialogs::InputBox(const std::string& caption, const std::string&, const std::string& preset)
{
    std::string text;
    switch (Pick(12)) {
    case 0: Answer("input " + caption + " -> cancel"); return preset;
    case 1: text = ""; break;
    case 2: {
        static const char* const junk[] = {"abc", "12x", " 7", "7 ", "+5", "--3", "1e3", "0x10", "3.5", "\t", "٣"};
        text = junk[Pick(static_cast<int>(std::size(junk)))];
        break;
    }
    case 3: {
        static const char* const huge[] = {"32767", "32768", "65535", "99999", "2147483647", "2147483648",
                                           "-32768", "-32769", "99999999999999999999"};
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
    ++informations;
    Answer("information: " + text);
}

void RandomDialogs::Error(const std::string& text)
{
    ++errors;
    Answer("error: " + text);
}

int RandomDialogs::ShowModal(QWidget& form)
{
    const std::string name = form.objectName().toStdString();
    int result = 0;
    if (name == "lost") {
        const int results[] = {1, 5, 2};
        result = results[Pick(3)];
    } else if (name == "nastavitve") {
        auto* settings = qobject_cast<Tnastavitve*>(&form);
        if (!settings) {
            problems.push_back("modal: \"nastavitve\" is not the settings dialog");
            return 2;
        }
        std::string changes;
        if (Chance(0.5)) {
            const int i = Pick(2);
            settings->RadioGroup1()->SetItemIndex(i);
            changes += " zoom-by=" + std::to_string(i);
        }
        if (Chance(0.5)) {
            const int i = Pick(2);
            settings->RadioGroup2()->SetItemIndex(i);
            changes += " refresh=" + std::to_string(i);
        }
        result = Chance(0.5) ? 1 : 2;
        Answer("modal nastavitve" + changes + " -> " + std::to_string(result));
        return result;
    } else if (name == "aboutprog" || name == "AboutBox") {
        result = Pick(3);
    } else {
        problems.push_back("modal: unknown form \"" + name + "\"");
        return 2;
    }
    Answer("modal " + name + " -> " + std::to_string(result));
    return result;
}
