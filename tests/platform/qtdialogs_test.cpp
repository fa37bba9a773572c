#include "platform/qtdialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/qtprinter.h"

namespace {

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

TEST(QtDialogsHelpers, DefaultExtensionAndDifference)
{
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

// The real dialog, answered with Enter as soon as it is up, while the
// process works in another folder: the answer is the preset file in the
// requested folder, not a name in the working folder.
TEST(QtDialogsFiles, EnterTakesThePresetInTheRequestedFolder)
{
    QTemporaryDir pictures, elsewhere;
    ASSERT_TRUE(QDir(pictures.path()).mkdir("files"));
    const QString folder = pictures.filePath("files");
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));

    auto pressEnter = [] {
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            QWidget* focus = dialog->focusWidget() ? dialog->focusWidget() : dialog;
            QTest::keyClick(focus, Qt::Key_Return);
        });
    };
    QtDialogs dialogs(nullptr);
    const std::string preset = (folder + "/vaza.3dg").toStdString();
    pressEnter();
    const auto saved = dialogs.SaveFile({"Shrani sliko", "Ploskvar |*.3dg|Windows bitmap|*.bmp", "3dg", preset,
                                         folder.toStdString()});
    QString openedIn;
    QTimer::singleShot(0, [&] {
        if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            openedIn = d->directory().absolutePath();
            d->reject();
        }
    });
    const auto opened = dialogs.OpenFile({"Odpri sliko", "Ploskvar|*.3dg", "3dg", "", folder.toStdString()});
    QDir::setCurrent(before);

    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->path, preset);
    EXPECT_FALSE(saved->extDiffers);
    EXPECT_EQ(openedIn, QDir(folder).absolutePath());
    EXPECT_FALSE(opened.has_value());
}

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
    EXPECT_FALSE(printer->BeginDoc(error));
    EXPECT_EQ(error, "Printer selected is not valid");
    printer->MoveTo(0, 0);
    printer->LineTo(5, 5);  // ignored, no job
}

}  // namespace
