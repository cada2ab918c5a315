#pragma once
// Turning the bytes of an outside text file into UTF-16: the byte-order marks the readers honour
// and the Windows-1252 table for files written on Windows without one.

#include <QByteArrayView>
#include <QString>

namespace rv318 {

enum class ByteOrderMark { None, Utf8, Utf16LE, Utf16BE };

// The mark that `bytes` start with, and its length in bytes (0 for None).
ByteOrderMark byteOrderMark(QByteArrayView bytes, qsizetype *length = nullptr);

// Windows-1252: 0x80..0x9F as Windows maps them (its five unassigned bytes keep their own code
// point), every other byte its Latin-1 code point. Every byte sequence decodes.
QString decodeCp1252(QByteArrayView bytes);
// The same into `dst`, which holds bytes.size() code units.
void decodeCp1252(QByteArrayView bytes, char16_t *dst);

// UTF-8 into `dst`, which holds bytes.size() code units (no byte gives more than one); returns
// the end of what was written. Each maximal part of a broken sequence becomes one U+FFFD, as
// Unicode recommends (and browsers and Python do), and the byte after it is read afresh.
char16_t *decodeUtf8(QByteArrayView bytes, char16_t *dst);

// UTF-16 in the given byte order (Utf16LE or Utf16BE); a lone surrogate or an odd last byte
// becomes U+FFFD.
QString decodeUtf16(QByteArrayView bytes, ByteOrderMark order);

} // namespace rv318
