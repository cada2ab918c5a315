#pragma once
// Running the rv318 tool as a separate process, as a script would: its exit status and output.

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

struct ToolRun {
    int status = -1;   // -1 when it did not end normally within a minute
    QString out;
    QString err;
    QJsonObject json() const { return QJsonDocument::fromJson(out.toUtf8()).object(); }
};

inline ToolRun runRv318(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(RV318_BIN_DIR "/rv318"), args);
    ToolRun r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.status = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}
