// SPDX-License-Identifier: GPL-3.0-or-later
// SIGTERM and SIGHUP (a logout) reach the event loop as a signal of Qt's:
// the handler only writes the signal's number into a pipe, which a socket
// notifier reads on the UI thread.
#pragma once

#include <QObject>

class QSocketNotifier;

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // One at a time: the handlers write to this object's pipe.
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    void Arrived(int signal);

private:
    void Read();
    int pipe_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
};
