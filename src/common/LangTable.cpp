#include "LangTable.h"

#include <QFile>
#include <QFileInfo>

namespace rv318 {

void LangTable::Lang_Defaults()
{
    m_entries.clear();
    m_entries.reserve(Size);
    for (int i = 0; i < Size; ++i)
        m_entries.append(builtinLangText(i));
}

void LangTable::Lang_Load_File(const QString &path)
{
    Q_UNUSED(path); // language files are read by the loader that comes with the string table
}

void LangTable::Lang_Load(const QString &languageDir, QString &languageName)
{
    Lang_Defaults();
    const QString file = languageDir + u'/' + languageName + QStringLiteral(".lng");
    if (QFileInfo::exists(file)) {
        Lang_Load_File(file);
        return;
    }
    languageName = QStringLiteral("English");
    const QString english = languageDir + QStringLiteral("/English.lng");
    if (QFileInfo::exists(english))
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
