// SPDX-License-Identifier: GPL-3.0-or-later
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <tuple>

#include "commands/file_commands.h"
#include "core/view/mainview.h"
#include "desktop/qt/qtprinter.h"
#include "formats/print.h"
#include "io_fixture.h"
#include "stand_ins.h"

namespace {

using Calls = std::vector<std::string>;

// These tests run the print and preview commands on an editor state and check what reaches the
// printer. Most script the fake window's dialog to hand out a recording printer, then compare its
// list of calls, written as short strings, with the expected page. Others print to a real PDF,
// turn it into an image with pdftoppm and count pixels. Each dialog has to be scripted before the
// command that opens it runs.
class Printing : public TempFolder {
protected:
    // Scripts one print dialog and returns the list its printer will fill. The command owns the
    // printer, so the list is shared and can still be read after the printer is gone. The two
    // texts make the start or the end of the job fail.
    std::shared_ptr<Calls> Expect(std::string beginError = {}, std::string endError = {})
    {
        auto calls = std::make_shared<Calls>();
        // Capturing by value matters: the dialog calls this function after Expect has returned and
        // its parameters no longer exist.
        env.dialogs.ExpectPrint([=] { return std::make_unique<RecordingPrinter>(calls, beginError, endError); });
        return calls;
    }

    FakeWindow env;
    EditorState st;
};

TEST_F(Printing, LinesAtTheScreensZoomAndOffsetFromAZoomFreeProjection)
{
    TSlika& p = st.Pic;
    p.PointCount = 2;
    p.X[1] = 10, p.Y[1] = 20, p.Z[1] = 0;
    p.X[2] = 0, p.Y[2] = 0, p.Z[2] = 100;  // 35.36 right, 35.36 up: (35, -35)
    p.X[0] = 4, p.Y[0] = 6, p.Z[0] = 0;    // the orientation point
    p.LineCount = 2;
    p.Lines[1] = {1, 2};
    // Index 0 lies outside the counted points but is a valid end for a line.
    p.Lines[2] = {2, 0};
    // Point 1 lands at 100 + 0.5 x 10 = 105 and 50 + 0.5 x 20 = 60, and point 0 at 102,53. Each
    // line gets its own move, even where it starts at the point the last one ended on.
    st.OriginX = 100;
    st.OriginY = 50;
    st.Zoom = 0.5;
    const auto calls = Expect();
    PrintCommand(st, env.prompter);
    // 0.5 x 35 = 17.5 rounds to 18, -17.5 to -18; 0.5 x 10 = 5.
    EXPECT_EQ(*calls, (Calls{"begin", "move 105,60", "line 118,32", "move 118,32", "line 102,53", "end"}));
}

TEST_F(Printing, RoundsBeforeTheZoom)
{
    // X + kZ = 1.354: printed at 2 x 1 = 2 right of the origin, where the
    // screen would draw 2.7 -> 3.
    st.Pic.PointCount = 1;
    st.Pic.X[1] = 1;
    // The depth also lifts the point by 0.354, which rounds to 0 before the zoom, so the line
    // stays level at 100.
    st.Pic.Z[1] = 1;
    st.Pic.LineCount = 1;
    st.Pic.Lines[1] = {0, 1};
    st.OriginX = 200;
    st.OriginY = 100;
    st.Zoom = 2.0;
    const auto calls = Expect();
    PrintCommand(st, env.prompter);
    EXPECT_EQ(*calls, (Calls{"begin", "move 200,100", "line 202,100", "end"}));
}

TEST_F(Printing, LeavesTheScreenPositionsAndGivesTheSamePageTwice)
{
    st.Pic = TwoPointPicture();
    // These marker values would be overwritten if printing stored its projected points in the
    // picture.
    st.Pic.ScreenX[1] = 321;
    st.Pic.ScreenY[2] = 123;
    st.Zoom = 4.0;
    st.OriginX = 10;
    const TSlika before = st.Pic;
    const auto first = Expect();
    PrintCommand(st, env.prompter);
    const auto second = Expect();
    PrintCommand(st, env.prompter);
    EXPECT_EQ(*first, *second);
    // Begin, one move, one line and end; this rules out two pages that are equal only because both
    // are empty.
    EXPECT_EQ(first->size(), 4u);
    EXPECT_EQ(st.Pic, before);
}

TEST_F(Printing, CancelledDialogPrintsNothing)
{
    st.Pic = TwoPointPicture();
    // A null printer factory plays the user cancelling the dialog.
    env.dialogs.ExpectPrint(nullptr);
    PrintCommand(st, env.prompter);
    EXPECT_TRUE(env.dialogs.Done());
}

TEST_F(Printing, PrinterFailuresAreReported)
{
    st.Pic = TwoPointPicture();
    {
        const auto calls = Expect("Printer selected is not valid");
        env.dialogs.ExpectError("Printer selected is not valid");
        PrintCommand(st, env.prompter);
        // After a failed begin nothing may be drawn and end must not be called.
        EXPECT_EQ(*calls, Calls{"begin"});
    }
    {
        // Here the page is drawn in full and the failure only appears when the job is closed.
        const auto calls = Expect({}, "Printing aborted");
        env.dialogs.ExpectError("Printing aborted");
        PrintCommand(st, env.prompter);
        EXPECT_EQ(calls->back(), "end");
    }
}

TEST_F(Printing, PdfPageHoldsTheLines)
{
    st.Pic = TwoPointPicture();
    st.OriginX = 100;
    st.OriginY = 100;
    const std::string pdf = Path("page.pdf");
    // Capturing by reference is enough here, since the dialog runs inside PrintCommand while the
    // path is still in scope.
    env.dialogs.ExpectPrint([&] { return MakePdfPrinter(pdf); });
    PrintCommand(st, env.prompter);
    const Bytes bytes = ReadAll(pdf);
    ASSERT_GT(bytes.size(), 4u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "%PDF");

    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdftoppm.isEmpty()) GTEST_SKIP() << "pdftoppm not installed";
    const QString prefix = QString::fromStdString(Path("page"));
    // With -singlefile the image is named after the prefix alone, without a page number, so the
    // name loaded next is known.
    ASSERT_EQ(QProcess::execute(pdftoppm, {"-png", "-r", "96", "-singlefile", QString::fromStdString(pdf), prefix}), 0);
    const QImage page(prefix + ".png");
    ASSERT_FALSE(page.isNull());
    int dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) dark += qGray(page.pixel(x, y)) < 128;
    // A low bound that shows only that something was drawn; the positions are checked by the
    // recorded calls in the other tests.
    EXPECT_GT(dark, 50);
}

}  // namespace

namespace {

TEST_F(Printing, ThePreviewDrawsThePagePrintingDraws)
{
    TSlika& p = st.Pic;
    p.PointCount = 3;
    p.X[1] = 10, p.Y[1] = 20, p.Z[1] = 7;
    p.X[2] = -5, p.Y[2] = 0, p.Z[2] = 100;
    p.X[3] = 33, p.Y[3] = -8, p.Z[3] = -3;
    p.LineCount = 2;
    p.Lines[1] = {1, 2};
    p.Lines[2] = {2, 3};
    st.OriginX = 120;
    st.OriginY = 80;
    st.Zoom = 2;
    const auto printed = Expect();
    PrintCommand(st, env.prompter);

    // The preview records into its own list, so its calls cannot mix with the printed ones.
    auto previewed = std::make_shared<Calls>();
    env.dialogs.ExpectPreview([=] { return std::make_unique<RecordingPrinter>(previewed); });
    PrintPreviewCommand(st, env.prompter);
    // The scripted preview draws twice, as a real one repaints.
    Calls twice = *printed;
    twice.insert(twice.end(), printed->begin(), printed->end());
    EXPECT_EQ(*previewed, twice);
    EXPECT_EQ(printed->size(), 6u);  // begin, two moves and lines, end
}

TEST_F(Printing, APreviewThatCannotDrawSaysWhy)
{
    auto calls = std::make_shared<Calls>();
    env.dialogs.ExpectPreview(
        [=] { return std::make_unique<RecordingPrinter>(calls, "Printer selected is not valid"); });
    env.dialogs.ExpectError("Printer selected is not valid");
    PrintPreviewCommand(st, env.prompter);
}

}  // namespace

namespace {

// With faces the printed page (the real printer's PDF, drawn by poppler)
// is filled as the window is, and the box's hidden edges are gone: the
// page's pixels match the window's inside the faces.
TEST_F(Printing, FacesPrintAsTheWindowShowsThem)
{
    TSlika& p = st.Pic;
    for (auto [x, y, z] : {std::tuple{0, 0, 0},
                           {120, 0, 0},
                           {120, 80, 0},
                           {0, 80, 0},
                           {0, 0, 60},
                           {120, 0, 60},
                           {120, 80, 60},
                           {0, 80, 60}}) {
        // Counting up first fills slots 1 to 8 and leaves slot 0 alone. Points 1 to 4 are the
        // corners at depth 0, and adding 4 gives the same corner at depth 60.
        const int i = ++p.PointCount;
        p.X[i] = static_cast<int16_t>(x), p.Y[i] = static_cast<int16_t>(y), p.Z[i] = static_cast<int16_t>(z);
    }
    // Four edges at depth 0, four at depth 60, then the four that join each corner i to i + 4.
    for (auto [a, b] :
         {std::pair{1, 2}, {2, 3}, {3, 4}, {4, 1}, {5, 6}, {6, 7}, {7, 8}, {8, 5}, {1, 5}, {2, 6}, {3, 7}, {4, 8}})
        p.Lines[++p.LineCount] = TCrta{static_cast<int16_t>(a), static_cast<int16_t>(b)};
    CommitPicture(st);
    const FaceLook look{true, FaceColour::Modra, false};
    env.surface.faces = look;
    RedrawAll(st, env.surface);
    const QImage window = env.surface.main.Image().convertToFormat(QImage::Format_RGB32);

    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    // The tool is required here, whereas PdfPageHoldsTheLines skips without it.
    ASSERT_FALSE(pdftoppm.isEmpty());
    // Prints the picture with the given faces and returns the page as an image. It uses EXPECT
    // because a fatal assertion cannot return from a function with a result; a failed conversion
    // leaves a null image.
    auto page = [&](const FaceLook& faces, const char* name) {
        const std::string pdf = Path(std::string(name) + ".pdf");
        env.dialogs.ExpectPrint([&] { return MakePdfPrinter(pdf); });
        PrintCommand(st, env.prompter, faces);
        const QString prefix = QString::fromStdString(Path(name));
        EXPECT_EQ(QProcess::execute(pdftoppm, {"-png", "-r", "96", "-singlefile", QString::fromStdString(pdf), prefix}),
                  0);
        return QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
    };
    // The default look draws no faces, so the wire page keeps the edges that the solid one hides.
    const QImage solid = page(look, "solid"), wire = page({}, "wire");
    ASSERT_FALSE(solid.isNull());
    // The page's colours are the window's face colours.
    std::map<QRgb, int> windowColours, pageColours;
    for (int y = 0; y < window.height(); ++y)
        for (int x = 0; x < window.width(); ++x) ++windowColours[window.pixel(x, y) & 0xFFFFFF];
    for (int y = 0; y < solid.height(); ++y)
        for (int x = 0; x < solid.width(); ++x) ++pageColours[solid.pixel(x, y) & 0xFFFFFF];
    int faceColours = 0;
    for (const auto& [c, n] : windowColours) {
        // White is the background and black the lines, so what remains are the faces.
        if (c == 0xFFFFFF || c == 0) continue;
        ++faceColours;
        // For 1000 window pixels the page may differ by 1000 / 5 + 20 = 220. A colour missing from
        // the page counts as 0, which fails once n exceeds 25.
        EXPECT_NEAR(pageColours[c], n, n / 5 + 20) << std::hex << c;
    }
    EXPECT_EQ(faceColours, 2) << "the front, and the top and the side (alike to the oblique view)";
    auto dark = [](const QImage& img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) == 0;
        return n;
    };
    EXPECT_LT(dark(solid), dark(wire)) << "the hidden edges are not printed";
}

}  // namespace
