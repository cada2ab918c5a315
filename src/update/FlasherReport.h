#pragma once
// What the update tells the user around the flasher: what will certainly fail before it is
// started, and how it ended, with the last lines of the log it wrote.

#include "ProgramRun.h"
#include "UpdateJob.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace rv318 {

class LangTable;

// The firmware image the job names, when the job writes firmware and the image is not there;
// empty otherwise. The flasher would refuse such a job after the device was put into its boot mode.
QString missingFirmwareImage(const UpdateJob &job);

// The job writes the configuration and its access image (bank 2) holds no record: the gateway
// would read and write no BACnet object.
bool accessImageEmpty(const UpdateJob &job);

// A log file as it stood before the flasher started, so that only what this run wrote is shown.
struct LogMark {
    bool existed = false;
    qint64 size = 0;
    QDateTime modified;
};
LogMark markLog(const QString &path);

// The last `maxLines` non-blank lines the run wrote to the log at `path` since `mark` was taken:
// the lines appended when the log grew, the whole file when it was rewritten, none when the
// log was not touched.
QStringList newLogLines(const QString &path, const LogMark &mark, int maxLines = 10);

// The message that tells how the flasher's run ended.
struct FlasherOutcome {
    bool failure = false;   // shown as an error; otherwise as information
    QString text;
};
// `program` is the flasher's full path, `waitBoundMs` the longest wait, `logPath` the log its
// `logLines` come from; the texts come from `texts`.
FlasherOutcome flasherOutcome(const LangTable &texts, const ProgramRun &run, const QString &program,
                              int waitBoundMs, const QString &logPath, const QStringList &logLines);

} // namespace rv318
