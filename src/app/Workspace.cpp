#include "Workspace.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace rv318 {

namespace {

// Probes by creating a file: permission bits alone do not tell (ACLs, read-only mounts, root).
bool folderWritable(const QString &dir)
{
    QTemporaryFile probe(dir + QStringLiteral("/.rv318-write-probe-XXXXXX"));
    return probe.open();
}

} // namespace

WorkspaceChoice chooseWorkspace(const QStringList &arguments, const QString &exeDir,
                                const QString &userDataDir)
{
    WorkspaceChoice c;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        QString value;
        if (a == u"--workspace") {
            if (i + 1 >= arguments.size()) {
                c.error = QStringLiteral("--workspace needs a folder");
                return c;
            }
            value = arguments.at(i + 1);
        } else if (a.startsWith(u"--workspace=")) {
            value = a.mid(12);
        } else {
            continue;
        }
        if (value.isEmpty()) {
            c.error = QStringLiteral("--workspace needs a folder");
            return c;
        }
        QDir().mkpath(value);
        c.dir = QDir::cleanPath(QFileInfo(value).absoluteFilePath());
        return c;
    }
    if (folderWritable(exeDir)) {
        c.dir = exeDir;
        return c;
    }
    QDir().mkpath(userDataDir);
    c.dir = userDataDir;
    c.fallback = true;
    return c;
}

} // namespace rv318
