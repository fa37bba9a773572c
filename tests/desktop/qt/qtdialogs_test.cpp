// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/qt/qtdialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "desktop/qt/languages.h"
#include "desktop/qt/qtprinter.h"

namespace {

// The input alternates names and patterns with bars, and the output is Qt's "name (patterns)"
// joined by ";;". The rows fix the edge cases: the name is trimmed, ';' between patterns becomes a
// space, a missing or empty pattern becomes "*", an empty name leaves the bare pattern, and a
// trailing bar adds no entry.
TEST(QtDialogsHelpers, FilterConversion)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Ploskvar|*.3dg", "Ploskvar (*.3dg)"},
        {"Ploskvar |*.3dg|Windows bitmap|*.bmp", "Ploskvar (*.3dg);;Windows bitmap (*.bmp)"},
        {"Slike|*.3dg;*.bmp", "Slike (*.3dg *.bmp)"},
        {"Vse|", "Vse (*)"},
        {"Vse", "Vse (*)"},
        {"A|*.a|", "A (*.a)"},
        {"|*.x", "*.x"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(QtFileFilter(c.in).toStdString(), c.out) << c.in;
}

// The default extension is added when the file name has none, so "/tmp/slika" becomes
// "/tmp/slika.3dg". A dot in a folder name or at the start of the file name does not count as an
// extension, but a trailing dot does: "slika." stays as it is and is reported as different. The
// comparison ignores case and the path keeps its own. With an empty default nothing is added, and
// a name that has an extension differs.
TEST(QtDialogsHelpers, DefaultExtensionAndDifference)
{
    const struct {
        const char* path;
        const char* ext;
        // `final` is a keyword just in certain places of a declaration, so it can name a field.
        const char* final;
        bool differs;
    } cases[] = {
        {"/tmp/slika", "3dg", "/tmp/slika.3dg", false},          {"/tmp/slika.3dg", "3dg", "/tmp/slika.3dg", false},
        {"/tmp/SLIKA.3DG", "3dg", "/tmp/SLIKA.3DG", false},      {"/tmp/slika.bmp", "3dg", "/tmp/slika.bmp", true},
        {"/tmp/slika.BMP", "3dg", "/tmp/slika.BMP", true},       {"/tmp/a.b/slika", "3dg", "/tmp/a.b/slika.3dg", false},
        {"/tmp/.hidden", "3dg", "/tmp/.hidden.3dg", false},      {"/tmp/slika.", "3dg", "/tmp/slika.", true},
        {"/tmp/slika.tar.gz", "gz", "/tmp/slika.tar.gz", false}, {"/tmp/slika", "", "/tmp/slika", false},
        {"/tmp/slika.txt", "", "/tmp/slika.txt", true},          {"/tmp/", "3dg", "/tmp/", true},
    };
    for (const auto& c : cases) {
        const ChosenFile f = WithDefaultExt(c.path, c.ext);
        EXPECT_EQ(f.path, c.final) << c.path;
        EXPECT_EQ(f.extDiffers, c.differs) << c.path;
    }
    // The dot in "y.z" belongs to the folder, so the file has no extension; the second check shows
    // that letter case is kept.
    EXPECT_EQ(FileExtension("/x/y.z/w"), "");
    EXPECT_EQ(FileExtension("w.Bmp"), "Bmp");
}

// The real dialog, answered with Enter as soon as it is up, while the
// process works in another folder: the answer is the preset file in the
// requested folder, not a name in the working folder.
TEST(QtDialogsFiles, EnterTakesThePresetInTheRequestedFolder)
{
    // The requested folder and the working folder must be different, or a preset resolved against
    // the wrong one would still give the expected path.
    QTemporaryDir pictures, elsewhere;
    ASSERT_TRUE(QDir(pictures.path()).mkdir("files"));
    const QString folder = pictures.filePath("files");
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));

    // Has to be called before the dialog is opened, because SaveFile blocks until it is answered.
    // The zero timer then fires inside the dialog's own event loop.
    auto pressEnter = [] {
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            // A dialog without a focused child gets the key itself.
            QWidget* focus = dialog->focusWidget() ? dialog->focusWidget() : dialog;
            QTest::keyClick(focus, Qt::Key_Return);
        });
    };
    InstallTranslations(Language::Slovenian);
    QtDialogs dialogs(nullptr);
    const std::string preset = (folder + "/vaza.3dg").toStdString();
    pressEnter();
    const auto saved =
        dialogs.SaveFile({"Shrani sliko", "Ploskvar |*.3dg|Windows bitmap|*.bmp", "3dg", preset, folder.toStdString()});
    QString openedIn;
    // Reads where the dialog started, then cancels it. If no file dialog is up, openedIn stays
    // empty and the comparison below fails.
    QTimer::singleShot(0, [&] {
        if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            openedIn = d->directory().absolutePath();
            d->reject();
        }
    });
    const auto opened = dialogs.OpenFile({"Odpri sliko", "Ploskvar|*.3dg", "3dg", "", folder.toStdString()});
    // Restored before the assertions: a failed ASSERT returns at once, and the working folder
    // would still be the temporary one that is removed at the end of the test.
    QDir::setCurrent(before);

    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->path, preset);
    EXPECT_FALSE(saved->extDiffers);
    EXPECT_EQ(openedIn, QDir(folder).absolutePath());
    EXPECT_FALSE(opened.has_value());
}

// Covers the order of calls a job needs: EndDoc without BeginDoc fails with a message, and so does
// a BeginDoc inside an open job. That second failure must leave the first job usable, since
// drawing and EndDoc still have to succeed after it.
TEST(QtPrinter, PdfPrinterWritesAFileAndChecksItsOrder)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("page.pdf").toStdString();
    auto printer = MakePdfPrinter(path);
    std::string error;
    EXPECT_FALSE(printer->EndDoc(error));
    EXPECT_FALSE(error.empty());
    error.clear();
    ASSERT_TRUE(printer->BeginDoc(error)) << error;
    EXPECT_FALSE(printer->BeginDoc(error)) << "a second job cannot begin inside the first";
    printer->MoveTo(10, 10);
    printer->LineTo(200, 120);
    printer->LineTo(10, 120);
    // Drops what the refused BeginDoc may have written, so a message shown below belongs to
    // EndDoc.
    error.clear();
    ASSERT_TRUE(printer->EndDoc(error)) << error;
    QFile pdf(QString::fromStdString(path));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF file starts with this signature; the size check then rules out a file that holds
    // little more than the header.
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    EXPECT_GT(pdf.size(), 200);
}

// Making the printer succeeds even for a folder that does not exist; the failure comes from
// BeginDoc. Drawing calls after it must be harmless, because a caller may still make them.
TEST(QtPrinter, UnwritablePdfIsReportedAsInvalidPrinter)
{
    auto printer = MakePdfPrinter("/nonexistent-dir/x/page.pdf");
    std::string error;
    EXPECT_FALSE(printer->BeginDoc(error));
    EXPECT_EQ(error, "Printer selected is not valid");
    printer->MoveTo(0, 0);
    printer->LineTo(5, 5);  // ignored, no job
}

}  // namespace

// ---- the real dialogs speak Slovenian ----

namespace {

// Runs `act` once a modal dialog of type T is on the screen.
template <class T>
void WhenShown(std::function<void(T&)> act)
{
    auto* timer = new QTimer(qApp);  // gone with the application at the latest
    timer->setInterval(10);
    // Captures by value, because WhenShown returns long before the dialog appears and its own
    // variables are gone by then.
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
        // Another modal widget, or one not yet visible, leaves the timer running for another try
        // 10 ms later.
        if (!w || !w->isVisible()) return;
        // Stopped before `act` runs: `act` may open a further dialog with its own event loop,
        // where a running timer would fire again. deleteLater keeps the timer alive while its own
        // handler is still executing.
        timer->stop();
        timer->deleteLater();
        act(*w);
    });
    timer->start();
}

// Takes push buttons that are visible, which leaves out tool buttons and hidden ones. The result
// is sorted, so expected lists are written in sorted order and do not depend on how the platform
// arranges the buttons.
QStringList ButtonTexts(QWidget& dialog)
{
    QStringList out;
    for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>())
        if (qobject_cast<QPushButton*>(b) && b->isVisible()) out << b->text();
    out.sort();
    return out;
}

// A folder memory that logs its calls. LastFolder answers `last` whatever the dialog, and
// RememberFolder leaves `last` alone, so the starting folder stays the one the test set.
class RecordedFolders : public FolderMemory {
public:
    std::string LastFolder(const std::string& dialog) const override
    {
        asked.push_back(dialog);
        return last;
    }
    void RememberFolder(const std::string& dialog, const std::string& folder) override
    {
        remembered.emplace_back(dialog, folder);
    }
    std::string last;
    // Mutable because LastFolder is const yet has to log the question.
    mutable std::vector<std::string> asked;
    std::vector<std::pair<std::string, std::string>> remembered;
};

// The path through the dialogs: choose "old", answer No to the question, get the file dialog back,
// choose "old" again and answer Yes. Each step arms the watcher for the next dialog before it
// triggers that dialog.
TEST(QtDialogsSlovenian, SaveDialogSpeaksSlovenianStartsInTheLastFolderAndAsksBeforeReplacing)
{
    QTemporaryDir dir;
    const QString old = dir.filePath("old.3dg");
    QFile f(old);
    // The file has to exist, though empty, or accepting the name would raise no question.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    RecordedFolders folders;
    folders.last = dir.path().toStdString();
    InstallTranslations(Language::Slovenian);
    QtDialogs dialogs(nullptr);
    dialogs.SetFolderMemory(&folders);

    QStringList seen;
    // Typing "old" means old.3dg: the question names the file really written.
    auto chooseOld = [&seen](QFileDialog& d, std::function<void(QMessageBox&)> answer) {
        // One visit adds seven entries: five labels, the folder and the heading of the first
        // column. Two visits give the 14 checked below.
        seen << d.labelText(QFileDialog::LookIn) << d.labelText(QFileDialog::FileName)
             << d.labelText(QFileDialog::FileType) << d.labelText(QFileDialog::Accept)
             << d.labelText(QFileDialog::Reject) << QDir(d.directory()).absolutePath();
        if (auto* view = d.findChild<QTreeView*>()) seen << view->model()->headerData(0, Qt::Horizontal).toString();
        // Armed before the accept, which opens the question and does not return until it is
        // answered.
        WhenShown<QMessageBox>(answer);
        d.selectFile("old");
        // accept is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(&d, "accept");
    };
    QString question;
    QStringList questionButtons;
    WhenShown<QFileDialog>([&](QFileDialog& d) {
        chooseOld(d, [&](QMessageBox& box) {
            question = box.text();
            questionButtons = ButtonTexts(box);
            // "&Ne": back to the file dialog, which is taken this time.
            WhenShown<QFileDialog>([&](QFileDialog& again) {
                chooseOld(again, [](QMessageBox& box2) { box2.button(QMessageBox::Yes)->click(); });
            });
            box.button(QMessageBox::No)->click();
        });
    });
    // The handlers hold references to this test's locals; these stay valid because SaveFile does
    // not return before the dialogs are finished.
    const auto chosen = dialogs.SaveFile({"Shrani sliko", "Ploskvar |*.3dg|Windows bitmap|*.bmp", "3dg", "", ""});
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->path, QDir(dir.path()).absoluteFilePath("old.3dg").toStdString());
    EXPECT_EQ(question, "Datoteka old.3dg ze obstaja.\nJo zelite zamenjati?");
    EXPECT_EQ(questionButtons, QStringList({"&Da", "&Ne"}));
    ASSERT_EQ(seen.size(), 14) << seen.join("|").toStdString();
    const QStringList expected = {
        "Poglej v:", "&Ime datoteke:", "Vrsta datotek:", "&Shrani", "Preklici", QDir(dir.path()).absolutePath(), "Ime"};
    EXPECT_EQ(seen.mid(0, 7), expected);
    EXPECT_EQ(seen.mid(7, 7), expected) << "the dialog shown again is the same";
    // One question and one answer for the whole call, although the dialog was shown twice. The
    // dialog's title is the key for both.
    EXPECT_EQ(folders.asked, std::vector<std::string>{"Shrani sliko"});
    EXPECT_EQ(folders.remembered, (std::vector<std::pair<std::string, std::string>>{
                                      {"Shrani sliko", QDir(dir.path()).absolutePath().toStdString()}}));
}

// A label shows an '&' as it is unless it has a field to give the key to.
TEST(QtDialogsSlovenian, FileDialogLabelsShowNoAmpersand)
{
    InstallTranslations(Language::Slovenian);
    for (const bool save : {false, true}) {
        QFileDialog dialog;
        // Qt's own dialog is made of widgets, so its labels can be found as children; a native one
        // would offer none.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        SetFileDialogTexts(dialog, save);
        dialog.show();
        QStringList shown;
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty()) continue;
            shown << label->text();
            if (label->text().contains('&')) {
                EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString() << " shows its '&'";
            }
        }
        // Proves that labels were really seen, as the loop would also pass with none.
        EXPECT_TRUE(shown.contains("Vrsta datotek:")) << shown.join("|").toStdString();
        dialog.hide();
    }
}

TEST(QtDialogsSlovenian, OpenDialogCancelledRemembersNothing)
{
    RecordedFolders folders;
    InstallTranslations(Language::Slovenian);
    QtDialogs dialogs(nullptr);
    dialogs.SetFolderMemory(&folders);
    QString accept;
    WhenShown<QFileDialog>([&](QFileDialog& d) {
        accept = d.labelText(QFileDialog::Accept);
        d.reject();
    });
    EXPECT_FALSE(dialogs.OpenFile({"Odpri sliko", "Ploskvar|*.3dg", "3dg", "", ""}).has_value());
    EXPECT_EQ(accept, "&Odpri");
    EXPECT_TRUE(folders.remembered.empty());
}

TEST(QtDialogsSlovenian, InputBoxAndMessagesHaveSlovenianButtons)
{
    InstallTranslations(Language::Slovenian);
    QtDialogs dialogs(nullptr);
    QStringList input, info, error;
    WhenShown<QInputDialog>([&](QInputDialog& d) {
        input = ButtonTexts(d);
        d.setTextValue("42");
        d.accept();
    });
    // OK returns the typed text. Cancelling, as in the next call, returns the preset "100", so a
    // caller cannot tell it from an unchanged answer.
    EXPECT_EQ(dialogs.InputBox("Dodajanje globine", "Globina:", "100"), "42");
    WhenShown<QInputDialog>([](QInputDialog& d) { d.reject(); });
    EXPECT_EQ(dialogs.InputBox("Dodajanje globine", "Globina:", "100"), "100");
    WhenShown<QMessageBox>([&](QMessageBox& b) {
        info = ButtonTexts(b);
        b.accept();
    });
    dialogs.Information("Sporocilo");
    WhenShown<QMessageBox>([&](QMessageBox& b) {
        error = ButtonTexts(b);
        b.accept();
    });
    dialogs.Error("Napaka");
    EXPECT_EQ(input, QStringList({"Preklici", "V redu"}));
    EXPECT_EQ(info, QStringList{"V redu"});
    EXPECT_EQ(error, QStringList{"V redu"});
}

TEST(QtDialogsSlovenian, QtsOwnTextsComeInSlovenian)
{
    InstallTranslations(Language::Slovenian);  // as main does for a Slovenian interface
    QtDialogs dialogs(nullptr);
    const struct {
        const char* context;
        const char* source;
        const char* slovenian;
    } cases[] = {
        {"QPlatformTheme", "OK", "V redu"},
        {"QPlatformTheme", "Cancel", "Preklici"},
        {"QPlatformTheme", "&Yes", "&Da"},
        {"QPlatformTheme", "&No", "&Ne"},
        // Qt's own catalogue, in our orthography (no diacritics).
        {"QFileDialog", "%1 already exists.\nDo you want to replace it?", "%1 ze obstaja.\nAli jo zelite nadomestiti?"},
        {"QFileSystemModel", "Date Modified", "Datum spremembe"},
        {"QPageSetupWidget", "Orientation", "Usmeritev"},
        {"QPrintWidget", "Location:", "Lokacija:"},
        // Missing from it, so ours.
        {"QFileDialog", "Are you sure you want to delete '%1'?", "Res zelite zbrisati '%1'?"},
        {"QFileDialog", "Not a Qt text", "Not a Qt text"},
    };
    // translate gives back the source text when no translation is found, which is what the last
    // row expects.
    for (const auto& c : cases)
        EXPECT_EQ(QCoreApplication::translate(c.context, c.source), QString::fromUtf8(c.slovenian)) << c.source;
}

}  // namespace

namespace {

TEST(QtDialogsSlovenian, PrintDialogButtonsAreSlovenian)
{
    InstallTranslations(Language::Slovenian);
    QtDialogs dialogs(nullptr);
    QString title;
    QStringList buttons;
    // Watches for the base class QDialog, so the test does not depend on which print dialog class
    // comes up.
    WhenShown<QDialog>([&](QDialog& d) {
        title = d.windowTitle();
        buttons = ButtonTexts(d);
        d.reject();
    });
    // A cancelled dialog yields a null printer.
    EXPECT_EQ(dialogs.Print(), nullptr);
    EXPECT_EQ(title, "Izpis");
    EXPECT_TRUE(buttons.contains("&Natisni")) << buttons.join("|").toStdString();
    EXPECT_TRUE(buttons.contains("Preklici")) << buttons.join("|").toStdString();
}

}  // namespace

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

namespace {

// Runs `act` on the modal dialog once it is up.
void WhenModal(std::function<void(QWidget&)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) return;
        // Stopped first for the same reason as in WhenShown, but here the first modal widget of
        // whatever type is taken, without a check that it is visible.
        timer->stop();
        timer->deleteLater();
        act(*w);
    });
    timer->start();
}

TEST(QtDialogsPreview, ThePreviewPrintsItsPageThroughThePrinterInterface)
{
    InstallTranslations(Language::Slovenian);
    QtDialogs dialogs(nullptr);
    int pages = 0;
    std::string failure;
    QString title;
    QStringList actions;
    WhenModal([&](QWidget& w) {
        title = w.windowTitle();
        for (const QAction* a : w.findChildren<QAction*>()) actions << a->text();
        // The delay gives the preview time to draw its page before it closes. With the window as
        // context, the timer is dropped if the window goes first.
        QTimer::singleShot(200, &w, [&w] { w.close(); });
    });
    // The preview may ask for its page more than once, so the count is checked as at least one. A
    // failure in one run is kept, because a later good run does not clear it.
    dialogs.PrintPreview([&](Printer& p) {
        std::string error;
        if (!p.BeginDoc(error)) failure = "begin: " + error;
        p.MoveTo(10, 10);
        p.LineTo(200, 120);
        if (!p.EndDoc(error)) failure = "end: " + error;
        ++pages;
    });
    EXPECT_GE(pages, 1);
    EXPECT_EQ(failure, "");
    // It speaks Slovenian like the other dialogs.
    EXPECT_EQ(title, "Ogled tiskanja");
    for (const char* text : {"Naslednja stran", "Povecaj", "Natisni", "Nastavitve strani"})
        EXPECT_TRUE(actions.contains(QString::fromUtf8(text))) << text << " among " << actions.join(", ").toStdString();
}

TEST(QtDialogsExport, TheFileDialogCarriesTheViewAndTheCrop)
{
    QTemporaryDir dir;
    InstallTranslations(Language::Slovenian);
    QtDialogs dialogs(nullptr);
    const QString name = dir.filePath("front");
    QStringList seen;
    WhenModal([name, &seen](QWidget& w) {
        auto* dialog = qobject_cast<QFileDialog*>(&w);
        ASSERT_NE(dialog, nullptr);
        seen << dialog->labelText(QFileDialog::Accept) << dialog->labelText(QFileDialog::Reject)
             << QDir(dialog->directory()).absolutePath();
        dialog->selectNameFilter("SVG (*.svg)");
        // The extra controls are looked up by object name, so these names must match the ones the
        // dialog gives them.
        dialog->findChild<QComboBox*>("ExportView")->setCurrentIndex(1);
        dialog->findChild<QCheckBox*>("ExportCrop")->setChecked(true);
        dialog->selectFile(name);
        // Queued, so the dialog closes after this handler has returned.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    const auto choice =
        dialogs.ExportFile({"Izvozi sliko", "PNG|*.png|SVG|*.svg", "png", "", dir.path().toStdString()});
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(seen, (QStringList{"&Izvozi", "Preklici", QDir(dir.path()).absolutePath()}));
    // "front" has no extension and the default is "png", yet the result is "front.svg", because
    // the SVG filter was selected.
    EXPECT_EQ(choice->file.path, (name + ".svg").toStdString()) << "the chosen filter's extension";
    EXPECT_EQ(choice->view, 1);
    EXPECT_TRUE(choice->crop);
}

}  // namespace
