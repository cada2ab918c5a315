// Ethernet_Update (stand-in): reads the update job beside itself (or the job named on the command
// line), checks it and reports what a flasher would write. It talks to no device.

#include "FlasherJob.h"
#include "common/TextRules.h"
#include "update/UpdateJob.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // With an argument, the job is that path made absolute; without one, it is the job file in the
    // executable's own folder, not in the current directory.
    const QString jobPath = args.size() > 1
        ? QFileInfo(args.at(1)).absoluteFilePath()
        : rv318::joinPath(QCoreApplication::applicationDirPath(), rv318::Job_File_Name);
    // The log goes in the job's folder, so a job named on the command line gets its log beside it.
    const QString logPath =
        rv318::joinPath(QFileInfo(jobPath).absolutePath(), rv318::Flasher_Log_Name);

    const rv318::flasher::JobReport report = rv318::flasher::checkJob(jobPath);

    QStringList lines;
    lines << QDateTime::currentDateTime().toString(Qt::ISODate) + QStringLiteral(" Ethernet_Update (stand-in): job ") +
                 QDir::toNativeSeparators(jobPath);
    // Operation lines are listed whether or not the job is sound.
    lines << report.operations;
    if (report.sound)
        lines << QStringLiteral("Job sound: %1 operation(s) for device %2; no device contacted")
                     .arg(report.operations.size())
                     .arg(report.device);
    else
        lines << QStringLiteral("Job refused: ") + report.reason;

    // A sound job reports on stdout, a refused one on stderr.
    QTextStream out(report.sound ? stdout : stderr);
    for (const QString &line : lines)
        out << line << '\n';
    out.flush();

    QFile log(logPath);
    // Each run appends its lines to the log. If the log cannot be opened, a warning is printed,
    // but the exit code still depends only on the job.
    if (log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        QTextStream logOut(&log);
        for (const QString &line : lines)
            logOut << line << '\n';
    } else {
        std::fprintf(stderr, "Cannot append to %s\n", qPrintable(logPath));
    }
    return report.sound ? 0 : 1;
}
