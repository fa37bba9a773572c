// SPDX-License-Identifier: GPL-3.0-or-later
// What the print server says of a queue, asked through the CUPS API: whether
// it takes jobs now, and the newest job it holds, so a print handed over to
// it can be checked for having arrived.
#pragma once

#include <QString>

namespace cupsqueue {

// Empty when the queue takes jobs (a paused queue takes them and holds
// them); else why not, naming the queue, for the error box.
QString WhyNotTaking(const QString& queue);

// The id of the queue's newest job, finished ones included; 0 with none,
// -1 when the server cannot be asked.
int NewestJob(const QString& queue);

}  // namespace cupsqueue
