// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/qt/qtprinter.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPen>
#include <QPrinter>
#include <QScreen>

#include <cmath>

#include "core/ports/texts.h"
#include "desktop/qt/cupsqueue.h"

namespace {

// The screen's logical resolution rounded to a whole number, e.g. 95.6 gives 96. Without a screen,
// or with a resolution that is not positive, 96 is used.
int ScreenDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return dpi > 0 ? static_cast<int>(std::lround(dpi)) : 96;
}

}  // namespace

QtPrinter::QtPrinter(std::shared_ptr<QPrinter> printer) : printer_(std::move(printer)) {}

QtPrinter::~QtPrinter()
{
    // A job left open is finished rather than lost.
    if (painter_.isActive()) painter_.end();
}

// Starts a job in a fixed order: refuse a second job or a missing printer, ask the queue, note its
// newest job, then open the painter. On failure the text goes into error and no page is begun.
bool QtPrinter::BeginDoc(std::string& error)
{
    if (painter_.isActive()) {
        error = Tr("Files", "Printing in progress");
        return false;
    }
    if (!printer_) {
        error = Tr("Files", "Printer selected is not valid");
        return false;
    }
    // A print server's queue is asked first: Qt's hand-over to it reports
    // nothing of a queue that is gone, refuses jobs or a server that stopped.
    queue_ = printer_->outputFormat() == QPrinter::NativeFormat ? printer_->printerName() : QString();
    if (!queue_.isEmpty()) {
        if (const QString why = cupsqueue::WhyNotTaking(queue_); !why.isEmpty()) {
            error = why.toStdString();
            return false;
        }
        newestBefore_ = cupsqueue::NewestJob(queue_);
    }
    // The resolution has to be set before the painter begins; Qt does not change it for a job
    // already being painted.
    printer_->setResolution(ScreenDpi());
    if (!painter_.begin(printer_.get())) {
        error = Tr("Files", "Printer selected is not valid");
        return false;
    }
    painter_.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(Qt::black);
    pen.setWidth(1);
    pen.setCosmetic(true);
    painter_.setPen(pen);
    x_ = y_ = 0;
    return true;
}

void QtPrinter::MoveTo(int x, int y)
{
    x_ = x;
    y_ = y;
}

void QtPrinter::LineTo(int x, int y)
{
    // The position moves on even when nothing is being painted, so a chain of LineTo calls keeps
    // its corners.
    if (painter_.isActive()) painter_.drawLine(x_, y_, x, y);
    x_ = x;
    y_ = y;
}

void QtPrinter::FillPolygon(const std::vector<std::pair<int, int>>& corners, uint32_t rgb)
{
    if (!painter_.isActive()) return;
    QPolygon polygon;
    for (auto [x, y] : corners) polygon << QPoint(x, y);
    const QPen pen = painter_.pen();
    painter_.setPen(Qt::NoPen);
    // The colour comes as 0xRRGGBB; the top byte makes it opaque, so 0xFF0000 becomes 0xFFFF0000,
    // full red.
    painter_.setBrush(QColor(QRgb(0xFF000000u | rgb)));
    painter_.drawPolygon(polygon);
    // Brush and pen go back to what BeginDoc set, or the next LineTo would draw without a pen.
    painter_.setBrush(Qt::NoBrush);
    painter_.setPen(pen);
}

bool QtPrinter::EndDoc(std::string& error)
{
    if (!painter_.isActive()) {
        error = Tr("Files", "Printing not in progress");
        return false;
    }
    if (!painter_.end()) {
        error = Tr("Files", "Printer selected is not valid");
        return false;
    }
    // Handed over: the queue holds a new job, or the user is told why not.
    if (!queue_.isEmpty() && cupsqueue::NewestJob(queue_) <= newestBefore_) {
        // Reached when the newest job number has not grown, e.g. 41 before and still 41 now. The
        // queue's own reason is preferred to the general text.
        const QString why = cupsqueue::WhyNotTaking(queue_);
        error =
            (why.isEmpty() ? QCoreApplication::translate("Files", "Tiskalnik %1 ni prejel posla.").arg(queue_) : why)
                .toStdString();
        return false;
    }
    return true;
}

std::unique_ptr<Printer> MakePdfPrinter(const std::string& path)
{
    // With the PDF format BeginDoc leaves queue_ empty, so neither it nor EndDoc asks a print
    // queue.
    auto printer = std::make_shared<QPrinter>(QPrinter::ScreenResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(path));
    return std::make_unique<QtPrinter>(std::move(printer));
}
