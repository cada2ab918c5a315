#pragma once
// Configuration folders under PROJECTS: the rules for a new name, creating the folder with its
// bin sub-folder, and listing the existing ones.

#include <QString>
#include <QStringList>

namespace rv318 {

struct NewConfiguration {
    enum Status { Created, EmptyName, Exists, Invalid };
    Status status = Invalid;
    QString path;            // the configuration folder, set when created
    QString binPath;         // its bin folder
    bool binCreated = false; // false: the folder exists but bin could not be made

    bool created() const { return status == Created; }
    // The string-table entry of the refusal (107, 106, 105), 0 when created.
    int messageEntry() const;
};

// Creates `projectsDir`/`name` (one level) and its bin folder. The name is taken as typed.
NewConfiguration createConfiguration(const QString &projectsDir, const QString &name);

// The configuration folders below `projectsDir` in enumeration order: folders only, neither
// hidden nor system, without "." and "..". A missing folder gives an empty list.
QStringList listConfigurations(const QString &projectsDir);

// Position of the first name equal to `name` ignoring the case of ASCII letters, or -1.
int Search_Open_Conf(const QStringList &names, const QString &name);

// The configuration name within `confPath` (the part after `projectsDir` and a separator),
// empty when no configuration is open or the path lies elsewhere.
QString configurationNameOf(const QString &projectsDir, const QString &confPath);

} // namespace rv318
