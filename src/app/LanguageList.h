#pragma once
// The languages the options window offers: the language files of the language folder, six to
// a page, each with its flag picture.

#include <QString>
#include <QStringList>

namespace rv318 {

inline constexpr int Language_Slots = 6;

// File names (with ".lng") of the language files in `languageDir`, sorted by name without
// regard to case. Only plain files count: folders, links and read-only files are left out.
QStringList listLanguageFiles(const QString &languageDir);

// What the language page offers: the files of listLanguageFiles, or "English.lng" alone when
// the folder holds none, so the built-in English texts can always be chosen.
QStringList offeredLanguages(const QString &languageDir);

// The language a file name stands for: the name without its last four characters (".lng").
QString languageNameOf(const QString &fileName);

// Pages needed for `count` languages.
inline int languagePageCount(int count) { return (count + Language_Slots - 1) / Language_Slots; }

// The language names on page `page` (counted from 1) of `files`; empty outside the pages.
QStringList languagesOnPage(const QStringList &files, int page);

// Copies the language files and pictures of `shipped` that `languageDir` lacks into it (a
// workspace away from the program's folder starts with the languages the program brings).
// Files already there are left as they are.
void copyMissingLanguageFiles(const QString &shipped, const QString &languageDir);

// The picture of a language's slot: <name>.bmp, else DefaultFlag.bmp, else an empty path (the
// slot shows its name alone).
QString flagPicture(const QString &languageDir, const QString &name);

} // namespace rv318
