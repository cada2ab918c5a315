#pragma once
// The UI string table: 2900 built-in English texts, overlaid entry by entry by a language file.

#include <QString>
#include <QStringList>

namespace rv318 {

class LangTable {
public:
    static constexpr int Size = 2900;

    LangTable() { Lang_Defaults(); }

    // Empties the table and fills it with the built-in texts, index by index.
    void Lang_Defaults();
    // Overlays the language file at `path`; entries it does not name keep their text.
    // UTF-8 or UTF-16 with a byte-order mark, else Windows-1252; malformed lines are skipped.
    // A file that cannot be read (missing, a folder, unreadable, absurdly large) leaves the
    // table as it is.
    void Lang_Load_File(const QString &path);
    // Built-in texts, then `languageDir`/`languageName`.lng; when that file is missing,
    // `languageName` becomes "English" and English.lng is overlaid when present.
    void Lang_Load(const QString &languageDir, QString &languageName);

    // Entry `index`; an index outside 0..2899 gives an empty text.
    QString text(int index) const;
    QString operator[](int index) const { return text(index); }
    void setText(int index, const QString &text);

private:
    // One line of a language file: "STR" index " = " text, with comments and pilcrows.
    void applyLine(QStringView rawLine);

    QStringList m_entries;
};

// The built-in English text of entry `index` (0..2899); an empty text outside that range.
QString builtinLangText(int index);

} // namespace rv318
