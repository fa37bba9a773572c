// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/qt/termination.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

namespace {

// Bridges a signal handler, which may do very little, to Qt's event loop through a pipe. The
// constructor publishes the write end here before it installs the handler, and the destructor
// undoes both in reverse before it closes the pipe.
volatile std::sig_atomic_t writeEnd = -1;

// Only async-signal-safe calls in here.
void OnSignal(int signal)
{
    // write may change errno, which the interrupted code may be about to check.
    const int saved = errno;
    const char number = static_cast<char>(signal);
    if (writeEnd >= 0) (void)!::write(writeEnd, &number, 1);
    errno = saved;
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    // Non-blocking, so a full pipe cannot stall the handler and Read's loop ends once the pipe is
    // empty.
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) return;
    writeEnd = pipe_[1];
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::Read);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGHUP}) ::sigaction(s, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    for (int s : {SIGTERM, SIGHUP}) std::signal(s, SIG_DFL);
    writeEnd = -1;
    for (int fd : pipe_)
        if (fd >= 0) ::close(fd);
}

void TerminationSignals::Read()
{
    char number = 0;
    while (::read(pipe_[0], &number, 1) == 1) emit Arrived(number);
}
