/*
 * Finds the language files in a folder and pages their names, after copying in any shipped files
 * that are missing. listLanguageFiles keeps regular, owner-writable .lng files sorted
 * case-insensitively. offeredLanguages falls back to English.lng when none are left.
 * languagesOnPage cuts the list into pages of Language_Slots names without the extension.
 * flagPicture finds the bitmap shown for a name.
 */
#include "LanguageList.h"

#include "common/TextRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace rv318 {

QStringList listLanguageFiles(const QString &languageDir)
{
    QStringList files;
    const QDir dir(languageDir);
    const QFileInfoList entries = dir.entryInfoList({QStringLiteral("*.lng")},
                                                    QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &info : entries) {
        // Symbolic links are skipped even when they point at a regular file.
        if (info.isSymLink() || !info.isFile())
            continue;
        // Read-only by its own mark, whoever runs the program (root passes every access test).
        if (!(info.permissions() & QFileDevice::WriteOwner))
            continue;
        files << info.fileName();
    }
    // Ties under case-insensitive order are broken by plain comparison, so the order is stable:
    // "English.lng" sorts before "english.lng" because 'E' is below 'e'.
    std::sort(files.begin(), files.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return files;
}

QStringList offeredLanguages(const QString &languageDir)
{
    QStringList files = listLanguageFiles(languageDir);
    if (files.isEmpty())
        files << QStringLiteral("English.lng");
    return files;
}

// Drops the last four characters, the ".lng"; a name shorter than four gives an empty string
// rather than a negative length.
QString languageNameOf(const QString &fileName) { return fileName.left(qMax<qsizetype>(0, fileName.size() - 4)); }

QStringList languagesOnPage(const QStringList &files, int page)
{
    QStringList names;
    if (page < 1)
        return names;
    // Pages count from 1: page 2 starts at index Language_Slots. A page past the end gives an
    // empty list.
    const qsizetype first = qsizetype(page - 1) * Language_Slots;
    for (qsizetype i = first; i < files.size() && i < first + Language_Slots; ++i)
        names << languageNameOf(files.at(i));
    return names;
}

void copyMissingLanguageFiles(const QString &shipped, const QString &languageDir)
{
    const QDir from(shipped);
    // Resolved paths are compared so that a shipped folder that is the language folder itself is
    // never copied onto itself.
    if (!from.exists() || QDir(shipped).canonicalPath() == QDir(languageDir).canonicalPath())
        return;
    QDir().mkpath(languageDir);
    const QStringList files = from.entryList({QStringLiteral("*.lng"), QStringLiteral("*.bmp")}, QDir::Files);
    for (const QString &name : files) {
        const QString target = joinPath(languageDir, name);
        // An existing file is never overwritten, so an edited language file survives. A failed
        // copy is ignored.
        if (!QFileInfo::exists(target))
            QFile::copy(from.filePath(name), target);
    }
}

QString flagPicture(const QString &languageDir, const QString &name)
{
    // Tries name.bmp first and then DefaultFlag.bmp; gives an empty string when neither is a
    // regular file.
    for (const QString &file : {name + QStringLiteral(".bmp"), QStringLiteral("DefaultFlag.bmp")}) {
        const QString path = joinPath(languageDir, file);
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

} // namespace rv318
