// The command line through the real executable, with no display: DISPLAY,
// WAYLAND_DISPLAY and QT_QPA_PLATFORM are all unset for every run.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "export_pictures.h"
#include "io/export.h"
#include "io/save_journal.h"
#include "model/record.h"
#include "tools.h"

namespace {

// Starts the built program in a temporary folder of freshly stored pictures and judges it by its
// exit status, its two output streams and the files it leaves. NoDisplay copies the caller's
// environment without the three display variables; a test that needs one of them adds it to its
// own copy. The fixture stores good and damaged inputs before each test, and Read and Exists look
// at the results. Expected drawings come from calling SvgText and ObjText here, so no reference
// files are kept. The tests of killed saves first tear a file under a journal, then start the
// program to see it rolled back.
QProcessEnvironment NoDisplay()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
    return env;
}

class Cli : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        Store("cube.3dg", exportpics::Cube());
        Store("revolution.3dg", exportpics::FullRevolution());
        Store("empty.3dg", exportpics::Empty());
        Store("above.3dg", exportpics::LinesAboveCount());
        // A record is far longer than 100 bytes, so this input fails while it is being read, with
        // another reason than bad.3dg gives.
        WriteBytes("short.3dg", std::string(100, 'x'));
        TSlika bad = exportpics::Cube();
        // The record keeps its full length, so reading succeeds and only the check of its contents
        // can refuse it.
        bad.PointCount = 900;  // above the capacity
        Store("bad.3dg", bad);
    }

    std::string Path(const std::string& name) const { return dir_.filePath(Q(name)).toStdString(); }

    void WriteBytes(const std::string& name, const std::string& bytes)
    {
        QFile f(Q(Path(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    void Store(const std::string& name, const TSlika& pic)
    {
        const RecordBytes r = EncodeRecord(pic);
        WriteBytes(name, std::string(r.begin(), r.end()));
    }
    std::string Read(const std::string& name) const
    {
        QFile f(Q(Path(name)));
        // A file that cannot be opened reads as an empty string, so comparing with a non-empty
        // text also fails when the output is missing.
        if (!f.open(QIODevice::ReadOnly)) return {};
        return f.readAll().toStdString();
    }
    bool Exists(const std::string& name) const { return QFile::exists(Q(Path(name))); }

    // Runs the program in the folder of the pictures, so names are short.
    ToolRun Run(const QStringList& args) const { return RunTool(PLOSKVAR_EXE, args, NoDisplay(), dir_.path()); }

    QTemporaryDir dir_;
};

TEST_F(Cli, VersionAndHelpNeedNoDisplay)
{
    const ToolRun v = Run({"--version"});
    EXPECT_EQ(v.exitCode, 0);
    EXPECT_EQ(v.out, "ploskvar 1.0\n");
    const ToolRun h = Run({"--help"});
    EXPECT_EQ(h.exitCode, 0);
    EXPECT_EQ(h.err, "");
    for (const char* option : {"--export OUT", "--export-dir DIR", "--format", "--view", "main", "naris", "stranski",
                               "tloris", "--zoom", "--info", "--json", "--version", "--help", "x right, y up"})
        EXPECT_NE(h.out.find(option), std::string::npos) << option;
}

TEST_F(Cli, TheWindowWithoutADisplaySaysSoAndEnds)
{
    // Both a bare start and a start with a picture ask for the window, so both must end with the
    // same line.
    for (const QStringList& args : {QStringList{}, QStringList{"cube.3dg"}}) {
        const ToolRun r = Run(args);
        EXPECT_EQ(r.exitCode, 1) << args.join(" ").toStdString();
        EXPECT_EQ(r.err, "ploskvar: no display; set DISPLAY or use --export\n");
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(Cli, APlatformThatNeedsAMissingDisplayCountsAsNoDisplay)
{
    struct Case {
        const char* variable;  // set in the environment, or null
        const char* value;
        QStringList args;
    };
    // The platform comes from the environment or from -platform, and may be a list that Qt tries
    // in turn. In the last row a Wayland display is named but xcb is asked for, which needs
    // DISPLAY, so it still counts as no display.
    const Case cases[] = {
        {"QT_QPA_PLATFORM", "xcb", {}},
        {"QT_QPA_PLATFORM", "wayland", {"cube.3dg"}},
        {"QT_QPA_PLATFORM", "wayland;xcb", {}},
        {nullptr, nullptr, {"-platform", "xcb"}},
        {"WAYLAND_DISPLAY", "wayland-0", {"-platform", "xcb"}},
    };
    for (const Case& c : cases) {
        QProcessEnvironment env = NoDisplay();
        // Rows with a null variable keep the bare environment; their platform comes from the
        // arguments alone.
        if (c.variable) env.insert(c.variable, c.value);
        const ToolRun r = RunTool(PLOSKVAR_EXE, c.args, env, dir_.path());
        EXPECT_EQ(r.exitCode, 1) << (c.variable ? c.value : "") << " " << c.args.join(" ").toStdString();
        EXPECT_EQ(r.err, "ploskvar: no display; set DISPLAY or use --export\n");
    }
}

TEST_F(Cli, ExportWritesEveryFormatByItsExtension)
{
    // The first bytes each format starts with.
    const std::pair<const char*, std::string> cases[] = {
        {"out.obj", "# Ploskvar wire-frame\n"}, {"out.dxf", "999\nPloskvar"}, {"out.svg", "<?xml"},
        {"out.pdf", "%PDF-"},                   {"out.png", "\x89PNG"},       {"out.bmp", "BM"},
        {"OUT.SVG", "<?xml"},
    };
    // The upper-case OUT.SVG shows that the extension is matched without regard to case.
    for (const auto& [out, magic] : cases) {
        SCOPED_TRACE(out);
        const ToolRun r = Run({"--export", out, "cube.3dg"});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(Read(out).substr(0, magic.size()), magic);
    }
}

TEST_F(Cli, ViewAndZoomReachTheExport)
{
    const TSlika pic = exportpics::FullRevolution();
    struct Case {
        QStringList options;
        ViewKind view;
        double zoom;
    };
    // The first row pins the defaults, the main view at zoom 1; the others mix the two spellings
    // of an option, a separate value and one after an equals sign.
    const Case cases[] = {
        {{}, ViewKind::Main, 1.0},
        {{"--view", "naris", "--zoom", "2"}, ViewKind::Naris, 2.0},
        {{"--view=stranski"}, ViewKind::Stranski, 1.0},
        {{"--zoom=0.125", "--view", "tloris"}, ViewKind::Tloris, 0.125},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.join(" ").toStdString());
        const ToolRun r = Run(QStringList{"--export", "v.svg"} + c.options + QStringList{"revolution.3dg"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // The whole file is compared, so the SVG must depend on nothing but the picture, the view
        // and the zoom.
        EXPECT_EQ(Read("v.svg"), SvgText(pic, c.view, c.zoom));
    }
}

TEST_F(Cli, ExportDirConvertsEachAndReportsABadFileAmongGoodOnes)
{
    const ToolRun r = Run({"--export-dir", "out", "--format", "svg", "cube.3dg", "short.3dg", "revolution.3dg",
                           "missing.3dg", "bad.3dg", "empty.3dg"});
    // One failure is enough for status 1, yet the good inputs after it are still converted.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    // One line per failure, naming the file and the reason; no progress
    // line, as stderr is not a terminal.
    EXPECT_EQ(r.err,
              "ploskvar: short.3dg: not a picture (Read beyond end of file)\n"
              "ploskvar: missing.3dg: not found\n"
              "ploskvar: bad.3dg: not a picture (Datoteka ne vsebuje veljavne slike.)\n");
    for (const char* name : {"out/cube.svg", "out/revolution.svg", "out/empty.svg"}) EXPECT_TRUE(Exists(name)) << name;
    for (const char* name : {"out/short.svg", "out/missing.svg", "out/bad.svg"}) EXPECT_FALSE(Exists(name)) << name;
    EXPECT_EQ(Read("out/cube.svg"), SvgText(exportpics::Cube(), ViewKind::Main, 1.0));

    // The format name is accepted in capitals, and the folder obj is made by the program, as
    // nothing here creates it.
    const ToolRun good = Run({"--export-dir", "obj", "--format", "OBJ", "cube.3dg", "above.3dg"});
    EXPECT_EQ(good.exitCode, 0) << good.err;
    EXPECT_EQ(Read("obj/above.obj"), ObjText(exportpics::LinesAboveCount()));
}

TEST_F(Cli, ABatchOnATerminalShowsItsProgressInPlace)
{
    // script(1) gives the program a terminal for its stderr.
    const QString command = QStringLiteral("'%1' --export-dir t --format obj cube.3dg missing.3dg empty.3dg").arg(PLOSKVAR_EXE);
    // With -e script hands on the program's own exit status, which the check for 1 relies on; -q
    // drops its messages and /dev/null takes its transcript. The program's error stream goes to
    // that terminal, so it arrives in r.out.
    const ToolRun r = RunTool("script", {"-qec", command, "/dev/null"}, NoDisplay(), dir_.path());
    if (!r.started) GTEST_SKIP() << "script(1) is missing";
    EXPECT_EQ(r.exitCode, 1);
    // Each step starts with a carriage return and an erase to the end of the line, so a shorter
    // name leaves no tail of a longer one. The failed input is counted too: missing.3dg is step 2
    // of 3.
    for (const char* step : {"[1/3] cube.3dg", "[2/3] missing.3dg", "[3/3] empty.3dg"})
        EXPECT_NE(r.out.find(std::string("\r\033[K") + step), std::string::npos) << step;
    // The failure stands on a line of its own, the progress wiped first.
    EXPECT_NE(r.out.find("\r\033[Kploskvar: missing.3dg: not found"), std::string::npos);
    EXPECT_TRUE(Exists("t/cube.obj") && Exists("t/empty.obj"));
}

TEST_F(Cli, AFileThatCannotBeWrittenFailsWithItsName)
{
    // A folder already holds this name, so no file can be put there.
    QDir(dir_.path()).mkdir("taken.svg");
    // The link points to itself, so following it never reaches a file and the system gives up with
    // an error.
    ASSERT_EQ(::symlink("loop.svg", Path("loop.svg").c_str()), 0);
    // An output that fails is named with its reason; in the third row the input fails first, so
    // the input is named and not the output.
    const struct {
        QStringList args;
        std::string err;
    } cases[] = {
        {{"--export", "no/such/dir/x.svg", "cube.3dg"}, "ploskvar: no/such/dir/x.svg: cannot write (File not found)\n"},
        {{"--export", "taken.svg", "cube.3dg"}, "ploskvar: taken.svg: cannot write (File access denied)\n"},
        {{"--export", "missing.3dg.svg", "missing.3dg"}, "ploskvar: missing.3dg: not found\n"},
        {{"--export", "loop.svg", "cube.3dg"}, "ploskvar: loop.svg: cannot write (Prevec simbolnih povezav: loop.svg)\n"},
    };
    for (const auto& c : cases) {
        const ToolRun r = Run(c.args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, c.err);
    }
    // Two inputs of one name would write one output twice.
    QDir(dir_.path()).mkdir("b");
    // This copy holds the empty picture, not the cube, so the content of d/cube.obj tells which of
    // the two inputs was written.
    ASSERT_TRUE(QFile::copy(Q(Path("empty.3dg")), Q(Path("b/cube.3dg"))));
    const ToolRun r = Run({"--export-dir", "d", "--format", "obj", "cube.3dg", "b/cube.3dg"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "ploskvar: d/cube.obj: cannot write (written already from an earlier input)\n");
    EXPECT_EQ(Read("d/cube.obj"), ObjText(exportpics::Cube()));
}

TEST_F(Cli, InfoPrintsOneLinePerPictureOrJson)
{
    // The missing file stands second, so the lines for the two pictures after it show that a
    // failure does not stop the listing.
    const ToolRun r = Run({"--info", "cube.3dg", "missing.3dg", "revolution.3dg", "empty.3dg"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "ploskvar: missing.3dg: not found\n");
    EXPECT_EQ(r.out,
              "cube.3dg: 8 points, 12 lines; saved 0 points, 0 lines; box x -50..50, y -50..50, z 0..100; "
              "orientation point centred\n"
              "revolution.3dg: 800 points, 1600 lines; saved 50 points, 49 lines; box x -245..245, y -190..190, "
              "z -190..190; orientation point free\n"
              "empty.3dg: 0 points, 0 lines; saved 0 points, 0 lines; box none; orientation point free\n");

    // Several inputs give one array with an object each, in input order, not one document per
    // file.
    const ToolRun j = Run({"--info", "--json", "cube.3dg", "empty.3dg"});
    EXPECT_EQ(j.exitCode, 0);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(j.out), &error);
    // Parsing fails on anything beside the document, so this also shows that standard output holds
    // nothing but JSON.
    ASSERT_EQ(error.error, QJsonParseError::NoError) << j.out;
    const QJsonArray all = doc.array();
    ASSERT_EQ(all.size(), 2);
    const QJsonObject cube = all[0].toObject();
    EXPECT_EQ(cube["file"].toString(), "cube.3dg");
    EXPECT_EQ(cube["points"].toInt(), 8);
    EXPECT_EQ(cube["lines"].toInt(), 12);
    EXPECT_EQ(cube["savedPoints"].toInt(), 0);
    EXPECT_EQ(cube["savedLines"].toInt(), 0);
    EXPECT_EQ(cube["box"].toObject()["min"].toArray(), (QJsonArray{-50, -50, 0}));
    EXPECT_EQ(cube["box"].toObject()["max"].toArray(), (QJsonArray{50, 50, 100}));
    EXPECT_TRUE(cube["orientCentred"].toBool());
    // A picture without points has no extent: null here, where the text form says "box none".
    EXPECT_TRUE(all[1].toObject()["box"].isNull());
    EXPECT_FALSE(all[1].toObject()["orientCentred"].toBool());
}

TEST_F(Cli, WrongArgumentsExitWithTwo)
{
    // The rows cover unknown options, missing values, unsupported formats, zooms out of range or
    // not a number, a wrong number of inputs, options without the mode they belong to, and two
    // modes at once.
    const QStringList cases[] = {
        {"--bogus"},
        {"--export"},
        {"--export", "x.txt", "cube.3dg"},
        {"--export", "x.svg"},
        {"--export", "x.svg", "cube.3dg", "empty.3dg"},
        {"--export", "x.svg", "--zoom", "0", "cube.3dg"},
        {"--export", "x.svg", "--zoom", "9", "cube.3dg"},
        {"--export", "x.svg", "--zoom", "abc", "cube.3dg"},
        {"--export", "x.svg", "--view", "up", "cube.3dg"},
        {"--export-dir", "d", "cube.3dg"},
        {"--export-dir", "d", "--format", "gif", "cube.3dg"},
        {"--export-dir", "d", "--format", "svg"},
        {"--info"},
        {"--json", "cube.3dg"},
        {"--format", "svg", "cube.3dg"},
        {"--zoom", "2", "cube.3dg"},
        {"--info", "--export", "x.svg", "cube.3dg"},
        {"cube.3dg", "empty.3dg"},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(" ").toStdString());
        const ToolRun r = Run(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.out, "");
        // A search backwards from position 0 can match only at the very start, so the message must
        // open with the program's name.
        EXPECT_EQ(r.err.rfind("ploskvar: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find("Try 'ploskvar --help'."), std::string::npos);
        // Wrong arguments must be refused before any output is made, even where the rest of the
        // line would have been a valid export.
        EXPECT_FALSE(Exists("x.svg"));
    }
}

// A drawing is an input like a picture: the cube exported to OBJ comes back
// as the same points and lines in a picture file, --fit scales it, and a
// damaged drawing fails with its line and writes nothing.
TEST_F(Cli, DrawingsConvertToPicturesAndEveryFormat)
{
    ASSERT_EQ(Run({"--export", "cube.obj", "cube.3dg"}).exitCode, 0);
    const ToolRun r = Run({"--export", "back.3dg", "cube.obj"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string bytes = Read("back.3dg");
    // The span below has the fixed length RecordSize and does not check the buffer, so a shorter
    // file must stop the test here.
    ASSERT_EQ(bytes.size(), std::size_t{RecordSize});
    const TSlika cube = exportpics::Cube();
    const TSlika back = DecodeRecord(std::span<const uint8_t, RecordSize>(
        reinterpret_cast<const uint8_t*>(bytes.data()), RecordSize));
    ASSERT_EQ(back.PointCount, cube.PointCount);
    ASSERT_EQ(back.LineCount, cube.LineCount);
    // Index 0 is compared along with the points 1 to PointCount, nine entries for the cube; lines
    // have no such entry and start at 1.
    for (int p = 0; p <= cube.PointCount; ++p) {
        EXPECT_EQ(back.X[p], cube.X[p]) << p;
        EXPECT_EQ(back.Y[p], cube.Y[p]) << p;
        EXPECT_EQ(back.Z[p], cube.Z[p]) << p;
    }
    // Lines are compared without their order or direction: 3-1 and 1-3 both become the pair 1,3. A
    // multiset still counts a line that occurs twice.
    std::multiset<std::pair<int, int>> want, got;
    for (int i = 1; i <= cube.LineCount; ++i) {
        want.insert(std::minmax<int>(cube.Lines[i].A, cube.Lines[i].B));
        got.insert(std::minmax<int>(back.Lines[i].A, back.Lines[i].B));
    }
    EXPECT_EQ(got, want);

    ASSERT_EQ(Run({"--export", "fit.3dg", "--fit", "cube.obj"}).exitCode, 0);
    const ToolRun infoRun = Run({"--info", "--json", "fit.3dg"});
    ASSERT_EQ(infoRun.exitCode, 0);
    const QJsonObject info =
        QJsonDocument::fromJson(QByteArray::fromStdString(infoRun.out)).array()[0].toObject();
    const QJsonArray lo = info["box"].toObject()["min"].toArray(), hi = info["box"].toObject()["max"].toArray();
    int largest = 0;
    for (int a = 0; a < 3; ++a) largest = std::max(largest, hi[a].toInt() - lo[a].toInt());
    // The cube's sides are 100 long and come back unscaled without --fit; with it the largest side
    // becomes 400, four times as long.
    EXPECT_EQ(largest, 400);

    ASSERT_EQ(Run({"--export", "cube.svg", "cube.obj"}).exitCode, 0);
    EXPECT_NE(Read("cube.svg").find("<svg"), std::string::npos);

    // A vertex needs three coordinates, so this drawing fails on its first line, and the message
    // must give that line number.
    WriteBytes("bad.obj", "v 1 2\n");
    const ToolRun bad = Run({"--export", "broken.3dg", "bad.obj"});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("vrstica 1"), std::string::npos) << bad.err;
    EXPECT_FALSE(QFile::exists(Q(Path("broken.3dg"))));
}

// The export over a hard-linked picture is written in place; the user's own
// NAME~ beside it, and a hidden file someone else made, stay as they were.
TEST_F(Cli, AnExportInPlaceLeavesTheUsersBackupAlone)
{
    Store("pic.3dg", exportpics::Empty());
    // The second name leads to the same file, so replacing pic.3dg by a rename would leave the old
    // picture under other.3dg.
    ASSERT_EQ(::link(Path("pic.3dg").c_str(), Path("other.3dg").c_str()), 0);
    WriteBytes("pic.3dg~", "mine\n");
    WriteBytes(".pic.3dg.ploskvar-save", "theirs\n");
    const ToolRun r = Run({"--export", "pic.3dg", "cube.3dg"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Read("pic.3dg~"), "mine\n");
    EXPECT_EQ(Read(".pic.3dg.ploskvar-save"), "theirs\n");
    EXPECT_EQ(Read("pic.3dg"), Read("cube.3dg"));
    // The cube is seen under the other name too, which shows that the bytes were written into the
    // shared file.
    EXPECT_EQ(Read("other.3dg"), Read("cube.3dg"));
}

// What a save in place of cube.3dg (seen also as twin.3dg) leaves when it
// is killed after 6000 bytes: the torn file and its journal, unlocked.
std::string KillASaveOfTheCube(const std::function<std::string(const std::string&)>& path)
{
    QFile in(Q(path("cube.3dg")));
    if (!in.open(QIODevice::ReadOnly)) return {};
    const std::string old = in.readAll().toStdString();
    in.close();
    EXPECT_EQ(::link(path("cube.3dg").c_str(), path("twin.3dg").c_str()), 0);
    const int fd = ::open(path("cube.3dg").c_str(), O_RDWR);
    EXPECT_GE(fd, 0);
    // The new content has the old length, so the torn file keeps its size and differs only in its
    // bytes.
    const std::string fresh(old.size(), '\x7f');
    savejournal::Entry journal;
    // The journal must begin before the first byte is overwritten, since it takes the old content
    // that the rollback puts back.
    EXPECT_EQ(journal.Begin(fd, path("cube.3dg"), {reinterpret_cast<const uint8_t*>(old.data()), old.size()},
                            static_cast<off_t>(old.size()),
                            {reinterpret_cast<const uint8_t*>(fresh.data()), fresh.size()},
                            static_cast<off_t>(old.size())),
              0);
    // Only the first 6000 bytes become new; the rest stays old, as after a kill in the middle of
    // the write.
    EXPECT_EQ(::pwrite(fd, fresh.data(), 6000, 0), 6000);
    // The journal is left behind for the next start of the program to find, as a killed process
    // would leave it.
    journal.Keep();
    ::close(fd);
    return old;
}

// --info of a picture whose save in place was killed half way: the old
// picture is put back and counted, and the rollback said on standard error.
TEST_F(Cli, InfoRollsBackAKilledSaveFirstAndSaysSo)
{
    const std::string old = KillASaveOfTheCube([this](const std::string& n) { return Path(n); });
    // If the file were not torn, the checks below would pass without any rollback.
    ASSERT_NE(Read("cube.3dg"), old);
    // The save was begun as cube.3dg but is asked for as twin.3dg, so the journal has to be found
    // by the file itself and not by its name.
    const ToolRun torn = Run({"--info", "twin.3dg"});
    EXPECT_EQ(torn.exitCode, 0);
    EXPECT_EQ(torn.err, "Shranjevanje datoteke twin.3dg je bilo prekinjeno; povrnjena je prejsnja vsebina.\n");
    const ToolRun again = Run({"--info", "twin.3dg"});
    EXPECT_EQ(again.err, "");
    // Equal output from both runs shows that the first one already counted the restored picture,
    // not the torn one.
    EXPECT_EQ(again.out, torn.out);
    EXPECT_EQ(Read("cube.3dg"), old);
}

// The window's start settles every killed save before anything is read.
TEST_F(Cli, TheWindowsStartRollsBackAKilledSave)
{
    const std::string old = KillASaveOfTheCube([this](const std::string& n) { return Path(n); });
    QProcessEnvironment env = NoDisplay();
    // Qt's offscreen platform needs no display, so the window can really open in this test.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess window;
    window.setProcessEnvironment(env);
    window.setWorkingDirectory(dir_.path());
    window.start(PLOSKVAR_EXE, {});
    ASSERT_TRUE(window.waitForStarted(10000));
    // Waits up to 200 times 50 ms, about 10 seconds, and stops as soon as the old content is back;
    // the wait for the process serves as the pause, since the window keeps running.
    for (int i = 0; i < 200 && Read("cube.3dg") != old; ++i) window.waitForFinished(50);
    EXPECT_EQ(Read("cube.3dg"), old);
    // A rollback that is done must also remove its journal, or the next start would find it again.
    EXPECT_EQ(QDir(Q(savejournal::Folder())).entryList({"save-*.journal"}), QStringList{});
    window.kill();
    window.waitForFinished(10000);
}

// Under `ulimit -f 8` the program is not killed by SIGXFSZ: the export
// fails with its name and leaves nothing.
TEST_F(Cli, AFileSizeLimitFailsTheExportWithItsName)
{
    // The shell takes the program as $0 and the rest as "$@"; exec puts the program in the shell's
    // place, so the limit holds for it and the status is its own. Eight blocks of 512 bytes allow
    // 4096 bytes, less than a picture record.
    const ToolRun r = RunTool("/bin/sh", {"-c", "ulimit -f 8; exec \"$0\" \"$@\"", PLOSKVAR_EXE, "--export", "big.3dg", "cube.3dg"},
                              NoDisplay(), dir_.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "ploskvar: big.3dg: cannot write (Datoteka bi presegla dovoljeno velikost: big.3dg)\n");
    EXPECT_FALSE(Exists("big.3dg"));
}

}  // namespace
