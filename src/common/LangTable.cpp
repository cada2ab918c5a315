#include "LangTable.h"

#include "SafeFile.h"
#include "TextDecoding.h"
#include "TextRules.h"

#include <QFile>
#include <QFileInfo>

namespace rv318 {

namespace {

constexpr char16_t Pilcrow = u'\u00B6';

// Nothing that deserves the name language file comes near this; larger files are left alone
// rather than read into memory.
constexpr qint64 MaxLanguageFileSize = Max_Language_File_Size;

// A byte-order mark selects UTF-8 or UTF-16; without one the file is Windows-1252, the ANSI
// code page the language files have always been written in.
QString decodeLanguageFile(const QByteArray &bytes)
{
    qsizetype bom = 0;
    switch (byteOrderMark(bytes, &bom)) {
    case ByteOrderMark::Utf8:
        return QString::fromUtf8(QByteArrayView(bytes).sliced(bom));
    case ByteOrderMark::Utf16LE:
        return decodeUtf16(QByteArrayView(bytes).sliced(bom), ByteOrderMark::Utf16LE);
    case ByteOrderMark::Utf16BE:
        return decodeUtf16(QByteArrayView(bytes).sliced(bom), ByteOrderMark::Utf16BE);
    case ByteOrderMark::None:
        break;
    }
    return decodeCp1252(bytes);
}

bool startsWithStrAfterBlanks(QStringView line)
{
    qsizetype i = 0;
    while (i < line.size() && line.at(i).unicode() <= 0x20)
        ++i;
    return line.sliced(i).startsWith(u"STR");
}

} // namespace

void LangTable::Lang_Defaults()
{
    // Built once; every later reset shares it until an entry is overwritten.
    static const QStringList defaults = [] {
        QStringList list;
        list.reserve(Size);
        for (int i = 0; i < Size; ++i)
            list.append(builtinLangText(i));
        return list;
    }();
    m_entries = defaults;
}

void LangTable::applyLine(QStringView rawLine)
{
    QString line = Trim(rawLine.toString());
    if (!line.startsWith(u"STR"))
        return;
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return;
    // The character just before "=" is part of the separator " = ", not of the index.
    const qsizetype indexLength = eq - 1 - 3;
    if (indexLength <= 0)
        return;
    const auto index = parseInt32(Trim(line.mid(3, indexLength)));
    if (!index || *index < 0 || *index >= Size)
        return;

    // In place: a line can be tens of megabytes long.
    line.remove(0, eq + 1);
    QString text = Trim(line);
    line = QString();
    if (text.isEmpty())
        return;
    const qsizetype comment = text.indexOf(u"/#/");
    if (comment >= 0) {
        text = Trim(text.left(comment));
        if (text.isEmpty())
            return;
    }
    // Pilcrows protect blanks from the trimming: one at the start keeps the blanks after it,
    // one further on keeps the blanks before it.
    if (text.startsWith(Pilcrow))
        text.remove(0, 1);
    const qsizetype end = text.indexOf(Pilcrow);
    if (end >= 0)
        text.truncate(end);
    m_entries[*index] = text;
}

void LangTable::Lang_Load_File(const QString &path)
{
    QByteArray bytes;
    if (!readRegularFile(path, MaxLanguageFileSize, bytes).ok())
        return;

    const QString content = decodeLanguageFile(bytes);
    bytes = QByteArray();
    const auto *const first = reinterpret_cast<const char16_t *>(content.constData());
    const char16_t *const last = first + content.size();
    const char16_t *start = first;
    for (;;) {
        const char16_t *end = start;
        while (end != last && *end != u'\r' && *end != u'\n')
            ++end;
        const QStringView line(start, end - start);
        if (startsWithStrAfterBlanks(line))
            applyLine(line);
        if (end == last)
            break;
        // CR LF, LF and CR each end one line.
        start = end + ((*end == u'\r' && end + 1 != last && end[1] == u'\n') ? 2 : 1);
    }
}

void LangTable::Lang_Load(const QString &languageDir, QString &languageName)
{
    Lang_Defaults();
    // The name comes from the settings file: it names a file inside the language folder or none.
    const QString file = joinPath(languageDir, languageName + QStringLiteral(".lng"));
    if (isSingleFolderName(languageName) && QFileInfo(file).isFile()) {
        Lang_Load_File(file);
        return;
    }
    languageName = QStringLiteral("English");
    const QString english = joinPath(languageDir, QStringLiteral("English.lng"));
    if (QFileInfo(english).isFile())
        Lang_Load_File(english);
}

QString LangTable::text(int index) const
{
    if (index < 0 || index >= m_entries.size())
        return QString();
    return m_entries.at(index);
}

void LangTable::setText(int index, const QString &text)
{
    if (index >= 0 && index < m_entries.size())
        m_entries[index] = text;
}

} // namespace rv318
