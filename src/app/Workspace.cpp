/*
 * Picks and prepares the workspace folder. A given path comes first, then the executable's folder
 * when it holds a portable marker, else the per-user folder. The chosen path is made absolute,
 * cleaned and created with its parents. Failures come back as text in WorkspaceChoice rather than
 * as an exception. shippedLanguageDir looks for the language folder the program brings.
 */
#include "Workspace.h"

#include <QDir>
#include <QFileInfo>

namespace rv318 {

namespace {

// absoluteFilePath resolves a relative path against the current directory, and cleanPath removes
// "." and ".." steps and doubled separators.
QString absoluteClean(const QString &path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// Creates `dir` (and its parents) when missing; false when it is not a folder afterwards.
bool makeFolder(const QString &dir)
{
    // mkpath's result is not used: the isDir test afterwards covers both a folder that already
    // existed and a failed creation.
    QDir().mkpath(dir);
    return QFileInfo(dir).isDir();
}

} // namespace

bool portableLayout(const QString &exeDir)
{
    const QDir dir(exeDir);
    return QFileInfo(dir.filePath(QStringLiteral("portable"))).isFile() ||
           QFileInfo(dir.filePath(QStringLiteral("Kelmar.xml"))).isFile();
}

WorkspaceChoice chooseWorkspace(const QString &given, const QString &exeDir, const QString &userDataDir)
{
    WorkspaceChoice c;
    QString dir;
    if (!given.isEmpty()) {
        c.kind = WorkspaceKind::Given;
        dir = given;
    } else if (portableLayout(exeDir)) {
        c.kind = WorkspaceKind::Portable;
        dir = exeDir;
    } else {
        c.kind = WorkspaceKind::PerUser;
        dir = userDataDir;
    }
    // A non-empty given path never reaches this with an empty value, so an empty dir here comes
    // from the executable's folder or the per-user location.
    if (dir.isEmpty()) {
        c.error = QStringLiteral("no per-user data folder is known on this system (use --workspace DIR)");
        return c;
    }
    dir = absoluteClean(dir);
    // A file at the path is reported on its own, before creation is tried, so the message names
    // the real cause.
    if (QFileInfo(dir).exists() && !QFileInfo(dir).isDir()) {
        c.error = QStringLiteral("%1: not a folder").arg(QDir::toNativeSeparators(dir));
        return c;
    }
    if (!makeFolder(dir)) {
        c.error = QStringLiteral("%1: the folder cannot be created").arg(QDir::toNativeSeparators(dir));
        return c;
    }
    c.dir = dir;
    return c;
}

QString shippedLanguageDir(const QString &exeDir)
{
    const QDir dir(exeDir);
    // An installation first: there, LANGUAGE beside the program would be a workspace's own.
    for (const QString &candidate : {dir.filePath(QStringLiteral("../share/rv318-configurator/LANGUAGE")),
                                     dir.filePath(QStringLiteral("LANGUAGE"))})
        if (QFileInfo(candidate).isDir())
            return absoluteClean(candidate);
    return QString();
}

} // namespace rv318
