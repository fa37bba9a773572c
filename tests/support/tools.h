// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the independent readers (and the program itself) as processes.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <string>

struct ToolRun {
    int exitCode = -1;
    std::string out, err;
    bool started = false;
};

// `env`: the environment to run with (default: this process's).
inline ToolRun RunTool(const QString& program, const QStringList& args,
                       const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                       const QString& workDir = {})
{
    QProcess p;
    p.setProcessEnvironment(env);
    if (!workDir.isEmpty()) p.setWorkingDirectory(workDir);
    p.start(program, args);
    ToolRun r;
    r.started = p.waitForStarted(10000);
    if (!r.started) return r;
    p.closeWriteChannel();
    p.waitForFinished(120000);
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput().toStdString();
    r.err = p.readAllStandardError().toStdString();
    return r;
}

inline QString Q(const std::string& s) { return QString::fromStdString(s); }
