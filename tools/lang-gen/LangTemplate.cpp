/*
 * Builds the English language template from the built-in texts. protectBlanks marks edge blanks
 * with a pilcrow so they survive being read back. englishLanguageFile writes one STR line per text
 * and skips entries equal to the one-blank filler.
 */
#include "LangTemplate.h"

#include "common/LangTable.h"

namespace rv318 {

namespace {

constexpr char16_t Pilcrow = u'\u00B6';

// Control characters such as tab and CR count as blanks along with the space.
bool isBlank(QChar c) { return c.unicode() <= 0x20; }

} // namespace

QString protectBlanks(const QString &text)
{
    if (text.isEmpty())
        return QString(Pilcrow);
    QString out = text;
    // A text that already starts with a pilcrow gets another one, so "¶x" becomes "¶¶x" and
    // stripping one leading pilcrow restores it.
    if (isBlank(text.front()) || text.front() == Pilcrow)
        out.prepend(Pilcrow);
    if (isBlank(text.back()))
        out.append(Pilcrow);
    return out;
}

QByteArray englishLanguageFile()
{
    QString out;
    out += QStringLiteral("RV318-K205 Configurator - English\r\n"
                          "Written by rv318-langgen from the built-in texts: the template for a new language.\r\n"
                          "Each entry is STR<index> = <text>. A \u00B6 at the start keeps the blanks after it,\r\n"
                          "one at the end keeps the blanks before it; keep %1, %2, ... where they stand.\r\n"
                          "Lines that do not begin with STR are not read.\r\n\r\n");
    const QString filler = QStringLiteral(" ");
    for (int i = 0; i < LangTable::Size; ++i) {
        const QString text = builtinLangText(i);
        // Skipped indices leave gaps in the STR numbering.
        if (text == filler)
            continue;
        out += QStringLiteral("STR%1 = %2\r\n").arg(i).arg(protectBlanks(text));
    }
    // The three bytes are the UTF-8 byte-order mark, placed ahead of the encoded text.
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

} // namespace rv318
