// SPDX-License-Identifier: GPL-3.0-or-later
// The command line through the real executable, with no display: DISPLAY,
// WAYLAND_DISPLAY and QT_QPA_PLATFORM are all unset for every run.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "core/model/record.h"
#include "export_pictures.h"
#include "formats/export.h"
#include "storage/durable.h"
#include "storage/journals/recovery.h"
#include "storage/journals/save_journal.h"
#include "tools.h"

namespace {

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
        WriteBytes("short.3dg", std::string(100, 'x'));
        TSlika bad = exportpics::Cube();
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
        if (!f.open(QIODevice::ReadOnly)) return {};
        return f.readAll().toStdString();
    }
    bool Exists(const std::string& name) const { return QFile::exists(Q(Path(name))); }

    // Runs the program in the folder of the pictures, so names are short.
    ToolRun Run(const QStringList& args) const { return RunTool(PLOSKVAR_EXE, args, NoDisplay(), dir_.path()); }

    // QDir cannot remove names that are not UTF-8.
    void TearDown() override { RunTool("find", {dir_.path(), "-mindepth", "1", "-delete"}); }

    QTemporaryDir dir_;
};

TEST_F(Cli, VersionAndHelpNeedNoDisplay)
{
    const ToolRun v = Run({"--version"});
    EXPECT_EQ(v.exitCode, 0);
    // GNU style: name and version, the copyright, the licence.
    EXPECT_EQ(v.out.substr(0, v.out.find("This is free software")),
              "ploskvar 1.0\n"
              "Copyright (C) 2026 Ploskvar developers\n"
              "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n");
    EXPECT_NE(v.out.find("There is NO WARRANTY"), std::string::npos);
    EXPECT_EQ(v.err, "");
    const ToolRun h = Run({"--help"});
    EXPECT_EQ(h.exitCode, 0);
    EXPECT_EQ(h.err, "");
    for (const char* option :
         {"--export OUT", "--export-dir DIR", "--format", "--view", "main", "naris", "stranski", "tloris", "--zoom",
          "--info", "--json", "--jobs N", "--version", "--help", "x right, y up"})
        EXPECT_NE(h.out.find(option), std::string::npos) << option;
}

TEST_F(Cli, TheWindowWithoutADisplaySaysSoAndEnds)
{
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
    const Case cases[] = {
        {"QT_QPA_PLATFORM", "xcb", {}},
        {"QT_QPA_PLATFORM", "wayland", {"cube.3dg"}},
        {"QT_QPA_PLATFORM", "wayland;xcb", {}},
        {nullptr, nullptr, {"-platform", "xcb"}},
        {"WAYLAND_DISPLAY", "wayland-0", {"-platform", "xcb"}},
    };
    for (const Case& c : cases) {
        QProcessEnvironment env = NoDisplay();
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
        {"out.obj", "# Ploskvar wire-frame\n"},
        {"out.dxf", "999\nPloskvar"},
        {"out.svg", "<?xml"},
        {"out.pdf", "%PDF-"},
        {"out.png", "\x89PNG"},
        {"out.bmp", "BM"},
        {"OUT.SVG", "<?xml"},
    };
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
        EXPECT_EQ(Read("v.svg"), SvgText(pic, c.view, c.zoom));
    }
}

TEST_F(Cli, ExportDirConvertsEachAndReportsABadFileAmongGoodOnes)
{
    const ToolRun r = Run({"--export-dir", "out", "--format", "svg", "cube.3dg", "short.3dg", "revolution.3dg",
                           "missing.3dg", "bad.3dg", "empty.3dg"});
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

    const ToolRun good = Run({"--export-dir", "obj", "--format", "OBJ", "cube.3dg", "above.3dg"});
    EXPECT_EQ(good.exitCode, 0) << good.err;
    EXPECT_EQ(Read("obj/above.obj"), ObjText(exportpics::LinesAboveCount()));
}

TEST_F(Cli, ABatchOnATerminalShowsItsProgressInPlace)
{
    // script(1) gives the program a terminal for its stderr.
    const QString command =
        QStringLiteral("'%1' --export-dir t --format obj cube.3dg missing.3dg empty.3dg").arg(PLOSKVAR_EXE);
    const ToolRun probe = RunTool("script", {"-qec", "true", "/dev/null"}, NoDisplay(), dir_.path());
    if (!probe.started) GTEST_SKIP() << "script(1) is missing";
    // Without /dev/pts (a chroot, some containers) there is no terminal to give.
    if (probe.exitCode != 0) GTEST_SKIP() << "script(1) cannot open a terminal here: " << probe.err;
    const ToolRun r = RunTool("script", {"-qec", command, "/dev/null"}, NoDisplay(), dir_.path());
    EXPECT_EQ(r.exitCode, 1);
    for (const char* step : {"[1/3] cube.3dg", "[2/3] missing.3dg", "[3/3] empty.3dg"})
        EXPECT_NE(r.out.find(std::string("\r\033[K") + step), std::string::npos) << step;
    // The failure stands on a line of its own, the progress wiped first.
    EXPECT_NE(r.out.find("\r\033[Kploskvar: missing.3dg: not found"), std::string::npos);
    EXPECT_TRUE(Exists("t/cube.obj") && Exists("t/empty.obj"));
}

TEST_F(Cli, AFileThatCannotBeWrittenFailsWithItsName)
{
    QDir(dir_.path()).mkdir("taken.svg");
    ASSERT_EQ(::symlink("loop.svg", Path("loop.svg").c_str()), 0);
    const struct {
        QStringList args;
        std::string err;
    } cases[] = {
        {{"--export", "no/such/dir/x.svg", "cube.3dg"}, "ploskvar: no/such/dir/x.svg: cannot write (File not found)\n"},
        {{"--export", "taken.svg", "cube.3dg"}, "ploskvar: taken.svg: cannot write (File access denied)\n"},
        {{"--export", "missing.3dg.svg", "missing.3dg"}, "ploskvar: missing.3dg: not found\n"},
        {{"--export", "loop.svg", "cube.3dg"},
         "ploskvar: loop.svg: cannot write (Prevec simbolnih povezav: loop.svg)\n"},
    };
    for (const auto& c : cases) {
        const ToolRun r = Run(c.args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, c.err);
    }
    // Two inputs of one name would write one output twice.
    QDir(dir_.path()).mkdir("b");
    ASSERT_TRUE(QFile::copy(Q(Path("empty.3dg")), Q(Path("b/cube.3dg"))));
    const ToolRun r = Run({"--export-dir", "d", "--format", "obj", "cube.3dg", "b/cube.3dg"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "ploskvar: d/cube.obj: cannot write (written already from an earlier input)\n");
    EXPECT_EQ(Read("d/cube.obj"), ObjText(exportpics::Cube()));
}

TEST_F(Cli, InfoPrintsOneLinePerPictureOrJson)
{
    const ToolRun r = Run({"--info", "cube.3dg", "missing.3dg", "revolution.3dg", "empty.3dg"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "ploskvar: missing.3dg: not found\n");
    EXPECT_EQ(r.out,
              "cube.3dg: 8 points, 12 lines; saved 0 points, 0 lines; box x -50..50, y -50..50, z 0..100; "
              "orientation point centred\n"
              "revolution.3dg: 800 points, 1600 lines; saved 50 points, 49 lines; box x -245..245, y -190..190, "
              "z -190..190; orientation point free\n"
              "empty.3dg: 0 points, 0 lines; saved 0 points, 0 lines; box none; orientation point free\n");

    const ToolRun j = Run({"--info", "--json", "cube.3dg", "empty.3dg"});
    EXPECT_EQ(j.exitCode, 0);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(j.out), &error);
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
    EXPECT_TRUE(all[1].toObject()["box"].isNull());
    EXPECT_FALSE(all[1].toObject()["orientCentred"].toBool());
}

TEST_F(Cli, WrongArgumentsExitWithTwo)
{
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
        EXPECT_EQ(r.err.rfind("ploskvar: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find("Try 'ploskvar --help'."), std::string::npos);
        EXPECT_FALSE(Exists("x.svg"));
    }
}

TEST_F(Cli, ExportDirOntoAFileSaysItIsNotAFolder)
{
    WriteBytes("taken", "mine");
    const ToolRun r = Run({"--export-dir", "taken", "--format", "svg", "cube.3dg", "empty.3dg"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "ploskvar: taken: not a folder\n");
    EXPECT_EQ(Read("taken"), "mine");
}

// Whatever is at the folder's name but a folder is refused before any
// input is read: a link to a file, a pipe, with jobs and several inputs;
// and a link to a folder is a folder.
TEST_F(Cli, ExportDirOntoWhatIsNotAFolderIsRefusedWhateverItIs)
{
    WriteBytes("taken", "mine");
    ASSERT_EQ(::symlink("taken", Path("link").c_str()), 0);
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0644), 0);
    const QStringList listed = QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
    for (const QStringList& target : {QStringList{"link"}, QStringList{"pipe"}, QStringList{"taken", "--jobs", "4"}}) {
        SCOPED_TRACE(target.join(" ").toStdString());
        const ToolRun r =
            Run(QStringList{"--export-dir"} + target + QStringList{"--format", "obj", "cube.3dg", "revolution.3dg"});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "ploskvar: " + target.front().toStdString() + ": not a folder\n");
        EXPECT_EQ(Read("taken"), "mine");
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), listed);
    }
    ASSERT_TRUE(QDir(dir_.path()).mkdir("real"));
    ASSERT_EQ(::symlink("real", Path("to-folder").c_str()), 0);
    EXPECT_EQ(Run({"--export-dir", "to-folder", "--format", "obj", "cube.3dg"}).exitCode, 0);
    EXPECT_TRUE(Exists("real/cube.obj"));
}

TEST_F(Cli, InfoFailsWithOneWhenNoPictureCanBeRead)
{
    const ToolRun r = Run({"--info", "short.3dg", "bad.3dg"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    const ToolRun j = Run({"--info", "--json", "missing.3dg"});
    EXPECT_EQ(j.exitCode, 1);
    EXPECT_EQ(j.out, "[]\n");
    EXPECT_EQ(j.err, "ploskvar: missing.3dg: not found\n");
}

TEST_F(Cli, AUsageErrorExitsWithTwoAndTouchesNothing)
{
    const QStringList cases[] = {
        {"--export-dir", "made", "--format", "svg", "--jobs", "0", "cube.3dg"},
        {"--export-dir", "made", "--format", "svg", "--jobs", "x", "cube.3dg"},
        {"--info", "--jobs", "2", "cube.3dg"},
        {"--export-dir", "made", "--format", "svg", "cube.3dg", "--view"},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(" ").toStdString());
        const ToolRun r = Run(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(Exists("made"));
    }
}

// Every byte of `s` as bash's $'\ooo' quoting, so the script stays ASCII.
std::string BashBytes(const std::string& s)
{
    std::string out = "$'";
    for (const unsigned char c : s) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\%03o", c);
        out += buf;
    }
    return out + "'";
}

// What a name given to bash as `n` comes back as through the script.
ToolRun Bash(const std::string& name, const std::string& script, const QString& dir)
{
    QProcessEnvironment env = NoDisplay();
    env.insert("LC_ALL", "C.UTF-8");
    env.insert("PYTHONUTF8", "1");
    env.insert("EXE", PLOSKVAR_EXE);
    return RunTool("bash", {"-c", Q("n=" + BashBytes(name) + "\n" + script)}, env, dir);
}

const std::string ControlNames[] = {
    "a\nb.3dg",
    "\x1b[31mred.3dg",
    "tab\there.3dg",
    "\xe9t\xe9.3dg",
    "caf\xc3\xa9\x7f.3dg",
    "\xc2\x85next.3dg",
    "it's\n\x01.3dg",
    "\n",
};

TEST_F(Cli, NamesWithControlBytesAreQuotedAsTheShellReadsThemBack)
{
    for (const std::string& name : ControlNames) {
        SCOPED_TRACE(BashBytes(name));
        ASSERT_EQ(Bash(name, "cp cube.3dg \"$n\"", dir_.path()).exitCode, 0);
        const ToolRun info = Bash(name, "\"$EXE\" --info \"$n\"", dir_.path());
        ASSERT_EQ(info.exitCode, 0) << info.err;
        const auto colon = info.out.find(": 8 points");
        ASSERT_NE(colon, std::string::npos) << info.out;
        const std::string shown = info.out.substr(0, colon);
        // One line, nothing a terminal acts on (C0, DEL, C1 controls).
        EXPECT_EQ(std::count(info.out.begin(), info.out.end(), '\n'), 1);
        for (const unsigned char c : shown) EXPECT_TRUE(c >= 0x20 && c != 0x7F) << int(c);
        EXPECT_EQ(shown.find("\xc2\x85"), std::string::npos);
        // The shell reads the quoted name back to the same bytes...
        const ToolRun back = RunTool("bash", {"-c", Q("printf %s " + shown)});
        EXPECT_EQ(back.out, name);
        // ...and ls shows it alike (ls writes the ' of a name differently).
        if (name.find('\'') == std::string::npos) {
            const ToolRun ls = Bash(name, "ls --quoting-style=shell-escape -d -- \"$n\"", dir_.path());
            EXPECT_EQ(ls.out, shown + "\n");
        }
        // A failure line quotes it the same way.
        const ToolRun failed = Bash(name, "\"$EXE\" --export-dir out --format obj \"$n.missing\"", dir_.path());
        EXPECT_EQ(failed.exitCode, 1);
        const std::string head = "ploskvar: ", tail = ": not found\n";
        ASSERT_EQ(failed.err.rfind(head, 0), 0u) << failed.err;
        ASSERT_TRUE(failed.err.ends_with(tail)) << failed.err;
        const std::string quoted = failed.err.substr(head.size(), failed.err.size() - head.size() - tail.size());
        EXPECT_EQ(RunTool("bash", {"-c", Q("printf %s " + quoted)}).out, name + ".missing");
    }
    // Names a terminal shows as they are stay as they are.
    for (const std::string name : {"plain name.3dg", "caf\xc3\xa9.3dg"}) {
        ASSERT_EQ(Bash(name, "cp cube.3dg \"$n\"", dir_.path()).exitCode, 0);
        const ToolRun info = Bash(name, "\"$EXE\" --info \"$n\"", dir_.path());
        EXPECT_EQ(info.out.rfind(name + ": 8 points", 0), 0u) << info.out;
    }
}

TEST_F(Cli, AFailureTextThatNamesTheFileQuotesItToo)
{
    // A pipe where the output goes: the reason names the file as well.
    const ToolRun r = Bash("f\n",
                           "mkdir fo && mkfifo \"fo/$n.svg\" && cp cube.3dg \"$n.3dg\" && "
                           "\"$EXE\" --export-dir fo --format svg \"$n.3dg\"",
                           dir_.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "ploskvar: 'fo/f'$'\\n''.svg': cannot write (Datoteka ni navadna datoteka: 'fo/f'$'\\n''.svg')\n");
}

// Each of `names` a copy of the cube in `dir`, all named to --info --json:
// Python decodes the output as strict UTF-8, parses the JSON and turns each
// name back to bytes the way it turns file names to bytes; all come back.
void ExpectInfoJsonGivesBack(const QString& dir, std::span<const std::string> names)
{
    const std::string reader =
        "import json, os, sys\n"
        "doc = json.loads(sys.stdin.buffer.read().decode('utf-8'))\n"
        "sys.stdout.buffer.write(b'\\0'.join(os.fsencode(o['file']) for o in doc))\n";
    std::string script = "\"$EXE\" --info --json";
    std::string want;
    bool first = true;
    for (const std::string& name : names) {
        ASSERT_EQ(Bash(name, "cp cube.3dg \"$n\"", dir).exitCode, 0) << BashBytes(name);
        script += ' ' + BashBytes(name);
        if (!first) want += '\0';
        first = false;
        want += name;
    }
    QProcessEnvironment env = NoDisplay();
    env.insert("PYTHONUTF8", "1");
    env.insert("EXE", PLOSKVAR_EXE);
    env.insert("PY", Q(reader));
    const ToolRun parsed = RunTool("bash", {"-c", Q("set -o pipefail; " + script + " | python3 -c \"$PY\"")}, env, dir);
    ASSERT_EQ(parsed.exitCode, 0) << parsed.err;
    EXPECT_EQ(parsed.out, want);
}

TEST_F(Cli, InfoJsonIsValidUtf8AndGivesEveryNameBack) { ExpectInfoJsonGivesBack(dir_.path(), ControlNames); }

// The characters JSON itself gives a meaning (quote, backslash, every C0
// control, DEL) and the line separators, alone, doubled and at the ends of
// a name: Python's parser reads each name back byte for byte.
TEST_F(Cli, InfoJsonGivesNamesWithJsonsOwnCharactersBack)
{
    std::string controls;
    for (char c = 1; c < 0x20; ++c) controls += c;
    const std::string names[] = {
        "back\\slash.3dg",          "\\",     "end\\",       "\\\\double.3dg", "\"quoted\".3dg",
        "\\\"mixed\"\\.3dg",        controls, "\\u0041.3dg", "del\x7f.3dg",    "sep\xe2\x80\xa8par\xe2\x80\xa9.3dg",
        "{\"file\": 1}, [\\n].3dg",
    };
    ExpectInfoJsonGivesBack(dir_.path(), names);
}

TEST_F(Cli, JobsKeepOutputAndMessagesInInputOrder)
{
    // More inputs than one group holds; every third one fails.
    QStringList inputs;
    std::string want;
    for (int i = 0; i < 300; ++i) {
        // Appended step by step: GCC 12 warns falsely (-Wrestrict) on "p" + string.
        std::string name = "p";
        name += std::to_string(i);
        name += ".3dg";
        if (i % 3 == 1) {
            want += "ploskvar: " + name + ": not found\n";
        } else if (i % 3 == 2) {
            WriteBytes(name, std::string(10, 'x'));
            want += "ploskvar: " + name + ": not a picture (Read beyond end of file)\n";
        } else {
            Store(name, i % 2 ? exportpics::Cube() : exportpics::FullRevolution());
        }
        inputs << Q(name);
    }
    for (const QStringList& jobs : {QStringList{"--jobs", "1"}, QStringList{"--jobs=7"}, QStringList{}}) {
        SCOPED_TRACE(jobs.join(" ").toStdString());
        QDir(Q(Path("many"))).removeRecursively();
        const ToolRun r = Run(QStringList{"--export-dir", "many", "--format", "svg"} + jobs + inputs);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, want);
        for (int i = 0; i < 300; i += 3) {
            const TSlika pic = i % 2 ? exportpics::Cube() : exportpics::FullRevolution();
            ASSERT_EQ(Read("many/p" + std::to_string(i) + ".svg"), SvgText(pic, ViewKind::Main, 1.0)) << i;
        }
        EXPECT_EQ(QDir(Q(Path("many"))).entryList(QDir::Files | QDir::Hidden).size(), 100);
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
    ASSERT_EQ(bytes.size(), std::size_t{RecordSize});
    const TSlika cube = exportpics::Cube();
    const TSlika back =
        DecodeRecord(std::span<const uint8_t, RecordSize>(reinterpret_cast<const uint8_t*>(bytes.data()), RecordSize));
    ASSERT_EQ(back.PointCount, cube.PointCount);
    ASSERT_EQ(back.LineCount, cube.LineCount);
    for (int p = 0; p <= cube.PointCount; ++p) {
        EXPECT_EQ(back.X[p], cube.X[p]) << p;
        EXPECT_EQ(back.Y[p], cube.Y[p]) << p;
        EXPECT_EQ(back.Z[p], cube.Z[p]) << p;
    }
    std::multiset<std::pair<int, int>> want, got;
    for (int i = 1; i <= cube.LineCount; ++i) {
        want.insert(std::minmax<int>(cube.Lines[i].A, cube.Lines[i].B));
        got.insert(std::minmax<int>(back.Lines[i].A, back.Lines[i].B));
    }
    EXPECT_EQ(got, want);

    ASSERT_EQ(Run({"--export", "fit.3dg", "--fit", "cube.obj"}).exitCode, 0);
    const ToolRun infoRun = Run({"--info", "--json", "fit.3dg"});
    ASSERT_EQ(infoRun.exitCode, 0);
    const QJsonObject info = QJsonDocument::fromJson(QByteArray::fromStdString(infoRun.out)).array()[0].toObject();
    const QJsonArray lo = info["box"].toObject()["min"].toArray(), hi = info["box"].toObject()["max"].toArray();
    int largest = 0;
    for (int a = 0; a < 3; ++a) largest = std::max(largest, hi[a].toInt() - lo[a].toInt());
    EXPECT_EQ(largest, 400);

    ASSERT_EQ(Run({"--export", "cube.svg", "cube.obj"}).exitCode, 0);
    EXPECT_NE(Read("cube.svg").find("<svg"), std::string::npos);

    WriteBytes("bad.obj", "v 1 2\n");
    const ToolRun bad = Run({"--export", "broken.3dg", "bad.obj"});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("vrstica 1"), std::string::npos) << bad.err;
    EXPECT_FALSE(QFile::exists(Q(Path("broken.3dg"))));
}

// A DXF drawing is judged by its size before it is read, plain and fitted,
// alone and in a batch: one byte over 64 MiB is refused (sparse, so the
// test writes nothing), exactly 64 MiB is read and fails on its content.
TEST_F(Cli, ADxfOverSixtyFourMebibytesIsRefusedByItsSize)
{
    const std::string tooLong = ": cannot read (Datoteka je predolga za uvoz risbe (najvec 64 MB).)\n";
    for (const qint64 size : {(qint64{64} << 20) + 1, qint64{1} << 40, qint64{64} << 20}) {
        SCOPED_TRACE(size);
        QFile f(Q(Path("big.dxf")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_TRUE(f.resize(size));
        f.close();
        const bool over = size > (qint64{64} << 20);
        for (const QStringList& args :
             {QStringList{"--export", "out.3dg", "big.dxf"}, QStringList{"--export", "out.3dg", "--fit", "big.dxf"},
              QStringList{"--export-dir", "made", "--format", "svg", "big.dxf"}}) {
            SCOPED_TRACE(args.join(" ").toStdString());
            const ToolRun r = Run(args);
            EXPECT_EQ(r.exitCode, 1);
            if (over) {
                EXPECT_EQ(r.err, "ploskvar: big.dxf" + tooLong);
            } else {
                EXPECT_EQ(r.err.find("predolga"), std::string::npos) << r.err;
                EXPECT_NE(r.err.find("DXF"), std::string::npos) << r.err;
            }
            EXPECT_FALSE(Exists("out.3dg"));
            EXPECT_FALSE(Exists("made/big.svg"));
        }
    }
}

// The export over a hard-linked picture is written in place; the user's own
// NAME~ beside it, and a hidden file someone else made, stay as they were.
TEST_F(Cli, AnExportInPlaceLeavesTheUsersBackupAlone)
{
    Store("pic.3dg", exportpics::Empty());
    ASSERT_EQ(::link(Path("pic.3dg").c_str(), Path("other.3dg").c_str()), 0);
    WriteBytes("pic.3dg~", "mine\n");
    WriteBytes(".pic.3dg.ploskvar-save", "theirs\n");
    const ToolRun r = Run({"--export", "pic.3dg", "cube.3dg"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Read("pic.3dg~"), "mine\n");
    EXPECT_EQ(Read(".pic.3dg.ploskvar-save"), "theirs\n");
    EXPECT_EQ(Read("pic.3dg"), Read("cube.3dg"));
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
    const std::string fresh(old.size(), '\x7f');
    savejournal::Guard journal;
    EXPECT_EQ(
        journal.Begin(fd, path("cube.3dg"), {reinterpret_cast<const uint8_t*>(old.data()), old.size()},
                      static_cast<off_t>(old.size()), {reinterpret_cast<const uint8_t*>(fresh.data()), fresh.size()},
                      static_cast<off_t>(old.size())),
        0);
    EXPECT_EQ(::pwrite(fd, fresh.data(), 6000, 0), 6000);
    journal.Keep();
    ::close(fd);
    return old;
}

// --info of a picture whose save in place was killed half way: the old
// picture is put back and counted, and the rollback said on standard error.
TEST_F(Cli, InfoRollsBackAKilledSaveFirstAndSaysSo)
{
    const std::string old = KillASaveOfTheCube([this](const std::string& n) { return Path(n); });
    ASSERT_NE(Read("cube.3dg"), old);
    const ToolRun torn = Run({"--info", "twin.3dg"});
    EXPECT_EQ(torn.exitCode, 0);
    EXPECT_EQ(torn.err, "Shranjevanje datoteke twin.3dg je bilo prekinjeno; povrnjena je prejsnja vsebina.\n");
    const ToolRun again = Run({"--info", "twin.3dg"});
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(again.out, torn.out);
    EXPECT_EQ(Read("cube.3dg"), old);
}

// The window's start settles every killed save before anything is read.
TEST_F(Cli, TheWindowsStartRollsBackAKilledSave)
{
    const std::string old = KillASaveOfTheCube([this](const std::string& n) { return Path(n); });
    QProcessEnvironment env = NoDisplay();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess window;
    window.setProcessEnvironment(env);
    window.setWorkingDirectory(dir_.path());
    window.start(PLOSKVAR_EXE, {});
    ASSERT_TRUE(window.waitForStarted(10000));
    // The old bytes go back first and the journal goes after them: wait for both.
    const auto journals = [] { return QDir(Q(durable::StateFolder())).entryList({"save-*.journal"}); };
    for (int i = 0; i < 200 && (Read("cube.3dg") != old || !journals().isEmpty()); ++i) window.waitForFinished(50);
    EXPECT_EQ(Read("cube.3dg"), old);
    EXPECT_EQ(journals(), QStringList{});
    window.kill();
    window.waitForFinished(10000);
    // The killed window's own recovery journal is not this test's business.
    for (const QString& n : QDir(Q(durable::StateFolder())).entryList({"recovery-*"}, QDir::Files))
        QFile::remove(Q(durable::StateFolder()) + "/" + n);
}

// Where the program keeps its journals: $XDG_STATE_HOME/ploskvar (the test
// run points it at a folder of its own).
std::string StateFolder()
{
    const QByteArray state = qgetenv("XDG_STATE_HOME");
    return (state.isEmpty() ? QDir::homePath().toStdString() + "/.local/state" : state.toStdString()) + "/ploskvar";
}

// The program with the disk under `target` going bad in the middle of the
// save: half of the first write reaches it, every later write fails, so
// putting the old bytes back fails too.
ToolRun RunWithFailingWrites(const QStringList& args, const std::string& target, const QString& dir)
{
    QProcessEnvironment env = NoDisplay();
    env.insert("LD_PRELOAD", PLOSKVAR_FAILING_WRITES);
    env.insert("PLOSKVAR_FAIL_WRITES_TO", Q(target));
    // A sanitized build: its runtime need not come first.
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
    return RunTool(PLOSKVAR_EXE, args, env, dir);
}

// The names in the state folder that a save added (its journal).
std::vector<std::string> StateFilesBut(const QStringList& before)
{
    std::vector<std::string> added;
    for (const QString& n : QDir(Q(StateFolder())).entryList(QDir::Files | QDir::Hidden))
        if (!before.contains(n)) added.push_back(n.toStdString());
    return added;
}

// The program saving `args` with its write to `target` stopped half way
// (SIGSTOP from inside, see failing_writes.cpp): returns once it is
// stopped, its pid, or -1.
pid_t StartASaveStoppedHalfWay(const QStringList& args, const std::string& target, const QString& dir)
{
    QProcessEnvironment env = NoDisplay();
    env.insert("LD_PRELOAD", PLOSKVAR_FAILING_WRITES);
    env.insert("PLOSKVAR_FAIL_WRITES_TO", Q(target));
    env.insert("PLOSKVAR_STOP_HALF_WAY", "1");
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
    std::vector<std::string> strings{PLOSKVAR_EXE}, environment;
    for (const QString& a : args) strings.push_back(a.toStdString());
    for (const QString& e : env.toStringList()) environment.push_back(e.toStdString());
    std::vector<char*> argv, envp;
    for (std::string& a : strings) argv.push_back(a.data());
    for (std::string& e : environment) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    const std::string folder = dir.toStdString();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(folder.c_str()) == 0) ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, WUNTRACED) != child || !WIFSTOPPED(status)) return -1;
    return child;
}

void KillAndReap(pid_t child)
{
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
}

// A save caught half way still holds its journal: an open of the file by
// its other name and a start leave the torn file and the journal alone;
// once it is killed (-9) the next open rolls it back.
TEST_F(Cli, ARunningSaveIsLeftAloneUntilItIsKilled)
{
    const std::string old = Read("revolution.3dg");
    WriteBytes("pic.3dg", old);
    ASSERT_EQ(::link(Path("pic.3dg").c_str(), Path("twin.3dg").c_str()), 0);
    const pid_t saving = StartASaveStoppedHalfWay({"--export", "pic.3dg", "cube.3dg"}, Path("pic.3dg"), dir_.path());
    ASSERT_GT(saving, 0);
    const std::string torn = Read("pic.3dg");
    EXPECT_TRUE(torn != old);
    const ToolRun info = Run({"--info", "twin.3dg"});
    EXPECT_EQ(info.err.find("prekinjeno"), std::string::npos) << info.err;
    EXPECT_EQ(RollBackInterruptedSaves({}), 0);
    EXPECT_TRUE(Read("pic.3dg") == torn);
    KillAndReap(saving);
    EXPECT_EQ(Run({"--info", "twin.3dg"}).err,
              "Shranjevanje datoteke twin.3dg je bilo prekinjeno; povrnjena je prejsnja vsebina.\n");
    EXPECT_TRUE(Read("pic.3dg") == old);
    EXPECT_TRUE(Read("twin.3dg") == old);
}

// The journal of a save killed half way, damaged on disk (a byte in the
// middle flipped, its end zeroed, its end cut off): nothing is rolled
// back, the file stays as the save left it, and the journal does not stay
// where the next open would read it again.
TEST_F(Cli, ADamagedJournalOfAKilledSaveRollsNothingBack)
{
    enum class Damage { FlipMiddle, ZeroEnd, CutEnd };
    for (const Damage damage : {Damage::FlipMiddle, Damage::ZeroEnd, Damage::CutEnd}) {
        SCOPED_TRACE(static_cast<int>(damage));
        const QStringList before = QDir(Q(StateFolder())).entryList(QDir::Files | QDir::Hidden);
        WriteBytes("pic.3dg", Read("revolution.3dg"));
        ASSERT_EQ(::link(Path("pic.3dg").c_str(), Path("twin.3dg").c_str()), 0);
        const pid_t saving =
            StartASaveStoppedHalfWay({"--export", "pic.3dg", "cube.3dg"}, Path("pic.3dg"), dir_.path());
        ASSERT_GT(saving, 0);
        KillAndReap(saving);
        const std::string torn = Read("pic.3dg");
        const std::vector<std::string> journal = StateFilesBut(before);
        ASSERT_EQ(journal.size(), 1u);
        const std::string path = StateFolder() + "/" + journal.front();
        QFile f(Q(path));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        ASSERT_GT(bytes.size(), 100);
        switch (damage) {
            case Damage::FlipMiddle: bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x04); break;
            case Damage::ZeroEnd: std::fill(bytes.end() - 48, bytes.end(), '\0'); break;
            case Damage::CutEnd: bytes.chop(16); break;
        }
        ASSERT_TRUE(f.resize(0));
        ASSERT_EQ(f.write(bytes), bytes.size());
        f.close();

        const ToolRun info = Run({"--info", "twin.3dg"});
        EXPECT_EQ(info.err.find("povrnjena"), std::string::npos) << info.err;
        EXPECT_EQ(RollBackInterruptedSaves({}), 0);
        EXPECT_TRUE(Read("pic.3dg") == torn);
        EXPECT_FALSE(QFile::exists(Q(path))) << "removed or kept aside";
        QFile::remove(Q(Path("pic.3dg")));
        QFile::remove(Q(Path("twin.3dg")));
    }
}

// A save in place whose write fails and whose putting back fails as well
// keeps its journal: the next open puts the old bytes back and says so,
// for a picture kept at its length and an export cut to its own.
TEST_F(Cli, AFailedWriteWhosePutBackFailsTooIsRolledBackByTheNextOpen)
{
    ASSERT_EQ(Run({"--export", "cube.obj", "cube.3dg"}).exitCode, 0);
    const struct {
        const char* target;
        const char* from;  // the old content
        const char* input;
    } cases[] = {{"pic.3dg", "revolution.3dg", "cube.3dg"}, {"pic.obj", "cube.obj", "revolution.3dg"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const std::string old = Read(c.from);
        WriteBytes(c.target, old);
        const std::string twin = std::string("twin-") + c.target;
        ASSERT_EQ(::link(Path(c.target).c_str(), Path(twin).c_str()), 0);
        const ToolRun failed = RunWithFailingWrites({"--export", c.target, c.input}, Path(c.target), dir_.path());
        EXPECT_EQ(failed.exitCode, 1);
        EXPECT_EQ(failed.err.rfind(std::string("ploskvar: ") + c.target + ": cannot write", 0), 0u) << failed.err;
        ASSERT_TRUE(Read(c.target) != old) << "half of the new bytes are in";

        const ToolRun next = Run({"--info", Q(twin)});
        EXPECT_EQ(next.err, "Shranjevanje datoteke " + twin + " je bilo prekinjeno; povrnjena je prejsnja vsebina.\n");
        EXPECT_TRUE(Read(c.target) == old);
        EXPECT_TRUE(Read(twin) == old);
        EXPECT_EQ(Run({"--info", Q(twin)}).err, "") << "said once";
    }
}

// A save in place dies with its journal left; before the next run the
// file at that path is another one: moved over it, or the old one deleted
// (all its names) and a new one made, which may get the same inode. No
// open, --info, export or start writes the old bytes into the new file.
TEST_F(Cli, AJournalWhoseFileWasReplacedLeavesTheNewFileAlone)
{
    enum class Replace { MovedOver, DeletedAndMadeAnew };
    for (const Replace how : {Replace::MovedOver, Replace::DeletedAndMadeAnew}) {
        SCOPED_TRACE(how == Replace::MovedOver ? "moved over" : "deleted and made anew");
        WriteBytes("pic.3dg", Read("revolution.3dg"));
        ASSERT_EQ(::link(Path("pic.3dg").c_str(), Path("twin.3dg").c_str()), 0);
        ASSERT_EQ(RunWithFailingWrites({"--export", "pic.3dg", "cube.3dg"}, Path("pic.3dg"), dir_.path()).exitCode, 1);
        const std::string fresh = Read("above.3dg");
        if (how == Replace::MovedOver) {
            WriteBytes("new.3dg", fresh);
            ASSERT_EQ(::rename(Path("new.3dg").c_str(), Path("pic.3dg").c_str()), 0);
        } else {
            ASSERT_EQ(::unlink(Path("pic.3dg").c_str()), 0);
            ASSERT_EQ(::unlink(Path("twin.3dg").c_str()), 0);
            WriteBytes("pic.3dg", fresh);
        }
        const ToolRun info = Run({"--info", "pic.3dg"});
        EXPECT_EQ(info.exitCode, 0);
        EXPECT_EQ(info.err, "");
        EXPECT_TRUE(Read("pic.3dg") == fresh);
        EXPECT_EQ(Run({"--export", "pic.svg", "pic.3dg"}).exitCode, 0);
        EXPECT_TRUE(Read("pic.3dg") == fresh);
        std::vector<std::string> said;
        RollBackInterruptedSaves([&said](const std::string& t) { said.push_back(t); });
        EXPECT_TRUE(Read("pic.3dg") == fresh);
        EXPECT_EQ(said, std::vector<std::string>{});
        if (how == Replace::MovedOver) {
            // The old file lives on as the other link: the journal is its own.
            EXPECT_EQ(Run({"--info", "twin.3dg"}).err,
                      "Shranjevanje datoteke twin.3dg je bilo prekinjeno; povrnjena je prejsnja vsebina.\n");
            EXPECT_TRUE(Read("twin.3dg") == Read("revolution.3dg"));
            EXPECT_TRUE(Read("pic.3dg") == fresh);
        }
        EXPECT_EQ(Run({"--export", "pic.3dg", "cube.3dg"}).exitCode, 0);
        EXPECT_TRUE(Read("pic.3dg") == Read("cube.3dg"));
        QFile::remove(Q(Path("pic.3dg")));
        QFile::remove(Q(Path("twin.3dg")));
    }
}

// ...and the journal itself does not stay where every start reads it
// again: once its file is gone it is dropped or kept aside.
TEST_F(Cli, AJournalWhoseFileIsGoneIsDroppedOrKeptAside)
{
    const QStringList before = QDir(Q(StateFolder())).entryList(QDir::Files | QDir::Hidden);
    WriteBytes("pic.3dg", Read("revolution.3dg"));
    ASSERT_EQ(::link(Path("pic.3dg").c_str(), Path("twin.3dg").c_str()), 0);
    ASSERT_EQ(RunWithFailingWrites({"--export", "pic.3dg", "cube.3dg"}, Path("pic.3dg"), dir_.path()).exitCode, 1);
    const std::vector<std::string> journal = StateFilesBut(before);
    ASSERT_FALSE(journal.empty()) << "the failed save keeps its journal";
    ASSERT_EQ(::unlink(Path("pic.3dg").c_str()), 0);
    ASSERT_EQ(::unlink(Path("twin.3dg").c_str()), 0);
    WriteBytes("pic.3dg", Read("above.3dg"));
    EXPECT_EQ(Run({"--info", "pic.3dg"}).exitCode, 0);
    RollBackInterruptedSaves({});
    EXPECT_TRUE(Read("pic.3dg") == Read("above.3dg"));
    const QStringList now = QDir(Q(StateFolder())).entryList(QDir::Files | QDir::Hidden);
    for (const std::string& name : journal) EXPECT_FALSE(now.contains(Q(name))) << name << " is still there";
}

// The program refuses to save through a link another user planted in a
// sticky folder everyone may write, also when it is reached through a link
// of the user's own elsewhere, for a picture and for an export; the file
// the link points at stays as it was.
TEST_F(Cli, ALinkAnotherUserPlantedInAStickyFolderIsNotFollowedEvenFromALinkOfOurs)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the folder and the link other owners";
    for (const char* folder : {"shared", "real", "mine"}) ASSERT_TRUE(QDir(dir_.path()).mkdir(folder));
    ASSERT_EQ(::chown(Path("shared").c_str(), 4242, 4242), 0);
    ASSERT_EQ(::chmod(Path("shared").c_str(), 01777), 0);
    WriteBytes("real/pic.3dg", Read("revolution.3dg"));
    WriteBytes("real/pic.obj", "o mine\n");
    for (const char* leaf : {"pic.3dg", "pic.obj"}) {
        SCOPED_TRACE(leaf);
        const std::string planted = std::string("shared/") + leaf, ours = std::string("mine/") + leaf;
        ASSERT_EQ(::symlink(Path(std::string("real/") + leaf).c_str(), Path(planted).c_str()), 0);
        ASSERT_EQ(::lchown(Path(planted).c_str(), 4343, 4343), 0);
        ASSERT_EQ(::symlink((std::string("../") + planted).c_str(), Path(ours).c_str()), 0);
        for (const std::string& name : {planted, ours}) {
            const ToolRun r = Run({"--export", Q(name), "cube.3dg"});
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_EQ(r.err, "ploskvar: " + name +
                                 ": cannot write (Shranjevanje skozi simbolno povezavo drugega uporabnika v skupni "
                                 "mapi je zavrnjeno: " +
                                 name + ")\n");
        }
    }
    EXPECT_TRUE(Read("real/pic.3dg") == Read("revolution.3dg"));
    EXPECT_EQ(Read("real/pic.obj"), "o mine\n");
    EXPECT_EQ(QDir(Q(Path("shared"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{"pic.3dg", "pic.obj"}));
    // The same chain with the planted link the folder owner's own is followed.
    ASSERT_EQ(::lchown(Path("shared/pic.3dg").c_str(), 4242, 4242), 0);
    EXPECT_EQ(Run({"--export", "mine/pic.3dg", "cube.3dg"}).exitCode, 0);
    EXPECT_TRUE(Read("real/pic.3dg") == Read("cube.3dg"));
}

// The recovery journals in `folder`, with their sizes.
std::map<std::string, qint64> RecoveryJournals(const std::string& folder)
{
    std::map<std::string, qint64> out;
    for (const QFileInfo& f : QDir(Q(folder)).entryInfoList({"recovery-*"}, QDir::Files))
        out[f.absoluteFilePath().toStdString()] = f.size();
    return out;
}

// The real window, offscreen, with `args` and a state folder of its own.
std::unique_ptr<QProcess> StartWindow(const QStringList& args, const QString& dir, const QString& stateHome)
{
    QProcessEnvironment env = NoDisplay();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_STATE_HOME", stateHome);
    auto window = std::make_unique<QProcess>();
    window->setProcessEnvironment(env);
    window->setWorkingDirectory(dir);
    window->start(PLOSKVAR_EXE, args);
    EXPECT_TRUE(window->waitForStarted(10000));
    return window;
}

// Whether the process catches `signal` (its handler is in place).
bool Catches(qint64 pid, int signal)
{
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:")) return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

// Until `done` or the window ended (at most 20 seconds).
bool WaitFor(QProcess& window, const std::function<bool()>& done)
{
    for (int i = 0; i < 1000 && !done(); ++i)
        if (window.waitForFinished(20)) return done();
    return done();
}

// A running window's journal is neither offered nor removed by another
// window's look for orphans, empty or with an unsaved step (a drawing
// imported from the command line); SIGTERM keeps the unsaved one for the
// next start and takes the empty one away.
TEST_F(Cli, ALiveWindowsJournalIsNotOfferedAndAnEndWithNothingUnsavedLeavesNone)
{
    ASSERT_EQ(Run({"--export", "cube.obj", "cube.3dg"}).exitCode, 0);
    // The windows' journals apart from those other tests left.
    QTemporaryDir state;
    const std::string folder = state.path().toStdString() + "/ploskvar";
    const auto journals = [&folder] { return RecoveryJournals(folder); };
    qint64 bare = 0;
    {
        auto window = StartWindow({}, dir_.path(), state.path());
        // Up, and SIGTERM goes to its handler rather than ending it.
        ASSERT_TRUE(WaitFor(*window, [&] { return !journals().empty() && Catches(window->processId(), SIGTERM); }));
        bare = journals().begin()->second;
        EXPECT_TRUE(recovery::FindOrphans(folder).empty());
        EXPECT_EQ(journals().size(), 1u) << "the live one stays";
        window->terminate();
        ASSERT_TRUE(window->waitForFinished(30000));
        EXPECT_EQ(window->exitCode(), 128 + SIGTERM);
        EXPECT_TRUE(journals().empty()) << "nothing unsaved: nothing left";
    }
    auto window = StartWindow({"cube.obj"}, dir_.path(), state.path());
    ASSERT_TRUE(WaitFor(*window, [&] {
        const auto now = journals();
        return now.size() == 1 && now.begin()->second > bare && Catches(window->processId(), SIGTERM);
    })) << "the imported drawing is an unsaved step";
    EXPECT_TRUE(recovery::FindOrphans(folder).empty());
    EXPECT_EQ(journals().size(), 1u);
    window->terminate();
    ASSERT_TRUE(window->waitForFinished(30000));
    EXPECT_EQ(window->exitCode(), 128 + SIGTERM);
    auto found = recovery::FindOrphans(folder);
    ASSERT_EQ(found.size(), 1u);
    ASSERT_TRUE(found[0].readable);
    History restored;
    recovery::Replay(found[0].contents, restored);
    EXPECT_EQ(DecodeRecord(restored.Committed()).PointCount, exportpics::Cube().PointCount);
    found[0].Remove();
}

// Under `ulimit -f 8` the program is not killed by SIGXFSZ: the export
// fails with its name and leaves nothing.
TEST_F(Cli, AFileSizeLimitFailsTheExportWithItsName)
{
    const ToolRun r =
        RunTool("/bin/sh", {"-c", "ulimit -f 8; exec \"$0\" \"$@\"", PLOSKVAR_EXE, "--export", "big.3dg", "cube.3dg"},
                NoDisplay(), dir_.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "ploskvar: big.3dg: cannot write (Datoteka bi presegla dovoljeno velikost: big.3dg)\n");
    EXPECT_FALSE(Exists("big.3dg"));
}

}  // namespace

namespace {

// Two sides of a box: faces that close nothing; a chain with none.
TSlika OpenCorner()
{
    TSlika pic;
    for (auto [x, y, z] : {std::tuple{0, 0, 0}, {80, 0, 0}, {80, 30, 0}, {0, 0, 40}, {80, 0, 40}, {80, 30, 40}}) {
        const int p = ++pic.PointCount;
        pic.X[p] = static_cast<int16_t>(x);
        pic.Y[p] = static_cast<int16_t>(y);
        pic.Z[p] = static_cast<int16_t>(z);
    }
    for (auto [a, b] : {std::pair{1, 2}, {2, 3}, {4, 5}, {5, 6}, {1, 4}, {2, 5}, {3, 6}})
        pic.Lines[++pic.LineCount] = TCrta{static_cast<int16_t>(a), static_cast<int16_t>(b)};
    return pic;
}

class CliFaces : public Cli {
protected:
    void SetUp() override
    {
        Cli::SetUp();
        Store("open.3dg", OpenCorner());
        TSlika chain = OpenCorner();
        chain.LineCount = 2;
        chain.PointCount = 3;
        Store("chain.3dg", chain);
    }
    ToolRun RunIn(const char* language, const QStringList& args) const
    {
        QProcessEnvironment env = NoDisplay();
        env.insert("LANGUAGE", language);
        env.insert("LC_ALL", "C.UTF-8");
        return RunTool(PLOSKVAR_EXE, args, env, dir_.path());
    }
};

// The solid formats by extension; an open solid is written and said so
// once, in the user's language; no face refuses STL but not glTF.
TEST_F(CliFaces, SolidFormatsAndTheOpenSolid)
{
    const ToolRun box = Run({"--export", "cube.stl", "cube.3dg"});
    EXPECT_EQ(box.exitCode, 0);
    EXPECT_EQ(box.err, "");
    EXPECT_EQ(Read("cube.stl").size(), 84u + 12 * 50);
    EXPECT_EQ(Read("cube.stl").substr(0, 19), "Ploskvar binary STL");

    for (const char* out : {"open.stl", "open.glb"}) {
        const ToolRun en = RunIn("en", {"--export", out, "open.3dg"});
        EXPECT_EQ(en.exitCode, 0) << out;
        EXPECT_EQ(en.err, "ploskvar: " + std::string(out) + ": The solid is not closed: 6 open edges\n");
        EXPECT_TRUE(Exists(out));
    }
    const ToolRun sl = RunIn("sl", {"--export", "open.stl", "open.3dg"});
    EXPECT_EQ(sl.exitCode, 0);
    EXPECT_EQ(sl.err, "ploskvar: open.stl: Telo ni zaprto: 6 odprtih robov\n");
    const ToolRun dir = RunIn("en", {"--export-dir", "d", "--format", "glb", "open.3dg", "cube.3dg"});
    EXPECT_EQ(dir.exitCode, 0);
    EXPECT_EQ(dir.err, "ploskvar: d/open.glb: The solid is not closed: 6 open edges\n");

    const ToolRun none = Run({"--export", "chain.stl", "chain.3dg"});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.err.find("STL"), std::string::npos) << none.err;
    EXPECT_FALSE(Exists("chain.stl"));
    const ToolRun lines = Run({"--export", "chain.glb", "chain.3dg"});
    EXPECT_EQ(lines.exitCode, 0);
    EXPECT_EQ(lines.err, "");
    EXPECT_EQ(Read("chain.glb").substr(0, 4), "glTF");
}

// Without --faces every export is as before; transparent faces change no
// view; a colour fills the views and OBJ and DXF gain their faces.
TEST_F(CliFaces, FacesOnlyWhereAsked)
{
    for (const char* ext : {"svg", "pdf", "png", "bmp", "obj", "dxf"}) {
        SCOPED_TRACE(ext);
        const QString plain = QString("plain.") + ext, clear = QString("clear.") + ext,
                      yellow = QString("yellow.") + ext;
        ASSERT_EQ(Run({"--export", plain, "cube.3dg"}).exitCode, 0);
        ASSERT_EQ(Run({"--export", clear, "--faces", "prozorna", "cube.3dg"}).exitCode, 0);
        ASSERT_EQ(Run({"--export", yellow, "--faces=rumena", "cube.3dg"}).exitCode, 0);
        // The library's bytes are what the program wrote before faces (the
        // bitmaps' resolution tag comes from the application).
        if (std::string(ext) != "png" && std::string(ext) != "bmp") {
            std::string error;
            const auto before = ExportBytes(exportpics::Cube(), *FormatOfExtension(ext), ExportOptions{}, error);
            EXPECT_TRUE(Read(plain.toStdString()) == std::string(before.begin(), before.end()));
        }
        const bool records = std::string(ext) == "obj" || std::string(ext) == "dxf";
        if (records) {
            EXPECT_FALSE(Read(clear.toStdString()) == Read(plain.toStdString()));
            EXPECT_TRUE(Read(clear.toStdString()) == Read(yellow.toStdString())) << "the colour is no record";
        } else {
            EXPECT_TRUE(Read(clear.toStdString()) == Read(plain.toStdString()));
            EXPECT_FALSE(Read(yellow.toStdString()) == Read(plain.toStdString()));
        }
    }
    for (const QStringList& args : {QStringList{"--faces", "rumena", "cube.3dg"},
                                    QStringList{"--export", "x.svg", "--faces", "vijolicna", "cube.3dg"},
                                    QStringList{"--export", "x.svg", "--faces"}}) {
        SCOPED_TRACE(args.join(" ").toStdString());
        EXPECT_EQ(Run(args).exitCode, 2);
    }
}

}  // namespace
