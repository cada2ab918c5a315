#pragma once
// English.lng: every built-in text that is more than the one-blank filler, one "STR" line each,
// in the form a translator copies and edits.

#include <QByteArray>
#include <QString>

namespace rv318 {

// The text as a language file writes it: a pilcrow before leading blanks and after trailing
// ones, a lone pilcrow for an empty text, so that reading the line back gives `text` exactly.
QString protectBlanks(const QString &text);

// The whole file: UTF-8 with a byte-order mark, CR LF line ends.
QByteArray englishLanguageFile();

} // namespace rv318
