/*
 * Creates, lists and finds configuration folders under the projects folder. createConfiguration
 * checks a name in a fixed order (empty, not a single folder name, already a folder, mkdir
 * failing) and reports the first refusal as a status, which messageEntry maps to a string-table
 * entry. listConfigurations supplies the names that Search_Open_Conf searches without regard to
 * ASCII case. configurationNameOf recovers a name from a full configuration path by stripping the
 * projects folder and a separator.
 */
#include "ConfigurationFolders.h"

#include "common/LangEntries.h"
#include "common/TextRules.h"

#include <QDir>
#include <QFileInfo>

namespace rv318 {

int NewConfiguration::messageEntry() const
{
    switch (status) {
    case Created:
        return 0;
    case EmptyName:
        return lang_entry::Name_Empty;
    case Exists:
        return lang_entry::Name_Exists;
    case Invalid:
        return lang_entry::Name_Not_Valid;
    }
    // Reached only when status holds a value outside the four enumerators; it falls back to the
    // not-valid entry.
    return lang_entry::Name_Not_Valid;
}

NewConfiguration createConfiguration(const QString &projectsDir, const QString &name)
{
    NewConfiguration r;
    if (name.isEmpty()) {
        r.status = NewConfiguration::EmptyName;
        return r;
    }
    // A separator or a dot name would create or reach a folder outside PROJECTS.
    if (!isSingleFolderName(name)) {
        r.status = NewConfiguration::Invalid;
        return r;
    }
    const QString path = joinPath(projectsDir, name);
    if (QFileInfo(path).isDir()) {
        r.status = NewConfiguration::Exists;
        return r;
    }
    // A plain file with this name passes the isDir check and then makes mkdir fail, so it is
    // reported as Invalid, not Exists.
    if (!QDir(projectsDir).mkdir(name)) {
        r.status = NewConfiguration::Invalid;
        return r;
    }
    r.status = NewConfiguration::Created;
    r.path = path;
    r.binPath = joinPath(path, QStringLiteral("bin"));
    // A failure here still leaves status Created; the caller sees it only through binCreated.
    r.binCreated = QDir().mkpath(r.binPath);
    return r;
}

QStringList listConfigurations(const QString &projectsDir)
{
    if (projectsDir.isEmpty())
        return {};
    // Without QDir::Hidden and QDir::System, hidden and system folders stay out of the list.
    return QDir(projectsDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
}

namespace {

// Only A to Z are shifted, so letters outside ASCII must match exactly: "É" and "é" count as
// different names.
char16_t asciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

bool equalIgnoringAsciiCase(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (asciiLower(a.at(i).unicode()) != asciiLower(b.at(i).unicode()))
            return false;
    return true;
}

} // namespace

int Search_Open_Conf(const QStringList &names, const QString &name)
{
    for (qsizetype i = 0; i < names.size(); ++i)
        if (equalIgnoringAsciiCase(names.at(i), name))
            return int(i);
    return -1;
}

QString configurationNameOf(const QString &projectsDir, const QString &confPath)
{
    if (confPath.isEmpty() || projectsDir.isEmpty())
        return {};
    // The trailing separator keeps sibling folders out: with projectsDir "/w/PROJECTS",
    // "/w/PROJECTS/demo-ip" gives "demo-ip", while "/w/PROJECTS2/x" gives empty. The comparison is
    // case-sensitive.
    const QString prefix = QDir::toNativeSeparators(projectsDir) + QDir::separator();
    const QString path = QDir::toNativeSeparators(confPath);
    if (!path.startsWith(prefix))
        return {};
    return path.mid(prefix.size());
}

} // namespace rv318
