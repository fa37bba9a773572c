// SPDX-License-Identifier: GPL-3.0-or-later
// The small forms: projection windows, settings, the unsaved-picture
// warning, the about boxes and the help window with its page.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

#include "core/raster/canvas.h"
#include "desktop/forms/about_box.h"
#include "desktop/forms/front_window.h"
#include "desktop/forms/help_window.h"
#include "desktop/forms/settings_dialog.h"
#include "desktop/forms/side_window.h"
#include "desktop/forms/title_box.h"
#include "desktop/forms/top_window.h"
#include "desktop/forms/unsaved_question.h"
#include "desktop/widgets/canvaswidget.h"
#include "desktop/widgets/radiogroup.h"

namespace {

using MakeWindow = std::function<std::unique_ptr<ProjectionWindow>(const QRect&)>;

// Pairs the caption a window must carry with a factory for it, so one loop can run the same checks
// on each kind of projection window.
struct NamedWindow {
    const char* caption;
    MakeWindow make;
};

// Each lambda makes a derived window whose unique_ptr converts to one of ProjectionWindow, which
// lets the tests hold all three through the same type. A new kind of window joins the loops below
// by getting a row here.
const NamedWindow kWindows[] = {
    {"Naris", [](const QRect& r) { return std::make_unique<FrontWindow>(r); }},
    {"Stranski ris", [](const QRect& r) { return std::make_unique<SideWindow>(r); }},
    {"Tloris", [](const QRect& r) { return std::make_unique<TopWindow>(r); }},
};

// Position and size of a main window: its bottom edge is at 97 + 407 = 504 and a third of its
// width is 684 / 3 = 228, the numbers the placement test expects.
const QRect kDesignFrame(200, 97, 684, 407);

// Counts the pixels of `image` that are not white.
int NonWhite(const QImage& image)
{
    int n = 0;
    // The mask drops the alpha byte, so white counts as white whatever its alpha. A null image has
    // no rows and gives 0.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++n;
    return n;
}

// Builds the path from this source file's own folder, three levels up and then into
// resources/help, so the tests read the page in the source tree and not an installed copy. If the
// compiler was given a relative path, the result depends on the working directory of the run.
QString HelpSourcePath(const char* page = "ploskvar.html")
{
    return QFileInfo(QString::fromUtf8(__FILE__)).dir().absoluteFilePath(QString("../../../resources/help/") + page);
}

// Returns an empty array when the page cannot be opened. Callers have to notice that themselves:
// the ASCII test asserts on it, while the topic test would fail on every topic.
QByteArray ReadHelpPage(const char* page = "ploskvar.html")
{
    QFile f(HelpSourcePath(page));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

}  // namespace

// ---- Projection windows ---------------------------------------------------

TEST(ProjectionWindows, FrontAndSideSitBelowTheMainWindowInThirdsOfItsWidth)
{
    // One main window frame with the places and the common width expected of the two windows under
    // it.
    struct Case {
        QRect main;
        QPoint naris, stranski;
        int width;
    };
    // In the first row the front window starts at the frame's left edge, 200, and the side window
    // at 200 + 228 = 428; both tops are at 97 + 407 = 504. In the last row 302 div 3 = 100, and
    // the remainder of 2 pixels is dropped.
    const Case cases[] = {
        {kDesignFrame, {200, 504}, {428, 504}, 228},
        // Integer division: 685 div 3 = 228, and the side window starts at
        // Lm + Wm div 3.
        {QRect(10, 20, 685, 301), {10, 321}, {238, 321}, 228},
        {QRect(0, 0, 302, 100), {0, 100}, {100, 100}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "main " << c.main.x() << "," << c.main.y() << " " << c.main.width() << "x"
                                        << c.main.height());
        FrontWindow naris(c.main);
        SideWindow stranski(c.main);
        EXPECT_EQ(naris.pos(), c.naris);
        EXPECT_EQ(stranski.pos(), c.stranski);
        // The height is 200 in every case, although the main windows are 407, 301 and 100 high:
        // the frame decides the place and the width alone.
        EXPECT_EQ(naris.size(), QSize(c.width, 200));
        EXPECT_EQ(stranski.size(), QSize(c.width, 200));
        // The canvas is usable before the window is ever shown.
        EXPECT_EQ(naris.canvas().Width(), c.width);
        EXPECT_EQ(naris.canvas().Height(), 200);
        EXPECT_EQ(stranski.canvas().Width(), c.width);
    }
}

// Qt sets WA_Moved once a widget has been given a position of its own; while it is unset, the
// window system chooses the place. It is checked again after show(), because code that runs on
// showing could still move the window.
TEST(ProjectionWindows, TopViewKeepsTheWindowSystemsPlaceAndItsDesignSize)
{
    TopWindow tloris(kDesignFrame);
    EXPECT_FALSE(tloris.testAttribute(Qt::WA_Moved));
    // 236 by 176 has no relation to the 684 by 407 frame passed in, unlike the thirds used by the
    // front and side windows.
    EXPECT_EQ(tloris.size(), QSize(236, 176));
    EXPECT_EQ(tloris.canvas().Width(), 236);
    EXPECT_EQ(tloris.canvas().Height(), 176);
    tloris.show();
    EXPECT_FALSE(tloris.testAttribute(Qt::WA_Moved));
    tloris.hide();
}

TEST(ProjectionWindows, FloatOnTopWithTheirCaptionsAndStartHidden)
{
    for (const NamedWindow& w : kWindows) {
        SCOPED_TRACE(w.caption);
        auto window = w.make(kDesignFrame);
        EXPECT_EQ(window->windowTitle(), QString(w.caption));
        EXPECT_TRUE(window->isWindow());
        // Above the main window as its tool window, not above its dialogs.
        EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_EQ(window->windowType(), Qt::Tool);
        EXPECT_TRUE(window->isHidden());
        EXPECT_FALSE(window->isVisible());
    }
}

TEST(ProjectionWindows, ClosingOnlyHidesAndTheDrawingSurvives)
{
    for (const NamedWindow& w : kWindows) {
        SCOPED_TRACE(w.caption);
        auto owned = w.make(kDesignFrame);
        // A QPointer turns null when its object is destroyed, so the check after close() can tell
        // a hidden window from a deleted one without touching freed memory.
        QPointer<ProjectionWindow> window(owned.get());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // The view fills the client area, and so does its canvas.
        EXPECT_EQ(window->view()->geometry(), window->rect());
        EXPECT_EQ(window->canvas().Width(), window->width());
        EXPECT_EQ(window->canvas().Height(), window->height());

        // Draws a horizontal line in row 20 from x = 10 to x = 60. The later checks read (30, 20),
        // which lies on it, and (30, 40), twenty rows below on untouched ground.
        window->canvas().MoveTo(10, 20);
        window->canvas().LineTo(60, 20);
        EXPECT_TRUE(window->close());
        // Lets whatever the closing has queued run before the window is looked at again.
        QCoreApplication::processEvents();
        ASSERT_FALSE(window.isNull());
        EXPECT_FALSE(window->isVisible());

        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_EQ(window->canvas().Pixel(30, 20), clBlack);
        // The canvas keeping its pixels is not enough: grab() renders the view widget, which
        // proves that the kept drawing is also what gets painted.
        const QImage shown = window->view()->grab().toImage();
        EXPECT_NE(shown.pixel(30, 20) & 0xFFFFFF, 0xFFFFFFu);
        EXPECT_EQ(shown.pixel(30, 40) & 0xFFFFFF, 0xFFFFFFu);
        window->hide();
    }
}

TEST(ProjectionWindows, CanvasFollowsAResize)
{
    FrontWindow naris(kDesignFrame);
    naris.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&naris));
    // Both numbers differ from the 228 by 200 the window is built with, so a canvas that stayed as
    // it was fails in each direction.
    naris.resize(301, 150);
    QCoreApplication::processEvents();
    EXPECT_EQ(naris.canvas().Width(), 301);
    EXPECT_EQ(naris.canvas().Height(), 150);
    naris.hide();
}

// ---- Settings dialog and its radio groups -----------------------------------

TEST(SettingsDialog, StartsWithButtonsAndRefreshBeforeDrawingLaidOutAsDesigned)
{
    SettingsDialog dlg;
    EXPECT_EQ(dlg.objectName(), "nastavitve");
    EXPECT_EQ(dlg.windowTitle(), "Nastavitve");
    EXPECT_EQ(dlg.size(), QSize(441, 185));

    RadioGroup* g1 = dlg.ZoomChoice();
    RadioGroup* g2 = dlg.ProjectionRefreshChoice();
    EXPECT_EQ(g1->title(), " Velikost ");
    EXPECT_EQ(g2->title(), " Pravokotna proj. ");
    ASSERT_EQ(g1->Count(), 2);
    ASSERT_EQ(g2->Count(), 2);
    EXPECT_EQ(g1->Item(0)->text(), "Uporabljaj listo");
    EXPECT_EQ(g1->Item(1)->text(), "Uporabljaj tipke");
    EXPECT_EQ(g2->Item(0)->text(), "Obnavljaj med rotiranjem");
    EXPECT_EQ(g2->Item(1)->text(), "Obnavljaj le pred risanjem");
    // Index 1 is the second button in both groups: "Uporabljaj tipke" and "Obnavljaj le pred
    // risanjem".
    EXPECT_EQ(g1->ItemIndex(), 1);
    EXPECT_EQ(g2->ItemIndex(), 1);

    EXPECT_EQ(g1->geometry(), QRect(20, 16, 185, 93));
    EXPECT_EQ(g2->geometry(), QRect(212, 16, 217, 93));
    // The button is centred in the dialog: 176 + 89 / 2 = 220.5, half of the width of 441.
    EXPECT_EQ(dlg.OkButton()->geometry(), QRect(176, 120, 89, 33));
    EXPECT_EQ(dlg.OkButton()->text(), "OK");
}

TEST(SettingsDialog, OkClosesTheDialogAndTheChoicesStay)
{
    SettingsDialog dlg;
    // open() returns at once, where exec() would block in its own event loop and the clicks below
    // would not be reached.
    dlg.open();
    ASSERT_TRUE(dlg.isVisible());
    QTest::mouseClick(dlg.ZoomChoice()->Item(0), Qt::LeftButton);
    QTest::mouseClick(dlg.ProjectionRefreshChoice()->Item(0), Qt::LeftButton);
    QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.ZoomChoice()->ItemIndex(), 0);
    EXPECT_EQ(dlg.ProjectionRefreshChoice()->ItemIndex(), 0);

    // Reopened, it shows the choices last made; the frame closes it too.
    dlg.open();
    EXPECT_EQ(dlg.ZoomChoice()->ItemIndex(), 0);
    // Closing by the frame takes back no choice: the index must still be 0, the value clicked
    // before, and not the initial 1.
    dlg.close();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.ZoomChoice()->ItemIndex(), 0);
}

TEST(RadioGroupTest, IndexFromCodeAndFromClicks)
{
    QWidget host;
    RadioGroup group(&host, " G ", {"a", "b", "c"});
    QSignalSpy clicks(&group, &RadioGroup::Click);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

    // -1 stands for no button checked, which is how a new group starts.
    EXPECT_EQ(group.ItemIndex(), -1);
    group.SetItemIndex(2);
    EXPECT_EQ(group.ItemIndex(), 2);
    EXPECT_TRUE(group.Item(2)->isChecked());
    EXPECT_EQ(clicks.count(), 0);  // code does not click

    QTest::mouseClick(group.Item(0), Qt::LeftButton);
    EXPECT_EQ(group.ItemIndex(), 0);
    EXPECT_FALSE(group.Item(2)->isChecked());
    // One signal for one user click, although two buttons changed state: item 0 became checked and
    // item 2 unchecked.
    EXPECT_EQ(clicks.count(), 1);

    for (int outside : {-1, 3}) {
        // Checks a valid item first, so that the index outside the range has something to clear.
        // Without this line the second pass would start from an already empty group and prove
        // nothing.
        group.SetItemIndex(1);
        group.SetItemIndex(outside);
        EXPECT_EQ(group.ItemIndex(), -1) << outside;
        // The buttons are asked as well as the index, since Qt does not let setChecked(false)
        // clear the checked button of an exclusive group; the index could say -1 with a button
        // still marked.
        for (int i = 0; i < group.Count(); ++i) EXPECT_FALSE(group.Item(i)->isChecked());
    }
    // With three items, 3 is one past the last; the answer is a null pointer, so callers must
    // check it before use.
    EXPECT_EQ(group.Item(3), nullptr);
}

// ---- The unsaved-picture warning --------------------------------------------

TEST(UnsavedQuestion, EachButtonGivesItsResult)
{
    struct Case {
        const char* name;
        // Pointer to the getter of the button, because each case builds its own dialog and the
        // button does not exist yet when the table is written.
        QPushButton* (UnsavedQuestion::*button)() const;
        QString caption;
        int result;
    };
    // The results are the dialog's own codes. Giving up is 2, not QDialog::Rejected, which is 0,
    // so a caller that compares with Rejected would miss it.
    const Case cases[] = {
        {"Button3", &UnsavedQuestion::SaveButton, "&Shrani", 1},
        {"Button2", &UnsavedQuestion::GoOnButton, "&Nova sl.", 5},
        {"Button1", &UnsavedQuestion::GiveUpButton, "&Opusti", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh dialog for each case, so that no result is left over from the button before.
        UnsavedQuestion dlg;
        dlg.SetGoOnCaption("&Nova sl.");
        dlg.open();
        QPushButton* button = (dlg.*c.button)();
        EXPECT_EQ(button->objectName(), c.name);
        EXPECT_EQ(button->text(), c.caption);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), c.result);
    }
}

// QDialog turns both Escape and the closing of its frame into reject(), which by default gives 0.
// All three ways must end in 2, the same result as the "&Opusti" button.
TEST(UnsavedQuestion, EscapeAndTheFrameGiveUp)
{
    const std::function<void(UnsavedQuestion&)> ways[] = {
        [](UnsavedQuestion& d) { d.reject(); },
        [](UnsavedQuestion& d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](UnsavedQuestion& d) { d.close(); },
    };
    int way = 0;
    for (const auto& giveUp : ways) {
        // The trace shows the position in the list: 0 is the direct reject(), 1 Escape, 2 the
        // closing of the frame.
        SCOPED_TRACE(way++);
        UnsavedQuestion dlg;
        dlg.open();
        ASSERT_TRUE(dlg.isVisible());
        giveUp(dlg);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), 2);
    }
}

TEST(UnsavedQuestion, GoOnCaptionIsSetBeforeEachShowingAndTheLayoutIsFixed)
{
    UnsavedQuestion dlg;
    EXPECT_EQ(dlg.objectName(), "lost");
    EXPECT_EQ(dlg.windowTitle(), "Opozorilo !");
    EXPECT_EQ(dlg.size(), QSize(329, 114));
    // Equal minimum and maximum sizes are what keep the user from resizing the dialog.
    EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize());
    EXPECT_EQ(dlg.pos(), QPoint(327, 229));
    EXPECT_EQ(dlg.FirstLineLabel()->text(), "Slika ni spravljena. Nadaljevanje bo");
    EXPECT_EQ(dlg.SecondLineLabel()->text(), "povzrocilo izgubo slike.");
    // The three buttons share one row with equal gaps of 11 pixels: 28 + 89 = 117 to 128, and 128
    // + 85 = 213 to 224. A change to one width has to move its neighbours.
    EXPECT_EQ(dlg.SaveButton()->geometry(), QRect(28, 68, 89, 29));
    EXPECT_EQ(dlg.GoOnButton()->geometry(), QRect(128, 68, 85, 29));
    EXPECT_EQ(dlg.GiveUpButton()->geometry(), QRect(224, 68, 81, 29));

    // The same dialog serves both passes, so the second one shows that a new caption replaces the
    // old and that an earlier result does not get in the way.
    for (const char* caption : {"&Odpri", "&Izhod"}) {
        dlg.SetGoOnCaption(caption);
        dlg.open();
        EXPECT_EQ(dlg.GoOnButton()->text(), caption);
        QTest::mouseClick(dlg.GoOnButton(), Qt::LeftButton);
        EXPECT_EQ(dlg.result(), 5);
    }
}

// ---- Title picture and about box ---------------------------------------------

TEST(TitleBox, AClickOnThePictureClosesIt)
{
    TitleBox dlg;
    EXPECT_EQ(dlg.objectName(), "aboutprog");
    EXPECT_EQ(dlg.windowTitle(), "about");
    EXPECT_TRUE(dlg.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(dlg.size(), QSize(291, 153));
    EXPECT_EQ(dlg.pos(), QPoint(301, 216));
    // The picture covers the whole box, so a left click anywhere inside lands on it; with no frame
    // there is no title bar to close the box by.
    EXPECT_EQ(dlg.Picture()->geometry(), dlg.rect());

    dlg.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // A right click is not a click on the picture.
    QTest::mouseClick(dlg.Picture(), Qt::RightButton, {}, QPoint(100, 70));
    EXPECT_TRUE(dlg.isVisible());
    QTest::mouseClick(dlg.Picture(), Qt::LeftButton, {}, QPoint(100, 70));
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST(TitleBox, ThePictureIsDrawn)
{
    TitleBox dlg;
    // grab() renders the box without showing it. It delivers device pixels, so the size below
    // holds at a device pixel ratio of 1.
    const QImage shot = dlg.grab().toImage();
    ASSERT_EQ(shot.size(), QSize(291, 153));
    // The name, the subtitle and the wire-frame: well over a few stray pixels.
    EXPECT_GT(NonWhite(shot), 1500);
    // Not a flat fill either: somewhere there are dark strokes on the light
    // ground.
    int dark = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (qGray(shot.pixel(x, y)) < 110) ++dark;
    EXPECT_GT(dark, 200);
    // Together the limits ask for 201 to 22260 dark pixels, as 291 * 153 = 44523 and half of that
    // is 22261. An empty picture fails the first, a mostly dark fill the second.
    EXPECT_LT(dark, shot.width() * shot.height() / 2);
}

TEST(AboutBox, ShowsNameVersionLicenceAndIconAndOkCloses)
{
    AboutBox box;
    EXPECT_EQ(box.objectName(), "AboutBox");
    EXPECT_EQ(box.windowTitle(), "O programu");
    EXPECT_EQ(box.ProductName()->text(), "Ploskvar");
    EXPECT_EQ(box.Comments()->text(), "Interaktivni 3D zicni modelirnik");
    EXPECT_EQ(box.Version()->text(), "Razlicica 1.0");
    const QImage icon = box.ProgramIcon()->pixmap().toImage();
    int drawn = 0;
    // Counts the pixels that are more than half opaque. A missing icon gives an empty image, so
    // the loops do not run and the count of 0 fails the check.
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            if (qAlpha(icon.pixel(x, y)) > 128) ++drawn;
    EXPECT_GT(drawn, 60);

    // The copyright and the licence, as --version gives them, below the
    // designed lines and above the button, and wholly inside the box.
    EXPECT_EQ(box.Copyright()->text(), "Copyright (C) 2026 Ploskvar developers");
    const QString licence = box.Licence()->text();
    EXPECT_TRUE(licence.startsWith("Licenca GPLv3+: GNU GPL")) << licence.toStdString();
    EXPECT_TRUE(licence.contains("<https://gnu.org/licenses/gpl.html>")) << licence.toStdString();
    // Shown first because the layout settles the labels' real positions by then; measured earlier
    // they could be meaningless.
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // Maps a widget's rectangle into the box's coordinates. geometry() would be relative to the
    // direct parent, and the comparisons fail to make sense if the widgets sit in different
    // containers.
    const auto inBox = [&box](const QWidget* w) { return QRect(w->mapTo(&box, QPoint(0, 0)), w->size()); };
    EXPECT_LT(inBox(box.Version()).bottom(), inBox(box.Copyright()).top());
    // bottom() is the last row inside a rectangle, so this allows the two labels to share one row;
    // the strict comparisons around it allow touching but no overlap.
    EXPECT_LE(inBox(box.Copyright()).bottom(), inBox(box.Licence()).top());
    EXPECT_LT(inBox(box.Licence()).bottom(), inBox(box.OKButton()).top());
    for (const QLabel* label : {box.Copyright(), box.Licence()}) {
        EXPECT_TRUE(box.rect().contains(inBox(label))) << label->objectName().toStdString();
        // A label can lie inside the box and still cut its text; being at least as wide as its
        // size hint rules that out.
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString();
    }
    box.hide();

    box.open();
    QTest::mouseClick(box.OKButton(), Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

// ---- Help page and window -------------------------------------------------------

// Both languages' pages: plain ASCII, every contents link finds its anchor.
TEST(HelpPage, IsPlainAsciiWithWorkingContentsLinks)
{
    for (const char* name : {"ploskvar.html", "ploskvar_en.html"}) {
        SCOPED_TRACE(name);
        const QByteArray page = ReadHelpPage(name);
        // A page that cannot be read ends the whole test here, so the pages after it in the list
        // are not checked in that run.
        ASSERT_FALSE(page.isEmpty()) << HelpSourcePath(name).toStdString();
        int line = 1;
        for (char ch : page) {
            if (ch == '\n') ++line;
            // The cast matters where char is signed: a byte such as 0xE8 would be negative there
            // and pass a plain comparison with 127.
            EXPECT_LE(static_cast<unsigned char>(ch), 127u) << "line " << line;
        }

        const QString text = QString::fromLatin1(page);
        std::set<QString> anchors;
        // Takes the value of every double-quoted name or id attribute, on whatever tag it stands.
        // The raw string needs its "re" delimiter because the pattern itself contains a bracket
        // followed by a quote, which would end a plain one.
        const QRegularExpression anchor(R"re((?:name|id)="([^"]+)")re");
        for (auto m = anchor.globalMatch(text); m.hasNext();) anchors.insert(m.next().captured(1));
        const QRegularExpression link(R"re(href="#([^"]+)")re");
        int links = 0;
        // The header counts the links as it steps; the link's target is captured without its "#",
        // so it compares directly with the anchors.
        for (auto m = link.globalMatch(text); m.hasNext(); ++links) {
            const QString target = m.next().captured(1);
            EXPECT_TRUE(anchors.count(target)) << "broken link #" << target.toStdString();
        }
        // Without a lower limit, a page that lost its contents list would pass, since the loop
        // above would have nothing to find fault with.
        EXPECT_GE(links, 10);
        EXPECT_TRUE(anchors.count("vsebina"));
    }
}

TEST(HelpPage, DescribesEveryToolAndCommand)
{
    // Only the default page is read, and as raw HTML: a topic broken up by a tag or a line break
    // in the source is not found.
    const QString text = QString::fromLatin1(ReadHelpPage());
    // The words are written without accents, as the page is plain ASCII. A new button or menu item
    // needs both a row here and its text on the page.
    const char* const topics[] = {
        // Tool bar hints.
        "Nova slika",
        "Dodaj crto",
        "Dodaj kvadrat",
        "Dodaj mnogokotnik",
        "Odpiranje",
        "Shranjevanje",
        "Izpis",
        "Izhod",
        "Merilo",
        "Povecaj",
        "Pomanjsaj",
        "Pokazi tocke",
        "Izberi tocke",
        "Nova tocka",
        "Zbrisi tocko",
        "Nova crta",
        "Zbrisi crto",
        "krizec",
        // Side panel.
        "Globina",
        "Dodaj globino",
        "Vrtenina",
        "Vzporedniki",
        "St. korakov",
        "Iznici efekt",
        "Zbrisi efekt",
        "Rotacija",
        "Obrni xy",
        "Obrni xz",
        "Obrni zy",
        "Ohranjaj",
        "Vrtenje x-y",
        "Vrtenje x-z",
        "Vrtenje y-z",
        "Ploskev",
        // Menus and dialogs.
        "Datoteka",
        "Pogled",
        "3D efekti",
        "Nastavitve",
        "Pomoc",
        "Prv. proj.",
        "Velikost",
        "Orient. tocka v sredini lika",
        "O programu",
        "Uporabljaj listo",
        "Uporabljaj tipke",
        "Obnavljaj med rotiranjem",
        "Obnavljaj le pred risanjem",
        // Mouse, windows, files, warning.
        "Shift",
        "Ctrl",
        "desno tipko",
        "Naris",
        "Stranski ris",
        "Tloris",
        ".3dg",
        "14448",
        ".bmp",
        "Opozorilo !",
        "Slika ni spravljena.",
        "Opusti",
    };
    for (const char* topic : topics)
        EXPECT_TRUE(text.contains(QString::fromLatin1(topic), Qt::CaseInsensitive)) << topic;
}

TEST(HelpWindow, MissingFileIsReportedAndShowsNothing)
{
    HelpWindow help;
    // A new empty folder guarantees that the file name below does not exist, whatever lies in the
    // working directory.
    QTemporaryDir dir;
    const QString missing = dir.path() + "/ni.html";
    EXPECT_FALSE(help.ShowContents(missing));
    EXPECT_FALSE(help.ShowContents(dir.path()));  // a directory is no page
    EXPECT_FALSE(help.isVisible());
    EXPECT_EQ(HelpWindow::MissingFileMessage(missing), "Datoteke s pomocjo ni mogoce najti: " + missing);
    EXPECT_TRUE(HelpWindow::HelpFilePath().endsWith("/ploskvar.html"));
}

TEST(HelpWindow, ShowsThePageAtItsContentsEachTime)
{
    HelpWindow help;
    EXPECT_EQ(help.windowTitle(), "Ploskvar - Pomoc");
    ASSERT_TRUE(help.ShowContents(HelpSourcePath()));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
    EXPECT_TRUE(help.isVisible());
    EXPECT_TRUE(help.Browser()->toPlainText().contains("Vsebina"));

    // Read further down, close, ask again: back at the top, same window.
    QScrollBar* bar = help.Browser()->verticalScrollBar();
    // The page must be longer than the window. If there were nothing to scroll, the bar would
    // stand at 0 all along and the last check would prove nothing.
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    help.close();
    EXPECT_FALSE(help.isVisible());
    ASSERT_TRUE(help.ShowContents(HelpSourcePath()));
    EXPECT_TRUE(help.isVisible());
    // The bar was fetched before the closing, so reading it also relies on the window keeping the
    // same browser when it is shown again.
    EXPECT_EQ(bar->value(), 0);
    help.close();
}
