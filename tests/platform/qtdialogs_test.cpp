/*
 * Checks the Qt side of the dialogs and the printer. The first tests call the filter, extension
 * and PDF printer helpers directly, with no window. The later ones open real modal dialogs, which
 * block their caller, so each test first arms a timer that acts on the dialog from inside its
 * event loop. What the dialog returned or printed is checked once it has closed.
 */
#include "platform/qtdialogs.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/qtprinter.h"

namespace {

TEST(QtDialogsHelpers, FilterConversion)
{
    // The input alternates descriptions and patterns, split by bars. Semicolons between patterns
    // become spaces, a missing pattern becomes "*", and a pattern without a description stands
    // alone.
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

TEST(QtDialogsHelpers, DefaultExtensionAndDifference)
{
    // The default extension is added only when the name has none, and then nothing differs. A name
    // ending in a dot already has an extension, an empty one, so it stays as it is and differs.
    // Case is ignored in the comparison, and a dot in a folder name or at the start of the file
    // name does not count.
    const struct {
        const char* path;
        const char* ext;
        const char* final;
        bool differs;
    } cases[] = {
        {"/tmp/slika", "3dg", "/tmp/slika.3dg", false},
        {"/tmp/slika.3dg", "3dg", "/tmp/slika.3dg", false},
        {"/tmp/SLIKA.3DG", "3dg", "/tmp/SLIKA.3DG", false},
        {"/tmp/slika.bmp", "3dg", "/tmp/slika.bmp", true},
        {"/tmp/slika.BMP", "3dg", "/tmp/slika.BMP", true},
        {"/tmp/a.b/slika", "3dg", "/tmp/a.b/slika.3dg", false},
        {"/tmp/.hidden", "3dg", "/tmp/.hidden.3dg", false},
        {"/tmp/slika.", "3dg", "/tmp/slika.", true},
        {"/tmp/slika.tar.gz", "gz", "/tmp/slika.tar.gz", false},
        {"/tmp/slika", "", "/tmp/slika", false},
        {"/tmp/slika.txt", "", "/tmp/slika.txt", true},
        {"/tmp/", "3dg", "/tmp/", true},
    };
    for (const auto& c : cases) {
        const ChosenFile f = WithDefaultExt(c.path, c.ext);
        EXPECT_EQ(f.path, c.final) << c.path;
        EXPECT_EQ(f.extDiffers, c.differs) << c.path;
    }
    EXPECT_EQ(FileExtension("/x/y.z/w"), "");
    EXPECT_EQ(FileExtension("w.Bmp"), "Bmp");
}

TEST(QtPrinter, PdfPrinterWritesAFileAndChecksItsOrder)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("page.pdf").toStdString();
    auto printer = MakePdfPrinter(path);
    std::string error;
    // Ending a job that was never begun must fail with a message.
    EXPECT_FALSE(printer->EndDoc(error));
    EXPECT_FALSE(error.empty());
    // Cleared so that a message shown by the next check comes from that call.
    error.clear();
    ASSERT_TRUE(printer->BeginDoc(error)) << error;
    EXPECT_FALSE(printer->BeginDoc(error)) << "a second job cannot begin inside the first";
    printer->MoveTo(10, 10);
    printer->LineTo(200, 120);
    printer->LineTo(10, 120);
    error.clear();
    ASSERT_TRUE(printer->EndDoc(error)) << error;
    QFile pdf(QString::fromStdString(path));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    EXPECT_GT(pdf.size(), 200);
}

TEST(QtPrinter, UnwritablePdfIsReportedAsInvalidPrinter)
{
    auto printer = MakePdfPrinter("/nonexistent-dir/x/page.pdf");
    std::string error;
    // The target folder does not exist, and this must show when the job begins, not first at its
    // end.
    EXPECT_FALSE(printer->BeginDoc(error));
    EXPECT_EQ(error, "Printer selected is not valid");
    printer->MoveTo(0, 0);
    printer->LineTo(5, 5);  // ignored, no job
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
    // Call this before opening the dialog, because the call that opens it does not return until it
    // closes. The timer then ticks in the dialog's own event loop and waits until a modal widget
    // is active.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) return;
        // Stopped before `act` runs, so that events handled during `act` cannot start it a second
        // time. The timer is deleted later because its own signal is still being delivered.
        timer->stop();
        timer->deleteLater();
        act(*w);
    });
    timer->start();
}

TEST(QtDialogsPreview, ThePreviewPrintsItsPageThroughThePrinterInterface)
{
    QtDialogs dialogs(nullptr);
    int pages = 0;
    std::string failure;
    // The 200 ms give the preview time to ask for its page; closing it lets PrintPreview return.
    WhenModal([](QWidget& w) { QTimer::singleShot(200, &w, [&w] { w.close(); }); });
    dialogs.PrintPreview([&](Printer& p) {
        std::string error;
        if (!p.BeginDoc(error)) failure = "begin: " + error;
        p.MoveTo(10, 10);
        p.LineTo(200, 120);
        if (!p.EndDoc(error)) failure = "end: " + error;
        ++pages;
    });
    // The preview may ask for the page more than once, so only a lower bound is checked.
    EXPECT_GE(pages, 1);
    EXPECT_EQ(failure, "");
}

TEST(QtDialogsExport, TheFileDialogCarriesTheViewAndTheCrop)
{
    QTemporaryDir dir;
    QtDialogs dialogs(nullptr);
    const QString name = dir.filePath("front");
    WhenModal([name](QWidget& w) {
        auto* dialog = qobject_cast<QFileDialog*>(&w);
        ASSERT_NE(dialog, nullptr);
        dialog->selectNameFilter("SVG (*.svg)");
        dialog->findChild<QComboBox*>("ExportView")->setCurrentIndex(1);
        dialog->findChild<QCheckBox*>("ExportCrop")->setChecked(true);
        dialog->selectFile(name);
        // accept is protected in QFileDialog, so it is called by name, and queued so that it runs
        // after this function has returned.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    // The default extension is png but the SVG filter is chosen, so "front" must become
    // "front.svg".
    const auto choice = dialogs.ExportFile({"Izvozi sliko", "PNG|*.png|SVG|*.svg", "png", ""});
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->file.path, (name + ".svg").toStdString()) << "the chosen filter's extension";
    EXPECT_EQ(choice->view, 1);
    EXPECT_TRUE(choice->crop);
}

}  // namespace
