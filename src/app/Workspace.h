#pragma once
// Where the configurator keeps Kelmar.xml, PROJECTS, LANGUAGE and MASTER.

#include <QString>
#include <QStringList>

namespace rv318 {

struct WorkspaceChoice {
    QString dir;            // the folder that plays the executable's folder
    bool fallback = false;  // true when the executable's folder was not writable
    QString error;          // set when --workspace was given without a folder
};

// `--workspace DIR` wins (created when missing); else the executable's folder when it is
// writable; else the per-user data folder.
WorkspaceChoice chooseWorkspace(const QStringList &arguments, const QString &exeDir,
                                const QString &userDataDir);

} // namespace rv318
