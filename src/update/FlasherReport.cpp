#include "FlasherReport.h"

#include "common/TextRules.h"
#include "compiler/BankFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace rv318 {

namespace {

// Enough of a log's end for its last lines, however long the log has grown.
constexpr qint64 Tail_Bytes = 64 * 1024;

QString programName(const QString &program) { return QFileInfo(program).fileName(); }

QString logSection(const QString &logPath, const QStringList &logLines)
{
    if (logLines.isEmpty())
        return {};
    return QStringLiteral("\n\nLast lines of its log %1:\n%2")
        .arg(QDir::toNativeSeparators(logPath), logLines.join(QLatin1Char('\n')));
}

} // namespace

QString missingFirmwareImage(const UpdateJob &job)
{
    if (!job.Firmware)
        return {};
    const QString image = joinPath(job.Master_Dir, Firmware_File_Name);
    return QFileInfo(image).isFile() ? QString() : image;
}

bool accessImageEmpty(const UpdateJob &job)
{
    if (!job.Conf)
        return false;
    const QFileInfo bank2(joinPath(joinPath(job.Conf_Path, QStringLiteral("bin")), Bank2_File_Name));
    return bank2.isFile() && bank2.size() == 0;
}

LogMark markLog(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    return {true, info.size(), info.lastModified()};
}

QStringList newLogLines(const QString &path, const LogMark &mark, int maxLines)
{
    const QFileInfo info(path);
    if (!info.isFile() || maxLines <= 0)
        return {};
    const bool grew = mark.existed && info.size() > mark.size;
    if (mark.existed && !grew && info.size() == mark.size && info.lastModified() == mark.modified)
        return {};
    QFile log(path);
    if (!log.open(QIODevice::ReadOnly))
        return {};
    const qint64 from = std::max(grew ? mark.size : 0, info.size() - Tail_Bytes);
    if (!log.seek(from))
        return {};
    QStringList lines;
    for (const QString &line : QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'))) {
        QString kept = line;
        if (kept.endsWith(QLatin1Char('\r')))
            kept.chop(1);
        if (!kept.trimmed().isEmpty())
            lines << kept;
    }
    // A tail cut from a long log starts inside a line: drop that part line.
    if (from > (grew ? mark.size : 0) && !lines.isEmpty())
        lines.removeFirst();
    return lines.mid(std::max<qsizetype>(0, lines.size() - maxLines));
}

FlasherOutcome flasherOutcome(const ProgramRun &run, const QString &program, int waitBoundMs,
                              const QString &logPath, const QStringList &logLines)
{
    const QString name = programName(program);
    if (!run.started)
        return {true, QStringLiteral("The flasher could not be started.\n\nProgram: %1\nReason: %2")
                          .arg(QDir::toNativeSeparators(program), run.error)};
    if (!run.finished)
    {
        const int seconds = (waitBoundMs + 999) / 1000;
        return {false, QStringLiteral("The flasher %1 is still running after %2. The configurator no longer waits "
                                      "for it and leaves it running: do not switch the device off until it has "
                                      "finished.")
                               .arg(name, seconds == 1 ? QStringLiteral("1 second")
                                                       : QStringLiteral("%1 seconds").arg(seconds)) +
                           logSection(logPath, logLines)};
    }
    if (run.crashed)
        return {true, QStringLiteral("The flasher %1 ended abnormally (it crashed or was stopped): the device may "
                                     "not have been updated.")
                              .arg(name) +
                          logSection(logPath, logLines)};
    if (run.exitCode != 0)
        return {true, QStringLiteral("The flasher %1 failed with exit status %2: the device may not have been "
                                     "updated.")
                              .arg(name)
                              .arg(run.exitCode) +
                          logSection(logPath, logLines)};
    return {false, QStringLiteral("The flasher %1 finished successfully (exit status 0).").arg(name) +
                       logSection(logPath, logLines)};
}

} // namespace rv318
