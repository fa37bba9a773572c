// SPDX-License-Identifier: GPL-3.0-or-later
// Printing through a real print server: a cupsd of the test's own (its
// ServerRoot, spool and socket in a temporary folder, file: queues), so a
// queue that refuses jobs, one deleted after it was chosen, a server that
// stopped and a paused queue each meet the real CUPS.
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <cups/cups.h>

#include "desktop/qt/cupsqueue.h"
#include "desktop/qt/qtprinter.h"

namespace {

class CupsPrinting : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QFile::exists("/usr/sbin/cupsd") || !QFile::exists("/usr/sbin/lpadmin"))
            GTEST_SKIP() << "cups-daemon and cups-client are not installed (scripts/deps.sh)";
        ASSERT_TRUE(dir.isValid());
        const QString root = dir.filePath("root");
        for (const char* d : {"root", "spool", "cache", "state", "tmp", "log", "out"}) QDir().mkpath(dir.filePath(d));
        // The scheduler's filters and backends run as lp; they write here.
        for (const char* d : {"tmp", "out"}) QFile::setPermissions(dir.filePath(d), QFileDevice::Permissions(0x7777));
        QDir().mkpath(dir.filePath("s"));
        socket = dir.filePath("s/cups.sock");
        Write(root + "/cupsd.conf", "Listen " + socket +
                                        "\nLogLevel warn\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                                        "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                        "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                                        "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                        "</Policy>\n");
        QString files = "ServerRoot " + root + "\nRequestRoot " + dir.filePath("spool") + "\nCacheDir " +
                        dir.filePath("cache") + "\nStateDir " + dir.filePath("state") + "\nTempDir " +
                        dir.filePath("tmp") + "\nErrorLog " + dir.filePath("log/error_log") + "\nAccessLog " +
                        dir.filePath("log/access_log") + "\nPageLog " + dir.filePath("log/page_log") +
                        "\nFileDevice Yes\n";
        Write(root + "/cups-files.conf", files);
        qputenv("CUPS_SERVER", socket.toUtf8());
        cupsSetServer(socket.toUtf8().constData());
        cupsd.setProcessChannelMode(QProcess::MergedChannels);
        cupsd.start("/usr/sbin/cupsd", {"-f", "-c", root + "/cupsd.conf", "-s", root + "/cups-files.conf"});
        ASSERT_TRUE(cupsd.waitForStarted(10000));
        // Ready once its socket takes a connection (lpstat -r exits 0 even
        // while no scheduler runs, so it cannot tell).
        bool up = false;
        for (int i = 0; i < 100 && !up; ++i) {
            http_t* http = httpConnect2(socket.toUtf8().constData(), ippPort(), nullptr, AF_UNSPEC,
                                        HTTP_ENCRYPTION_NEVER, 1, 1000, nullptr);
            up = http != nullptr;
            httpClose(http);
            if (!up) QThread::msleep(100);
        }
        ASSERT_TRUE(up) << cupsd.readAll().toStdString();
    }
    void TearDown() override { StopServer(); }

    void StopServer()
    {
        if (cupsd.state() == QProcess::NotRunning) return;
        cupsd.terminate();
        if (!cupsd.waitForFinished(10000)) cupsd.kill();
        cupsd.waitForFinished(5000);
    }
    static void Write(const QString& path, const QString& text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    int Run(const QString& program, const QStringList& args)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        if (!p.waitForFinished(20000)) return -1;
        last = QString::fromUtf8(p.readAll());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    void AddQueue(const QString& name)
    {
        ASSERT_EQ(Run("/usr/sbin/lpadmin", {"-p", name, "-E", "-v", "file://" + dir.filePath("out/" + name)}), 0)
            << last.toStdString();
    }
    // One page with a line, as the print command hands it on.
    static bool Print(const QString& queue, std::string& error)
    {
        auto printer = std::make_shared<QPrinter>(QPrinter::ScreenResolution);
        printer->setPrinterName(queue);
        QtPrinter job(printer);
        if (!job.BeginDoc(error)) return false;
        job.MoveTo(10, 10);
        job.LineTo(200, 120);
        return job.EndDoc(error);
    }

    QTemporaryDir dir;
    QString socket, last;
    QProcess cupsd;
};

TEST_F(CupsPrinting, EachFailureOfTheQueueIsSaidAndAPausedQueueHoldsTheJob)
{
    for (const char* q : {"odprt", "zavraca", "izbrisan", "ustavljen"}) AddQueue(q);
    ASSERT_EQ(Run("/usr/sbin/cupsreject", {QString("zavraca")}), 0) << last.toStdString();
    ASSERT_EQ(Run("/usr/sbin/cupsdisable", {"ustavljen"}), 0) << last.toStdString();

    // The queue that takes the job: one job more, no message.
    std::string error;
    const int before = cupsqueue::NewestJob("odprt");
    ASSERT_GE(before, 0);
    EXPECT_TRUE(Print("odprt", error)) << error;
    EXPECT_EQ(error, "");
    EXPECT_GT(cupsqueue::NewestJob("odprt"), before);

    // Paused: it holds the job, which is no failure.
    error.clear();
    EXPECT_TRUE(Print("ustavljen", error)) << error;
    EXPECT_GT(cupsqueue::NewestJob("ustavljen"), 0);

    error.clear();
    EXPECT_FALSE(Print(QString("zavraca"), error));
    EXPECT_EQ(error, "Tiskalnik zavraca ne sprejema poslov.");

    // Chosen, then deleted before the job starts.
    auto chosen = std::make_shared<QPrinter>(QPrinter::ScreenResolution);
    chosen->setPrinterName("izbrisan");
    ASSERT_EQ(chosen->printerName(), "izbrisan");
    ASSERT_EQ(Run("/usr/sbin/lpadmin", {"-x", "izbrisan"}), 0) << last.toStdString();
    {
        QtPrinter job(chosen);
        error.clear();
        const bool ok = job.BeginDoc(error) && job.EndDoc(error);
        EXPECT_FALSE(ok);
        EXPECT_EQ(error, "Tiskalnik izbrisan ne obstaja vec.");
    }

    // Deleted while the page is drawn: the hand-over finds no job.
    AddQueue("kasneje");
    {
        auto printer = std::make_shared<QPrinter>(QPrinter::ScreenResolution);
        printer->setPrinterName("kasneje");
        QtPrinter job(printer);
        error.clear();
        ASSERT_TRUE(job.BeginDoc(error)) << error;
        job.MoveTo(0, 0);
        job.LineTo(50, 50);
        ASSERT_EQ(Run("/usr/sbin/lpadmin", {"-x", "kasneje"}), 0) << last.toStdString();
        EXPECT_FALSE(job.EndDoc(error));
        EXPECT_EQ(error, "Tiskalnik kasneje ne obstaja vec.");
    }

    // The server stops after the queue was chosen.
    auto stillChosen = std::make_shared<QPrinter>(QPrinter::ScreenResolution);
    stillChosen->setPrinterName("odprt");
    StopServer();
    {
        QtPrinter job(stillChosen);
        error.clear();
        const bool ok = job.BeginDoc(error) && job.EndDoc(error);
        EXPECT_FALSE(ok);
        EXPECT_EQ(error.rfind("Tiskalni streznik za tiskalnik odprt ni dosegljiv: ", 0), 0u) << error;
    }
}

}  // namespace
