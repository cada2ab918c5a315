#pragma once
// Where the configurator keeps Kelmar.xml, PROJECTS, LANGUAGE and MASTER (the workspace).

#include <QString>

namespace rv318 {

enum class WorkspaceKind {
    Given,     // --workspace DIR
    Portable,  // the executable's folder, which asks for it
    PerUser,   // the per-user data folder
};

struct WorkspaceChoice {
    QString dir;            // absolute; empty when `error` is set
    WorkspaceKind kind = WorkspaceKind::PerUser;
    QString error;          // the folder could not be created
};

// True when the executable's folder holds a `portable` file or a settings file (Kelmar.xml):
// then it keeps the configurator's data beside the program.
bool portableLayout(const QString &exeDir);

// `given` (from --workspace; empty when absent) wins and is created when missing; else the
// executable's folder when it asks for the portable layout; else the per-user data folder,
// created when missing.
WorkspaceChoice chooseWorkspace(const QString &given, const QString &exeDir, const QString &userDataDir);

// The languages the program brings: the installation's share/rv318-configurator/LANGUAGE, else
// LANGUAGE beside the executable (a build, a portable folder). Empty when neither exists.
QString shippedLanguageDir(const QString &exeDir);

} // namespace rv318
