/*
 * Builds the update's checks before the flasher starts and its report after the flasher has run.
 * markLog records the log before the run, and newLogLines compares the log against that mark so
 * that it reads only what this run can have written, from at most the last 64 KiB. flasherOutcome
 * then picks one message from how the run ended and appends those lines under a heading that names
 * the log. The two checks look only at files on disk, and only when the job's matching flag is
 * set.
 */
#include "FlasherReport.h"

#include "common/LangAdded.h"
#include "common/LangTable.h"
#include "common/TextRules.h"
#include "compiler/BankFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace rv318 {

namespace {

// Enough of a log's end for its last lines, however long the log has grown.
constexpr qint64 Tail_Bytes = 64 * 1024;

// Messages name the flasher by its file name alone; only the start failure shows the full path.
QString programName(const QString &program) { return QFileInfo(program).fileName(); }

QString logSection(const LangTable &texts, const QString &logPath, const QStringList &logLines)
{
    // With no lines there is no log heading either, so the message ends with its first sentence.
    if (logLines.isEmpty())
        return {};
    return QStringLiteral("\n\n") + texts.text(Msg_Flasher_Log).arg(QDir::toNativeSeparators(logPath)) +
           QLatin1Char('\n') + logLines.join(QLatin1Char('\n'));
}

} // namespace

QString missingFirmwareImage(const UpdateJob &job)
{
    if (!job.Firmware)
        return {};
    const QString image = joinPath(job.Master_Dir, Firmware_File_Name);
    // The image counts as missing when it is absent or is not a regular file, such as a folder.
    return QFileInfo(image).isFile() ? QString() : image;
}

bool accessImageEmpty(const UpdateJob &job)
{
    if (!job.Conf)
        return false;
    const QFileInfo bank2(joinPath(joinPath(job.Conf_Path, QStringLiteral("bin")), Bank2_File_Name));
    // A bank 2 file that does not exist is not reported here; only an existing file of zero bytes
    // is.
    return bank2.isFile() && bank2.size() == 0;
}

LogMark markLog(const QString &path)
{
    const QFileInfo info(path);
    // A missing log gives the default mark (existed false), so whatever the run writes later
    // counts as new.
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
    // The same size and the same timestamp mean the run did not touch the log.
    if (mark.existed && !grew && info.size() == mark.size && info.lastModified() == mark.modified)
        return {};
    QFile log(path);
    if (!log.open(QIODevice::ReadOnly))
        return {};
    // Start after the mark when the log grew, else at 0, but never more than 64 KiB before the
    // end: mark 1000 and size 1500 give 1000; a rewritten log of 100000 bytes gives 34464.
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

FlasherOutcome flasherOutcome(const LangTable &texts, const ProgramRun &run, const QString &program,
                              int waitBoundMs, const QString &logPath, const QStringList &logLines)
{
    const QString name = programName(program);
    const QString log = logSection(texts, logPath, logLines);
    if (!run.started)
        return {true, texts.text(Msg_Flasher_Not_Started).arg(QDir::toNativeSeparators(program), run.error)};
    // The wait is reported in whole seconds, rounded up: 2500 ms shows as 3.
    if (!run.finished)
        return {false, texts.text(Msg_Flasher_Running).arg(name).arg((waitBoundMs + 999) / 1000) + log};
    if (run.crashed)
        return {true, texts.text(Msg_Flasher_Crashed).arg(name) + log};
    if (run.exitCode != 0)
        return {true, texts.text(Msg_Flasher_Failed).arg(name).arg(run.exitCode) + log};
    return {false, texts.text(Msg_Flasher_Succeeded).arg(name) + log};
}

} // namespace rv318
