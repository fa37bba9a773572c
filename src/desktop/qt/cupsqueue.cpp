// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/qt/cupsqueue.h"

#include <QCoreApplication>

#include <algorithm>

#include <cups/cups.h>

namespace cupsqueue {

// Asks the server with one IPP request and blocks until it answers or fails. Failure gives one of
// two texts: the queue does not exist, or the server could not be asked, with CUPS's own reason
// added.
QString WhyNotTaking(const QString& queue)
{
    const QByteArray name = queue.toUtf8();
    char uri[HTTP_MAX_URI];
    // Assembling the URI percent-encodes the queue's name, so a space in it becomes %20. Port 0
    // leaves the port out of the URI.
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     name.constData());
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char* const wanted[] = {"printer-is-accepting-jobs", "printer-state"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
    // cupsDoRequest frees the request, so only the response is left to delete, on both paths
    // below.
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    const ipp_status_t status = cupsLastError();
    if (!response || status > IPP_STATUS_OK_EVENTS_COMPLETE) {
        ippDelete(response);
        if (status == IPP_STATUS_ERROR_NOT_FOUND)
            return QCoreApplication::translate("Files", "Tiskalnik %1 ne obstaja vec.").arg(queue);
        return QCoreApplication::translate("Files", "Tiskalni streznik za tiskalnik %1 ni dosegljiv: %2")
            .arg(queue, QString::fromUtf8(cupsLastErrorString()));
    }
    ipp_attribute_t* accepting = ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    // A server that leaves the attribute out counts as taking jobs. The value is copied before
    // ippDelete, because the attribute belongs to the response.
    const bool takes = !accepting || ippGetBoolean(accepting, 0);
    ippDelete(response);
    if (!takes) return QCoreApplication::translate("Files", "Tiskalnik %1 ne sprejema poslov.").arg(queue);
    return {};
}

int NewestJob(const QString& queue)
{
    cups_job_t* jobs = nullptr;
    // The 0 asks for the jobs of all users, not just the caller's own.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    if (count < 0) return -1;
    int newest = 0;
    // The highest id is searched for, so the order in which the server lists the jobs does not
    // matter.
    for (int i = 0; i < count; ++i) newest = std::max(newest, jobs[i].id);
    cupsFreeJobs(count, jobs);
    return newest;
}

}  // namespace cupsqueue
