// SPDX-License-Identifier: GPL-3.0-or-later
#include <QImage>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include "commands/file_commands.h"
#include "formats/bitmap.h"
#include "io_fixture.h"
#include "stand_ins.h"
#include "storage/fileops.h"

namespace {

// Draws small pictures as black lines on white and checks the pixels, the size limits and the
// files that result. FindExtent gives the largest screen position, RenderBitmap makes an image ten
// pixels larger each way, and ExportBitmap writes it and returns an error text, empty on success.
// Other tests go through SaveCommand or CloseQuery with scripted dialogs, whose answers and
// expected messages must be queued before the command runs. Files live in the fixture's folder, so
// its listing shows whether anything was left behind.
class Bitmap : public TempFolder {};

// Right-most point at x = 300, lowest at y = 200.
TSlika Spread()
{
    TSlika p;
    p.PointCount = 3;
    // Points and lines count from slot 1; slot 0 of the points is the orientation point and has no
    // part in the extent.
    p.ScreenX[1] = 10, p.ScreenY[1] = 20;
    p.ScreenX[2] = 300, p.ScreenY[2] = 20;
    p.ScreenX[3] = 50, p.ScreenY[3] = 200;
    p.LineCount = 2;
    p.Lines[1] = {1, 2};
    p.Lines[2] = {3, 1};
    return p;
}

// The mask drops the alpha byte, so an opaque black pixel, 0xFF000000, passes.
bool Black(const QImage& image, int x, int y) { return (image.pixel(x, y) & 0xFFFFFFu) == 0; }

TEST_F(Bitmap, SizedTenBeyondTheFurthestPointsWithTheLinesInBlack)
{
    const TSlika pic = Spread();
    ASSERT_EQ(ExportBitmap(pic, FindExtent(pic), Path("a.bmp")), "");
    const QImage image(QString::fromStdString(Path("a.bmp")), "BMP");
    ASSERT_EQ(image.size(), QSize(310, 210));
    // Canvas rule: every pixel of the line but the end one.
    EXPECT_TRUE(Black(image, 10, 20));
    EXPECT_TRUE(Black(image, 299, 20));
    EXPECT_FALSE(Black(image, 300, 20));
    EXPECT_TRUE(Black(image, 50, 200));
    int black = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) black += Black(image, x, y);
    // The first line fills x 10 to 299, 290 pixels. The second is steep, with one pixel per row
    // from y 200 up to 21, 180 pixels; its undrawn end (10, 20) is the first line's start, so no
    // pixel is shared.
    EXPECT_EQ(black, 290 + 180);  // both lines, nothing else
    EXPECT_TRUE(image.pixel(309, 209) == 0xFFFFFFFFu);

    const Bytes file = ReadAll(Path("a.bmp"));
    // Guards the fixed header offsets read below, up to byte 29.
    ASSERT_GT(file.size(), 30u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(file[28] | (file[29] << 8), 24);  // bits per pixel
}

TEST_F(Bitmap, EmptyPictureIsSizedFromSlotOne)
{
    TSlika fresh;
    EXPECT_EQ(RenderBitmap(fresh, FindExtent(fresh)).size(), QSize(10, 10));
    // Slot 1 still holds (10, 20) after the count is set to 0, and the extent starts there, which
    // gives 20 x 30.
    TSlika emptied = Spread();
    emptied.PointCount = 0;
    emptied.LineCount = 0;
    const QImage image = RenderBitmap(emptied, FindExtent(emptied));
    EXPECT_EQ(image.size(), QSize(20, 30));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ASSERT_FALSE(Black(image, x, y));
}

TEST_F(Bitmap, ExtentStartsFromPointOne)
{
    TSlika p;
    p.PointCount = 2;
    p.ScreenX[0] = 500;  // the orientation point does not count
    p.ScreenX[1] = -40, p.ScreenY[1] = -30;
    p.ScreenX[2] = -60, p.ScreenY[2] = -70;
    p.ScreenX[3] = 900;  // nor a slot above the count
    const BitmapExtent e = FindExtent(p);
    // A maximum started from 0 instead of point 1 would give 0 here, since both points lie at
    // negative positions.
    EXPECT_EQ(e.maxX, -40);
    EXPECT_EQ(e.maxY, -30);
}

TEST_F(Bitmap, NothingInsideTheWindowIsReportedAndWritesNothing)
{
    // A side is the maximum plus 10, so -10 gives 0 pixels and is refused while -9 gives one pixel
    // and is written. With -300 both sides are -290 and their product is positive, so each side
    // has to be judged by itself.
    const struct {
        int maxX, maxY;
        bool written;
    } cases[] = {{-10, 5, false}, {5, -10, false}, {-9, 5, true}, {5, -9, true}, {-300, -300, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxX << "," << c.maxY);
        const std::string path = Path("o.bmp");
        // The cases share one name, so a file from an earlier case would spoil the existence
        // check.
        QFile::remove(QString::fromStdString(path));
        EXPECT_EQ(ExportBitmap(TSlika{}, {c.maxX, c.maxY}, path), c.written ? "" : BitmapOutsideText);
        EXPECT_EQ(QFile::exists(QString::fromStdString(path)), c.written);
    }
}

TEST_F(Bitmap, SidesAbove8192PixelsAreRefusedAndWriteNothing)
{
    // 8182 + 10 is exactly 8192 and passes; 8183 makes 8193 and is refused.
    const struct {
        int maxX, maxY;
        bool written;
    } cases[] = {{8182, 0, true},       {0, 8182, true},    {8183, 0, false},   {0, 8183, false},
                 {32767, 32767, false}, {32767, -9, false}, {-10, 32767, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxX << "," << c.maxY);
        const std::string path = Path("big.bmp");
        QFile::remove(QString::fromStdString(path));
        // An empty width is reported before an oversized height: {-10, 32767} breaks both rules
        // and gives the outside text.
        const std::string expected = c.written ? "" : c.maxX + 10 <= 0 ? BitmapOutsideText : BitmapTooLargeText;
        EXPECT_EQ(ExportBitmap(Spread(), {c.maxX, c.maxY}, path), expected);
        EXPECT_EQ(QFile::exists(QString::fromStdString(path)), c.written);
        EXPECT_EQ(RenderBitmap(Spread(), {c.maxX, c.maxY}).isNull(), !c.written);
        if (c.written) {
            EXPECT_EQ(QImage(QString::fromStdString(path), "BMP").size(), QSize(c.maxX + 10, c.maxY + 10));
        }
    }
    EXPECT_STREQ(BitmapTooLargeText, "Slika je prevelika za bitno sliko: najvec 8192 x 8192 slikovnih pik.");
}

// A picture file whose stored screen position is 32767, 32767 (no points
// needed: the extent starts from slot 1): the export refuses, the old file
// stays, and the exit guard still keeps the picture.
TEST_F(Bitmap, SaveCommandRefusesAHugeBitmapAndTheGuardStillAsks)
{
    FakeWindow env;
    EditorState st;
    // PointCount stays 0, yet slot 1 makes each side 32777 pixels, above the limit.
    st.Pic.ScreenX[1] = st.Pic.ScreenY[1] = 32767;
    st.Modified = true;
    const std::string path = Path("huge.bmp");
    // A valid bitmap is put there first, so that the unchanged bytes show that the refused save
    // did not touch the file.
    ASSERT_EQ(ExportBitmap(Spread(), FindExtent(Spread()), path), "");
    const Bytes old = ReadAll(path);
    env.prompter.unsavedAnswers = {UnsavedAnswer::Save};  // save first: the refusal ends the close
    env.dialogs.ExpectSave(path, true);
    env.dialogs.ExpectError(AboutFile(path, BitmapTooLargeText));
    EXPECT_FALSE(CloseQuery(st, env.prompter, env.host));
    EXPECT_TRUE(st.Modified);
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_EQ(Listing().size(), 1u);
}

TEST_F(Bitmap, LinesOffTheImageAreCutOff)
{
    TSlika p;
    p.PointCount = 2;
    p.ScreenX[1] = -100, p.ScreenY[1] = -100;
    p.ScreenX[2] = 5, p.ScreenY[2] = 5;
    p.LineCount = 1;
    p.Lines[1] = {1, 2};
    const QImage image = RenderBitmap(p, FindExtent(p));
    ASSERT_EQ(image.size(), QSize(15, 15));
    // On this diagonal only (0, 0) to (4, 4) lie inside the image; (5, 5) is the line's end, which
    // is not drawn.
    EXPECT_TRUE(Black(image, 0, 0));
    EXPECT_TRUE(Black(image, 4, 4));
    EXPECT_FALSE(Black(image, 5, 5));
}

TEST_F(Bitmap, UnwritableNameIsReported)
{
    // A folder holds the first name and the second name's folder does not exist; both give the
    // same message.
    ASSERT_TRUE(QDir(QString::fromStdString(Folder())).mkdir("d.bmp"));
    for (const std::string& name : {Path("d.bmp"), Path("nowhere/a.bmp")})
        EXPECT_EQ(ExportBitmap(Spread(), FindExtent(Spread()), name), "Cannot create file " + name);
}

// Exports go through the picture file's save: a pipe or a link to a device
// is refused and stays; a hard-linked bitmap is rewritten for both names.
TEST_F(Bitmap, ExportKeepsSpecialFilesAndHardLinks)
{
    // Opening a pipe for writing normally waits for a reader, so the export has to refuse it by
    // its type and not by trying.
    ASSERT_EQ(::mkfifo(Path("pipe.bmp").c_str(), 0644), 0);
    // Root links to a node of its own: a broken export must not replace /dev/null.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::mknod(Path("node").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    }
    ASSERT_EQ(::symlink(root ? Path("node").c_str() : "/dev/null", Path("null.bmp").c_str()), 0);
    for (const std::string& name : {Path("pipe.bmp"), Path("null.bmp")}) {
        EXPECT_EQ(ExportBitmap(Spread(), FindExtent(Spread()), name), "Datoteka ni navadna datoteka: " + name);
    }
    struct stat info {};
    ASSERT_EQ(::stat(Path("pipe.bmp").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));

    WriteAll(Path("a.bmp"), Pattern(100000, 2));
    ASSERT_EQ(::link(Path("a.bmp").c_str(), Path("b.bmp").c_str()), 0);
    ASSERT_EQ(ExportBitmap(Spread(), FindExtent(Spread()), Path("a.bmp")), "");
    // Read through the other name: a new file renamed over a.bmp would break the link and leave
    // the old bytes in b.bmp.
    const QImage back(QString::fromStdString(Path("b.bmp")), "BMP");
    EXPECT_EQ(back.size(), RenderBitmap(Spread(), FindExtent(Spread())).size());
    EXPECT_EQ(ReadAll(Path("a.bmp")), ReadAll(Path("b.bmp")));
    EXPECT_NE(ReadAll(Path("a.bmp")), Pattern(100000, 2));
}

TEST_F(Bitmap, SaveCommandReportsAFailedExportAndKeepsTheState)
{
    FakeWindow env;
    EditorState st;
    st.Pic.PointCount = 1;
    st.Pic.ScreenX[1] = -20;
    st.Modified = true;
    env.dialogs.ExpectSave(Path("x.bmp"), true);
    env.dialogs.ExpectError(AboutFile(Path("x.bmp"), BitmapOutsideText));
    SaveCommand(st, env.prompter, env.host);
    EXPECT_TRUE(st.Modified);
    EXPECT_EQ(env.host.caption, "Ploskvar");
    EXPECT_TRUE(Listing().empty());

    env.dialogs.ExpectSave(Path("nowhere/y.bmp"), true);
    // Now the image is 30 x 10 pixels, so the save gets past the size check and fails at creating
    // the file.
    st.Pic.ScreenX[1] = 20;
    env.dialogs.ExpectError("Cannot create file " + Path("nowhere/y.bmp"));
    SaveCommand(st, env.prompter, env.host);
    EXPECT_EQ(st.FileName, Path("nowhere/y.bmp"));
}

// What `run` returns in a child under `ulimit -f 8`, as the window makes it.
std::string UnderSizeLimit(const std::function<std::string()>& run)
{
    int fds[2];
    if (::pipe(fds) != 0) return "!pipe";
    // The limit is set in a child because it holds for a whole process; the test program keeps its
    // own.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        const rlimit limit{8192, 8192};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // Without this the signal for crossing the limit would end the child before it could send
        // a text; ignored, the write fails with an error instead.
        fileops::IgnoreFileSizeSignal();
        const std::string text = run();
        (void)!::write(fds[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string text;
    char buffer[512];
    // Reading ends when no write end is open, which is why the parent closed its own copy.
    // Draining the pipe before waitpid keeps a child with a long text from blocking on a full
    // pipe.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return text;
}

// The bitmap (far above 8 KiB) stopped by the file-size limit says so by
// name, as the picture's save does, new or over a hard-linked file, and
// in the window's error box; the file stays as it was.
TEST_F(Bitmap, AFileSizeLimitIsSaidByNameAndLeavesTheFile)
{
    const std::string limitText = "Datoteka bi presegla dovoljeno velikost: ";
    // A row of 310 pixels takes 930 bytes, padded to 932, so 210 rows need 195720 bytes against a
    // limit of 8192.
    EXPECT_EQ(UnderSizeLimit([&] { return ExportBitmap(Spread(), FindExtent(Spread()), Path("new.bmp")); }),
              limitText + Path("new.bmp"));
    // Neither a cut-off bitmap nor a temporary file remains.
    EXPECT_TRUE(Listing().empty());

    WriteAll(Path("a.bmp"), Pattern(4000, 2));
    ASSERT_EQ(::link(Path("a.bmp").c_str(), Path("b.bmp").c_str()), 0);
    EXPECT_EQ(UnderSizeLimit([&] { return ExportBitmap(Spread(), FindExtent(Spread()), Path("a.bmp")); }),
              limitText + Path("a.bmp"));
    EXPECT_EQ(ReadAll(Path("a.bmp")), Pattern(4000, 2));
    EXPECT_EQ(ReadAll(Path("b.bmp")), Pattern(4000, 2));

    // The window's save as a bitmap: the box says the same.
    EXPECT_EQ(UnderSizeLimit([&] {
                  FakeWindow env;
                  EditorState st;
                  st.Pic = Spread();
                  st.Modified = true;
                  env.dialogs.ExpectSave(Path("w.bmp"), true);
                  env.dialogs.ExpectError(limitText + Path("w.bmp"));
                  SaveCommand(st, env.prompter, env.host);
                  // Failures recorded in the child are lost when it exits, so they are turned into
                  // a text that the parent can compare.
                  const bool asked = env.dialogs.Done() && !::testing::Test::HasFailure();
                  return asked ? std::string("asked") : "not as expected: " + env.dialogs.log.back();
              }),
              "asked");
    EXPECT_EQ(Listing(), (std::vector<std::string>{"a.bmp", "b.bmp"}));
}

}  // namespace
