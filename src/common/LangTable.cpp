#include "LangTable.h"

#include "SafeFile.h"
#include "TextRules.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace rv318 {

namespace {

constexpr char16_t Pilcrow = u'\u00B6';

// Nothing that deserves the name language file comes near this; larger files are left alone
// rather than read into memory.
constexpr qint64 MaxLanguageFileSize = Max_Language_File_Size;

// Windows-1252 for 0x80..0x9F; the five unassigned bytes keep their own code point, as
// Windows itself maps them. Every other byte is its Latin-1 code point.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString decodeCp1252(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *dst++ = (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : char16_t(b);
    }
    return out;
}

// A byte-order mark selects UTF-8 or UTF-16; without one the file is Windows-1252, the ANSI
// code page the language files have always been written in.
QString decodeLanguageFile(const QByteArray &bytes)
{
    const QByteArrayView all(bytes);
    if (all.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(all.sliced(3));
    if (all.startsWith("\xFF\xFE")) {
        QStringDecoder decoder(QStringConverter::Utf16LE);
        return decoder(all.sliced(2));
    }
    if (all.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(QStringConverter::Utf16BE);
        return decoder(all.sliced(2));
    }
    return decodeCp1252(all);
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
