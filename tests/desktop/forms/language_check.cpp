// SPDX-License-Identifier: GPL-3.0-or-later
// The window in the language of the environment it starts in: ctest runs
// this program once per environment (tests/CMakeLists.txt) and tells it
// through PLOSKVAR_EXPECT which interface to find, "sl" or "en".
#include <QAction>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "desktop/forms/help_window.h"
#include "desktop/forms/settings_dialog.h"
#include "desktop/forms/unsaved_question.h"
#include "desktop/qt/languages.h"
#include "desktop/widgets/radiogroup.h"
#include "main_fixture.h"

namespace {

bool English() { return qgetenv("PLOSKVAR_EXPECT") == "en"; }

// The captions in order, one string so that a failure reads well.
std::string Titles(const QList<QAction*>& actions)
{
    QStringList out;
    for (const QAction* a : actions)
        if (!a->isSeparator()) out << a->text();
    return out.join(" | ").toStdString();
}

class LanguageTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // As main does, before the first form builds its texts.
        InstallTranslations();
        MainWindowTest::SetUp();
    }
    // Read by the scripted answer to the question, while it is shown.
    QStringList questionTexts;
};

TEST_F(LanguageTest, MenusSpeakTheEnvironmentsLanguage)
{
    ASSERT_FALSE(qgetenv("PLOSKVAR_EXPECT").isEmpty()) << "run through ctest";
    EXPECT_EQ(CurrentLanguage(), English() ? Language::English : Language::Slovenian);
    const std::string bar = Titles(main->menuBar()->actions());
    const std::string file = Titles(main->FileMenu->actions());
    const std::string settings = Titles(main->SettingsMenu->actions());
    if (English()) {
        EXPECT_EQ(bar, "&File | &Edit | &View | &3D effects | &Settings | &Help");
        EXPECT_EQ(file,
                  "&New picture | &Open | &Recent pictures | &Save | Save &as... | &Import... | &Export... | "
                  "&Print | Print pre&view... | E&xit");
        EXPECT_EQ(settings, "&Orient. point in the figure's centre | &Settings");
        EXPECT_EQ(main->NewPictureButton->toolTip(), "New picture");
        EXPECT_EQ(main->UndoAction->text(), "&Undo");
    } else {
        EXPECT_EQ(bar, "&Datoteka | &Urejanje | &Pogled | &3D efekti | &Nastavitve | Po&moc");
        EXPECT_EQ(file,
                  "&Nova slika | &Odpri | &Zadnje slike | &Shrani | Shrani &kot... | &Uvozi... | Iz&vozi... | "
                  "&Izpis | Pre&dogled tiskanja... | &Izhod");
        EXPECT_EQ(settings, "&Orient. tocka v sredini lika | &Nastavitve");
        EXPECT_EQ(main->NewPictureButton->toolTip(), "Nova slika");
        EXPECT_EQ(main->UndoAction->text(), "&Razveljavi");
    }
}

// Every page's tab whole beside the others in the side panel's width.
TEST_F(LanguageTest, PageTabsAreWhole)
{
    QTabBar* tabs = main->PageTabs;
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(2), English() ? "Surface" : "Ploskev");
    EXPECT_EQ(tabs->elideMode(), Qt::ElideNone);
    EXPECT_LE(tabs->tabRect(2).right(), tabs->width() - 1);
    for (int i = 0; i < tabs->count(); ++i)
        EXPECT_GE(tabs->tabRect(i).width(), tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)))
            << tabs->tabText(i).toStdString();
}

TEST_F(LanguageTest, DialogsSpeakTheEnvironmentsLanguage)
{
    SettingsDialog* s = main->SettingsForm();
    RadioGroup* zoom = s->ZoomChoice();
    const QStringList settings = {s->windowTitle(), zoom->title(), zoom->Item(0)->text(), zoom->Item(1)->text()};

    // The question before an unsaved picture is lost, as it is shown.
    Click(main->SquareToolButton);
    const QPoint m = Middle();
    Drag(m + QPoint(-30, -30), m + QPoint(30, 30));
    Click(main->SquareToolButton);
    dialogs->ExpectModal("lost", [this](QWidget& form) {
        auto* q = static_cast<UnsavedQuestion*>(&form);
        questionTexts = {q->windowTitle(), q->SaveButton()->text(), q->GoOnButton()->text(), q->GiveUpButton()->text()};
        // The form keeps its designed size: the English lines fit in it too.
        for (const QLabel* l : q->findChildren<QLabel*>())
            EXPECT_LE(l->sizeHint().width(), l->width()) << l->text().toStdString();
        return 2;  // give up: the picture stays
    });
    main->NewPictureAction->trigger();
    EXPECT_TRUE(dialogs->Done());
    // The page of the language is beside the program.
    EXPECT_TRUE(QFileInfo(HelpWindow::FindHelpFile(PLOSKVAR_PROGRAM_DIR)).isFile());

    if (English()) {
        EXPECT_EQ(settings, QStringList({"Settings", " Size ", "Use the list", "Use the buttons"}));
        EXPECT_EQ(questionTexts, QStringList({"Warning !", "&Save", "&New pic.", "&Cancel"}));
        EXPECT_EQ(HelpWindow::HelpPageName(), "ploskvar_en.html");
        EXPECT_EQ(QFileInfo(HelpWindow::FindHelpFile(PLOSKVAR_PROGRAM_DIR)).fileName(), "ploskvar_en.html");
    } else {
        EXPECT_EQ(settings, QStringList({"Nastavitve", " Velikost ", "Uporabljaj listo", "Uporabljaj tipke"}));
        EXPECT_EQ(questionTexts, QStringList({"Opozorilo !", "&Shrani", "&Nova sl.", "&Opusti"}));
        EXPECT_EQ(HelpWindow::HelpPageName(), "ploskvar.html");
        EXPECT_EQ(QFileInfo(HelpWindow::FindHelpFile(PLOSKVAR_PROGRAM_DIR)).fileName(), "ploskvar.html");
    }
}

// Qt's own dialogs: Qt's Slovenian catalogue for a Slovenian interface, with
// our texts where it has none or words them otherwise; Qt's English else.
TEST_F(LanguageTest, QtsOwnTextsFollowTheInterface)
{
    const auto qt = [](const char* context, const char* text) { return QCoreApplication::translate(context, text); };
    struct Case {
        const char* context;
        const char* source;
        const char* slovenian;
    };
    const std::vector<Case> cases = {
        {"QPrintWidget", "Printer", "Tiskalnik"},  // from Qt's catalogue
        {"QPageSetupWidget", "Paper", "Papir"},    // Page Setup
        {"QPrintPreviewDialog", "Next page", "Naslednja stran"},
        {"QPlatformTheme", "OK", "V redu"},  // ours: missing from Qt's catalogue
        {"QPlatformTheme", "Cancel", "Preklici"},
        {"QPlatformTheme", "&Yes", "&Da"},
        {"QPlatformTheme", "&No", "&Ne"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qt(c.context, c.source), English() ? QString(c.source) : QString::fromUtf8(c.slovenian))
            << c.context << " " << c.source;
}

// In a Slovenian interface Qt's dialogs read in its orthography and show
// Slovenia's formats, the C locale included; in English the environment's.
TEST_F(LanguageTest, QtsDialogsReadAsOneWithOurs)
{
    const auto qt = [](const char* context, const char* text) { return QCoreApplication::translate(context, text); };
    const struct {
        const char* context;
        const char* source;
        const char* slovenian;
    } cases[] = {
        {"QFileDialog", "Look in:", "Isci v:"},
        {"QPageSetupWidget", "Width:", "Sirina:"},
        {"QPrintPreviewDialog", "Landscape", "Lezece"},
        {"QDialogButtonBox", "&Cancel", "&Preklici"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qt(c.context, c.source), English() ? QString(c.source) : QString(c.slovenian))
            << c.context << " " << c.source;

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile png(dir.filePath("a.png"));
    ASSERT_TRUE(png.open(QIODevice::WriteOnly));
    png.write(QByteArray::fromHex("89504e470d0a1a0a"));
    png.close();
    QFileSystemModel model;
    const QModelIndex root = model.setRootPath(dir.path());
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.rowCount(root) == 1; }, 5000));
    const QModelIndex file = model.index(0, 0, root);
    const QString type = model.data(file.siblingAtColumn(2)).toString();
    const QString date = model.data(file.siblingAtColumn(3)).toString();
    if (English()) {
        EXPECT_EQ(type, "PNG image");
        EXPECT_EQ(QLocale().monthName(1), "January");
    } else {
        EXPECT_EQ(type, "Slikovna datoteka PNG");
        EXPECT_EQ(QLocale().monthName(1), "januar");
    }
    // The C locale, the design's, dates as Slovenia does.
    const QByteArray locale = !qgetenv("LC_ALL").isEmpty() ? qgetenv("LC_ALL") : qgetenv("LANG");
    if (!English() && (locale == "C" || locale == "POSIX" || locale.isEmpty())) {
        const QLocale sl(QLocale::Slovenian, QLocale::Slovenia);
        EXPECT_EQ(date, sl.toString(QFileInfo(png).lastModified(), QLocale::ShortFormat));
        EXPECT_EQ(QLocale::system().monthName(1), "januar");
    }
}

}  // namespace
