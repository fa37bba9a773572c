// SPDX-License-Identifier: GPL-3.0-or-later
// The system clipboard on a real X server (tests/desktop/forms/clipboard_x11.sh
// starts a private Xvfb): two windows in two processes share it, xclip
// pastes OBJ text into a window and takes a copied part out of it. The
// offscreen platform has no clipboard shared between processes.
#include <QAction>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMimeData>
#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>

#include <array>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "commands/edit_commands.h"
#include "main_fixture.h"

namespace {

// Runs the event loop until `done` holds or `ms` pass.
bool WaitFor(const std::function<bool()>& done, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// `program` with `input` on its standard input, run while this process
// keeps answering the X server: xclip asks us for the clipboard's data.
struct Ran {
    int code = -1;
    QByteArray out;
};
Ran RunTool(const QString& program, const QStringList& args, const QByteArray& input = {})
{
    QProcess p;
    p.start(program, args);
    Ran r;
    if (!p.waitForStarted(5000)) return r;
    p.write(input);
    p.closeWriteChannel();
    if (!WaitFor([&] { return p.state() == QProcess::NotRunning; })) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.code = p.exitCode();
    r.out = p.readAllStandardOutput();
    return r;
}

class ClipboardTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(Activate());
    }
    void Ctrl(Qt::Key key) { QTest::keyClick(main->DrawArea, key, Qt::ControlModifier); }
    // A triangle and a tail, with the extremes of 16 bits.
    void Picture()
    {
        SetPicture({{-32768, 0, 5}, {32767, -32768, 32767}, {0, 40, -3}, {7, 7, 7}}, {{1, 2}, {2, 3}, {3, 1}, {3, 4}});
        CommitPicture(main->st);
        main->LayOutPanels();
    }
    static std::vector<P3> PicturePoints() { return {{-32768, 0, 5}, {32767, -32768, 32767}, {0, 40, -3}, {7, 7, 7}}; }
    static std::vector<TCrta> PictureLines() { return {{1, 2}, {2, 3}, {3, 1}, {3, 4}}; }
};

// The other process's part: copies the picture and keeps the clipboard
// until its standard input closes. Run only by the test below.
TEST_F(ClipboardTest, DISABLED_CopyingWindow)
{
    Picture();
    Ctrl(Qt::Key_A);
    Ctrl(Qt::Key_C);
    ASSERT_TRUE(QGuiApplication::clipboard()->ownsClipboard());
    std::cout << "copied" << std::endl;
    // Until the parent closes the pipe; the loop answers the other window.
    QSocketNotifier note(0, QSocketNotifier::Read);
    bool closed = false;
    QObject::connect(&note, &QSocketNotifier::activated, [&] { closed = true; });
    EXPECT_TRUE(WaitFor([&] { return closed; }, 60000));
}

TEST_F(ClipboardTest, TwoWindowsInTwoProcessesShareTheClipboard)
{
    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    other.setProcessEnvironment(env);
    other.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=ClipboardTest.DISABLED_CopyingWindow"});
    ASSERT_TRUE(other.waitForStarted(5000));
    QByteArray said;
    ASSERT_TRUE(WaitFor([&] {
        said += other.readAllStandardOutput();
        return said.contains("copied") || other.state() == QProcess::NotRunning;
    })) << "the other window did not copy";
    ASSERT_TRUE(said.contains("copied")) << said.toStdString() << other.readAllStandardError().toStdString();

    EXPECT_FALSE(QGuiApplication::clipboard()->ownsClipboard());
    ASSERT_TRUE(WaitFor([&] { return main->PasteAction->isEnabled(); })) << "the other window's part is offered";
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(SelectionMimeType));
    Ctrl(Qt::Key_V);
    EXPECT_EQ(Points(), PicturePoints()) << "exact, through our own type";
    EXPECT_EQ(Lines(), PictureLines());
    EXPECT_EQ(main->st.SelCount, 4);

    other.closeWriteChannel();
    EXPECT_TRUE(WaitFor([&] { return other.state() == QProcess::NotRunning; }));
    EXPECT_EQ(other.exitCode(), 0) << other.readAllStandardOutput().toStdString();
}

TEST_F(ClipboardTest, ObjTextPutOnTheClipboardByAnotherProgramPastes)
{
    // OBJ axes: y up and z toward the viewer, turned back on the way in;
    // 2.5 rounds to the even 2.
    const QByteArray obj = "# from a text editor\nv 10 20 30\nv -4 2.5 0\nv 1 1 1\nl 1 2 3\nl 3 1\n";
    const Ran put = RunTool("xclip", {"-selection", "clipboard", "-i"}, obj);
    ASSERT_EQ(put.code, 0);
    ASSERT_TRUE(WaitFor([&] { return main->PasteAction->isEnabled(); })) << "the text is offered";
    Ctrl(Qt::Key_V);
    EXPECT_EQ(Points(), (std::vector<P3>{{10, -20, -30}, {-4, -2, 0}, {1, -1, -1}}));
    EXPECT_EQ(Lines(), (std::vector<TCrta>{{1, 2}, {2, 3}, {3, 1}}));
    EXPECT_EQ(main->UndoAction->text(), QString("&Razveljavi: lepljenje"));

    // Text that is no drawing leaves the item off.
    ASSERT_EQ(RunTool("xclip", {"-selection", "clipboard", "-i"}, "just words").code, 0);
    EXPECT_TRUE(WaitFor([&] { return !main->PasteAction->isEnabled(); }));
}

TEST_F(ClipboardTest, ACopiedPartReachesAnotherProgramAsOursAndAsObj)
{
    Picture();
    main->st.SelCount = 0;
    for (int p : {2, 3}) main->st.Sel[++main->st.SelCount] = static_cast<int16_t>(p);
    Ctrl(Qt::Key_C);
    const Ran targets = RunTool("xclip", {"-selection", "clipboard", "-o", "-t", "TARGETS"});
    ASSERT_EQ(targets.code, 0);
    EXPECT_TRUE(targets.out.contains(SelectionMimeType)) << targets.out.toStdString();
    EXPECT_TRUE(targets.out.contains("UTF8_STRING")) << targets.out.toStdString();

    const Ran text = RunTool("xclip", {"-selection", "clipboard", "-o"});
    ASSERT_EQ(text.code, 0);
    EXPECT_EQ(text.out.toStdString(), PartObjText(CopiedPart(main->st)));
    // The two points as the OBJ export writes them (y and z turned), the
    // line between them after the orientation point's vertex.
    EXPECT_TRUE(text.out.contains("\nv 32767 32768 -32767\nv 0 -40 3\nl 2 3\n")) << text.out.toStdString();

    const Ran ours = RunTool("xclip", {"-selection", "clipboard", "-o", "-t", SelectionMimeType});
    ASSERT_EQ(ours.code, 0);
    const auto part = DecodePart(ours.out.toStdString());
    ASSERT_TRUE(part);
    EXPECT_EQ(part->PointCount, 2);
    EXPECT_EQ(part->X[1], 32767);
    EXPECT_EQ(part->Y[1], -32768);
}

}  // namespace
